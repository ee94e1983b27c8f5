#include "console/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <linux/major.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/numfmt.h"

namespace console {

namespace {

std::string SystemReason(int err) { return std::strerror(err); }

// Writes all of `bytes` to a blocking descriptor; 0 or the errno.
int WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;  // a device that takes nothing will never take it
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// The last non-empty line of what a command wrote, for the failure text.
std::string LastLine(const std::string& out) {
  std::size_t end = out.size();
  while (end > 0 && (out[end - 1] == '\n' || out[end - 1] == '\r' || out[end - 1] == ' '))
    --end;
  const std::size_t nl = out.find_last_of("\r\n", end == 0 ? 0 : end - 1);
  const std::size_t begin = (nl == std::string::npos || end == 0) ? 0 : nl + 1;
  return out.substr(begin, end - begin);
}

// Restores the previous SIGPIPE action when it goes out of scope: a command
// that stops reading must give EPIPE on our write, not end the program.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe() {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    ok_ = ::sigaction(SIGPIPE, &ign, &old_) == 0;
  }
  ~IgnoreSigpipe() {
    if (ok_) ::sigaction(SIGPIPE, &old_, nullptr);
  }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

 private:
  struct sigaction old_ {};
  bool ok_ = false;
};

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

PrinterChannel::PrinterChannel(std::string setting)
    : fixedSetting_(true), setting_(std::move(setting)) {}

PrinterChannel::~PrinterChannel() { Release(); }

void PrinterChannel::Release() {
  CloseFd(fd_);
  buffer_.clear();
  open_ = false;
}

PrinterResult PrinterChannel::Fail(std::string reason) {
  reason_ = std::move(reason);
  return PrinterResult::Failed;
}

PrinterResult PrinterChannel::OpenPrinter() {
  if (open_) return Fail("kanal 2 je jiz otevren");
  reason_.clear();
  std::string setting = setting_;
  if (!fixedSetting_) {
    const char* env = std::getenv(kPrinterVariable);
    setting = env ? env : "";
  }
  if (setting.empty()) setting = kDefaultPrinter;
  shown_ = setting;
  isCommand_ = setting.front() == '|';
  target_ = isCommand_ ? setting.substr(1) : setting;

  if (isCommand_) {
    if (target_.find_first_not_of(" \t") == std::string::npos) return Fail("prazdny prikaz");
  } else {
    // Append, so several printouts to one file follow one another.
    const int fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC,
                          0644);
    if (fd < 0) return Fail(SystemReason(errno));
    // The parallel port driver retries a printer that is off line or out of
    // paper for ever by default; asked to, it reports the error instead,
    // which the user then sees.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) == LP_MAJOR)
      ::ioctl(fd, LPABORT, 1);
    fd_ = fd;
  }
  buffer_.clear();
  open_ = true;
  return PrinterResult::Ok;
}

PrinterResult PrinterChannel::PrinterText(std::string_view text) {
  if (!open_) return PrinterResult::NotOpen;
  buffer_.append(text);
  return PrinterResult::Ok;
}

PrinterResult PrinterChannel::PrinterNumber(double x) { return PrinterText(FormatGeneral(x)); }

PrinterResult PrinterChannel::PrinterSpaces(int n) {
  if (!open_) return PrinterResult::NotOpen;
  if (n > 0) buffer_.append(static_cast<std::size_t>(n), ' ');
  return PrinterResult::Ok;
}

PrinterResult PrinterChannel::PrinterNewLine() { return PrinterText("\r\n"); }

PrinterResult PrinterChannel::ClosePrinter() {
  if (!open_) return PrinterResult::NotOpen;
  reason_.clear();
  const PrinterResult r = isCommand_ ? DeliverToCommand() : DeliverToFile();
  Release();
  return r;
}

PrinterResult PrinterChannel::DeliverToFile() {
  if (const int err = WriteAll(fd_, buffer_)) return Fail(SystemReason(err));
  const int fd = fd_;
  fd_ = -1;
  // A device may only report a lost report when it is closed.
  if (::close(fd) != 0 && errno != EINTR) return Fail(SystemReason(errno));
  return PrinterResult::Ok;
}

PrinterResult PrinterChannel::DeliverToCommand() {
  int in[2] = {-1, -1};   // the report, to the command's standard input
  int out[2] = {-1, -1};  // its standard output and error, kept off the screen
  if (::pipe2(in, O_CLOEXEC) != 0) return Fail(SystemReason(errno));
  if (::pipe2(out, O_CLOEXEC) != 0) {
    const int err = errno;
    CloseFd(in[0]);
    CloseFd(in[1]);
    return Fail(SystemReason(err));
  }

  // Everything the child needs is prepared before fork: after it only
  // async-signal-safe calls are made.
  std::string command = target_;
  char shPath[] = "/bin/sh";
  char shName[] = "sh";
  char shFlag[] = "-c";
  char* argv[] = {shName, shFlag, command.data(), nullptr};

  const pid_t pid = ::fork();
  if (pid < 0) {
    const int err = errno;
    CloseFd(in[0]);
    CloseFd(in[1]);
    CloseFd(out[0]);
    CloseFd(out[1]);
    return Fail(SystemReason(err));
  }
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    // The terminal layer may ignore or block signals; the command gets the
    // defaults a shell command expects.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU})
      ::sigaction(sig, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(shPath, argv);
    ::_exit(127);
  }

  IgnoreSigpipe guard;
  CloseFd(in[0]);
  CloseFd(out[1]);
  ::fcntl(in[1], F_SETFL, ::fcntl(in[1], F_GETFL) | O_NONBLOCK);
  ::fcntl(out[0], F_SETFL, ::fcntl(out[0], F_GETFL) | O_NONBLOCK);

  // Feed the report and drain the command's output together, so a command
  // that talks a lot while it reads cannot wedge both sides.
  constexpr std::size_t kKeepOutput = 4096;
  std::string output;
  std::size_t sent = 0;
  int writeErr = 0;
  if (buffer_.empty()) CloseFd(in[1]);
  while (in[1] >= 0 || out[0] >= 0) {
    pollfd fds[2];
    nfds_t n = 0;
    int inSlot = -1, outSlot = -1;
    if (in[1] >= 0) {
      inSlot = static_cast<int>(n);
      fds[n++] = {in[1], POLLOUT, 0};
    }
    if (out[0] >= 0) {
      outSlot = static_cast<int>(n);
      fds[n++] = {out[0], POLLIN, 0};
    }
    if (::poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      writeErr = errno;
      CloseFd(in[1]);
      CloseFd(out[0]);
      break;
    }
    if (inSlot >= 0 && fds[inSlot].revents != 0) {
      const ssize_t w = ::write(in[1], buffer_.data() + sent, buffer_.size() - sent);
      if (w > 0) {
        sent += static_cast<std::size_t>(w);
        if (sent == buffer_.size()) CloseFd(in[1]);
      } else if (w < 0 && errno != EINTR && errno != EAGAIN) {
        writeErr = errno;  // EPIPE: the command stopped reading
        CloseFd(in[1]);
      }
    }
    if (outSlot >= 0 && fds[outSlot].revents != 0) {
      char chunk[1024];
      const ssize_t r = ::read(out[0], chunk, sizeof chunk);
      if (r > 0) {
        output.append(chunk, static_cast<std::size_t>(r));
        if (output.size() > 2 * kKeepOutput) output.erase(0, output.size() - kKeepOutput);
      } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
        CloseFd(out[0]);
      }
    }
  }

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return Fail(SystemReason(errno));
  }

  std::string reason;
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    reason = "prikaz skoncil s kodem " + std::to_string(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    reason = "prikaz ukoncen signalem " + std::to_string(WTERMSIG(status));
  } else if (writeErr != 0) {
    reason = SystemReason(writeErr);  // it ended well but did not take it all
  } else {
    return PrinterResult::Ok;
  }
  if (const std::string said = LastLine(output); !said.empty()) reason += " (" + said + ")";
  return Fail(std::move(reason));
}

}  // namespace console
