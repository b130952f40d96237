/*
 * Pairs each Warning with the short name shown in brackets after its text and a help summary, in
 * one table that both lookups scan linearly. add_warning appends a named warning-severity
 * Diagnostic to the model and returns its index; add_note appends a note-severity one to a
 * diagnostic's own notes, in the same file.
 */
#include "compiler/warnings.h"

#include <utility>

namespace scengen {
namespace {

// Both lookups stop at the first match, so each kind and each name should appear once; rows follow
// the enum's order.
constexpr WarningKind kKinds[] = {
    {Warning::kUnknownItem, "parola-sconosciuta", "an item that matches no keyword"},
    {Warning::kWrongBlock, "blocco-sbagliato",
     "a record keyword where the line text does not read it (general block or after)"},
    {Warning::kKeywordCase, "maiuscole", "a general keyword not in lower case"},
    {Warning::kThirdComment, "terzo-commento", "a comment item read as a keyword"},
    {Warning::kLastKeyword, "manca-fine", "the text ends on a keyword, which is not acted on"},
    {Warning::kCurveOverlap, "curva-sovrapposta", "a curve drawn in part or not at all"},
    {Warning::kCurvesIgnored, "curve-ignorate", "curve records compiled without the plan"},
    {Warning::kFillOrder, "fuori-ordine",
     "gradient, line speed or adhesion records out of order or in one cell"},
    {Warning::kCutAtComma, "virgola", "a caption or station name cut at a comma"},
    {Warning::kTwoKeywords, "doppia-parola", "a keyword item that reads two records"},
    {Warning::kHeaderKeyword, "intestazione", "a header that starts a record"},
    {Warning::kNoGeneral, "manca-generale", "a train text without [generale]"},
    {Warning::kValueChanged, "valore-cambiato", "a value kept in its low bits or rounded"},
    {Warning::kNonAscii, "non-ascii", "a byte outside 7-bit ASCII, or a tab, in a name"},
    {Warning::kNameIsKeyword, "nome-parola-chiave",
     "a name or caption that is a keyword: a field is missing"},
    {Warning::kStopOverObject, "fermata-sovrascrive", "a station stop cell over another object"},
    {Warning::kPastRouteEnd, "oltre-la-fine", "a record past the end of the route"},
};

}  // namespace

// The span views the static array itself, so it stays valid for the whole run.
std::span<const WarningKind> warning_kinds() { return kKinds; }

const char* warning_name(Warning warning) {
  for (const WarningKind& k : kKinds) {
    if (k.warning == warning) return k.name;
  }
  // Only for a Warning with no row, such as an integer cast outside the enum.
  return "?";
}

std::optional<Warning> warning_named(std::string_view name) {
  for (const WarningKind& k : kKinds) {
    if (name == k.name) return k.warning;
  }
  // Matching is exact and case-sensitive: a keyword like 'pendenza' finds nothing.
  return std::nullopt;
}

size_t add_warning(TrackModel& model, Warning warning, std::string file, SourceSpot at,
                   std::string message) {
  Diagnostic d;
  d.severity = Severity::kWarning;
  d.file = std::move(file);
  d.at = at;
  d.detail = std::move(message);
  d.name = warning_name(warning);
  model.diagnostics.push_back(std::move(d));
  // An index stays usable after later push_backs, unlike a reference to the new element.
  return model.diagnostics.size() - 1;
}

void add_note(Diagnostic& to, SourceSpot at, std::string message) {
  Diagnostic note;
  note.severity = Severity::kNote;
  note.file = to.file;
  note.at = at;
  note.detail = std::move(message);
  to.notes.push_back(std::move(note));
}

}  // namespace scengen
