#include "app/window_run.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "app/console.h"
#include "app/run_sequence.h"
#include "app/run_window.h"
#include "output/error_report.h"

namespace scengen {

bool run_in_window() {
  if (built_for_window_subsystem()) return true;
  return started_without_console() && !stderr_redirected();
}

ExitStatus window_run(const std::filesystem::path& dir) {
  const std::unique_ptr<WaitWindow> window = WaitWindow::show();
  // For the tests only: a fatal check's box without a scenario that fails
  // one, which the carried one never does.
  if (const char* fatal = std::getenv("SCENGEN_TEST_ERRORE"); fatal != nullptr && *fatal != '\0') {
    show_message_box(errore_message(fatal));
    return ExitStatus::kStopped;
  }
  std::string reported;
  Console console(&reported);
  std::string err;
  const ExitStatus status = run_sequence(Action::kRun, dir, console, &err);
  if (status == ExitStatus::kStopped) {
    // A fatal check's report starts with its message, then its notes: the
    // box shows the message alone, as the check words it.
    const std::string first_line = reported.substr(0, reported.find('\n'));
    show_message_box(err.empty() ? first_line : "scengen: " + err);
  }
  return status;
}

}  // namespace scengen
