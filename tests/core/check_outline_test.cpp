// The outlines of the internal mesh check, whose chords keep within a tolerance
// of the gear's curves: a circle's chords against the closed form of their
// sagitta, and the check's pinion and ring outlines against the same generators'
// outlines of equal steps at detail 64, whose vertices lie on the curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/curve_sampling.h"
#include "geometry/external_gear.h"
#include "geometry/gear_record.h"
#include "geometry/ring_gear.h"

namespace kovrex {
namespace {

struct ArcRow {
  double radius, span;
  int steps;
  double tolerance;
};

TEST(ChordSamples, ArcChordsKeepWithinTheSagittaAndAreNoShorterThanNeeded) {
  const ArcRow rows[] = {
      {1.0, kPi / 2, 8, 1e-4}, {30.0, 0.05, 12, 2e-5}, {0.3, 1.4, 24, 1e-5}, {5.0, 2.0, 3, 1e-3},
      {2.0, 0.1, 40, 1e-2},  // already fine enough: the steps stay as they are
  };
  for (const ArcRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "radius " << row.radius << ", span " << row.span);
    const std::vector<double> t = ChordSamples(
        0.0, row.span, row.steps, row.tolerance, [](double a) { return a; },
        [&](double a) { return OutlinePoint{row.radius * std::cos(a), row.radius * std::sin(a)}; });
    ASSERT_GE(t.size(), static_cast<size_t>(row.steps) + 1);
    EXPECT_EQ(t.front(), 0.0);
    EXPECT_EQ(t.back(), row.span);
    // A chord over the angle d stands r (1 - cos(d / 2)) off the circle.
    const double longest = 2.0 * std::acos(1.0 - row.tolerance / row.radius);
    for (size_t i = 1; i < t.size(); ++i) {
      ASSERT_GT(t[i], t[i - 1]);
      EXPECT_LE(row.radius * (1.0 - std::cos((t[i] - t[i - 1]) / 2.0)), row.tolerance * (1.0 + 1e-9));
    }
    // Only halved where a step was too long: at most twice the fewest steps.
    const double fewest = std::max<double>(row.steps, std::ceil(row.span / longest));
    EXPECT_LE(static_cast<double>(t.size() - 1), 2.0 * fewest);
  }
  // The same with the steps of an arc's count.
  EXPECT_EQ(ArcSteps(1.0, kPi / 2, 8, 1e-4), static_cast<int>(std::ceil(kPi / 2 / (2.0 * std::acos(1.0 - 1e-4)))));
  EXPECT_EQ(ArcSteps(2.0, 0.1, 40, 1e-2), 40);
  EXPECT_EQ(ArcSteps(2.0, 0.1, 40, 0.0), 40);
}

// Segments of an outline's polylines.
double DistanceToOutline(const GearRecord& g, OutlinePoint p) {
  double best = std::numeric_limits<double>::infinity();
  for (const OutlinePolyline& line : g.outline)
    for (size_t i = 0; i + 1 < line.points.size(); ++i) {
      const OutlinePoint a = line.points[i], b = line.points[i + 1];
      const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      const double s = len2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
      best = std::min(best, std::hypot(p.x - a.x - s * dx, p.y - a.y - s * dy));
    }
  return best;
}

// The farthest a vertex of `from` lies from the polylines of `to`.
double FarthestVertex(const GearRecord& from, const GearRecord& to) {
  double worst = 0.0;
  for (const OutlinePolyline& line : from.outline)
    for (const OutlinePoint& p : line.points) worst = std::max(worst, DistanceToOutline(to, p));
  return worst;
}

size_t PointCount(const GearRecord& g) {
  size_t n = 0;
  for (const OutlinePolyline& line : g.outline) n += line.points.size();
  return n;
}

struct ToothRow {
  const char* name;
  bool ring;
  double m;
  int64_t z;
  double x, alphaDeg, betaDeg, allowance;
};

void PrintTo(const ToothRow& row, std::ostream* out) { *out << row.name; }

const ToothRow kTeeth[] = {
    {"undercut pinion, 9 teeth", false, 2.0, 9, 0.0, 20.0, 0.0, 0.05},
    {"deep undercut, x -1.8, helical", false, 4.0, 48, -1.8054, 17.5, 24.561, 0.12},
    {"undercut pinion, 15 teeth, 14.5 degrees", false, 1.25, 15, -0.0772, 14.5, 12.0, 0.0},
    {"plain pinion, 40 teeth, helical", false, 1.0, 40, 0.3, 20.0, 25.0, 0.02},
    {"pointed pinion, 8 teeth", false, 1.0, 8, 0.7, 20.0, 0.0, 0.0},
    {"ring, 20 spaces", true, 1.25, 20, 0.13, 20.0, 12.0, 0.02},
    {"ring, 54 spaces, helical", true, 4.0, 54, -1.24, 17.5, 24.561, 0.1},
    {"ring, 999 spaces", true, 0.12, 999, 0.0, 20.0, 0.0, 0.0},
};

GearRecord ToothOf(const ToothRow& row, int detail, double chord) {
  GearRecord g;
  if (row.ring) {
    GenerateToothProfile(g, row.m, row.z, row.x, row.alphaDeg, 10.0, 3.0 * row.m, row.allowance, row.betaDeg, 1,
                         detail, 0.0, /*outlineSpaces=*/1, chord);
  } else {
    InitGearParams(g, row.m, row.z, row.x, row.alphaDeg, 10.0, 0.0, 0.0, row.betaDeg, 1);
    g.thicknessAllowance = row.allowance;
    ComputeExternalGearGeometry(g, detail, /*outlineTeeth=*/1, chord);
  }
  return g;
}

class CheckOutlines : public ::testing::TestWithParam<ToothRow> {};

TEST_P(CheckOutlines, EveryPointOfTheCurvesLiesWithinTheToleranceOfTheChords) {
  const ToothRow& row = GetParam();
  const double tolerance = 2e-5 * row.m;
  const GearRecord check = ToothOf(row, 3, tolerance);
  const GearRecord dense = ToothOf(row, 64, 0.0);
  const GearRecord equal = ToothOf(row, 3, 0.0);
  ASSERT_TRUE(check.valid && dense.valid && equal.valid);
  // The points of detail 64 lie on the curves: none is farther from the check's
  // chords than the tolerance (the sampler judges a step at three points, so a
  // hair more is allowed).
  EXPECT_LE(FarthestVertex(dense, check), 1.1 * tolerance);
  // And the check's own points lie on the curves, between two of those points.
  EXPECT_LE(FarthestVertex(check, dense), 0.25 * tolerance);
  // The same gear: circles and the start of the usable involute do not move.
  EXPECT_EQ(check.tipRadius, equal.tipRadius);
  EXPECT_EQ(check.rootRadius, equal.rootRadius);
  EXPECT_EQ(check.involuteStartRadius, equal.involuteStartRadius);
  // Fewer points than the dense outline: the tolerance is met by refining where
  // the curves bend, not everywhere.
  EXPECT_LT(PointCount(check), PointCount(dense) / 2);
}

INSTANTIATE_TEST_SUITE_P(Teeth, CheckOutlines, ::testing::ValuesIn(kTeeth));

}  // namespace
}  // namespace kovrex
