/*
 * Recovers curve records from a line plan by redoing the compiler's step arithmetic. It first
 * checks the plan's size and the tag at each metre. It then walks metres 2 to m - 2 and tests
 * whether each stored point is the previous step repeated or that step turned by one of twelve
 * curvatures, comparing bits. Metres in a row with one curvature form a run. close_run turns each
 * run into a record, pulling a start beyond last_start back to it when the run carries straight on
 * from the previous record.
 */
#include "decompile/plan_curves.h"

#include <array>
#include <bit>

#include "compiler/track_plan.h"

namespace scengen {
namespace {

// The compiler stops a curve whose drawing passes this metre.
constexpr int64_t kLastCurvedMetre = 999999;

struct Curvature {
  int curve_class;
  bool left;
  double k;
};

// The twelve curvatures as the compiler takes them from the keywords, so
// that the doubles are the very same.
std::array<Curvature, 12> curvatures() {
  std::array<Curvature, 12> all{};
  for (int c = 1; c <= 6; ++c) {
    for (int side = 0; side < 2; ++side) {
      CurveRecord r{0, 0, c, side == 1};
      // Slot (class - 1) * 2 + side, so class 3 on the left lands in slot 5.
      all[static_cast<size_t>((c - 1) * 2 + side)] = {c, side == 1, *curvature(r.keyword())};
    }
  }
  return all;
}

// Bit equality: a value off by one rounding step, or 0.0 against -0.0, never matches.
bool same_bits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

const char* tag_name(PlanTag tag) {
  switch (tag) {
    case PlanTag::kEmpty:
      return "empty";
    case PlanTag::kInt16:
      return "integer";
    case PlanTag::kDouble:
      return "double";
  }
  return "?";
}

}  // namespace

std::string CurveRecord::keyword() const {
  return std::string("curva") + (left ? 's' : 'd') + static_cast<char>('0' + curve_class);
}

std::vector<CurveRecord> curves_from_plan(const LinePlan& plan, int64_t last_cell,
                                          Refusals* refused) {
  static const std::array<Curvature, 12> kCurvatures = curvatures();
  std::vector<CurveRecord> records;
  const int64_t m = plan.last_metre;
  // Two coordinates for each metre 0 to m, so m = 10 needs 22 values. Any other count gives a
  // refusal and no records.
  if (m < 4 || plan.values.size() != static_cast<size_t>(2 * (m + 1))) {
    refused->push_back("line plan: " + std::to_string(plan.values.size()) +
                       " values, which no line of its length draws");
    return records;
  }
  for (int q = 0; q < 2; ++q) {
    for (int64_t j = 0; j <= m; ++j) {
      // For m = 10: metres 0 and 1 are integer, 2 to 8 double, 9 and 10 empty. A single tag out of
      // place stops the reading.
      const PlanTag want = j < 2        ? PlanTag::kInt16
                           : j <= m - 2 ? PlanTag::kDouble
                                        : PlanTag::kEmpty;
      if (plan.at(j, q).tag != want) {
        refused->push_back("line plan, metre " + std::to_string(j) + ", coordinate " +
                           std::to_string(q) + ": tag " + tag_name(plan.at(j, q).tag) +
                           ", where the compile writes " + tag_name(want));
        return records;
      }
    }
  }

  // The largest start the compile accepts: (start + 100) / 50 <= last_cell.
  const int64_t last_start = 50 * last_cell - 100;
  int run_curvature = -1;  // index into kCurvatures of the run being joined
  int64_t run_first = 0;
  int64_t drawn_to = 1;  // the last metre the records so far have drawn
  int guess = 0;
  // Ends the open run at metre last, as a record that starts one metre before its first bend.
  // Traced with last_cell 180: a run over metres 8951 to 8990 gives start 8950, which is above
  // 8900. Because the previous record drew to 8950, the start becomes 8900 and the length 90.
  auto close_run = [&](int64_t last) {
    if (run_curvature < 0) return;
    const Curvature& c = kCurvatures[static_cast<size_t>(run_curvature)];
    int64_t start = run_first - 1;
    if (start > last_start) {
      // Only a record that starts behind the cursor reaches here: it bends
      // from where the record before it stopped.
      if (drawn_to != run_first - 1 || last_start < 0) {
        refused->push_back("line plan, metre " + std::to_string(run_first) +
                           ": a bend beyond the last position a curve record may start at");
        // A refused run yields no record and leaves drawn_to unchanged.
        run_curvature = -1;
        return;
      }
      start = last_start;
    }
    records.push_back({start, last - start, c.curve_class, c.left});
    drawn_to = last;
    run_curvature = -1;
  };

  for (int64_t j = 2; j <= m - 2; ++j) {
    const double p0 = plan.at(j - 1, 0).value;
    const double p1 = plan.at(j - 1, 1).value;
    const double d0 = p0 - plan.at(j - 2, 0).value;
    const double d1 = p1 - plan.at(j - 2, 1).value;
    const double want0 = plan.at(j, 0).value;
    const double want1 = plan.at(j, 1).value;
    int found = -1;
    // The straight step is tried first. Only when it misses is d turned by each k, as p + (d0 + k
    // d1, d1 - k d0).
    if (!(same_bits(p0 + d0, want0) && same_bits(p1 + d1, want1))) {
      for (int n = 0; n < 12; ++n) {
        // The search starts at the last match, so a run of one curvature matches on its first try.
        const int i = (guess + n) % 12;
        const double k = kCurvatures[static_cast<size_t>(i)].k;
        if (same_bits(p0 + (d0 + k * d1), want0) && same_bits(p1 + (d1 - k * d0), want1)) {
          found = i;
          break;
        }
      }
      if (found < 0) {
        refused->push_back("line plan, metre " + std::to_string(j) +
                           ": a point that no step, straight or of any curve, gives");
      } else if (j > kLastCurvedMetre) {
        refused->push_back("line plan, metre " + std::to_string(j) +
                           ": a bend past metre 999999, where the compile stops every curve");
        // The metre is treated as straight, so any open run closes before it.
        found = -1;
      } else {
        guess = found;
      }
    }
    // Any change of curvature, straight included, closes the run at the previous metre. Two
    // records of one class and side that meet therefore join into one.
    if (found != run_curvature) {
      close_run(j - 1);
      if (found >= 0) {
        run_curvature = found;
        run_first = j;
      }
    }
  }
  // Metre m - 2 is the last one read, so a run still open there closes at it.
  close_run(m - 2);
  return records;
}

}  // namespace scengen
