#pragma once
// A generated core database whose names come in random order (the same order
// on every run), so that a list that places each name in sorted order moves
// half of it per name; every ring is a T106's, which completes the starting
// design.

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "CoreDatabase.h"

namespace velmora::bench {

inline std::string RandomOrderDatabase(int cores) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(cores));
  names.push_back("T106");
  for (int i = 1; i < cores; ++i) {
    std::string name = "R";
    name.append(std::to_string(i)).append("-").append(std::to_string(i % 977));
    names.push_back(std::move(name));
  }
  std::shuffle(names.begin(), names.end(), std::mt19937(200000));
  std::string text;
  text.reserve(static_cast<std::size_t>(cores) * 72);
  for (const std::string& name : names)
    text += CoreDatabase::ComposeEntry(name, "26.9", "14.5", "11.1", "66.7", "61.1");
  return text;
}

}  // namespace velmora::bench
