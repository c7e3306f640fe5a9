#include "DialogFont.h"

#include <QFontMetricsF>
#include <QStringList>
#include <cmath>

namespace velmora {

QFont DialogFont(const std::string& family, int points) {
  QFont font;
  if (family == "MS Shell Dlg") {
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(points);
  } else {
    font.setFamily(QString::fromStdString(family));
    font.setPointSize(points);
  }
  font.setStyleHint(QFont::SansSerif);
  return font;
}

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetricsF metrics(font);
  average_ = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
  height_ = static_cast<int>(std::ceil(metrics.height()));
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
