#include "watch/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace scengen {
namespace {

constexpr uint32_t kFileEvents =
    IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;
constexpr uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

std::filesystem::path folder_of(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

std::unique_ptr<FolderWatch> FolderWatch::open(const std::vector<std::filesystem::path>& files,
                                               std::string* err) {
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) {
    *err = std::string("cannot watch folders: ") + std::strerror(errno);
    return nullptr;
  }
  std::vector<Watched> watched;
  for (const std::filesystem::path& file : files) {
    const std::filesystem::path folder = folder_of(file);
    const int wd = inotify_add_watch(fd, folder.c_str(), kFileEvents | kFolderGone | IN_ONLYDIR);
    if (wd < 0) {
      *err = "cannot watch folder " + folder.string() + ": " + std::strerror(errno);
      close(fd);
      return nullptr;
    }
    watched.push_back({wd, folder, file.filename().string()});
  }
  return std::unique_ptr<FolderWatch>(new FolderWatch(fd, std::move(watched)));
}

FolderWatch::~FolderWatch() { close(fd_); }

bool FolderWatch::read_events(bool* touched, std::string* err) {
  *touched = false;
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    if (n <= 0) {
      *err = std::string("cannot read the folders' events: ") +
             (n < 0 ? std::strerror(errno) : "no more events");
      return false;
    }
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof event;
      at += static_cast<ssize_t>(sizeof event + event.len);
      // Events were lost: anything may have changed.
      if (event.mask & IN_Q_OVERFLOW) *touched = true;
      for (const Watched& w : watched_) {
        if (w.wd != event.wd) continue;
        if (event.mask & kFolderGone) {
          *err =
              "cannot watch folder " + w.folder.string() + " any longer: it was deleted or moved";
          return false;
        }
        if (event.len > 0 && w.name == std::string(name, strnlen(name, event.len))) *touched = true;
      }
    }
  }
}

}  // namespace scengen
