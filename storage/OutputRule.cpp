/*
 * Decides whether an output may overwrite a path, using a table indexed by OutputKind that gives
 * each kind's extension and the bytes its files start with. OutputFileProblem looks at the path
 * with LookAtPath, reading up to kHeadBytes, and passes standard streams and other non-regular
 * targets without judging them. It then refuses the database, matched by device and inode; a name
 * without the kind's extension; an unreadable file; and a regular file whose head BeginsAs
 * rejects. BeginsAsKind applies the same start test to bytes already in hand.
 */
#include "OutputRule.h"

#include <algorithm>
#include <array>

#include "FileStore.h"
#include "TextCompare.h"

namespace velmora {

namespace {

struct Kind {
  std::string_view extension;
  // Unused slots stay empty views, and BeginsAs never matches an empty start.
  std::array<std::string_view, 3> starts;
  bool text;  // may begin with a byte order mark and white space
  bool anyCase;
};

const Kind& Of(OutputKind kind) {
  // In the order of OutputKind.
  static const Kind kKinds[] = {
      {".csv", {"core,material,"}, true, false},
      {".pdf", {"%PDF-"}, false, false},
      {".html", {"<!doctype html", "<html"}, true, true},
      {".svg", {"<?xml", "<svg", "<!DOCTYPE svg"}, true, false},
      {".png", {std::string_view("\x89PNG\r\n\x1A\n", 8)}, false, false},
      {"", {"[INI_DATA]"}, true, false},
  };
  // The cast indexes the table directly, so each enumerator of OutputKind needs its row at the
  // same position.
  return kKinds[static_cast<int>(kind)];
}

// Enough for a byte order mark, some white space and the longest start.
constexpr std::size_t kHeadBytes = 512;

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && CompareIgnoringCase(text.substr(text.size() - end.size()), end) == 0;
}

bool BeginsAs(std::string_view head, const Kind& kind) {
  if (kind.text) {
    // Only text kinds drop a byte order mark and leading white space; a PDF or PNG must match from
    // byte 0.
    if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
    // On an all-white head, find_first_not_of gives npos, and min turns that into removing
    // everything, so no start can match.
    head.remove_prefix(std::min(head.find_first_not_of(" \t\r\n"), head.size()));
  }
  return std::any_of(kind.starts.begin(), kind.starts.end(), [&](std::string_view start) {
    if (start.empty() || head.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i)
      if (kind.anyCase ? FoldCase(head[i]) != start[i] : head[i] != start[i]) return false;
    return true;
  });
}

}  // namespace

bool BeginsAsKind(std::string_view bytes, OutputKind kind) {
  return BeginsAs(bytes, Of(kind));
}

std::string_view OutputExtension(OutputKind kind) {
  return Of(kind).extension;
}

std::optional<OutputProblem> OutputFileProblem(const std::filesystem::path& file, OutputKind kind,
                                               const std::filesystem::path& database) {
  const Kind& k = Of(kind);
  const PathLook look = LookAtPath(file, kHeadBytes);
  // This returns before the database check, so a stream or device is never compared with the
  // database.
  if (look.kind == PathLook::Kind::StandardStream || look.kind == PathLook::Kind::Other) return std::nullopt;
  if (look.kind != PathLook::Kind::Missing) {
    // Only identity is needed here, so no bytes are read; an unreadable database still has a
    // device and inode to compare.
    const PathLook base = LookAtPath(database, 0);
    const bool isFile = base.kind == PathLook::Kind::Regular || base.kind == PathLook::Kind::Unreadable;
    if (isFile && base.device == look.device && base.inode == look.inode)
      return OutputProblem{OutputRefusal::Database, {}};
  }
  // A design's extension is "", which every name ends in, so this test never refuses a design.
  if (!EndsWithIgnoringCase(Utf8OfPath(file), k.extension)) return OutputProblem{OutputRefusal::WrongExtension, {}};
  switch (look.kind) {
    case PathLook::Kind::Unreadable:
      return OutputProblem{OutputRefusal::Unreadable, look.reason};
    case PathLook::Kind::Regular:
      // An empty existing file is accepted for every kind.
      if (look.head.empty() || BeginsAs(look.head, k)) return std::nullopt;
      return OutputProblem{OutputRefusal::OtherKind, {}};
    default:
      return std::nullopt;
  }
}

}  // namespace velmora
