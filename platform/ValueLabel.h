#pragma once
// A value shown right-aligned in a label. One too wide for its label would
// lose its leading digits (22456.380 showing as "2456.380"); it is shown
// instead in a shorter form that keeps them, and whole in its tooltip.

#include <QLabel>
#include <QString>
#include <functional>

namespace velmora {

// What to show of `text` in the room whose texts `fits` takes: the text
// itself when it fits; a decimal number with fewer decimals, rounded, as long
// as a whole part or two significant digits remain, then in exponent form
// ("2.246e4"); anything else, or a number that fits in no form, cut at its
// end and marked by "…".
QString FittedText(const QString& text, const std::function<bool(const QString&)>& fits);

class ValueLabel final : public QLabel {
 public:
  explicit ValueLabel(QWidget* parent);

  // The whole text, as set.
  const QString& Value() const { return value_; }
  void SetValue(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Fit();

  QString value_;
};

}  // namespace velmora
