/*
 * Shortens a value to its label's width. FittedText tries the text itself first, then the same
 * decimal number with fewer decimals. Next comes its exponent form with six down to zero decimals,
 * and last the text cut with an ellipsis. ValueLabel keeps the whole text in value_ and refits it
 * on a new value, a resize or a font change. Its tooltip holds the whole value only while the
 * shown text differs from it.
 */
#include "ValueLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "NumberText.h"

namespace velmora {

namespace {

struct DecimalNumber {
  double value;
  int decimals;
};

// "-12.345" and the like, as the results are written; nothing else.
std::optional<DecimalNumber> ReadDecimalNumber(const std::string& text) {
  std::size_t i = text.starts_with('-') ? 1 : 0;
  const std::size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  // At least one digit must come before any point, so "-", "." and ".5" are refused.
  if (i == digits) return std::nullopt;
  int decimals = 0;
  if (i < text.size() && text[i] == '.') {
    const std::size_t point = i++;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    decimals = static_cast<int>(i - point - 1);
    // A point needs digits after it: "12." is refused.
    if (decimals == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  return DecimalNumber{ParseLeadingDouble(text), decimals};
}

// "2.246e4", "1.5e-5": the exponent without its sign's "+" and leading zeros.
QString ExponentForm(double value, int decimals) {
  char buffer[64];
  // For example, 22456.38 with 3 decimals gives "2.246e+04", which is returned as "2.246e4".
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
  if (ec != std::errc()) return {};
  std::string text(buffer, end);
  const std::size_t e = text.find('e');
  std::string exponent = text.substr(e + 1);
  const bool negative = exponent.starts_with('-');
  // "+04" becomes "4", "-05" becomes "5" with its sign added back, and "+00" empties and becomes
  // "0".
  exponent.erase(0, exponent.find_first_not_of("+-0"));
  if (exponent.empty()) exponent = "0";
  return QString::fromStdString(text.substr(0, e + 1) + (negative ? "-" : "") + exponent);
}

// A fixed-point form that still tells the value: a whole part, or two
// significant digits ("0.00001" for 0.000012 would not).
bool TellsTheValue(const std::string& form, double value) {
  if (value == 0 || std::abs(ParseLeadingDouble(form)) >= 1) return true;
  const std::size_t first = form.find_first_of("123456789");
  if (first == std::string::npos) return false;
  std::size_t significant = 0;
  // Digits are counted from the first nonzero one: "0.012" has two and passes, while "0.01" has
  // one and fails.
  for (std::size_t i = first; i < form.size(); ++i) significant += form[i] != '.';
  return significant >= 2;
}

}  // namespace

QString FittedText(const QString& text, const std::function<bool(const QString&)>& fits) {
  if (fits(text)) return text;
  if (const auto number = ReadDecimalNumber(text.toStdString())) {
    for (int decimals = number->decimals - 1; decimals >= 0; --decimals) {
      const std::string form = FormatFixed(number->value, decimals);
      // Each step drops one more decimal, so once a form stops telling the value, no shorter fixed
      // form will.
      if (!TellsTheValue(form, number->value)) break;
      if (QString shorter = QString::fromStdString(form); fits(shorter)) return shorter;
    }
    for (int decimals = 6; decimals >= 0; --decimals)
      if (QString shorter = ExponentForm(number->value, decimals); fits(shorter)) return shorter;
  }
  // For example, "abcdef" tries "abcde…", then "abcd…", and so on down to "a…".
  for (qsizetype kept = text.size() - 1; kept > 0; --kept)
    if (QString cut = text.left(kept) + u'\u2026'; fits(cut)) return cut;
  return QString(u'\u2026');
}

ValueLabel::ValueLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
}

void ValueLabel::SetValue(const QString& text) {
  value_ = text;
  Fit();
}

void ValueLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Fit();
}

void ValueLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) Fit();
}

void ValueLabel::Fit() {
  // The room left for text, less the margin on both sides.
  const int room = contentsRect().width() - 2 * margin();
  const QFontMetrics metrics = fontMetrics();
  const QString shown = FittedText(value_, [&](const QString& t) { return metrics.horizontalAdvance(t) <= room; });
  if (shown != text()) setText(shown);
  setToolTip(shown == value_ ? QString() : value_);
}

}  // namespace velmora
