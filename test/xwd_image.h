#pragma once

// Screenshots of X windows as `xwd` writes them (X Window Dump: a
// big-endian header, the window's name, a colour map, then the pixels in
// the server's own layout), decoded into the RGB rows of page_check.h's
// Image; and an Image written as a PNG file.

#include <string>
#include <string_view>

#include "test/page_check.h"

namespace scengen::testing {

// Decodes a dump of a true-colour window in ZPixmap format, 16, 24 or 32
// bits a pixel in either byte order. False when `bytes` is no such dump or
// is cut short.
bool read_xwd(std::string_view bytes, Image* image);

bool write_png(const std::string& path, const Image& image);

}  // namespace scengen::testing
