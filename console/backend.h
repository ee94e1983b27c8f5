// Where the console's keys come from and where its screen goes.
#pragma once

#include <memory>
#include <optional>

#include "console/keys.h"
#include "console/profile.h"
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
  // For a wait the user may cut short (a printout): Present, then true when
  // Esc or Ctrl-C has been typed, without waiting. Those keys and the ones
  // before them are taken; a Ctrl-C taken so is no longer a break, while
  // other keys stay queued. Backends whose keys are a script say false:
  // their keys belong to the prompts that come later.
  virtual bool CancelRequested(const ScreenModel&) { return false; }
  // The bell and its 0.44 s wait (keys typed meanwhile are kept).
  virtual void Bell(const ScreenModel& model) = 0;
  // Ctrl-C (the byte 3 or SIGINT) has been seen; checked at every console
  // operation, so a break is noticed even while keys are still queued.
  virtual bool BreakRequested() = 0;
  // The program is over: final frame, terminal as found, final screen kept,
  // the cursor where the profile the backend was made with puts it.
  virtual void Finish(const ScreenModel& model, int exitCode) = 0;
};

// The colour count terminfo gives for the terminal on fd: 16 or 8 (16 when
// there is no terminfo entry to ask).
int TerminalColours(int fd);
// The backend on a real terminal (terminal_backend.cpp), or nullptr when
// inFd is not one. The profile says where the cursor goes on the way out.
std::unique_ptr<Backend> MakeTerminalBackend(int inFd, int outFd, const ConsoleProfile& profile);
// Keys from inFd decoded as terminal bytes; the final screen to outFd as
// 25 lines of UTF-8 text (headless_backend.cpp).
std::unique_ptr<Backend> MakeHeadlessBackend(int inFd, int outFd);
// The terminal backend when standard input and output are a terminal,
// otherwise the headless one on them (process_backend.cpp).
std::unique_ptr<Backend> MakeProcessBackend(const ConsoleProfile& profile);

}  // namespace console
