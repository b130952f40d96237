/*
 * Builds the command-line help for the two input texts from fixed rule strings and the record
 * table. record_reference formats one RecordSpec as a block: heading, place, test, example and
 * numbered fields, with long lines wrapped. records_of joins the blocks of one text. reference_of
 * chooses by topic: a text's name gives its rules plus its records, and any other topic is matched
 * as a prefix of the record keywords. reference_topics lists every keyword beside its summary.
 */
#include "app/reference.h"

#include <algorithm>

#include "app/word_wrap.h"

namespace scengen {
namespace {

// The rules both texts share, and each text's own.
constexpr const char* kReadingRules =
    "Reading rules, both texts:\n"
    "  - A text is read byte by byte; lines end with CR LF (LF or CR alone read the\n"
    "    same). Blanks are spaces and tabs.\n"
    "  - The compiler reads items, not lines. A record is a keyword item followed by\n"
    "    a fixed number of values; a line end between them reads like a comma.\n"
    "  - A text item (keyword, header, comment, name, caption) runs to the next\n"
    "    comma or line end, blanks around it dropped; one that begins with a double\n"
    "    quote runs to the closing quote, so it may hold a comma.\n"
    "  - A number item is an optional sign and decimal digits, up to the next\n"
    "    blank, comma or line end: \"8 15 0\" is three numbers, an empty value reads\n"
    "    0. A value outside its field's width is error 25.\n"
    "  - Keywords are recognised by what they contain, each test made in the order\n"
    "    below; an item that matches none is passed over (warning\n"
    "    parola-sconosciuta).\n"
    "  - A keyword item that contains a hyphen is a comment: up to 2 in a row are\n"
    "    passed over (10 in the line text's general block).\n"
    "  - Headers in square brackets match no keyword and are passed over. A text's\n"
    "    last item is never acted on: end both texts with [fine].\n";

constexpr const char* kLineRules =
    "The line text (NAME_linea.txt):\n"
    "  - Everything before [generale] is passed over. The general block runs from\n"
    "    there to the next header that does not begin with a hyphen; only there are\n"
    "    its records read (the chainage, background and repetition keywords in lower\n"
    "    case only).\n"
    "  - After it come the positioned records, in any order of sections and any\n"
    "    case. Positions are metres from the start of the line; a record at p needs\n"
    "    (p + 100) / 50 <= last_cell = round((L + 7000) / 50) (else 15).\n";

constexpr const char* kTrainRules =
    "The train text (NAME_CODE-.txt):\n"
    "  - Everything before [generale] is passed over; after it every record is\n"
    "    read, in any case. A train text without [generale] compiles nothing.\n"
    "  - A record at p needs (p + 100) / 50 <= last_cell (a station: p + 800; else\n"
    "    15).\n";

}  // namespace

const char* place_words(RecordPlace place) {
  switch (place) {
    case RecordPlace::kGeneral:
      return "line text, general block";
    case RecordPlace::kPositioned:
      return "line text, after the general block";
    case RecordPlace::kTrain:
      return "train text";
  }
  // Reached only when place holds a value outside the three enumerators.
  return "";
}

std::string width_words(const FieldSpec& f) {
  // A field with 0 bits is a text item, which is described by no width, unit or range.
  if (f.bits == 0) return "text";
  std::string words = std::to_string(f.bits) + "-bit" + (f.is_unsigned ? " unsigned" : "");
  // unit and kept are C strings; each is added only when it holds at least one character, so an
  // absent unit leaves no stray comma.
  if (*f.unit) words += std::string(", ") + f.unit;
  if (*f.kept) words += std::string(", kept ") + f.kept;
  return words;
}

namespace {

// `words` after `indent` blanks, broken into lines of at most 79 columns
// that go on four blanks further in.
std::string indented(std::string_view words, size_t indent) {
  // Only the first line gets its blanks here; wrapped is given the column it starts at and the
  // column where continuation lines begin, four further in.
  return std::string(indent, ' ') + wrapped(words, indent, indent + 4);
}

std::string records_of(bool line_text) {
  std::string text;
  for (const RecordSpec& r : record_table()) {
    // Skips records of the other text: train records belong to the train text, and records of
    // every other place belong to the line text.
    if ((r.place == RecordPlace::kTrain) == line_text) continue;
    // record_reference ends in a newline, so the added one leaves a blank line before each block,
    // the first included.
    text += "\n" + record_reference(r);
  }
  return text;
}

}  // namespace

const char* reading_rules() { return kReadingRules; }
const char* text_rules(bool line_text) { return line_text ? kLineRules : kTrainRules; }

std::string record_reference(const RecordSpec& r) {
  std::string text = std::string(r.keyword) + ": " + r.summary + "\n";
  text += std::string("  where: ") + place_words(r.place) + "\n";
  // The wrapped text ends its own line, since the next line is appended directly after it.
  text += indented(std::string("recognised by: ") + r.test, 2);
  text += "  example: " + std::string(r.example) + "\n";
  text += "  fields, in order:\n";
  // Fields are numbered from 1, so the first field prints as "1. posizione (32-bit, m): ...".
  for (size_t i = 0; i < r.fields.size(); ++i) {
    const FieldSpec& f = r.fields[i];
    text +=
        indented(std::to_string(i + 1) + ". " + f.name + " (" + width_words(f) + "): " + f.does, 4);
  }
  return text;
}

std::string reference_topics() {
  std::string text =
      "usage: scengen help TOPIC\n"
      "\n"
      "topics:\n"
      "  linea    the line text: its reading rules and records\n"
      "  treno    the train text: its reading rules and records\n"
      "\n"
      "records:\n";
  for (const RecordSpec& r : record_table()) {
    std::string name = r.keyword;
    // Pads the keyword to at least 30 columns so the summaries line up; a longer keyword keeps two
    // blanks after it, for example 29 characters become 31.
    name.resize(std::max<size_t>(name.size() + 2, 30), ' ');
    text += "  " + name + r.summary + "\n";
  }
  return text;
}

std::optional<std::string> reference_of(std::string_view topic) {
  // The two text names are tried first; only other topics are matched against keywords.
  if (topic == "linea") return std::string(kReadingRules) + "\n" + kLineRules + records_of(true);
  if (topic == "treno") return std::string(kReadingRules) + "\n" + kTrainRules + records_of(false);
  std::string text;
  for (const RecordSpec& r : record_table()) {
    // An empty topic matches nothing, so reference_of("") gives nullopt. Otherwise this is a
    // prefix match in table order: "sfondo" gathers each background record.
    if (!topic.empty() && std::string_view(r.keyword).substr(0, topic.size()) == topic) {
      // Every block after the first is preceded by a newline, which leaves a blank line between
      // blocks.
      text += (text.empty() ? "" : "\n") + record_reference(r);
    }
  }
  // No keyword starts with the topic.
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace scengen
