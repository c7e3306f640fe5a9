#pragma once
// A PDF read back as text by pdftotext (poppler-utils, which
// scripts/install-deps.sh installs), page by page in reading order.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "FileBytes.h"
#include "TempFolder.h"

namespace velmora::testing {

// The text of the PDF `file` (UTF-8, pages apart by form feeds), or "" after
// a test failure when it cannot be read.
inline std::string PdfFileText(const std::filesystem::path& file) {
  const std::string command = "pdftotext -layout -enc UTF-8 '" + file.string() + "' - 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run pdftotext";
    return {};
  }
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  const int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << "pdftotext (from poppler-utils) failed: " << text;
  return status == 0 ? text : std::string();
}

// The text of a PDF held in memory.
inline std::string PdfText(std::string_view bytes) {
  const TempFolder folder;
  const std::filesystem::path file = folder.Path() / "read-back.pdf";
  WriteFile(file, bytes);
  return PdfFileText(file);
}

// Spaces and line ends as pdftotext lays the page out do not count.
inline std::string Squeezed(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c != ' ' && c != '\n' && c != '\f') out += c;
  return out;
}

}  // namespace velmora::testing
