#pragma once
// Windows-1251 model texts <-> the widgets' Unicode, at the one edge where the
// window meets Qt.

#include <QString>
#include <string>
#include <string_view>

#include "Encoding.h"  // Cp1251FromUtf8Lossy, for the texts of the system

namespace velmora {

QString ToQString(std::string_view cp1251);

// A character Windows-1251 cannot show (typed or pasted by the user) becomes
// '?', as a Windows-1251 edit field would keep it.
std::string FromQString(const QString& text);

}  // namespace velmora
