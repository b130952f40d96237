#include "decompile/run_records.h"

#include "decompile/text_rows.h"

namespace scengen {
namespace {

uint8_t& field_of(Cell& c, RunField field) {
  return field == RunField::kSpeed ? c.speed_limit : c.adhesion;
}

uint8_t value_of(const Cell& c, RunField field) {
  return field == RunField::kSpeed ? c.speed_limit : c.adhesion;
}

int64_t text_value(uint8_t stored, RunField field) {
  return field == RunField::kSpeed ? int64_t{stored} * 5 : stored;
}

}  // namespace

std::vector<RunRecord> run_records(const std::vector<Cell>& cells, RunField field) {
  std::vector<RunRecord> records;
  const int64_t last = static_cast<int64_t>(cells.size()) - 1;
  if (last < 3) return records;
  records.push_back({0, text_value(value_of(cells[0], field), field)});
  for (int64_t c = 1; c <= last - 3; ++c) {
    const uint8_t v = value_of(cells[static_cast<size_t>(c)], field);
    if (v != value_of(cells[static_cast<size_t>(c - 1)], field)) {
      records.push_back({c * 50, text_value(v, field)});
    }
  }
  // The last three cells only out-of-order records reach: a record in cell
  // last - 2 fills it, and each record after it in the same cell writes the
  // value of the one before into the next cell (as records that walk the
  // cursor past the run's end left them), the last one's value filling the
  // cell after. So one record there for each cell up to the last that is
  // not 0.
  size_t tail_cells = 0;
  for (size_t k = 0; k < 3; ++k) {
    if (value_of(cells[static_cast<size_t>(last - 2) + k], field) != 0) tail_cells = k + 1;
  }
  for (size_t k = 0; k < tail_cells; ++k) {
    records.push_back(
        {(last - 2) * 50,
         text_value(value_of(cells[static_cast<size_t>(last - 2) + k], field), field)});
  }
  return records;
}

void put_runs(std::vector<Cell>& cells, RunField field, const std::vector<RunRecord>& records) {
  const int64_t last = static_cast<int64_t>(cells.size()) - 1;
  int64_t cursor = 0;
  uint8_t previous = 0;
  const auto stored = [field](int64_t v) {
    return static_cast<uint8_t>(field == RunField::kSpeed ? v / 5 : v);
  };
  for (const RunRecord& r : records) {
    const int64_t n = r.position / 50;
    if (n > 0) {
      do {
        if (cursor > last) break;
        field_of(cells[static_cast<size_t>(cursor)], field) = previous;
        ++cursor;
      } while (cursor < n);
    }
    previous = stored(r.value);
  }
  do {
    if (cursor > last) break;
    field_of(cells[static_cast<size_t>(cursor)], field) = previous;
    ++cursor;
  } while (cursor < last - 2);
}

std::string run_row(RunField field, const RunRecord& r) {
  if (field == RunField::kSpeed)
    return "velocita," + right_aligned(r.position, 8) + "," + right_aligned(r.value, 6);
  return "aderenza," + right_aligned(r.position, 4) + "," + right_aligned(r.value, 7);
}

}  // namespace scengen
