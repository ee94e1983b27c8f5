// What the page asks of the printout library after potcore has printed: the
// report's sheets as SVG (laid out as coilprint's PDF lays them out, on the
// paper coilprint would choose) or its text as `coilprint --text` gives it.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "printout/escp.h"
#include "printout/page_layout.h"
#include "printout/paper.h"
#include "printout/svg.h"
#include "printout/text.h"

namespace {

std::string g_answer;  // held until the next question; the page copies it at once

}  // namespace

// form 0: one <svg> a sheet; form 1: the plain text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* coil_report(const char* bytes, int n, int form) {
  const printout::Paper paper = printout::LocalePaper();
  const printout::Result pages = printout::Render(
      std::string_view(bytes, static_cast<std::size_t>(n)), printout::LayoutFor(paper));
  g_answer.clear();
  if (form == 1) {
    g_answer = printout::ToText(pages);
  } else {
    for (const printout::SheetLayout& sheet : printout::LayOutSheets(pages, paper))
      g_answer += printout::SheetSvg(sheet);
  }
  return g_answer.c_str();
}
