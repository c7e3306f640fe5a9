// GetKeyValue on a section name, a key and a text taken from the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "KeyValue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using velmora::GetKeyValue;
  using velmora::SectionEnd;
  FuzzedDataProvider input(data, size);
  const std::string section = input.ConsumeRandomLengthString(24);
  const std::string key = input.ConsumeRandomLengthString(12);
  const std::string text = input.ConsumeRemainingBytesAsString();
  const std::string header = "[" + section + "]";

  for (const auto end : {SectionEnd::AnyBracket, SectionEnd::HeaderLine}) {
    const std::string value = GetKeyValue(text, section, key, end);
    FUZZ_CHECK(value == velmora::fuzz::AsStored(value));
    if (!value.empty()) {
      FUZZ_CHECK(text.find(header) != std::string::npos);
      FUZZ_CHECK(text.find(value) != std::string::npos);
    }

    // A key line right after the header wins over whatever follows, as long
    // as the key can stand on a line of its own.
    const bool lineKey =
        !key.empty() && key.front() != ' ' && key.front() != '\t' && key.find_first_of("\r\n[") == std::string::npos;
    if (lineKey) FUZZ_CHECK(GetKeyValue(header + "\r\n" + key + " = V\r\n" + text, section, key, end) == "V");
  }
  return 0;
}
