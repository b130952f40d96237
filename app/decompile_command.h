#pragma once

// `scengen decompile DIR [--scenario NAME] [--train CODE] [--out DIR2]`: the
// scenario compiled into DIR, found as `report` finds it, given back as
// NAME_linea.txt and NAME_CODE-.txt in DIR2 (default: the working folder),
// texts that `scengen compile` (with --no-plan when DIR has no line plan)
// turns into the same three files byte for byte.

#include <string>

#include "app/command_line.h"
#include "decompile/compiled_scenario.h"

namespace scengen {

// kOk when both texts give the files back. kCompileErrors when a cell or an
// item cannot be given back: *refused says which, and the texts that come
// closest are written all the same. kStopped, with *err in one line, for a
// folder without a scenario, a damaged file or a text that cannot be
// written.
ExitStatus decompile_command(const CommandLine& cl, Refusals* refused, std::string* err);

}  // namespace scengen
