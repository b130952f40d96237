#pragma once

// watch/: what `scengen watch` needs beside the compile. The watching of
// the folders that hold the texts (inotify), the burst rule that makes a
// burst of events one compile, and the server that serves the report page
// on the loopback address with its server-sent events (one thread polling
// its sockets with epoll), with its reader of request heads and its rules
// of who may ask for what. It may use report/, inspect/, output/ and
// compiler/; app/ uses it.
//
// The folders are watched rather than the files, so that an editor that
// saves by writing a new file and renaming it over the text, or by deleting
// the text and creating it anew, is seen as well as one that writes in
// place. A text given through a symbolic link is watched where the link's
// chain ends too, since a write in place through the link is told only to
// the folder of the file written. Each folder's parent is watched for the
// folder going, since the folder's own notice of its deletion does not
// come while another program holds a file in it open.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace scengen {

class FolderWatch {
 public:
  // Watches the folders that hold `files`, and those that hold the files
  // their symbolic links lead to, for the events that change any of them:
  // written and closed, created, deleted, renamed to or from, touched; and
  // the parents of those folders for the folders' going. Null, with *err
  // ("cannot watch folder DIR: why"), when a folder cannot be watched.
  static std::unique_ptr<FolderWatch> open(const std::vector<std::filesystem::path>& files,
                                           std::string* err);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // To poll for reading.
  int fd() const { return fd_; }

  // Reads the events waiting, without blocking; *touched is set when one of
  // them concerns a watched file (events for the other files of the
  // folders, the compiled files among them, are passed over). False, with
  // *err ("cannot watch folder DIR any longer: it was deleted or moved"),
  // when a folder is gone, or when the events cannot be read.
  bool read_events(bool* touched, std::string* err);

 private:
  // What the events of one watch descriptor tell. inotify gives a folder
  // one descriptor however often it is added, so a descriptor may have
  // several roles: the folder of a text may also be the parent of
  // another's folder, or hold both a link and where it leads.
  struct Role {
    int wd;
    std::filesystem::path folder;  // the folder watched, as messages name it
    // For a text's folder, the text's name in it; for a parent, the name of
    // `folder` in it.
    std::string name;
    bool parent;  // the descriptor is `folder`'s parent's
  };
  FolderWatch(int fd, std::vector<Role> roles) : fd_(fd), roles_(std::move(roles)) {}

  int fd_;
  std::vector<Role> roles_;
};

}  // namespace scengen
