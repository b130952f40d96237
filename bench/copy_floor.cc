// scengen_copy_floor DIR FILE...: the floor of a compile into the folder of
// an earlier one. Each FILE is copied into DIR as a compile writes its
// outputs: to a fresh temporary name beside the target, then renamed over
// it. The bytes are copied as cp copies them, in the kernel where it can
// (copy_file_range), else read and written through a 1 MB buffer. Only the C
// library, so that its start costs what cp's does. Exit status 0, or 1 with
// a line on stderr.

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

char buffer[1 << 20];

bool copy_bytes(int from, int to) {
  for (;;) {
    const ssize_t n = copy_file_range(from, nullptr, to, nullptr, size_t{1} << 30, 0);
    if (n == 0) return true;
    if (n > 0) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    break;
  }
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) return false;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = write(to, buffer + done, static_cast<size_t>(n - done));
      if (w < 0) return false;
      done += w;
    }
  }
}

bool replace(const char* dir, const char* file) {
  const char* base = strrchr(file, '/');
  base = base == nullptr ? file : base + 1;
  char target[4096], temp[4096];
  snprintf(target, sizeof target, "%s/%s", dir, base);
  snprintf(temp, sizeof temp, "%s/.%s.%ld.tmp", dir, base, static_cast<long>(getpid()));
  const int from = open(file, O_RDONLY | O_CLOEXEC);
  if (from < 0) return false;
  const int to = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (to < 0) {
    close(from);
    return false;
  }
  const bool copied = copy_bytes(from, to);
  close(from);
  if (close(to) != 0 || !copied || rename(temp, target) != 0) {
    unlink(temp);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fputs("usage: scengen_copy_floor DIR FILE...\n", stderr);
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    if (!replace(argv[1], argv[i])) {
      fprintf(stderr, "scengen_copy_floor: %s: %s\n", argv[i], strerror(errno));
      return 1;
    }
  }
  return 0;
}
