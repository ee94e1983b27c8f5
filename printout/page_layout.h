// The printout's sheets as positioned runs of text: what every drawer of a
// page (the PDF, a Windows printer) reads, so that they all put the same
// characters at the same places. Points (1/72 inch) from the sheet's top
// left corner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "printout/escp.h"
#include "printout/paper.h"

namespace printout {

// The letters of a 9-pin head: seven pins (7 points) high for a capital.
inline constexpr double kCapHeight = 7.0;
inline constexpr double kUnderlineWidth = 0.7;

// Characters of one line, style and width, each at its own place.
struct TextRun {
  double baseline = 0;
  double cellWidth = 0;      // one character's box: 1/10 inch, twice that double width
  std::uint8_t attrs = 0;    // kBold, kItalic, kUnderline
  std::u32string text;       // what the code page shows, blanks included
  std::vector<double> left;  // each character's left edge
  double underline = 0;      // where the underline's middle is, when kUnderline
};

struct SheetLayout {
  Paper paper;
  std::vector<TextRun> runs;
};

// Where the print area's left edge is: in the middle of A4 and letter (as
// an ESC/P printer is set up for them), and for any other paper the same
// distance from the left as on A4.
double PrintLeft(const Paper& paper);

// The sheets to print, one per page; a form feed at the very end ejects a
// blank sheet that holds nothing, which is not a page of the printout.
std::vector<SheetLayout> LayOutSheets(const Result& pages, const Paper& paper);
// One page of them.
SheetLayout LayOutSheet(const Page& page, const Paper& paper);
// How many pages LayOutSheets gives.
std::size_t SheetCount(const Result& pages);

}  // namespace printout
