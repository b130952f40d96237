/*
 * Replaces a file whole by writing its bytes to a hidden fresh file beside the target and then
 * renaming that file over the target, so the target holds either its old bytes or all of the new
 * ones. The temporary name joins a random number to the attempt count, and an exclusive create
 * retries only on a name clash. The producer's blocks go through a ByteWriter straight into an
 * unbuffered stdio file. The first write error is kept, and every failure removes the temporary
 * and reports one line naming the target.
 */
#include "output/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "compiler/path_text.h"

namespace scengen {
namespace {

// Every message has this one shape, which the tests compare whole: "cannot write <target>:
// <reason>".
std::string describe(const std::filesystem::path& target, const std::string& reason) {
  return "cannot write " + utf8_of(target) + ": " + reason;
}

}  // namespace

#ifdef _WIN32

// MoveFileExW replaces a file that exists only with
// MOVEFILE_REPLACE_EXISTING. A file that another program holds open (the
// simulator with the scenario loaded) refuses it, and keeps its bytes.
bool rename_over(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::string* reason) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  const DWORD error = GetLastError();
  // Among these refusals, a target that is a folder gets its own reason, and any other is put down
  // to a file held open or read-only.
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
      error == ERROR_LOCK_VIOLATION) {
    std::error_code ec;
    *reason = std::filesystem::is_directory(to, ec) ? "Is a directory"
                                                    : "it is open in another program, or read-only";
  } else {
    *reason = std::system_category().message(static_cast<int>(error));
  }
  return false;
}

#else

bool rename_over(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::string* reason) {
  std::error_code ec;
  // The error_code overload does not throw, and on POSIX the rename replaces an existing file in
  // one step.
  std::filesystem::rename(from, to, ec);
  if (ec) *reason = ec.message();
  return !ec;
}

#endif

std::filesystem::path temporary_file_name(const std::filesystem::path& target, unsigned attempt) {
  static std::mt19937 generator{std::random_device{}()};
  char suffix[32];
  // The buffer fits a dot, eight hex digits, up to ten digits of attempt, ".tmp" and the NUL; for
  // example, 0x1a2b3c4d on attempt 0 gives ".1a2b3c4d0.tmp".
  std::snprintf(suffix, sizeof suffix, ".%08x%u.tmp", static_cast<unsigned>(generator()), attempt);
  // The leading dot hides the file on Unix-like systems, and += adds to the name without a path
  // separator.
  std::filesystem::path name = ".";
  name += target.filename();
  name += suffix;
  return target.parent_path() / name;
}

bool replace_file(const std::filesystem::path& target, const ProduceBytes& produce,
                  std::string* err) {
  // A path such as "dir/" has no file name to rename onto.
  if (target.filename().empty()) {
    *err = describe(target, "not a file name");
    return false;
  }
  std::filesystem::path temp;
  std::FILE* file = nullptr;
  // "x": fail rather than reuse a name that happens to exist already.
  for (unsigned attempt = 0; file == nullptr && attempt < 16; ++attempt) {
    temp = temporary_file_name(target, attempt);
    // errno is cleared so that a failed open that sets no code gets the generic message, not a
    // stale one.
    errno = 0;
    file = open_file(temp, "wbx");
    if (file == nullptr && errno != EEXIST) break;
  }
  if (file == nullptr) {
    *err = describe(target, errno != 0 ? std::strerror(errno) : "cannot create a temporary file");
    return false;
  }

  // The writer hands over whole blocks: one fwrite each, no stdio buffer.
  std::setvbuf(file, nullptr, _IONBF, 0);
  int write_errno = 0;
  ByteWriter out([&](std::string_view block) {
    // Once a block has failed, later blocks are dropped, so the reported errno is the first
    // failure's.
    if (write_errno != 0) return;
    errno = 0;
    if (std::fwrite(block.data(), 1, block.size(), file) != block.size()) {
      write_errno = errno != 0 ? errno : EIO;
    }
  });
  std::string reason;
  // A failing producer's own reason wins; finish runs only when it succeeded.
  if (!produce(out, &reason)) {
    if (reason.empty()) reason = "no bytes to write";
  } else {
    out.finish();
    if (write_errno != 0) reason = std::strerror(write_errno);
  }
  // fclose always runs, but its error counts only when nothing went wrong before it.
  if (std::fclose(file) != 0 && reason.empty()) reason = std::strerror(errno != 0 ? errno : EIO);
  // Only a clean write is renamed; on any failure the temporary is removed, and a removal error is
  // ignored so the first reason is the one reported.
  if (reason.empty() && rename_over(temp, target, &reason)) return true;
  std::error_code ignored;
  std::filesystem::remove(temp, ignored);
  *err = describe(target, reason);
  return false;
}

bool replace_file(const std::filesystem::path& target, std::string_view bytes, std::string* err) {
  return replace_file(
      target,
      [bytes](ByteWriter& out, std::string*) {
        out.bytes(bytes);
        return true;
      },
      err);
}

}  // namespace scengen
