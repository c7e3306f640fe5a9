// "Сохранить" and "Загрузить": design files chosen in the dialogs 132 and 131.

#include "VelmoraDlg.h"

namespace velmora {

void CVelmoraDlg::OnSaveCommand() {}

void CVelmoraDlg::OnLoadCommand() {}

}  // namespace velmora
