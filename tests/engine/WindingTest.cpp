#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numeric>

#include "CalcFixture.h"
#include "Winding.h"
#include "WireTable.h"

namespace velmora {
namespace {

using test::Calc;
using test::Printed;

DesignResults LaidOut(const CoreGeometry& core, int wire) {
  DesignResults r;
  r.wire = wire;
  LayWinding(core, r);
  return r;
}

TEST(WindingLayout, LayersOfTheWorkedExample) {
  CoreGeometry core = test::T106();
  core.rings = 1;
  const DesignResults r = LaidOut(core, 48);
  EXPECT_EQ(Printed(r.pitch, 5), "1.32825");
  const int counts[] = {0, 31, 24, 18, 12, 5, 0};
  const char* lengths[] = {"34.6000", "39.9130", "42.5695", "47.8825", "50.5390", "55.8520", "0.0000"};
  ASSERT_EQ(r.layers.size(), 7u);
  for (std::size_t s = 0; s < r.layers.size(); ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(r.layers[s].count, counts[s]);
    EXPECT_EQ(Printed(r.layers[s].turn_len, 4), lengths[s]);
  }
  EXPECT_EQ(r.Nfit, 90);
}

TEST(WindingLayout, NarrowHoles) {
  const double p = 1.15 * WireTable()[48].insulated;
  struct Case {
    const char* name;
    double ID;
    int Nfit;
    std::size_t layers;  // with entry 0 and the terminator
  };
  const Case cases[] = {
      {"one pitch and a half: one wire", 1.5 * p, 1, 3},
      {"exactly one pitch: an empty layer", p, 0, 3},
      {"less than a pitch: no layer", 0.9 * p, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoreGeometry core = test::T106();
    core.ID = c.ID;
    const DesignResults r = LaidOut(core, 48);
    EXPECT_EQ(r.Nfit, c.Nfit);
    ASSERT_EQ(r.layers.size(), c.layers);
    EXPECT_EQ(r.layers.back().count, 0);
    EXPECT_EQ(r.layers.back().turn_len, 0);
  }
}

TEST(WindingLayout, TheTableGrowsPastNinetyEightLayers) {
  CoreGeometry core = test::T106();
  core.ID = 40;
  core.OD = 60;
  const DesignResults r = LaidOut(core, 0);
  EXPECT_GT(r.layers.size(), 200u);
  const int sum = std::accumulate(r.layers.begin(), r.layers.end(), 0,
                                  [](int total, const WindingLayer& layer) { return total + layer.count; });
  EXPECT_EQ(r.Nfit, sum);
  EXPECT_EQ(r.layers.back().turn_len, 0);
}

TEST(WindingLayout, PassesUpToNfitFit) {
  DesignResults r;
  r.Nfit = 90;
  struct Case {
    int N, Ns;
    bool fits;
  };
  for (const Case& c : {Case{45, 2, true}, Case{91, 1, false}, Case{0, 1, true}, Case{INT_MAX, 3, false}}) {
    SCOPED_TRACE(c.N);
    r.N = c.N;
    r.Ns = c.Ns;
    EXPECT_EQ(WindingFits(r), c.fits);
  }
  EXPECT_EQ(r.passes, INT_MAX);
}

TEST(WireChoice, AutomaticStrandsCarryTheRippleInTheSkinDepth) {
  struct Case {
    double F, Iac;
    int wire, Ns;
  };
  // Irms 10 A, Iac 6 A, j 5 A/mm²: Aneed 3.2 mm²; without ripple the first choice stands.
  const Case cases[] = {{100, 6, 55, 2}, {400, 6, 48, 4}, {400, 0, 55, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.F << " kHz, Iac " << c.Iac);
    const WireChoice choice = ChooseWireAutomatically(3.2, c.Iac, 5, SkinDepth(c.F));
    EXPECT_EQ(choice.wire, c.wire);
    EXPECT_EQ(choice.Ns, c.Ns);
  }
  EXPECT_EQ(Printed(SkinDepth(100), 5), "0.20871");
  EXPECT_EQ(Printed(ChooseWireAutomatically(3.2, 6, 5, SkinDepth(100)).Aeff, 5), "0.81389");
}

TEST(WireChoice, AutomaticLoopEndsOnAnyRequirement) {
  const double delta = SkinDepth(100);
  EXPECT_EQ(ChooseWireAutomatically(NAN, NAN, 5, delta).Ns, 1);
  EXPECT_EQ(ChooseWireAutomatically(3.2, INFINITY, 5, delta).Ns, INT_MAX);
  EXPECT_EQ(ChooseWireAutomatically(INFINITY, 1, 5, delta).Ns, INT_MAX);
  EXPECT_GE(ChooseWireAutomatically(1e12, 1e12, 1, delta).Ns, 1);
}

TEST(WireChoice, DesiredWireDropsAFractionUpToATenth) {
  struct Case {
    double Nr;
    int Ns;
  };
  for (const Case& c : {Case{2.2, 2}, Case{2.21, 3}, Case{1.1, 1}, Case{1, 1}, Case{1.5, 2}, Case{INFINITY, INT_MAX}}) {
    SCOPED_TRACE(c.Nr);
    EXPECT_EQ(StrandsOfDesiredWire(c.Nr), c.Ns);
  }
}

TEST(WireChoice, DesiredDiameterIsLimitedOrReplacedByAStandardSize) {
  struct Case {
    const char* typed;
    std::string_view notice;  // empty: none
    const char* shown;        // while the notice is open
    const char* after;
    double dw;
  };
  const Case cases[] = {
      {"1.06", "", "", "1.06", 1.06},
      {"2", "", "", "1.500", 1.5},
      {"1,07", "Указанный желаемый диаметр первичной обмотки 1.07 заменен на ближайший стандартный диаметр 1.08"_w,
       "1.07", "1.080", 1.08},
      {"0", "Указанный желаемый диаметр первичной обмотки 0.00 заменен на ближайший стандартный диаметр 0.06"_w, "0",
       "0.063", 0.063},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Calc calc;
    calc.inputs.use_D = 1;
    calc.inputs.dprov = c.typed;
    calc.Run();
    EXPECT_EQ(calc.inputs.dprov, c.after);
    EXPECT_EQ(calc.results.dw, c.dw);
    const auto& events = calc.observer.events;
    if (c.notice.empty()) {
      EXPECT_TRUE(events.empty() || events[0].stop);
      continue;
    }
    ASSERT_FALSE(events.empty());
    EXPECT_FALSE(events[0].stop);
    EXPECT_EQ(events[0].message.caption, "Внимание!"_w);
    EXPECT_EQ(events[0].message.text, c.notice);
    // The field is rewritten after the box is closed; a second run has nothing to replace.
    EXPECT_EQ(events[0].inputs.dprov, c.shown);
    Calc again;
    again.inputs.use_D = 1;
    again.inputs.dprov = calc.inputs.dprov;
    again.Run();
    EXPECT_TRUE(again.observer.events.empty() || again.observer.events[0].stop);
    EXPECT_EQ(again.results.dw, c.dw);
  }
}

TEST(WireChoice, DesiredWireTakesStrandsForDensityAndRipple) {
  Calc calc;
  calc.inputs.use_D = 1;
  calc.inputs.dprov = "1.08";
  ASSERT_EQ(calc.Run(), Outcome::Completed);
  // Aneed 2.6511 mm² over 0.916088 mm² is 2.89 strands: more than a tenth over 2.
  EXPECT_EQ(calc.results.Ns, 3);
  EXPECT_EQ(calc.results.Acu, 3 * 0.916088);
}

TEST(FitCheck, AWindingThatDoesNotFitStopsAfterARefresh) {
  Calc calc;
  calc.inputs.use_D = 1;
  calc.inputs.dprov = "1.07";
  calc.core = {12, 5, 10, 40, 25};  // a thick ring with a small hole
  EXPECT_EQ(calc.Run(), Outcome::Stopped);
  const auto& events = calc.observer.events;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_FALSE(events[0].stop);
  const auto& e = events[1];
  EXPECT_EQ(e.kind, StopKind::NoFit);
  EXPECT_EQ(e.refresh, Refresh::BeforeMessage);
  EXPECT_EQ(e.message.caption, "Внимание!"_w);
  EXPECT_EQ(e.message.text,
            "Расчеты прерваны.\nНевозможно разместить такое количество провода в окне магнитопровода.\n"
            "   1. Выберите сердечник большего размера.\n   2. Увеличьте число магнитопроводов в пакете."_w);
  // What the stages wrote before stays on show: the replaced diameter, stack and ripple texts.
  EXPECT_EQ(e.inputs.dprov, "1.080");
  EXPECT_EQ(e.texts.at(ctl::kAn), "19.6");
  EXPECT_EQ(e.texts.count(ctl::kVe), 1u);
  EXPECT_FALSE(e.texts.at(ctl::kRippleUmin).empty());
  EXPECT_FALSE(e.texts.at(ctl::kRippleUmax).empty());
  EXPECT_GT(calc.results.passes, calc.results.Nfit);
}

}  // namespace
}  // namespace velmora
