#include "CoreDatabase.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "CallerError.h"
#include "KeyValue.h"
#include "NumberText.h"
#include "TextCompare.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

// A version this fresh may be a writer's between two of its writes.
constexpr auto kQuiet = std::chrono::milliseconds(100);
// A version that stays this long is the file, however it ends.
constexpr auto kSettled = std::chrono::seconds(1);
constexpr auto kRetry = std::chrono::milliseconds(10);

bool HasBracket(std::string_view text) {
  return text.find_first_of("[]") != std::string_view::npos;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Calls `visit(open, close)` for each entry of the listing, with the
// positions of its "[" and its "]" (npos for the "[" that no "]" closes, which
// ends the listing); stops early when `visit` returns false.
template <class Visit>
void ForEachListed(std::string_view text, Visit visit) {
  std::size_t pos = 0;
  while ((pos = text.find('[', pos)) != std::string_view::npos) {
    const std::size_t close = text.find(']', pos + 1);
    if (!visit(pos, close) || close == std::string_view::npos) return;
    pos = close;
  }
}

// Cuts the entry the listing lists first under `name`; false when none is listed.
bool CutListed(std::string& text, std::string_view name) {
  bool cut = false;
  ForEachListed(text, [&](std::size_t open, std::size_t close) {
    if (close == std::string::npos || std::string_view(text).substr(open + 1, close - open - 1) != name) return true;
    const std::size_t end = text.find('[', close);
    text.erase(open, end == std::string::npos ? std::string::npos : end - open);
    cut = true;
    return false;
  });
  return cut;
}

// Shared by the database and its index, which differ only in where the
// lookup of a name starts.
template <class Lookup>
void ReadRingValues(Lookup value, ControlTexts& texts, CoreGeometry& ring) {
  struct Field {
    int id;
    std::string_view key;
    double CoreGeometry::*value;
  };
  static constexpr Field kFields[] = {
      {ctl::kOD, "OD", &CoreGeometry::OD}, {ctl::kID, "ID", &CoreGeometry::ID}, {ctl::kH, "H", &CoreGeometry::H},
      {ctl::kAe, "Ae", &CoreGeometry::Ae}, {ctl::kLe, "le", &CoreGeometry::le},
  };
  for (const Field& f : kFields) {
    std::string& text = texts[f.id] = value(f.key);
    ReplaceCommas(text);
    ring.*f.value = ParseLeadingDouble(text);
  }
}

}  // namespace

CoreDatabase::CoreDatabase(std::filesystem::path file) : file_(std::move(file)) {}

CoreDatabase::LoadResult CoreDatabase::Load() {
  ReadError error{};
  bool steady = true;
  if (!Read(&error, &steady)) {
    switch (error.kind) {
      case ReadError::Kind::Missing:
        fileState_ = FileState::Absent;
        known_ = FileMark{};
        return {LoadStatus::Missing, error.reason, true, error.system};
      case ReadError::Kind::NotRegular:
        fileState_ = FileState::NotLoaded;
        return {LoadStatus::NotRegular, error.reason};
      case ReadError::Kind::TooLarge:
        fileState_ = FileState::NotLoaded;
        return {LoadStatus::TooLarge, error.reason};
      case ReadError::Kind::Unreadable:
        break;
    }
    fileState_ = FileState::NotLoaded;
    return {LoadStatus::Unreadable, error.reason, true, error.system};
  }
  if (const UnicodeForm form = DetectUnicodeForm(text_); form != UnicodeForm::None) {
    text_.clear();
    fileState_ = FileState::NotCp1251;
    return {LoadStatus::NotCp1251, {}, steady, SystemErrorKind::Other, form};
  }
  // Every change rewrites the file: one that cannot be written is read-only.
  if (!IsWritableFile(file_)) return {LoadStatus::ReadOnly, {}, steady};
  fileState_ = FileState::Whole;
  return {LoadStatus::Loaded, {}, steady};
}

bool CoreDatabase::Read(ReadError* error, bool* steady) {
  ReadError failure{};
  bool whole = false;
  auto bytes = ReadSteadily(failure, Clock::now() + kWait, whole);
  if (steady) *steady = whole;
  if (!bytes) {
    if (error) *error = std::move(failure);
    return false;
  }
  // Whole, NUL bytes included: entries after a NUL are listed and kept.
  text_ = std::move(*bytes);
  fileState_ = FileState::ReadOnly;
  known_ = MarkOf(text_);
  return true;
}

bool CoreDatabase::EndsAtEntryEnd(std::string_view text) {
  if (text.empty()) return false;  // truncated, and perhaps not written yet
  const std::size_t open = text.rfind('[');
  if (open == std::string_view::npos) return true;  // no entry to be cut
  const std::size_t close = text.find(']', open);
  if (close == std::string_view::npos) return false;
  const std::size_t lineEnd = text.find_last_of("\r\n");
  if (lineEnd == std::string_view::npos || lineEnd < close) return false;  // still on the name's line
  if (lineEnd + 1 == text.size()) return true;
  const std::string_view last = text.substr(lineEnd + 1);
  const std::size_t equals = last.find('=');
  return equals != std::string_view::npos && last.find_first_not_of(' ', equals + 1) != std::string_view::npos;
}

std::optional<std::string> CoreDatabase::ReadSteadily(ReadError& error, Deadline deadline, bool& steady) const {
  std::optional<FileStamp> seen;  // the version read last, and since when
  Clock::time_point seenSince;
  std::optional<std::string> lastWhole;  // the last read of one version, not empty
  for (;;) {
    FileStamp stamp;
    bool unchanged = false;
    std::optional<std::string> bytes = ReadWholeFile(file_, &error, kSizeLimit, &stamp, &unchanged);
    steady = true;
    if (!bytes) return bytes;
    const auto now = Clock::now();
    if (unchanged && !bytes->empty()) lastWhole = *bytes;
    if (unchanged) {
      if (seen != stamp) {
        seen = stamp;
        seenSince = now;
      }
      // How long the version has been there: since it was modified, or at
      // least since it was first read here (a modification time in the
      // future tells nothing).
      const auto age = std::max<Clock::duration>(
          std::chrono::system_clock::now().time_since_epoch() - std::chrono::nanoseconds(stamp.modified),
          now - seenSince);
      // What was last read or written here needs no waiting: nothing is lost by it.
      if (age >= kSettled || (age >= kQuiet && EndsAtEntryEnd(*bytes)) || (known_ && MarkOf(*bytes) == *known_))
        return bytes;
    }
    if (now >= deadline) {
      steady = false;
      return lastWhole ? lastWhole : bytes;
    }
    PauseFor(kRetry);
  }
}

void CoreDatabase::ReadRing(std::string_view name, ControlTexts& texts, CoreGeometry& ring) const {
  ReadRingValues([&](std::string_view key) { return Value(name, key); }, texts, ring);
}

std::vector<std::string> CoreDatabase::EntryNames() const {
  std::vector<std::string> names;
  ForEachListed(text_, [&](std::size_t open, std::size_t close) {
    names.push_back(close == std::string::npos ? std::string() : text_.substr(open + 1, close - open - 1));
    return true;
  });
  return names;
}

std::string CoreDatabase::Value(std::string_view name, std::string_view key) const {
  return GetKeyValue(text_, name, key, SectionEnd::AnyBracket);
}

namespace {

// Texts are keyed by a polynomial hash modulo the prime 2^61 - 1, taken from
// the last byte to the first, so that the hashes of all the tails of a name
// come in one pass from its end.
constexpr std::uint64_t kHashPrime = (std::uint64_t{1} << 61) - 1;
constexpr std::uint64_t kHashBase = 1'000'003;

std::uint64_t HashStep(std::uint64_t hash, char byte) {
  __extension__ using Wide = unsigned __int128;
  const Wide product = static_cast<Wide>(hash) * kHashBase + static_cast<unsigned char>(byte) + 1;
  std::uint64_t folded = static_cast<std::uint64_t>(product & kHashPrime) + static_cast<std::uint64_t>(product >> 61);
  while (folded >= kHashPrime) folded -= kHashPrime;
  return folded;
}

}  // namespace

CoreDatabase::Index::Key CoreDatabase::Index::KeyOf(std::string_view name) {
  std::uint64_t hash = 0;
  for (auto it = name.rbegin(); it != name.rend(); ++it) hash = HashStep(hash, *it);
  return {hash, name.size()};
}

CoreDatabase::Index::Index(const CoreDatabase& db) : text_(db.text_) {
  // GetKeyValue takes the first "[name]" of the text. Each "[" of the text
  // either opens a listed entry or stands inside a listed name, so the first
  // "[name]" is the first listed entry of that name, or a "[" inside an
  // earlier name whose remaining bytes are that name. Within one name, only
  // its last "[" is followed by a text without "[": those texts, one per
  // name, are all that plain names need. The other "[" are kept, for the rare
  // lookup of a name that holds "[", each hashed in constant time on one
  // pass from the name's end.
  brackets_.reserve(static_cast<std::size_t>(std::ranges::count(text_, '[')));  // pages untouched unless used
  ForEachListed(text_, [&](std::size_t open, std::size_t close) {
    if (close == std::string_view::npos) return false;
    const std::size_t first = brackets_.size();
    std::optional<Bracket> last;
    std::uint64_t hash = 0;
    for (std::size_t at = close; at-- > open;) {
      if (text_[at] == '[') {
        if (!last)
          last = Bracket{at, hash};
        else {
          if (brackets_.size() == first) brackets_.push_back(*last);
          brackets_.push_back({at, hash});
        }
      }
      hash = HashStep(hash, text_[at]);
    }
    plain_.emplace(Key{last->hash, close - last->at - 1}, last->at);
    if (brackets_.size() > first) bracketed_.push_back({close, first, brackets_.size() - first});
    return true;
  });
}

const CoreDatabase::Index::Starts& CoreDatabase::Index::StartsOf(std::size_t brackets) const {
  if (brackets == 0) return plain_;
  const ThreadLock::Held held(lock_);
  const auto [it, made] = byBrackets_.try_emplace(brackets);
  if (made) {
    // In text order, so that the first "[" of each key stays. Each name
    // gives at most one; all of them together are no more than its "[".
    for (const BracketedName& name : bracketed_) {
      if (name.count <= brackets) continue;
      const Bracket& b = brackets_[name.first + brackets];
      it->second.emplace(Key{b.hash, name.close - b.at - 1}, b.at);
    }
  }
  return it->second;  // never removed, and a map's elements stay where they are
}

std::optional<std::size_t> CoreDatabase::Index::Find(std::string_view name) const {
  const Starts& starts = StartsOf(static_cast<std::size_t>(std::ranges::count(name, '[')));
  const auto found = starts.find(KeyOf(name));
  if (found == starts.end()) return std::nullopt;  // no "[name]" anywhere: its key would be there
  // Two texts with one key are next to impossible; the plain search then
  // answers instead.
  if (text_.substr(found->second + 1, name.size()) != name) {
    const std::size_t at = text_.find(SectionHeader(name));
    return at == std::string_view::npos ? std::nullopt : std::optional(at);
  }
  return found->second;
}

std::string CoreDatabase::Index::Value(std::string_view name, std::string_view key) const {
  const std::optional<std::size_t> at = Find(name);
  return at ? GetKeyValue(text_.substr(*at), name, key, SectionEnd::AnyBracket) : std::string();
}

void CoreDatabase::Index::ReadRing(std::string_view name, ControlTexts& texts, CoreGeometry& ring) const {
  ReadRingValues([&](std::string_view key) { return Value(name, key); }, texts, ring);
}

CoreDatabase::Refusal CoreDatabase::CheckEntry(std::string_view name, std::string_view od, std::string_view id,
                                               std::string_view h, std::string_view ae, std::string_view le) {
  const std::string_view values[] = {od, id, h, ae, le};
  if (HasBracket(name)) return Refusal::NameBrackets;
  for (const auto value : values)
    if (HasBracket(value)) return Refusal::ValueBrackets;
  if (HasLineBreak(name)) return Refusal::LineBreak;
  for (const auto value : values)
    if (HasLineBreak(value)) return Refusal::LineBreak;
  return Refusal::None;
}

std::string CoreDatabase::ComposeEntry(std::string_view name, std::string_view od, std::string_view id,
                                       std::string_view h, std::string_view ae, std::string_view le) {
  std::string entry = SectionHeader(name);
  entry.append("\r\nOD = ").append(od);
  entry.append("\r\nID = ").append(id);
  entry.append("\r\nH = ").append(h);
  entry.append("\r\nAe = ").append(ae);
  entry.append("\r\nle = ").append(le);
  entry.append("\r\n\r\n");
  return entry;
}

CoreDatabase::Guard CoreDatabase::RemovalGuard() const {
  switch (fileState_) {
    case FileState::ReadOnly:
      return Guard::ReadOnly;
    case FileState::NotLoaded:
      return Guard::NotLoaded;
    case FileState::NotCp1251:
      return Guard::NotCp1251;
    case FileState::Absent:
    case FileState::Whole:
      break;
  }
  // As read back after an editor saved the file as UTF-8 or UTF-16 meanwhile.
  if (DetectUnicodeForm(text_) != UnicodeForm::None) return Guard::NotCp1251;
  return Guard::None;
}

CoreDatabase::Guard CoreDatabase::AdditionGuard() const {
  if (const Guard guard = RemovalGuard(); guard != Guard::None) return guard;
  // Only the last "[" can lack its "]": every earlier one finds that of a later entry.
  const std::size_t last = text_.rfind('[');
  if (last != std::string::npos && text_.find(']', last) == std::string::npos) return Guard::OpenBracket;
  return Guard::None;
}

CoreDatabase::Change CoreDatabase::Forbidden(Guard guard) {
  Change change;
  change.result = Change::Result::Refused;
  change.guard = guard;
  return change;
}

std::optional<std::string> CoreDatabase::ListedIgnoringCase(std::string_view name) const {
  std::optional<std::string> found;
  ForEachListed(text_, [&](std::size_t open, std::size_t close) {
    const std::string_view listed =
        close == std::string::npos ? std::string_view() : std::string_view(text_).substr(open + 1, close - open - 1);
    if (CompareIgnoringCase(listed, name) == 0) found = std::string(listed);
    return !found;
  });
  return found;
}

CoreDatabase::FileMark CoreDatabase::MarkOf(std::string_view bytes) {
  return {true, bytes.size(), std::hash<std::string_view>{}(bytes)};
}

std::optional<FileLock> CoreDatabase::Lock(Change& change, Deadline deadline) const {
  auto lock = LockBeside(file_, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
  if (auto* held = std::get_if<FileLock>(&lock)) return std::move(*held);
  change.result = Change::Result::NotLocked;
  change.lock = std::get<LockError>(std::move(lock));
  return std::nullopt;
}

bool CoreDatabase::CatchUp(Change& change, Guard (CoreDatabase::*guardOf)() const, Deadline deadline) {
  if (!known_) return true;  // the text stands for the file
  ReadError error{};
  bool steady = true;
  std::optional<std::string> bytes = ReadSteadily(error, deadline, steady);
  if (!steady) {
    change.result = Change::Result::BeingWritten;
    return false;
  }
  if (!bytes && error.kind != ReadError::Kind::Missing) {
    change.result = Change::Result::Failed;
    switch (error.kind) {
      case ReadError::Kind::NotRegular:
        change.error = WriteError{file_, "на его месте теперь папка, устройство или канал"};
        break;
      case ReadError::Kind::TooLarge:
        change.error = WriteError{file_, "он вырос больше 256 МБ и не прочитан снова перед записью"};
        break;
      default:
        change.error = WriteError{file_, "его не удалось прочитать снова перед записью: " + error.reason, error.system};
        break;
    }
    return false;
  }
  const FileMark now = bytes ? MarkOf(*bytes) : FileMark{};
  if (now == *known_) return true;
  change.reloaded = true;
  known_ = now;
  if (bytes) {
    text_ = std::move(*bytes);
    fileState_ = IsWritableFile(file_) ? FileState::Whole : FileState::ReadOnly;
  } else {
    text_.clear();  // removed meanwhile: what is written now creates it again
    fileState_ = FileState::Absent;
  }
  // What the file holds now may forbid the change that the old text allowed.
  if (const Guard guard = (this->*guardOf)(); guard != Guard::None) {
    change.result = Change::Result::Refused;
    change.guard = guard;
    return false;
  }
  return true;
}

void CoreDatabase::Commit(std::string text, Change& change) {
  // A file that was missing is created, never put in place of one that has
  // appeared since.
  const bool createOnly = fileState_ == FileState::Absent;
  if (auto error = WriteWholeFile(file_, text, createOnly)) {
    change.result = Change::Result::Failed;
    change.error = std::move(error);
    return;
  }
  text_ = std::move(text);
  fileState_ = FileState::Whole;
  known_ = MarkOf(text_);
  change.result = Change::Result::Saved;
}

CoreDatabase::Change CoreDatabase::AddEntry(std::string_view name, std::string_view od, std::string_view id,
                                            std::string_view h, std::string_view ae, std::string_view le) {
  if (CheckEntry(name, od, id, h, ae, le) != Refusal::None)
    Refuse("a core entry with brackets or line breaks would break the database");
  if (const Guard guard = AdditionGuard(); guard != Guard::None) return Forbidden(guard);
  Change change;
  const Deadline deadline = Clock::now() + kWait;
  const auto lock = Lock(change, deadline);
  if (!lock || !CatchUp(change, &CoreDatabase::AdditionGuard, deadline)) return change;
  // Against the text as the file holds it now, whether read back or not.
  if (auto taken = ListedIgnoringCase(name)) {
    change.result = Change::Result::NameTaken;
    change.taken = std::move(*taken);
    return change;
  }
  const bool lineOpen = !text_.empty() && text_.back() != '\n' && text_.back() != '\r';
  Commit(text_ + (lineOpen ? "\r\n" : "") + ComposeEntry(name, od, id, h, ae, le), change);
  return change;
}

bool CoreDatabase::CutEntry(std::string_view name) {
  return CutListed(text_, name);
}

CoreDatabase::Change CoreDatabase::RemoveEntry(std::string_view name) {
  if (const Guard guard = RemovalGuard(); guard != Guard::None) return Forbidden(guard);
  Change change;
  std::string text = text_;
  if (!CutListed(text, name)) {
    change.result = Change::Result::NotListed;
    return change;
  }
  const Deadline deadline = Clock::now() + kWait;
  const auto lock = Lock(change, deadline);
  if (!lock || !CatchUp(change, &CoreDatabase::RemovalGuard, deadline)) return change;
  if (change.reloaded) {
    text = text_;
    if (!CutListed(text, name)) {
      change.result = Change::Result::Gone;
      return change;
    }
  }
  Commit(std::move(text), change);
  return change;
}

}  // namespace velmora
