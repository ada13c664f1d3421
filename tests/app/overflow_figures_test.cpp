// Designs whose figures pass what a double can hold (moduli of 1e100 to 1e308),
// on all four tabs, and the kept cases that found them (tests/cases/robustness/):
// every figure printed is one of this design, or "-" where it cannot be computed;
// never a 0, "nan", "inf" or a figure of the design shown before. A record with a
// figure that is no number is not valid, and nothing is exported from it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/control_store.h"
#include "app/controls.h"
#include "app/event_dispatch.h"
#include "app/internal_commands.h"
#include "app/pair_commands.h"
#include "geometry/arrangement_state.h"
#include "geometry/gear_record.h"
#include "support/action_replay.h"
#include "support/outline_checks.h"
#include "support/report_lines.h"
#include "support/startup_fixture.h"
#include "support/test_support.h"
#include "text/texts.h"

namespace kovrex::test {
namespace {

// One "label = value" of a report line ("Ø value" for a ball): "  Wk = 15.321
// span over k = 3" holds Wk and k, "  ha = 2.000   hf = 2.500   ..." ha and hf.
// Warning lines are not read ("hf = 1,25 m" there is a rule, not a figure).
struct Figure {
  std::string label, value;
};

std::vector<Figure> FiguresOf(const std::string& report) {
  static const std::regex assignment(R"(([^\s(=]+) += +([^\s)]+))");
  static const std::regex ball("Ø ([^\\s)]+)");
  std::vector<Figure> out;
  for (const std::string& line : SplitLines(report)) {
    if (line.rfind("  !", 0) == 0) continue;
    for (std::sregex_iterator it(line.begin(), line.end(), assignment), end; it != end; ++it)
      out.push_back({(*it)[1].str(), (*it)[2].str()});
    for (std::sregex_iterator it(line.begin(), line.end(), ball), end; it != end; ++it)
      out.push_back({"Ø", (*it)[1].str()});
  }
  return out;
}

// Labels of lengths, each some fraction or multiple of the module for every design
// of these tests (from 0.25 m, the tip clearance, to 63 m, the rack's length).
// Tip shortening (0 at the reference centre distance), backlash (0 typed), face
// width and bore (typed, not scaled) are left out.
bool IsLength(const std::string& label) {
  static const char* const kLengths[] = {"a",  "a0", "H",  "p",  "pt", "pn", "v",  "gα", "c1", "c2", "d",
                                         "da", "df", "db", "s",  "st", "sa", "pz", "Wk", "Md", "Ø",  "L",
                                         "ha", "hf", "Hp", "Da", "e",  "Mi", "m",  "mn", "mt"};
  for (const char* l : kLengths)
    if (label == l) return true;
  return false;
}

double ValueOf(const Figure& f) {
  std::string v = f.value;
  if (v.size() >= 2 && v.compare(v.size() - 2, 2, "°") == 0) v.resize(v.size() - 2);
  return std::stod(v);
}

// The module and the rack's height are typed, not computed: they may stand as
// before.
bool IsTyped(const std::string& label) { return label == "m" || label == "mn" || label == "mt" || label == "Hp"; }

// Every length printed is "-" or a number of the order of the module m, and no
// computed length printed before (`before`, the start-up design of the tab)
// stands again under its label. A 0, a figure of module 2 beside a module of
// 1e160, or a ball rounded into the int64 limit (4.6e17 mm for any module) fails.
void ExpectLengthsOfThisDesign(const std::string& report, const std::string& before, double m) {
  std::multimap<std::string, std::string> shownBefore;
  for (const Figure& f : FiguresOf(before))
    if (f.value != Tx(TextId::RptNoValue) && !IsTyped(f.label)) shownBefore.insert({f.label, f.value});
  for (const Figure& f : FiguresOf(report)) {
    if (!IsLength(f.label) || f.value == Tx(TextId::RptNoValue)) continue;
    SCOPED_TRACE(f.label + " = " + f.value.substr(0, 40));
    const double ratio = std::fabs(ValueOf(f)) / m;
    EXPECT_GE(ratio, 0.1);
    EXPECT_LE(ratio, 100.0);
    auto [from, to] = shownBefore.equal_range(f.label);
    for (auto it = from; it != to; ++it) EXPECT_NE(it->second, f.value) << "a figure of the design before";
  }
}

double Inv(double a) { return std::tan(a) - a; }

// DIN 3960, spur gear without shift: k = round(z alpha / 180 deg + 0.5) teeth,
// W_k = m cos(alpha) [(k - 0.5) pi + z inv(alpha)].
int64_t DinSpanTeeth(int64_t z, double alphaDeg) {
  return static_cast<int64_t>(std::floor(static_cast<double>(z) * alphaDeg / 180.0 + 1.0));
}
double DinSpan(double m, int64_t z, double alphaDeg) {
  const double a = alphaDeg * kDegToRad;
  return m * std::cos(a) * ((static_cast<double>(DinSpanTeeth(z, alphaDeg)) - 0.5) * kPi + z * Inv(a));
}

// Each external gear block's span, in the order of the report: "-" over "-" where
// the gear could not be built, else DIN 3960's span over its k teeth.
void ExpectSpans(const std::string& report, double m, const std::vector<int64_t>& teeth, bool computable) {
  std::vector<Figure> wk, k;
  for (const Figure& f : FiguresOf(report)) {
    if (f.label == "Wk") wk.push_back(f);
    if (f.label == "k") k.push_back(f);
  }
  ASSERT_EQ(wk.size(), teeth.size()) << report;
  ASSERT_EQ(k.size(), teeth.size()) << report;
  for (size_t i = 0; i < teeth.size(); ++i) {
    SCOPED_TRACE("z " + std::to_string(teeth[i]));
    if (!computable) {
      EXPECT_EQ(wk[i].value, "-");
      EXPECT_EQ(k[i].value, "-");
      continue;
    }
    ASSERT_NE(wk[i].value, "-");
    EXPECT_NEAR(ValueOf(wk[i]) / DinSpan(m, teeth[i], 20.0), 1.0, 1e-12);
    EXPECT_EQ(k[i].value, std::to_string(DinSpanTeeth(teeth[i], 20.0)));
  }
}

// Each export button refuses before the requester, as for a design not yet made.
void ExpectNothingExported(ScriptedServices& services) {
  for (int button : {GadgetExportDxf, GadgetExportStep, GadgetExportStl}) {
    SCOPED_TRACE(button);
    services.messages.clear();
    services.requesterTitles.clear();
    services.files.push_back("");  // cancels, should a requester open after all
    DispatchControlEvent({button, EventKind::Activate});
    EXPECT_TRUE(services.requesterTitles.empty());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, Tx(TextId::ExportNothingValid));
    services.files.clear();
  }
}

void ShowTab(MemoryControlStore& store, int tab) {
  store.SetState(GadgetTabPanel, tab);
  DispatchControlEvent({GadgetTabPanel, EventKind::Change});
}

void Type(MemoryControlStore& store, int control, const std::string& text) {
  store.SetText(control, text);
  DispatchControlEvent({control, EventKind::Change});
}

enum Tab { kPair = 0, kSingle = 1, kRack = 2, kInternal = 3 };

struct ModuleCase {
  int tab;
  int exponent;  // m = 10^exponent
};

void PrintTo(const ModuleCase& c, std::ostream* out) { *out << "tab " << c.tab << " m 1e" << c.exponent; }

class HugeModules : public KovrexTest, public ::testing::WithParamInterface<ModuleCase> {};

// The start-up design of each tab made 10^exponent times larger in module (the
// rack's height and the centre distances with it): z 20 on the Single and Rack
// tabs, 20/40 on the Pair tab, 20 in 60 on the Internal tab. Up to 1e300 every
// gear is a gear and every figure a number, the span among them, whose squares
// pass the largest double from 1e153 on. At 1e308 the pitch circles pass it: the
// single gear, the pinion and the rack are invalid and print "-"; the pair and the
// internal pair are refused by their tabs, which cannot set their base circles
// against a centre distance that is no number, so the design shown before stays,
// as for any row that no longer fits its centre distance.
TEST_P(HugeModules, EveryFigureIsOfThisDesignOrADash) {
  const ModuleCase& c = GetParam();
  const std::string e = "e" + std::to_string(c.exponent);
  const double m = std::pow(10.0, c.exponent);
  const bool huge = c.exponent >= 308;
  StartProgram(store, services, false);
  ShowTab(store, c.tab);
  const std::string before = store.GetText(GadgetReport);
  ASSERT_NE(before, "");

  std::vector<int64_t> teeth{20};
  switch (c.tab) {
    case kSingle:
      Type(store, GadgetSingleModule, "1" + e);
      break;
    case kRack:
      Type(store, GadgetRackHeight, "1.5" + e);
      Type(store, GadgetRackModule, "1" + e);
      break;
    case kPair: {
      teeth = {20, 40};
      PairCombination row;
      row.module = m;
      row.teeth1 = 20;
      row.teeth2 = 40;
      row.actualRatio = 2.0;
      PairResultList = {row};
      store.SetText(GadgetPairCentreDistance, huge ? "1.7976931348623157e308" : "30" + e);
      SelectPairCombination(0);
      break;
    }
    case kInternal:
      InternalResultList = {{m, 20, 60, 0.0, 3.0, 0.0, 0.0, 1.0}};
      store.SetText(GadgetInternalCentreDistance, huge ? "1.7976931348623157e308" : "20" + e);
      ApplyInternalCombinationRow(0);
      break;
  }
  const std::string report = store.GetText(GadgetReport);
  if (huge && (c.tab == kPair || c.tab == kInternal)) {
    EXPECT_EQ(report, before);
    return;
  }
  ASSERT_EQ(DisplayMode, c.tab == kPair ? 1 : c.tab == kSingle ? 2 : c.tab == kRack ? 3 : 4);
  EXPECT_EQ(FirstBadLine(report), "") << report;
  ExpectLengthsOfThisDesign(report, before, m);
  ExpectSpans(report, m, teeth, !huge);
  EXPECT_EQ(Gear1.valid, huge ? 0 : 1);
  EXPECT_EQ(ContainsLines(report, "  ! invalid geometry"), huge);
  if (c.tab == kRack) {
    // The rack's length is 20 pi m: a number up to about 2.8e306.
    EXPECT_EQ(Rack.valid, huge ? 0 : 1);
    EXPECT_EQ(Rack.outline.empty(), huge);
    EXPECT_TRUE(OutlineAllFinite(Rack.outline));
  }
  if (huge) ExpectNothingExported(services);
}

std::vector<ModuleCase> AllModuleCases() {
  std::vector<ModuleCase> cases;
  for (int tab : {kSingle, kPair, kRack, kInternal})
    for (int exponent : {100, 160, 200, 250, 300, 308}) cases.push_back({tab, exponent});
  return cases;
}

std::string ModuleCaseName(const ::testing::TestParamInfo<ModuleCase>& info) {
  static const char* const kNames[] = {"Pair", "Single", "Rack", "Internal"};
  return std::string(kNames[info.param.tab]) + "_1e" + std::to_string(info.param.exponent);
}

INSTANTIATE_TEST_SUITE_P(Tabs, HugeModules, ::testing::ValuesIn(AllModuleCases()), ModuleCaseName);

// ---- the kept cases ---------------------------------------------------------------

class OverflowCases : public KovrexTest {
 protected:
  // The report at start-up on the case's tab, then the report after the case.
  void Replay(const char* file, int tab) {
    const std::string actions = ReadCaseFile(std::string("robustness/") + file);
    ASSERT_FALSE(actions.empty()) << "no case file " << file;
    StartProgram(store, services, false);
    ShowTab(store, tab);
    before = store.GetText(GadgetReport);
    ReplayActions(store, services, actions, ::testing::TempDir());
    report = store.GetText(GadgetReport);
    ASSERT_EQ(FirstBadLine(report), "") << report;
  }
  std::string before, report;
};

// Single tab, m 1e160: the span's measuring circle squares past the largest
// double, and the span was printed as 0.000 over 0 teeth with the warning that its
// measuring points lie outside the involute. It is 7.66 m over 3 teeth, on the
// involute; the ball's 0.05 mm steps cannot be rounded at that size, so Md is "-".
TEST_F(OverflowCases, SingleGearOfModule1e160) {
  Replay("single-module-1e160.txt", kSingle);
  ExpectLengthsOfThisDesign(report, before, 1e160);
  ExpectSpans(report, 1e160, {20}, /*computable=*/true);
  EXPECT_FALSE(ContainsLines(report, "  ! Wk measuring points outside the involute")) << report;
  EXPECT_TRUE(ContainsLines(report, "  Md = -   over 2 pins Ø -")) << report;
  EXPECT_EQ(Gear1.valid, 1);
}

// Rack tab, Hp 1.797e308 and m 1e308: the pinion's circles and the rack's pitch
// pass the largest double. The report printed the start-up pinion's span and
// ball (15.321 over 3 teeth, 44.760 over pins of 3.45) beside "! invalid
// geometry", and the rack stayed valid with an infinite tooth thickness.
TEST_F(OverflowCases, RackOfModule1e308) {
  Replay("rack-module-1e308.txt", kRack);
  ExpectLengthsOfThisDesign(report, before, 1e308);
  ExpectSpans(report, 1e308, {20}, /*computable=*/false);
  EXPECT_TRUE(ContainsLines(report, "  Md = -   over 2 pins Ø -")) << report;
  EXPECT_TRUE(ContainsLines(report, "  ! invalid geometry")) << report;
  EXPECT_EQ(Gear1.valid, 0);
  EXPECT_EQ(Rack.valid, 0);
  EXPECT_TRUE(Rack.outline.empty());
  EXPECT_TRUE(ContainsLines(report, "RACK (orange)\n  ! invalid: Hp must be larger than hf = 1.25 m")) << report;
  ExpectNothingExported(services);
}

// Single tab, 3 teeth shifted by -1: the root circle lies below the centre and the
// generator stops before the tip. The start-up gear's tip circle, tip thickness,
// span and ball stood in the report beside this gear's pitch circle.
TEST_F(OverflowCases, SingleGearWithItsRootBelowTheCentre) {
  Replay("single-root-below-centre.txt", kSingle);
  ExpectLengthsOfThisDesign(report, before, 2.0);
  EXPECT_TRUE(ContainsLines(report, "  d  = 6.000   pitch circle")) << report;
  EXPECT_TRUE(ContainsLines(report, "  da = -   tip circle")) << report;
  EXPECT_TRUE(ContainsLines(report, "  sa = -   tooth thickness at da")) << report;
  ExpectSpans(report, 2.0, {3}, /*computable=*/false);
  EXPECT_TRUE(ContainsLines(report, "  Md = -   over 2 balls Ø - (odd z)")) << report;
  EXPECT_TRUE(ContainsLines(report, "  ! invalid geometry")) << report;
  ExpectNothingExported(services);
}

}  // namespace
}  // namespace kovrex::test
