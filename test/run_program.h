#pragma once

#include <filesystem>
#include <string>

namespace scengen::testing {

struct Result {
  int status = -1;  // the exit status; -1 when the program did not exit (a crash)
  std::string out;
  std::string err;
};

// Runs `exe args` through the shell with `cwd` as working folder; stdout and
// stderr are files, so the program must print no status line. `args` is
// shell text: quote paths. Windows has no such shell: there `args` may hold
// only words, quoted or not, which become the program's arguments.
Result run(const std::filesystem::path& exe, const std::string& args,
           const std::filesystem::path& cwd);

// A name the program makes by joining a folder and a file, as it prints it:
// "cut/Prova_R1.sim" is "cut\\Prova_R1.sim" on Windows.
std::string joined_name(std::string with_slashes);

// `path` quoted for the shell, in UTF-8.
std::string quoted(const std::filesystem::path& path);

}  // namespace scengen::testing
