// The backend a program gets: the terminal when it runs on one, otherwise
// keys from standard input and the final screen as text on standard output.
#include <unistd.h>

#include "console/tty.h"

namespace console {

std::unique_ptr<Backend> MakeProcessBackend(bool wholeScreenScrolls) {
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    // The program whose row 25 stays put (potcore) also puts the cursor back
    // where it found it.
    if (auto terminal = MakeTerminalBackend(STDIN_FILENO, STDOUT_FILENO, !wholeScreenScrolls))
      return terminal;
  }
  return MakeHeadlessBackend(STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace console
