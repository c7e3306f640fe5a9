#pragma once
// Running velmora-calc in-process, each test in a fresh current folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Cli.h"
#include "CoreDatabase.h"
#include "DesignFile.h"

namespace velmora::testing_cli {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;  // keeps the order of the keys as printed

inline void WriteFile(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Result {
  int code;
  std::string out, err;
};

inline Result Calc(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = cli::RunCalc(args, out, err);
  return {code, out.str(), err.str()};
}

// One database entry per row of texts (Windows-1251), as the window adds them.
struct RingEntry {
  std::string_view name, od, id, h, ae, le;
};
inline std::string DatabaseText(std::initializer_list<RingEntry> entries) {
  std::string text;
  for (const auto& e : entries) text += CoreDatabase::ComposeEntry(e.name, e.od, e.id, e.h, e.ae, e.le);
  return text;
}

// The test's current folder is a fresh temporary folder, removed afterwards.
class InFreshFolder : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("velmora-calc-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  // A design file with the window's starting values changed by `edit`.
  template <class Edit>
  static std::string Design(const std::string& name, Edit edit) {
    DesignInputs inputs;
    inputs.core = "T106";
    edit(inputs);
    WriteFile(name, ComposeDesignFile(inputs));
    return name;
  }

  fs::path previous_, folder_;
};

}  // namespace velmora::testing_cli
