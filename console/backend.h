// Where the console's keys come from and where its screen goes.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "console/keys.h"
#include "console/screen.h"

namespace console {

class Backend {
 public:
  virtual ~Backend() = default;
  // Bring what the user sees up to the model (a terminal draws the cells that
  // changed; headless backends draw nothing).
  virtual void Present(const ScreenModel& model) = 0;
  // Present, then wait for the next key; nullopt once input has ended.
  virtual std::optional<Key> WaitKey(const ScreenModel& model) = 0;
  // The bell and its 0.44 s wait (keys typed meanwhile are kept).
  virtual void Bell(const ScreenModel& model) = 0;
  // Ctrl-C (the byte 3 or SIGINT) has been seen; checked at every console
  // operation, so a break is noticed even while keys are still queued.
  virtual bool BreakRequested() = 0;
  // The program is over: final frame, terminal as found, final screen kept.
  // restoreCursor is where the cursor goes on the terminal (1-based), if set.
  virtual void Finish(const ScreenModel& model, int exitCode,
                      std::optional<std::pair<int, int>> restoreCursor) = 0;
  // Where the terminal's cursor stood when the program started, if known.
  virtual std::optional<std::pair<int, int>> StartCursor() { return std::nullopt; }
};

// The terminal backend when standard input and output are a terminal,
// otherwise the headless one that reads keys from standard input and writes
// the final screen as text. wholeScreenScrolls is coilcalc's screen; the
// other (potcore's) also puts the terminal's cursor back where it found it.
std::unique_ptr<Backend> MakeProcessBackend(bool wholeScreenScrolls);

}  // namespace console
