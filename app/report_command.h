#pragma once

// `scengen report DIR [--scenario NAME] [--train CODE] [-o FILE]`: the
// scenario compiled into DIR drawn as one HTML page by
// report/scenario_report.h, written to NAME_CODE.html in DIR or to -o FILE.

#include <string>

#include "app/command_line.h"

namespace scengen {

// False, with *err naming the file and the fault, when a compiled file
// cannot be read or decoded or the page cannot be written.
bool report_command(const CommandLine& cl, std::string* err);

}  // namespace scengen
