// The printed sheets as the drawers read them: runs at the printer's places
// in points, one per stretch of a line in one style and width; and the SVG
// drawer's text at those places.
#include <gtest/gtest.h>

#include <string>

#include "printout/escp.h"
#include "printout/paper.h"
#include "printout/sheet.h"
#include "printout/svg.h"

namespace {

using printout::LayOutSheets;
using printout::Render;

TEST(PrintoutSheets, RunsAtThePrintersPlacesInPoints) {
  // "AB" at the pitch, "CD" in double width (SO), a tab's gap, then "E";
  // a second line; a form feed at the very end adds no sheet.
  const auto sheets = LayOutSheets(Render("AB\x0e"
                                          "CD\x14\tE\r\nF\x0c"),
                                   printout::kA4);
  ASSERT_EQ(sheets.size(), 1u);
  const auto& runs = sheets[0].runs;
  ASSERT_EQ(runs.size(), 4u);
  const double left = (printout::kA4.width - printout::kPrintWidth) / 2;
  const double firstBaseline = printout::kTopMargin + printout::kBaseline;
  const struct {
    std::u32string text;
    double x, baseline, advance;
  } expected[] = {
      {U"AB", left, firstBaseline, 7.2},
      {U"CD", left + 2 * 7.2, firstBaseline, 14.4},
      {U"E", left + 8 * 7.2, firstBaseline, 7.2},  // the first tab stop: column 8
      {U"F", left, firstBaseline + 12, 7.2},       // 6 lines per inch
  };
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].text, expected[i].text);
    EXPECT_NEAR(runs[i].x, expected[i].x, 1e-9);
    EXPECT_NEAR(runs[i].baseline, expected[i].baseline, 1e-9);
    EXPECT_NEAR(runs[i].advance, expected[i].advance, 1e-9);
  }
  EXPECT_NEAR(runs[1].XAt(1), left + 4 * 7.2, 1e-9);  // "D" two columns after "C"
  EXPECT_NEAR(runs[1].Width(), 28.8, 1e-9);
}

TEST(PrintoutSheets, SvgPutsEachCharacterAtItsPlaceAndLeavesBlanksOut) {
  const auto sheets = LayOutSheets(Render("A B\x0e"
                                          "C\x14\r\n"),
                                   printout::kA4);
  ASSERT_EQ(sheets.size(), 1u);
  const std::string svg = printout::SheetSvg(sheets[0]);
  EXPECT_NE(svg.find("width=\"595.276pt\" height=\"841.89pt\""), std::string::npos) << svg;
  // DejaVu Sans Mono at the 7-point capital height, stretched to the 10 per
  // inch pitch as the PDF stretches it; "A" and "B" at their columns (the
  // print area's left edge 9.638 points in), the blank between left out,
  // the places in the stretched font's units.
  EXPECT_NE(svg.find("<text font-size=\"9.602\" transform=\"scale(1.245 1)\" x=\"7.738 19.3\" "
                     "y=\"43\">AB</text>"),
            std::string::npos)
      << svg;
  // Double width: twice as wide again.
  EXPECT_NE(svg.find("transform=\"scale(2.491 1)\" x=\"12.541\" y=\"43\">C</text>"),
            std::string::npos)
      << svg;
}

}  // namespace
