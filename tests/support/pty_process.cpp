#include "support/pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "utf8_locale.h"

namespace testsupport {

long MsSince(Clock::time_point t) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

bool SameTermios(const termios& a, const termios& b) {
  if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag ||
      a.c_lflag != b.c_lflag || cfgetispeed(&a) != cfgetispeed(&b) ||
      cfgetospeed(&a) != cfgetospeed(&b))
    return false;
  for (int i = 0; i < NCCS; ++i)
    if (a.c_cc[i] != b.c_cc[i]) return false;
  return true;
}

PtyProcess::PtyProcess(const PtySetup& setup, const std::function<void()>& child) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(setup.rows);
  ws.ws_col = static_cast<unsigned short>(setup.cols);
  if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
  ::tcgetattr(slave_, &saved_);
  int err[2] = {-1, -1};
  if (setup.errors == PtySetup::Errors::Pipe && ::pipe2(err, O_CLOEXEC) != 0) return;
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  start_ = Clock::now();
  pid_ = ::fork();
  if (pid_ == 0) {
    // The pty becomes the child's controlling terminal, as in a login.
    ::close(master_);
    ::setsid();
    ::ioctl(slave_, TIOCSCTTY, 0);
    ::dup2(slave_, STDIN_FILENO);
    ::dup2(setup.stdoutFd >= 0 ? setup.stdoutFd : slave_, STDOUT_FILENO);
    if (err[1] >= 0) {
      ::close(err[0]);
      ::dup2(err[1], STDERR_FILENO);
      ::close(err[1]);
    } else if (setup.errors == PtySetup::Errors::Discard) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDERR_FILENO);
    }
    if (slave_ > STDERR_FILENO) ::close(slave_);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setenv("TERM", setup.term.c_str(), 1);
    testenv::UseUtf8Locale();
    for (const auto& [k, v] : setup.env) ::setenv(k.c_str(), v.c_str(), 1);
    child();
    ::_exit(127);
  }
  if (err[1] >= 0) {
    ::close(err[1]);
    err_ = err[0];
    ::fcntl(err_, F_SETFL, O_NONBLOCK);
  }
}

PtyProcess::~PtyProcess() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  for (int fd : {master_, slave_, err_})
    if (fd >= 0) ::close(fd);
}

termios PtyProcess::Now() const {
  termios t{};
  ::tcgetattr(slave_, &t);
  return t;
}

void PtyProcess::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t w = ::write(master_, bytes.data(), bytes.size());
    if (w <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(w));
  }
}

void PtyProcess::Signal(int sig) { ::kill(pid_, sig); }

void PtyProcess::SetWindowSize(int rows, int cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(master_, TIOCSWINSZ, &ws);
}

std::string_view PtyProcess::Read(int timeoutMs) {
  pollfd pfd{master_, POLLIN, 0};
  if (::poll(&pfd, 1, timeoutMs) <= 0) return {};
  const ssize_t n = ::read(master_, buf_, sizeof buf_);
  if (n <= 0) return {};
  return {buf_, static_cast<std::size_t>(n)};
}

std::string PtyProcess::ReadStderr() {
  std::string text;
  char buf[4096];
  for (ssize_t n; err_ >= 0 && (n = ::read(err_, buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<std::size_t>(n));
  return text;
}

std::optional<int> PtyProcess::Poll(bool untraced) {
  if (pid_ <= 0 || reaped_) return std::nullopt;
  int status = 0;
  if (::wait4(pid_, &status, WNOHANG | (untraced ? WUNTRACED : 0), &usage_) != pid_)
    return std::nullopt;
  if (!WIFSTOPPED(status)) reaped_ = true;
  return status;
}

int PtyProcess::Wait(int timeoutMs, const std::function<bool(int)>& pump, int drainMs,
                     bool untraced) {
  const auto start = Clock::now();
  for (;;) {
    if (const std::optional<int> status = Poll(untraced)) {
      while (pump(drainMs)) {
      }
      return *status;
    }
    if (MsSince(start) > timeoutMs) return -1;
    pump(5);
  }
}

void Exec(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(path.c_str(), argv.data());
  ::_exit(127);
}

}  // namespace testsupport
