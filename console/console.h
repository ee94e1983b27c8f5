// The console both programs are built on: screen, keyboard, number input
// and the run-time error stop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/numfmt.h"
#include "console/screen.h"

namespace console {

enum class Flavour { Potcore, Coilcalc };

// Thrown to end the program from any depth; RunProgram catches it.
struct ProgramExit {
  int code;
};

class Console {
 public:
  static constexpr int kKeep = -1;  // SetColour: leave this part unchanged

  Console(Backend& backend, Flavour flavour);

  ScreenModel& Model() { return model_; }
  const ScreenModel& Model() const { return model_; }
  Backend& GetBackend() { return backend_; }
  Flavour GetFlavour() const { return flavour_; }

  // --- Both programs
  void ClearScreen();
  // potcore: error 5 outside the screen; coilcalc: ignored.
  void MoveCursor(int row, int col);
  // Code page 437 bytes at the cursor; CR, LF, BS and BEL act.
  void WriteText(std::string_view text);
  void NewLine();
  // One key without echo: its character, 0 for an extended key (coilcalc
  // keeps the scan code pending for the next ReadKey).
  int ReadKey();
  // One key with its scan code, for line editors; handles Ctrl-C and the
  // end of input like ReadKey, and does not touch the pending scan code.
  Key ReadRawKey();
  // coilcalc: a line input that starts discards a pending scan code.
  void DiscardPendingScan() { pendingScan_ = 0; }
  // Ctrl-C seen: potcore ends at once (255); coilcalc empties the keyboard
  // buffer, writes "^C" and a line end, and ends (255). Called at every read
  // and write.
  void CheckBreak();
  void Present() { backend_.Present(model_); }

  // --- potcore statement services
  void SetColour(int fg, int bg = kKeep);
  void PrintItem(std::string_view text);
  void PrintItem(double number);
  void PrintSpaces(int n);
  void TabTo(int n);
  // "? ", a line typed with echo, then the next row.
  std::string InputLine();
  // The text answer: up to the first comma, leading blanks skipped, or the
  // text between double quotes.
  std::string InputText();
  // The number answer: up to the first comma, through ParseNumber.
  double InputNumber();
  void Beep();

  // --- Run-time error stop
  // potcore: decimal routine code; coilcalc: segment and offset.
  void SetLocation(std::uint16_t segment, std::uint16_t offset = 0) {
    locSeg_ = segment;
    locOff_ = offset;
  }
  std::uint16_t LocationSegment() const { return locSeg_; }
  std::uint16_t LocationOffset() const { return locOff_; }
  // Writes the flavour's message at the cursor and ends the program with
  // exit code `code`.
  [[noreturn]] void ErrorStop(int code);
  // Ends the program now with the given exit code.
  [[noreturn]] void EndProgram(int code);

  // Called by a line editor when Ctrl-C empties the keyboard buffer.
  void SetBreakHook(std::function<void()> hook) { breakHook_ = std::move(hook); }

 private:
  void PutBytes(std::string_view text);

  Backend& backend_;
  Flavour flavour_;
  ScreenModel model_;
  std::uint8_t pendingScan_ = 0;
  std::uint16_t locSeg_ = 0;
  std::uint16_t locOff_ = 0;
  bool inBreak_ = false;
  std::function<void()> breakHook_;
};

// Runs a program body on a console: ProgramExit ends it, the backend then
// leaves the final screen, and the exit code is returned. potcore's cursor
// goes back where the program found it.
int RunProgram(Console& console, const std::function<void(Console&)>& body);

}  // namespace console
