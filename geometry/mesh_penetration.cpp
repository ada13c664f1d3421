// Ring tip limit and mesh overlap of the internal pair.
//
// The overlap is searched point by point. Every pinion tooth is the same half
// profile mirrored and turned, so one pitch of the pair with all its teeth is the
// same as one tooth's half profile carried through the whole mesh, and the same
// for the ring's spaces. Each vertex of the two half profiles is followed through
// the range of pinion turns psi where it can reach the other body, its signed
// depth judged on the other outline folded into one half sector. A mirrored half
// turned one way is the other half turned the other way, so with every turn and
// its negative the vertices of one half cover all of them.
//
// Relative to the ring the pinion turns by (1 - z1/z2) psi about the pitch point,
// so a point at distance d from it moves (1 - z1/z2) d per radian of psi, and its
// signed depth, a distance, changes no faster. That bound sizes the steps (a
// point far from the other body is carried far at once) and says between which
// two steps a deeper overlap may still hide: those stretches are halved, deepest
// bound first, until none can hold more than the deepest depth found plus the
// tolerance. A collision shorter than any step is found this way too.
//
// Far from the other gear's teeth that bound is hopelessly loose: a pinion
// buried in a ring's rim runs round the ring at the speed of the centre
// distance while its depth hardly changes. Its distance from the other gear's
// centre, though, is known in closed form all along, and beyond the outline's
// radii that distance alone caps the depth.
//
// Near a peak the depth is flat, and the speed bound wants stretches of a few
// tolerances' travel there: flanks that roll on each other, or a row of tip
// points that all reach nearly the same depth, cost thousands of halvings
// each. A third bound follows the straight line between two samples, from
// which the path strays by at most its curvature bound times the square of
// the stretch over eight. Inside the body, no point is deeper than its
// distance to any one segment of the outline, and that distance, convex, never
// exceeds its larger end along the line. Outside, the few grid cells around
// the line list every segment it could cross or come near. Each stretch takes
// the lowest of the bounds.
#include "geometry/mesh_penetration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "geometry/folded_outline.h"
#include "geometry/line_of_action.h"

namespace kovrex {
namespace {

struct Passage {
  OutlinePoint point;  // in its own gear's frame
  bool onPinion = true;
  double turn = 0.0;   // of the pinion from the centred schedule
  double speed = 0.0;  // how fast the point moves about its centre per radian of psi
  double start = 0.0, end = 0.0;
  // Its distance from the other gear's centre is |a + rho e^(i phi)|, with
  // phi = rate psi + phase.
  double rho = 0.0, rate = 1.0, phase = 0.0;
  // Bound on the second derivative of its place in the other gear's frame by psi.
  double bend = 0.0;
  // How far its path over a stretch of psi strays from the straight line
  // between the stretch's ends.
  double Stray(double length) const { return bend * length * length / 8.0; }
};

// 64 bytes: the pool holds up to kMeshCheckSampleBudget of them.
struct Sample {
  double psi = 0.0;
  FoldedOutline::Depth depth;  // signed: positive inside the other body
  double distance = 0.0;       // from the pitch point
  OutlinePoint folded;
  int32_t sector = 0;          // of the other gear, the hint for the next fold
  bool mirrored = false;       // folded.y was negative before the fold
  double Radius() const { return std::sqrt(folded.x * folded.x + folded.y * folded.y); }
  // A depth inside the other body known only between two bounds is made exact
  // before the stretches beside it are halved.
  bool Bracketed() const { return !depth.Exact() && depth.upper > 0.0; }
};
static_assert(sizeof(Sample) <= 64);

// Two samples of one passage, by index into the sample pool (a sample made exact
// is then exact for both stretches beside it).
struct Stretch {
  double bound = 0.0;
  uint32_t passage = 0, from = 0, to = 0;
  bool operator<(const Stretch& other) const { return bound < other.bound; }
};

class MeshSweep {
 public:
  MeshSweep(const FoldedOutline& pinion, const FoldedOutline& ring, double a, double ratio)
      : pinion_(pinion), ring_(ring), a_(a), ratio_(ratio), slip_(1.0 - ratio) {}

  // The point of the passage at pinion turn psi in the other gear's frame
  // turned back by k of its pitches, and there the pitch point.
  OutlinePoint InSector(const Passage& p, double psi, int64_t k, OutlinePoint& pitchPoint) const {
    const double pitch = (p.onPinion ? ring_ : pinion_).Pitch();
    double t1 = 0.0, t2 = 0.0;
    if (p.onPinion) {
      // Ring frame turned back by k ring pitches: R(t1) C + R(t2) q.
      t1 = -ratio_ * psi - static_cast<double>(k) * pitch;
      t2 = t1 + psi + p.turn;
    } else {
      // Pinion frame turned back by k pinion pitches: R(t2) q - R(t1) C.
      t1 = -(psi + p.turn) - static_cast<double>(k) * pitch;
      t2 = t1 + ratio_ * psi;
    }
    const double c1 = std::cos(t1), s1 = std::sin(t1), c2 = std::cos(t2), s2 = std::sin(t2);
    const OutlinePoint q{c2 * p.point.x - s2 * p.point.y, s2 * p.point.x + c2 * p.point.y};
    const double sign = p.onPinion ? 1.0 : -1.0;
    // The pitch point lies on the line of centres at a / (1 - u) from the ring
    // centre, a u / (1 - u) from the pinion's.
    const double toPitch = (p.onPinion ? 1.0 : ratio_) * a_ / slip_;
    pitchPoint = {toPitch * c1, toPitch * s1};
    return {q.x + sign * a_ * c1, q.y + sign * a_ * s1};
  }

  // The point at psi in the frame of a sample's folded point.
  OutlinePoint InFrameOf(const Passage& p, const Sample& frame, double psi) const {
    OutlinePoint pitchPoint{};
    OutlinePoint q = InSector(p, psi, frame.sector, pitchPoint);
    if (frame.mirrored) q.y = -q.y;
    return q;
  }

  // The point of the passage at pinion turn psi, folded into the other gear's
  // half sector. The other gear's sector of the last sample is tried first: the
  // point stays in it for many steps, which saves an atan2 per sample.
  Sample At(const Passage& p, double psi, int32_t hint) const {
    const FoldedOutline& other = p.onPinion ? ring_ : pinion_;
    Sample s;
    s.psi = psi;
    int64_t k = hint;
    OutlinePoint folded{}, pitchPoint{};
    for (int attempt = 0; attempt < 3; ++attempt) {
      folded = InSector(p, psi, k, pitchPoint);
      if (folded.x > 0.0 && std::fabs(folded.y) <= folded.x * other.TanHalfPitch()) break;
      k += static_cast<int64_t>(std::llround(std::atan2(folded.y, folded.x) / other.Pitch()));
    }
    s.sector = static_cast<int32_t>(k);
    const double dx = folded.x - pitchPoint.x, dy = folded.y - pitchPoint.y;
    s.distance = std::sqrt(dx * dx + dy * dy);
    s.mirrored = folded.y < 0.0;
    folded.y = std::fabs(folded.y);
    s.folded = folded;
    s.depth = other.SignedDepth(folded);
    return s;
  }

  void MakeExact(const Passage& p, Sample& s) const {
    const double d = (p.onPinion ? ring_ : pinion_).ExactSignedDepth(s.folded);
    s.depth = {d, d};
  }

  // The deepest the point can be between psi0 (radius r0) and psi1 (radius r1)
  // by its distance from the other centre: that distance is largest where phi
  // passes a whole turn, least where it passes a half turn, and in between
  // runs from one end's value to the other's.
  double Ceiling(const Passage& p, double psi0, double r0, double psi1, double r1) const {
    const double turns0 = (p.rate * psi0 + p.phase) / (2.0 * kPi);
    const double turns1 = (p.rate * psi1 + p.phase) / (2.0 * kPi);
    const double hi = std::floor(turns1) > std::floor(turns0) ? a_ + p.rho : std::max(r0, r1);
    const double lo = std::floor(turns1 - 0.5) > std::floor(turns0 - 0.5) ? std::fabs(a_ - p.rho) : std::min(r0, r1);
    return (p.onPinion ? ring_ : pinion_).DepthCeiling(lo, hi);
  }

  // Sample `to`'s point in the frame of `from`'s folded point: turned by their
  // sectors' difference and mirrored as `from` was.
  OutlinePoint InFrameOf(const Passage& p, const Sample& from, const Sample& to) const {
    OutlinePoint q{to.folded.x, to.mirrored ? -to.folded.y : to.folded.y};
    if (to.sector != from.sector) {
      const double turn = static_cast<double>(to.sector - from.sector) * (p.onPinion ? ring_ : pinion_).Pitch();
      const double c = std::cos(turn), s = std::sin(turn);
      q = {c * q.x - s * q.y, s * q.x + c * q.y};
    }
    if (from.mirrored) q.y = -q.y;
    return q;
  }

  // The deepest the point can be on its way from sample `from` to the point q
  // (in from's frame) over a stretch of `length`, by the straight line between
  // the two plus how far the path strays from it: from outside, by the line's
  // ceiling in the grid, worked out as far as it takes to tell whether it is
  // `enough` or less; from inside, by the larger end's distance to the segment
  // `from` was measured to.
  double AlongChord(const Passage& p, const Sample& from, OutlinePoint q, double length, double enough) const {
    const FoldedOutline& other = p.onPinion ? ring_ : pinion_;
    const double stray = p.Stray(length);
    if (from.depth.upper < 0.0) return other.ChordCeiling(from.folded, q, enough - stray) + stray;
    if (from.depth.segment == FoldedOutline::kNoSegment) return std::numeric_limits<double>::infinity();
    return std::max(other.SegmentDistance(from.depth.segment, from.folded),
                    other.SegmentDistance(from.depth.segment, q)) + stray;
  }

  // Largest depth the passage's point can reach between two samples: its depth
  // changes by at most (1 - u) times its distance from the pitch point per
  // radian, and that distance by at most its own speed; it is never deeper
  // than the line between them allows, nor than its distance from the other
  // centre allows. Once a bound is down to `enough` the others are not worked
  // out.
  double Bound(const Passage& p, const Sample& a, const Sample& b, double enough) const {
    const double length = b.psi - a.psi;
    const double farthest = 0.5 * (a.distance + b.distance + p.speed * length);
    double bound = std::max(
        {0.5 * (a.depth.upper + b.depth.upper + slip_ * farthest * length), a.depth.upper, b.depth.upper});
    if (bound <= enough) return bound;
    bound = std::min(bound, Ceiling(p, a.psi, a.Radius(), b.psi, b.Radius()));
    // Along the line neither end's depth is undercut, and the path strays from
    // it: where that alone passes `enough`, the line cannot help.
    const double stray = p.Stray(length);
    if (bound <= enough || std::max(a.depth.upper, b.depth.upper) + stray > enough) return bound;
    bound = std::min(bound, AlongChord(p, a, InFrameOf(p, a, b), length, enough));
    if (bound <= enough || b.depth.segment == FoldedOutline::kNoSegment) return bound;
    const FoldedOutline& other = p.onPinion ? ring_ : pinion_;
    const double reach = std::max(other.SegmentDistance(b.depth.segment, b.folded),
                                  other.SegmentDistance(b.depth.segment, InFrameOf(p, b, a)));
    return std::min(bound, reach + stray);
  }

  // The next step from a sample. Below the target (the deepest depth so far, at
  // least 0) the point cannot rise by 0.9 of its distance to it in the step:
  // (1 - u) (d l + speed l^2 / 2) = 0.9 (target - depth), or, where longer,
  // the line to its place at the step's end or its distance from the other
  // centre keeps it that far below the target over the whole step (tried at
  // twice the step, then twice that, up to the passage's end). Above it, a
  // quarter of its depth, which keeps a pinion wholly sunk into the ring (a
  // centre distance typed for another row) from being walked in the shortest
  // steps; the stretch of the deepest point is halved afterwards.
  double StepFrom(const Passage& p, const Sample& s, double target, double shortest) const {
    const bool below = s.depth.upper < target;
    const double rise = below ? 0.9 * (target - s.depth.upper) : 0.25 * s.depth.upper;
    const double c = rise / slip_;
    const double step =
        std::max(2.0 * c / (s.distance + std::sqrt(s.distance * s.distance + 2.0 * p.speed * c)), shortest);
    if (!below) return step;
    const double left = p.end - s.psi, wanted = s.depth.upper + rise;
    // The line cannot take the point past its own depth plus the stray, and
    // the distance from the other centre tells only beyond the outline's radii.
    const double radius = s.Radius();
    const bool byRadius = std::isfinite((p.onPinion ? ring_ : pinion_).DepthCeiling(radius, radius));
    double longest = step;
    for (double length = 2.0 * step; longest < left; length *= 2.0) {
      const double to = std::min(p.end, s.psi + length);
      const bool byLine = p.Stray(to - s.psi) <= rise;
      if (!byLine && !byRadius) break;
      const OutlinePoint q = InFrameOf(p, s, to);
      double bound = byRadius ? Ceiling(p, s.psi, radius, to, std::sqrt(q.x * q.x + q.y * q.y))
                              : std::numeric_limits<double>::infinity();
      if (byLine && !(bound <= wanted)) bound = std::min(bound, AlongChord(p, s, q, to - s.psi, wanted));
      if (!(bound <= wanted)) break;
      longest = to - s.psi;
    }
    return longest;
  }

 private:
  const FoldedOutline& pinion_;
  const FoldedOutline& ring_;
  double a_, ratio_, slip_;
};

constexpr size_t kExactCost = 4;

struct Scratch {
  FoldedOutline pinion, ring;
  std::vector<Passage> passages;
  std::vector<Sample> samples;
  std::vector<Stretch> open;
};

// The range of psi in which a point of the half profile can reach the other body:
// where cos(angle about its centre) >= c, with the angle psi * rate + offset.
bool ReachRange(double c, double rate, double offset, double& start, double& end) {
  if (!(c < 1.0)) return false;
  const double spread = c <= -1.0 ? kPi : std::acos(c);
  start = (-spread - offset) / rate;
  end = (spread - offset) / rate;
  return true;
}

}  // namespace

double ComputeRingTipLimitRadius(const GearRecord& pinion, const GearRecord& ring, double a) {
  const double rb1 = pinion.baseRadius, rb2 = ring.baseRadius;
  const double aw = std::acos((rb2 - rb1) / a);
  // The squares pass the largest double on gears of 1e154 mm: there the limit
  // is worked without them, so that "shorten ring tip" still shortens the tip.
  const double L = TangentLengthTo(pinion.involuteStartRadius, rb1) + a * std::sin(aw);
  const double square = L * L + rb2 * rb2;
  return std::isfinite(square) ? std::sqrt(square) : std::hypot(L, rb2);
}

double ComputeLoadedPinionTurn(const GearRecord& pinion, const GearRecord& ring) {
  const double jn = (pinion.thicknessAllowance + ring.thicknessAllowance) * std::cos(pinion.pressureAngle);
  return jn / (2.0 * std::cos(pinion.baseHelixAngle)) / pinion.baseRadius;
}

double ComputeInternalOverlapAtTurns(const GearRecord& pinion, const GearRecord& ring, double a,
                                     const std::vector<double>& turns, int stepsPerPitch, size_t sampleBudget) {
  constexpr double kNone = -1e9, kNotChecked = -1.0;
  const int64_t z1 = pinion.toothCount, z2 = ring.toothCount;
  if (z1 < 3 || z2 <= z1 || !(a > 0.0) || !std::isfinite(a) || stepsPerPitch < 1) return kNotChecked;
  // The check runs on every keystroke; its outlines, samples and stretches keep
  // their storage from one run to the next (they grow to a few megabytes, and
  // fresh pages cost more than the search).
  thread_local Scratch scratch;
  FoldedOutline& p = scratch.pinion;
  FoldedOutline& r = scratch.ring;
  if (!p.Build(pinion) || !r.Build(ring)) return kNotChecked;
  const double u = static_cast<double>(z1) / static_cast<double>(z2);
  const double m = pinion.normalModule;
  // How closely the largest depth is found: to 1e-5 m (a two-hundredth of the
  // report's limit) or 2e-5 of itself, whichever is more, once it comes within
  // 5 % of the limit; below that to 5 % of its distance from the limit, which
  // still tells the verdict. Flanks that merely touch read chord-sized depths at
  // every contact, and pinning each of those to 1e-5 m would cost most of the
  // recompute for a number the report never prints. An overlap of more than a
  // module, which no pair could be assembled with, says only how far off the
  // typed design is; beyond that module it is wanted to a thousandth of itself,
  // not to a fraction of a micrometre.
  const double limit = kInterferenceLimitModules * m;
  // Far from the origin the places of the points are known only to a few units
  // in the last place of their coordinates; no depth is sought finer than that.
  const double placing =
      64.0 * std::numeric_limits<double>::epsilon() * (a + p.MaxRadius() + r.MaxRadius());
  const double tolerance = std::max(1e-5 * m, placing);
  const MeshSweep sweep(p, r, a, u);

  std::vector<double> allTurns;
  for (double t : turns) {
    if (!std::isfinite(t)) continue;
    allTurns.push_back(t);
    allTurns.push_back(-t);
  }
  std::sort(allTurns.begin(), allTurns.end());
  allTurns.erase(std::unique(allTurns.begin(), allTurns.end()), allTurns.end());

  // A pinion point beyond the ring's closest approach to its centre, a ring point
  // within the pinion's farthest vertex of the pinion centre.
  const double margin = 1e-6 * m;
  const double ringInner = r.MinRadius() - margin, pinionOuter = p.MaxRadius() + margin;
  std::vector<Passage>& passages = scratch.passages;
  passages.clear();
  for (const double turn : allTurns) {
    for (const OutlinePoint& q : p.HalfProfile()) {
      const double rho = std::hypot(q.x, q.y);
      Passage pass{q, true, turn, rho, 0.0, 0.0, rho, 1.0, turn + std::atan2(q.y, q.x),
                   u * u * a + (1.0 - u) * (1.0 - u) * rho};
      // cos(angle) >= (ringInner^2 - a^2 - rho^2) / (2 a rho), in factors that
      // cannot overflow for any centre distance typed.
      const double c = 1.0 + (ringInner - a - rho) / a * ((ringInner + a + rho) / (2.0 * rho));
      if (ReachRange(c, 1.0, turn + std::atan2(q.y, q.x), pass.start, pass.end)) passages.push_back(pass);
    }
    for (const OutlinePoint& q : r.HalfProfile()) {
      const double rho = std::hypot(q.x, q.y);
      Passage pass{q, false, turn, u * rho, 0.0, 0.0, rho, u, std::atan2(q.y, q.x) + kPi,
                   a + (1.0 - u) * (1.0 - u) * rho};
      const double c = 1.0 + (a - rho - pinionOuter) / a * ((a - rho + pinionOuter) / (2.0 * rho));
      if (ReachRange(c, u, std::atan2(q.y, q.x), pass.start, pass.end)) passages.push_back(pass);
    }
  }

  // Shorter stretches than the first steps come from halving.
  const double shortest = p.Pitch() / stepsPerPitch;
  double best = -std::numeric_limits<double>::infinity();
  std::vector<Sample>& pool = scratch.samples;
  std::vector<Stretch>& open = scratch.open;
  pool.clear();
  open.clear();
  auto target = [&] {
    const double found = std::max(best, 0.0);
    return found + std::max({tolerance, 2e-5 * found, 0.05 * (limit - found), 1e-3 * (found - m)});
  };
  // The deepest any stretch let go may hold: with `best`, what the gears
  // cannot exceed.
  double cleared = -std::numeric_limits<double>::infinity();
  auto keep = [&](uint32_t passage, uint32_t from, uint32_t to) {
    const double wanted = target();
    const double bound = sweep.Bound(passages[passage], pool[from], pool[to], wanted);
    if (bound > wanted) {
      open.push_back({bound, passage, from, to});
      std::push_heap(open.begin(), open.end());
    } else {
      cleared = std::max(cleared, bound);
    }
  };
  auto add = [&](const Sample& s) {
    best = std::max(best, s.depth.lower);
    pool.push_back(s);
    return static_cast<uint32_t>(pool.size() - 1);
  };
  // The work is bounded whatever is typed. Should the budget run out, a depth
  // above the limit is still an overlap, a smaller one cannot clear the pair,
  // and the check answers that it cannot tell.
  size_t exact = 0;
  auto spent = [&] { return pool.size() + kExactCost * exact >= sampleBudget; };
  bool complete = true;
  for (uint32_t i = 0; i < passages.size() && complete; ++i) {
    const Passage& pass = passages[i];
    uint32_t last = add(sweep.At(pass, pass.start, 0));
    while (pool[last].psi < pass.end) {
      if (spent()) {
        complete = false;
        break;
      }
      const Sample& s = pool[last];
      const double step = sweep.StepFrom(pass, s, target(), shortest);
      const uint32_t next = add(sweep.At(pass, std::min(pass.end, s.psi + step), s.sector));
      keep(i, last, next);
      last = next;
    }
  }

  // Halve the stretch with the deepest bound until no stretch can hold more than
  // the deepest depth found by the tolerance.
  while (complete && !open.empty()) {
    if (spent()) {
      complete = false;
      break;
    }
    std::pop_heap(open.begin(), open.end());
    const Stretch top = open.back();
    open.pop_back();
    if (!(top.bound > target())) {
      cleared = std::max(cleared, top.bound);
      open.clear();
      break;
    }
    const Passage& pass = passages[top.passage];
    if (pool[top.from].Bracketed() || pool[top.to].Bracketed()) {
      for (uint32_t end : {top.from, top.to}) {
        if (!pool[end].Bracketed()) continue;
        sweep.MakeExact(pass, pool[end]);
        ++exact;
        best = std::max(best, pool[end].depth.lower);
      }
      keep(top.passage, top.from, top.to);
      continue;
    }
    const double mid = 0.5 * (pool[top.from].psi + pool[top.to].psi);
    if (!(mid > pool[top.from].psi && mid < pool[top.to].psi)) {
      cleared = std::max(cleared, top.bound);
      continue;
    }
    const uint32_t middle = add(sweep.At(pass, mid, pool[top.from].sector));
    keep(top.passage, top.from, middle);
    keep(top.passage, middle, top.to);
  }
  if (!complete && !(best > limit)) return std::numeric_limits<double>::quiet_NaN();
  // A pinion typed 1e100 mm out, in a rim of that size, reads depths of 1e84 mm
  // from rounding alone. A depth that rounding could make, or a clearance of the
  // limit that rounding coarser than the check's own steps could unmake, is no
  // answer.
  const double rounding = placing + 64.0 * std::numeric_limits<double>::epsilon() * std::max(best, 0.0);
  if (best > limit ? best < 100.0 * rounding
                   : rounding > 0.05 * limit && std::max(best, cleared) + rounding >= limit)
    return std::numeric_limits<double>::quiet_NaN();
  return best > 0.0 ? best : kNone;
}

double ComputeInternalMeshPenetration(const GearRecord& pinion, const GearRecord& ring, double a,
                                      int stepsPerPitch) {
  return ComputeInternalOverlapAtTurns(pinion, ring, a, {0.0, ComputeLoadedPinionTurn(pinion, ring)}, stepsPerPitch);
}

}  // namespace kovrex
