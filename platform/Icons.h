#pragma once

#include <QIcon>

namespace velmora {

// The icon of that number: every image compiled into the program under
// ":/icons/<id>/", one per size. A plain drawn stand-in when there is none.
// Built once; needs the QApplication.
QIcon IconResource(int id);

}  // namespace velmora
