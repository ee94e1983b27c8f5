// The Windows printer's drawing, recorded in an enhanced metafile (the same
// GDI calls a printer's context gets) and read back record by record: every
// run of the page model, which the PDF drawer reads too, is one text output
// at its characters' places in DejaVu Sans Mono at the run's width.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "printout/escp.h"
#include "printout/page_layout.h"
#include "printout/win/gdi_page.h"

namespace printout {
namespace {

using namespace std::string_literals;

// What the metafile holds: the texts with the font each was drawn in, and
// the underlines' lines.
struct Recorded {
  struct Text {
    std::u32string text;
    POINTL at{};
    std::vector<int> dx;
    LOGFONTW font{};
  };
  std::vector<Text> texts;
  std::vector<POINTL> lineEnds;
};

Recorded Read(HENHMETAFILE emf) {
  Recorded r;
  std::vector<BYTE> bits(::GetEnhMetaFileBits(emf, 0, nullptr));
  ::GetEnhMetaFileBits(emf, static_cast<UINT>(bits.size()), bits.data());
  std::map<DWORD, LOGFONTW> fonts;
  LOGFONTW current{};
  for (std::size_t at = 0; at + sizeof(EMR) <= bits.size();) {
    const auto* rec = reinterpret_cast<const EMR*>(bits.data() + at);
    if (rec->nSize == 0) break;
    switch (rec->iType) {
      case EMR_EXTCREATEFONTINDIRECTW: {
        const auto* f = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(rec);
        fonts[f->ihFont] = f->elfw.elfLogFont;
        break;
      }
      case EMR_SELECTOBJECT: {
        const auto* s = reinterpret_cast<const EMRSELECTOBJECT*>(rec);
        if (const auto it = fonts.find(s->ihObject); it != fonts.end()) current = it->second;
        break;
      }
      case EMR_EXTTEXTOUTW: {
        const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(rec);
        Recorded::Text text;
        text.at = t->emrtext.ptlReference;
        const auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(rec) +
                                                             t->emrtext.offString);
        const auto* dx =
            reinterpret_cast<const INT*>(reinterpret_cast<const BYTE*>(rec) + t->emrtext.offDx);
        for (DWORD k = 0; k < t->emrtext.nChars; ++k) {
          text.text.push_back(static_cast<char32_t>(chars[k]));
          if (t->emrtext.offDx != 0) text.dx.push_back(dx[k]);
        }
        text.font = current;
        r.texts.push_back(std::move(text));
        break;
      }
      case EMR_LINETO:
        r.lineEnds.push_back(reinterpret_cast<const EMRLINETO*>(rec)->ptl);
        break;
      default:
        break;
    }
    at += rec->nSize;
  }
  return r;
}

// A report's features: the double-width heading, tab-aligned columns, and
// the styles a saved byte stream may hold.
const std::string kStream =
    "\x1b@\x1b"
    "D\x08\x28\x3a\x00\r\n"
    "\x0e 24-12-2026 Civka 10:30:00\r\n"
    "\tIndukcnost\t1.000\tmH\r\n"
    "\x1b-1under\x1b-0 \x1b"
    "Ebold\x1b"
    "F \x1b"
    "4italic\x1b"
    "5\r\n"s;

TEST(WinGdiPage, MetafileHoldsThePageModel) {
  const SheetLayout sheet = LayOutSheets(Render(kStream, LayoutFor(kA4)), kA4).at(0);
  ASSERT_GE(sheet.runs.size(), 6u);

  const HDC dc = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  const DeviceMap map = DeviceMapOf(dc);
  HENHMETAFILE emf = nullptr;
  {
    GdiFonts fonts;
    ASSERT_EQ(fonts.Load(COIL_MONO_FONT_FILE, dc, map), "");
    EXPECT_TRUE(DrawSheetGdi(dc, sheet, fonts, map));
    emf = ::CloseEnhMetaFile(dc);
  }
  ASSERT_NE(emf, nullptr);
  const Recorded got = Read(emf);
  ::DeleteEnhMetaFile(emf);

  ASSERT_EQ(got.texts.size(), sheet.runs.size());
  std::size_t underlined = 0;
  LONG height = 0;
  for (std::size_t i = 0; i < sheet.runs.size(); ++i) {
    const TextRun& run = sheet.runs[i];
    const Recorded::Text& t = got.texts[i];
    SCOPED_TRACE("run " + std::to_string(i));
    EXPECT_TRUE(t.text == run.text);
    EXPECT_EQ(std::wstring(t.font.lfFaceName), kGdiFace);
    // The capital's height is the same for every run; the width is the run's box.
    if (i == 0) height = t.font.lfHeight;
    EXPECT_EQ(t.font.lfHeight, height);
    EXPECT_LT(t.font.lfHeight, 0);
    EXPECT_EQ(t.font.lfWidth, map.Width(run.cellWidth));
    EXPECT_EQ(t.font.lfWeight >= FW_BOLD, (run.attrs & kBold) != 0);
    EXPECT_EQ(t.font.lfItalic != 0, (run.attrs & kItalic) != 0);
    // Each character where the model has it.
    EXPECT_EQ(t.at.y, map.Y(run.baseline));
    ASSERT_EQ(t.dx.size(), run.left.size());
    int x = t.at.x;
    for (std::size_t k = 0; k < run.left.size(); ++k) {
      EXPECT_EQ(x, map.X(run.left[k])) << "character " << k;
      x += t.dx[k];
    }
    if (run.attrs & kUnderline) {
      for (std::size_t k = 0; k < run.left.size(); ++k) {
        ASSERT_LT(underlined, got.lineEnds.size());
        EXPECT_EQ(got.lineEnds[underlined].x, map.X(run.left[k] + run.cellWidth));
        EXPECT_EQ(got.lineEnds[underlined].y, map.Y(run.underline));
        ++underlined;
      }
    }
  }
  EXPECT_EQ(underlined, 5u);  // "under"
  EXPECT_EQ(got.lineEnds.size(), underlined);
  // The heading is twice as wide as the columns below it.
  EXPECT_EQ(got.texts[0].font.lfWidth, map.Width(2 * sheet.runs.back().cellWidth));
}

}  // namespace
}  // namespace printout
