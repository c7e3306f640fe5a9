#pragma once
// Modal message boxes: a caption, a text, OK or OK and Cancel, no icon.
// Tests replace the boxes with a responder that records and answers them.

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace velmora {

enum class BoxButtons { Ok, OkCancel };
enum class BoxAnswer { Ok, Cancel };

struct BoxRequest {
  std::string caption;  // Windows-1251
  std::string text;     // Windows-1251
  BoxButtons buttons = BoxButtons::Ok;
};

class MessageBoxes {
 public:
  using Responder = std::function<BoxAnswer(const BoxRequest&)>;

  // Shows the box modal to `owner` and returns when it is closed. Esc and the
  // close box answer Cancel (OK when OK is the only button).
  static BoxAnswer Show(QWidget* owner, std::string_view caption, std::string_view text,
                        BoxButtons buttons = BoxButtons::Ok);

  // From now on boxes go to `responder` instead of the screen; an empty one
  // brings the real boxes back.
  static void SetResponder(Responder responder);
};

}  // namespace velmora
