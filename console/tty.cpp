#include "console/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace console {

namespace {

// Everything the handlers touch is static and fixed in size: a handler may
// not allocate, and it must find the saved modes even mid-crash.
constexpr int kAsyncSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSlots = sizeof kAsyncSignals / sizeof kAsyncSignals[0] +
                       sizeof kCrashSignals / sizeof kCrashSignals[0];

struct Slot {
  int sig = 0;
  bool installed = false;
  struct sigaction prev {};
};

Slot g_slots[kSlots];
std::atomic<bool> g_active{false};
int g_inFd = -1;
int g_outFd = -1;
struct termios g_saved {};
int g_pipe[2] = {-1, -1};
std::atomic<unsigned> g_events{0};
std::atomic<int> g_interrupts{0};

// Two buffers so that the main program can prepare a new restore text while
// a crash handler may be reading the old one.
constexpr std::size_t kRestoreMax = 128;
char g_restore[2][kRestoreMax];
std::size_t g_restoreLen[2] = {0, 0};
std::atomic<int> g_restoreIdx{0};

alignas(16) char g_altStack[1 << 16];

void WriteRaw(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd pfd{fd, POLLOUT, 0};
        if (::poll(&pfd, 1, 100) > 0) continue;
      }
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void EmergencyRestore() {
  if (!g_active.exchange(false)) return;
  const int i = g_restoreIdx.load();
  WriteRaw(g_outFd, g_restore[i], g_restoreLen[i]);
  ::tcsetattr(g_inFd, TCSANOW, &g_saved);
}

// Raw mode again is the main program's business (it also repaints); the
// handlers only say that something happened and wake the key wait.
void Notify(unsigned event) {
  g_events.fetch_or(event);
  const char b = 0;
  if (g_pipe[1] >= 0) {
    [[maybe_unused]] const ssize_t w = ::write(g_pipe[1], &b, 1);
  }
}

void ResetAndRaise(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
}

void OnAsyncSignal(int sig) {
  const int savedErrno = errno;
  switch (sig) {
    case SIGINT:
      // The first one is a break the program notices at its next console
      // operation; a second one before it got there means it is stuck.
      if (g_interrupts.fetch_add(1) >= 1) {
        EmergencyRestore();
        ::_exit(255);
      }
      Notify(kTtyInterrupt);
      break;
    case SIGWINCH:
      Notify(kTtyResize);
      break;
    case SIGCONT:
      Notify(kTtyContinue);
      break;
    case SIGTSTP: {
      const bool wasActive = g_active.load();
      EmergencyRestore();
      // SIGSTOP rather than the default action of TSTP, which the kernel
      // drops for an orphaned process group: the terminal is already given
      // back, so stopping is safe.
      ::raise(SIGSTOP);
      if (wasActive) g_active.store(true);
      Notify(kTtyContinue);
      break;
    }
    default:  // TERM, HUP, QUIT: the terminal back, then the default end
      EmergencyRestore();
      ResetAndRaise(sig);
      break;
  }
  errno = savedErrno;
}

void OnCrashSignal(int sig, siginfo_t* info, void*) {
  EmergencyRestore();
  // Hand over to what was there before (a sanitizer's report, or the default
  // action): a fault repeats on return into it; a sent signal is sent again.
  for (Slot& s : g_slots) {
    if (s.sig == sig && s.installed) {
      ::sigaction(sig, &s.prev, nullptr);
      s.installed = false;
      break;
    }
  }
  if (info == nullptr || info->si_code <= 0 || sig == SIGABRT) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
  }
}

sigset_t AsyncSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kAsyncSignals) sigaddset(&set, sig);
  return set;
}

void InstallHandlers() {
  stack_t old{};
  if (::sigaltstack(nullptr, &old) == 0 && (old.ss_flags & SS_DISABLE) != 0) {
    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    ss.ss_flags = 0;
    ::sigaltstack(&ss, nullptr);
  }
  int n = 0;
  for (int sig : kAsyncSignals) {
    Slot& s = g_slots[n++];
    s.sig = sig;
    s.installed = false;
    if (::sigaction(sig, nullptr, &s.prev) != 0) continue;
    // A signal the caller chose to ignore (nohup, a shell without job
    // control) stays ignored.
    if (!(s.prev.sa_flags & SA_SIGINFO) && s.prev.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = OnAsyncSignal;
    sa.sa_mask = AsyncSet();
    sa.sa_flags = SA_RESTART;
    s.installed = ::sigaction(sig, &sa, nullptr) == 0;
  }
  for (int sig : kCrashSignals) {
    Slot& s = g_slots[n++];
    s.sig = sig;
    s.installed = false;
    struct sigaction sa {};
    sa.sa_sigaction = OnCrashSignal;
    sa.sa_mask = AsyncSet();
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    s.installed = ::sigaction(sig, &sa, &s.prev) == 0;
  }
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  ::sigaction(SIGPIPE, &ign, nullptr);  // a write error is checked instead
}

void RemoveHandlers() {
  for (Slot& s : g_slots) {
    if (s.installed) ::sigaction(s.sig, &s.prev, nullptr);
    s.installed = false;
  }
}

void DrainPipe() {
  char buf[64];
  while (::read(g_pipe[0], buf, sizeof buf) > 0) {
  }
}

}  // namespace

TtySession::TtySession(int inFd, int outFd) : inFd_(inFd), outFd_(outFd) {
  if (g_active.load() || g_pipe[0] >= 0) return;  // one session per process
  struct termios saved {};
  if (!::isatty(inFd) || ::tcgetattr(inFd, &saved) != 0) return;
  if (::pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    return;
  }
  g_saved = saved;
  g_inFd = inFd;
  g_outFd = outFd;
  g_events.store(0);
  g_interrupts.store(0);
  g_restoreLen[0] = g_restoreLen[1] = 0;
  SetEmergencyRestore("\x1b[0m\x1b[?25h\x1b[?7h");
  g_active.store(true);
  InstallHandlers();
  active_ = true;
  EnterRaw();
}

TtySession::~TtySession() {
  if (!active_) return;
  const int i = g_restoreIdx.load();
  Restore(std::string_view(g_restore[i], g_restoreLen[i]));
}

void TtySession::EnterRaw() {
  if (!active_) return;
  struct termios raw = g_saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | BRKINT |
                                        INPCK | ISTRIP);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // ISIG off: Ctrl-C comes as the byte 3, Ctrl-Z, Ctrl-S and Ctrl-Q as keys.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSANOW, not TCSAFLUSH: keys typed before the start are kept.
  ::tcsetattr(inFd_, TCSANOW, &raw);
  g_active.store(true);
}

bool TtySession::Write(std::string_view bytes) {
  const sigset_t block = AsyncSet();
  sigset_t old;
  ::pthread_sigmask(SIG_BLOCK, &block, &old);
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  bool ok = true;
  while (n > 0) {
    const ssize_t w = ::write(outFd_, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd pfd{outFd_, POLLOUT, 0};
        ::poll(&pfd, 1, -1);
        continue;
      }
      ok = false;
      break;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

void TtySession::SetEmergencyRestore(std::string_view bytes) {
  const int next = 1 - g_restoreIdx.load();
  const std::size_t n = bytes.size() < kRestoreMax ? bytes.size() : kRestoreMax;
  std::memcpy(g_restore[next], bytes.data(), n);
  g_restoreLen[next] = n;
  g_restoreIdx.store(next);
}

void TtySession::Restore(std::string_view bytes) {
  if (!active_) return;
  const sigset_t block = AsyncSet();
  sigset_t old;
  ::pthread_sigmask(SIG_BLOCK, &block, &old);
  if (g_active.exchange(false)) {
    WriteRaw(outFd_, bytes.data(), bytes.size());
    ::tcsetattr(inFd_, TCSADRAIN, &g_saved);
  }
  RemoveHandlers();
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
  active_ = false;
  // Signals that came in while held off now meet the previous actions.
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

unsigned TtySession::Wait(int timeoutMs) {
  if (!active_) return kTtyTimeout;
  unsigned events = g_events.exchange(0);
  if (events != 0) {
    DrainPipe();
    return events;
  }
  pollfd fds[2] = {{inFd_, POLLIN, 0}, {g_pipe[0], POLLIN, 0}};
  const int r = ::poll(fds, 2, timeoutMs);
  if (r < 0) return g_events.exchange(0);  // EINTR: the handler said why
  if (r == 0) return kTtyTimeout;
  if (fds[1].revents != 0) DrainPipe();
  events = g_events.exchange(0);
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) events |= kTtyInput;
  return events;
}

long TtySession::Read(std::uint8_t* buf, std::size_t n) {
  const ssize_t r = ::read(inFd_, buf, n);
  if (r >= 0) return static_cast<long>(r);
  if (errno == EINTR || errno == EAGAIN) return -1;
  return 0;  // EIO after a hangup: no more input will come
}

bool TtySession::WindowSize(int& rows, int& cols) const {
  struct winsize ws {};
  if (::ioctl(outFd_, TIOCGWINSZ, &ws) != 0 && ::ioctl(inFd_, TIOCGWINSZ, &ws) != 0) return false;
  if (ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

int TtySession::Interrupts() { return g_interrupts.load(); }

}  // namespace console
