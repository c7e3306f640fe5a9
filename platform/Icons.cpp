#include "Icons.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <map>

namespace velmora {

namespace {

QIcon BuildIcon(int id) {
  QIcon icon;
  const QDir folder(QStringLiteral(":/icons/%1").arg(id));
  for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) icon.addFile(folder.filePath(name));
  if (!icon.isNull()) return icon;
  QPixmap ring(32, 32);
  ring.fill(Qt::transparent);
  QPainter painter(&ring);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(90, 90, 90), 7));
  painter.drawEllipse(QRectF(5.5, 5.5, 21, 21));
  return QIcon(ring);
}

// Emptied with the application, so that no pixmap outlives it.
std::map<int, QIcon>& BuiltIcons() {
  static std::map<int, QIcon> icons;
  return icons;
}

}  // namespace

QIcon IconResource(int id) {
  // Adding an image decodes it, every size up to 256 px, and that was a good
  // part of the window's start: each icon is built once, and the application
  // and its windows share it.
  auto& icons = BuiltIcons();
  if (icons.empty()) qAddPostRoutine([] { BuiltIcons().clear(); });
  const auto [it, added] = icons.try_emplace(id);
  if (added) it->second = BuildIcon(id);
  return it->second;
}

}  // namespace velmora
