#pragma once
// A caller's error that nothing can go on from: thrown as `Error` where the
// build has exceptions, the end of the program where it has none (the
// browser's module, which the page then starts again).

#include <cstdlib>
#include <stdexcept>

namespace velmora {

template <class Error = std::invalid_argument>
[[noreturn]] inline void Refuse(const char* why) {
#if defined(__cpp_exceptions)
  throw Error(why);
#else
  static_cast<void>(why);
  std::abort();
#endif
}

}  // namespace velmora
