/*
 * Holds the static description of every record the two texts may contain: one RecordSpec per
 * record, each with a FieldSpec array in reading order, served through record_table, record_named
 * and the records references. Nothing here parses. The test in record_table_test builds rows from
 * these arrays and compiles them, so each array's length, order, bits and is_unsigned must match
 * what the readers take. The test reads no unit, kept or does string. Several records share one
 * field array.
 */
#include "compiler/record_table.h"

namespace scengen {
namespace {

// The test puts a row of this record, with 10000, before every other record and leaves it out only
// for this one. Worked from the text: L 12000 gives cells 0 to round(19000 / 50) = 380.
constexpr FieldSpec kRouteLengthFields[] = {
    {"lunghezza", 32, false, "m", "0..1000000",
     "the route length L: cells 0 to round((L + 7000) / 50); above 1000000 is error 1, below 0 "
     "error 206"},
};
// Shared by the chainage records tre, due and uno, so an edit here changes all three. Each field
// is read at -2147483648 and 2147483647, and one past either end must be refused.
constexpr FieldSpec kChainageFields[] = {
    {"posizione", 32, false, "m", "", "where the chainage changes; a multiple of 50 (else 2)"},
    {"progressiva", 32, false, "m", "", "the chainage from there on; a multiple of 50 (else 2)"},
    {"segno", 32, false, "", "", "1: the chainage counts down from there; all three 0: no change"},
};
// Shared by the three sfondo records. Sabbia has its own array because its field is 16 bits wide.
constexpr FieldSpec kBackgroundFields[] = {
    {"valore", 32, false, "", "", "stored for the simulator (carried: 88000, 1, 16900)"},
};
// The 4 or 9 belongs to the keyword item, as in "ripetizione segnali 4 codici", so only the two
// values after it are fields.
constexpr FieldSpec kRepetitionFields[] = {
    {"primo valore", 32, false, "", "", "stored; a multiple of 50 (else 3)"},
    {"secondo valore", 32, false, "", "",
     "stored; a multiple of 50 (else 4); 0 switches the repetition off"},
};
// Worked: pendenza 12 is kept as 112, -100 as 0 and 155 as 255. 156 would wrap to 0, outside the
// kept range.
constexpr FieldSpec kGradientFields[] = {
    {"posizione", 32, false, "m", "", "the gradient holds from the cell of this position on"},
    {"pendenza", 32, false, "per mille", "-100..155",
     "the cells keep the low 8 bits of pendenza + 100"},
};
constexpr FieldSpec kCurveFields[] = {
    {"inizio", 32, false, "m", "", "where the curve starts"},
    {"lunghezza", 32, false, "m", "",
     "how far it runs; inizio + lunghezza at most L + 6998 (else 203)"},
};
// From the carried example, tipo 12 gives type 2 with a marker every fourth cell.
constexpr FieldSpec kMountainFields[] = {
    {"inizio", 32, false, "m", "", "the first metre of the span"},
    {"fine", 32, false, "m", "", "the metre where the span ends; within the cells (else 201)"},
    {"tipo", 32, false, "", "0..255",
     "the type the cells keep; above 10: type tipo - 10 and a marker every fourth cell"},
};
// Worked from the kTable example 600, 90, 90, 90, 0 with vad to vcd empty: value_a, value_b and
// value_c are each round(0 / 5 + 90 × 20) = 1800, and value_d is 0.
constexpr FieldSpec kIndicatorFields[] = {
    {"posizione", 32, false, "m", "", "the boards go into the cell after the one that holds it"},
    {"vas", 32, false, "", "", "value_a = round(vad / 5 + vas × 20), within 16 bits (else 25)"},
    {"vbs", 32, false, "", "", "value_b = round(vbd / 5 + vbs × 20), within 16 bits (else 25)"},
    {"vcs", 32, false, "", "", "value_c = round(vcd / 5 + vcs × 20), within 16 bits (else 25)"},
    {"strisces", 32, false, "", "", "value_d = strisces × 10 + strisced"},
    {"vad", 32, false, "km/h", "", "into value_a; empty reads 0"},
    {"vbd", 32, false, "km/h", "", "into value_b; empty reads 0"},
    {"vcd", 32, false, "km/h", "", "into value_c; empty reads 0"},
    {"strisced", 32, false, "", "", "into value_d"},
};
// bits 0 marks a text item: the width test skips it, and row_of fills it with N. In a row one
// field short, the last number is dropped instead, so the reader meets N where posizione should
// be.
constexpr FieldSpec kCaptionFields[] = {
    {"posizione", 32, false, "m", "", "the caption goes into the cell after the one that holds it"},
    {"testo", 0, false, "", "",
     "the caption, to the line end (a comma ends it unless it is quoted); at most 65535 "
     "bytes. The carried captions are parenthesised groups: the kind of structure, its name, "
     "its length, as (Galleria )(ORSANERA)( 1200 m. )"},
};
constexpr FieldSpec kPercentFields[] = {
    {"percentuale", 32, false, "%", "", "the braked-mass percentage, stored"},
};
constexpr FieldSpec kCarsFields[] = {
    {"numero", 32, false, "", "", "the number of cars, stored"},
};
// Worked: velocità 90 is kept as 18. The range ends -2 and 1277 round to 0 and 255, and -3 or 1278
// would round outside that.
constexpr FieldSpec kSpeedFields[] = {
    {"posizione", 32, false, "m", "", "the speed holds from the cell of this position on"},
    {"velocità", 32, false, "km/h", "-2..1277",
     "the cells keep round(velocità / 5), in units of 5 km/h (else 25)"},
};
constexpr FieldSpec kAdhesionFields[] = {
    {"posizione", 32, false, "m", "", "the adhesion holds from the cell of this position on"},
    {"aderenza", 32, false, "", "0..255", "the cells keep its low 8 bits"},
};
// 16 bits here, unlike the station's 32-bit ore, minuti and secondi. So -32769 and 32768 must be
// refused.
constexpr FieldSpec kClockFields[] = {
    {"ore", 16, false, "h", "", "the clock at the start, stored"},
    {"minuti", 16, false, "min", "", "stored"},
    {"secondi", 16, false, "s", "", "stored"},
};
constexpr FieldSpec kSandFields[] = {
    {"valore", 16, false, "", "", "stored for the simulator (carried: 300)"},
};
// The order matches SignalRecord, and the texts match signal_words and approach_mark. Worked from
// the example (sx 2, s1 3, s2 1, the rest 0): value_a 30, value_b 10, value_c 0, value_d 6 and
// signal_time 0. Tempo 50 with sx 2 would be kept as 101.
constexpr FieldSpec kSignalFields[] = {
    {"posizione", 32, false, "m", "", "the signal goes into the cell after the one that holds it"},
    {"sx", 32, false, "", "", "value_d = rapp × 10 + sx × 3 + dx; with sx 2 the cell keeps tempo"},
    {"s1", 32, false, "", "", "value_a = s1 × 10 + d1"},
    {"s2", 32, false, "", "", "value_b = s2 × 10 + d2"},
    {"s3", 32, false, "", "", "value_c = s3 × 10 + d3"},
    {"rapp", 32, false, "", "", "into value_d"},
    {"dx", 32, false, "", "0..2", "into value_d and the approach marks"},
    {"d1", 32, false, "", "0..9", "into value_a"},
    {"d2", 32, false, "", "0..9", "into value_b"},
    {"d3", 32, false, "", "0..9", "into value_c"},
    {"tempo", 32, false, "s", "0..255",
     "kept only when sx is 2; 1 to 100 becomes 101; the cell keeps its low 8 bits"},
};
// Worked from the example x 4000, v 60, l 800, f_ta 1: the start board is at 4000 and the end
// board at 4800. Since 4000 is above 1500, a warning board stands at 2800 with four approach cells
// before it.
constexpr FieldSpec kSlowdownFields[] = {
    {"x", 32, false, "m", "",
     "the start board; above 1500 also a warning board 1200 m before. The compiler adds "
     "reduction marks before the start, through the slowdown and after its end"},
    {"v", 32, false, "km/h", "", "the speed, on the start, end and warning boards"},
    {"l", 32, false, "m", "", "the length: the end board at x + l"},
    {"f_tt", 32, false, "", "", "stored with the start and end boards"},
    {"f_ta", 32, false, "", "", "not 0: four approach cells before the warning board"},
    {"d_v", 32, false, "", "", "not 0: stored with the start, end, warning and approach boards"},
};
// Unlike signals and captions, which go into the cell after the one holding posizione, the mark
// goes into that cell.
constexpr FieldSpec kReductionFields[] = {
    {"posizione", 32, false, "m", "",
     "the mark goes into the cell that holds it, which must be free"},
    {"valore", 32, false, "", "",
     "1 or more: a mark with this value (its low 16 bits); otherwise a mark without"},
};
// Worked from the example P 5850, kind 12, S 300, byte_4 0: the span is 5700 to 6000 and the stop
// cell is round(6000 / 50 - 1) = 119. number_4 is 8 × 3600 + 25 × 60 = 30300. The 8-bit fields are
// unsigned, so the test reads 0 and 255 in them.
constexpr FieldSpec kStationFields[] = {
    {"posizione", 32, false, "m", "",
     "the station's position P, a multiple of 50 (else 8); its span starts 350 m or more "
     "after the previous station's end (else 22)"},
    {"kind", 8, true, "", "",
     "the stop span: 5-6 P - S to P + 150, 7-8 P - S to P + S, others P - S/2 to P + S/2; 25 and "
     "above: no stop. The stop is the cell round(E / 50 - 1) of the span's end E, past cell 1 "
     "(else 24), with marks on the four cells before it; it replaces what the cell held"},
    {"lunghezza", 32, false, "m", "", "the span length S; a multiple of 100 (else 9)"},
    {"byte_1", 8, true, "", "", "stored for the simulator (carried: 0, 1)"},
    {"byte_5", 8, true, "", "", "stored; 0 when S is below 600 and at the first station"},
    {"byte_4", 8, true, "", "",
     "not 0: an ordinary span ends 50 m later; 0 for kinds 5 to 8 and the first station"},
    {"word_1", 16, false, "", "", "stored for the simulator (carried: 1, 4)"},
    {"word_2", 16, false, "", "", "stored for the simulator (carried: 1)"},
    {"byte_2", 8, true, "", "", "stored for the simulator (carried: 0)"},
    {"word_3", 16, false, "", "", "stored for the simulator (carried: 2, 4)"},
    {"word_4", 16, false, "", "", "stored for the simulator (carried: 1)"},
    {"word_5", 16, false, "", "", "stored for the simulator (carried: 1)"},
    {"byte_3", 8, true, "s", "", "the stop's duration (carried: 30, 60; 1 at the first station)"},
    {"ore", 32, false, "h", "", "the time: number_4 = ore × 3600 + minuti × 60 + secondi"},
    {"minuti", 32, false, "min", "", "into number_4"},
    {"secondi", 32, false, "s", "", "into number_4"},
    {"nome", 0, false, "", "",
     "the station's name, to the line end (a comma ends it unless it is quoted); at most "
     "65535 bytes"},
};

// The test puts each example into the block that place names and expects it to compile with no
// code 25 failure. It also uses the example's text up to the first comma as the keyword item of
// the rows it builds. The records references below pick rows by index.
constexpr RecordSpec kTable[] = {
    {"lunghezza percorso", "\"lunghezza\" and \"percorso\", any case", RecordPlace::kGeneral,
     "lunghezza percorso, 12000", "the route length; without it nothing compiles",
     kRouteLengthFields},
    {"progressiva chilometrica tre", "\"tre\" and \"progressiva\", lower case",
     RecordPlace::kGeneral, "progressiva chilometrica tre, 0, 0, 0", "a chainage change",
     kChainageFields},
    {"progressiva chilometrica due", "\"due\" and \"progressiva\", lower case",
     RecordPlace::kGeneral, "progressiva chilometrica due, 0, 0, 0", "a chainage change",
     kChainageFields},
    {"progressiva chilometrica uno", "\"uno\" and \"progressiva\", lower case",
     RecordPlace::kGeneral, "progressiva chilometrica uno, 8450, 3600, 0", "a chainage change",
     kChainageFields},
    {"sfondo uno", "\"sfondo\" and \"uno\", lower case", RecordPlace::kGeneral, "sfondo uno, 88000",
     "a background number for the simulator", kBackgroundFields},
    {"sfondo due", "\"sfondo\" and \"due\", lower case", RecordPlace::kGeneral, "sfondo due, 1",
     "a background number for the simulator", kBackgroundFields},
    {"sfondo tre", "\"sfondo\" and \"tre\", lower case", RecordPlace::kGeneral, "sfondo tre, 16900",
     "a background number for the simulator", kBackgroundFields},
    {"ripetizione segnali", "\"segnali\" and \"ripetizione\", lower case, and 4 or 9 (else 5)",
     RecordPlace::kGeneral, "ripetizione segnali 4 codici, 0, 0",
     "the cab signal repetition, of 4 or 9 codes", kRepetitionFields},
    {"pendenza", "\"pendenza\", any case", RecordPlace::kPositioned, "pendenza, 1500, 12",
     "a gradient, in force up to the next one", kGradientFields},
    {"curva",
     "\"curva\", any case, a side letter (s one way, any other the other) and a class "
     "digit 1 to 6 (else 103)",
     RecordPlace::kPositioned, "curvad4, 3000, 600", "a curve of the track plan", kCurveFields},
    {"montagna", "\"montagna\", any case", RecordPlace::kPositioned, "montagna, 8200, 9400, 12",
     "a mountain span", kMountainFields},
    {"indicatori_vmax", "\"indicatori_v\", any case", RecordPlace::kPositioned,
     "indicatori_vmax, 600, 90, 90, 90, 0, , , , 0", "a pair of speed boards", kIndicatorFields},
    {"cartello_indicatore", "\"cartello\" and \"indicat\", any case", RecordPlace::kPositioned,
     "cartello_indicatore, 8200, (Galleria )(ORSANERA)( 1200 m. )", "a caption by the line",
     kCaptionFields},
    {"massa frenata", "\"massa\" and \"frenata\", any case", RecordPlace::kTrain,
     "percentuale massa frenata, 110", "the braked-mass percentage", kPercentFields},
    {"vetture", "\"vetture\", any case", RecordPlace::kTrain, "numero vetture, 4",
     "the number of cars", kCarsFields},
    {"velocita", "\"velocit\", any case", RecordPlace::kTrain, "velocita, 0, 90",
     "a line speed, in force up to the next one", kSpeedFields},
    {"aderenza", "\"aderenza\", any case", RecordPlace::kTrain, "aderenza, 0, 100",
     "an adhesion value, in force up to the next one", kAdhesionFields},
    {"orologio", "\"orologio\", any case", RecordPlace::kTrain, "orologio, 8 15 0",
     "the clock at the start", kClockFields},
    {"sabbia", "\"sabbia\", any case", RecordPlace::kTrain, "sabbia, 300", "the sand", kSandFields},
    {"segnale", "\"segnale\", any case", RecordPlace::kTrain,
     "segnale, 5600, 2, 3, 1, 0, 0, 0, 0, 0, 0, 0", "a signal and its approach marks",
     kSignalFields},
    {"rallentamento", "\"rallentamento\", any case", RecordPlace::kTrain,
     "rallentamento, 4000, 60, 800, 0, 1, 0", "a slowdown and its boards", kSlowdownFields},
    {"abbattimento", "\"abbattimento\", any case", RecordPlace::kTrain, "abbattimento, 3000, 60",
     "a speed reduction mark", kReductionFields},
    {"stazione", "\"stazione\", any case", RecordPlace::kTrain,
     "stazione, 5850, 12, 300, 0,0,0, 1,1,0, 4,1,1, 60, 8,25,0, COLMORTA",
     "a station, with its stop", kStationFields},
};

}  // namespace

// The span covers all 23 rows in static storage and stays valid for the program's life.
std::span<const RecordSpec> record_table() { return kTable; }

// A linear, case-sensitive scan for the whole keyword that returns the first match. The test
// checks that keywords are unique, and a prefix such as segnal finds nothing.
const RecordSpec* record_named(std::string_view keyword) {
  for (const RecordSpec& r : kTable) {
    if (keyword == r.keyword) return &r;
  }
  return nullptr;
}

namespace records {
// Fixed indices in the rows' order above, so adding, removing or moving a row shifts what each
// reference names. The test compares rows with records::kRouteLength by address.
const RecordSpec& kRouteLength = kTable[0];
const RecordSpec& kChainageThree = kTable[1];
const RecordSpec& kChainageTwo = kTable[2];
const RecordSpec& kChainageOne = kTable[3];
const RecordSpec& kBackgroundOne = kTable[4];
const RecordSpec& kBackgroundTwo = kTable[5];
const RecordSpec& kBackgroundThree = kTable[6];
const RecordSpec& kRepetition = kTable[7];
const RecordSpec& kGradient = kTable[8];
const RecordSpec& kCurve = kTable[9];
const RecordSpec& kMountain = kTable[10];
const RecordSpec& kIndicators = kTable[11];
const RecordSpec& kCaption = kTable[12];
const RecordSpec& kBrakedMass = kTable[13];
const RecordSpec& kCars = kTable[14];
const RecordSpec& kLineSpeed = kTable[15];
const RecordSpec& kAdhesion = kTable[16];
const RecordSpec& kClock = kTable[17];
const RecordSpec& kSand = kTable[18];
const RecordSpec& kSignal = kTable[19];
const RecordSpec& kSlowdown = kTable[20];
const RecordSpec& kReduction = kTable[21];
const RecordSpec& kStation = kTable[22];
}  // namespace records

}  // namespace scengen
