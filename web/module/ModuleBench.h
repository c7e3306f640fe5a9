#pragma once
// What the module's speed is measured on, natively (bench/) and in the
// browser or node ("bench" command) alike, so that the two time the same
// code: one calculation as the window runs it, and the search of a database.

#include <memory>

#include "CoreDatabase.h"

namespace velmora::web {

// The window's starting design on a T106 ring, from its texts to its result
// texts, as "Рассчитать!" runs it.
class CalculationWork {
 public:
  CalculationWork();
  ~CalculationWork();
  // True when the design completed.
  bool Run();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The starting design on every core of `db`, every material and stacks of 1
// to 3 rings, on the calling thread alone as in the browser, and ranked by
// the total loss.
class SearchWork {
 public:
  explicit SearchWork(const CoreDatabase& db);
  ~SearchWork();
  // The designs that completed.
  std::size_t Run();
  std::size_t Designs() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace velmora::web
