#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "Cli.h"

int main(int argc, char** argv) {
  // Take the user's locale as the window's toolkit does; no output may
  // depend on it.
  std::setlocale(LC_ALL, "");
  const std::vector<std::string> args(argv + 1, argv + argc);
  return velmora::cli::RunCalc(args, std::cout, std::cerr);
}
