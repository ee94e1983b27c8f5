// The converted forms of potcore's printer setting: a file ending in ".txt"
// (any case) takes the report as plain text, appended; one ending in ".pdf"
// takes it as PDF pages added after those already there.
#pragma once

#include "console/printer_forms.h"

namespace printout {

class ReportForms final : public console::PrinterForms {
 public:
  Kind KindOf(std::string_view path) const override;
  bool Convert(std::string_view report, std::string& bytes, std::string& reason) const override;
  std::string Store(const std::string& path, std::string_view report) const override;
};

// The forms potcore's printer channel uses.
const ReportForms& TheReportForms();

}  // namespace printout
