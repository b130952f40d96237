/*
 * Reads every file of the two fuzz folders under the source tree, sorted within each folder. Each
 * file is split at its NUL bytes into the line text, the train text and an optional flags byte
 * after them.
 */
#include "test/compile_inputs.h"

#include <algorithm>
#include <filesystem>

#include "test/temp_dir.h"

namespace scengen::testing {

std::vector<CompileInput> compile_seeds_and_regressions() {
  std::vector<CompileInput> inputs;
  for (const char* folder : {"fuzz/corpus/compile", "fuzz/regressions/compile"}) {
    const std::filesystem::path dir = std::filesystem::path(SCENGEN_SOURCE_DIR) / folder;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      files.push_back(entry.path());
    // Sorted so the order of the inputs does not depend on the directory listing.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
      const std::string input = read_file(file);
      const size_t first = input.find('\0');
      // A file with no NUL has no train text and is skipped.
      if (first == std::string::npos) continue;
      const size_t second = input.find('\0', first + 1);
      // The flags are the byte right after the second NUL; with no second NUL, or nothing after
      // it, they are 0.
      const int flags = second == std::string::npos || second + 1 >= input.size()
                            ? 0
                            : static_cast<unsigned char>(input[second + 1]);
      if ((flags & 2) != 0) continue;
      CompileInput in;
      in.name = std::string(folder) + "/" + file.filename().string();
      in.line_text = input.substr(0, first);
      // With no second NUL, the train text runs to the end of the file.
      in.train_text = input.substr(
          first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
      in.plan = (flags & 1) == 0;
      inputs.push_back(std::move(in));
    }
  }
  return inputs;
}

}  // namespace scengen::testing
