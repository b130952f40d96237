/*
 * Builds the man pages in roff: the two text-format pages from the record table, the reading rules
 * and fixed examples, and the files page from the layout tables. Table text passes through roff(),
 * so backslashes, hyphens and line-leading dots come out as literal characters. rules_section
 * turns the bullets of `help` into .IP items, and record_section and field_rows render one table
 * entry each as .SS and .TP blocks.
 */
#include "app/manual_pages.h"

#include <cctype>
#include <span>
#include <string_view>

#include "app/reference.h"
#include "compiler/record_table.h"
#include "output/file_layouts.h"

namespace scengen {
namespace {

// Text as roff takes it: backslashes escaped, a leading dot or quote kept
// from being a request, and the few non-ASCII characters of the table as
// roff's own glyphs.
std::string roff(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    // \e prints a backslash; a bare one would start a roff escape.
    if (text[i] == '\\') {
      out += "\\e";
    } else if (text[i] == '-') {
      out += "\\-";
    } else if (rest.starts_with("×")) {
      out += "\\(mu";
      // This moves the index to the last byte of the multibyte UTF-8 sequence, and the loop's ++i
      // then steps past it.
      i += std::string_view("×").size() - 1;
    } else if (rest.starts_with("à")) {
      out += "\\(`a";
      i += std::string_view("à").size() - 1;
    } else {
      out += text[i];
    }
    // A dot or apostrophe that starts an output line would be read as a request; the zero-width \&
    // before it keeps it text. out.size() == 1 covers the very first character.
    if ((text[i] == '.' || text[i] == '\'') && (out.size() == 1 || out[out.size() - 2] == '\n')) {
      out.insert(out.size() - 1, "\\&");
    }
  }
  return out;
}

// The rules of `help`: a heading line, then bullets "  - " whose text goes
// on on lines indented by four.
std::string rules_section(std::string_view rules) {
  std::string out;
  std::string bullet;
  // flush emits the gathered bullet, if any, as one .IP paragraph and then empties it, so it runs
  // before each new bullet and once at the end.
  auto flush = [&] {
    if (!bullet.empty()) out += ".IP \\(bu 2\n" + roff(bullet) + "\n";
    bullet.clear();
  };
  // The first line, the heading, is dropped here; the caller gives its own heading.
  size_t start = rules.find('\n') + 1;  // past the heading
  while (start < rules.size()) {
    const size_t end = rules.find('\n', start);
    std::string_view line = rules.substr(start, end - start);
    if (line.starts_with("  - ")) {
      flush();
      bullet = line.substr(4);
    } else {
      // A continuation line loses its indent and joins the bullet after one space: '  - reads a'
      // followed by '    line' gives 'reads a line'.
      bullet += " " + std::string(line.substr(line.find_first_not_of(' ')));
    }
    start = end + 1;
  }
  flush();
  return out;
}

std::string record_section(const RecordSpec& r) {
  std::string out = ".SS " + roff(r.keyword) + "\n";
  std::string summary = r.summary;
  // Only the first letter is raised, so that the summary starts a sentence on the page.
  summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
  out += roff(summary) + ".\nRecognised by " + roff(r.test) + ".\n";
  out += ".PP\n.RS 4\n.nf\n" + roff(r.example) + "\n.fi\n.RE\n";
  for (const FieldSpec& f : r.fields) {
    // Each field is a tagged paragraph: its name in bold, then its width from width_words, then
    // what it does.
    out += ".TP\n.B " + roff(f.name) + "\n(" + roff(width_words(f)) + ") " + roff(f.does) + ".\n";
  }
  return out;
}

// Written raw between .nf and .fi, not through roff(), so it carries its own \- where a minus is
// meant; the manual test strips these before compiling.
constexpr const char* kLineExample =
    "[generale]\n"
    "lunghezza percorso,    12000\n"
    "ripetizione segnali 4 codici,    0,    0\n"
    "[curve]\n"
    "curvad4,  3000,  600\n"
    "[pendenze]\n"
    "- Altitudine iniziale Alvenza = 412 m.\n"
    "pendenza,  1500,  12\n"
    "pendenza,  7000,  \\-8\n"
    "montagna,  8200,  9400,  12\n"
    "indicatori_vmax,  600,  90,  90,  90,  0,  ,  ,  ,  0\n"
    "cartello_indicatore,  8200,  (Galleria )(ORSANERA)( 1200 m. )\n"
    "[fine]\n";

constexpr const char* kTrainExample =
    "[generale]\n"
    "numero vetture,    4\n"
    "percentuale massa frenata,    110\n"
    "orologio,    8  15  0\n"
    "aderenza,    0,    100\n"
    "velocita,    0,    90\n"
    "stazione,      0,  2,  600,  1, 1, 0,  4,1,0,  2,1,1,   1,   8,20, 0, ALVENZA\n"
    "stazione,   5850, 12,  300,  0, 0, 0,  1,1,0,  4,1,1,  60,   8,25, 0, COLMORTA\n"
    "stazione,  11800,  2,  500,  1, 0, 0,  1,1,0,  2,1,1,   0,   8,31, 0, BRENVASCA\n"
    "segnale,   4400,   1, 5, 1,  0, 0,    0,  0,0,0, 0\n"
    "rallentamento,  9000,  60,  800,  0,  1,  0\n"
    "[fine]\n";

}  // namespace

std::string text_manual_page(bool line_text) {
  const std::string name = line_text ? "scengen-linea" : "scengen-treno";
  std::string out = ".TH " + std::string(line_text ? "SCENGEN\\-LINEA" : "SCENGEN\\-TRENO") +
                    " 5 \"\" \"scengen\" \"File Formats\"\n";
  out +=
      ".SH NAME\n" + roff(name) + " \\- " +
      (line_text ? "the line text of a scengen scenario" : "the train text of a scengen scenario") +
      "\n";
  out += ".SH DESCRIPTION\n";
  out += line_text ? "The line text,\n.IR NAME _linea.txt,\ndescribes the route: its length, "
                     "gradients, curves, mountains, speed boards and captions.\n"
                   : "The train text,\n.IR NAME _ CODE \\-.txt,\ndescribes one train's run over "
                     "the line: speeds, adhesion, signals, slowdowns and stations.\n";
  out +=
      ".B scengen compile\nreads it with the other text; this page is also printed by\n.B "
      "scengen help " +
      std::string(line_text ? "linea" : "treno") + ".\n";
  out += ".SH READING RULES\n" + rules_section(reading_rules());
  const std::string_view own = text_rules(line_text);
  // The part of the text's own rules before the first ':' becomes the .SS title, and rules_section
  // then drops that heading line.
  out += ".SS " + roff(own.substr(0, own.find(':'))) + "\n" + rules_section(own);
  for (const RecordPlace place :
       {RecordPlace::kGeneral, RecordPlace::kPositioned, RecordPlace::kTrain}) {
    // The line page keeps the general and positioned records; the train page keeps only the kTrain
    // ones, under the heading RECORDS.
    if ((place == RecordPlace::kTrain) == line_text) continue;
    out += ".SH " +
           std::string(place == RecordPlace::kGeneral      ? "RECORDS OF THE GENERAL BLOCK"
                       : place == RecordPlace::kPositioned ? "POSITIONED RECORDS"
                                                           : "RECORDS") +
           "\n";
    out += "In the order the compiler tests their keywords.\n";
    for (const RecordSpec& r : record_table()) {
      if (r.place == place) out += record_section(r);
    }
  }
  out += ".SH EXAMPLE\n.nf\n" + std::string(line_text ? kLineExample : kTrainExample) + ".fi\n";
  out += ".SH SEE ALSO\n.BR scengen (1),\n" +
         std::string(line_text ? ".BR scengen\\-treno (5)\n" : ".BR scengen\\-linea (5)\n");
  return out;
}

namespace {

std::string field_rows(std::span<const FileField> fields) {
  std::string out;
  for (const FileField& f : fields) {
    // Fields that follow the record's text give their offset as 'text end + N'; the rest give a
    // plain offset.
    const std::string at =
        f.after_text ? "text end + " + std::to_string(f.offset) : std::to_string(f.offset);
    out +=
        ".TP\n.B " + roff(f.name) + "\n(" + roff(at) + ", " + f.type + ") " + roff(f.holds) + ".\n";
  }
  return out;
}

}  // namespace

std::string files_manual_page() {
  std::string out = ".TH SCENGEN\\-FILES 5 \"\" \"scengen\" \"File Formats\"\n";
  out += ".SH NAME\nscengen\\-files \\- the files scengen compiles a scenario into\n";
  out +=
      ".SH DESCRIPTION\n"
      ".B scengen compile\n"
      "writes three files:\n"
      ".IR NAME _linea.dat,\n"
      "the line plan;\n"
      ".IR NAME _ CODE .sim,\n"
      "the item table; and\n"
      ".IR NAME _ CODE .dat,\n"
      "the cell array.\n"
      "Numbers are little\\-endian: u8, u16 unsigned and i16, i32 signed of 8, 16 and 32 "
      "bits, f64 an IEEE double.\n"
      ".B scengen dump\n"
      "decodes each.\n";
  // Worked bounds: L = 0 gives 7000 / 50 = 140, which is cells 0 to 140, 141 in all; L = 1000000
  // gives 1007000 / 50 = 20140, which is 20141 cells.
  out +=
      ".SH THE CELL ARRAY\n"
      "One record of 15 bytes per 50 m of line, cells 0 to last_cell = round((L + 7000) / 50) "
      "for a route of L metres: 141 to 20141 cells.\n";
  out += field_rows(cell_fields());
  out += ".SS Cell kinds\nWhat value_a to value_d hold, by kind.\n";
  for (const CellKindSpec& k : cell_kind_specs()) {
    out +=
        ".TP\n.B " + std::to_string(k.kind) + "\n" + roff(k.name) + ": " + roff(k.values) + ".\n";
  }
  out +=
      ".SH THE ITEM TABLE\n"
      "87 records, items 0 to 86 in order, each 34 bytes and its text.\n";
  out += field_rows(item_fields());
  out += ".SS Item slots\n";
  for (const ItemSlotSpec& s : item_slot_specs()) {
    out += ".TP\n.B " + roff(s.slots) + "\n" + roff(s.holds) + ".\n";
  }
  out +=
      ".SH THE LINE PLAN\n"
      "The track's two plane coordinates at every metre 0 to M = L + 7000: coordinate 0 of "
      "every metre, then coordinate 1 of every metre, each a tag (u16) and its value, with no "
      "header:\n"
      ".TP\n.B 2\nan i16 follows: metres 0 and 1.\n"
      ".TP\n.B 5\nan f64 follows: the drawn metres.\n"
      ".TP\n.B 0\nnothing follows: a metre never drawn (M \\- 1 and M).\n"
      ".PP\nNot written when the compile has no plan (\n.BR \\-\\-no\\-plan ).\n";
  out += ".SH SEE ALSO\n.BR scengen (1),\n.BR scengen\\-linea (5),\n.BR scengen\\-treno (5)\n";
  return out;
}

}  // namespace scengen
