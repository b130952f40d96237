#pragma once

// The run's windows when the program was started without a console (a
// double click): the wait window and the message box of a fatal check.
// Windows only: elsewhere this header declares nothing.

#ifdef _WIN32

#include <memory>
#include <string>

namespace scengen {

// A window with the wait label, up from show() until the object goes. The
// run works on the same thread with no message loop, so the window is
// painted once, when shown, and not again.
class WaitWindow {
 public:
  // Shows the window and paints it; nullptr when it cannot be created,
  // and the run goes on without it.
  static std::unique_ptr<WaitWindow> show();
  // Destroys the window. When SCENGEN_TEST_HOLD_WINDOW_MS holds a whole
  // number of milliseconds, the window first stays up that long with its
  // messages handled, so that a test can find it and take its picture.
  ~WaitWindow();
  WaitWindow(const WaitWindow&) = delete;
  WaitWindow& operator=(const WaitWindow&) = delete;

 private:
  WaitWindow(void* window, void* font) : window_(window), font_(font) {}

  void* window_;  // HWND; the label is its child
  void* font_;    // HFONT of the label
};

// `message_utf8` in a modal message box with an OK button and no icon,
// titled with the program's name; returns when it is closed.
void show_message_box(const std::string& message_utf8);

// Whether the process was started without a console of its caller: from
// Explorer, a shortcut or another program's window rather than a shell.
bool started_without_console();

// Whether this program was built for the window subsystem (scengenw.exe),
// which Windows starts without a console.
bool built_for_window_subsystem();

// For scengenw.exe run with arguments from a console: its stdout and
// stderr, which Windows left unset, go to the caller's console, if there is
// one. Streams already set (a file, a pipe) are kept.
void attach_caller_console();

// Whether stderr goes to a file or a pipe: a caller that reads it wants the
// command-line tool.
bool stderr_redirected();

}  // namespace scengen

#endif  // _WIN32
