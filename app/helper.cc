/*
 * Finds and starts the separate program that handles a subcommand in scengen's place. On Windows
 * both functions only set *err. Elsewhere run_helper gets the program's folder from
 * executable_directory and looks for the helper beside it, then under SCENGEN_HELPERS_FROM_BIN. It
 * replaces the process with the helper through execv, passing scengen's arguments after the
 * helper's path, and returns only when a step fails.
 */
#include "app/helper.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/executable_path.h"
#include "compiler/path_text.h"

namespace scengen {

#ifdef _WIN32

// The Windows program has no helper programs: the page server, the GPX
// reader and the geodesy are not built for it.
std::optional<std::filesystem::path> find_helper(const std::filesystem::path&,
                                                 const std::string& helper, std::string* err) {
  *err = helper + " is not built for Windows";
  return std::nullopt;
}

void run_helper(const std::string& helper, int, char**, std::string* err) {
  // Keeps the text after the first '-', so scengen-watch gives watch; with no '-', npos + 1 wraps
  // to 0 and the whole name is kept.
  const std::string command = helper.substr(helper.find('-') + 1);
  *err = "`scengen " + command + "` is not available on Windows yet";
}

#else

std::optional<std::filesystem::path> find_helper(const std::filesystem::path& program_dir,
                                                 const std::string& helper, std::string* err) {
  const std::filesystem::path places[] = {program_dir / helper,
                                          program_dir / SCENGEN_HELPERS_FROM_BIN / helper};
  std::error_code ec;
  for (const std::filesystem::path& p : places) {
    // With ec, a place that cannot be checked counts as absent instead of throwing.
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  *err = helper + " is neither in " + utf8_of(program_dir) + " nor in " +
         utf8_of(places[1].parent_path().lexically_normal()) + "; reinstall scengen";
  return std::nullopt;
}

void run_helper(const std::string& helper, int argc, char** argv, std::string* err) {
  std::filesystem::path dir;
  if (!executable_directory(argc > 0 ? argv[0] : nullptr, &dir, err)) return;
  const std::optional<std::filesystem::path> path = find_helper(dir, helper, err);
  if (!path) return;
  const std::string program = path->string();
  // The helper's path takes argv[0]'s place, and the subcommand's name stays first among the
  // arguments.
  std::vector<char*> args = {const_cast<char*>(program.c_str())};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  // Unwritten C stream buffers would be lost when execv replaces the process, so they are flushed
  // first.
  std::fflush(nullptr);
  execv(program.c_str(), args.data());
  *err = "cannot start " + program + ": " + std::strerror(errno);
}

#endif

}  // namespace scengen
