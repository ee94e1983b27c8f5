// The headless backend's channel on a POSIX file descriptor.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/headless.h"

namespace console {

namespace {

class FdChannel : public ByteChannel {
 public:
  explicit FdChannel(int fd) : fd_(fd) {}

  long Read(std::uint8_t* buf, std::size_t n, int waitMs) override {
    for (;;) {
      if (waitMs >= 0) {
        pollfd pfd{fd_, POLLIN, 0};
        const int r = ::poll(&pfd, 1, waitMs);
        if (r == 0) return kTimedOut;
        if (r < 0) {
          if (errno == EINTR) continue;
          return 0;
        }
      }
      const ssize_t got = ::read(fd_, buf, n);
      if (got >= 0) return static_cast<long>(got);
      if (errno == EAGAIN) {
        // Non-blocking input: waited for as a blocking read would.
        pollfd pfd{fd_, POLLIN, 0};
        ::poll(&pfd, 1, waitMs);
      } else if (errno != EINTR) {
        return 0;
      }
    }
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(int inFd, int outFd, const Charset& charset) {
  return MakeHeadlessBackend(std::make_unique<FdChannel>(inFd), outFd, charset);
}

}  // namespace console
