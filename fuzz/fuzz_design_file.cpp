// Design files: whatever a text parses to can be written and reads back
// unchanged, and so do inputs made up from the input bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "DesignFile.h"
#include "FuzzCheck.h"

namespace {

using velmora::DesignInputs;

// An option's text as the file gives it back: an empty one is the default.
std::string StoredOption(const std::string& text, const std::string& byDefault) {
  return text.empty() ? byDefault : text;
}

// `a` as read back from the file of `b`: the stack is stored as a whole
// number, the options' switches as 0 or 1.
bool SameStoredFields(const DesignInputs& a, const DesignInputs& b) {
  const DesignInputs defaults;
  return a.core == b.core && a.mater == b.mater && a.chopper == b.chopper && a.F == b.F && a.j == b.j &&
         a.rds == b.rds && a.Rds == b.Rds && a.Unas == b.Unas && a.Umin == b.Umin && a.Umax == b.Umax && a.U2 == b.U2 &&
         a.I2 == b.I2 && a.Irip == b.Irip && a.Ud == b.Ud && a.dprov == b.dprov && a.use_D == b.use_D &&
         a.rings == velmora::StoredRings(b.rings) && a.ALtol == StoredOption(b.ALtol, defaults.ALtol) &&
         a.Ta == StoredOption(b.Ta, defaults.Ta) && a.tsw == StoredOption(b.tsw, defaults.tsw) &&
         a.acloss == (b.acloss != 0) && a.lossfit == (b.lossfit != 0);
}

void CheckRoundTrip(const DesignInputs& inputs) {
  FUZZ_CHECK(velmora::UnwritableKey(inputs).empty());
  const std::string composed = velmora::ComposeDesignFile(inputs);
  DesignInputs read;
  velmora::ParseDesignFile(composed, read);
  FUZZ_CHECK(SameStoredFields(read, inputs));
  FUZZ_CHECK(velmora::ComposeDesignFile(read) == composed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  DesignInputs parsed;
  velmora::ParseDesignFile(text, parsed);
  CheckRoundTrip(parsed);
  FUZZ_CHECK(parsed.rings.find_first_not_of("0123456789") == std::string::npos && parsed.rings != "0");
  FUZZ_CHECK(!parsed.Ta.empty() && (parsed.acloss == 0 || parsed.acloss == 1));
  const std::string name =
      velmora::ComposeDesignFileName(parsed.core, parsed.mater, parsed.F, parsed.Umin, parsed.U2, parsed.I2);
  FUZZ_CHECK(name.size() >= 4 && name.compare(name.size() - 4, 4, ".sav") == 0);
  for (const char c : name) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F && c != '\x98');

  FuzzedDataProvider input(data, size);
  DesignInputs made;
  for (auto* field : {&made.core, &made.mater, &made.F, &made.j, &made.Rds, &made.Unas, &made.Umin, &made.Umax,
                      &made.U2, &made.I2, &made.Irip, &made.Ud, &made.dprov})
    *field = velmora::fuzz::AsStored(input.ConsumeRandomLengthString(32));  // as the file can hold it
  made.chopper = input.ConsumeIntegral<int>();
  made.rds = input.ConsumeIntegral<int>();
  made.use_D = input.ConsumeIntegral<int>();
  made.rings = input.ConsumeRandomLengthString(12);  // any text: the file stores a whole number of rings
  for (auto* option : {&made.ALtol, &made.Ta, &made.tsw})
    *option = velmora::fuzz::AsStored(input.ConsumeRandomLengthString(12));
  made.acloss = input.ConsumeIntegral<int>();
  made.lossfit = input.ConsumeIntegral<int>();
  CheckRoundTrip(made);
  return 0;
}
