#include "console/posix/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/posix/posix_io.h"

namespace console {

namespace {

// Everything the handlers touch is static and fixed in size: a handler may
// not allocate, and it must find the saved modes even mid-crash.
constexpr int kAsyncSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
// The other signals whose default action ends the process, sent rather than
// caused by a fault: the terminal back, then that default end.
constexpr int kEndingSignals[] = {SIGUSR1,   SIGUSR2, SIGALRM, SIGXCPU,   SIGXFSZ,
                                  SIGVTALRM, SIGPROF, SIGPWR,  SIGSTKFLT, SIGIO};
// Faults, and the ending signals a fault may raise: the terminal back, then
// whatever was there before (a sanitizer's report).
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// The real-time signals are counted at run time (SIGRTMIN is not constant).
constexpr int kMaxRealTime = 64;
constexpr int kSlots = sizeof kAsyncSignals / sizeof kAsyncSignals[0] +
                       sizeof kEndingSignals / sizeof kEndingSignals[0] +
                       sizeof kCrashSignals / sizeof kCrashSignals[0] + kMaxRealTime;

struct Slot {
  int sig = 0;
  bool installed = false;
  struct sigaction prev {};
};

Slot g_slots[kSlots];
std::atomic<bool> g_active{false};
int g_inFd = -1;
int g_outFd = -1;  // our own non-blocking opening of the terminal, if we got one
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

// The restore text on the way out: a terminal that has stopped reading gets
// a short wait, then the modes go back without it.
bool WriteRestore(int fd, std::string_view bytes) {
  WriteWait wait;
  wait.sliceMs = 100;
  return WriteAll(fd, bytes, wait) == 0;
}

void EmergencyRestore() {
  if (!g_active.exchange(false)) return;
  const int i = g_restoreIdx.load();
  WriteRestore(g_outFd, std::string_view(g_restore[i], g_restoreLen[i]));
  ::tcsetattr(g_inFd, TCSANOW, &g_saved);
}

// The program ends here: a printer command it waits for ends with it.
void EndingRestore() {
  EndChildGroup();
  EmergencyRestore();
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
        EndingRestore();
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
    default:  // TERM, HUP, QUIT and the other ending signals: the default end
      EndingRestore();
      ResetAndRaise(sig);
      break;
  }
  errno = savedErrno;
}

void OnCrashSignal(int sig, siginfo_t* info, void*) {
  EndingRestore();
  // Hand over to what was there before (a sanitizer's report, or the default
  // action): a fault repeats on return into it; a sent signal is sent again.
  for (Slot& s : g_slots) {
    if (s.sig == sig && s.installed) {
      ::sigaction(sig, &s.prev, nullptr);
      s.installed = false;
      break;
    }
  }
  // A trap or a refused system call does not repeat on return: it is sent
  // again like a signal from outside.
  if (info == nullptr || info->si_code <= 0 || sig == SIGABRT || sig == SIGTRAP || sig == SIGSYS) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
  }
}

// The signals held off while a frame is written, so that no handler's own
// output lands inside an escape sequence.
sigset_t AsyncSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kAsyncSignals) sigaddset(&set, sig);
  for (int sig : kEndingSignals) sigaddset(&set, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
  return set;
}

// Our handler for sig, unless the caller chose to ignore it (nohup, a shell
// without job control): then it stays ignored.
void InstallAsync(Slot& s, int sig) {
  s.sig = sig;
  s.installed = false;
  if (::sigaction(sig, nullptr, &s.prev) != 0) return;
  if (!(s.prev.sa_flags & SA_SIGINFO) && s.prev.sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sa.sa_handler = OnAsyncSignal;
  sa.sa_mask = AsyncSet();
  sa.sa_flags = SA_RESTART;
  s.installed = ::sigaction(sig, &sa, nullptr) == 0;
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
  for (int sig : kAsyncSignals) InstallAsync(g_slots[n++], sig);
  for (int sig : kEndingSignals) InstallAsync(g_slots[n++], sig);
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
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && n < kSlots; ++sig) InstallAsync(g_slots[n++], sig);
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
  // Frames go out through an opening of the terminal of our own, not
  // blocking: a terminal that stops reading must not keep the program from
  // its signals, and the shell's descriptor keeps its flags.
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", outFd);
  ownOut_ = ::open(self, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (ownOut_ >= 0 && !::isatty(ownOut_)) {
    ::close(ownOut_);
    ownOut_ = -1;
  }
  if (ownOut_ >= 0) outFd_ = ownOut_;
  g_outFd = outFd_;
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
  raw.c_iflag &=
      ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | BRKINT | INPCK | ISTRIP);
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
  // While the terminal is full the held-off signals may come in: TERM and
  // HUP end the program from their handler, a SIGINT gives the frame up so
  // that the break is seen.
  WriteWait wait;
  wait.mask = &old;
  wait.giveUp = [](void*) { return g_interrupts.load() > 0; };
  const bool ok = WriteAll(outFd_, bytes, wait) == 0;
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
    // Without the restore text out, waiting for the output to drain could
    // wait for ever.
    const bool sent = WriteRestore(outFd_, bytes);
    ::tcsetattr(inFd_, sent ? TCSADRAIN : TCSANOW, &g_saved);
  }
  RemoveHandlers();
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
  g_outFd = -1;
  if (ownOut_ >= 0) ::close(ownOut_);
  ownOut_ = -1;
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
