#pragma once
// A design on a ring calculated as the window calculates it, with what the
// run told the user, ready for its report.

#include <functional>

#include "DesignReport.h"
#include "Presentation.h"
#include "Rings.h"

namespace velmora::testing {

struct ReportedRun : CalcObserver {
  DesignInputs inputs;
  CoreGeometry core;
  WorkingMaterial material;
  DesignResults results;
  ControlTexts texts;
  PresentationState state;
  RunRecord record;

  explicit ReportedRun(const Ring& ring, const std::function<void(DesignInputs&)>& edit = {}) : core(ring.geometry) {
    inputs.core = ring.name;
    texts = CoreFieldTexts(ring);
    if (edit) edit(inputs);
    record.end = RunCalculation(inputs, core, material, results, texts, state, *this);
  }
  void Notice(const Message& m) override { record.messages.push_back(m); }
  void Stop(StopKind, const Message& m, Refresh) override { record.messages.push_back(m); }

  DesignReport Report() const {
    return ComposeReport({inputs, core, *material.row, results, texts, record}, "01.02.2025");
  }
};

}  // namespace velmora::testing
