#pragma once
// Tests that touch files run in a fresh temporary folder, most of them with it
// as the current folder, as the program uses bare file names.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace velmora::testing {

// A new empty folder under the temporary folder, removed with everything in
// it afterwards. Permissions a test took from its folders are given back
// first, so that read-only and unreadable cases clean up too.
class TempFolder {
 public:
  TempFolder() {
#ifdef _WIN32
    // No mkdtemp: a random name, taken by the first that makes it.
    std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      auto name = std::filesystem::temp_directory_path() / ("velmora-test-" + std::to_string(random()));
      if (std::filesystem::create_directory(name)) path_ = name;
    }
    if (path_.empty()) throw std::runtime_error("cannot make a temporary folder");
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::system_category(), "cannot make a temporary folder");
    path_ = pattern;
#endif
  }
  ~TempFolder() {
    Unlock(path_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const {
    return path_;
  }

 private:
  // Only real folders: a link may lead out of the temporary folder.
  static void Unlock(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
      if (entry.symlink_status(ignored).type() == std::filesystem::file_type::directory) Unlock(entry.path());
  }

  std::filesystem::path path_;
};

// A TempFolder that is the current folder while it lives; the previous
// current folder comes back before it is removed.
class TempCurrentFolder {
 public:
  TempCurrentFolder() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(folder_.Path()); }
  ~TempCurrentFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  TempCurrentFolder(const TempCurrentFolder&) = delete;
  TempCurrentFolder& operator=(const TempCurrentFolder&) = delete;

  const std::filesystem::path& Path() const { return folder_.Path(); }

 private:
  std::filesystem::path previous_;
  TempFolder folder_;
};

// A test whose current folder is a fresh temporary folder.
class InTempFolder : public ::testing::Test {
 protected:
  const std::filesystem::path& Folder() const { return folder_.Path(); }

 private:
  TempCurrentFolder folder_;
};

}  // namespace velmora::testing
