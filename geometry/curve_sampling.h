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

// The parameters of `steps` equal steps from `from` to `to` (both included); with
// tolerance > 0 every step is halved, again and again, while the curve at a
// quarter, the middle or three quarters of it stands more than `tolerance` off
// its chord. `at` maps a parameter to the curve's point. Twelve halvings at most:
// a step 4096 times shorter than the detail's is shorter than any feature of a
// gear. A point that is not finite stops the halving of its step.
template <class Curve>
std::vector<double> ChordParameters(double from, double to, int steps, double tolerance, const Curve& at) {
  std::vector<double> out;
  out.reserve(static_cast<size_t>(steps) + 1);
  out.push_back(from);
  if (!(tolerance > 0.0)) {
    for (int i = 1; i <= steps; ++i) out.push_back(from + (to - from) * i / steps);
    return out;
  }
  struct Step {
    double t0, t1;
    OutlinePoint p0, p1;
    int depth;
  };
  std::vector<Step> pending;  // a stack, the first step on top
  OutlinePoint previous = at(from);
  for (int i = 1; i <= steps; ++i) {
    const double t0 = from + (to - from) * (i - 1) / steps, t1 = from + (to - from) * i / steps;
    const OutlinePoint next = at(t1);
    pending.push_back({t0, t1, previous, next, 0});
    while (!pending.empty()) {
      const Step s = pending.back();
      pending.pop_back();
      const double mid = 0.5 * (s.t0 + s.t1);
      const OutlinePoint pm = at(mid);
      bool fine = s.depth >= 12;
      if (!fine) {
        const OutlinePoint q1 = at(0.5 * (s.t0 + mid)), q3 = at(0.5 * (mid + s.t1));
        const double off = std::fmax(DistanceToChord(pm, s.p0, s.p1),
                                     std::fmax(DistanceToChord(q1, s.p0, s.p1), DistanceToChord(q3, s.p0, s.p1)));
        // A NaN distance compares false: such a step is kept as it is.
        fine = !(off > tolerance);
      }
      if (fine) {
        out.push_back(s.t1);
        continue;
      }
      pending.push_back({mid, s.t1, pm, s.p1, s.depth + 1});
      pending.push_back({s.t0, mid, s.p0, pm, s.depth + 1});
    }
    previous = next;
  }
  out.back() = to;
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
