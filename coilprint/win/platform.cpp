/*
 * Maps coilprint's file and signal calls onto the Windows C runtime, with every descriptor in
 * binary mode. After CleanUpOnStop a stop signal runs OnStop; after HoldStopSignals it is ignored.
 */
#include "coilprint/platform.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>

namespace coilprint {

const char* const kWithoutPdf = "--text gives the text form, -o printer: prints the pages";
const char* const kPlatformUsage =
    "\n"
    "-o printer: prints the pages on the default Windows printer, -o printer:NAME\n"
    "on that printer, on the paper it is set to; Ctrl-C stops it.\n";

void UseBinaryStandardStreams() {
  ::_setmode(0, _O_BINARY);
  ::_setmode(1, _O_BINARY);
}

int OpenInput(const std::string& path) { return ::_open(path.c_str(), _O_RDONLY | _O_BINARY); }

int OpenOutput(const std::string& path) {
  return ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
}

int WriteAllTo(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  // One write may take fewer bytes than asked, so each pass resumes after those taken; 2.5 GiB
  // needs at least three passes.
  while (n > 0) {
    // The C runtime writes at most an int's worth at once.
    const unsigned chunk = n > (1u << 30) ? (1u << 30) : static_cast<unsigned>(n);
    const int w = ::_write(fd, p, chunk);
    if (w < 0) return errno;
    // Without progress the loop would never end, so 0 counts as a failure.
    if (w == 0) return EIO;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return 0;
}

namespace {

void (*g_cleanUp)() = nullptr;

void OnStop(int sig) {
  if (g_cleanUp != nullptr) g_cleanUp();
  // The default action must be back before the raise, which then ends the program instead of
  // entering this handler again.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void CleanUpOnStop(void (*cleanUp)()) {
  g_cleanUp = cleanUp;
  for (int sig : {SIGTERM, SIGINT, SIGBREAK}) {
    // signal returns the previous handler, which shows that the caller ignored this signal;
    // ignoring is then restored.
    if (std::signal(sig, OnStop) == SIG_IGN) std::signal(sig, SIG_IGN);
  }
}

// The C runtime's signals cannot be held: ignored, they do not cut the
// last step short.
void HoldStopSignals() {
  for (int sig : {SIGTERM, SIGINT, SIGBREAK}) std::signal(sig, SIG_IGN);
}

}  // namespace coilprint
