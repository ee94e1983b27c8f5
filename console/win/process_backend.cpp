// The backend a program gets on Windows: the console when standard input and
// output are one, otherwise keys from standard input and the final screen as
// text on standard output, exactly as on a POSIX system.
#include "console/backend.h"

namespace console {

std::unique_ptr<Backend> MakeProcessBackend(const ConsoleProfile& profile) {
  const Charset charset = LocaleCharset();
  if (auto console = MakeTerminalBackend(0, 1, profile, charset)) return console;
  return MakeHeadlessBackend(0, 1, charset);
}

}  // namespace console
