// A terminal session: what a platform does for the terminal backend, which
// holds the policy once for every platform (session_backend.cpp): the key
// queue, the hold while the window is too small, the bell's wait, the rule
// that cancels a printout, where the cursor ends, the order of drawing.
// A platform implements TerminalSession and hands it to MakeSessionBackend.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "console/backend.h"
#include "console/key_queue.h"
#include "console/profile.h"
#include "console/render.h"
#include "console/screen.h"

namespace console {

// What a wait or a read saw (a bit set).
enum SessionEvent : unsigned {
  kSessionInput = 1,     // Wait: input is ready to read; Read: some was read
  kSessionResize = 2,    // the window's size may have changed
  kSessionContinue = 4,  // Wait: continued after a stop (modes and screen gone)
  kSessionBreak = 8,     // Wait: a break from outside (SIGINT, Ctrl-Break)
  kSessionTimeout = 16,  // Wait: the time ran out
  kSessionEnd = 32,      // Read: the input has ended
};

// How a platform's sessions differ, as data for the policy.
struct SessionTraits {
  // A wait for a key looks at the window's size at least this often
  // (-1: only on the session's size events).
  int sizeCheckMs = -1;
  // Whether bringing the screen up to date also takes the input waiting
  // (otherwise it stays for the next wait for a key).
  bool presentReadsInput = false;
  // Whether the start cursor is asked of the terminal (CSI 6n, the answer
  // taken among the keys whenever it comes) instead of StartCursor.
  bool queriesCursor = false;
  // The renderer's colour count (16 or 8), and how cells' characters are
  // written (nullptr: UTF-8; kept by the session).
  int colours = 16;
  const GlyphTable* glyphs = nullptr;
};

class TerminalSession {
 public:
  virtual ~TerminalSession() = default;  // gives the terminal back if Restore was not called

  // Waits up to timeoutMs (-1: no limit) for input or an event: kSession*
  // bits. With input false, typed input is neither waited for nor reported
  // (it stays for a later wait); only asked with timeoutMs 0.
  virtual unsigned Wait(int timeoutMs, bool input) = 0;
  // Takes what input is waiting into keys: a terminal's bytes as UTF-8
  // (FeedByte), or a console's key events (PushKey). kSessionInput when
  // something was read, kSessionEnd at the end of input, kSessionResize
  // when a size event came among the input.
  virtual unsigned Read(KeyQueue& keys) = 0;
  // Bytes to the terminal as they are (a query); false on failure.
  virtual bool Write(std::string_view bytes) = 0;
  // The screen brought up to the model: renderer.Frame(model) written, or
  // the cells drawn another way in renderer.Caps()'s window. whole: what the
  // screen shows is unknown since the last frame (a new size, a continue),
  // so every cell is drawn. A frame that did not go out whole must leave the
  // renderer invalidated, if the session can tell.
  virtual void WriteFrame(const ScreenModel& model, Renderer& renderer, bool whole) = 0;
  // The bell.
  virtual void Bell() { Write("\a"); }
  // The window's size; false when the terminal does not tell.
  virtual bool WindowSize(int& rows, int& cols) const = 0;
  // What a way out the program does not take itself (a signal, a crash, the
  // window closed) leaves: restore (RestoreString(row, col), for a terminal
  // that reads escape sequences) and the cursor at row, col (1-based).
  virtual void SetEmergencyRestore(std::string_view restore, int row, int col) = 0;
  // The normal way out: the same, then the terminal as it was found.
  virtual void Restore(std::string_view restore, int row, int col) = 0;
  // Plain text on the terminal after Restore, its lines ended by "\n" (the
  // final screen of a window too small to show it); false when it could not
  // be written (the reason on standard error).
  virtual bool WriteText(std::string_view text) = 0;
  // The terminal's modes again after a continue.
  virtual void Resume() {}
  // Whether a break has come from outside since the session began.
  virtual bool ExternalBreak() const = 0;
  // Where the cursor stood at the start (1-based), if the session can tell
  // without asking the terminal.
  virtual std::optional<std::pair<int, int>> StartCursor() const { return std::nullopt; }
  // The clock the waits are measured by.
  virtual std::chrono::steady_clock::time_point Now() const {
    return std::chrono::steady_clock::now();
  }
};

// The terminal backend over an active session. The profile says where the
// cursor goes on the way out.
std::unique_ptr<Backend> MakeSessionBackend(std::unique_ptr<TerminalSession> session,
                                            const SessionTraits& traits,
                                            const ConsoleProfile& profile);

}  // namespace console
