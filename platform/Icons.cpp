#include "Icons.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <future>
#include <map>
#include <system_error>
#include <vector>

namespace velmora {

namespace {

std::vector<QImage> DecodeImages(int id) {
  std::vector<QImage> images;
  const QDir folder(QStringLiteral(":/icons/%1").arg(id));
  for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
    if (QImage image(folder.filePath(name)); !image.isNull()) images.push_back(std::move(image));
  return images;
}

QIcon StandIn() {
  QPixmap ring(32, 32);
  ring.fill(Qt::transparent);
  QPainter painter(&ring);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(90, 90, 90), 7));
  painter.drawEllipse(QRectF(5.5, 5.5, 21, 21));
  return QIcon(ring);
}

// The icons built and those still decoding, emptied with the application,
// so that no pixmap outlives it.
struct IconStore {
  std::map<int, QIcon> built;
  std::map<int, std::future<std::vector<QImage>>> decoding;
  bool cleanupRegistered = false;
};

IconStore& Store() {
  static IconStore store;
  if (!store.cleanupRegistered) {
    store.cleanupRegistered = true;
    qAddPostRoutine([] {
      store.built.clear();
      store.decoding.clear();  // waits for a decoding nobody took
      store.cleanupRegistered = false;
    });
  }
  return store;
}

}  // namespace

void PrepareIcon(int id) {
  IconStore& store = Store();
  if (store.built.count(id) != 0 || store.decoding.count(id) != 0) return;
  try {
    store.decoding.emplace(id, std::async(std::launch::async, DecodeImages, id));
  } catch (const std::system_error&) {  // no thread: IconResource decodes them itself
  }
}

QIcon IconResource(int id) {
  // Each image, up to 256 px, is decoded once, and that is a good part of the
  // window's start: the application and its windows share one icon.
  IconStore& store = Store();
  if (const auto built = store.built.find(id); built != store.built.end()) return built->second;
  auto decoding = store.decoding.extract(id);
  const std::vector<QImage> images = decoding ? decoding.mapped().get() : DecodeImages(id);
  QIcon icon;
  for (const QImage& image : images) icon.addPixmap(QPixmap::fromImage(image));
  if (icon.isNull()) icon = StandIn();
  return store.built.emplace(id, icon).first->second;
}

}  // namespace velmora
