/*
 * Makes a uniquely named scratch folder under the system temporary folder and removes it with its
 * contents on destruction. Also provides whole-file binary read and write, and a sorted folder
 * listing.
 */
#include "test/temp_dir.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "compiler/path_text.h"

namespace scengen::testing {

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    // The name comes from two random_device draws in hex; create_directory returns false when the
    // name already exists, so a clash tries another name, up to 100 times before throwing.
    name << "scengen-test-" << std::hex << rd() << rd();
    std::filesystem::path candidate = std::filesystem::temp_directory_path() / name.str();
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken write permission away; give it back so that
  // everything can go.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::operator/(const std::string& name) const {
  return path_ / path_of(name);
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened leaves the stream failed, and the iterators then yield nothing,
  // giving an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> list_dir(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(utf8_of(entry.path().filename()));
  }
  // directory_iterator's order is unspecified, so sorting lets two listings be compared with ==.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace scengen::testing
