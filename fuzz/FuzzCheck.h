#pragma once
// What the fuzz targets share: a broken property aborts, which libFuzzer
// reports as a finding.

#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

namespace velmora::fuzz {

// A value as a key line gives it back: up to the first control byte, without
// outer spaces.
inline std::string AsStored(const std::string& typed) {
  std::size_t stop = 0;
  while (stop < typed.size() && static_cast<unsigned char>(typed[stop]) > 0x0D) ++stop;
  const std::string cut = typed.substr(0, stop);
  const std::size_t first = cut.find_first_not_of(' ');
  return first == std::string::npos ? "" : cut.substr(first, cut.find_last_not_of(' ') - first + 1);
}

}  // namespace velmora::fuzz
