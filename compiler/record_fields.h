#pragma once

// The records' fields by name, in the order they are read: a diagnostic
// names the record's keyword and the field a read failed on ("atteso un
// numero intero per `tempo` di `segnale`"). The names are those of the
// builders' parameters and of the item fields where the record has them.

#include <span>

namespace scengen {

struct RecordFields {
  const char* keyword;                  // as the texts write it: "segnale"
  std::span<const char* const> fields;  // "posizione", "sx", ...
};

namespace record_fields {

inline constexpr const char* kRouteLengthFields[] = {"lunghezza"};
inline constexpr const char* kChainageFields[] = {"posizione", "progressiva", "segno"};
inline constexpr const char* kBackgroundFields[] = {"valore"};
inline constexpr const char* kRepetitionFields[] = {"primo valore", "secondo valore"};
inline constexpr const char* kPositionValue[] = {"posizione", "valore"};
inline constexpr const char* kGradientFields[] = {"posizione", "pendenza"};
inline constexpr const char* kCurveFields[] = {"inizio", "lunghezza"};
inline constexpr const char* kMountainFields[] = {"inizio", "fine", "tipo"};
inline constexpr const char* kIndicatorFields[] = {"posizione", "vas", "vbs", "vcs",     "strisces",
                                                   "vad",       "vbd", "vcd", "strisced"};
inline constexpr const char* kCaptionFields[] = {"posizione", "testo"};
inline constexpr const char* kPercentFields[] = {"percentuale"};
inline constexpr const char* kCarsFields[] = {"numero"};
inline constexpr const char* kSpeedFields[] = {"posizione", "velocità"};
inline constexpr const char* kAdhesionFields[] = {"posizione", "aderenza"};
inline constexpr const char* kClockFields[] = {"ore", "minuti", "secondi"};
inline constexpr const char* kSignalFields[] = {"posizione", "sx", "s1", "s2", "s3",   "rapp",
                                                "dx",        "d1", "d2", "d3", "tempo"};
inline constexpr const char* kSlowdownFields[] = {"x", "v", "l", "f_tt", "f_ta", "d_v"};
// Fields 3 and 14 to 16 are not stored as read: the span, and the time
// that becomes number_4.
inline constexpr const char* kStationFields[] = {
    "posizione", "kind",   "lunghezza", "byte_1", "byte_5", "byte_4", "word_1",  "word_2", "byte_2",
    "word_3",    "word_4", "word_5",    "byte_3", "ore",    "minuti", "secondi", "nome"};

inline constexpr RecordFields kRouteLength{"lunghezza percorso", kRouteLengthFields};
inline constexpr RecordFields kChainage{"progressiva chilometrica", kChainageFields};
inline constexpr RecordFields kBackground{"sfondo", kBackgroundFields};
inline constexpr RecordFields kRepetition{"ripetizione segnali", kRepetitionFields};
inline constexpr RecordFields kGradient{"pendenza", kGradientFields};
inline constexpr RecordFields kCurve{"curva", kCurveFields};
inline constexpr RecordFields kMountain{"montagna", kMountainFields};
inline constexpr RecordFields kIndicators{"indicatori_vmax", kIndicatorFields};
inline constexpr RecordFields kCaption{"cartello_indicatore", kCaptionFields};
inline constexpr RecordFields kBrakedMass{"massa frenata", kPercentFields};
inline constexpr RecordFields kCars{"vetture", kCarsFields};
inline constexpr RecordFields kLineSpeed{"velocita", kSpeedFields};
inline constexpr RecordFields kAdhesion{"aderenza", kAdhesionFields};
inline constexpr RecordFields kClock{"orologio", kClockFields};
inline constexpr RecordFields kSand{"sabbia", kBackgroundFields};
inline constexpr RecordFields kSignal{"segnale", kSignalFields};
inline constexpr RecordFields kSlowdown{"rallentamento", kSlowdownFields};
inline constexpr RecordFields kReduction{"abbattimento", kPositionValue};
inline constexpr RecordFields kStation{"stazione", kStationFields};

}  // namespace record_fields
}  // namespace scengen
