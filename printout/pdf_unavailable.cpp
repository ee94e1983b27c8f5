// The PDF functions of a build without cairo and qpdf: every PDF request
// fails with the reason, the text rendering works as always.
#include "printout/pdf.h"

namespace printout {

namespace {
const char* const kReason = "PDF neni k dispozici (bez cairo a qpdf)";
}

bool PdfAvailable() { return false; }

bool RenderPdf(const Result&, const Paper&, std::string&, std::string& error) {
  error = kReason;
  return false;
}

bool RenderPagePng(const Result&, const Paper&, std::size_t, double, const std::string&,
                   std::string& error) {
  error = kReason;
  return false;
}

std::string AppendPdfFile(const std::string&, const std::string&) { return kReason; }

}  // namespace printout
