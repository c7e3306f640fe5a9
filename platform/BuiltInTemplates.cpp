// The dialog templates compiled into the program (":/dialogs/*.dlg").

#include "BuiltInTemplates.h"

#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <map>

namespace velmora {

const DialogTemplate& BuiltInTemplate(int id) {
  // The map is filled from every .dlg file in the resource folder on the first call and kept; if
  // filling it throws, the static stays unset and the next call tries again.
  static const std::map<int, DialogTemplate> templates = [] {
    std::map<int, DialogTemplate> all;
    const QDir folder(QStringLiteral(":/dialogs"));
    for (const QString& name : folder.entryList({QStringLiteral("*.dlg")}, QDir::Files)) {
      QFile file(folder.filePath(name));
      if (!file.open(QIODevice::ReadOnly)) throw TemplateError("cannot read " + name.toStdString());
      const QByteArray bytes = file.readAll();
      DialogTemplate t =
          ParseDialogTemplate(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      CheckShortcuts(t);
      const int key = t.id;
      // emplace keeps the first template of a number and reports a second one, so a duplicate
      // number is an error, not a replacement.
      if (!all.emplace(key, std::move(t)).second)
        throw TemplateError("two dialog templates have the number " + std::to_string(key));
    }
    return all;
  }();
  const auto it = templates.find(id);
  if (it == templates.end()) throw TemplateError("no dialog template " + std::to_string(id));
  return it->second;
}

void CheckShortcuts(const DialogTemplate& dialogTemplate) {
  const auto check = [&](const MenuItem& item) {
    if (item.shortcut.empty()) return;
    const QKeySequence keys =
        QKeySequence::fromString(QString::fromStdString(item.shortcut), QKeySequence::PortableText);
    // A count of one means a single key combination: a chord such as "Ctrl+K, Ctrl+C" counts two
    // and is refused.
    if (keys.count() != 1 || keys[0].key() == Qt::Key_unknown)
      throw TemplateError("dialog template " + std::to_string(dialogTemplate.id) + ": bad shortcut '" + item.shortcut +
                          "'");
  };
  // Only the menu bar's items and one level of drop-down items are checked, the same two levels
  // that Build adds.
  for (const MenuItem& item : dialogTemplate.menu) {
    check(item);
    for (const MenuItem& inner : item.items) check(inner);
  }
}

}  // namespace velmora
