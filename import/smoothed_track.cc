#include "import/smoothed_track.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace scengen {
namespace {

// Squares, for distances without std::hypot, which takes care over
// overflow that metres never need and costs four times as much.
double sq(double v) { return v * v; }

constexpr double kPi = 3.14159265358979323846;

// The scatter of the fixes about the line. Each point's offset from the
// middle of its two neighbours holds the line's bend there and the fixes'
// scatter; the bend changes little from one point to the next, so the
// difference of two offsets in a row holds the scatter alone: for fixes
// scattered by s in each coordinate, its length has a median of 2.633 s
// (each coordinate's variance is 5 s * s). A clean track gives about
// nothing, on a straight or a curve.
double scatter_of(const std::vector<double>& x, const std::vector<double>& y) {
  if (x.size() < 4) return 0;
  std::vector<double> d;
  d.reserve(x.size() - 3);
  auto offset_x = [&](size_t j) { return x[j] - (x[j - 1] + x[j + 1]) / 2; };
  auto offset_y = [&](size_t j) { return y[j] - (y[j - 1] + y[j + 1]) / 2; };
  for (size_t j = 1; j + 2 < x.size(); ++j) {
    d.push_back(std::sqrt(sq(offset_x(j) - offset_x(j + 1)) + sq(offset_y(j) - offset_y(j + 1))));
  }
  auto mid = d.begin() + static_cast<std::ptrdiff_t>(d.size() / 2);
  std::nth_element(d.begin(), mid, d.end());
  return *mid / 2.633;
}

// The median distance between two points in a row: the smoothing spans it
// at least, or a curve drawn as chords would turn only at their ends.
double spacing_of(const std::vector<double>& x, const std::vector<double>& y) {
  std::vector<double> d;
  d.reserve(x.size() - 1);
  for (size_t j = 1; j < x.size(); ++j)
    d.push_back(std::sqrt(sq(x[j] - x[j - 1]) + sq(y[j] - y[j - 1])));
  auto mid = d.begin() + static_cast<std::ptrdiff_t>(d.size() / 2);
  std::nth_element(d.begin(), mid, d.end());
  return *mid;
}

// A moving average over 2 * half + 1 values, the window shortened at the
// ends so that it stays centred.
std::vector<double> box(const std::vector<double>& v, int half) {
  const auto n = static_cast<std::ptrdiff_t>(v.size());
  std::vector<double> prefix(v.size() + 1, 0);
  for (size_t i = 0; i < v.size(); ++i) prefix[i + 1] = prefix[i] + v[i];
  std::vector<double> out(v.size());
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const std::ptrdiff_t h = std::min<std::ptrdiff_t>({half, i, n - 1 - i});
    out[static_cast<size_t>(i)] =
        (prefix[static_cast<size_t>(i + h + 1)] - prefix[static_cast<size_t>(i - h)]) /
        static_cast<double>(2 * h + 1);
  }
  return out;
}

// The points every `step` metres along the polyline (x, y), its last point
// added when the length is no whole number of steps.
void resample(const std::vector<double>& x, const std::vector<double>& y, double step,
              std::vector<double>* out_x, std::vector<double>* out_y) {
  out_x->clear();
  out_y->clear();
  out_x->push_back(x[0]);
  out_y->push_back(y[0]);
  double next = step;  // the length along the line of the next point out
  double done = 0;     // the length up to point j
  for (size_t j = 1; j < x.size(); ++j) {
    const double dx = x[j] - x[j - 1];
    const double dy = y[j] - y[j - 1];
    const double len = std::sqrt(sq(dx) + sq(dy));
    while (len > 0 && next <= done + len) {
      const double t = (next - done) / len;
      out_x->push_back(x[j - 1] + t * dx);
      out_y->push_back(y[j - 1] + t * dy);
      next += step;
    }
    done += len;
  }
  if (done - (next - step) > step / 2) {
    out_x->push_back(x.back());
    out_y->push_back(y.back());
  }
}

// One smoothing pass: the polyline every metre along its length, averaged
// twice over `half` / 2 metres each side (a triangle `half` metres wide),
// then every metre along the averaged line.
void smooth_pass(std::vector<double>* x, std::vector<double>* y, int half) {
  std::vector<double> ux, uy;
  resample(*x, *y, 1.0, &ux, &uy);
  const int h = std::max(1, half / 2);
  ux = box(box(ux, h), h);
  uy = box(box(uy, h), h);
  resample(ux, uy, 1.0, x, y);
}

}  // namespace

SmoothedTrack smooth_track(const std::vector<double>& x, const std::vector<double>& y) {
  SmoothedTrack t;
  t.scatter = scatter_of(x, y);
  t.half_window = static_cast<int>(
      std::clamp(std::max(std::round(40 * t.scatter), std::ceil(spacing_of(x, y))), 3.0, 250.0));
  t.x = x;
  t.y = y;
  smooth_pass(&t.x, &t.y, t.half_window);
  if (t.scattered()) smooth_pass(&t.x, &t.y, t.half_window);
  if (t.x.size() < 2) {  // a track shorter than a metre
    t.x = {x.front(), x.back()};
    t.y = {y.front(), y.back()};
  }

  // Headings (clockwise from y) over a chord of 2a metres, unwrapped, then
  // their change over 2a metres: the curvature.
  const auto n = static_cast<std::ptrdiff_t>(t.x.size());
  const std::ptrdiff_t a = std::max(2, t.half_window / 2);
  std::vector<double> heading(t.x.size());
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const auto lo = static_cast<size_t>(std::max<std::ptrdiff_t>(0, i - a));
    const auto hi = static_cast<size_t>(std::min<std::ptrdiff_t>(n - 1, i + a));
    heading[static_cast<size_t>(i)] = std::atan2(t.x[hi] - t.x[lo], t.y[hi] - t.y[lo]);
    if (i > 0) {
      double& h = heading[static_cast<size_t>(i)];
      const double before = heading[static_cast<size_t>(i - 1)];
      while (h - before > kPi) h -= 2 * kPi;
      while (h - before < -kPi) h += 2 * kPi;
    }
  }
  t.curvature.assign(t.x.size(), 0);
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const std::ptrdiff_t lo = std::max<std::ptrdiff_t>(0, i - a);
    const std::ptrdiff_t hi = std::min<std::ptrdiff_t>(n - 1, i + a);
    if (hi > lo) {
      t.curvature[static_cast<size_t>(i)] =
          (heading[static_cast<size_t>(hi)] - heading[static_cast<size_t>(lo)]) /
          static_cast<double>(hi - lo);
    }
  }
  // The first and last metres, whose windows the ends cut short, take the
  // curvature of the first and last whole window; where the points scatter,
  // of the first and last whole two windows, as the few fixes averaged near
  // an end waver the more.
  const auto whole = static_cast<std::ptrdiff_t>(t.scattered() ? 2 * t.half_window : t.half_window);
  if (n > 2 * whole + 1) {
    for (std::ptrdiff_t i = 0; i < whole; ++i) {
      t.curvature[static_cast<size_t>(i)] = t.curvature[static_cast<size_t>(whole)];
      t.curvature[static_cast<size_t>(n - 1 - i)] = t.curvature[static_cast<size_t>(n - 1 - whole)];
    }
  }
  return t;
}

}  // namespace scengen
