#pragma once

// Where the compile puts its three data files. The carried run replaces
// files beside the program; tests and tools keep them in memory.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compiler/plan_bytes.h"
#include "compiler/plan_listener.h"
#include "output/plan_stream.h"
#include "output/replace_file.h"

namespace scengen {

enum class OutputKind { kLinePlan, kItemTable, kCellArray };

class CompiledOutputs {
 public:
  virtual ~CompiledOutputs() = default;
  // Replaces the output whole with the bytes `produce` writes. False, with
  // *err naming it and the reason, when that cannot be done.
  virtual bool write(OutputKind kind, const ProduceBytes& produce, std::string* err) = 0;
  // Replaces the line plan with the file of `plan`.
  virtual bool write_plan(const TrackPlan& plan, std::string* err);
  // One to follow the plan as the parse draws it, when these outputs start
  // the line plan file before the compile ends; nullptr when they do not.
  virtual PlanListener* plan_listener() { return nullptr; }
};

// Three files, each replaced through a temporary file and a rename.
class FileOutputs : public CompiledOutputs {
 public:
  FileOutputs(std::filesystem::path line_plan, std::filesystem::path item_table,
              std::filesystem::path cell_array)
      : line_plan_(std::move(line_plan)),
        item_table_(std::move(item_table)),
        cell_array_(std::move(cell_array)) {}

  ~FileOutputs() override;
  bool write(OutputKind kind, const ProduceBytes& produce, std::string* err) override;
  // The file the plan's follower wrote as the parse went on, when it could;
  // else written as any other.
  bool write_plan(const TrackPlan& plan, std::string* err) override;
  PlanListener* plan_listener() override;

  // The files replaced so far, in the order they were written.
  const std::vector<std::filesystem::path>& written() const { return written_; }

 private:
  const std::filesystem::path& path(OutputKind kind) const;

  std::vector<std::filesystem::path> written_;
  std::unique_ptr<PlanStream> plan_stream_;
  std::filesystem::path line_plan_;
  std::filesystem::path item_table_;
  std::filesystem::path cell_array_;
};

// Outputs that take nothing: a compile in memory whose files are never
// made, for the plan or the diagnostics in the model.
class NoOutputs : public CompiledOutputs {
 public:
  bool write(OutputKind, const ProduceBytes&, std::string*) override { return true; }
};

// The outputs as strings, and the order they were written in.
class MemoryOutputs : public CompiledOutputs {
 public:
  bool write(OutputKind kind, const ProduceBytes& produce, std::string* err) override;

  std::map<OutputKind, std::string> files;
  std::vector<OutputKind> order;
};

}  // namespace scengen
