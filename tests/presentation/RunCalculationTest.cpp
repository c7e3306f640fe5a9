#include <gtest/gtest.h>

#include <vector>

#include "Cp1251.h"
#include "Presentation.h"

namespace velmora {
namespace {

class Recorder : public CalcObserver {
 public:
  void Notice(const Message& message) override { notices.push_back(message); }
  void Stop(StopKind kind, const Message&, Refresh) override { stops.push_back(kind); }
  std::vector<Message> notices;
  std::vector<StopKind> stops;
};

// The window's result texts, written out rather than taken from the code.
const int kBlanked[] = {1032, 1100, 1037, 1104, 1053, 1106, 1038, 1035, 1054, 1001, 1008, 1110, 1111, 1043, 1105,
                        1107, 1108, 1109, 1131, 1155, 1132, 1156, 1148, 1152, 1010, 1034, 1036, 1039, 1040, 1141};

struct WindowState {
  DesignInputs inputs;
  CoreGeometry core{26.9, 14.5, 11.1, 65.6, 65.0};  // a T106 ring
  WorkingMaterial material;
  DesignResults results;
  ControlTexts texts;
  PresentationState state;
  Recorder observer;

  WindowState() {
    for (const int id : kBlanked) texts[id] = "old";
    texts[1017] = "old";
    state.inductanceFactor = state.permeability = state.acFlux = "old";
    state.tip1037 = state.tip1043 = "old";
  }
  Outcome Go() { return RunCalculation(inputs, core, material, results, texts, state, observer); }
};

TEST(RunCalculation, PresentsACompletedRun) {
  WindowState run;
  ASSERT_EQ(run.Go(), Outcome::Completed);
  EXPECT_TRUE(run.observer.stops.empty());
  for (const int id : kBlanked) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(run.texts.at(id).empty());
    EXPECT_NE(run.texts.at(id), "old");
  }
  EXPECT_NE(run.texts.at(1017), "old");
  EXPECT_EQ(run.state.tip1043.rfind("Амплитуда переменной составляющей индукции "_w, 0), 0u);
  EXPECT_NE(run.state.tip1037, "old");
  EXPECT_NE(run.inputs.Unas, "0.2");  // rds = 1: the computed drop
}

TEST(RunCalculation, AStoppedRunLeavesTheResultsBlankAndTheTooltipsAsTheyWere) {
  WindowState run;
  run.inputs.Umax = "30";  // step-up above the output voltage: no on-time at Umax
  ASSERT_EQ(run.Go(), Outcome::Stopped);
  ASSERT_EQ(run.observer.stops.size(), 1u);
  for (const int id : kBlanked) {
    SCOPED_TRACE(id);
    EXPECT_EQ(run.texts.at(id), "");
  }
  EXPECT_EQ(run.texts.at(1017), "old");
  EXPECT_EQ(run.state.inductanceFactor, "");
  EXPECT_EQ(run.state.permeability, "");
  EXPECT_EQ(run.state.tip1037, "old");
  EXPECT_EQ(run.state.tip1043, "old");
  EXPECT_EQ(run.inputs.Unas, "0.2");
}

}  // namespace
}  // namespace velmora
