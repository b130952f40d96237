/*
 * Reads the three kinds of compiled file back from disk. The kind comes from the file's name, and
 * each kind has a byte ceiling that refuses a larger file before it is read. The bytes then go to
 * the decoders that sit beside the writers. Every reader passes its read answer through
 * read_whole, so a failed or oversized read gives the same message whichever reader meets it, and
 * a decoding fault is prefixed with the file's path. Line plans have two more readers: one decodes
 * block by block as the file streams in, and walk_plan_file tries the drawn-layout walk first and
 * falls back to that streamed read.
 */
#include "inspect/compiled_files.h"

#include <optional>

#include "compiler/path_text.h"
#include "inspect/drawn_plan_walk.h"
#include "inspect/input_file.h"
#include "output/cell_file.h"
#include "output/file_layouts.h"
#include "output/item_file.h"

namespace scengen {
namespace {

// The ceiling for each kind. A cell file holds at most kMaxCells records of kCellRecordSize bytes,
// so its limit is their product, multiplied in 64 bits. The line plan is reached by falling
// through the switch, so every enumerator returns a value.
uint64_t max_size(CompiledKind kind) {
  switch (kind) {
    case CompiledKind::kCellArray:
      return static_cast<uint64_t>(kMaxCells) * kCellRecordSize;
    case CompiledKind::kItemTable:
      return kMaxItemFileSize;
    case CompiledKind::kLinePlan:
      break;
  }
  return kMaxLinePlanFileSize;
}

// read_input_file()'s or read_input_blocks()'s answer for a compiled file
// of `kind`: false, with *err naming the file, when it was not read.
bool read_whole(InputRead read, const std::filesystem::path& path, CompiledKind kind, uint64_t size,
                const std::string& reason, std::string* err) {
  // For kTooLarge, `size` is the file's actual size and is shown beside the ceiling, as in ": too
  // large for a line plan: 20140021 bytes, at most 20140020".
  switch (read) {
    case InputRead::kFailed:
      *err = "cannot read " + utf8_of(path) + ": " + reason;
      return false;
    case InputRead::kTooLarge:
      *err = utf8_of(path) + ": too large for " + compiled_kind_name(kind) + ": " +
             std::to_string(size) + " bytes, at most " + std::to_string(max_size(kind));
      return false;
    case InputRead::kOk:
      break;
  }
  return true;
}

}  // namespace

bool read_compiled_bytes(const std::filesystem::path& path, CompiledKind kind, std::string* bytes,
                         std::string* err) {
  std::string reason;
  uint64_t size = 0;
  // The ceiling goes to the reader so that an oversized file is refused before its bytes are read,
  // with `size` filled for the message.
  const InputRead answer = read_input_file(path, max_size(kind), bytes, &size, &reason);
  return read_whole(answer, path, kind, size, reason, err);
}

const char* compiled_kind_name(CompiledKind kind) {
  switch (kind) {
    case CompiledKind::kCellArray:
      return "a cell file";
    case CompiledKind::kItemTable:
      return "an item file";
    case CompiledKind::kLinePlan:
      break;
  }
  return "a line plan";
}

bool compiled_kind_of(const std::filesystem::path& path, CompiledKind* kind) {
  const std::string name = utf8_of(path.filename());
  // The _linea.dat test must come before the plain .dat one: every line plan's name also ends in
  // .dat and would otherwise be taken for a cell file.
  if (name.ends_with("_linea.dat")) {
    *kind = CompiledKind::kLinePlan;
  } else if (name.ends_with(".sim")) {
    *kind = CompiledKind::kItemTable;
  } else if (name.ends_with(".dat")) {
    *kind = CompiledKind::kCellArray;
  } else {
    return false;
  }
  return true;
}

bool read_cell_file(const std::filesystem::path& path, std::vector<Cell>* cells, size_t* size,
                    std::string* err) {
  std::string bytes, reason;
  // A read failure already names the path in *err; only a decoding fault below needs the path
  // prefixed.
  if (!read_compiled_bytes(path, CompiledKind::kCellArray, &bytes, err)) return false;
  *size = bytes.size();
  if (read_cell_array(bytes, cells, &reason)) return true;
  *err = utf8_of(path) + ": " + reason;
  return false;
}

bool read_item_file(const std::filesystem::path& path, std::array<Item, kItemCount>* items,
                    size_t* size, std::string* err) {
  std::string bytes, reason;
  if (!read_compiled_bytes(path, CompiledKind::kItemTable, &bytes, err)) return false;
  *size = bytes.size();
  if (read_item_table(bytes, items, &reason)) return true;
  *err = utf8_of(path) + ": " + reason;
  return false;
}

bool read_plan_file(const std::filesystem::path& path, LinePlan* plan, size_t* size,
                    std::string* err) {
  std::string bytes, reason;
  if (!read_compiled_bytes(path, CompiledKind::kLinePlan, &bytes, err)) return false;
  *size = bytes.size();
  if (read_line_plan(bytes, plan, &reason)) return true;
  *err = utf8_of(path) + ": " + reason;
  return false;
}

bool read_plan_file(const std::filesystem::path& path, PlanPoints* points, size_t* size,
                    std::string* err) {
  // Decoded block by block as read: the file's 20 MB are never held.
  std::optional<PlanPointsReader> reader;
  // `read` counts the bytes delivered, which becomes *size. `too_large` receives the file's size,
  // which is used only in the too-large message.
  uint64_t read = 0, too_large = 0;
  std::string reason, fault;
  // The first callback gets the file's size and creates the reader before any block arrives. Each
  // block is then fed to the reader, and a decode fault waits in `fault` until finish() runs.
  const InputRead answer = read_input_blocks(
      path, max_size(CompiledKind::kLinePlan), [&](uint64_t bytes) { reader.emplace(bytes); },
      [&](std::string_view block) {
        read += block.size();
        reader->add(block, &fault);
      },
      &too_large, &reason);
  // A failed or refused read is reported in preference to any decode fault met in the blocks so
  // far.
  if (!read_whole(answer, path, CompiledKind::kLinePlan, too_large, reason, err)) return false;
  *size = static_cast<size_t>(read);
  // finish() is where a plan cut short in its last value shows, since only its end reveals the
  // missing bytes.
  if (reader->finish(points, &fault)) return true;
  *err = utf8_of(path) + ": " + fault;
  return false;
}

bool walk_plan_file(const std::filesystem::path& path, int32_t last_metre,
                    const PlanWalkWants& wants, PlanWalk* walk, size_t* size, std::string* err) {
  {
    InputFile file;
    uint64_t bytes = 0;
    std::string reason;
    const InputRead answer = file.open(path, max_size(CompiledKind::kLinePlan), &bytes, &reason);
    if (!read_whole(answer, path, CompiledKind::kLinePlan, bytes, reason, err)) return false;
    DrawnPlanLayout layout;
    // of_size decides from the byte count alone whether the file could be a drawn plan.
    // walk_drawn_plan returns false when the bytes turn out not to fit that layout, and the file
    // then goes the general way.
    if (DrawnPlanLayout::of_size(bytes, &layout) &&
        walk_drawn_plan(file, layout, last_metre, wants, walk)) {
      *size = static_cast<size_t>(bytes);
      return true;
    }
  }
  // Any other file, or one that changed while it was read: from its start,
  // as every reader reads it, with their answers.
  PlanPoints points;
  // The fallback reads the file again from its start, so its size and error text are those of
  // read_plan_file for the same file.
  if (!read_plan_file(path, &points, size, err)) return false;
  *walk = walk_plan(points, last_metre, wants);
  return true;
}

// This is a linear search of the layout specs; a kind that no spec lists gives "?".
const char* cell_kind_name(uint8_t kind) {
  for (const CellKindSpec& k : cell_kind_specs()) {
    if (k.kind == kind) return k.name;
  }
  return "?";
}

// The fixed slots are checked first. Any other index is a caption when only its text is set, and a
// station when any other field is set.
const char* item_label(size_t index, const Item& item) {
  if (index == 0) return "unused";
  if (index >= kChainageItemFirst && index < kGeneralItem) return "chainage change";
  if (index == kGeneralItem) return "general";
  if (index == kBackgroundItem) return "scenario";
  if (index == kRepetitionItem) return "train";
  // A default Item given only this item's text equals the item exactly when every field other than
  // the text is at its default.
  Item text_only;
  text_only.text = item.text;
  return item == text_only ? "caption" : "station";
}

}  // namespace scengen
