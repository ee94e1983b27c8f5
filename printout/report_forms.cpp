#include "printout/report_forms.h"

#include "printout/escp.h"
#include "printout/paper.h"
#include "printout/pdf.h"
#include "printout/text.h"

namespace printout {

namespace {

bool EndsWith(std::string_view path, std::string_view ending) {
  if (path.size() <= ending.size()) return false;  // a name, not only the ending
  const std::string_view tail = path.substr(path.size() - ending.size());
  for (std::size_t i = 0; i < tail.size(); ++i)
    if ((tail[i] | 0x20) != ending[i]) return false;
  return path[path.size() - ending.size() - 1] != '/';
}

}  // namespace

console::PrinterForms::Kind ReportForms::KindOf(std::string_view path) const {
  if (EndsWith(path, ".txt")) return Kind::Append;
  if (EndsWith(path, ".pdf")) return Kind::Store;
  return Kind::Raw;
}

bool ReportForms::Convert(std::string_view report, std::string& bytes, std::string&) const {
  const Paper paper = LocalePaper();
  bytes = ToText(Render(report, LayoutFor(paper)));
  return true;
}

std::string ReportForms::Store(const std::string& path, std::string_view report) const {
  const Paper paper = LocalePaper();
  std::string pdf, error;
  if (!RenderPdf(Render(report, LayoutFor(paper)), paper, pdf, error)) return error;
  return AppendPdfFile(path, pdf);
}

const ReportForms& TheReportForms() {
  static const ReportForms forms;
  return forms;
}

}  // namespace printout
