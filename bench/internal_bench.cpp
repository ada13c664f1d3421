// The internal pair recomputes on every keystroke on the Internal tab, the mesh
// check included (every vertex of both half profiles followed through the mesh,
// centred and with either flank in contact). The first row of the start-up search
// (m 0.12, 333/999 teeth) is the largest the defaults give; the others are the
// hard cases for the check: teeth that collide, a pinion sunk into the ring or
// buried deep in a wide rim, undercut pinions whose undercut a ring tip grazes or
// passes through, where the check's outlines follow the fillet most densely, and
// the slowest pair found with its centre distance typed off its row. Each row
// also reports the most a keystroke holds on the heap beyond what it held before
// (peak_memory_MB), the check's scratch starting empty.
#include <benchmark/benchmark.h>

#include "app/app_state.h"
#include "app/control_defaults.h"
#include "app/control_store.h"
#include "app/controls.h"
#include "app/internal_commands.h"
#include "geometry/arrangement_state.h"
#include "support/heap_meter.h"

namespace {

// A fresh program on the Internal tab, its controls in `store`.
void StartOnInternalTab(kovrex::MemoryControlStore& store) {
  kovrex::ResetAllState();
  kovrex::SetActiveControlStore(&store);
  kovrex::PopulateMainWindowControls(store);
  store.SetState(kovrex::GadgetTabPanel, 3);
}

// Recomputes the selected pair as each keystroke does. The memory counter is
// the most the keystroke holds beyond what was held before it, measured once
// with the check's scratch starting empty, as on the first keystroke.
void RecomputeEachIteration(benchmark::State& state) {
  const size_t bytes = kovrex::test::PeakHeapGrowth([] { kovrex::ComputeInternalPairFromSelection(0); });
  for (auto _ : state) kovrex::ComputeInternalPairFromSelection(0);
  state.counters["penetration_mm"] = kovrex::InternalPenetration;
  state.counters["peak_memory_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  kovrex::SetActiveControlStore(nullptr);
}

void BM_InternalPairFromFirstStartUpRow(benchmark::State& state) {
  kovrex::MemoryControlStore store;
  StartOnInternalTab(store);
  kovrex::SearchInternalCombinations(1);
  kovrex::ApplyInternalCombinationRow(0);
  RecomputeEachIteration(state);
}
BENCHMARK(BM_InternalPairFromFirstStartUpRow)->Unit(benchmark::kMillisecond);

// m 1, 30/36, ring tip not shortened: the tips meet outside the path of contact,
// 0.12 mm deep.
void BM_InternalPairWithCollidingTips(benchmark::State& state) {
  kovrex::MemoryControlStore store;
  StartOnInternalTab(store);
  kovrex::InternalResultList = {{1.0, 30, 36, 0.0, 1.2, 0.0, 0.0, 1.0}};
  store.SetText(kovrex::GadgetInternalCentreDistance, "3");
  store.SetText(kovrex::GadgetInternalBacklash, "0.05");
  store.SetState(kovrex::GadgetInternalShortenTip, 0);
  kovrex::ApplyInternalCombinationRow(0);
  RecomputeEachIteration(state);
}
BENCHMARK(BM_InternalPairWithCollidingTips)->Unit(benchmark::kMillisecond);

// The first start-up row at a centre distance of 62.89 mm, typed for another
// design before its search: every pinion tooth lies deep in the ring (17 mm).
void BM_InternalPairSunkIntoTheRing(benchmark::State& state) {
  kovrex::MemoryControlStore store;
  StartOnInternalTab(store);
  kovrex::SearchInternalCombinations(1);
  kovrex::ApplyInternalCombinationRow(0);
  store.SetText(kovrex::GadgetInternalCentreDistance, "62.89");
  store.SetState(kovrex::GadgetInternalShortenTip, 0);
  RecomputeEachIteration(state);
}
BENCHMARK(BM_InternalPairSunkIntoTheRing)->Unit(benchmark::kMillisecond);

// The first start-up row with a ring rim so wide that the typed centre distance
// puts the whole pinion deep inside the ring's material, and backlash, so that
// the loaded positions are checked too: every pinion point overlaps by nearly
// the same depth all through the mesh.
void BM_InternalPinionBuriedInTheRim(benchmark::State& state, const char* rim, const char* centreDistance,
                                     const char* pressureAngle, const char* backlash) {
  kovrex::MemoryControlStore store;
  StartOnInternalTab(store);
  kovrex::SearchInternalCombinations(1);
  kovrex::ApplyInternalCombinationRow(0);
  store.SetText(kovrex::GadgetInternalRingRim, rim);
  store.SetText(kovrex::GadgetInternalCentreDistance, centreDistance);
  store.SetText(kovrex::GadgetInternalPressureAngle, pressureAngle);
  store.SetText(kovrex::GadgetInternalBacklash, backlash);
  RecomputeEachIteration(state);
}
BENCHMARK_CAPTURE(BM_InternalPinionBuriedInTheRim, TenMetres, "1000000", "10000", "20", "0.9")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InternalPinionBuriedInTheRim, OneKilometre, "1000000", "1000000", "20", "0.9")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InternalPinionBuriedInTheRim, Huge, "1e308", "9223372036854775808", "18", "0.91208")
    ->Unit(benchmark::kMillisecond);

// Pairs of a search row picked with the given inputs, the proposed x1 then typed
// over, shortening off.
struct PickedPair {
  kovrex::InternalCombination row;
  const char* centreDistance;
  const char* pressureAngle;
  const char* faceWidth;
  const char* backlash;
  const char* bore;
  const char* rim;
  int hand;
  const char* x1;
};

void BM_InternalPairOfRow(benchmark::State& state, const PickedPair& pair) {
  kovrex::MemoryControlStore store;
  StartOnInternalTab(store);
  kovrex::InternalResultList = {pair.row};
  store.SetText(kovrex::GadgetInternalCentreDistance, pair.centreDistance);
  store.SetText(kovrex::GadgetInternalPressureAngle, pair.pressureAngle);
  store.SetText(kovrex::GadgetInternalFaceWidth, pair.faceWidth);
  store.SetText(kovrex::GadgetInternalBacklash, pair.backlash);
  store.SetText(kovrex::GadgetInternalPinionBore, pair.bore);
  store.SetText(kovrex::GadgetInternalRingRim, pair.rim);
  store.SetState(kovrex::GadgetInternalHand, pair.hand);
  store.SetState(kovrex::GadgetInternalShortenTip, 0);
  kovrex::ApplyInternalCombinationRow(0);
  store.SetText(kovrex::GadgetInternalX1, pair.x1);
  RecomputeEachIteration(state);
}

// m 1.25, 15/20, beta 12 deg, jn 0.045, undercut pinion: with the backlash taken
// up the ring tip runs 0.0018 mm into the pinion's undercut, just under the limit.
const PickedPair kUndercutNearTheLimit{{1.25, 15, 20, 12.0, 20.0 / 15.0, 0.11513240226258932, 0.20689160693704312, 0.0},
                                       "3.410", "20.00", "29.0", "0.045", "5", "4.00", 1, "-0.0772"};
BENCHMARK_CAPTURE(BM_InternalPairOfRow, UndercutNearTheLimit, kUndercutNearTheLimit)->Unit(benchmark::kMillisecond);

// m 4, 48/54, beta 24.561 deg, x1 -1.8054, jn 0.223: the ring tip runs 0.0098 mm
// deep through the undercut of a pinion shifted far below its limit.
const PickedPair kDeepUndercut{{4.0, 48, 54, 24.561, 1.125, -0.68855932203390091, 0.56555500177241369, 0.0},
                               "14.840", "17.50", "71.0", "0.223", "80", "21.50", 0, "-1.8054"};
BENCHMARK_CAPTURE(BM_InternalPairOfRow, DeepUndercut, kDeepUndercut)->Unit(benchmark::kMillisecond);

// m 4.5, 13/41, jn 0.311, undercut pinion: the ring tip passes through the
// undercut pocket, and with the backlash taken up the flanks touch all along the
// path of contact.
const PickedPair kTipThroughUndercutPocket{
    {4.5, 13, 41, 0.0, 41.0 / 13.0, 0.06809511838543636, -0.024228127081332616, 0.0},
    "62.890", "17.50", "87.0", "0.311", "16", "26.10", 1, "-0.3694"};
BENCHMARK_CAPTURE(BM_InternalPairOfRow, TipThroughUndercutPocket, kTipThroughUndercutPocket)
    ->Unit(benchmark::kMillisecond);

// The slowest of some 20,000 random pairs of the search (m 0.1 to 8, 6 to 300
// pinion teeth, rims of 0.5 to 10 mm) with the centre distance typed up to 3 m
// off their row: m 0.7, 6/18, alpha 22.5 deg, jn 0.056, a 4.1962 mm, where the
// tips overlap by 0.078 mm.
const PickedPair kSlowestOffRow{{0.7, 6, 18, 0.0, 3.0, 0.0, -0.29595245846140544, 0.0},
                                "4.1962", "22.5", "10", "0.056", "6", "8.51", 0, "0.036"};
BENCHMARK_CAPTURE(BM_InternalPairOfRow, SlowestOffRow, kSlowestOffRow)->Unit(benchmark::kMillisecond);

}  // namespace
