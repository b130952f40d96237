#pragma once

// `scengen dump FILE [--json] [--all] [--every N]`: the kind of FILE is told
// by its name, as the compile names them: NAME_linea.dat is a line plan,
// NAME_CODE.sim an item file, any other .dat a cell file. The file is read
// with its kind's size ceiling and decoded by inspect/dump.h.

#include <ostream>
#include <string>

#include "app/command_line.h"

namespace scengen {

// False, with *err naming the file and what is wrong, when it cannot be read
// or is not what its name says: a truncated, oversized or foreign file.
bool dump_command(const CommandLine& cl, std::ostream& out, std::string* err);

}  // namespace scengen
