// Both built programs as a user starts them: arguments, pipes and
// redirection, terminals that cannot show the screen, locales.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "e2e_checks.h"
#include "headless_run.h"

namespace {

using vtharness::Options;
using vtharness::PtyProgram;

struct Program {
  const char* name;
  const char* bin;
};
const Program kPrograms[] = {{"potcore", COIL_POTCORE_BIN}, {"coilcalc", COIL_COILCALC_BIN}};

// The whole output of a program that ran on a terminal and never drew:
// plain text, no escape sequence, the terminal's modes as they were.
::testing::AssertionResult LeftTerminalAlone(PtyProgram& p, int status) {
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return ::testing::AssertionFailure() << "status " << status << "\n" << p.Stderr();
  if (p.Bytes().find('\x1b') != std::string::npos)
    return ::testing::AssertionFailure() << "escape sequence written: "
                                         << ::testing::PrintToString(p.Bytes());
  if (!vtharness::SameTermios(p.Now(), p.Saved()))
    return ::testing::AssertionFailure() << "terminal modes changed";
  if (!p.Stderr().empty()) return ::testing::AssertionFailure() << "stderr: " << p.Stderr();
  return ::testing::AssertionSuccess();
}

TEST(ProgramArguments, HelpAndVersionOnATerminalLeaveItAlone) {
  for (const Program& prog : kPrograms) {
    SCOPED_TRACE(prog.name);
    {
      Options opt;
      opt.args = {"--help"};
      PtyProgram p(prog.bin, opt);
      ASSERT_TRUE(p.Started());
      const int status = p.Wait();
      EXPECT_TRUE(LeftTerminalAlone(p, status));
      // The terminal's line discipline turns each LF into CR LF.
      const std::string& out = p.Bytes();
      EXPECT_EQ(out.rfind(std::string("Pouziti: ") + prog.name + " [--help | --version]\r\n", 0), 0u)
          << out;
      EXPECT_NE(out.find("Navratove kody: 0 "), std::string::npos) << out;
      EXPECT_EQ(out.find("POTCORE_PRINTER") != std::string::npos, std::string(prog.name) == "potcore");
      for (unsigned char c : out) EXPECT_TRUE(c < 0x80) << "help has non-ASCII bytes";
    }
    {
      // Also after an argument that is ignored.
      Options opt;
      opt.args = {"-x", "--version", "--help"};
      PtyProgram p(prog.bin, opt);
      const int status = p.Wait();
      EXPECT_TRUE(LeftTerminalAlone(p, status));
      EXPECT_EQ(p.Bytes(), std::string(prog.name) + " " + COIL_VERSION + "\r\n");
    }
  }
}

// Other arguments are ignored: the program runs as without them.
TEST(ProgramArguments, OtherArgumentsAreIgnored) {
  Options opt;
  opt.args = {"-h", "help", "--verbose"};
  PtyProgram p(COIL_POTCORE_BIN, opt);
  ASSERT_TRUE(p.WaitForText(10, 27, "K A R V E L O")) << p.Screen().Dump();
  p.Type("4");
  EXPECT_TRUE(vtharness::EndedAs(p, p.Wait(), vtharness::Exit(0)));
}

TEST(ProgramArguments, HelpThatCannotBeWrittenFails) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  Options opt;
  opt.args = {"--help"};
  opt.stdoutFd = full;
  PtyProgram p(COIL_COILCALC_BIN, opt);
  const int status = p.Wait();
  ::close(full);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(p.Stderr(), "coilcalc: napovedu nelze zapsat: No space left on device\n");
  EXPECT_EQ(p.Bytes(), "");
}

// The first frame is drawn before the terminal has answered the cursor
// position query; the answer is taken when it comes (potcore puts the cursor
// back there at the end), and is never taken for keys.
TEST(TerminalStart, FirstFrameDoesNotWaitForTheCursorReport) {
  struct Case {
    const Program& prog;
    std::function<bool(const vtharness::Terminal&)> firstFrame;
    const char* end;  // the key that ends the program
    bool cursorBack;
  };
  const Case cases[] = {
      {kPrograms[0],
       [](const vtharness::Terminal& t) {
         return t.Text(10, 27, 13) == "K A R V E L O" && t.Text(25, 51, 11) == " Konec = 4 ";
       },
       "4", true},
      {kPrograms[1],
       [](const vtharness::Terminal& t) {
         return t.Text(12, 10, 54) == "        Q U I T.................................type Q";
       },
       "q", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prog.name);
    // A wait for the answer would cost its whole timeout (tens of
    // milliseconds) on every start; drawing without it takes far less. The
    // least of a few starts, so that a busy machine cannot make it flaky.
    long leastMs = 1L << 30;
    for (int attempt = 0; attempt < 5 && leastMs >= 25; ++attempt) {
      Options opt;
      opt.answerQueries = false;
      PtyProgram p(c.prog.bin, opt);
      vtharness::Clock::time_point asked{};
      ASSERT_TRUE(p.WaitFor([&](const vtharness::Terminal&) {
        if (p.Bytes().find("\x1b[6n") == std::string::npos) return false;
        asked = vtharness::Clock::now();
        return true;
      })) << "no cursor position query";
      ASSERT_TRUE(p.WaitFor(c.firstFrame)) << p.Screen().Dump();
      const auto drawn = p.LastOutput() < asked ? asked : p.LastOutput();
      leastMs = std::min<long>(
          leastMs, std::chrono::duration_cast<std::chrono::milliseconds>(drawn - asked).count());
      // The answer, late; then the key that ends the program.
      const std::string before = p.Screen().Dump();
      p.Type("\x1b[7;3R");
      p.Settle(100);
      EXPECT_EQ(p.Screen().Dump(), before) << "the answer was taken for keys";
      p.Type(c.end);
      EXPECT_TRUE(vtharness::EndedAs(p, p.Wait(), vtharness::Exit(0)));
      if (c.cursorBack) {
        EXPECT_TRUE(p.Bytes().ends_with("\x1b[7;3H"))
            << ::testing::PrintToString(p.Bytes().substr(p.Bytes().size() - 20));
      }
    }
    EXPECT_LT(leastMs, 25) << "the first frame waited for the answer";
  }
}

}  // namespace
