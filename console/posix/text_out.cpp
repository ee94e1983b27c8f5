#include "console/text_out.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "console/posix/posix_io.h"
#include "console/posix/signals.h"

namespace console {

bool WritePlainText(int fd, std::string_view text, const char* what) {
  int err = 0;
  {
    const ScopedSignal noPipeSignal(SIGPIPE, SIG_IGN);  // EPIPE instead
    err = WriteAll(fd, text);
  }
  if (err == 0) return true;
  std::fprintf(stderr, "%s: %s nelze zapsat: %s\n", program_invocation_short_name, what,
               std::strerror(err));
  return false;
}

void CloseDescriptor(int fd) { ::close(fd); }

}  // namespace console
