#pragma once
// The dialog font and the dialog units measured from it.

#include <QFont>
#include <QRect>
#include <string>

namespace velmora {

// The font a template names. "MS Shell Dlg" is not on Linux: a common sans
// font of similar metrics stands in for it, at a size at which every label
// drawn in the units below shows whole.
QFont DialogFont(const std::string& family, int points);

// Dialog units of a font: horizontally a quarter of the average character
// width (the width of "A".."Z" "a".."z" over 52, rounded to whole pixels),
// vertically an eighth of the character height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  DialogUnits(double averageWidth, int charHeight) : average_(averageWidth), height_(charHeight) {}

  int X(int dlu) const;
  int Y(int dlu) const;
  QRect Rect(int x, int y, int width, int height) const;

  double AverageWidth() const { return average_; }
  int CharHeight() const { return height_; }

 private:
  double average_;
  int height_;
};

}  // namespace velmora
