// The decision to keep the program's console window open at the end. It
// cannot be driven under wine, whose console lives on the Unix terminal.
#include <gtest/gtest.h>

#include "console/win/own_window.h"

namespace console {
namespace {

TEST(WinOwnWindow, OnlyAConsoleMadeForThisProgramWaits) {
  const struct {
    ConsoleStart start;
    bool keep;
  } cases[] = {
      {{true, 1, false}, true},    // from Explorer or a shortcut
      {{true, 2, false}, false},   // from cmd or PowerShell
      {{true, 3, false}, false},   // a shell inside a shell
      {{false, 1, false}, false},  // keys from a pipe or file
      {{false, 0, false}, false},  // no console at all
      {{true, 1, true}, false},    // wine on a Unix terminal
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "console input " << c.start.inputIsConsole << ", " << c.start.processes
                 << " processes, host terminal " << c.start.hostTerminal);
    EXPECT_EQ(KeepsWindowOpen(c.start), c.keep);
  }
}

}  // namespace
}  // namespace console
