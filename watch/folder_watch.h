#pragma once

// watch/: what `scengen watch` needs beside the compile. The watching of
// the folders that hold the texts (inotify), the burst rule that makes a
// burst of events one compile, and the server that serves the report page
// on the loopback address with its server-sent events (cpp-httplib). It
// may use report/, inspect/, output/ and compiler/; app/ uses it.
//
// The folders are watched rather than the files, so that an editor that
// saves by writing a new file and renaming it over the text, or by deleting
// the text and creating it anew, is seen as well as one that writes in
// place.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace scengen {

class FolderWatch {
 public:
  // Watches the folders that hold `files` for the events that change any
  // of them: written and closed, created, deleted, renamed to or from,
  // touched. Null, with *err ("cannot watch folder DIR: why"), when a
  // folder cannot be watched.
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
  // *err, when a folder is gone or the events cannot be read.
  bool read_events(bool* touched, std::string* err);

 private:
  struct Watched {
    int wd;
    std::filesystem::path folder;
    std::string name;
  };
  FolderWatch(int fd, std::vector<Watched> watched) : fd_(fd), watched_(std::move(watched)) {}

  int fd_;
  std::vector<Watched> watched_;
};

}  // namespace scengen
