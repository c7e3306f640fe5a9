#pragma once
// Single-line edit fields never hold control characters: a value with a line
// break or a TAB would add lines to the files the window writes, or end the
// value early when they are read. Whatever puts a text into the field (typing,
// pasting, dropping, the program itself), each control character becomes a
// space, so a pasted value keeps its length and the cursor its place.

#include <QString>
#include <QValidator>

namespace velmora {

// Every control character (C0, DEL, C1) and every line or paragraph
// separator replaced by a space.
QString SingleLineText(QString text);

class SingleLineValidator final : public QValidator {
 public:
  explicit SingleLineValidator(QObject* parent) : QValidator(parent) {}
  State validate(QString& input, int& position) const override;
};

}  // namespace velmora
