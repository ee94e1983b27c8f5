// The page model every drawer reads: runs of one line, style and width, at
// the printer's places on the sheet.
#include <gtest/gtest.h>

#include <string>

#include "printout/escp.h"
#include "printout/page_layout.h"

namespace printout {
namespace {

TEST(PageLayout, RunsOfOneLineStyleAndWidth) {
  const std::string stream =
      "\x0eHead\r\nab\x1b"
      "Ecd\r\n\f";
  const std::vector<SheetLayout> sheets = LayOutSheets(Render(stream, LayoutFor(kA4)), kA4);
  ASSERT_EQ(sheets.size(), 1u);  // the closing form feed ejects no sheet of its own
  const auto& runs = sheets[0].runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(runs[0].text == U"Head");
  EXPECT_TRUE(runs[1].text == U"ab");
  EXPECT_TRUE(runs[2].text == U"cd");
  EXPECT_EQ(runs[2].attrs, kBold);
  // A tenth of an inch a character, twice that double width; the print area
  // 8 inches wide in the middle of the sheet, half an inch from its top.
  EXPECT_DOUBLE_EQ(runs[1].cellWidth, 7.2);
  EXPECT_DOUBLE_EQ(runs[0].cellWidth, 14.4);
  EXPECT_DOUBLE_EQ(runs[0].left[0], (kA4.width - kPrintWidth) / 2);
  EXPECT_DOUBLE_EQ(runs[0].left[1] - runs[0].left[0], 14.4);
  EXPECT_DOUBLE_EQ(runs[2].left[0], runs[1].left[0] + 2 * 7.2);
  EXPECT_DOUBLE_EQ(runs[0].baseline, kTopMargin + 7);
  EXPECT_DOUBLE_EQ(runs[1].baseline, runs[0].baseline + 12);  // 1/6 inch down
  EXPECT_DOUBLE_EQ(runs[1].baseline, runs[2].baseline);
}

// A4 and letter as an ESC/P printer is set up for them, the print area in
// the middle; another size (a printer's legal paper) from the top left with
// A4's margins.
TEST(PageLayout, PrintAreaOnEachPaper) {
  EXPECT_DOUBLE_EQ(PrintLeft(kA4), (kA4.width - kPrintWidth) / 2);
  EXPECT_DOUBLE_EQ(PrintLeft(kLetter), (kLetter.width - kPrintWidth) / 2);
  EXPECT_DOUBLE_EQ(PrintLeft(Paper{"legal", 612, 1008}), PrintLeft(kA4));
}

}  // namespace
}  // namespace printout
