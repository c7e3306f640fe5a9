// "Отчет...": the window's design, calculated first as "Рассчитать!"
// calculates it, as a PDF to print or an HTML page.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Cp1251.h"
#include "DesignFile.h"
#include "DesignReport.h"
#include "FileDialogs.h"
#include "Files.h"
#include "ReportPdf.h"
#include "VelmoraDlg.h"
#include "WindowIds.h"

namespace velmora {

void CVelmoraDlg::OnReportCommand() {
  // A stopped run has its report too: its inputs, its messages and the
  // results it reached.
  Calculate();
  const DesignReport report =
      ComposeReport({inputs_, geometry_, *material_.row, results_, texts_, lastRun_}, TodayText());
  // The name "Сохранить" proposes, with the stack after the core's name.
  std::string name = velmora::ComposeDesignFileName(inputs_.core + StackSignCp1251(report.rings), inputs_.mater,
                                                    inputs_.F, inputs_.Umin, inputs_.U2, inputs_.I2);
  name.erase(name.size() - std::string_view(".sav").size());
  const SaveFileRequest request{std::string("Сохранить отчет"_w),
                                FittedFileName(name, ".pdf"),
                                // in the order of ReportFormat
                                {{std::string("Отчет PDF"_w), "pdf"}, {std::string("Страница HTML"_w), "html"}}};
  const std::optional<SaveFileChoice> choice = FileDialogs::ChooseFileToSave(this, request);
  if (!choice) {
    Focus(wnd::kCalculate);
    return;
  }
  const ReportFormat format = static_cast<ReportFormat>(choice->type);
  const std::string bytes = ReportBytes(report, format);
  if (WriteChosenFile(this, choice->file, format == ReportFormat::Pdf ? OutputKind::Pdf : OutputKind::Html, bytes))
    Focus(wnd::kCalculate);
}

}  // namespace velmora
