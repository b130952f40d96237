#include "fuzz/fuzz_checks.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "compiler/item_reader.h"
#include "compiler/source_texts.h"
#include "compiler/warnings.h"
#include "decompile/line_text.h"
#include "decompile/train_text.h"
#include "inspect/dump.h"
#include "lsp/message_reader.h"
#include "lsp/server.h"
#include "lsp/text_entries.h"
#include "output/cell_file.h"
#include "output/compiled_outputs.h"
#include "output/error_report.h"
#include "output/item_file.h"
#include "output/line_plan_file.h"
#include "watch/http_request.h"
#include "watch/page_requests.h"

namespace scengen::fuzz {
namespace {

// Bytes of a plan element in the file, by its tag.
size_t element_size(PlanTag tag) {
  // For example, a plan whose tags are kEmpty then kInt16 expects a 6-byte file; any other tag
  // counts 10 bytes.
  return tag == PlanTag::kEmpty ? 2 : tag == PlanTag::kInt16 ? 4 : 10;
}

std::string check_written(const TrackModel& model, MemoryOutputs& outputs, int32_t j) {
  // The model must hold exactly cells 0..last_cell, so a last_cell of 9 needs 10 cells; a negative
  // last_cell fails here, before any size is checked.
  if (model.last_cell < 0 || model.cells.size() != static_cast<size_t>(model.last_cell) + 1) {
    return "cells 0..last_cell";
  }
  const std::string& cell_file = outputs.files[OutputKind::kCellArray];
  if (cell_file.size() != model.cells.size() * kCellRecordSize) return "15 bytes a cell";
  size_t texts = 0;
  for (const Item& item : model.items) texts += item.text.size();
  const std::string& item_file = outputs.files[OutputKind::kItemTable];
  // The item file is kItemCount fixed parts plus every item's text bytes, so its size is checked
  // before it is read back.
  if (item_file.size() != kItemCount * kItemFixedSize + texts) {
    return "34 bytes and its text an item";
  }

  std::string err;
  std::vector<Cell> cells;
  // Reading each file back and comparing it with the model shows that writer and reader agree on
  // every field, not only on sizes.
  if (!read_cell_array(cell_file, &cells, &err)) return "the cell file reads back: " + err;
  if (cells != model.cells) return "the cell file holds the cells";
  std::array<Item, kItemCount> items;
  if (!read_item_table(item_file, &items, &err)) return "the item file reads back: " + err;
  if (items != model.items) return "the item file holds the items";

  const bool plan_written = outputs.files.count(OutputKind::kLinePlan) != 0;
  // A nonzero j asks for a plan; a plan file written when none was asked, or missing when asked,
  // breaks the rule.
  if (plan_written != (j != 0)) return "a plan file exactly when the plan is enabled";
  if (!plan_written) return "";
  const std::string& plan_file = outputs.files[OutputKind::kLinePlan];
  // Two elements a metre: a plan_last_metre of 999 gives 2000 elements, and the file's size must
  // be the sum of their tag sizes.
  const size_t elements = 2 * (static_cast<size_t>(model.plan_last_metre) + 1);
  if (model.track_plan.size() != elements) return "two coordinates of metres 0..plan_last_metre";
  size_t bytes = 0;
  for (size_t i = 0; i < elements; ++i) bytes += element_size(model.track_plan[i].tag);
  if (plan_file.size() != bytes) return "the plan file's size follows its tags";
  LinePlan plan;
  if (!read_line_plan(plan_file, &plan, &err)) return "the plan file reads back: " + err;
  if (plan.values.size() != elements) return "every element in the plan file";
  for (size_t i = 0; i < elements; ++i) {
    const PlanValue a = plan.values[i], b = model.track_plan[i];
    if (a.tag != b.tag) return "the plan file holds the plan's tags";
    // Empty elements carry no value and are compared by tag only; other values are compared as
    // stored bytes with memcmp, not through ==.
    if (a.tag != PlanTag::kEmpty && std::memcmp(&a.value, &b.value, sizeof a.value) != 0) {
      return "the plan file holds the plan, bit for bit";
    }
  }
  return "";
}

// The compile of scenario "Prova", train "R1", into a fresh model.
CompileResult compile_texts(const std::optional<std::string>& line,
                            const std::optional<std::string>& train, int32_t j, bool diagnostics,
                            TrackModel* model, MemoryOutputs* outputs) {
  *model = TrackModel();
  // Fixed names keep the quiet compile, the diagnostic compile and the recompile in
  // check_round_trip comparable byte for byte.
  model->scenario_name = "Prova";
  model->train_code = "R1";
  // One switch turns on both warnings and explain mode; the quiet compile leaves both off.
  model->warnings_enabled = diagnostics;
  model->explain_enabled = diagnostics;
  MemorySourceTexts texts(line, train);
  return memorizza_percorso(j, *model, texts, *outputs);
}

// The diagnostics only describe: with warnings, holders and the reading on
// after a stop, and without any of them, the files, the codes, the end and
// the errors the compile recorded are the same.
std::string check_diagnostics_change_nothing(const TrackModel& model, const MemoryOutputs& outputs,
                                             const CompileResult& result, const TrackModel& quiet,
                                             const MemoryOutputs& quiet_outputs,
                                             const CompileResult& quiet_result) {
  // The written files must be identical, and so must the order in which they were written.
  if (outputs.files != quiet_outputs.files || outputs.order != quiet_outputs.order) {
    return "diagnostics change the compiled files";
  }
  if (model.error_code != quiet.error_code || model.error_position != quiet.error_position) {
    return "diagnostics change error_code or error_position";
  }
  if (result.end != quiet_result.end || result.fatal != quiet_result.fatal) {
    return "diagnostics change how the compile ends";
  }
  // The compile's own errors: their codes, positions and words. Where they
  // point and their notes may differ: the holders tell the final passes'
  // errors which record to point at.
  auto errors_of = [](const TrackModel& m) {
    // Only errors found before any stop are compared, since after_stop diagnostics come from the
    // reading on, which only the diagnostic compile does.
    std::vector<std::tuple<int32_t, std::optional<int32_t>, std::string>> errors;
    for (const Diagnostic& d : m.diagnostics) {
      if (d.severity == Severity::kError && !d.after_stop) {
        errors.emplace_back(d.code, d.position, d.detail);
      }
    }
    return errors;
  };
  if (errors_of(model) != errors_of(quiet)) return "diagnostics change the errors";
  return "";
}

}  // namespace

// Both texts given back from the files of a compile that recorded no
// error, and compiled again: the same bytes. With a plan the line text
// takes its curves from it; without one it writes none.
std::string check_round_trip(int32_t j, const TrackModel& model, const MemoryOutputs& outputs) {
  CompiledScenario scenario;
  scenario.scenario_name = model.scenario_name;
  scenario.train_code = model.train_code;
  std::string err;
  if (!read_cell_array(outputs.files.at(OutputKind::kCellArray), &scenario.cells, &err) ||
      !read_item_table(outputs.files.at(OutputKind::kItemTable), &scenario.items, &err)) {
    return "the compiled files read back: " + err;
  }
  // With j zero there is no plan file, so has_plan stays false and no plan is read.
  scenario.has_plan = j != 0;
  if (scenario.has_plan &&
      !read_line_plan(outputs.files.at(OutputKind::kLinePlan), &scenario.plan, &err)) {
    return "the compiled plan read back: " + err;
  }
  Refusals refused;
  const std::string line = decompile_line_text(scenario, &refused);
  const std::string train = decompile_train_text(scenario, &refused);
  if (!refused.empty()) return "a clean compile's texts are refused: " + refused.front();
  TrackModel again;
  MemoryOutputs again_outputs;
  // The recompile runs without diagnostics and its result is set aside: only its files, all kinds
  // together, must equal the first compile's.
  compile_texts(line, train, j, false, &again, &again_outputs);
  if (again_outputs.files != outputs.files) return "the texts given back compile to other bytes";
  return "";
}

std::string check_compile(std::string_view input, CompileRun* run) {
  // With no first NUL the whole input is the line text and there is no train text; a missing flags
  // byte means 0.
  const size_t first = input.find('\0');
  std::optional<std::string> line(std::string(input.substr(0, first)));
  std::optional<std::string> train;
  uint8_t flags = 0;
  if (first != std::string_view::npos) {
    const std::string_view rest = input.substr(first + 1);
    const size_t second = rest.find('\0');
    train = std::string(rest.substr(0, second));
    if (second != std::string_view::npos && second + 1 < rest.size()) {
      flags = static_cast<uint8_t>(rest[second + 1]);
    }
  }
  // Bit 2 drops the line text and bit 1 turns the plan off, so flags 3 compiles the train text
  // alone, without a plan.
  if (flags & 2) line.reset();
  const int32_t j = (flags & 1) ? 0 : 1;

  // The same compile without diagnostics, first: it must give the same bytes,
  // codes and errors.
  TrackModel quiet;
  MemoryOutputs quiet_outputs;
  // The quiet compile goes into local state; the diagnostic compile goes into run->model, so the
  // caller keeps that model.
  const CompileResult quiet_result = compile_texts(line, train, j, false, &quiet, &quiet_outputs);

  TrackModel& model = run->model;
  MemoryOutputs outputs;
  run->result = compile_texts(line, train, j, true, &model, &outputs);

  for (const Diagnostic& d : model.diagnostics) {
    // Every recorded error code needs a description other than the unknown-error one, and every
    // warning name must be in a catalogue.
    if (d.severity == Severity::kError && error_description(d.code) == "errore sconosciuto") {
      return "code " + std::to_string(d.code) + " recorded but not described";
    }
    if (d.severity == Severity::kWarning && !warning_named(d.name)) {
      return "warning '" + d.name + "' is in no catalogue";
    }
    if (d.at.line > 0 && d.at.column < 1) return "a diagnostic with a line has a column";
    // Anything but a note found after a stop must carry a note saying that it was not compiled.
    if (d.after_stop && d.severity != Severity::kNote && d.notes.empty()) {
      return "what the reading on after a stop finds says that it was not compiled";
    }
  }
  if (std::string broken = check_diagnostics_change_nothing(model, outputs, run->result, quiet,
                                                            quiet_outputs, quiet_result);
      !broken.empty()) {
    return broken;
  }
  switch (run->result.end) {
    case CompileEnd::kWritten: {
      if (std::string broken = check_written(model, outputs, j); !broken.empty()) return broken;
      // A compile that wrote files but recorded any error passes without a round trip: only
      // error-free compiles must come back.
      for (const Diagnostic& d : model.diagnostics) {
        if (d.severity == Severity::kError) return "";
      }
      // round_trip is set before the check runs, so the fuzzer's count includes round trips that
      // then fail.
      run->round_trip = true;
      return check_round_trip(j, model, outputs);
    }
    case CompileEnd::kNoCells:
    case CompileEnd::kFatal:
      // A compile that ends with no cells or a fatal error must leave the outputs empty.
      return outputs.files.empty() ? "" : "nothing written when the compile stops";
    case CompileEnd::kWriteFailed:
      // kWriteFailed falls through to the final return, because writing to memory is expected
      // never to fail.
      break;
  }
  return "memory outputs never fail";
}

std::string check_item_reader(std::string_view input) {
  if (input.empty()) return "";
  // The first byte picks the read kinds, two bits per read, cycling every four reads: kinds 0x1B
  // reads a byte, a word, a long and a text, then a byte again.
  const auto kinds = static_cast<uint8_t>(input[0]);
  const std::string_view text = input.substr(1);
  size_t line_ends = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A line ends at LF or at a CR not followed by LF, so CR LF counts once; the reader's line
    // must then stay within 1..line_ends+1.
    line_ends +=
        text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
  }
  ItemReader reader(text);
  for (size_t reads = 0; !reader.eof(); ++reads) {
    // This bound stops the loop if a read succeeds without consuming input.
    if (reads > text.size()) return "every read that succeeds consumes a byte";
    bool ok = false;
    switch ((kinds >> (2 * (reads % 4))) & 3) {
      case 0: {
        std::string item;
        ok = reader.read_text(&item);
        if (ok && item.find_first_of("\r\n") != std::string::npos) {
          return "a text item holds no line end";
        }
        break;
      }
      case 1: {
        int32_t v;
        ok = reader.read_long(&v);
        break;
      }
      case 2: {
        int16_t v;
        ok = reader.read_word(&v);
        break;
      }
      default: {
        uint8_t v;
        ok = reader.read_byte(&v);
        break;
      }
    }
    if (reader.line() < 1 || static_cast<size_t>(reader.line()) > line_ends + 1) {
      return "the line of an item is one of the text's";
    }
    // The first failed read ends the check, which passes only if the reader says why it failed.
    if (!ok) return reader.failure().empty() ? "a failed read says why" : "";
  }
  return "";
}

std::string check_dump(std::string_view input) {
  if (input.empty()) return "";
  const auto choice = static_cast<uint8_t>(input[0]);
  // For example, choice 0x65 is 101, which leaves 2 modulo 3 and so picks a line plan; its bit
  // 0x04 asks for JSON.
  const CompiledKind kind = choice % 3 == 0   ? CompiledKind::kCellArray
                            : choice % 3 == 1 ? CompiledKind::kItemTable
                                              : CompiledKind::kLinePlan;
  DumpOptions options;
  options.json = (choice & 0x04) != 0;
  options.all = (choice & 0x08) != 0;
  // every is 1 when bit 0x10 is set; otherwise the top three bits give 97 to 776, so 0x65 gives 97
  // times ((101 >> 5) + 1), that is 388.
  options.every = (choice & 0x10) ? 1 : 97 * ((choice >> 5) + 1);

  std::ostringstream out;
  std::string err;
  if (!dump_bytes(kind, "f", input.substr(1), options, out, &err)) {
    // A refused file must give a one-line reason and print nothing.
    if (err.empty() || err.find('\n') != std::string::npos) return "a refusal is one line";
    return out.str().empty() ? "" : "nothing printed for a file refused";
  }
  const std::string text = out.str();
  if (text.empty() || text.back() != '\n') return "whole lines";
  if (!options.json) return "";
  // In JSON mode each newline-ended line must parse, without throwing, as one JSON object.
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const auto line = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
    if (line.is_discarded() || !line.is_object()) return "each line one JSON object";
  }
  return "";
}

}  // namespace scengen::fuzz

namespace scengen::fuzz {
namespace {

// Diagnostics for a job's texts without a compile: one at each item of a
// text, with a note at the item of the other text in the same place of
// its list.
PairDiagnostics made_up_diagnostics(const Pair& pair) {
  PairDiagnostics made;
  const PairText* texts[2] = {&pair.line, &pair.train};
  std::vector<TextEntry> entries[2];
  for (int i = 0; i < 2; ++i) {
    if (texts[i]->bytes) {
      // A text with no bytes has no entries, so it gets no diagnostics and lends no notes to the
      // other text.
      entries[i] = read_entries(*texts[i]->bytes, i == 0 ? TextKind::kLine : TextKind::kTrain);
    }
  }
  for (int i = 0; i < 2; ++i) {
    // At most 64 entries per text: even entries give errors with code 25, odd ones warnings with
    // code 0, and every third entry offers its own item as the fix.
    for (size_t k = 0; k < entries[i].size() && k < 64; ++k) {
      Diagnostic d;
      d.severity = k % 2 ? Severity::kWarning : Severity::kError;
      d.code = k % 2 ? 0 : 25;
      d.file = texts[i]->name;
      d.at = entries[i][k].at;
      d.detail = entries[i][k].item;
      d.fix = k % 3 == 0 ? entries[i][k].item : "";
      // The note is added only when the other text has an entry at the same index.
      if (k < entries[1 - i].size()) {
        Diagnostic note;
        note.severity = Severity::kNote;
        note.file = texts[1 - i]->name;
        note.at = entries[1 - i][k].at;
        note.detail = entries[1 - i][k].item;
        d.notes.push_back(note);
      }
      made.of_text[i].push_back(d);
    }
  }
  return made;
}

std::string check_out(const std::vector<std::string>& bodies, int* answers) {
  // Every message out must be a JSON-RPC 2.0 object; one with an id and no method is counted as an
  // answer.
  for (const std::string& body : bodies) {
    const nlohmann::json m = nlohmann::json::parse(body, nullptr, false);
    if (m.is_discarded() || !m.is_object()) return "a message out is no JSON object: " + body;
    if (m.value("jsonrpc", "") != "2.0") return "a message out is no JSON-RPC 2.0: " + body;
    if (m.contains("id") && !m.contains("method")) ++*answers;
    if (m.value("method", "") != "textDocument/publishDiagnostics") continue;
    // Every published diagnostic range must stay on one line, with its start character not after
    // its end.
    for (const auto& d : m["params"]["diagnostics"]) {
      const auto& r = d["range"];
      if (r["start"]["line"] != r["end"]["line"] ||
          r["start"]["character"].get<int64_t>() > r["end"]["character"].get<int64_t>()) {
        return "a published range runs backwards or over lines: " + r.dump();
      }
    }
  }
  return "";
}

// Whether the protocol wants an answer to a message: every request, and
// every message that cannot be read as one (a broken header, no JSON, no
// JSON-RPC 2.0, an id of the wrong kind, no method); not a notification,
// not exit, not a response to the server.
bool answered(const Framed& m) {
  // A frame that failed to read, or a body that is not a JSON object, still needs an error answer.
  if (!m.ok) return true;
  std::string error;
  const std::optional<nlohmann::json> parsed = parse_message(m.body, &error);
  if (!parsed || !parsed->is_object()) return true;
  const nlohmann::json& j = *parsed;
  const bool has_id = j.contains("id");
  const bool good_id =
      has_id && (j["id"].is_string() || j["id"].is_number_integer() || j["id"].is_null());
  if (j.value("jsonrpc", nlohmann::json()) != "2.0" || (has_id && !good_id)) return true;
  // Without a method, only a response to the server (a good id with a result or an error) goes
  // unanswered.
  if (!j.contains("method")) return !(good_id && (j.contains("result") || j.contains("error")));
  if (!j["method"].is_string()) return true;
  if (j["method"] == "exit") return false;
  // From here on, a message with an id is a request and one without is a notification.
  return has_id;
}

}  // namespace

std::string check_lsp(std::string_view input) {
  // The first byte sets how many bytes are fed at a time, 1 to 64; a first byte of 130 feeds 3, so
  // messages are split across feeds and the reader must join them.
  const size_t piece = input.empty() ? 1 : static_cast<unsigned char>(input[0]) % 64 + 1;
  if (!input.empty()) input.remove_prefix(1);
  MessageReader reader;
  Server server;
  auto now = Server::Clock::time_point{};
  int requests = 0, answers = 0;
  for (size_t at = 0; at < input.size() && !server.exited(); at += piece) {
    reader.feed(input.substr(at, piece));
    while (const std::optional<Framed> m = reader.next()) {
      // The clock moves 10 ms per message and due is asked one second ahead, so pending jobs are
      // published at once with diagnostics made up from their texts.
      now += std::chrono::milliseconds(10);
      if (answered(*m)) ++requests;
      if (std::string broken = check_out(server.handle(*m, now), &answers); !broken.empty()) {
        return broken;
      }
      if (server.exited()) break;
      for (const Server::Job& job : server.due(now + std::chrono::seconds(1))) {
        const std::string broken =
            check_out(server.publish(job, made_up_diagnostics(job.pair)), &answers);
        if (!broken.empty()) return broken;
      }
    }
  }
  // By the end, every message that needs an answer must have had exactly one, counting answers
  // from both handle and publish.
  if (answers != requests) {
    return std::to_string(requests) + " requests got " + std::to_string(answers) + " answers";
  }
  return "";
}

std::string check_http_head(std::string_view input) {
  // The prefix at which the head first had a status.
  size_t decided = input.size() + 1;
  HeadRead first;
  for (size_t n = 0; n <= input.size(); ++n) {
    // Every prefix is read from scratch; once one has a status, each longer prefix must give the
    // same status, target and fields.
    HeadRead read = read_head(input.substr(0, n));
    if (decided <= input.size()) {
      if (read.status != first.status || read.request.target != first.request.target ||
          read.request.fields != first.request.fields) {
        return "bytes after a head read change what was read";
      }
    } else if (read.status != 0) {
      decided = n;
      first = std::move(read);
    }
    // Each longer prefix costs a read of the whole: past the limits every
    // head has its status, so there is no need to go on.
    if (n > kLongestHead + 2 && decided > input.size())
      return "a head past the limits is not refused";
    // Checking ends 64 bytes past the prefix that decided, which bounds the work on long inputs.
    if (decided <= input.size() && n > decided + 64) break;
  }
  // An input that never makes a whole head within the limits passes.
  if (decided > input.size()) return "";
  const std::set<int> statuses = {200, 400, 414, 505};
  if (!statuses.count(first.status)) return "a head read with a status it never gives";
  // Only a head read with status 200 is checked further: a method, a target starting with '/',
  // HTTP/1.0 or 1.1, and field names in lower case with values free of control bytes.
  if (first.status != 200) return "";
  const HttpRequest& r = first.request;
  if (r.method.empty() || r.target.empty() || r.target[0] != '/')
    return "a request without a method or a path";
  if (r.version != "HTTP/1.0" && r.version != "HTTP/1.1") return "a version it does not speak";
  for (const auto& [name, value] : r.fields) {
    if (name.empty()) return "a field without a name";
    for (const char c : name) {
      if (c >= 'A' && c <= 'Z') return "a field name not in lower case";
    }
    for (const char c : value) {
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) {
        return "a field value with a control byte";
      }
    }
  }
  // A request must be refused exactly when its status is one of the refusal statuses, and any
  // other kind must carry none of them.
  const PageRequest asked = page_request(r, 8000);
  const std::set<int> refusals = {400, 403, 404, 421};
  if ((asked.kind == PageRequest::Kind::kRefused) != (refusals.count(asked.status) == 1)) {
    return "a request neither answered nor refused with a status of the rules";
  }
  return "";
}

}  // namespace scengen::fuzz
