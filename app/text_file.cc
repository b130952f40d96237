/*
 * Turns a vector of lines into a fixed-size text list closed by the end marker, renders such a
 * list as CR LF lines of 7-bit ASCII up to that marker, and writes the rendering over a file.
 * Rendering comes before any write, so a list that cannot be rendered leaves the file as it was.
 */
#include "app/text_file.h"

#include "compiler/path_text.h"
#include "output/replace_file.h"

namespace scengen {

bool fill_text_list(const std::vector<std::string>& lines, TextList* list, std::string* err) {
  // One entry must stay free for the marker: a list of 1001 entries takes at most 1000 lines.
  if (lines.size() >= list->size()) {
    *err = std::to_string(lines.size()) + " lines do not fit into a text list of " +
           std::to_string(list->size()) + " entries with its end marker";
    return false;
  }
  list->fill(std::string());
  std::size_t i = 0;
  for (const std::string& line : lines) (*list)[i++] = line;
  (*list)[i] = kEndMarker;
  return true;
}

bool render_text_list(const TextList& list, std::string* bytes, std::string* err) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string& entry = list[i];
    if (entry == kEndMarker) {
      *bytes = std::move(out);
      return true;
    }
    for (unsigned char c : entry) {
      if (c >= 0x80 || c == '\r' || c == '\n') {
        *err = "entry " + std::to_string(i) + " is not a line of 7-bit ASCII";
        return false;
      }
    }
    out += entry;
    out += "\r\n";
  }
  *err = "the text list has no end marker";
  return false;
}

bool write_text_list(const std::filesystem::path& path, const TextList& list, std::string* err) {
  std::string bytes;
  std::string why;
  if (!render_text_list(list, &bytes, &why)) {
    *err = "cannot write " + utf8_of(path) + ": " + why;
    return false;
  }
  return replace_file(path, bytes, err);
}

}  // namespace scengen
