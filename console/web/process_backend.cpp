// The backend a program gets in a browser build: the page's terminal when
// the page provides one; under node (the tests), keys from standard input
// and the final screen as text on standard output, as on a POSIX system
// without a terminal.
#include "console/backend.h"

namespace console {

std::unique_ptr<Backend> MakeProcessBackend(const ConsoleProfile& profile) {
  const Charset charset = LocaleCharset();
  if (auto terminal = MakeTerminalBackend(0, 1, profile, charset)) return terminal;
  return MakeHeadlessBackend(0, 1, charset);
}

}  // namespace console
