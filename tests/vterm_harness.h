// A built program run in a pseudo-terminal, its output read through
// libvterm, a real terminal emulator: the test types keys and reads the
// emulator's screen (characters, colours, blink, bold, cursor), as a user
// at a terminal would. Free of any test framework, so that the benchmark
// can use it too.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include "utf8_locale.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vtharness {

using Clock = std::chrono::steady_clock;

inline long MsSince(Clock::time_point t) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// What the emulator shows in one cell. Colours are PC colour numbers
// (0-15), translated back from the ANSI indices, or -1 for the terminal's
// own colour; bold is reported apart (8-colour terminals show bright
// foregrounds as bold).
struct Look {
  char32_t ch = U' ';
  int fg = -1;
  int bg = -1;
  bool blink = false;
  bool bold = false;
};

inline void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// A copy of everything the emulator showed at one moment.
class Picture {
 public:
  Picture(int rows, int cols, std::vector<Look> cells, std::vector<std::string> rowText)
      : rows_(rows), cols_(cols), cells_(std::move(cells)), rowText_(std::move(rowText)) {}
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  const Look& At(int row, int col) const {
    return cells_[static_cast<std::size_t>((row - 1) * cols_ + (col - 1))];
  }
  std::string Dump() const {
    std::string s;
    for (int r = 1; r <= rows_; ++r)
      s += (r < 10 ? " " : "") + std::to_string(r) + "|" + rowText_[static_cast<std::size_t>(r - 1)] + "\n";
    return s;
  }

 private:
  int rows_;
  int cols_;
  std::vector<Look> cells_;
  std::vector<std::string> rowText_;
};

// The emulator. What it answers the program (the cursor position report)
// is collected for the caller to send back.
class Terminal {
 public:
  Terminal(int rows, int cols) : rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &Terminal::Output, this);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &Terminal::SetTermProp;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    // With an alternate screen available, a switch to it would lose the
    // final picture instead of going unnoticed.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~Terminal() { vterm_free(vt_); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void Feed(const char* bytes, std::size_t n) { vterm_input_write(vt_, bytes, n); }
  void Resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
  }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

  // 1-based.
  Look At(int row, int col) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    Look l;
    l.ch = cell.chars[0] == 0 ? U' ' : cell.chars[0];
    l.fg = Pc(cell.fg, true);
    l.bg = Pc(cell.bg, false);
    l.blink = cell.attrs.blink != 0;
    l.bold = cell.attrs.bold != 0;
    return l;
  }
  // len cells from (row, col) as UTF-8.
  std::string Text(int row, int col, int len) const {
    std::string s;
    for (int c = col; c < col + len && c <= cols_; ++c) AppendUtf8(s, At(row, c).ch);
    return s;
  }
  // A whole row, trailing blanks dropped.
  std::string Row(int row) const {
    std::string s = Text(row, 1, cols_);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  // Every row, for failure messages.
  std::string Dump() const {
    std::string s;
    for (int r = 1; r <= rows_; ++r) s += (r < 10 ? " " : "") + std::to_string(r) + "|" + Row(r) + "\n";
    return s;
  }
  Picture Snapshot() const {
    std::vector<Look> cells;
    std::vector<std::string> rows;
    for (int r = 1; r <= rows_; ++r) {
      rows.push_back(Row(r));
      for (int c = 1; c <= cols_; ++c) cells.push_back(At(r, c));
    }
    return Picture(rows_, cols_, std::move(cells), std::move(rows));
  }
  int CursorRow() const { return Cursor().row + 1; }
  int CursorCol() const { return Cursor().col + 1; }
  bool CursorVisible() const { return cursorVisible_; }
  bool UsedAltScreen() const { return altScreen_; }

  std::string TakeReplies() { return std::exchange(replies_, {}); }

 private:
  static int Pc(const VTermColor& c, bool fg) {
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    if (!VTERM_COLOR_IS_INDEXED(&c)) return -2;  // never sent by the programs
    // ANSI and PC colours differ by swapped red and blue bits.
    static constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int i = c.indexed.idx;
    if (i >= 16) return -2;
    return kAnsiToPc[i & 7] + (i >= 8 ? 8 : 0);
  }
  VTermPos Cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  static void Output(const char* s, std::size_t len, void* user) {
    static_cast<Terminal*>(user)->replies_.append(s, len);
  }
  static int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<Terminal*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = val->boolean;
    if (prop == VTERM_PROP_ALTSCREEN && val->boolean) self->altScreen_ = true;
    return 1;
  }

  int rows_;
  int cols_;
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  std::string replies_;
};

inline bool SameTermios(const termios& a, const termios& b) {
  if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag ||
      a.c_lflag != b.c_lflag || cfgetispeed(&a) != cfgetispeed(&b) ||
      cfgetospeed(&a) != cfgetospeed(&b))
    return false;
  for (int i = 0; i < NCCS; ++i)
    if (a.c_cc[i] != b.c_cc[i]) return false;
  return true;
}

struct Options {
  int rows = 25;
  int cols = 80;
  std::string term = "xterm-256color";
  std::vector<std::pair<std::string, std::string>> env;  // more variables
  std::vector<std::string> args;                         // after the program name
  // Leave the cursor position query unanswered (a terminal that does not
  // answer it).
  bool answerQueries = true;
  // The program's standard output instead of the terminal (a file, a pipe).
  int stdoutFd = -1;
};

// One program on the slave side of a pseudo-terminal; this side plays the
// terminal. Every wait has a timeout.
class PtyProgram {
 public:
  PtyProgram(const std::string& path, Options opt = {}) : opt_(std::move(opt)), term_(opt_.rows, opt_.cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(opt_.rows);
    ws.ws_col = static_cast<unsigned short>(opt_.cols);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
    ::tcgetattr(slave_, &saved_);
    int err[2];
    if (::pipe2(err, O_CLOEXEC) != 0) return;
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    start_ = Clock::now();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(master_);
      ::close(err[0]);
      ::setsid();
      ::ioctl(slave_, TIOCSCTTY, 0);
      ::dup2(slave_, STDIN_FILENO);
      ::dup2(opt_.stdoutFd >= 0 ? opt_.stdoutFd : slave_, STDOUT_FILENO);
      ::dup2(err[1], STDERR_FILENO);
      if (slave_ > STDERR_FILENO) ::close(slave_);
      ::close(err[1]);
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      ::setenv("TERM", opt_.term.c_str(), 1);
      testenv::UseUtf8Locale();
      for (const auto& [k, v] : opt_.env) ::setenv(k.c_str(), v.c_str(), 1);
      std::vector<char*> argv{const_cast<char*>(path.c_str())};
      for (const std::string& a : opt_.args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(path.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(err[1]);
    err_ = err[0];
    ::fcntl(err_, F_SETFL, O_NONBLOCK);
  }

  ~PtyProgram() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {master_, slave_, err_})
      if (fd >= 0) ::close(fd);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  Terminal& Screen() { return term_; }
  const Terminal& Screen() const { return term_; }
  // Everything the program wrote to the terminal, and to standard error.
  const std::string& Bytes() const { return out_; }
  const std::string& Stderr() const { return errText_; }
  const termios& Saved() const { return saved_; }
  termios Now() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
  }
  // When the program started, and when the last output arrived.
  Clock::time_point StartTime() const { return start_; }
  Clock::time_point LastOutput() const { return lastOutput_; }

  void Type(std::string_view keys) {
    while (!keys.empty()) {
      const ssize_t w = ::write(master_, keys.data(), keys.size());
      if (w <= 0) return;
      keys.remove_prefix(static_cast<std::size_t>(w));
    }
  }

  void Signal(int sig) { ::kill(pid_, sig); }

  // The window changes size: the program gets SIGWINCH.
  void Resize(int rows, int cols) {
    term_.Resize(rows, cols);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }

  // The size the pty tells the program, without the emulator following
  // (terminals report 0 x 0 for a moment while they resize).
  void ReportSize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }

  // Waits for the program to end without reading what it writes (a
  // terminal that has stopped reading); the wait status, or -1.
  int WaitWithoutReading(int timeoutMs) {
    const auto start = Clock::now();
    for (;;) {
      int status = 0;
      if (::wait4(pid_, &status, WNOHANG, &usage_) == pid_) {
        reaped_ = true;
        return status;
      }
      if (MsSince(start) > timeoutMs) return -1;
      ::usleep(2000);
    }
  }

  // Reads output until the screen satisfies `pred`; false on the timeout.
  // Output already on its way (the rest of a frame that the terminal
  // took in pieces) is read too before the caller looks.
  bool WaitFor(const std::function<bool(const Terminal&)>& pred, int timeoutMs = 5000) {
    const auto start = Clock::now();
    for (;;) {
      if (pred(term_)) {
        while (Pump(10)) {
        }
        return true;
      }
      const long left = timeoutMs - MsSince(start);
      if (left <= 0) return false;
      Pump(static_cast<int>(left));
    }
  }
  // Text at a position.
  bool WaitForText(int row, int col, std::string_view text, int timeoutMs = 5000) {
    return WaitFor(
        [&](const Terminal& t) {
          return t.Text(row, col, static_cast<int>(Utf8Length(text))) == text;
        },
        timeoutMs);
  }
  // Text anywhere on a row.
  bool WaitForRow(int row, std::string_view text, int timeoutMs = 5000) {
    return WaitFor([&](const Terminal& t) { return t.Row(row).find(text) != std::string::npos; },
                   timeoutMs);
  }
  // Output that has stopped for quietMs (to see that nothing more comes).
  void Settle(int quietMs = 100, int timeoutMs = 2000) {
    const auto start = Clock::now();
    while (MsSince(start) < timeoutMs) {
      if (!Pump(quietMs)) return;
    }
  }

  // Waits for the program to end, reading its output meanwhile; the wait
  // status, or -1 on the timeout.
  int Wait(int timeoutMs = 5000) {
    const auto start = Clock::now();
    for (;;) {
      int status = 0;
      const pid_t r = ::wait4(pid_, &status, WNOHANG, &usage_);
      if (r == pid_) {
        reaped_ = true;
        while (Pump(0)) {
        }
        ReadStderr();
        return status;
      }
      if (MsSince(start) > timeoutMs) return -1;
      Pump(5);
    }
  }
  // Peak resident memory of the ended program, in KiB.
  long PeakRssKiB() const { return usage_.ru_maxrss; }

 private:
  static std::size_t Utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
      if ((c & 0xC0) != 0x80) ++n;
    return n;
  }

  // One wait for output; true when some arrived.
  bool Pump(int timeoutMs) {
    pollfd pfd{master_, POLLIN, 0};
    if (::poll(&pfd, 1, timeoutMs) <= 0) {
      ReadStderr();
      return false;
    }
    char buf[8192];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    lastOutput_ = Clock::now();
    out_.append(buf, static_cast<std::size_t>(n));
    term_.Feed(buf, static_cast<std::size_t>(n));
    const std::string replies = term_.TakeReplies();
    if (opt_.answerQueries && !replies.empty()) Type(replies);
    ReadStderr();
    return true;
  }

  void ReadStderr() {
    char buf[4096];
    for (ssize_t n; err_ >= 0 && (n = ::read(err_, buf, sizeof buf)) > 0;)
      errText_.append(buf, static_cast<std::size_t>(n));
  }

  Options opt_;
  Terminal term_;
  int master_ = -1;
  int slave_ = -1;
  int err_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  termios saved_{};
  rusage usage_{};
  std::string out_;
  std::string errText_;
  Clock::time_point start_{};
  Clock::time_point lastOutput_{};
};

}  // namespace vtharness
