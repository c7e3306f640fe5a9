/*
 * Asks for a file to save, through the replaceable responder or a Qt save dialog, then settles its
 * extension and confirms replacing a file already there. ChooseFileToSave loops: each answer
 * passes through WithType, a name not yet on disk returns at once, and a declined replace question
 * asks again with the settled name proposed. The responder lives in one function-local static that
 * SetResponder overwrites and each call reads.
 */
#include "FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStringList>
#include <utility>

#include "Cp1251.h"
#include "MessageBoxes.h"
#include "QtText.h"

namespace velmora {

namespace {

// Empty until SetResponder stores one; while it is empty the real dialog is used.
FileDialogs::Responder& CurrentResponder() {
  static FileDialogs::Responder responder;
  return responder;
}

// Only ASCII letters are lowered; Windows-1251 Cyrillic bytes pass unchanged.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// With types svg and png: plan.PNG matches png and becomes type 1 with its name unchanged; plan
// with type 0 becomes plan.svg; plan.txt with an out-of-range type becomes type 0 and
// plan.txt.svg.
SaveFileChoice WithType(SaveFileChoice choice, const std::vector<FileType>& types) {
  if (types.empty()) return choice;
  const std::string extension = Lower(choice.file.extension().string());
  for (std::size_t i = 0; i < types.size(); ++i)
    if (extension == "." + types[i].extension) {
      choice.type = i;
      return choice;
    }
  if (choice.type >= types.size()) choice.type = 0;
  choice.file += "." + types[choice.type].extension;
  return choice;
}

std::optional<SaveFileChoice> AskTheUser(QWidget* owner, const SaveFileRequest& request) {
  QStringList filters;
  for (const FileType& type : request.types)
    filters << ToQString(type.label) + QStringLiteral(" (*.") + QString::fromStdString(type.extension) + u')';
  QFileDialog dialog(owner, ToQString(request.caption), QDir::currentPath());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  // The replace question is asked once the name has its final extension.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // A name typed without an extension gets the chosen type's in the dialog,
  // so that the dialog shows it.
  const auto suffixOf = [&](qsizetype type) {
    // A filter not in the list gives index -1 and so no default suffix.
    return type >= 0 && type < filters.size() ? QString::fromStdString(request.types[type].extension) : QString();
  };
  dialog.setDefaultSuffix(suffixOf(0));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filters.indexOf(filter))); });
  dialog.selectFile(ToQString(request.proposedName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QByteArray path = QFile::encodeName(dialog.selectedFiles().front());
  // A selected filter not found among ours counts as the first type.
  const qsizetype type = filters.indexOf(dialog.selectedNameFilter());
  return SaveFileChoice{std::filesystem::path(path.toStdString()), type < 0 ? 0 : static_cast<std::size_t>(type)};
}

}  // namespace

std::optional<SaveFileChoice> FileDialogs::ChooseFileToSave(QWidget* owner, const SaveFileRequest& request) {
  const auto& responder = CurrentResponder();
  // A copy, so that only the proposed name changes between rounds while caption and types stay the
  // request's.
  SaveFileRequest asked = request;
  for (;;) {
    std::optional<SaveFileChoice> choice = responder ? responder(asked) : AskTheUser(owner, asked);
    if (!choice) return std::nullopt;
    choice = WithType(*std::move(choice), request.types);
    std::error_code error;
    // symlink_status makes a dangling link count as present, and any other failure to read the
    // status also counts, so the user is asked.
    if (std::filesystem::symlink_status(choice->file, error).type() == std::filesystem::file_type::not_found)
      return choice;
    const std::string question = std::string("Файл \""_w) + Cp1251FromUtf8Lossy(choice->file.filename().string()) +
                                 std::string("\" уже существует.\nЗаменить его?"_w);
    if (MessageBoxes::Show(owner, request.caption, question, BoxButtons::OkCancel) == BoxAnswer::Ok) return choice;
    // As the system's dialog does: back to the choice, which proposes the name chosen.
    asked.proposedName = Cp1251FromUtf8Lossy(choice->file.string());
  }
}

void FileDialogs::SetResponder(Responder responder) {
  CurrentResponder() = std::move(responder);
}

}  // namespace velmora
