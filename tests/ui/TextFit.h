/*
 * Finds the texts of a dialog that do not show whole in their controls. ClippedTexts goes through
 * the direct children of the dialog's client area and measures each label, radio button, check
 * box, push button and group frame title with the widget's own font. It measures in the room left
 * after the style's indicator and spacing or a fixed margin. Any text whose measured size exceeds
 * that room is reported as a line the tests print as a failure.
 */
#pragma once
// Which texts of a window do not show whole in their controls.

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <string>
#include <vector>

#include "Dialog.h"
#include "GroupFrame.h"

namespace velmora::testing {

// "id 'text' needs WxH in WxH" for every control whose text is cut.
inline std::vector<std::string> ClippedTexts(const Dialog& dialog) {
  // Empty when every checked text fits.
  std::vector<std::string> clipped;
  // Buttons take "&" as the mark of their mnemonic, which is drawn as an
  // underline and takes no room.
  auto check = [&](const QWidget* w, const QString& text, int available, int height, bool wrap) {
    const QFontMetrics metrics = w->fontMetrics();
    // Only buttons treat "&" as a mnemonic mark; in a label it is measured as a character.
    const bool mnemonic = qobject_cast<const QAbstractButton*>(w) != nullptr;
    const int flags =
        Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0) | (mnemonic ? Qt::TextShowMnemonic : 0);
    // The room is the available width by a near-unlimited height. A wrapping label breaks its
    // lines at the width, so its overflow shows as extra height; other texts overflow in width.
    const QRect needed = metrics.boundingRect(QRect(0, 0, available, 100000), flags, text);
    if (needed.width() > available || needed.height() > height)
      clipped.push_back("'" + text.toStdString() + "' needs " + std::to_string(needed.width()) + "x" +
                        std::to_string(needed.height()) + " in " + std::to_string(available) + "x" +
                        std::to_string(height));
  };
  // Only direct children of the client area are checked; controls nested deeper are not visited.
  for (const QWidget* w : dialog.Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QStyle* style = w->style();
    // Labels with no text are skipped.
    if (const auto* label = qobject_cast<const QLabel*>(w); label != nullptr && !label->text().isEmpty()) {
      check(w, label->text(), label->contentsRect().width(), label->contentsRect().height(), true);
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(w)) {
      // If the indicator is 13 px wide and the spacing 4 px, a 120 px wide radio button leaves 103
      // px for its text.
      const int indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                            style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
      check(w, radio->text(), w->width() - indicator, w->height(), false);
    } else if (const auto* box = qobject_cast<const QCheckBox*>(w)) {
      const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                            style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
      check(w, box->text(), w->width() - indicator, w->height(), false);
    } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
      // Push buttons lose 4 px of width and 2 px of height for their frame.
      check(w, button->text(), w->width() - 4, w->height() - 2, false);
    } else if (const auto* group = dynamic_cast<const GroupFrame*>(w)) {
      // Group frame titles lose 16 px of the frame's width.
      check(w, group->Title(), w->width() - 16, w->height(), false);
    }
  }
  return clipped;
}

}  // namespace velmora::testing
