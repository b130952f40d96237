#pragma once

// What each fuzz target does with one input, and the invariants it checks
// afterwards. The targets abort on the first broken invariant; the ordinary
// test suite runs the seed corpus and every input a fuzzer ever broke
// through the same functions. Each returns the broken invariant, or an empty
// string when all hold.

#include <string>
#include <string_view>

#include "compiler/track_model.h"
#include "output/compile.h"

namespace scengen::fuzz {

// The whole compile, in memory. The input is
//
//   LINE \0 TRAIN [\0 FLAGS]     no NUL at all: the train text is missing
//
// FLAGS bit 0: compile without the plan (j = 0); bit 1: no line text. After
// the compile every cell and item index is in range, each cell takes 15
// bytes and each item 34 plus its text, the plan file's size follows the
// plan's tags, and each file reads back as the model holds it. A compile
// that records no error comes back: the train text given back from its
// files, compiled with its line text, gives the same bytes, and nothing is
// refused.
struct CompileRun {
  TrackModel model;
  CompileResult result;
  bool round_trip = false;  // the files were given back and compiled again
};
std::string check_compile(std::string_view input, CompileRun* run);

// The item reader alone: the first byte chooses the kind of each read, two
// bits a read in turn (text, 32-bit, 16-bit, 8-bit number); the rest is the
// text. Every read that succeeds consumes a byte, so the reads end.
std::string check_item_reader(std::string_view input);

// `dump` on arbitrary bytes: the first byte chooses the kind (cell file,
// item file, line plan) and the options. Dump decodes the rest or refuses it
// in one line; what it prints is whole lines, with --json each one JSON
// object.
std::string check_dump(std::string_view input);

// The language server on arbitrary bytes from its client: they are fed to
// the message reader in pieces whose sizes the first byte chooses, and
// each message goes to the dispatcher, on a clock that moves 10 ms a
// message. What falls due is published with diagnostics made up from the
// texts' items (one at each item, a note at each item of the other text),
// so the columns are worked out everywhere without a compile. Every
// message out is a JSON-RPC 2.0 object, each request before exit gets one
// answer, and every published range lies on one line, start before end.
std::string check_lsp(std::string_view input);

// The watch's page server on the first bytes a client sends: the head is
// read as they come, one byte more at a time. Once it has a status, more
// bytes change nothing; a head it reads has a method, a path, HTTP/1.0 or
// 1.1 and fields whose names are lower case and whose values hold no
// control byte; and the rules give every request the page, the events or
// one of their refusals.
std::string check_http_head(std::string_view input);

}  // namespace scengen::fuzz
