#include "console/text_out.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace console {

bool WritePlainText(int fd, std::string_view text, const char* what) {
  struct sigaction ignore {};
  struct sigaction old {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &old);
  int err = 0;
  while (!text.empty()) {
    const ssize_t w = ::write(fd, text.data(), text.size());
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd pfd{fd, POLLOUT, 0};
        ::poll(&pfd, 1, -1);
        continue;
      }
      err = errno;
      break;
    }
    text.remove_prefix(static_cast<std::size_t>(w));
  }
  ::sigaction(SIGPIPE, &old, nullptr);
  if (err == 0) return true;
  std::fprintf(stderr, "%s: %s nelze zapsat: %s\n", program_invocation_short_name, what,
               std::strerror(err));
  return false;
}

}  // namespace console
