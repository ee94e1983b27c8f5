// What a program fixes about its console once, at the start: plain data,
// so that the console and its backends never ask which program runs on them.
#pragma once

#include <string_view>

#include "console/screen.h"

namespace console {

// How the run-time error stop words its message.
enum class ErrorForm {
  ProgramCounter,  // "Error 5 at pgm-ctr: 40", in grey on black, no line end
  SegmentOffset,   // "Runtime error 200 at 0003:0001." and a line end
};

struct ConsoleProfile {
  ScrollArea scroll = ScrollArea::Rows1To24;
  // The pen at the start, and the colour of the first cleared screen.
  Attr start{};
  // A cursor move outside 80 x 25 stops with error 5; otherwise it is ignored.
  bool offScreenMoveIsError = true;
  // Written at the cursor when Ctrl-C ends the program.
  std::string_view breakText;
  // ReadKey gives 0 for an extended key and its scan code at the next call;
  // otherwise the scan code is dropped.
  bool keepsPendingScan = false;
  // At the end (and on a signal) the cursor goes back where the program
  // found it; otherwise it stays where the program left it.
  bool restoresStartCursor = true;
  ErrorForm errorForm = ErrorForm::ProgramCounter;
};

}  // namespace console
