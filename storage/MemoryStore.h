#pragma once
// The browser's files: no operating system, only the files the page hands in
// by name, whole, and what storage wrote or removed since the page last took
// its changes. FileStore.h's calls work on these (FileStoreWeb.cpp); a path
// names the file its normal form spells ("./a.sav" and "a.sav" are one).

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::memory_store {

// The page's copy of a file, whole; nullopt: the page's store has none, and
// neither has this one from now on. Not a change to hand back.
void Put(const std::string& name, std::optional<std::string> bytes);

// Removes a file as a command's change, handed back with the next Take.
void Remove(const std::string& name);

// The files written since the last Take, each with its last bytes, and the
// ones removed since and not written again; both by name, in name order.
struct Changes {
  std::map<std::string, std::string> written;
  std::vector<std::string> removed;
};
Changes TakeChanges();

// Every file and change gone: a new page.
void Clear();

}  // namespace velmora::memory_store
