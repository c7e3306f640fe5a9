#include "Icons.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>

namespace velmora {

QIcon IconResource(int id) {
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

}  // namespace velmora
