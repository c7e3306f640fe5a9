// "Отчет": the main window's design, calculated as velmora-calc calculates
// it, as the HTML report velmora-calc --report x.html writes, for the page to
// print (the browser's print makes its PDF) and to save.

#include <string>
#include <string_view>
#include <utility>

#include "AdviserDesign.h"
#include "Command.h"
#include "DesignFile.h"
#include "DesignReport.h"
#include "Encoding.h"
#include "ReportHtml.h"

namespace velmora::web {

namespace {

void Report(const Json& request, Json& reply) {
  auto calculated = CalculatedDesign(request);
  if (auto* problem = std::get_if<std::string>(&calculated)) return Fail(reply, *problem);
  const api::DesignRun& run = std::get<api::DesignRun>(calculated);
  // A stopped run has its report too: its inputs, its messages and the
  // results it reached.
  const DesignReport report = api::RunReport(run, run.end, TodayText());
  // The name "Сохранить" proposes, with the stack after the core's name.
  std::string name = ComposeDesignFileName(run.inputs.core + StackSignCp1251(report.rings), run.inputs.mater,
                                           run.inputs.F, run.inputs.Umin, run.inputs.U2, run.inputs.I2);
  name.erase(name.size() - std::string_view(".sav").size());
  reply["html"] = ReportHtml(report, HtmlFor::Browser);
  reply["file"] = Utf8FromCp1251(name) + ".html";
  // The frame the page shows it in: its caption and the button to print; the
  // page's other buttons are the plots window's.
  reply["caption"] = "Отчет";
  reply["print"] = "Печать...";
}

const CommandRegistration kReport("report", Report);

}  // namespace

}  // namespace velmora::web
