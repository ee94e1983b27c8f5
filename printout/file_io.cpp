/*
 * Reads a descriptor to its end in 64 KiB chunks, retrying interrupted reads; bytes appended
 * before an error stay in `out`.
 */
#include "printout/file_io.h"

#include <unistd.h>

#include <cerrno>

namespace printout {

int ReadAll(int fd, std::string& out) {
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    out.append(chunk, static_cast<std::size_t>(n));
  }
}

}  // namespace printout
