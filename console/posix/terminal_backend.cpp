// The backend on a real terminal: the tty session, the key decoder and the
// renderer put together.
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/posix/tty.h"
#include "console/render.h"

#ifdef COIL_HAVE_TINFO
#include <curses.h>
#include <term.h>
#endif

namespace console {

int TerminalColours(int fd) {
#ifdef COIL_HAVE_TINFO
  int err = 0;
  if (std::getenv("TERM") == nullptr || setupterm(nullptr, fd, &err) != OK) return 16;
  const int colours = tigetnum(const_cast<char*>("colors"));
  del_curterm(cur_term);
  return colours >= 16 ? 16 : 8;
#else
  (void)fd;
  return 16;
#endif
}

bool TerminalAddressesCursor(int fd) {
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::string_view(term) == "dumb") return false;
#ifdef COIL_HAVE_TINFO
  int err = 0;
  if (term == nullptr || setupterm(nullptr, fd, &err) != OK) return true;
  const char* cup = tigetstr(const_cast<char*>("cup"));
  // terminfo's "not a string capability" is the pointer value -1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  const bool addresses = cup != nullptr && cup != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  return addresses;
#else
  (void)fd;
  return true;
#endif
}

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a lone Esc waits for the rest of a sequence.
constexpr milliseconds kEscWait{30};
// How long the end waits for an answer to the cursor query that has not
// come yet (the start never waits for it).
constexpr milliseconds kReportWait{50};
constexpr milliseconds kBellWait{440};

class TerminalBackend : public Backend {
 public:
  TerminalBackend(int inFd, int outFd, const ConsoleProfile& profile, const Charset& charset)
      : tty_(inFd, outFd),
        restoresCursor_(profile.restoresStartCursor),
        colours_(TerminalColours(outFd)),
        glyphs_(charset.glyphs),
        typed_(charset.codeset) {
    if (!tty_.Active()) return;
    renderer_.SetCaps(ReadCaps());
    // Where the cursor stands now: a profile that restores it puts it back there
    // at the end. The answer is taken among the keys whenever it comes; the
    // first frame does not wait for it, so a terminal that never answers
    // costs nothing here.
    decoder_.ExpectCursorReport();
    reportAsked_ = tty_.Write("\x1b[6n");
  }

  ~TerminalBackend() override = default;  // the session restores if Finish did not

  bool Active() const { return tty_.Active(); }

  void Present(const ScreenModel& model) override {
    if (finished_) return;
    HandleEvents(0, /*readInput=*/false);
    Draw(model);
  }

  std::optional<Key> WaitKey(const ScreenModel& model) override {
    Present(model);
    for (;;) {
      if (brk_) return Key{kCtrlC, 0};
      // While the window is too small the program gets no keys: they wait
      // in the queue until the screen can be seen again.
      if (!TooSmall() && decoder_.HasKey()) return decoder_.PopKey();
      if (eof_) {
        if (decoder_.Pending()) decoder_.Timeout();
        if (decoder_.HasKey()) return decoder_.PopKey();
        return std::nullopt;
      }
      if (HandleEvents(EscRemaining(-1), true)) Draw(model);
    }
  }

  void Bell(const ScreenModel& model) override {
    Present(model);
    tty_.Write("\a");
    const Clock::time_point end = Clock::now() + kBellWait;
    while (!brk_ && !eof_) {
      const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
      if (left <= 0) break;
      if (HandleEvents(EscRemaining(static_cast<int>(left)), true)) Draw(model);
    }
  }

  bool BreakRequested() override {
    if (!brk_ && !finished_) HandleEvents(0, true);
    return brk_;
  }

  bool CancelRequested(const ScreenModel& model) override {
    Present(model);
    if (finished_) return false;
    HandleEvents(0, true);
    if (TtySession::Interrupts() > 0) return false;  // a SIGINT from outside stays a break
    // Ctrl-C typed, also when the queue had no room for its key.
    const bool typedBreak = brk_;
    const bool typed = decoder_.TakeThroughLast([typedBreak](Key k) {
      return k == Key{kCtrlC, 0} || (!typedBreak && k == Key{kEsc, 0});
    });
    if (!typed && !typedBreak) return false;
    brk_ = false;
    return true;
  }

  void Finish(const ScreenModel& model, int) override {
    if (finished_) return;
    Draw(model);
    // An unanswered query would leave its answer for the shell to read.
    if (reportAsked_ && !start_) AwaitReport();
    tty_.Restore(ExitRestoreString(model));
    finished_ = true;
  }

 private:
  // The caps with the window's size; a size the terminal does not tell
  // (0 x 0 while some terminals resize) keeps the one known before.
  TermCaps ReadCaps(bool* known = nullptr) const {
    TermCaps caps = renderer_.Caps();
    caps.colours = colours_;
    caps.glyphs = &glyphs_;
    int rows = 0;
    int cols = 0;
    const bool told = tty_.WindowSize(rows, cols);
    if (told) {
      caps.rows = rows;
      caps.cols = cols;
    }
    if (known) *known = told;
    return caps;
  }

  bool TooSmall() const { return renderer_.Caps().rows < kRows || renderer_.Caps().cols < kCols; }

  // The poll timeout: limit (-1 none), shortened so that a pending Esc is
  // given up on in time.
  int EscRemaining(int limit) {
    if (!decoder_.Pending()) return limit;
    auto left =
        std::chrono::duration_cast<milliseconds>(lastByte_ + kEscWait - Clock::now()).count();
    if (left < 0) left = 0;
    return limit < 0 || left < limit ? static_cast<int>(left) : limit;
  }

  // One wait for input or a signal; returns true when the screen must be
  // drawn again (resize, continue after a stop).
  bool HandleEvents(int timeoutMs, bool readInput) {
    bool redraw = false;
    // Without readInput, bytes stay in the terminal for a later wait.
    const unsigned ev = readInput ? tty_.Wait(timeoutMs) : tty_.Wait(0) & ~kTtyInput;
    if ((ev & kTtyInput) != 0) ReadInput();
    if ((ev & kTtyInterrupt) != 0 || TtySession::Interrupts() > 0) brk_ = true;
    if ((ev & kTtyContinue) != 0) {
      tty_.EnterRaw();
      renderer_.Invalidate();
      renderer_.SetCaps(ReadCaps());
      redraw = true;
    }
    if ((ev & kTtyResize) != 0) {
      bool known = false;
      const TermCaps now = ReadCaps(&known);
      const TermCaps& was = renderer_.Caps();
      if (!known) {
        // What the window shows after an unknown size is unknown too: the
        // next size it tells gets a whole new screen.
        sizeUnknown_ = true;
      } else if (sizeUnknown_ || now.rows != was.rows || now.cols != was.cols) {
        sizeUnknown_ = false;
        renderer_.SetCaps(now);
        redraw = true;
      }
    }
    if (readInput && decoder_.Pending() && Clock::now() - lastByte_ >= kEscWait) decoder_.Timeout();
    return redraw;
  }

  void ReadInput() {
    std::uint8_t buf[256];
    const long n = tty_.Read(buf, sizeof buf);
    if (n == 0) {
      eof_ = true;
      return;
    }
    if (n < 0) return;
    utf8_.clear();  // a member: no allocation per read
    typed_.Convert(buf, static_cast<std::size_t>(n), utf8_);
    for (const char c : utf8_) {
      // Ctrl-C is noticed the moment it is read, ahead of keys before it.
      const auto b = static_cast<std::uint8_t>(c);
      if (b == kCtrlC) brk_ = true;
      // A full queue takes no more keys; a sequence already begun is
      // finished, so that what follows is read from a clean start.
      if (decoder_.KeyCount() < kMaxPendingKeys || decoder_.Pending()) decoder_.Feed(b);
    }
    lastByte_ = Clock::now();
    int row = 0;
    int col = 0;
    if (!start_ && decoder_.CursorReport(row, col)) {
      start_ = std::pair{row, col};
      // The answer may come after the frame that set the signal path's text.
      if (restoresCursor_) tty_.SetEmergencyRestore(RestoreString(row, col));
    }
  }

  void AwaitReport() {
    const Clock::time_point end = Clock::now() + kReportWait;
    while (!start_ && !eof_) {
      const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
      if (left <= 0) break;
      HandleEvents(static_cast<int>(left), true);
    }
  }

  // What every way out writes: the cursor where the program found it, if
  // the profile says so and the terminal told us, else where the model has it.
  std::string ExitRestoreString(const ScreenModel& model) const {
    const auto [row, col] =
        restoresCursor_ && start_ ? *start_ : std::pair{model.Row(), model.Col()};
    return RestoreString(row, col);
  }

  void Draw(const ScreenModel& model) {
    if (finished_) return;
    // What a signal writes on its way out, ready before the frame is out.
    tty_.SetEmergencyRestore(ExitRestoreString(model));
    // A frame that did not go out whole leaves the terminal unknown: the
    // next one repaints everything.
    if (!tty_.Write(renderer_.Frame(model))) renderer_.Invalidate();
  }

  TtySession tty_;
  bool restoresCursor_;
  int colours_;
  GlyphTable glyphs_;
  TypedBytes typed_;
  std::string utf8_;  // the bytes of one read, as the decoder takes them
  Renderer renderer_;
  KeyDecoder decoder_;
  Clock::time_point lastByte_ = Clock::now();
  std::optional<std::pair<int, int>> start_;
  bool reportAsked_ = false;
  bool brk_ = false;
  bool eof_ = false;
  bool finished_ = false;
  bool sizeUnknown_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend(int inFd, int outFd, const ConsoleProfile& profile,
                                             const Charset& charset) {
  auto backend = std::make_unique<TerminalBackend>(inFd, outFd, profile, charset);
  if (!backend->Active()) return nullptr;
  return backend;
}

}  // namespace console
