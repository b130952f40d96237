#pragma once

// The subcommands that need libraries no other run needs, `watch` (the page
// server's) and `import` (the GPX reader's and the geodesy's), are programs
// of their own, scengen-watch and scengen-import, which scengen starts in
// its place. So every other run starts without loading those libraries:
// they cost some 3 ms, half of the carried run.
//
// A helper lies beside scengen (a build folder) or, installed, in
// ../libexec/scengen from scengen's folder. It takes the same arguments,
// the subcommand's name first.

#include <filesystem>
#include <optional>
#include <string>

namespace scengen {

// Where `helper` is for the program in `program_dir`; nullopt, with *err
// naming the places looked at, when it is in neither.
std::optional<std::filesystem::path> find_helper(const std::filesystem::path& program_dir,
                                                 const std::string& helper, std::string* err);

// Replaces this process by `helper`, with argv[1..] as its arguments.
// Returns only when that fails, with *err saying why.
void run_helper(const std::string& helper, int argc, char** argv, std::string* err);

}  // namespace scengen
