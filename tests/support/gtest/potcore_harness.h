// Drives the whole designer in-process: scripted keys in, cell model out.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/scripted.h"
#include "potcore/potcore.h"
#include "printout/report_forms.h"

namespace potcore_test {

// The program's forms, with the coilprint that was built: the test binary
// has none beside it, as potcore has.
inline const printout::ReportForms& Forms() {
#ifdef COIL_COILPRINT_BIN
  static const printout::ReportForms forms(COIL_COILPRINT_BIN);
  return forms;
#else
  return printout::TheReportForms();
#endif
}

// Where a test program prints: a printer setting as POTCORE_PRINTER takes it
// ("" is the parallel port; ".txt" and ".pdf" files convert, as in the
// program), and the system clock.
struct Printer {
  explicit Printer(std::string setting = {}, const console::PrinterForms& forms = Forms())
      : channel(std::move(setting), forms) {}
  console::PrinterChannel channel;
  potcore::ReportDevices devices{channel, potcore::SystemReportClock()};
};

// One run of the program on a script of keys ("\r" is RETURN). A script
// that runs out ends the program with 255 and leaves the last screen.
struct Session {
  explicit Session(std::string keys, bool record = false, std::string printerSetting = {},
                   const console::PrinterForms& forms = Forms())
      : backend(std::move(keys)), printer(std::move(printerSetting), forms) {
    backend.RecordScreens(record);
    exitCode = console::RunProgram(
        con, [this](console::Console& c) { potcore::Run(c, printer.devices); });
  }
  const console::ScreenModel& M() const { return con.Model(); }
  int Beeps() const { return backend.Beeps(); }

  console::ScriptedBackend backend;
  Printer printer;
  console::Console con{backend, potcore::kConsoleProfile};
  int exitCode = -1;
};

inline std::string RowText(const console::ScreenModel& m, int row) {
  return std::string(m.RowBytes(row));
}

// Text of columns col .. col + len - 1.
inline std::string Cols(const console::ScreenModel& m, int row, int col, int len) {
  return RowText(m, row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(len));
}

// The whole row, trailing blanks dropped.
inline std::string Trim(const console::ScreenModel& m, int row) {
  std::string s = RowText(m, row);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Colours of a column range.
inline ::testing::AssertionResult ColoursOf(const console::ScreenModel& m, int row, int from,
                                            int to, int fg, int bg, bool blink = false) {
  for (int c = from; c <= to; ++c) {
    const console::Attr a = m.At(row, c).attr;
    if (a.fg != fg || a.bg != bg || a.blink != blink)
      return ::testing::AssertionFailure()
             << "row " << row << " col " << c << ": colour " << int(a.fg) << " on "
             << int(a.bg) << (a.blink ? " blink" : "") << ", expected " << fg << " on " << bg
             << (blink ? " blink" : "");
  }
  return ::testing::AssertionSuccess();
}

// Text at a position, and the colour of every cell it covers.
inline ::testing::AssertionResult Cells(const console::ScreenModel& m, int row, int col,
                                        std::string_view text, int fg, int bg,
                                        bool blink = false) {
  const std::string got = Cols(m, row, col, static_cast<int>(text.size()));
  if (got != text)
    return ::testing::AssertionFailure()
           << "row " << row << " col " << col << ": \"" << got << "\" != \"" << text << "\"";
  return ColoursOf(m, row, col, col + static_cast<int>(text.size()) - 1, fg, bg, blink);
}

// What the user sees is the same: characters, backgrounds, and the colour
// and blinking of every non-blank character. (The foreground of a blank
// cell depends on the colour that was current when the screen was cleared.)
inline ::testing::AssertionResult SameLook(const console::ScreenModel& a,
                                           const console::ScreenModel& b) {
  for (int r = 1; r <= console::kRows; ++r)
    for (int c = 1; c <= console::kCols; ++c) {
      const console::Cell& x = a.At(r, c);
      const console::Cell& y = b.At(r, c);
      const bool same = x.ch == y.ch && x.attr.bg == y.attr.bg &&
                        (x.ch == ' ' || (x.attr.fg == y.attr.fg && x.attr.blink == y.attr.blink));
      if (!same)
        return ::testing::AssertionFailure()
               << "row " << r << " col " << c << ": '" << char(x.ch) << "' " << int(x.attr.fg)
               << "/" << int(x.attr.bg) << " vs '" << char(y.ch) << "' " << int(y.attr.fg) << "/"
               << int(y.attr.bg);
    }
  return ::testing::AssertionSuccess();
}

// No text on the screen that a non-finite number would print.
inline bool ScreenIsFinite(const console::ScreenModel& m) {
  for (int r = 1; r <= console::kRows; ++r) {
    std::string s = RowText(m, r);
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (s.find("inf") != std::string::npos || s.find("nan") != std::string::npos) return false;
  }
  return true;
}

}  // namespace potcore_test
