// Draws the cell model with the console's own cell functions, for a console
// that shows escape sequences as text instead of acting on them.
#pragma once

#include <windows.h>

#include <optional>

#include "console/screen.h"

namespace console {

class CellWriter {
 public:
  // defaultAttributes: the console's colours at the start, for the cells
  // drawn in the terminal's own colours.
  CellWriter(HANDLE out, WORD defaultAttributes) : out_(out), default_(defaultAttributes) {}
  // The model into the top left of the window, the cursor placed and shown
  // or hidden; a window smaller than 80 x 25 gets the one-line request
  // instead. Only what changed since the last frame is written.
  void Frame(const ScreenModel& model, int windowRows, int windowCols);
  // Forget what the console shows: the next frame writes every cell.
  void Invalidate() { shown_.reset(); }

 private:
  WORD Attributes(const Attr& a) const;

  HANDLE out_;
  WORD default_;
  std::optional<ScreenModel> shown_;
  bool tooSmallShown_ = false;
};

}  // namespace console
