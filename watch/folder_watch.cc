#include "watch/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace scengen {
namespace {

constexpr uint32_t kFileEvents =
    IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;
constexpr uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
// What a parent tells of the folder in it: removed, or renamed away.
constexpr uint32_t kChildGone = IN_DELETE | IN_MOVED_FROM;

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
  // Each file as named, and where its chain of links ends: a write in place
  // through a link is told to the folder of the file written only.
  std::vector<std::filesystem::path> named;
  for (const std::filesystem::path& file : files) {
    named.push_back(file);
    std::error_code ec;
    if (!std::filesystem::is_symlink(file, ec)) continue;
    // A broken chain leaves the link alone to watch; the caller finds the
    // text missing.
    std::filesystem::path target = std::filesystem::canonical(file, ec);
    if (!ec) named.push_back(std::move(target));
  }
  // IN_MASK_ADD throughout: adding a folder again, as a parent or for
  // another text, returns the same descriptor, and without it would
  // replace the events asked before.
  std::vector<Role> roles;
  for (const std::filesystem::path& file : named) {
    const std::filesystem::path folder = folder_of(file);
    const int wd =
        inotify_add_watch(fd, folder.c_str(), kFileEvents | kFolderGone | IN_ONLYDIR | IN_MASK_ADD);
    if (wd < 0) {
      *err = "cannot watch folder " + folder.string() + ": " + std::strerror(errno);
      close(fd);
      return nullptr;
    }
    roles.push_back({wd, folder, file.filename().string(), false});
  }
  // Each folder's parent, found from the folder's absolute path, since "."
  // or "drafts/.." names no entry in a parent. A parent that cannot be
  // watched (one that may be passed through but not read) costs only the
  // notice of a folder deleted while a file in it is held open, so the
  // watch goes on without it.
  const size_t folders = roles.size();
  for (size_t i = 0; i < folders; ++i) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::canonical(roles[i].folder, ec);
    const std::filesystem::path parent = absolute.parent_path();
    if (ec || parent == absolute) continue;  // "/" is in no folder
    const int wd = inotify_add_watch(fd, parent.c_str(), kChildGone | IN_ONLYDIR | IN_MASK_ADD);
    if (wd >= 0) roles.push_back({wd, roles[i].folder, absolute.filename().string(), true});
  }
  return std::unique_ptr<FolderWatch>(new FolderWatch(fd, std::move(roles)));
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
      for (const Role& role : roles_) {
        if (role.wd != event.wd) continue;
        const bool named =
            event.len > 0 && role.name == std::string(name, strnlen(name, event.len));
        // A parent's own going is no folder's going: its folder went first,
        // or moved with it and is still there.
        const bool gone =
            role.parent ? named && (event.mask & kChildGone) != 0 : (event.mask & kFolderGone) != 0;
        if (gone) {
          *err = "cannot watch folder " + role.folder.string() +
                 " any longer: it was deleted or moved";
          return false;
        }
        if (named && !role.parent) *touched = true;
      }
    }
  }
}

}  // namespace scengen
