#pragma once

// How the compiler's diagnostics reach the author. Each becomes one line,
// pointing at the item like a compiler does, and its notes one line each:
//
//   treno-.txt:12:1: errore 16: segnale su una cella già occupata, a 6650 m
//   treno-.txt:12:1: nota: il resto del testo non è letto (40 righe)
//   treno-.txt: errore 11: nessuna cella libera ... , a 2500 m: segnale alla cella 50, ...
//   linea.txt:31:1: avviso: 'pendenze' non è una parola chiave: ... [parola-sconosciuta]
//
// On a terminal each line is followed by the line of the text it points at,
// with a caret under the item (a note at its parent's spot does not repeat
// it), and coloured as gcc colours its own.
//
// The two final checks stop the run with the message " Errore n. 1250"
// (leading blank included) and nothing else.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "compiler/track_model.h"

namespace scengen {

// " Errore n. " followed by the number as given: " Errore n. 1251".
std::string errore_message(std::string_view a);

// What a code means, in a few Italian words.
std::string error_description(int32_t code);

// "errore", "avviso" or "nota".
const char* severity_word(Severity s);

// The message without its place: "errore N: description[, a P m][: detail]",
// "avviso: message [name]" or "nota: message".
std::string diagnostic_message(const Diagnostic& d);

// The message's words alone, without its kind and name: "description[, a P
// m][: detail]" for an error, the message for a warning or a note.
std::string diagnostic_words(const Diagnostic& d);

// "FILE:LINE:COL: " and the message; "FILE: ..." when the diagnostic has no
// line, "scengen: ..." when it has no file either. Notes not included.
std::string format_diagnostic(const Diagnostic& d);

struct RenderOptions {
  bool colour = false;        // SGR colours, as gcc's defaults
  bool source_lines = false;  // the line of the text and a caret under the item
};

// The texts by the names diagnostics give them, for the source lines.
using SourceTextsByName = std::map<std::string, std::string, std::less<>>;

// The diagnostic and then its notes, every line ending in '\n'.
std::string render_diagnostic(const Diagnostic& d, const RenderOptions& options,
                              const SourceTextsByName& sources);

}  // namespace scengen
