// Both built programs as a user starts them: arguments, pipes and
// redirection, terminals that cannot show the screen, locales.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

}  // namespace
