#include "PdfReport.h"

namespace velmora::cli {

bool PrintsPdf() {
  return false;
}

// Never called: the options are refused first.
std::string PdfReport(const DesignReport&) {
  return {};
}

}  // namespace velmora::cli
