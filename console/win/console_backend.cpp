// The backend on a Windows console: the console session, key events mapped
// to PC keys and the renderer's frames, interpreted by the console itself.

#include <chrono>
#include <deque>

#include "console/backend.h"
#include "console/render.h"
#include "console/win/cell_writer.h"
#include "console/win/console_session.h"
#include "console/win/handle_io.h"
#include "console/win/key_map.h"

namespace console {

// The console interprets the sixteen colours of the escape sequences, and
// every console places its cursor anywhere.
int TerminalColours(int) { return 16; }
bool TerminalAddressesCursor(int) { return true; }

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kBellWait{440};
// Some consoles change the window without a size event; a wait looks at
// the size at least this often.
constexpr int kSizeCheckMs = 250;

class ConsoleBackend : public Backend {
 public:
  ConsoleBackend(HANDLE in, HANDLE out, const ConsoleProfile& profile)
      : session_(in, out),
        restoresCursor_(profile.restoresStartCursor),
        cells_(out, session_.StartAttributes()) {
    if (!session_.Active()) return;
    // Where the cursor stands now: a profile may put it back there at the end.
    start_ = session_.CursorInWindow();
    renderer_.SetCaps(ReadCaps());
  }

  bool Active() const { return session_.Active(); }

  void Present(const ScreenModel& model) override {
    if (finished_) return;
    HandleEvents(0);
    Draw(model);
  }

  std::optional<Key> WaitKey(const ScreenModel& model) override {
    Present(model);
    for (;;) {
      if (brk_) return Key{kCtrlC, 0};
      // While the window is too small the program gets no keys: they wait
      // in the queue until the screen can be seen again.
      if (!TooSmall() && !keys_.empty()) {
        const Key k = keys_.front();
        keys_.pop_front();
        return k;
      }
      if (HandleEvents(kSizeCheckMs)) Draw(model);
    }
  }

  void Bell(const ScreenModel& model) override {
    Present(model);
    session_.Write("\a");
    const Clock::time_point end = Clock::now() + kBellWait;
    while (!brk_) {
      const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
      if (left <= 0) break;
      if (HandleEvents(static_cast<int>(left))) Draw(model);
    }
  }

  bool CancelRequested(const ScreenModel& model) override {
    Present(model);
    if (finished_) return false;
    HandleEvents(0);
    if (ConsoleSession::Breaks() > 0) return false;  // Ctrl-Break stays a break
    const bool typedBreak = brk_;
    // The keys up to the last Esc or Ctrl-C are taken.
    for (auto it = keys_.end(); it != keys_.begin();) {
      --it;
      if (*it == Key{kCtrlC, 0} || (!typedBreak && *it == Key{kEsc, 0})) {
        keys_.erase(keys_.begin(), it + 1);
        brk_ = false;
        return true;
      }
    }
    if (!typedBreak) return false;
    brk_ = false;
    return true;
  }

  bool BreakRequested() override {
    if (!brk_ && !finished_) HandleEvents(0);
    return brk_;
  }

  void Finish(const ScreenModel& model, int) override {
    if (finished_) return;
    Draw(model);
    const auto [row, col] = ExitCursor(model);
    session_.Restore(RestoreString(row, col), row, col);
    finished_ = true;
  }

 private:
  TermCaps ReadCaps() const {
    TermCaps caps;
    caps.colours = TerminalColours(0);
    int rows = 0;
    int cols = 0;
    if (session_.WindowSize(rows, cols)) {
      caps.rows = rows;
      caps.cols = cols;
    }
    return caps;
  }

  bool TooSmall() const { return renderer_.Caps().rows < kRows || renderer_.Caps().cols < kCols; }

  // One wait for input or a break; returns true when the screen must be
  // drawn again (the window's size changed).
  bool HandleEvents(int timeoutMs) {
    const unsigned ev = session_.Wait(timeoutMs);
    bool sizeEvent = false;
    if ((ev & kConsoleInput) != 0) sizeEvent = ReadInput();
    if ((ev & kConsoleBreak) != 0 || ConsoleSession::Breaks() > 0) brk_ = true;
    if (!sizeEvent && (ev & kConsoleTimeout) == 0) return false;
    const TermCaps now = ReadCaps();
    const TermCaps& was = renderer_.Caps();
    if (now.rows == was.rows && now.cols == was.cols) return false;
    renderer_.SetCaps(now);
    cells_.Invalidate();
    return true;
  }

  // Takes the waiting input records; true when one of them was a size change.
  bool ReadInput() {
    INPUT_RECORD records[128];
    bool sizeEvent = false;
    const DWORD n = session_.Read(records, sizeof records / sizeof records[0]);
    for (DWORD i = 0; i < n; ++i) {
      const INPUT_RECORD& r = records[i];
      if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) sizeEvent = true;
      if (r.EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& e = r.Event.KeyEvent;
      const auto key = KeyFromConsoleEvent(
          {e.bKeyDown != FALSE, e.wVirtualKeyCode, static_cast<char16_t>(e.uChar.UnicodeChar)});
      if (!key) continue;
      // Ctrl-C is noticed the moment it is read, ahead of keys before it.
      if (key->ch == kCtrlC) brk_ = true;
      const int repeat = e.wRepeatCount == 0 ? 1 : e.wRepeatCount;
      for (int k = 0; k < repeat && keys_.size() < kMaxPendingKeys; ++k) keys_.push_back(*key);
    }
    return sizeEvent;
  }

  // Where every way out leaves the cursor: where the program found it, if
  // the profile says so and the console told us, else where the model has it.
  std::pair<int, int> ExitCursor(const ScreenModel& model) const {
    return restoresCursor_ && start_ ? *start_ : std::pair{model.Row(), model.Col()};
  }

  void Draw(const ScreenModel& model) {
    if (finished_) return;
    // What the emergency path does on its way out, ready before the frame.
    const auto [row, col] = ExitCursor(model);
    session_.SetEmergencyRestore(RestoreString(row, col), row, col);
    if (session_.InterpretsEscapes()) {
      session_.Write(renderer_.Frame(model));
    } else {
      cells_.Frame(model, renderer_.Caps().rows, renderer_.Caps().cols);
    }
  }

  ConsoleSession session_;
  bool restoresCursor_;
  Renderer renderer_;  // also keeps the window's size
  CellWriter cells_;
  std::deque<Key> keys_;
  std::optional<std::pair<int, int>> start_;
  bool brk_ = false;
  bool finished_ = false;
};

}  // namespace

// The console takes Unicode keys and, with its output code page set to
// UTF-8, the renderer's UTF-8: the locale's character set plays no part.
std::unique_ptr<Backend> MakeTerminalBackend(int inFd, int outFd, const ConsoleProfile& profile,
                                             const Charset&) {
  const HANDLE in = HandleOf(inFd);
  const HANDLE out = HandleOf(outFd);
  if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE) return nullptr;
  auto backend = std::make_unique<ConsoleBackend>(in, out, profile);
  if (!backend->Active()) return nullptr;
  return backend;
}

}  // namespace console
