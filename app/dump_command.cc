/*
 * Runs the dump subcommand: it tells the compiled kind from the input's file name, refuses --all
 * and --every on kinds they do not fit, reads the bytes under that kind's size ceiling and hands
 * them to dump_bytes, which writes to out.
 */
#include "app/dump_command.h"

#include "compiler/path_text.h"
#include "inspect/compiled_files.h"
#include "inspect/dump.h"

namespace scengen {

bool dump_command(const CommandLine& cl, std::ostream& out, std::string* err) {
  const std::filesystem::path path = path_of(cl.inputs.at(0));
  const std::string file = utf8_of(path);
  CompiledKind kind;
  if (!compiled_kind_of(path, &kind)) {
    *err = "cannot tell what " + file +
           " holds from its name: expected NAME_linea.dat (line plan), NAME_CODE.sim (item "
           "file) or NAME_CODE.dat (cell file)";
    return false;
  }
  // These option checks come before any read, so a misplaced option fails even for a file that is
  // missing or malformed.
  if (cl.all && kind != CompiledKind::kCellArray) {
    *err = "--all goes with a cell file, and " + file + " is " + compiled_kind_name(kind);
    return false;
  }
  if (cl.every && kind != CompiledKind::kLinePlan) {
    *err = "--every goes with a line plan, and " + file + " is " + compiled_kind_name(kind);
    return false;
  }
  std::string bytes;
  if (!read_compiled_bytes(path, kind, &bytes, err)) return false;
  DumpOptions options;
  options.json = cl.json;
  options.all = cl.all;
  // With no --every given, dump_bytes gets 100.
  options.every = cl.every.value_or(100);
  return dump_bytes(kind, file, bytes, options, out, err);
}

}  // namespace scengen
