// Parameters at which to sample a plane curve so that no chord of the polyline
// stands more than a given distance off the curve. For the outlines of the
// internal mesh check, which must follow a root fillet or an undercut to a small
// fraction of the interference limit; the shown and exported outlines keep their
// own equal steps.
#pragma once

#include <cmath>
#include <vector>

#include "geometry/gear_record.h"

namespace kovrex {

// Distance from p to the line through a and b (to a when they coincide).
inline double DistanceToChord(OutlinePoint p, OutlinePoint a, OutlinePoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  if (!(len > 0.0)) return std::hypot(p.x - a.x, p.y - a.y);
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

// Points of a curve from parameter `from` to `to` (both ends included): `steps`
// equal steps, each halved, again and again, while the curve at a quarter, the
// middle or three quarters of it stands more than `tolerance` (> 0) off its chord.
// `at` maps a parameter to the curve's point, `xy` that point to the plane. Twelve
// halvings at most: a step 4096 times shorter than the detail's is shorter than
// any feature of a gear. A point that is not finite stops the halving of its step.
// A half inherits its middle from the quarter point of the step it came from, so
// the curve is evaluated twice a step judged.
template <class Curve, class ToPlane>
auto ChordSamples(double from, double to, int steps, double tolerance, const Curve& at, const ToPlane& xy) {
  using Point = decltype(at(from));
  struct Step {
    double t0, t1;
    Point p0, pm, p1;
    int depth;
  };
  std::vector<Point> out;
  out.reserve(static_cast<size_t>(steps) + 1);
  out.push_back(at(from));
  std::vector<Step> pending;  // a stack, the first step on top
  for (int i = 1; i <= steps; ++i) {
    const double t0 = from + (to - from) * (i - 1) / steps, t1 = i == steps ? to : from + (to - from) * i / steps;
    pending.push_back({t0, t1, out.back(), at(0.5 * (t0 + t1)), at(t1), 0});
    while (!pending.empty()) {
      const Step s = pending.back();
      pending.pop_back();
      if (s.depth >= 12) {
        out.push_back(s.p1);
        continue;
      }
      const double mid = 0.5 * (s.t0 + s.t1);
      const Point q1 = at(0.5 * (s.t0 + mid)), q3 = at(0.5 * (mid + s.t1));
      const OutlinePoint a = xy(s.p0), b = xy(s.p1);
      const double off = std::fmax(DistanceToChord(xy(s.pm), a, b),
                                   std::fmax(DistanceToChord(xy(q1), a, b), DistanceToChord(xy(q3), a, b)));
      // A NaN distance compares false: such a step is kept as it is.
      if (!(off > tolerance)) {
        out.push_back(s.p1);
        continue;
      }
      pending.push_back({mid, s.t1, s.pm, q3, s.p1, s.depth + 1});
      pending.push_back({s.t0, mid, s.p0, q1, s.pm, s.depth + 1});
    }
  }
  return out;
}

// Equal steps over an arc of `span` radians: `steps`, or more where a chord would
// stand more than `tolerance` off the circle, radius (1 - cos(step / 2)).
inline int ArcSteps(double radius, double span, int steps, double tolerance) {
  if (!(tolerance > 0.0 && tolerance < radius)) return steps;
  const double needed = std::ceil(std::fabs(span) / (2.0 * std::acos(1.0 - tolerance / radius)));
  return needed > steps ? static_cast<int>(std::fmin(needed, 4096.0 * steps)) : steps;
}

}  // namespace kovrex
