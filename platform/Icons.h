#pragma once

#include <QIcon>

namespace velmora {

// The icon of that number: every image compiled into the program under
// ":/icons/<id>/", one per size. A plain drawn stand-in when there is none.
// Built once; needs the QApplication.
QIcon IconResource(int id);

// Starts decoding that icon's images on a thread of their own, so that the
// decoding overlaps what the start does next; IconResource takes them.
void PrepareIcon(int id);

}  // namespace velmora
