#include "printout/page_layout.h"

#include <cmath>

namespace printout {

namespace {

// One printer unit in points: 1/120 inch across, 1/216 inch down.
constexpr double kDotX = kPointsPerInch / kUnitsPerInchX;
constexpr double kDotY = kPointsPerInch / kUnitsPerInchY;
// Where a character stands in its line: the top pin at the line's top, the
// baseline under the seventh of nine pins, the underline under the ninth.
constexpr double kBaseline = 7 * kPointsPerInch / 72;
constexpr double kUnderlineAt = 8.5 * kPointsPerInch / 72;

// The most characters in one run: a longer line of one style goes out in
// pieces, so that what a drawer holds for one run stays small however many
// characters the line has.
constexpr std::size_t kRunChunk = 4096;

bool Same(double a, double b) { return std::fabs(a - b) < 1.0; }

}  // namespace

double PrintLeft(const Paper& paper) {
  for (const Paper& known : {kA4, kLetter})
    if (Same(paper.width, known.width) && Same(paper.height, known.height))
      return (paper.width - kPrintWidth) / 2;
  return (kA4.width - kPrintWidth) / 2;
}

std::size_t SheetCount(const Result& r) {
  std::size_t n = r.pages.size();
  if (n > 1 && r.pages.back().glyphs.empty() && r.pages.back().rows == 0) --n;
  return n;
}

SheetLayout LayOutSheet(const Page& page, const Paper& paper) {
  SheetLayout sheet{paper, {}};
  const double left = PrintLeft(paper);
  const double top = kTopMargin;
  const auto& glyphs = page.glyphs;
  for (std::size_t i = 0; i < glyphs.size();) {
    const Glyph& first = glyphs[i];
    TextRun run;
    run.baseline = top + first.y * kDotY + kBaseline;
    run.cellWidth = first.cell * kDotX;
    run.attrs = first.attrs;
    run.underline = top + first.y * kDotY + kUnderlineAt;
    const std::size_t start = i;
    for (; i < glyphs.size() && i - start < kRunChunk && glyphs[i].y == first.y &&
           glyphs[i].attrs == first.attrs && glyphs[i].cell == first.cell;
         ++i) {
      run.text.push_back(glyphs[i].ch);
      run.left.push_back(left + glyphs[i].x * kDotX);
    }
    sheet.runs.push_back(std::move(run));
  }
  return sheet;
}

std::vector<SheetLayout> LayOutSheets(const Result& pages, const Paper& paper) {
  std::vector<SheetLayout> sheets;
  const std::size_t n = SheetCount(pages);
  sheets.reserve(n);
  for (std::size_t p = 0; p < n; ++p) sheets.push_back(LayOutSheet(pages.pages[p], paper));
  return sheets;
}

}  // namespace printout
