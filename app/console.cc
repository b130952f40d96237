/*
 * Writes a status line and reports either to a stream or into a string. show_status writes the
 * text followed by '\r' and remembers its width. clear_status overwrites that width with spaces
 * and another '\r', and the destructor also calls it. report and report_lines erase the status
 * first so output starts at column zero. In captured mode the stream is never touched.
 */
#include "app/console.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace scengen {

#ifdef _WIN32

// _isatty() is true for any character device, the NUL device too: only a
// console has a console mode. It is told that the text is UTF-8.
Console Console::for_stderr() {
  DWORD mode = 0;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr)));
  const bool console = handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
  if (console) SetConsoleOutputCP(CP_UTF8);
  return Console(stderr, console);
}

#else

// Status output is on only when isatty says stderr is a terminal.
Console Console::for_stderr() { return Console(stderr, isatty(fileno(stderr)) == 1); }

#endif

void Console::show_status(std::string_view text) {
  if (!terminal_) return;
  clear_status();
  std::fwrite(text.data(), 1, text.size(), stream_);
  // The '\r' leaves the cursor at the line start, so the next write covers the status.
  std::fputc('\r', stream_);
  std::fflush(stream_);
  shown_ = text.size();
}

void Console::clear_status() {
  if (!terminal_ || shown_ == 0) return;
  // The width is text.size() in bytes, for example nine spaces for "Attendere".
  std::string blank(shown_, ' ');
  std::fputs(blank.c_str(), stream_);
  std::fputc('\r', stream_);
  std::fflush(stream_);
  shown_ = 0;
}

void Console::report(std::string_view line) {
  if (captured_ != nullptr) {
    captured_->append(line);
    captured_->push_back('\n');
    return;
  }
  clear_status();
  std::fwrite(line.data(), 1, line.size(), stream_);
  std::fputc('\n', stream_);
  std::fflush(stream_);
}

void Console::report_lines(std::string_view lines) {
  if (captured_ != nullptr) {
    captured_->append(lines);
    return;
  }
  clear_status();
  std::fwrite(lines.data(), 1, lines.size(), stream_);
  std::fflush(stream_);
}

}  // namespace scengen
