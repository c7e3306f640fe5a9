#pragma once
// Running velmora-calc in-process, each test in a fresh current folder.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"
#include "DatabaseText.h"
#include "DesignFile.h"
#include "FileBytes.h"
#include "Rings.h"
#include "TempFolder.h"

namespace velmora::testing_cli {

// The shared test support comes along with `using namespace testing_cli`.
using namespace velmora::testing;

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;  // keeps the order of the keys as printed

struct Result {
  int code;
  std::string out, err;
};

inline Result Calc(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = cli::RunCalc(args, out, err);
  return {code, out.str(), err.str()};
}

// The test's current folder is a fresh temporary folder, removed afterwards.
class InFreshFolder : public InTempFolder {
 protected:
  // A design file with the window's starting values changed by `edit`.
  template <class Edit>
  static std::string Design(const std::string& name, Edit edit) {
    DesignInputs inputs;
    inputs.core = kT106.name;
    edit(inputs);
    WriteFile(name, ComposeDesignFile(inputs));
    return name;
  }
};

}  // namespace velmora::testing_cli
