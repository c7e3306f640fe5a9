#pragma once
// A group box as dialogs draw it: an etched frame whose top line runs through
// the middle of the caption. It is only drawn: the controls it surrounds are
// its siblings, and the pointer passes through it.

#include <QString>
#include <QWidget>

namespace velmora {

class GroupFrame : public QWidget {
 public:
  GroupFrame(const QString& title, Qt::Alignment alignment, QWidget* parent);

  QString Title() const { return title_; }
  void SetTitle(const QString& title);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
  Qt::Alignment alignment_;
};

}  // namespace velmora
