#include "QtText.h"

#include <QList>

#include "Cp1251.h"
#include "Encoding.h"

namespace velmora {

QString ToQString(std::string_view cp1251) {
  const std::string utf8 = Utf8FromCp1251(cp1251);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Cp1251FromUtf8Lossy(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::string Cp1251FromUtf8Lossy(std::string_view utf8) {
  if (auto exact = Cp1251FromUtf8(utf8)) return *std::move(exact);
  // Character by character; invalid UTF-8 decodes to U+FFFD, which becomes '?' too.
  std::string out;
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  for (const uint cp : text.toUcs4()) {
    const int byte = cp1251::ByteOf(cp);
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

}  // namespace velmora
