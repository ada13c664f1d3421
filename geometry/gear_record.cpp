// Gear record operations and the involute basics.
#include "geometry/gear_record.h"

#include <cmath>

namespace kovrex {

// The four shared records; ResetGearRecords clears all of them at once, and every caller reads and
// writes these same instances.
GearRecord Gear1;
GearRecord Gear2;
GearRecord RingGear;
GearRecord Rack;

// Assigning value-initialised records also empties each outline and messages string and sets valid
// back to 0.
void ResetGearRecords() {
  Gear1 = GearRecord{};
  Gear2 = GearRecord{};
  RingGear = GearRecord{};
  Rack = GearRecord{};
}

int InitGearParams(GearRecord& g, double module, int64_t toothCount, double profileShift,
                   double pressureAngleDeg, double faceWidth, double bore, double tipShortening,
                   double helixAngleDeg, int64_t hand) {
  g.normalModule = module;
  g.toothCount = toothCount;
  g.profileShift = profileShift;
  g.pressureAngle = pressureAngleDeg * kDegToRad;
  // The sign of the helix angle is dropped here; hand alone carries the direction.
  g.helixAngle = std::fabs(helixAngleDeg) * kDegToRad;
  // A hand of 0 is stored as +1; any other value is kept as given.
  g.hand = hand == 0 ? 1 : hand;
  g.faceWidth = faceWidth;
  g.boreDiameter = bore;
  g.tipShortening = tipShortening;
  g.thicknessAllowance = 0.0;
  g.hubSide = 0;
  g.hubDiameter = 0.0;
  g.hubLength = 0.0;
  g.keywayWidth = 0.0;
  g.keywayDepth = 0.0;
  g.keyHeight = 0.0;
  g.keyIsDin = 0;
  g.addendumCoeff = 1.0;
  g.dedendumCoeff = 1.25;
  g.rootRadiusCoeff = 0.38;
  return 0;
}

double InvoluteFunction(double alpha) { return std::tan(alpha) - alpha; }

double InvertInvoluteFunction(double v) {
  // v <= 0 has no positive solution (and 0/0 would follow at v = 0); a start value
  // past pi/2 makes Newton run away, so it is capped below it.
  if (!(v > 0.0)) return 0.0;
  // For small v, tan a - a is close to a^3 / 3, so cbrt(3 v) starts Newton near the root.
  double a = std::cbrt(3.0 * v);
  if (a > 1.4) a = 1.4;
  for (int i = 0; i < 30; ++i) {
    double t = std::tan(a);
    // Newton step: the derivative of tan a - a is tan^2 a. The loop always runs 30 times and has
    // no convergence test.
    double step = (t - a - v) / (t * t);
    if (!std::isfinite(step)) break;
    double next = a - step;
    // From below the root (v above inv(1.4) = 4.4) a full step can jump past pi/2
    // onto the next branch of tan; halving the distance to pi/2 keeps the angle
    // on the branch, and Newton converges from above the root.
    if (next >= kPi / 2.0) next = (a + kPi / 2.0) / 2.0;
    // An overshoot below zero halves the angle instead, so it stays positive.
    if (next <= 0.0) next = a / 2.0;
    a = next;
  }
  return a;
}

double ComputeHalfToothAngleAtRadius(const GearRecord& g, double r) {
  double rb = g.baseRadius;
  // Radii below the base circle are clamped, and r = 0 gives a ratio of 1, so the involute term is
  // 0 and the result is the base-circle half-angle.
  double rr = r < rb ? rb : r;
  double ratio = rr > 0.0 ? rb / rr : 1.0;
  if (ratio > 1.0) ratio = 1.0;
  double inv_r = InvoluteFunction(std::acos(ratio));
  // At r = r_b the last term is inv(0) = 0, leaving inv(alpha_t) + s_t / (2 r).
  return InvoluteFunction(g.transversePressureAngle) + g.pitchToothThickness / (2.0 * g.pitchRadius) - inv_r;
}

int InvolutePointAtRadius(const GearRecord& g, OutlinePoint& p, double r) {
  double psi = ComputeHalfToothAngleAtRadius(g, r);
  p.x = r * std::cos(psi);
  p.y = r * std::sin(psi);
  return 0;
}

// Example: z = 17 at 20 degrees with no helix gives 1.25 - 0.250 - 17 * 0.0585, about 0.006.
double ComputeMinProfileShift(int64_t z, double pressureAngleDeg, double helixAngleDeg) {
  double an = pressureAngleDeg * kDegToRad;
  double b = helixAngleDeg * kDegToRad;
  double at = std::atan(std::tan(an) / std::cos(b));
  double s = std::sin(at);
  return 1.25 - 0.38 * (1.0 - std::sin(an)) - static_cast<double>(z) * s * s / (2.0 * std::cos(b));
}

double ComputeOverlapRatio(const GearRecord& g) {
  return g.faceWidth * std::sin(g.helixAngle) / (kPi * g.normalModule);
}

bool HasHub(const GearRecord& g) { return g.hubSide > 0 && g.hubDiameter > 0.0 && g.hubLength > 0.0; }

bool HasKeyway(const GearRecord& g) {
  // A keyway counts only when the bore is wider than the keyway.
  return g.boreDiameter > 0.0 && g.keywayWidth > 0.0 && g.keywayDepth > 0.0 && g.boreDiameter > g.keywayWidth;
}

double ComputeBoreContourRadius(const GearRecord& g) {
  return HasKeyway(g) ? g.boreDiameter / 2.0 + g.keywayDepth : g.boreDiameter / 2.0;
}

void AddPointToList(std::vector<OutlinePoint>& list, double x, double y) { list.push_back({x, y}); }

void SetPolarPoint(std::vector<OutlinePoint>& list, double r, double phi) {
  list.push_back({r * std::cos(phi), r * std::sin(phi)});
}

void AddSegmentIfNotDegenerate(GearRecord& g, double x1, double y1, double x2, double y2) {
  // The segment is skipped when |dx| + |dy| of its ends is below 1e-9.
  if (std::fabs(x2 - x1) + std::fabs(y2 - y1) < 1e-9) return;
  OutlinePolyline line;
  line.points.push_back({x1, y1});
  line.points.push_back({x2, y2});
  g.outline.push_back(std::move(line));
}

// An empty outline counts as finite; the loops stop at the first NaN or infinity.
bool OutlineIsFinite(const std::vector<OutlinePolyline>& outline) {
  for (const OutlinePolyline& line : outline)
    for (const OutlinePoint& p : line.points)
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

// If either argument is NaN the comparison fails, so b is returned.
double MinOfTwo(double a, double b) { return a < b ? a : b; }
double MaxDouble(double a, double b) { return a > b ? a : b; }

}  // namespace kovrex
