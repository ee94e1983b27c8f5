// The terminal session's life cycle on a pseudo-terminal: every way out
// leaves the terminal as it was found; and the headless backend on pipes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "coilcalc/coilcalc.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/posix/tty.h"
#include "console/render.h"
#include "potcore/potcore.h"
#include "support/pty_process.h"

namespace console {
namespace {

using Clock = std::chrono::steady_clock;
using Body = std::function<void(Console&)>;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAsan = true;
#else
constexpr bool kAsan = false;
#endif
#else
constexpr bool kAsan = false;
#endif

constexpr int kChildFailed = 70;  // the child's wrapper caught an exception

using testsupport::MsSince;
using testsupport::SameTermios;

// A program body run on the slave side of a pseudo-terminal in a child
// process, with the real process backend; the test plays the terminal.
class PtyChild {
 public:
  // asJob: run as a shell runs a job, in a process group of its own under
  // the session leader, which passes the test's signals on (else the body
  // leads the session, and its group is orphaned).
  PtyChild(const ConsoleProfile& profile, Body body, int rows = 25, int cols = 80,
           bool quietStderr = false, bool asJob = false)
      : proc_(Setup(rows, cols, quietStderr), [&] {
          if (asJob) AsJob([&] { RunBody(profile, body); });
          RunBody(profile, body);
        }) {}

  // A whole program, started as the user would.
  explicit PtyChild(const char* program)
      : proc_(Setup(25, 80, false), [program] { testsupport::Exec(program, {}); }) {}

  bool Started() const { return proc_.Started(); }
  const std::string& Output() const { return out_; }
  pid_t Pid() const { return proc_.Pid(); }
  const termios& Saved() const { return proc_.Saved(); }
  termios Now() const { return proc_.Now(); }
  // The answer given to the cursor position query.
  void AnswerReportWith(std::string answer) { answer_ = std::move(answer); }

  void Send(std::string_view bytes) { proc_.Write(bytes); }

  // READY shown, and the answer to the cursor query taken: the first frame
  // does not wait for it, but keys come in order, so once a key sent after
  // it has been answered (KeyLoop's p), so has the query.
  bool ReadyWithReport() {
    if (!ReadUntil("READY")) return false;
    Send("p");
    return ReadUntil("PONG");
  }

  // Reads the child's output until `needle` has appeared `count` times.
  bool ReadUntil(std::string_view needle, int timeoutMs = 2000, int count = 1) {
    const auto start = Clock::now();
    for (;;) {
      if (Count(needle) >= count) return true;
      const long left = timeoutMs - MsSince(start);
      if (left <= 0) return false;
      Pump(static_cast<int>(left));
    }
  }

  int Count(std::string_view needle) const {
    int n = 0;
    for (std::size_t p = out_.find(needle); p != std::string::npos; p = out_.find(needle, p + 1))
      ++n;
    return n;
  }

  // Waits for the child to end (or stop, with untraced), reading its output
  // meanwhile, then until it has been quiet for a while; -1 on a timeout.
  int Wait(int timeoutMs = 3000, bool untraced = false) {
    return proc_.Wait(
        timeoutMs, [this](int ms) { return Pump(ms); }, 50, untraced);
  }

  int Master() const { return proc_.Master(); }

 private:
  static testsupport::PtySetup Setup(int rows, int cols, bool quietStderr) {
    testsupport::PtySetup setup;
    setup.rows = rows;
    setup.cols = cols;
    if (quietStderr) setup.errors = testsupport::PtySetup::Errors::Discard;
    return setup;
  }

  static inline pid_t job_ = 0;
  static void PassOn(int sig) { ::kill(job_, sig); }

  // The session leader as a shell with job control: the job in the
  // foreground, the test's TSTP, CONT and TERM passed on to it, the job's
  // stop shown as its own, and the job's end as its own.
  [[noreturn]] static void AsJob(const std::function<void()>& run) {
    int go[2];
    if (::pipe(go) != 0) ::_exit(kChildFailed);
    job_ = ::fork();
    if (job_ == 0) {
      char b;
      ::close(go[1]);
      [[maybe_unused]] const ssize_t r = ::read(go[0], &b, 1);  // in the foreground
      ::close(go[0]);
      run();
    }
    ::setpgid(job_, job_);
    ::signal(SIGTTOU, SIG_IGN);
    ::tcsetpgrp(STDIN_FILENO, job_);
    ::close(go[1]);
    for (int sig : {SIGTSTP, SIGCONT, SIGTERM}) ::signal(sig, PassOn);
    for (;;) {
      int status = 0;
      if (::waitpid(job_, &status, WUNTRACED) < 0) {
        if (errno == EINTR) continue;
        ::_exit(kChildFailed);
      }
      if (WIFSTOPPED(status)) {
        ::raise(SIGSTOP);
        continue;
      }
      if (WIFEXITED(status)) ::_exit(WEXITSTATUS(status));
      ::signal(WTERMSIG(status), SIG_DFL);
      ::raise(WTERMSIG(status));
      ::_exit(kChildFailed);
    }
  }

  [[noreturn]] static void RunBody(const ConsoleProfile& profile, const Body& body) {
    int code = 0;
    {
      auto backend = MakeProcessBackend(profile);
      try {
        Console console(*backend, profile);
        code = RunProgram(console, body);
      } catch (const std::exception&) {
        code = kChildFailed;  // the backend's destructor still gives the terminal back
      }
    }
    ::_exit(code);
  }

  // Reads one chunk of output; false when none came within the timeout.
  bool Pump(int timeoutMs) {
    const std::string_view chunk = proc_.Read(timeoutMs);
    if (chunk.empty()) return false;
    out_.append(chunk);
    while (Count("\x1b[6n") > answered_) {
      ++answered_;
      if (!answer_.empty()) Send(answer_);
    }
    return true;
  }

  testsupport::PtyProcess proc_;
  std::string out_;
  std::string answer_ = "\x1b[7;3R";
  int answered_ = 0;
};

// Shows READY, then acts on keys: q ends, s faults, a aborts, e throws,
// p shows PONG (the cursor stays behind READY).
void KeyLoop(Console& c) {
  c.MoveCursor(3, 5);
  c.WriteText("READY");
  c.Present();
  for (;;) {
    switch (c.ReadKey()) {
      case 'p':
        c.MoveCursor(5, 5);
        c.WriteText("PONG");
        c.MoveCursor(3, 10);
        c.Present();
        break;
      case 'q':
        c.MoveCursor(10, 20);
        c.WriteText("BYE");
        return;
      case 's':
        ::raise(SIGSEGV);
        break;
      case 'a':
        std::abort();
      case 'e':
        throw std::runtime_error("escaped");
      default:
        break;
    }
  }
}

struct Ending {
  const char* name;
  const ConsoleProfile& profile;
  const char* keys;  // typed once READY shows, or
  int signal;        // sent once READY shows
  int exitCode;      // expected exit code, or -1
  int bySignal;      // expected terminating signal, or 0
  int row, col;      // where the cursor is put back
};

// potcore puts the cursor back where the terminal reported it (7;3);
// coilcalc leaves it where the program had it.
const Ending kEndings[] = {
    {"normal end", potcore::kConsoleProfile, "q", 0, 0, 0, 7, 3},
    {"normal end, coilcalc", coilcalc::kConsoleProfile, "q", 0, 0, 0, 10, 23},
    {"Ctrl-C byte", potcore::kConsoleProfile, "\x03", 0, 255, 0, 7, 3},
    {"Ctrl-C byte, coilcalc", coilcalc::kConsoleProfile, "\x03", 0, 255, 0, 4, 1},
    {"SIGINT", potcore::kConsoleProfile, "", SIGINT, 255, 0, 7, 3},
    {"SIGTERM", potcore::kConsoleProfile, "", SIGTERM, -1, SIGTERM, 7, 3},
    {"SIGHUP", coilcalc::kConsoleProfile, "", SIGHUP, -1, SIGHUP, 3, 10},
    {"SIGQUIT", potcore::kConsoleProfile, "", SIGQUIT, -1, SIGQUIT, 7, 3},
    {"raised SIGSEGV", potcore::kConsoleProfile, "s", 0, -1, SIGSEGV, 7, 3},
    {"abort", potcore::kConsoleProfile, "a", 0, -1, SIGABRT, 7, 3},
    {"exception", potcore::kConsoleProfile, "e", 0, kChildFailed, 0, 7, 3},
};

TEST(ConsoleTty, EveryEndingRestoresTheTerminal) {
  for (const Ending& e : kEndings) {
    SCOPED_TRACE(e.name);
    const bool fault = e.bySignal == SIGSEGV || e.bySignal == SIGABRT;
    PtyChild child(e.profile, KeyLoop, 25, 80, fault);
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.ReadyWithReport());
    // Raw mode while running: no echo, no line editing, no signal keys.
    const termios raw = child.Now();
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    if (e.signal != 0) ::kill(child.Pid(), e.signal);
    child.Send(e.keys);
    const int status = child.Wait();
    ASSERT_NE(status, -1) << "child did not end";
    if (e.bySignal == SIGSEGV && kAsan) {
      // The sanitizer's own handler, chained to, reports and exits.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
    } else if (e.bySignal != 0) {
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), e.bySignal);
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(WEXITSTATUS(status), e.exitCode);
    }
    EXPECT_TRUE(SameTermios(child.Now(), child.Saved()));
    const std::string& out = child.Output();
    for (const char* altScreen : {"\x1b[?1049h", "\x1b[?1047h", "\x1b[?47h"})
      EXPECT_EQ(out.find(altScreen), std::string::npos);
    const std::size_t restore = out.rfind(RestoreString(e.row, e.col));
    ASSERT_NE(restore, std::string::npos)
        << "no restore string for " << e.row << "," << e.col << " in ..."
        << ::testing::PrintToString(out.substr(out.size() > 120 ? out.size() - 120 : 0));
    EXPECT_GT(restore, out.rfind("READY"));
  }
}

TEST(ConsoleTty, CtrlCInCoilcalcWritesCaretC) {
  PtyChild child(coilcalc::kConsoleProfile, KeyLoop);
  ASSERT_TRUE(child.ReadUntil("READY"));
  child.Send("\x03");
  ASSERT_NE(child.Wait(), -1);
  EXPECT_NE(child.Output().find("^C"), std::string::npos);
}

TEST(ConsoleTty, UnansweredCursorQueryDoesNotHang) {
  PtyChild child(potcore::kConsoleProfile, KeyLoop);
  child.AnswerReportWith("");
  const auto start = Clock::now();
  ASSERT_TRUE(child.ReadUntil("READY"));
  EXPECT_LT(MsSince(start), 1000);
  child.Send("q");
  const int status = child.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // With no report, the cursor is left where the program had it.
  EXPECT_NE(child.Output().rfind(RestoreString(10, 23)), std::string::npos);
  EXPECT_TRUE(SameTermios(child.Now(), child.Saved()));
}

// Started as a shell's job: SIGTSTP stops it, the terminal given back.
TEST(ConsoleTty, StopAndContinue) {
  PtyChild child(potcore::kConsoleProfile, KeyLoop, 25, 80, false, /*asJob=*/true);
  ASSERT_TRUE(child.ReadyWithReport());
  ::kill(child.Pid(), SIGTSTP);
  const int stopped = child.Wait(2000, /*untraced=*/true);
  ASSERT_TRUE(stopped != -1 && WIFSTOPPED(stopped)) << stopped;
  // Stopped: the terminal is the user's again.
  EXPECT_TRUE(SameTermios(child.Now(), child.Saved()));
  EXPECT_NE(child.Output().rfind(RestoreString(7, 3)), std::string::npos);
  ::kill(child.Pid(), SIGCONT);
  // Continued: raw mode again and the whole screen drawn again.
  ASSERT_TRUE(child.ReadUntil("READY", 2000, 2));
  EXPECT_EQ(child.Now().c_lflag & (ICANON | ECHO), 0u);
  child.Send("q");
  const int status = child.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(SameTermios(child.Now(), child.Saved()));
}

// Leading the session (a script's setsid), nothing could continue it: the
// kernel's own rule drops SIGTSTP then, so the program goes on, the
// terminal given back for the moment and taken again.
TEST(ConsoleTty, StopInAnOrphanedGroupGoesOn) {
  PtyChild child(potcore::kConsoleProfile, KeyLoop);
  ASSERT_TRUE(child.ReadyWithReport());
  ::kill(child.Pid(), SIGTSTP);
  ASSERT_TRUE(child.ReadUntil("READY", 2000, 2)) << "drawn again";
  EXPECT_EQ(child.Wait(200, /*untraced=*/true), -1) << "not stopped";
  EXPECT_NE(child.Output().find(RestoreString(7, 3)), std::string::npos);
  EXPECT_EQ(child.Now().c_lflag & (ICANON | ECHO), 0u);
  child.Send("q");
  const int status = child.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(SameTermios(child.Now(), child.Saved()));
}

// Ended in a window too small for the screen, the program leaves the final
// screen on the terminal as text once it is given back, in the terminal's
// own line ends.
TEST(ConsoleTty, AFinalScreenTooBigForTheWindowIsLeftAsText) {
  PtyChild child(
      potcore::kConsoleProfile, [](Console& c) { c.WriteText("THE-END"); }, 20, 60);
  const int status = child.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  const std::string& out = child.Output();
  const std::size_t text = out.find("THE-END");
  ASSERT_NE(text, std::string::npos) << out;
  EXPECT_GT(text, out.rfind(kTooSmallMessage));
  std::string lineEnds;
  for (int i = 0; i < 25; ++i) lineEnds += "\r\n";
  EXPECT_EQ(out.substr(text), "THE-END" + lineEnds);
  EXPECT_TRUE(SameTermios(child.Now(), child.Saved()));
}

// Keys are kept while the window is too small, and handed over once it has
// grown; the screen is drawn whole then.
TEST(ConsoleTty, TooSmallWindowHoldsKeysUntilResized) {
  PtyChild child(
      potcore::kConsoleProfile,
      [](Console& c) {
        c.WriteText("READY");
        const int k = c.ReadKey();
        c.WriteText(k == 'a' ? "GOT-A" : "GOT-OTHER");
      },
      20, 60);
  ASSERT_TRUE(child.ReadUntil(kTooSmallMessage));
  child.Send("a");
  EXPECT_FALSE(child.ReadUntil("GOT", 200));
  winsize ws{};
  ws.ws_row = 30;
  ws.ws_col = 100;
  ::ioctl(child.Master(), TIOCSWINSZ, &ws);
  ASSERT_TRUE(child.ReadUntil("GOT-A"));
  EXPECT_NE(child.Output().find("READY"), std::string::npos);
  const int status = child.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(SameTermios(child.Now(), child.Saved()));
}

// The bell waits 0.44 s and keeps the keys typed meanwhile; a lone Esc is a
// key after a short pause, and a cursor key is one extended key.
TEST(ConsoleTty, BellKeepsTypeAheadAndEscIsAKey) {
  PtyChild child(potcore::kConsoleProfile, [](Console& c) {
    c.WriteText("READY");
    const auto start = Clock::now();
    c.Beep();
    const long ms = MsSince(start);
    // Appended, not "BELL " + std::string(...): GCC 12 at -O3 takes that
    // for an overlapping copy (-Wrestrict).
    std::string text = "BELL ";
    text += ms >= 430 && ms < 1500 ? "OK" : "BAD";
    text += " KEYS";
    for (int i = 0; i < 3; ++i) {
      const Key k = c.ReadRawKey();
      text += ' ';
      text += std::to_string(k.ch);
      text += ':';
      text += std::to_string(k.scan);
    }
    c.WriteText(text + " END");
  });
  ASSERT_TRUE(child.ReadUntil("READY"));
  ASSERT_TRUE(child.ReadUntil("\a"));
  child.Send("x");
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  child.Send("\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  child.Send("\x1b[A");
  ASSERT_TRUE(child.ReadUntil(" END"));
  EXPECT_NE(child.Output().find("BELL OK KEYS 120:0 27:0 0:72 END"), std::string::npos);
  ASSERT_NE(child.Wait(), -1);
}

TEST(ConsoleTty, CtrlCCutsTheBellShort) {
  PtyChild child(potcore::kConsoleProfile, [](Console& c) {
    c.WriteText("READY");
    for (;;) c.Beep();
  });
  ASSERT_TRUE(child.ReadUntil("\a"));
  const auto start = Clock::now();
  child.Send("\x03");
  const int status = child.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_LT(MsSince(start), 400);
  EXPECT_TRUE(SameTermios(child.Now(), child.Saved()));
}

// The real program on a terminal: its menu, the key that ends it, and the
// terminal as found with the cursor back where it stood.
TEST(ConsoleTty, PotcoreProgramEndsCleanly) {
  PtyChild child(COIL_POTCORE_BIN);
  ASSERT_TRUE(child.ReadUntil("Konec = 4"));
  child.Send("4");
  const int status = child.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(SameTermios(child.Now(), child.Saved()));
  EXPECT_NE(child.Output().rfind(RestoreString(7, 3)), std::string::npos);
  EXPECT_EQ(child.Output().find("\x1b[?1049h"), std::string::npos);
}

TEST(ConsoleTty, ColoursFromTerminfo) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const char* had = std::getenv("TERM");
  const std::string keep = had ? had : "";
  struct Case {
    const char* term;  // nullptr: unset
    int colours;
  };
  const Case cases[] = {
      {"xterm", 8}, {"xterm-256color", 16}, {"no-such-terminal-here", 16}, {nullptr, 16}};
  for (const Case& c : cases) {
    if (c.term)
      ::setenv("TERM", c.term, 1);
    else
      ::unsetenv("TERM");
    EXPECT_EQ(TerminalColours(slave), c.colours) << (c.term ? c.term : "(unset)");
  }
  if (had)
    ::setenv("TERM", keep.c_str(), 1);
  else
    ::unsetenv("TERM");
  ::close(master);
  ::close(slave);
}

// The headless backend on pipes: keys decoded as a terminal's, the final
// screen out as text.
struct Headless {
  std::string out;
  int code = -1;
};

Headless RunHeadless(const ConsoleProfile& profile, const Body& body,
                     const std::function<void(int)>& feed) {
  int in[2];
  int out[2];
  Headless result;
  if (::pipe(in) != 0 || ::pipe(out) != 0) return result;
  std::thread writer([&] {
    feed(in[1]);
    ::close(in[1]);
  });
  {
    auto backend = MakeHeadlessBackend(in[0], out[1]);
    Console console(*backend, profile);
    result.code = RunProgram(console, body);
  }
  writer.join();
  ::close(in[0]);
  ::close(out[1]);
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
    result.out.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  return result;
}

void Put(int fd, std::string_view s) {
  [[maybe_unused]] const ssize_t w = ::write(fd, s.data(), s.size());
}

// Echoes keys: characters as themselves, extended keys as <scan>, Esc as E,
// Enter as a new line.
void EchoKeys(Console& c) {
  c.MoveCursor(25, 1);
  c.WriteText("  row 25   ");
  c.MoveCursor(1, 1);
  for (;;) {
    const Key k = c.ReadRawKey();
    if (k.ch == 0) {
      std::string shown = "<";  // appended, for GCC 12's -Wrestrict as above
      shown += std::to_string(k.scan);
      shown += '>';
      c.WriteText(shown);
    } else if (k.ch == kEsc) {
      c.WriteText("E");
    } else if (k.ch == kEnter) {
      c.NewLine();
    } else {
      c.WriteText(std::string(1, static_cast<char>(k.ch)));
    }
  }
}

std::string Lines(std::initializer_list<std::pair<int, const char*>> rows) {
  std::string text;
  for (int r = 1; r <= kRows; ++r) {
    for (const auto& [row, s] : rows)
      if (row == r) text += s;
    text += '\n';
  }
  return text;
}

TEST(ConsoleHeadless, KeysInFinalScreenOut) {
  const Headless r = RunHeadless(potcore::kConsoleProfile, EchoKeys, [](int fd) {
    Put(fd, "ab\x1b[A\xc2\xb5\r\x1bOP\x1b[15~z\x1b");  // ends on a lone Esc
  });
  EXPECT_EQ(r.code, 255);  // the input ended while a key was awaited
  EXPECT_EQ(r.out, Lines({{1, "ab<72>\xc2\xb5"}, {2, "<59><63>zE"}, {25, "  row 25"}}));
}

TEST(ConsoleHeadless, CtrlCIsTakenInItsPlace) {
  const Headless r =
      RunHeadless(coilcalc::kConsoleProfile, EchoKeys, [](int fd) { Put(fd, "xy\x03z"); });
  EXPECT_EQ(r.code, 255);
  EXPECT_EQ(r.out, Lines({{1, "xy^C"}, {25, "  row 25"}}));
}

// LF and CR LF are one RETURN each, also when a read ends between CR and LF.
TEST(ConsoleHeadless, LineEndsAcrossReads) {
  const Headless r = RunHeadless(potcore::kConsoleProfile, EchoKeys, [](int fd) {
    Put(fd, "a\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Put(fd, "\nb\n\nc\r\n");
  });
  EXPECT_EQ(r.code, 255);
  EXPECT_EQ(r.out, Lines({{1, "a"}, {2, "b"}, {4, "c"}, {25, "  row 25"}}));
}

TEST(ConsoleHeadless, LoneEscAfterAPause) {
  const Headless r = RunHeadless(potcore::kConsoleProfile, EchoKeys, [](int fd) {
    Put(fd, "\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    Put(fd, "[A\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Put(fd, "[B");
  });
  EXPECT_EQ(r.out, Lines({{1, "E[A<80>"}, {25, "  row 25"}}));
}

}  // namespace
}  // namespace console
