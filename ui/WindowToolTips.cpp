// The tips of the main window: tools on seven controls and nine rectangles,
// which the calculation rewrites.

#include "Labels.h"
#include "ToolTips.h"
#include "VelmoraDlg.h"
#include "WindowIds.h"

namespace velmora {

void CVelmoraDlg::SetUpToolTips() {
  tips_ = new ToolTips(Client());
  tips_->SetDelays(100, 100, 30000);
  tips_->SetMaxWidth(250);
  tips_->SetBackground(QColor(255, 240, 160));

  const std::pair<int, std::string_view> controlTools[] = {
      {wnd::kIrip,
       "Размах пульсации тока - не такая уж жесткая величина.\nЖелательно не переходить в режим разрывных токов. "
       "Для этого размах пульсации тока не должен превышать 200% среднего тока потребления."_w},
      {wnd::kJ,
       "Плотность тока зависит от условий охлаждения и от размеров сердечника.\nПри естественном охлаждении "
       "следует выбирать 4 - 6 А/мм2.\nПри вентиляции плотность тока можно выбрать больше, до 8 - 10 А/мм2.\n"
       "Большие значения плотности тока соответствуют маленьким сердечникам.\nПри принудительном охлаждении "
       "допустимая плотность тока зависит от интенсивности охлаждения."_w},
      {wnd::kCoreList,
       "При добавлении сердечника в базу в поле редактирования вводится назавание нового сердечника."_w},
      {wnd::kRings,
       "При необходимости можно здесь указать количество колец в пакете.\nИз разумных соображени это "
       "количество ограничено числом 100."_w},
      {wnd::kUseD,
       "Для использования желаемого диаметра провода поставьте здесь галочку. Предлагаю сначала дать программе "
       "рассчитать диаметры проводов и число жил в обмотках, чтобы оптимально задать диаметры."_w},
      {wnd::kLoad, "Загрузка сохраненных исходных данных из файла с расширеним .sav"_w},
      {wnd::kSave,
       "Сохранение исходных данных в файл с расширеним .sav во внутреннем формате данных для последующего "
       "использования."_w},
  };
  for (const auto& [id, text] : controlTools) tips_->AddTool(Control(id), text);

  // The two value tools reach 270 pixels left of the value's right edge, so
  // they cover the row's label too.
  auto widened = [this](int id) {
    const QRect r = Control(id)->geometry();
    return QRect(QPoint(r.x() + r.width() - 270, r.top()), r.bottomRight());
  };
  tips_->AddRectTool(ctl::kL, widened(ctl::kL), label::kPermeability);
  tips_->AddRectTool(ctl::kBpk, widened(ctl::kBpk), label::kAcFlux);
  // The refinements' values on the loss and temperature rows, and what the
  // current limit, the current density and the core loss leave unsaid: no
  // text, no tip, until a calculation gives one.
  for (const int id : {ctl::kPw, ctl::kPtot, ctl::kDT, ctl::kIlimit, ctl::kJmax, ctl::kPcore})
    tips_->AddRectTool(id, widened(id), {});
  const QRect currents = Control(ctl::kIpkUmin)->geometry().united(Control(ctl::kIpkUmax)->geometry());
  tips_->AddRectTool(ctl::kIpkUmin, currents, label::kRmsCurrents);
}

}  // namespace velmora
