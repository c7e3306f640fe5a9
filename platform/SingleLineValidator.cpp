/*
 * Replaces each control character with a space, one for one. The validator applies this to every
 * edit and accepts the result, so no input is ever refused.
 */
#include "SingleLineValidator.h"

#include <utility>

namespace velmora {

namespace {

bool IsControl(QChar c) {
  return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

}  // namespace

QString SingleLineText(QString text) {
  for (QChar& c : text)
    if (IsControl(c)) c = u' ';
  return text;
}

QValidator::State SingleLineValidator::validate(QString& input, int&) const {
  input = SingleLineText(std::move(input));
  return Acceptable;
}

}  // namespace velmora
