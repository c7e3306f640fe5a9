#include "DialogFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <cmath>

namespace velmora {

QFont DialogFont(const std::string& family, int points) {
  QFont font;
  font.setStyleHint(QFont::SansSerif);
  if (family != "MS Shell Dlg") {
    font.setFamily(QString::fromStdString(family));
    font.setPointSize(points);
    return font;
  }
  // Liberation Sans at 13 pixels for 8 points: its average width then rounds
  // up to 8 pixels, which leaves room for the Cyrillic labels, whose letters
  // are wide in this font. DejaVu Sans (always installed) is the fallback.
  static const bool liberation = QFontDatabase::families().contains(QStringLiteral("Liberation Sans"));
  font.setFamily(liberation ? QStringLiteral("Liberation Sans") : QStringLiteral("DejaVu Sans"));
  font.setPixelSize(points * (liberation ? 13 : 11) / 8);
  return font;
}

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  // Rounded to whole pixels the way dialogs always have: (width / 26 + 1) / 2.
  const int alphabet =
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  average_ = (alphabet / 26 + 1) / 2;
  height_ = metrics.height();
}

int DialogUnits::X(int dlu) const {
  return static_cast<int>(std::lround(dlu * average_ / 4.0));
}

int DialogUnits::Y(int dlu) const {
  return static_cast<int>(std::lround(dlu * height_ / 8.0));
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
  // Edges are converted, not sizes, so neighbouring controls stay flush.
  const int left = X(x), top = Y(y);
  return {left, top, X(x + width) - left, Y(y + height) - top};
}

}  // namespace velmora
