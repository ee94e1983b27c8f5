// The backend a program gets: the terminal when it runs on one, otherwise
// keys from standard input and the final screen as text on standard output.
#include <unistd.h>

#include "console/backend.h"

namespace console {

std::unique_ptr<Backend> MakeProcessBackend(const ConsoleProfile& profile) {
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    if (auto terminal = MakeTerminalBackend(STDIN_FILENO, STDOUT_FILENO, profile)) return terminal;
  }
  return MakeHeadlessBackend(STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace console
