#pragma once
// The ring-core database: the whole text of "BaseRingCores.txt", scanned by
// every operation, never parsed into records.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ControlIds.h"
#include "CoreGeometry.h"
#include "DatabaseChecks.h"
#include "Encoding.h"
#include "FileStore.h"

namespace velmora {

class CoreDatabase {
 public:
  static constexpr std::string_view kFileName = "BaseRingCores.txt";
  // The largest file that is read, in bytes (256 MiB, some two million rings).
  static constexpr std::uintmax_t kSizeLimit = std::uintmax_t{256} << 20;

  explicit CoreDatabase(std::filesystem::path file = std::filesystem::path(kFileName));

  // What Load found.
  enum class LoadStatus {
    Loaded,      // read whole, and it may be rewritten
    ReadOnly,    // read whole, but it may not be written: additions and removals are refused
    Missing,     // no file: the text is unchanged, and the first save creates the file
    NotRegular,  // a folder, a device or a FIFO: not read, and never written
    Unreadable,  // there, but it could not be read: never written
    TooLarge,    // larger than kSizeLimit: not read, and never written
    // UTF-8 or UTF-16 (`form`), not Windows-1251 text: nothing is listed, as
    // every name would be garbled, and it is never written, as an entry in
    // Windows-1251 would damage it
    NotCp1251,
  };
  struct LoadResult {
    LoadStatus status;
    std::string reason;  // the system's description when Missing or Unreadable, UTF-8
    // False when another program was still writing the file after kWait:
    // the text is the last whole version read, which may lack cores.
    bool steady = true;
    SystemErrorKind system = SystemErrorKind::Other;  // Missing or Unreadable: the kind of the system's error
    UnicodeForm form = UnicodeForm::None;
  };

  // How long a change waits for the lock and for the file to be read back
  // whole, together, and a read for the file to be read whole.
  static constexpr std::chrono::seconds kWait{10};

  // Reads the whole file, NUL bytes included, up to kSizeLimit. The text is
  // unchanged unless the file was read. A file that cannot be opened for
  // writing, or has no write permission bit (read-only even for root, who
  // could write it), is ReadOnly.
  //
  // Another program may be writing the file in place meanwhile (a text
  // editor's save, "cat new > BaseRingCores.txt"): a read counts only when
  // it is one version of the file, unchanged from before the read to after
  // it, that has not changed for a moment (0.1 s) and ends where an entry
  // ends (see EndsAtEntryEnd). Otherwise it is read again, for up to kWait; a
  // version that has stayed as it is for a second counts however it ends, as
  // the file is then broken, not being written.
  LoadResult Load();

  // As Load, for readers that never save: read access is enough, and the file
  // then counts as read-only. False, with `error` saying why, when the file
  // was not read. `steady`, if given, is LoadResult's.
  bool Read(ReadError* error = nullptr, bool* steady = nullptr);

  // Whether `text` ends where an entry ends, as a whole file does and one cut
  // short while written mostly does not: it is not empty (a file being
  // rewritten in place is empty first), its last "[" is closed by a "]" with
  // a line end after it, and it ends with a line end or after the value of a
  // "key = value" line. The shipped file and one whose last line lacks its
  // CR LF both end so; one cut inside a name, right after "[" or "]", or
  // before a value does not.
  static bool EndsAtEntryEnd(std::string_view text);

  // Names between "[" and "]" in text order, duplicates included, across NUL
  // bytes. A "[" with no "]" after it lists an empty name and ends the
  // listing.
  std::vector<std::string> EntryNames() const;

  // GetKeyValue(text, name, key): the value in the entry "[name]" only.
  std::string Value(std::string_view name, std::string_view key) const;

  // The ring data of entry `name` as the window loads them: each value's
  // commas become points in its field text (ctl::kOD, kID, kH, kAe, kLe),
  // which is then read as a number into OD..le of `ring`.
  void ReadRing(std::string_view name, ControlTexts& texts, CoreGeometry& ring) const;

  // Value and ReadRing for many names, without a scan of the whole text for
  // each of them: where each name's entry begins is found in one pass. Gives
  // exactly what the database's own Value and ReadRing give; holds on to the
  // database's text, which must stay unchanged while it is used. Lookups may
  // run on several threads at once.
  class Index {
   public:
    explicit Index(const CoreDatabase& db);
    std::string Value(std::string_view name, std::string_view key) const;
    // Where the first "[name]" of the text begins, which Value reads; nullopt
    // where there is none.
    std::optional<std::size_t> Find(std::string_view name) const;
    void ReadRing(std::string_view name, ControlTexts& texts, CoreGeometry& ring) const;

   private:
    // A text by a hash of its bytes and its length.
    struct Key {
      std::uint64_t hash;
      std::size_t size;
      bool operator==(const Key&) const = default;
    };
    struct KeyHash {
      std::size_t operator()(const Key& key) const { return static_cast<std::size_t>(key.hash ^ key.size); }
    };
    using Starts = std::unordered_map<Key, std::size_t, KeyHash>;  // the first "[" of each key
    static Key KeyOf(std::string_view name);
    // Where the texts holding `brackets` "[" begin, made when first asked for.
    const Starts& StartsOf(std::size_t brackets) const;

    // A "[" inside a listed name, or the one that opens it, and the hash of
    // the bytes after it up to the name's "]".
    struct Bracket {
      std::size_t at;
      std::uint64_t hash;
    };
    // A listed name that holds "[": its "]", and its "[" in `brackets_`
    // from `first` on, its last one first, so that the k-th of them is
    // followed by a text holding k "[".
    struct BracketedName {
      std::size_t close, first, count;
    };
    std::string_view text_;
    Starts plain_;  // the texts without "[", which are all a lookup of a plain name needs
    std::vector<Bracket> brackets_;
    std::vector<BracketedName> bracketed_;
    mutable ThreadLock lock_;  // guards byBrackets_
    mutable std::unordered_map<std::size_t, Starts> byBrackets_;
  };

  // Why AddEntry refuses a name or value (it would break the file's structure):
  // a "[" or "]" in the name, or in a value; a CR or LF anywhere (LineBreak
  // also covers a NUL byte, which ends a value).
  // The name is checked first, then the values, then the line breaks.
  using Refusal = EntryRefusal;
  static Refusal CheckEntry(std::string_view name, std::string_view od, std::string_view id, std::string_view h,
                            std::string_view ae, std::string_view le);

  // Why the file must not be rewritten now, so that nothing it holds is lost:
  // - ReadOnly: it was read, but may not be written;
  // - NotLoaded: it is there but was not read (unreadable, or no regular
  //   file), and a rewrite would replace it by what the window lists;
  // - NotCp1251: it was loaded, or read back, as UTF-8 or UTF-16 text,
  //   which the program's entries would damage;
  // - OpenBracket, for additions only: the text ends in a "[" that no "]"
  //   closes, and the new entry would merge with it into one name.
  // A database whose file was missing may create it; one that has appeared
  // since is read first, as a changed file is (see Change).
  using Guard = DatabaseGuard;
  Guard AdditionGuard() const;
  Guard RemovalGuard() const;

  // "[name]\r\nOD = od\r\nID = id\r\nH = h\r\nAe = ae\r\nle = le\r\n\r\n", the
  // texts exactly as passed.
  static std::string ComposeEntry(std::string_view name, std::string_view od, std::string_view id, std::string_view h,
                                  std::string_view ae, std::string_view le);

  // The name the listing lists first that equals `name` ignoring case, as
  // the window finds its cores; nullopt when none does.
  std::optional<std::string> ListedIgnoringCase(std::string_view name) const;

  // What became of an addition or a removal. Each of them holds a lock on
  // "<file>.lock" beside the file (beside the file a symbolic link leads to)
  // while it reads the file back and rewrites it, so that two databases on
  // one file take turns. When the file has changed since it was last read or
  // written here (another program's addition, an edit in a text editor), the
  // text becomes the file's new content first, and the change is made to
  // that; a file removed meanwhile counts as empty, and is made anew. Once
  // the file was read back, the text is what it holds, whatever the result.
  // After SetText, the text stands for the file and it is not read back.
  struct Change {
    enum class Result {
      Saved,         // the file holds the change
      NotListed,     // removal: the text lists no such entry, and nothing is read or written
      Refused,       // `guard` forbids the change; nothing is written
      NameTaken,     // addition: the file, as read back, lists the name, ignoring case, as `taken`
      Gone,          // removal: the changed file lists the entry no more
      Failed,        // the file could not be read back or written: `error` says why
      NotLocked,     // the lock file could not be locked: `lock` says why; nothing is read or written
      BeingWritten,  // another program kept writing the file for kWait: nothing is written
    };
    Result result = Result::Saved;
    bool reloaded = false;  // the file had changed: the text is its new content
    Guard guard = Guard::None;
    std::string taken;
    std::optional<WriteError> error;
    std::optional<LockError> lock;
  };

  // Appends ComposeEntry(...) to the text and saves, unless the file lists
  // the name already (NameTaken); a text whose last line lacks its line end
  // gets a CR LF first, so that the entry never glues onto that line. When
  // saving fails, the text lacks the entry. An entry that CheckEntry
  // refuses is a caller's error: AddEntry then throws std::invalid_argument
  // and changes neither the text nor the file. A file that was missing is
  // created, never put in place of one that appears meanwhile.
  Change AddEntry(std::string_view name, std::string_view od, std::string_view id, std::string_view h,
                  std::string_view ae, std::string_view le);

  // Cuts the entry the listing lists first under `name`, from its "[" up to
  // the next "[" after its "]" or the end of the text, in memory only. A
  // "[name]" inside another entry's name is part of that name, not an entry.
  // False when no such entry is listed.
  bool CutEntry(std::string_view name);

  // CutEntry and save. When saving fails, the text keeps the entry.
  Change RemoveEntry(std::string_view name);

  const std::string& Text() const { return text_; }
  // The text stands for the file from now on: the next change replaces the
  // file, whatever it holds.
  void SetText(std::string text) {
    text_ = std::move(text);
    fileState_ = FileState::Whole;
    known_.reset();
  }
  const std::filesystem::path& File() const { return file_; }

 private:
  enum class FileState { Absent, Whole, ReadOnly, NotLoaded, NotCp1251 };
  // What the file held when it was last read or written here.
  struct FileMark {
    bool exists = false;
    std::size_t size = 0;
    std::size_t hash = 0;
    bool operator==(const FileMark&) const = default;
  };
  static FileMark MarkOf(std::string_view bytes);

  using Deadline = std::chrono::steady_clock::time_point;

  static Change Forbidden(Guard guard);
  // The file's bytes once read as Load tells, or at `deadline`, with `steady`
  // false, the last read that was one version and not empty (the last read
  // when none was); nullopt with `error` when it cannot be read. A read
  // of what `known_` marks is taken at once.
  std::optional<std::string> ReadSteadily(ReadError& error, Deadline deadline, bool& steady) const;
  // The lock beside the file, waited for up to `deadline`, or nullopt with
  // the reason in `change`.
  std::optional<FileLock> Lock(Change& change, Deadline deadline) const;
  // Under the lock: the text becomes the file's content when the file has
  // changed since `known_`. False, with the error in `change`, when the file
  // is there but cannot be read back whole by `deadline`, or when `guardOf`
  // forbids the change on what it holds now.
  bool CatchUp(Change& change, Guard (CoreDatabase::*guardOf)() const, Deadline deadline);
  // Writes `text` as the whole file and, when that succeeds, keeps it as the text.
  void Commit(std::string text, Change& change);

  std::filesystem::path file_;
  std::string text_;
  FileState fileState_ = FileState::Absent;     // never loaded: a save may create the file, not replace it
  std::optional<FileMark> known_ = FileMark{};  // none after SetText: the text stands for the file
};

}  // namespace velmora
