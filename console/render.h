// Cell model to terminal bytes: a pure function of what the terminal shows,
// what the model holds and what the terminal can do.
#pragma once

#include <optional>
#include <string>

#include "console/screen.h"
#include "lang/tr.h"

namespace console {

class GlyphTable;

struct TermCaps {
  int colours = 16;  // 8: bright foregrounds become bold + 30-37
  int rows = kRows;
  int cols = kCols;
  // How a cell's character is written in the terminal's character set;
  // nullptr: UTF-8. Kept by the caller for as long as the renderer is used.
  const GlyphTable* glyphs = nullptr;
};

// The one line shown while the window is too small.
inline constexpr const char* kTooSmallMessage = N_("Okno terminalu musi mit aspon 80 x 25 znaku");

class Renderer {
 public:
  explicit Renderer(TermCaps caps = {}) : caps_(caps) {}
  // Size or capability change (resize); the next frame repaints everything.
  void SetCaps(TermCaps caps);
  const TermCaps& Caps() const { return caps_; }
  // Forget what the terminal shows (continue after stop): full repaint next.
  void Invalidate();
  // Bytes that bring the terminal from what it shows to the model, only for
  // cells that changed, the cursor position last; remembers the result.
  std::string Frame(const ScreenModel& model);

 private:
  // The one-line request to enlarge the window, once.
  std::string TooSmallFrame();

  TermCaps caps_;
  std::optional<ScreenModel> shown_;
  bool tooSmallShown_ = false;
  // Where the terminal's cursor stands (row 0: not known) and the
  // attributes it writes with (nullopt: not known), as left by the last
  // frame.
  int termRow_ = 0;
  int termCol_ = 0;
  std::optional<Attr> pen_;
};

// Bytes that leave the terminal usable: attributes reset, cursor visible,
// autowrap on, cursor at row, col (1-based).
std::string RestoreString(int row, int col);

}  // namespace console
