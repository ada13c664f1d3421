// The internal mesh check on placements no designer means but anyone can type: a
// pinion buried deep in a wide rim (tests/cases/robustness/buried-pinion-*), a
// pinion so far out that rounding outweighs its teeth, and a search cut short by
// its bound on the work. The depth of a buried pinion has a closed form; the
// check must find it to 1 % with a working memory that stays small.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/controls.h"
#include "app/event_dispatch.h"
#include "app/gadget_input.h"
#include "app/internal_commands.h"
#include "geometry/arrangement_state.h"
#include "geometry/external_gear.h"
#include "geometry/gear_record.h"
#include "geometry/mesh_penetration.h"
#include "geometry/ring_gear.h"
#include "support/action_replay.h"
#include "support/heap_meter.h"
#include "support/report_lines.h"
#include "support/startup_fixture.h"
#include "support/test_support.h"

namespace kovrex::test {
namespace {

std::string VerdictLine(const std::string& report) {
  for (const std::string& line : SplitLines(report))
    if (line.rfind("  ! INTERFERENCE", 0) == 0 || line.rfind("  no interference", 0) == 0) return line;
  return "";
}

// Where the deepest point of a buried pinion lies.
enum class Deepest {
  // Behind the ring's roots, the rim far beyond: the pinion's tip pointing away
  // from the ring, a + r_a1 from the ring centre, is deeper than the ring's
  // root circle r_f2 by at least a + r_a1 - r_f2, and no point at that radius
  // is more than r_f2 (1 - cos(pi / z2)) deeper still.
  BehindTheRoots,
  // Inside the rim, far from the teeth: the pinion's tip nearest the ring
  // centre, a - r_a1 from it, lies r_rim - (a - r_a1) inside the rim.
  InsideTheRim,
};

struct BuriedCase {
  const char* file;
  Deepest deepest;
};

void PrintTo(const BuriedCase& c, std::ostream* out) { *out << c.file; }

const BuriedCase kBuried[] = {
    {"buried-pinion-10m.txt", Deepest::BehindTheRoots},   // rim 1e6, a 1e4, jn 0.9
    {"buried-pinion-1km.txt", Deepest::InsideTheRim},     // rim 1e6, a 1e6, jn 0.9
    {"buried-pinion-huge.txt", Deepest::BehindTheRoots},  // rim 1e308, a 2^63, alpha 18, jn 0.91208
};

class BuriedPinion : public KovrexTest, public ::testing::WithParamInterface<BuriedCase> {};

TEST_P(BuriedPinion, InterferenceOfTheClosedFormDepthInLittleMemory) {
  const BuriedCase& c = GetParam();
  const std::string actions = ReadCaseFile(std::string("robustness/") + c.file);
  ASSERT_FALSE(actions.empty()) << "no case file " << c.file;
  ReplayActions(store, services, actions, ::testing::TempDir());
  ASSERT_TRUE(Gear1.valid && RingGear.valid);
  ASSERT_GT(GetGadgetNumber(GadgetInternalBacklash), 0.0) << "the loaded placements are checked too";

  const double a = InternalCentreDistance, ra1 = Gear1.tipRadius, rf2 = RingGear.rootRadius;
  const double expected = c.deepest == Deepest::BehindTheRoots ? a + ra1 - rf2 : RingGear.rimRadius - (a - ra1);
  EXPECT_NEAR(InternalPenetration, expected, 0.01 * expected);
  EXPECT_EQ(VerdictLine(store.GetText(GadgetReport)).rfind("  ! INTERFERENCE: teeth overlap by ", 0), 0u)
      << store.GetText(GadgetReport);

  // What one keystroke holds at most beyond what was held before it, its
  // scratch starting empty as on the first keystroke: a few megabytes, where
  // it once took 280 MB to 1.2 GB.
  const size_t bytes = PeakHeapGrowth([] { ComputeInternalPairFromSelection(0); });
  EXPECT_LT(bytes, 16u << 20);
  EXPECT_NEAR(InternalPenetration, expected, 0.01 * expected);
}

INSTANTIATE_TEST_SUITE_P(Kept, BuriedPinion, ::testing::ValuesIn(kBuried), [](const auto& info) {
  std::string name = info.param.file;
  name = name.substr(0, name.find('.'));
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
});

// A placement typed so far out that rounding decides: at 1e100 mm a double
// holds the pinion's place only to 1e84 mm. Within a rim of that size the depth
// read is rounding, and the report gives no figure for it; with the rim short
// of the pinion the pair is clear by far more than any rounding.
class AbsurdPlacement : public StartedProgramTest {};

TEST_F(AbsurdPlacement, DepthLostInRoundingIsNoFigureButAFarClearanceHolds) {
  store.SetState(GadgetTabPanel, 3);
  DispatchControlEvent({GadgetTabPanel, EventKind::Change});
  ASSERT_GE(InternalSelectedRow, 0);
  store.SetText(GadgetInternalCentreDistance, "1e100");
  store.SetText(GadgetInternalBacklash, "0.9");
  store.SetText(GadgetInternalRingRim, "1e100");
  DispatchControlEvent({GadgetInternalRingRim, EventKind::Change});
  ASSERT_TRUE(Gear1.valid && RingGear.valid);
  EXPECT_TRUE(std::isnan(InternalPenetration)) << InternalPenetration;
  EXPECT_EQ(VerdictLine(store.GetText(GadgetReport)), "  ! INTERFERENCE: teeth overlap by - mm");

  store.SetText(GadgetInternalRingRim, "6");
  DispatchControlEvent({GadgetInternalRingRim, EventKind::Change});
  ASSERT_TRUE(Gear1.valid && RingGear.valid);
  EXPECT_EQ(InternalPenetration, -1e9);
  EXPECT_EQ(VerdictLine(store.GetText(GadgetReport)), "  no interference (checked over one full pitch)");
}

// The bound on the work, cut far below what these pairs need: an overlap found
// above the limit still stands; a pair not yet cleared is not called clear.
TEST_F(AbsurdPlacement, SearchCutShortNeverClearsAPair) {
  store.SetState(GadgetTabPanel, 3);
  DispatchControlEvent({GadgetTabPanel, EventKind::Change});
  ASSERT_TRUE(Gear1.valid && RingGear.valid);
  const double m = Gear1.normalModule;
  auto checkOutlines = [&](GearRecord& pinion, GearRecord& ring) {
    pinion = Gear1;
    ComputeExternalGearGeometry(pinion, kMeshCheckDetail, 1, kMeshCheckChordModules * m);
    GenerateToothProfile(ring, RingGear.normalModule, RingGear.toothCount, RingGear.profileShift,
                         RingGear.pressureAngle * kRadToDeg, RingGear.faceWidth, RingGear.rimWidth,
                         RingGear.thicknessAllowance, RingGear.helixAngle * kRadToDeg, RingGear.hand, kMeshCheckDetail,
                         RingGear.tipRadiusOverride, 1, kMeshCheckChordModules * m);
  };
  GearRecord pinion, ring;
  checkOutlines(pinion, ring);
  const double a = InternalCentreDistance;
  // The start-up pair is clear; told in full, and not told at a budget of 100.
  const double full = ComputeInternalOverlapAtTurns(pinion, ring, a, {0.0});
  EXPECT_LT(full, 0.002 * m);
  EXPECT_TRUE(std::isnan(ComputeInternalOverlapAtTurns(pinion, ring, a, {0.0}, 32, /*sampleBudget=*/100)));
  // Sunk 2 modules into the ring, the teeth overlap at once.
  const double sunk = ComputeInternalOverlapAtTurns(pinion, ring, a + 2.0 * m, {0.0}, 32, /*sampleBudget=*/100);
  const double sunkInFull = ComputeInternalOverlapAtTurns(pinion, ring, a + 2.0 * m, {0.0});
  EXPECT_GT(sunk, 0.002 * m);
  EXPECT_LE(sunk, sunkInFull + 1e-5 * m + 2e-5 * sunkInFull);
}

}  // namespace
}  // namespace kovrex::test
