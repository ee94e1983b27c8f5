// The page model's sheets as the page's SVG: each character at its place in
// points, the font's size and stretch as the PDF's, blanks left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "printout/escp.h"
#include "printout/page_layout.h"
#include "printout/paper.h"
#include "printout/svg.h"

namespace {

TEST(PrintoutSvg, EachCharacterAtItsPlaceAndBlanksLeftOut) {
  const auto sheets = printout::LayOutSheets(printout::Render("A B\x0e"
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

TEST(PrintoutSvg, UnderlineUnderEveryCharacterAndTextEscaped) {
  // ESC - 1: underline on; "<&" underlined, blank included.
  const auto sheets =
      printout::LayOutSheets(printout::Render("\x1b-1< &\x1b-0\r\n"), printout::kA4);
  ASSERT_EQ(sheets.size(), 1u);
  const std::string svg = printout::SheetSvg(sheets[0]);
  EXPECT_NE(svg.find(">&lt;&amp;</text>"), std::string::npos) << svg;
  const std::size_t path = svg.find("<path stroke=\"black\" stroke-width=\"0.7\" d=\"M9.638 ");
  ASSERT_NE(path, std::string::npos) << svg;
  // Three segments: one a character, the blank's too.
  const std::string d = svg.substr(path, svg.find("\"/>", path) - path);
  EXPECT_EQ(std::count(d.begin(), d.end(), 'M'), 3) << d;
}

}  // namespace
