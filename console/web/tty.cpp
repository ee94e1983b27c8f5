// The terminal session in a browser: the page's terminal stands in for the
// tty. The page hands over `Module.coil` (web/terminal.js): write(bytes)
// shows a frame, pending() says whether typed bytes wait, take(max) hands
// them over, wait(ms) resolves once bytes come or the time is up. A wait
// suspends the program (ASYNCIFY) and lets the page run meanwhile; there
// are no signals, and Ctrl-C arrives as the byte 3 like any key.
#include "console/posix/tty.h"

#include <emscripten.h>

#include <cstring>

namespace console {

namespace {

EM_JS(int, coil_has_page, (), { return Module.coil ? 1 : 0; });

EM_JS(void, coil_write, (const char* bytes, int n),
      { Module.coil.write(HEAPU8.slice(bytes, bytes + n)); });

EM_JS(int, coil_pending, (), { return Module.coil.pending() ? 1 : 0; });

EM_JS(int, coil_take, (std::uint8_t * buf, int n), {
  const got = Module.coil.take(n);
  HEAPU8.set(got, buf);
  return got.length;
});

EM_ASYNC_JS(int, coil_wait, (int ms), { return (await Module.coil.wait(ms)) ? 1 : 0; });

// The page's terminal is 80 x 25 and keeps that size however the window is
// scaled.
constexpr int kPageRows = 25;
constexpr int kPageCols = 80;

}  // namespace

TtySession::TtySession(int inFd, int outFd)
    : inFd_(inFd), outFd_(outFd), active_(coil_has_page() != 0) {}

TtySession::~TtySession() = default;

bool TtySession::Write(std::string_view bytes) {
  if (active_ && !bytes.empty()) coil_write(bytes.data(), static_cast<int>(bytes.size()));
  return active_;
}

// The page keeps the last screen itself when the program stops.
void TtySession::SetEmergencyRestore(std::string_view) {}

void TtySession::Restore(std::string_view bytes) {
  Write(bytes);
  active_ = false;
}

void TtySession::EnterRaw() {}

unsigned TtySession::Wait(int timeoutMs) {
  if (!active_) return kTtyTimeout;
  if (coil_pending() != 0) return kTtyInput;
  // A wait of no time does not give the page a turn: Present asks often.
  if (timeoutMs == 0) return kTtyTimeout;
  return coil_wait(timeoutMs) != 0 ? kTtyInput : kTtyTimeout;
}

long TtySession::Read(std::uint8_t* buf, std::size_t n) {
  if (!active_) return -1;
  const int got = coil_take(buf, static_cast<int>(n));
  return got > 0 ? got : -1;
}

bool TtySession::WindowSize(int& rows, int& cols) const {
  rows = kPageRows;
  cols = kPageCols;
  return true;
}

int TtySession::Interrupts() { return 0; }

}  // namespace console
