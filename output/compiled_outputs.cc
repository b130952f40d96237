/*
 * Maps each output kind to a destination, either a file replaced whole or a string in memory.
 * Every write goes through the virtual write, which takes a ProduceBytes callback. FileOutputs
 * records each replaced path in written_. Its write_plan first tries to commit the PlanStream that
 * plan_listener opened on the line plan file, and falls back to the base write_plan otherwise.
 */
#include "output/compiled_outputs.h"

#include "output/line_plan_file.h"
#include "output/plan_stream.h"

namespace scengen {

// cell_array_ is reached after the switch, so any value outside the named kinds also maps to it.
const std::filesystem::path& FileOutputs::path(OutputKind kind) const {
  switch (kind) {
    case OutputKind::kLinePlan:
      return line_plan_;
    case OutputKind::kItemTable:
      return item_table_;
    case OutputKind::kCellArray:
      break;
  }
  return cell_array_;
}

bool CompiledOutputs::write_plan(const TrackPlan& plan, std::string* err) {
  // The lambda never fills err and always succeeds, so this fails only when the override's write
  // fails.
  return write(
      OutputKind::kLinePlan,
      [&plan](ByteWriter& out, std::string*) {
        write_line_plan(plan, out);
        return true;
      },
      err);
}

FileOutputs::~FileOutputs() = default;

PlanListener* FileOutputs::plan_listener() {
  // Made once, on the first call, and bound to line_plan_; later calls return the same stream.
  if (!plan_stream_) plan_stream_ = std::make_unique<PlanStream>(line_plan_);
  return plan_stream_.get();
}

bool FileOutputs::write_plan(const TrackPlan& plan, std::string* err) {
  // Falls back to a full write when no stream was ever requested or when commit returns false;
  // either way the path is recorded once.
  if (plan_stream_ && plan_stream_->commit(plan)) {
    written_.push_back(line_plan_);
    return true;
  }
  return CompiledOutputs::write_plan(plan, err);
}

bool FileOutputs::write(OutputKind kind, const ProduceBytes& produce, std::string* err) {
  // The path is recorded only after a successful replacement.
  if (!replace_file(path(kind), produce, err)) return false;
  written_.push_back(path(kind));
  return true;
}

bool MemoryOutputs::write(OutputKind kind, const ProduceBytes& produce, std::string* err) {
  std::string bytes;
  ByteWriter out([&bytes](std::string_view block) { bytes.append(block); });
  // On failure neither files nor order changes; a kind written twice keeps only its last bytes but
  // appears twice in order.
  if (!produce(out, err)) return false;
  // The string is moved out only after finish, so whatever finish passes to the callback is kept.
  out.finish();
  files[kind] = std::move(bytes);
  order.push_back(kind);
  return true;
}

}  // namespace scengen
