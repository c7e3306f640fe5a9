// The dialog templates compiled into the program (":/dialogs/*.dlg").

#include <QDir>
#include <QFile>
#include <map>

#include "DialogTemplate.h"

namespace velmora {

const DialogTemplate& BuiltInTemplate(int id) {
  static const std::map<int, DialogTemplate> templates = [] {
    std::map<int, DialogTemplate> all;
    const QDir folder(QStringLiteral(":/dialogs"));
    for (const QString& name : folder.entryList({QStringLiteral("*.dlg")}, QDir::Files)) {
      QFile file(folder.filePath(name));
      if (!file.open(QIODevice::ReadOnly)) throw TemplateError("cannot read " + name.toStdString());
      const QByteArray bytes = file.readAll();
      DialogTemplate t =
          ParseDialogTemplate(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      const int key = t.id;
      if (!all.emplace(key, std::move(t)).second)
        throw TemplateError("two dialog templates have the number " + std::to_string(key));
    }
    return all;
  }();
  const auto it = templates.find(id);
  if (it == templates.end()) throw TemplateError("no dialog template " + std::to_string(id));
  return it->second;
}

}  // namespace velmora
