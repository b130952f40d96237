#pragma once

// Every record of the two texts, with its fields in the order they are
// read: the keyword as written, the test that recognises it, where it may
// stand, and for each field its name, width, unit, the range the compiler
// keeps and what it does with it. The readers keep their own logic; they
// take from here only the names their diagnostics give ("atteso un numero
// intero per `tempo` di `segnale`"), and a test drives every record of the
// table through them to check that the two agree.

#include <cstdint>
#include <span>
#include <string_view>

namespace scengen {

// Where a record is recognised.
enum class RecordPlace : uint8_t {
  kGeneral,     // the line text's general block, from "[generale]" to the next header
  kPositioned,  // the line text after the general block
  kTrain,       // the train text after "[generale]"
};

struct FieldSpec {
  const char* name;  // as the readers and the diagnostics name it: "posizione"
  int bits;          // 32, 16 or 8; 0 for a text item
  bool is_unsigned;  // the 8-bit fields are; the others are signed
  const char* unit;  // "m", "km/h", "per mille", "s", or "" for none
  const char* kept;  // the values the compiler keeps as given: "0..1000000", or "" for the width's
  const char* does;  // what the compiler does with it, in one line
};

struct RecordSpec {
  const char* keyword;  // as the texts write it: "segnale"
  const char* test;     // what the keyword item must contain
  RecordPlace place;
  const char* example;  // a row as a text may hold it
  const char* summary;  // what the record is, in one line
  std::span<const FieldSpec> fields;
};

// Every record, in the order the readers test their keywords: the general
// block's, the positioned records', then the train text's.
std::span<const RecordSpec> record_table();

// The record whose keyword is `keyword` as written; nullptr for none.
const RecordSpec* record_named(std::string_view keyword);

// The records the readers name in their diagnostics.
namespace records {
extern const RecordSpec& kRouteLength;
extern const RecordSpec& kChainageThree;
extern const RecordSpec& kChainageTwo;
extern const RecordSpec& kChainageOne;
extern const RecordSpec& kBackgroundOne;
extern const RecordSpec& kBackgroundTwo;
extern const RecordSpec& kBackgroundThree;
extern const RecordSpec& kRepetition;
extern const RecordSpec& kGradient;
extern const RecordSpec& kCurve;
extern const RecordSpec& kMountain;
extern const RecordSpec& kIndicators;
extern const RecordSpec& kCaption;
extern const RecordSpec& kBrakedMass;
extern const RecordSpec& kCars;
extern const RecordSpec& kLineSpeed;
extern const RecordSpec& kAdhesion;
extern const RecordSpec& kClock;
extern const RecordSpec& kSand;
extern const RecordSpec& kSignal;
extern const RecordSpec& kSlowdown;
extern const RecordSpec& kReduction;
extern const RecordSpec& kStation;
}  // namespace records

}  // namespace scengen
