#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "FileStore.h"
#include "TextCompare.h"

namespace velmora::cli {

namespace {

struct Kind {
  const char* extension;
  const char* name;  // for the message
  std::array<std::string_view, 3> starts;
  bool text;  // may begin with a byte order mark and white space
  bool anyCase;
};

const Kind& Of(OutputKind kind) {
  static const Kind kKinds[] = {
      {".svg", "an SVG image", {"<?xml", "<svg", "<!DOCTYPE svg"}, true, false},
      {".pdf", "a PDF document", {"%PDF-"}, false, false},
      {".html", "an HTML page", {"<!doctype html", "<html"}, true, true},
  };
  return kKinds[static_cast<int>(kind)];
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && CompareIgnoringCase(text.substr(text.size() - end.size()), end) == 0;
}

bool BeginsAs(std::string_view head, const Kind& kind) {
  if (kind.text) {
    if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
    head.remove_prefix(std::min(head.find_first_not_of(" \t\r\n"), head.size()));
  }
  for (const std::string_view start : kind.starts) {
    if (start.empty() || head.size() < start.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < start.size() && same; ++i)
      same = kind.anyCase ? FoldCase(head[i]) == start[i] : head[i] == start[i];
    if (same) return true;
  }
  return false;
}

std::string Quoted(const std::string& file) {
  return "\"" + file + "\"";
}

}  // namespace

std::optional<std::string> OutputFileProblem(const std::string& file, OutputKind kind) {
  const Kind& k = Of(kind);
  struct stat st {};
  const bool exists = ::stat(file.c_str(), &st) == 0;  // through symbolic links: their target is written
  // The file behind the standard output or error is written straight, whatever it is.
  if (exists && (!S_ISREG(st.st_mode) || StandardStreamOf(st) >= 0)) return std::nullopt;
  if (!EndsWithIgnoringCase(file, k.extension)) return Quoted(file) + " does not end in " + k.extension;
  if (!exists) return std::nullopt;

  // O_NONBLOCK: should a FIFO have taken the file's place meanwhile, it is
  // not waited for.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;  // gone meanwhile
    return Quoted(file) + " is there but cannot be read to see what it holds (" + std::strerror(errno) +
           "); choose another file";
  }
  std::array<char, 512> buffer{};
  std::size_t got = 0;
  int readError = 0;
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  while (regular && got < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readError = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (readError != 0)
    return Quoted(file) + " is there but cannot be read to see what it holds (" + std::strerror(readError) +
           "); choose another file";
  if (!regular || got == 0 || BeginsAs(std::string_view(buffer.data(), got), k)) return std::nullopt;
  return Quoted(file) + " is there and is not " + k.name + "; only " + k.name +
         " is replaced: choose another file, or remove it first";
}

}  // namespace velmora::cli
