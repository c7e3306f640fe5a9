#pragma once
// Choosing a file to write, anywhere, in the system's save dialog (design
// files keep to the current folder and their own dialog). Tests replace the
// dialog with a responder that answers it.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace velmora {

struct FileType {
  std::string label;      // Windows-1251, such as "Рисунок SVG"
  std::string extension;  // lower case, without the point
};

struct SaveFileRequest {
  std::string caption;       // Windows-1251
  std::string proposedName;  // Windows-1251, in the current folder
  std::vector<FileType> types;
};

struct SaveFileChoice {
  std::filesystem::path file;
  std::size_t type = 0;  // into the request's types
};

class FileDialogs {
 public:
  using Responder = std::function<std::optional<SaveFileChoice>(const SaveFileRequest&)>;

  // nullopt when the user cancels. A file whose extension (in any case) is one
  // of the types' has that type; any other file gets the extension of the
  // type chosen in the dialog appended. Then, if a file of that final name is
  // there, the user is asked whether to replace it; Cancel goes back to the
  // dialog, which then proposes that name.
  static std::optional<SaveFileChoice> ChooseFileToSave(QWidget* owner, const SaveFileRequest& request);

  // From now on the responder answers instead of the dialog (it stands for
  // the user: the rule above still applies); an empty one brings the dialog
  // back.
  static void SetResponder(Responder responder);
};

}  // namespace velmora
