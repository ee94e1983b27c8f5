// The console session: the console's input and output modes set for the
// program's life, and given back on every way out (normal end, run-time
// error, Ctrl-C, Ctrl-Break, the window closed, a crash).
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>
#include <utility>

namespace console {

// What ended a wait (a bit set).
enum ConsoleEvent : unsigned {
  kConsoleInput = 1,    // input records are waiting
  kConsoleBreak = 2,    // Ctrl-Break (or a Ctrl-C sent by another program)
  kConsoleTimeout = 4,  // the wait ran out
};

// Only one session can be active in a process: the control handler and the
// crash filter work on static state.
class ConsoleSession {
 public:
  ConsoleSession(HANDLE in, HANDLE out);
  ~ConsoleSession();  // gives the console back if Restore was not called
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

  // False when the handles are not a console.
  bool Active() const { return active_; }
  // Whether the console acts on escape sequences (Windows 10 and later) or
  // shows them as text (older consoles, some emulations): then the screen
  // is drawn cell by cell.
  bool InterpretsEscapes() const;
  // The console's colours when the session began.
  WORD StartAttributes() const;
  // Writes all bytes; a break or close handled meanwhile waits for the end,
  // so that its own output never lands inside an escape sequence.
  bool Write(std::string_view bytes);
  // What the emergency path does before it puts the saved modes back: the
  // bytes written to a console that acts on them, otherwise the saved
  // colours and cursor back and the cursor to row, col (1-based).
  void SetEmergencyRestore(std::string_view bytes, int row, int col);
  // The normal way out: the same, then the handlers removed.
  void Restore(std::string_view bytes, int row, int col);
  // Waits up to timeoutMs (-1: no limit) for input or a break.
  unsigned Wait(int timeoutMs);
  // Takes up to n waiting input records; 0 when none are waiting.
  DWORD Read(INPUT_RECORD* records, DWORD n);
  // The visible window's size; false when the console does not tell.
  bool WindowSize(int& rows, int& cols) const;
  // The cursor's place in the window (1-based), if the console tells.
  std::optional<std::pair<int, int>> CursorInWindow() const;
  // Breaks received since the session began.
  static int Breaks();

 private:
  HANDLE in_;
  HANDLE out_;
  bool active_ = false;
};

}  // namespace console
