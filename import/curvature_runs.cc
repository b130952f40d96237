#include "import/curvature_runs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <queue>
#include <tuple>

namespace scengen {
namespace {

constexpr std::array<double, 7> kClassCurvature = {0, 0.0001, 0.0002, 0.0004, 0.001, 0.002, 0.003};

// The turn a short run may lose when its neighbours take its metres: the
// gentlest class's over 50 m.
constexpr double kTurnToLose = 0.005;

// A straight run this long is a straight of the track, however short: where
// a curve's curvature sweeps down to the next one's it crosses straight in a
// metre or two.
constexpr int64_t kStraightKept = 10;

struct Node {
  int64_t first = 0;
  int64_t length = 0;
  int curve = 0;
  bool kept_short = false;
  bool alive = true;
  int version = 0;
  ptrdiff_t prev = -1;
  ptrdiff_t next = -1;
};

class Runs {
 public:
  Runs(const std::vector<double>& curvature, int64_t blur, double straight_below, bool scattered)
      : blur_(blur),
        scattered_(scattered),
        turn_to_lose_(std::max(kTurnToLose, straight_below * static_cast<double>(blur))),
        turn_(curvature.size() + 1, 0) {
    for (size_t i = 0; i < curvature.size(); ++i) turn_[i + 1] = turn_[i] + curvature[i];
    for (size_t i = 0; i < curvature.size(); ++i) {
      const int c = std::abs(curvature[i]) < straight_below ? 0 : nearest_curve(curvature[i]);
      if (!nodes_.empty() && nodes_.back().curve == c) {
        ++nodes_.back().length;
        continue;
      }
      Node n;
      n.first = static_cast<int64_t>(i);
      n.length = 1;
      n.curve = c;
      n.prev = static_cast<ptrdiff_t>(nodes_.size()) - 1;
      if (!nodes_.empty()) nodes_.back().next = static_cast<ptrdiff_t>(nodes_.size());
      nodes_.push_back(n);
    }
    for (size_t i = 0; i < nodes_.size(); ++i) consider(static_cast<ptrdiff_t>(i));
  }

  void settle() {
    while (!short_.empty()) {
      const auto [length, version, id] = short_.top();
      short_.pop();
      Node& r = nodes_[static_cast<size_t>(id)];
      if (!r.alive || r.version != version) continue;
      settle_one(id);
    }
  }

  std::vector<CurvatureRun> runs() const {
    std::vector<CurvatureRun> out;
    ptrdiff_t head = -1;
    for (size_t i = 0; i < nodes_.size() && head < 0; ++i) {
      if (nodes_[i].alive && nodes_[i].prev < 0) head = static_cast<ptrdiff_t>(i);
    }
    for (ptrdiff_t id = head; id >= 0; id = node(id).next) {
      const Node& n = node(id);
      out.push_back({n.first, n.length, n.curve, n.kept_short});
    }
    return out;
  }

 private:
  Node& node(ptrdiff_t id) { return nodes_[static_cast<size_t>(id)]; }
  const Node& node(ptrdiff_t id) const { return nodes_[static_cast<size_t>(id)]; }

  // The turn of run n's metres from `from` to `to`, less its class's.
  double beyond_class(ptrdiff_t n, int64_t from, int64_t to) const {
    if (n < 0) return 0;
    const Node& m = node(n);
    from = std::max(from, m.first);
    to = std::min(to, m.first + m.length);
    if (to <= from) return 0;
    return turn_[static_cast<size_t>(to)] - turn_[static_cast<size_t>(from)] -
           static_cast<double>(to - from) * curvature_of(m.curve);
  }

  double turn(const Node& n) const {
    return turn_[static_cast<size_t>(n.first + n.length)] - turn_[static_cast<size_t>(n.first)];
  }

  void consider(ptrdiff_t id) {
    Node& n = node(id);
    ++n.version;
    if (n.alive && !n.kept_short && n.length < kShortestRow) short_.push({n.length, n.version, id});
  }

  // `from` joins `into`, its neighbour, which keeps its class; then `into`
  // joins the run on from's other side when that has its class too.
  void join(ptrdiff_t from, ptrdiff_t into) {
    Node& f = node(from);
    Node& n = node(into);
    if (n.first > f.first) n.first = f.first;
    n.length += f.length;
    f.alive = false;
    if (f.prev >= 0) node(f.prev).next = f.next;
    if (f.next >= 0) node(f.next).prev = f.prev;
    const ptrdiff_t other = f.prev == into ? f.next : f.prev;
    if (other >= 0 && node(other).curve == n.curve) {
      join(other, into);
      return;
    }
    consider(into);
  }

  void settle_one(ptrdiff_t id) {
    Node& r = node(id);
    const ptrdiff_t a = r.prev;
    const ptrdiff_t b = r.next;
    if (a < 0 && b < 0) return;
    const double t = turn(r);
    const auto len = static_cast<double>(r.length);
    // The metres split between the neighbours, the first `to_a` to a, so
    // that their classes turn as much as the run did, as near as whole
    // metres allow.
    int64_t to_a = a >= 0 ? r.length : 0;
    if (a >= 0 && b >= 0) {
      const double ka = curvature_of(node(a).curve);
      const double kb = curvature_of(node(b).curve);
      to_a = ka == kb ? r.length
                      : std::clamp<int64_t>(std::llround((t - len * kb) / (ka - kb)), 0, r.length);
    }
    const int64_t to_b = r.length - to_a;
    const double kept = (a >= 0 ? static_cast<double>(to_a) * curvature_of(node(a).curve) : 0) +
                        (b >= 0 ? static_cast<double>(to_b) * curvature_of(node(b).curve) : 0);
    if (r.curve == 0 && r.length >= kStraightKept) {
      r.kept_short = true;
      return;
    }
    if (std::abs(t - kept) <= turn_to_lose_) {
      split(id, to_a);
      return;
    }
    if (r.curve == 0) {  // a straight between curves that turn apart
      r.kept_short = true;
      return;
    }
    // A class of its own. The turn counts what the smoothing spread into
    // the neighbours' metres beside it, beyond their own class.
    const double whole = t + beyond_class(a, r.first - blur_, r.first) +
                         beyond_class(b, r.first + r.length, r.first + r.length + blur_);
    int curve = 0;
    int64_t wanted = 0;
    if (!scattered_) {
      // A clean track has a curve this short: the class nearest its
      // curvature, for as many metres as turn as much.
      curve = std::max(1, std::abs(nearest_curve(whole / len)));
      wanted = std::max<int64_t>(1, std::llround(std::abs(whole) / curvature_of(curve)));
      r.kept_short = wanted < kShortestRow;
    } else {
      // A scattered track's short run is the smoothing's: the sharpest
      // class that turns as much over 50 m or more (45 m, made 50), for as
      // many metres as that takes; class 1 where even it would not.
      curve = 6;
      while (curve > 1 && std::abs(whole) / curvature_of(curve) < 0.9 * kShortestRow) --curve;
      wanted = std::max<int64_t>(kShortestRow, std::llround(std::abs(whole) / curvature_of(curve)));
    }
    r.curve = whole > 0 ? curve : -curve;
    resize(id, wanted);
    settle_neighbours(id);
  }

  // The run `id` gone, its first `to_a` metres to the run before it and the
  // rest to the run after it.
  void split(ptrdiff_t id, int64_t to_a) {
    Node& r = node(id);
    const ptrdiff_t a = r.prev;
    const ptrdiff_t b = r.next;
    if (a < 0 || b < 0) {
      join(id, a >= 0 ? a : b);
      return;
    }
    node(a).length += to_a;
    node(b).first -= r.length - to_a;
    node(b).length += r.length - to_a;
    r.alive = false;
    node(a).next = b;
    node(b).prev = a;
    if (node(a).curve == node(b).curve) {
      join(b, a);
      return;
    }
    consider(a);
    consider(b);
  }

  // The run made `wanted` metres long, less or more, the metres given to or
  // taken from its neighbours half each; a neighbour gives only what leaves
  // it 50 m long.
  void resize(ptrdiff_t id, int64_t wanted) {
    Node& r = node(id);
    const ptrdiff_t a = r.prev;
    const ptrdiff_t b = r.next;
    int64_t change = wanted - r.length;
    if (change < 0) {
      const int64_t give = -change;
      const int64_t give_a = a >= 0 ? (b >= 0 ? give / 2 : give) : 0;
      const int64_t give_b = give - give_a;
      if (a >= 0) node(a).length += give_a;
      if (b >= 0) {
        node(b).first -= give_b;
        node(b).length += give_b;
      }
      r.first += give_a;
      r.length = wanted + (a < 0 && b < 0 ? give : 0);
      return;
    }
    auto spare = [&](ptrdiff_t n) {
      return n >= 0 ? std::max<int64_t>(0, node(n).length - kShortestRow) : 0;
    };
    int64_t from_a = std::min(change / 2, spare(a));
    const int64_t from_b = std::min(change - from_a, spare(b));
    from_a = std::min(change - from_b, spare(a));
    if (a >= 0) node(a).length -= from_a;
    if (b >= 0) {
      node(b).first += from_b;
      node(b).length -= from_b;
    }
    r.first -= from_a;
    r.length += from_a + from_b;
    if (r.length < kShortestRow) r.kept_short = true;  // no room: it stays as short as it is
  }

  // After a run changed class: it joins a neighbour of the same class.
  void settle_neighbours(ptrdiff_t id) {
    Node& r = node(id);
    if (r.prev >= 0 && node(r.prev).curve == r.curve) {
      const ptrdiff_t p = r.prev;
      node(p).kept_short = node(p).kept_short && r.kept_short;
      join(id, p);
      return;
    }
    if (r.next >= 0 && node(r.next).curve == r.curve) {
      const ptrdiff_t n = r.next;
      node(n).kept_short = node(n).kept_short && r.kept_short;
      join(id, n);
      return;
    }
    consider(id);
  }

  int64_t blur_;
  bool scattered_;
  double turn_to_lose_;
  std::vector<double> turn_;
  std::vector<Node> nodes_;
  // The short runs, shortest first; an entry whose version is not its
  // run's any more is passed over.
  std::priority_queue<std::tuple<int64_t, int, ptrdiff_t>,
                      std::vector<std::tuple<int64_t, int, ptrdiff_t>>, std::greater<>>
      short_;
};

}  // namespace

double curvature_of(int curve) {
  const double k = kClassCurvature[static_cast<size_t>(std::abs(curve))];
  return curve < 0 ? -k : k;
}

int nearest_curve(double k) {
  int best = 0;
  for (int c = -6; c <= 6; ++c) {
    if (std::abs(curvature_of(c) - k) < std::abs(curvature_of(best) - k)) best = c;
  }
  return best;
}

std::vector<CurvatureRun> curvature_runs(const std::vector<double>& curvature, int64_t blur,
                                         double straight_below, bool scattered) {
  Runs runs(curvature, blur, straight_below, scattered);
  runs.settle();
  return runs.runs();
}

}  // namespace scengen
