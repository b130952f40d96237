#pragma once

// Stands in for the program's wait window: while a run works, a terminal
// user sees the label "Attendere" as a status line on stderr. Nothing is
// printed when stderr is a file or a pipe, so scripts and logs stay clean.

#include <cstdio>
#include <string>
#include <string_view>

namespace scengen {

inline constexpr std::string_view kWaitLabel = "Attendere";

class Console {
 public:
  // `terminal`: whether the stream is one. Only then is the status line
  // shown; see for_stderr().
  Console(std::FILE* stream, bool terminal) : stream_(stream), terminal_(terminal) {}
  // A console whose reports are kept in *captured, for a run that shows
  // them in a window; it shows no status line.
  explicit Console(std::string* captured)
      : stream_(nullptr), terminal_(false), captured_(captured) {}
  ~Console() { clear_status(); }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // A console on stderr, with the status line on when stderr is a terminal.
  static Console for_stderr();

  void show_status(std::string_view text);
  // Erases the status line, so that a diagnostic or the shell prompt starts
  // on a clean line.
  void clear_status();
  // One line of a report (a diagnostic, a fatal message), always printed,
  // with the status line erased first.
  void report(std::string_view line);
  // Lines of a report, each already ended by '\n' (a diagnostic with its
  // notes and the text it points at), the same way.
  void report_lines(std::string_view lines);

  // Whether the stream is a terminal, where a report may use colours and
  // show the texts.
  bool terminal() const { return terminal_; }

 private:
  std::FILE* stream_;
  bool terminal_;
  std::size_t shown_ = 0;  // width of the status line on screen, 0 when none
  std::string* captured_ = nullptr;
};

}  // namespace scengen
