#include "CoreDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "KeyValue.h"
#include "NumberText.h"

namespace velmora {
namespace {

// The database is rewritten by every change, so a file that cannot be written
// is no database to work with.
bool IsWritableFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool writable = ::fstat(fd, &st) == 0 && (st.st_mode & 0222) != 0;
  ::close(fd);
  return writable;
}

bool HasBracket(std::string_view text) {
  return text.find_first_of("[]") != std::string_view::npos;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

CoreDatabase::CoreDatabase(std::filesystem::path file) : file_(std::move(file)) {}

bool CoreDatabase::Load() {
  return IsWritableFile(file_) && Read();
}

bool CoreDatabase::Read() {
  auto bytes = ReadWholeFile(file_);
  if (!bytes) return false;
  bytes->resize(TextUpToNul(*bytes).size());
  text_ = std::move(*bytes);
  return true;
}

void CoreDatabase::ReadRing(std::string_view name, ControlTexts& texts, CoreGeometry& ring) const {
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
    std::string& text = texts[f.id] = Value(name, f.key);
    ReplaceCommas(text);
    ring.*f.value = ParseLeadingDouble(text);
  }
}

std::vector<std::string> CoreDatabase::EntryNames() const {
  std::vector<std::string> names;
  std::size_t pos = 0;
  while ((pos = text_.find('[', pos)) != std::string::npos) {
    const std::size_t start = pos + 1;
    const std::size_t close = text_.find(']', start);
    if (close == std::string::npos) {
      names.emplace_back();
      break;
    }
    names.push_back(text_.substr(start, close - start));
    pos = close;
  }
  return names;
}

std::string CoreDatabase::Value(std::string_view name, std::string_view key) const {
  return GetKeyValue(text_, name, key, SectionEnd::AnyBracket);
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

std::optional<WriteError> CoreDatabase::AddEntry(std::string_view name, std::string_view od, std::string_view id,
                                                 std::string_view h, std::string_view ae, std::string_view le) {
  if (CheckEntry(name, od, id, h, ae, le) != Refusal::None)
    throw std::invalid_argument("a core entry with brackets or line breaks would break the database");
  text_ += ComposeEntry(name, od, id, h, ae, le);
  return Save();
}

bool CoreDatabase::CutEntry(std::string_view name) {
  const std::string header = SectionHeader(name);
  const std::size_t start = text_.find(header);
  if (start == std::string::npos) return false;
  const std::size_t end = text_.find('[', start + header.size());
  text_.erase(start, end == std::string::npos ? std::string::npos : end - start);
  return true;
}

std::optional<WriteError> CoreDatabase::RemoveEntry(std::string_view name) {
  if (!CutEntry(name)) return std::nullopt;
  return Save();
}

std::optional<WriteError> CoreDatabase::Save() const {
  return WriteWholeFile(file_, text_);
}

}  // namespace velmora
