// The console's line input and key reading.
#include <gtest/gtest.h>

#include <string>

#include "coilcalc/coilcalc.h"
#include "console/console.h"
#include "console/line_buffer.h"
#include "console/scripted.h"
#include "console/statement_io.h"
#include "potcore/potcore.h"

using console::Console;
using console::ScriptedBackend;

namespace {

std::string Trimmed(const console::ScreenModel& m, int row) {
  std::string s(m.RowBytes(row));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

TEST(InputLine, EditingKeysAndEcho) {
  struct Case {
    const char* typed;
    const char* line;
  } cases[] = {
      {"12abc\r", "12abc"},
      {"123\b\b4\r", "14"},
      {"12\x1b[D3\r", "13"},      // left arrow deletes too
      {"abc\x1b", ""},            // Esc alone at the end: whole line gone
      {"\b\b7\r", "7"},           // Backspace on an empty line does nothing
      {"1\x1b[A2\x1bOP3\r", "123"},  // other extended keys are ignored
  };
  for (const auto& c : cases) {
    ScriptedBackend b(std::string(c.typed) + "\r");
    Console con(b, potcore::kConsoleProfile);
    con.MoveCursor(21, 20);
    con.WriteText("Prompt ");
    const std::string got = console::StatementIo(con).InputLine();
    EXPECT_EQ(got, c.line) << c.typed;
    std::string shown = "                   Prompt ? " + got;
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(Trimmed(con.Model(), 21), shown) << c.typed;
    EXPECT_EQ(con.Model().Row(), 22);
    EXPECT_EQ(con.Model().Col(), 1);
  }
}

TEST(InputLine, EscClearsLineTypedSoFarThenTypingGoesOn) {
  // Esc followed by a printable key: the decoder hands out Esc, then the key.
  ScriptedBackend b("abc\x1bxy\r");
  Console con(b, potcore::kConsoleProfile);
  EXPECT_EQ(console::StatementIo(con).InputLine(), "xy");
  EXPECT_EQ(Trimmed(con.Model(), 1), "? xy");
}

TEST(InputLine, AtMost255Characters) {
  ScriptedBackend b(std::string(300, '7') + "\r");
  Console con(b, potcore::kConsoleProfile);
  con.MoveCursor(1, 1);
  EXPECT_EQ(console::StatementIo(con).InputLine().size(), 255u);
}

TEST(InputLine, TextAndNumberAnswers) {
  struct Case {
    const char* typed;
    const char* text;
    double number;
  } cases[] = {
      {"12abc", "12abc", 12},
      {"", "", 0},
      {"1,5", "1", 1},
      {"   5,7", "5", 5},
      {"\"a,b\" c", "a,b", 0},
      {"1e1", "1e1", 10},
  };
  for (const auto& c : cases) {
    ScriptedBackend b(std::string(c.typed) + "\r" + c.typed + "\r");
    Console con(b, potcore::kConsoleProfile);
    EXPECT_EQ(console::StatementIo(con).InputText(), c.text) << c.typed;
    EXPECT_DOUBLE_EQ(console::StatementIo(con).InputNumber(), c.number) << c.typed;
  }
}

TEST(ReadKey, ExtendedKeysByProfile) {
  {
    ScriptedBackend b("\x1b[Ax");
    Console con(b, potcore::kConsoleProfile);
    EXPECT_EQ(con.ReadKey(), 0);
    EXPECT_EQ(con.ReadKey(), 'x');  // potcore drops the scan code
  }
  {
    ScriptedBackend b("\x1b[Ax");
    Console con(b, coilcalc::kConsoleProfile);
    EXPECT_EQ(con.ReadKey(), 0);
    EXPECT_EQ(con.ReadKey(), 72);  // pending scan code, at once
    EXPECT_EQ(con.ReadKey(), 'x');
  }
  {
    ScriptedBackend b("\x1b[Ax");
    Console con(b, coilcalc::kConsoleProfile);
    EXPECT_EQ(con.ReadKey(), 0);
    con.DiscardPendingScan();  // a line input starting first
    EXPECT_EQ(con.ReadKey(), 'x');
  }
}

TEST(ReadKey, CtrlCAndEndOfInput) {
  {
    ScriptedBackend b("1\x03" "2");
    Console con(b, potcore::kConsoleProfile);
    int seen = 0;
    EXPECT_EQ(console::RunProgram(con, [&](Console& c) { for (;;) seen = c.ReadKey(); }), 255);
    EXPECT_EQ(seen, '1');
  }
  {
    // A line with a number left unread, then Ctrl-C: the break empties the
    // keyboard buffer on its way out.
    ScriptedBackend b("1 2\r\x03");
    Console con(b, coilcalc::kConsoleProfile);
    con.MoveCursor(3, 5);
    EXPECT_EQ(console::RunProgram(con, [](Console& c) {
                console::LineBuffer line(c);
                c.MoveCursor(10, 1);
                EXPECT_EQ(line.NextToken(), "1");
                EXPECT_EQ(c.Keyboard().Unread(), " 2\r\n");
                c.MoveCursor(3, 5);
                c.ReadKey();
              }),
              255);
    EXPECT_TRUE(con.Keyboard().UsedUp());
    EXPECT_EQ(Trimmed(con.Model(), 3), "    ^C");
    EXPECT_EQ(con.Model().Row(), 4);
  }
  {
    ScriptedBackend b("");
    Console con(b, potcore::kConsoleProfile);
    EXPECT_EQ(console::RunProgram(con, [](Console& c) { c.ReadKey(); }), 255);
    EXPECT_TRUE(b.Finished());
    EXPECT_EQ(b.ExitCode(), 255);
  }
}

TEST(Beep, CountsAndBelByteBeeps) {
  ScriptedBackend b;
  Console con(b, potcore::kConsoleProfile);
  con.Beep();
  con.WriteText("a\x07" "b");
  EXPECT_EQ(b.Beeps(), 2);
  EXPECT_EQ(con.Model().At(1, 2).ch, 'b');
}
