// A child process on the slave side of a pseudo-terminal, the test playing
// the terminal on the master side: the one pty runner of the tests and the
// benchmark. Free of any test framework.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point t);

// Modes, control characters and speeds all equal.
bool SameTermios(const termios& a, const termios& b);

struct PtySetup {
  int rows = 25;
  int cols = 80;
  std::string term = "xterm-256color";
  // Set after TERM and the UTF-8 locale.
  std::vector<std::pair<std::string, std::string>> env;
  // The child's standard output instead of the terminal (a file, a pipe).
  int stdoutFd = -1;
  // The child's standard error: the test's own, a pipe read by
  // ReadStderr, or /dev/null.
  enum class Errors { Inherit, Pipe, Discard } errors = Errors::Inherit;
};

class PtyProcess {
 public:
  // Forks. In the child the slave side becomes the controlling terminal and
  // standard input and output, core dumps are off, and child() runs; it
  // must not return (it execs or _exits; returning exits with 127).
  PtyProcess(const PtySetup& setup, const std::function<void()>& child);
  ~PtyProcess();  // a child still running is killed
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  int Master() const { return master_; }
  // The slave's modes before the child started, and now.
  const termios& Saved() const { return saved_; }
  termios Now() const;
  Clock::time_point StartTime() const { return start_; }

  // Bytes typed at the terminal, all of them.
  void Write(std::string_view bytes);
  void Signal(int sig);
  // The size the pty reports (the child gets SIGWINCH).
  void SetWindowSize(int rows, int cols);

  // One wait of at most timeoutMs for output: what arrived, empty if none.
  std::string_view Read(int timeoutMs);
  // What the child wrote to standard error since the last call (Pipe).
  std::string ReadStderr();

  // The wait status once the child has ended (or stopped, with untraced);
  // nullopt while it runs. Does not block.
  std::optional<int> Poll(bool untraced = false);
  // Waits up to timeoutMs for Poll, calling pump(5) meanwhile, then
  // pump(drainMs) until it returns false (the pty hands the last bytes over
  // asynchronously); the status, or -1 on the timeout.
  int Wait(int timeoutMs, const std::function<bool(int)>& pump, int drainMs, bool untraced = false);
  // Peak resident memory of the ended child, in KiB.
  long PeakRssKiB() const { return usage_.ru_maxrss; }

 private:
  int master_ = -1;
  int slave_ = -1;
  int err_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  termios saved_{};
  rusage usage_{};
  Clock::time_point start_{};
  char buf_[8192];
};

// In a child: runs the program at path with args after its name.
[[noreturn]] void Exec(const std::string& path, const std::vector<std::string>& args);

}  // namespace testsupport
