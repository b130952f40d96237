#pragma once

// `scengen watch LINE_TEXT TRAIN_TEXT [--out DIR] [--scenario NAME] [--train
// CODE] [--no-plan] [-o FILE] [--port N] [--no-serve]`: compiles the texts
// as `compile` does, writes their report page with the compile's status and
// diagnostics at the top, serves it on 127.0.0.1 (watch/page_server.h), and
// does it all again each time either text is saved, until SIGINT or
// SIGTERM. Everything it prints goes to stderr.

#include <string>

#include "app/command_line.h"

namespace scengen {

// Returns kOk when a signal ended the watch; kStopped, with *err for main,
// when it cannot start (no names for the files, a text missing, a folder
// that cannot be watched, a port that cannot be had) or a folder goes away.
ExitStatus watch_command(const CommandLine& cl, std::string* err);

}  // namespace scengen
