#pragma once
// Whole files byte for byte, for what a test puts in place and reads back.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "FileStore.h"

namespace velmora::testing {

// Creates or replaces `file` with exactly these bytes.
inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) ADD_FAILURE() << "cannot write " << file;
}

// The bytes of `file`, or "" when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `prefix` followed by zero bytes up to `size` bytes in all, without writing
// them: a sparse file, so that gigabytes cost no disk and no time.
inline void WriteSparseFile(const std::filesystem::path& file, std::uintmax_t size, std::string_view prefix = {}) {
  WriteFile(file, prefix);
  std::error_code error;
  std::filesystem::resize_file(file, size, error);
  if (error) ADD_FAILURE() << "cannot make " << file << " " << size << " bytes long: " << error.message();
}

// The names in a folder (UTF-8), to show that nothing was left behind.
inline std::set<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(Utf8OfPath(entry.path().filename()));
  return names;
}

}  // namespace velmora::testing
