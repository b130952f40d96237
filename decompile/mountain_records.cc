#include "decompile/mountain_records.h"

#include <string>

#include "compiler/mountains.h"

namespace scengen {
namespace {

struct Span {
  int64_t first = 0;
  int64_t last = 0;
  int type = 0;
  bool markers = false;
};

// The tipo that stamps `type` (a byte) with or without markers: above 10
// means markers, and the cells keep the low 8 bits.
int64_t tipo_of(int type, bool markers) {
  if (markers) return int64_t{type} + 10;
  return type <= 10 ? type : int64_t{type} - 256;
}

std::string cell_at(size_t i) { return "cell " + std::to_string(i) + ": "; }

}  // namespace

std::vector<MountainRecord> mountains_from_cells(const std::vector<Cell>& cells,
                                                 Refusals* refused) {
  std::vector<Span> spans;
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& cell = cells[i];
    const int type = cell.mountain_type;
    const bool marker = cell.kind == kMountainMarker;
    if (type == 0) {
      if (marker) refused->push_back(cell_at(i) + "kind 11, a marker outside every mountain span");
      continue;
    }
    const auto n = static_cast<int64_t>(i);
    if (spans.empty() || spans.back().last != n - 1 || spans.back().type != type) {
      spans.push_back({n, n, type, false});
    }
    Span& span = spans.back();
    span.last = n;
    const bool fourth = (n - span.first + 1) % 4 == 0;
    if (marker) {
      // A marker out of step, or the first one after a fourth cell left
      // plain, begins a span three cells before it.
      bool split = !fourth;
      if (fourth && !span.markers) {
        for (int64_t p = span.first + 3; p < n && !split; p += 4) {
          split = cells[static_cast<size_t>(p)].kind == kPlain;
        }
      }
      if (!split) {
        span.markers = true;
      } else if (n - 3 <= span.first) {
        refused->push_back(cell_at(i) + "kind 11, a marker out of step with its mountain span");
      } else {
        span.last = n - 4;
        spans.push_back({n - 3, n, type, true});
      }
    } else if (fourth && span.markers && cell.kind == kPlain) {
      // The markers stop: a span without them begins after the last one.
      span.last = n - 4;
      spans.push_back({n - 3, n, type, false});
    }
  }

  std::vector<MountainRecord> records;
  const auto last_cell = static_cast<int64_t>(cells.size()) - 1;
  for (const Span& span : spans) {
    const int64_t inizio = 50 * span.first;
    if (span.first > last_cell - 2) {
      refused->push_back(cell_at(static_cast<size_t>(span.first)) + "mountain_type " +
                         std::to_string(span.type) + ", a span too late for a record to start");
      continue;
    }
    if (!records.empty() && span.type != 3 && inizio - records.back().fine <= 150) {
      records.push_back({inizio, inizio - 200, 0});
    }
    records.push_back({inizio, 50 * (span.last + 1), tipo_of(span.type, span.markers)});
  }
  if (records.size() > static_cast<size_t>(kMaxMountains)) {
    refused->push_back("cells: " + std::to_string(records.size()) +
                       " mountain records needed, where the compile takes 80");
    records.resize(kMaxMountains);
  }

  // What the records stamp, against what the cells hold: a marker may since
  // have given way to another kind, but no plain cell may have been one.
  TrackModel check;
  check.cells.assign(cells.size(), Cell{});
  check.last_cell = static_cast<int32_t>(last_cell);
  for (const MountainRecord& r : records) {
    memo_montagna(check, static_cast<int32_t>(r.inizio), static_cast<int32_t>(r.fine),
                  static_cast<int32_t>(r.tipo));
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& got = check.cells[i];
    if (got.mountain_type != cells[i].mountain_type) {
      refused->push_back(cell_at(i) + "mountain_type " + std::to_string(cells[i].mountain_type) +
                         ", which no mountain record gives there");
      break;
    }
    if ((got.kind == kMountainMarker) != (cells[i].kind == kMountainMarker) &&
        cells[i].kind == kPlain) {
      refused->push_back(cell_at(i) + "kind 0, where the mountain span sets a marker");
      break;
    }
  }
  return records;
}

}  // namespace scengen
