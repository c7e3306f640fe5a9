// The adviser's section of the settings file: whatever a text parses to is
// written and reads back unchanged, alone and after a design, and settings
// made up from the input bytes read back as written or as their defaults.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DesignFile.h"
#include "FuzzCheck.h"
#include "SettingsFile.h"

namespace {

using velmora::AdviserSettings;
using velmora::ComposeAdviserSection;
using velmora::DesignInputs;
using velmora::kAdviserFieldLimit;
using velmora::ParseAdviserSection;

// The texts of the fields, the same member of any two settings.
std::vector<std::string*> Texts(AdviserSettings& s) {
  return {&s.maxRings,    &s.frequency.from, &s.frequency.to,     &s.frequency.step,    &s.ripple.from, &s.ripple.to,
          &s.ripple.step, &s.maxFill.value,  &s.minMuRatio.value, &s.minLpkRatio.value, &s.maxDT.value, &s.maxOD.value};
}
std::vector<int*> Switches(AdviserSettings& s) {
  return {&s.frequency.on, &s.ripple.on, &s.maxFill.on, &s.minMuRatio.on, &s.minLpkRatio.on, &s.maxDT.on, &s.maxOD.on};
}
std::vector<std::vector<std::string>*> Lists(AdviserSettings& s) {
  return {&s.materialsOff, &s.hiddenColumns};
}

// A text as the section stores it: up to its first control byte, to the
// field's limit, without outer spaces.
std::string Stored(const std::string& typed) {
  return velmora::fuzz::AsStored(typed.substr(0, kAdviserFieldLimit));
}

// The names of a list that read back, as they read back.
std::vector<std::string> StoredList(const std::vector<std::string>& items) {
  std::vector<std::string> kept;
  for (const std::string& item : items) {
    const std::string name = velmora::fuzz::AsStored(item);
    if (!name.empty() && name.find(';') == std::string::npos) kept.push_back(name);
  }
  return kept;
}

// `settings` reads back from its section alone and after the design of
// `inputs`, and that design reads back as before.
void CheckRoundTrip(const AdviserSettings& settings, const DesignInputs& inputs) {
  const std::string section = ComposeAdviserSection(settings);
  FUZZ_CHECK(ParseAdviserSection(section) == settings);
  FUZZ_CHECK(section.empty() == (settings == AdviserSettings{}));

  FUZZ_CHECK(velmora::UnwritableKey(inputs).empty());
  const std::string design = velmora::ComposeDesignFile(inputs);
  const std::string file = design + section;
  FUZZ_CHECK(ParseAdviserSection(file) == settings);
  DesignInputs read;
  velmora::ParseDesignFile(file, read);
  FUZZ_CHECK(velmora::ComposeDesignFile(read) == design);
}

// A piece of text repeated to within 8 bytes of the field's limit, either
// side, so that values at and past the limit come up.
std::string ConsumeLongText(FuzzedDataProvider& input) {
  std::string piece = input.ConsumeRandomLengthString(16);
  if (piece.empty()) piece = "5";
  const std::size_t size = kAdviserFieldLimit - 8 + input.ConsumeIntegralInRange<std::size_t>(0, 16);
  std::string text;
  while (text.size() < size) text += piece;
  text.resize(size);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  DesignInputs design;
  velmora::ParseDesignFile(text, design);
  AdviserSettings parsed = ParseAdviserSection(text);
  for (std::string* field : Texts(parsed)) FUZZ_CHECK(field->size() <= kAdviserFieldLimit);
  for (int* on : Switches(parsed)) FUZZ_CHECK(*on == 0 || *on == 1);
  CheckRoundTrip(parsed, design);

  // Made-up settings: each text reads back as stored or, refused, as its
  // default; each switch as set or as its default; the lists as they store.
  FuzzedDataProvider input(data, size);
  AdviserSettings made;
  const auto texts = Texts(made);
  for (std::string* field : texts) *field = input.ConsumeRandomLengthString(16);
  // Now and then one of them long: scanning a file of several such costs the
  // fuzzer dearly.
  if (input.ConsumeIntegralInRange(0, 7) == 7)
    *texts[input.ConsumeIntegralInRange<std::size_t>(0, texts.size() - 1)] = ConsumeLongText(input);
  for (int* on : Switches(made)) *on = input.ConsumeIntegralInRange(-1, 2);
  for (std::vector<std::string>* list : Lists(made)) {
    list->resize(input.ConsumeIntegralInRange(0, 4));
    for (std::string& item : *list) item = input.ConsumeRandomLengthString(16);
  }
  AdviserSettings read = ParseAdviserSection(ComposeAdviserSection(made));
  AdviserSettings d;
  const auto readTexts = Texts(read), defaultTexts = Texts(d);
  for (std::size_t i = 0; i < texts.size(); ++i)
    FUZZ_CHECK(*readTexts[i] == Stored(*texts[i]) || *readTexts[i] == *defaultTexts[i]);
  const auto madeSwitches = Switches(made), readSwitches = Switches(read), defaultSwitches = Switches(d);
  for (std::size_t i = 0; i < madeSwitches.size(); ++i)
    FUZZ_CHECK(*readSwitches[i] == *madeSwitches[i] || *readSwitches[i] == *defaultSwitches[i]);
  const auto madeLists = Lists(made), readLists = Lists(read);
  for (std::size_t i = 0; i < madeLists.size(); ++i) FUZZ_CHECK(*readLists[i] == StoredList(*madeLists[i]));
  CheckRoundTrip(read, design);
  return 0;
}
