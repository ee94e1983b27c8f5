#include "console/printer/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <linux/major.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/posix/posix_io.h"

namespace console {

namespace {

// How long a delivery waits on the printer before it asks whether to stop.
constexpr int kSliceMs = 50;
// How long a stopped command's shell gets to end on SIGTERM before SIGKILL.
constexpr int kTermGraceMs = 300;

std::string SystemReason(int err) { return std::strerror(err); }

// ---- Opening a path

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Device nodes are made by the system, never by a printout: a missing
// printer must be reported, not replaced by a file of the same name.
bool UnderDev(const std::string& path) {
  if (path.rfind("/dev/", 0) == 0) return true;
  char real[PATH_MAX];
  if (::realpath(FolderOf(path).c_str(), real) == nullptr) return false;
  const std::string_view r(real);
  return r == "/dev" || r.rfind("/dev/", 0) == 0;
}

// A folder everyone may write to but only owners may delete from (/tmp).
bool SharedFolder(const struct stat& dir) {
  return (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
}

// In a shared folder a symlink or FIFO planted by someone else would send
// the report elsewhere or hang the printout; the rule is the kernel's
// protected_symlinks / protected_fifos, which many machines leave off:
// only the user's own, or the folder owner's.
bool PlantedByOther(const struct stat& entry, const struct stat& dir) {
  return SharedFolder(dir) && entry.st_uid != ::geteuid() && entry.st_uid != dir.st_uid;
}

constexpr const char* kForeignLink = "odkaz jineho uzivatele ve sdilene slozce";
constexpr const char* kForeignFifo = "roura jineho uzivatele ve sdilene slozce";

// ---- Command delivery: spawn, pump, reap

// A command started for one printout: its shell leads a process group of
// its own, so that stopping it reaches everything it started. Left before
// the shell was reaped, the group is killed and the shell reaped.
struct CommandRun {
  pid_t pid = -1;
  UniqueFd input;      // the report, to its standard input
  UniqueFd output;     // its standard output and error, kept off the screen
  bool ended = false;  // the shell has exited (not yet reaped)
  int status = 0;

  CommandRun() = default;
  CommandRun(const CommandRun&) = delete;
  CommandRun& operator=(const CommandRun&) = delete;
  ~CommandRun() {
    if (pid <= 0) return;
    ::kill(-pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    SetChildGroup(0);
  }

  // The shell has exited; it stays a zombie, so its group id cannot be
  // reused before the group is ended.
  bool ShellEnded() {
    if (ended) return true;
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid)
      ended = true;
    return ended;
  }

  // Ends the group (a SIGTERM first for a shell still running) and reaps
  // the shell; false when the wait failed (errno set).
  bool Reap(bool gently) {
    if (gently && !ShellEnded()) {
      ::kill(-pid, SIGTERM);
      ::kill(-pid, SIGCONT);  // a stopped process gets TERM only when continued
      for (int waited = 0; waited < kTermGraceMs && !ShellEnded(); waited += 10) ::usleep(10000);
    }
    // What is left of the group (background children holding the pipes)
    // goes with it: the printout is over.
    ::kill(-pid, SIGKILL);
    SetChildGroup(0);
    const pid_t p = std::exchange(pid, -1);
    while (::waitpid(p, &status, 0) < 0) {
      if (errno != EINTR) return false;
    }
    return true;
  }
};

// Without the terminal's handlers (headless), a signal that ends potcore
// while a command runs ends the command's group first; where a handler is
// set (the terminal's, which does the same) it is left alone.
class EndGroupOnSignals {
 public:
  EndGroupOnSignals() {
    for (std::size_t i = 0; i < kCount; ++i) {
      struct sigaction sa {};
      sa.sa_handler = OnSignal;
      sigemptyset(&sa.sa_mask);
      slots_[i].set = ::sigaction(kSignals[i], nullptr, &slots_[i].old) == 0 &&
                      !(slots_[i].old.sa_flags & SA_SIGINFO) &&
                      slots_[i].old.sa_handler == SIG_DFL &&
                      ::sigaction(kSignals[i], &sa, nullptr) == 0;
    }
  }
  ~EndGroupOnSignals() {
    for (std::size_t i = 0; i < kCount; ++i)
      if (slots_[i].set) ::sigaction(kSignals[i], &slots_[i].old, nullptr);
  }
  EndGroupOnSignals(const EndGroupOnSignals&) = delete;
  EndGroupOnSignals& operator=(const EndGroupOnSignals&) = delete;

 private:
  static constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
  static constexpr std::size_t kCount = sizeof kSignals / sizeof kSignals[0];
  static void OnSignal(int sig) {
    EndChildGroup();
    ::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
  }
  struct Slot {
    struct sigaction old {};
    bool set = false;
  } slots_[kCount];
};

// Starts `executable` with `args` (argv[0] included) and pipes on its input
// and output; 0 or errno.
int Spawn(const std::string& executable, const std::vector<std::string>& args, CommandRun& run) {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  if (::pipe2(in, O_CLOEXEC) != 0) return errno;
  UniqueFd inRead(in[0]);
  run.input = UniqueFd(in[1]);
  if (::pipe2(out, O_CLOEXEC) != 0) return errno;
  run.output = UniqueFd(out[0]);
  UniqueFd outWrite(out[1]);

  // Everything the child needs is prepared before fork: after it only
  // async-signal-safe calls are made.
  std::vector<std::string> strings = args;
  std::vector<char*> argv;
  argv.reserve(strings.size() + 1);
  for (std::string& a : strings) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) return errno;
  if (pid == 0) {
    ::setpgid(0, 0);
    // Killed outright, potcore runs no handler: the shell (and the command
    // it execs) goes with it all the same.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    ::dup2(inRead.Get(), 0);
    ::dup2(outWrite.Get(), 1);
    ::dup2(outWrite.Get(), 2);
    // The terminal layer and the caller may ignore or block signals; the
    // command gets the defaults a shell command expects.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int sig :
         {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGXFSZ})
      ::sigaction(sig, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(executable.c_str(), argv.data());
    ::_exit(127);
  }
  ::setpgid(pid, pid);  // also here, so the group exists before any kill
  run.pid = pid;
  SetChildGroup(pid);
  ::fcntl(run.input.Get(), F_SETFL, ::fcntl(run.input.Get(), F_GETFL) | O_NONBLOCK);
  ::fcntl(run.output.Get(), F_SETFL, ::fcntl(run.output.Get(), F_GETFL) | O_NONBLOCK);
  return 0;
}

// What the pump saw.
struct PumpResult {
  int writeErr = 0;
  bool stopped = false;
  std::string output;  // the end of what the command wrote
};

constexpr std::size_t kKeepOutput = 4096;

// One read of the command's output; false once it has ended.
bool ReadOutput(CommandRun& run, std::string& output) {
  char chunk[1024];
  const ssize_t r = ::read(run.output.Get(), chunk, sizeof chunk);
  if (r > 0) {
    output.append(chunk, static_cast<std::size_t>(r));
    if (output.size() > 2 * kKeepOutput) output.erase(0, output.size() - kKeepOutput);
    return true;
  }
  if (r < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  run.output.Reset();
  return false;
}

// Feeds the report and drains the command's output together (a command
// that talks a lot while it reads cannot wedge both sides) until the shell
// exits, whatever its children still hold, or stop says so.
PumpResult Pump(CommandRun& run, std::string_view report, const PrinterStop& stop) {
  PumpResult res;
  std::size_t sent = 0;
  if (report.empty()) run.input.Reset();
  while (!run.ShellEnded()) {
    if (stop && stop()) {
      res.stopped = true;
      return res;
    }
    pollfd fds[2];
    nfds_t n = 0;
    int inSlot = -1, outSlot = -1;
    if (run.input) {
      inSlot = static_cast<int>(n);
      fds[n++] = {run.input.Get(), POLLOUT, 0};
    }
    if (run.output) {
      outSlot = static_cast<int>(n);
      fds[n++] = {run.output.Get(), POLLIN, 0};
    }
    if (::poll(fds, n, kSliceMs) < 0) {
      if (errno == EINTR) continue;
      res.writeErr = errno;
      return res;
    }
    if (inSlot >= 0 && fds[inSlot].revents != 0) {
      const ssize_t w = ::write(run.input.Get(), report.data() + sent, report.size() - sent);
      if (w > 0) {
        sent += static_cast<std::size_t>(w);
        if (sent == report.size()) run.input.Reset();
      } else if (w < 0 && errno != EINTR && errno != EAGAIN) {
        res.writeErr = errno;  // EPIPE: the command stopped reading
        run.input.Reset();
      }
    }
    if (outSlot >= 0 && fds[outSlot].revents != 0) ReadOutput(run, res.output);
  }
  // What the command said last, as far as it is already there.
  for (int reads = 0; run.output && reads < 64 && ReadOutput(run, res.output); ++reads) {
  }
  if (res.writeErr == 0 && sent < report.size()) res.writeErr = EPIPE;  // it did not take it all
  return res;
}

// One delivery run to its end: started, fed, reaped. `error` tells why it
// could not be run or waited for, or that it was stopped.
struct Delivery {
  std::string error;
  int status = 0;
  PumpResult pumped;
};

Delivery Deliver(const std::string& executable, const std::vector<std::string>& args,
                 std::string_view report, const PrinterStop& stop) {
  // A parent that ignores SIGCHLD would leave nothing to wait for.
  ScopedSignal waitable(SIGCHLD, SIG_DFL);
  // A command that stops reading must give EPIPE on our write, not end the
  // program.
  ScopedSignal noPipeSignal(SIGPIPE, SIG_IGN);
  EndGroupOnSignals endWithUs;
  CommandRun run;
  Delivery d;
  if (const int err = Spawn(executable, args, run)) {
    d.error = SystemReason(err);
    return d;
  }
  d.pumped = Pump(run, report, stop);
  if (!run.Reap(/*gently=*/d.pumped.stopped)) {
    d.error = SystemReason(errno);
    return d;
  }
  if (d.pumped.stopped) d.error = kPrintStopped;
  d.status = run.status;
  return d;
}

// How a run that did not end well ended, or "" when it did: `who` (the
// command, or a form's program by name) ended with a code or a signal.
std::string BadEnd(int status, const std::string& who) {
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return who + " skoncil s kodem " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return who + " ukoncen signalem " + std::to_string(WTERMSIG(status));
  return {};
}

// Why a command that ran to its end failed, or "" when it did not.
std::string CommandFailure(int status, const PumpResult& pumped) {
  std::string reason = BadEnd(status, "prikaz");
  // It ended well but did not take it all.
  if (reason.empty() && pumped.writeErr != 0) reason = SystemReason(pumped.writeErr);
  if (reason.empty()) return {};
  if (const std::string said = CommandLastLine(pumped.output); !said.empty())
    reason += " (" + said + ")";
  return reason;
}

// Puts a file back to its earlier length. Should that fail as well, the
// write error is still the one worth telling.
void CutBack(int fd, off_t size) {
  if (::ftruncate(fd, size) != 0) return;
}

bool AskStop(void* context) {
  const auto& stop = *static_cast<const PrinterStop*>(context);
  return stop && stop();
}

}  // namespace

const char* const kDefaultPrinter = "/dev/lp0";

// The device or file of an opening.
struct PrinterChannel::Device {
  UniqueFd fd;
  bool regular = false;  // a regular file (else a device or FIFO)
  off_t startSize = 0;   // its length before this printout
};

void PrinterChannel::DeviceDeleter::operator()(Device* d) const { delete d; }

PrinterResult PrinterChannel::OpenPath() {
  const std::string& path = target_.text;
  struct stat entry {};
  struct stat dir {};
  const bool exists = ::lstat(path.c_str(), &entry) == 0;
  const bool shared = ::stat(FolderOf(path).c_str(), &dir) == 0 && SharedFolder(dir);
  if (exists && shared && S_ISLNK(entry.st_mode) && PlantedByOther(entry, dir))
    return Fail(kForeignLink);

  // Append, so several printouts to one file follow one another. Not
  // blocking: a FIFO without a reader fails at once, and a device that
  // stops taking bytes is waited on with poll.
  int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  if (!UnderDev(path)) flags |= O_CREAT;
  // What was not a symlink just now must not become one before the open.
  if (shared && !(exists && S_ISLNK(entry.st_mode))) flags |= O_NOFOLLOW;
  UniqueFd fd(::open(path.c_str(), flags, 0644));
  if (!fd) return Fail(SystemReason(errno));

  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return Fail(SystemReason(errno));
  if (shared && S_ISFIFO(st.st_mode) && PlantedByOther(st, dir)) return Fail(kForeignFifo);
  std::unique_ptr<Device, DeviceDeleter> device(new Device);
  device->regular = S_ISREG(st.st_mode);
  device->startSize = device->regular ? st.st_size : 0;
  // The parallel port driver retries a printer that is off line or out of
  // paper for ever by default; asked to, it reports the error instead,
  // which the user then sees.
  if (S_ISCHR(st.st_mode) && major(st.st_rdev) == LP_MAJOR) ::ioctl(fd.Get(), LPABORT, 1);
  device->fd = std::move(fd);
  device_ = std::move(device);
  return PrinterResult::Ok;
}

PrinterResult PrinterChannel::DeliverToFile(const PrinterStop& stop) {
  int err = 0;
  UniqueFd& fd = device_->fd;
  if (device_->regular) {
    // Over the file size limit the write fails (EFBIG) instead of the
    // program being killed with the report half written.
    ScopedSignal keepGoing(SIGXFSZ, SIG_IGN);
    err = WriteAll(fd.Get(), buffer_);
    // A file holds only whole reports: what part of this one got in goes.
    if (err != 0) CutBack(fd.Get(), device_->startSize);
  } else {
    WriteWait wait;
    wait.sliceMs = kSliceMs;
    wait.giveUp = AskStop;
    wait.context = const_cast<PrinterStop*>(&stop);
    err = WriteAll(fd.Get(), buffer_, wait);
  }
  if (err == ECANCELED) return Fail(kPrintStopped);
  if (err != 0) return Fail(SystemReason(err));
  if (const int closeErr = fd.Close(); closeErr != 0) return Fail(SystemReason(closeErr));
  return PrinterResult::Ok;
}

PrinterResult PrinterChannel::DeliverToCommand(const PrinterStop& stop) {
  const Delivery d = Deliver("/bin/sh", {"sh", "-c", target_.text}, buffer_, stop);
  if (!d.error.empty()) return Fail(d.error);
  std::string reason = CommandFailure(d.status, d.pumped);
  if (reason.empty()) return PrinterResult::Ok;
  return Fail(std::move(reason));
}

PrinterResult PrinterChannel::DeliverToProgram(const FormProgram& program,
                                               const PrinterStop& stop) {
  const Delivery d = Deliver(program.executable, program.argv, buffer_, stop);
  if (!d.error.empty()) return Fail(d.error);
  std::string reason = BadEnd(d.status, program.name);
  if (reason.empty()) {
    // It reads the whole report before it stores anything.
    if (d.pumped.writeErr == 0) return PrinterResult::Ok;
    reason = SystemReason(d.pumped.writeErr);
  }
  // The program's own last word is the reason, without its prefix; only
  // when it said nothing does its end stand for it.
  std::string said = CommandLastLine(d.pumped.output);
  if (said.empty()) return Fail(std::move(reason));
  if (said.starts_with(program.messagePrefix) && said.size() > program.messagePrefix.size())
    said.erase(0, program.messagePrefix.size());
  return Fail(std::move(said));
}

}  // namespace console
