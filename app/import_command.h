#pragma once

// `scengen import TRACK.gpx [--scenario NAME] [--out DIR] [--from KM]
// [--to KM]`: the first track of a GPX file (or its first route) as a line
// text, NAME_linea.txt in DIR (default: the working folder), NAME by
// default the GPX file's name without its ending. The text is new: one of
// its name already in DIR stops the import, and so does a file that import/
// refuses; nothing is written then.

#include <cstdint>
#include <ostream>
#include <string>

#include "app/command_line.h"

namespace scengen {

// The largest GPX file read: a track of 1000 km with a point every metre
// and a time on each is some 100 MB, and a longer one may be cut with
// --from and --to.
inline constexpr uint64_t kMaxGpxFile = uint64_t{1} << 30;

// Writes the text, its warnings on `warnings` and its summary line on
// `out`; false with *err in one line when nothing is written.
bool import_command(const CommandLine& cl, std::ostream& out, std::ostream& warnings,
                    std::string* err);

}  // namespace scengen
