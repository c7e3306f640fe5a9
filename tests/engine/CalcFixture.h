#pragma once
// One calculation with a recording observer: every notice and stop in order,
// with the texts the window would show at that moment.

#include <string>
#include <vector>

#include "Calculation.h"
#include "Cp1251.h"
#include "NumberText.h"

namespace velmora::test {

struct Event {
  bool stop = false;
  StopKind kind = StopKind::Validation;
  Message message;
  Refresh refresh = Refresh::BeforeMessage;
  DesignInputs inputs;  // as stored when the event arrived
  ControlTexts texts;
};

class RecordingObserver : public CalcObserver {
 public:
  RecordingObserver(const DesignInputs& inputs, const ControlTexts& texts) : inputs_(inputs), texts_(texts) {}
  void Notice(const Message& message) override { events.push_back({false, {}, message, {}, inputs_, texts_}); }
  void Stop(StopKind kind, const Message& message, Refresh refresh) override {
    events.push_back({true, kind, message, refresh, inputs_, texts_});
  }
  std::vector<Event> events;

 private:
  const DesignInputs& inputs_;
  const ControlTexts& texts_;
};

// The T106 ring of the window's starting design.
inline CoreGeometry T106() {
  CoreGeometry core;
  core.OD = 26.9;
  core.ID = 14.5;
  core.H = 11.1;
  core.Ae = 66.7;
  core.le = 61.1;
  return core;
}

// Catalogue row by its number in the material list, counted from 1.
inline const CoreMaterial& Row(int number) {
  return MaterialCatalogue()[number - 1];
}

// The window's starting values on a T106 ring; change what a test needs, then Run().
struct Calc {
  Calc() = default;
  Calc(const Calc&) = delete;
  Calc& operator=(const Calc&) = delete;

  DesignInputs inputs;
  CoreGeometry core = T106();
  WorkingMaterial material;
  DesignResults results;
  ControlTexts texts;
  RecordingObserver observer{inputs, texts};

  Outcome Run() { return Calculate(inputs, core, material, results, texts, observer); }
  std::string Text(int id) const {
    const auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
  }
};

// The value as printed with the given decimals, to compare with worked examples.
inline std::string Printed(double value, int decimals) {
  return FormatFixed(value, decimals);
}

}  // namespace velmora::test
