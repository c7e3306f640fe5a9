#include "QtText.h"

#include <QList>

#include "Cp1251.h"
#include "Encoding.h"

namespace velmora {

QString ToQString(std::string_view cp1251) {
  // Every character of the code page is one UTF-16 unit: no UTF-8 between,
  // which a long core list would pay for at each of its names.
  QString text(static_cast<qsizetype>(cp1251.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char byte : cp1251) *out++ = QChar(cp1251::CodePointOf(static_cast<unsigned char>(byte)));
  return text;
}

std::string FromQString(const QString& text) {
  // Lone surrogates come out as U+FFFD, which becomes '?' too.
  std::string out;
  for (const uint cp : text.toUcs4()) {
    const int byte = cp1251::ByteOf(cp);
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

}  // namespace velmora
