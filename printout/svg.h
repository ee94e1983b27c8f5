// The page model's sheets as SVG, for a web page to show and a browser to
// print: each run as a text at its places, in DejaVu Sans Mono, which the
// page serves.
#pragma once

#include <string>

#include "printout/page_layout.h"

namespace printout {

// One sheet as an <svg> element sized in points; the page's style sheet
// gives the family (class "sheet").
std::string SheetSvg(const SheetLayout& sheet);

}  // namespace printout
