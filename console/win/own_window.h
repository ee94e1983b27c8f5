// Whether the program has a console window of its own, which closes with
// it: started from Explorer or a shortcut, its final screen (and a run-time
// error's message) would vanish at once, so the end waits for a key there.
#pragma once

#include <windows.h>

namespace console {

// What the program finds at its start.
struct ConsoleStart {
  bool inputIsConsole = false;  // keys from the console, not a pipe or file
  unsigned processes = 0;       // programs attached to the console, this one among them
  bool hostTerminal = false;    // the console is drawn on a terminal that was there before
};

// True when the console was made for this program alone: then the window
// is its own and goes when the program ends.
bool KeepsWindowOpen(const ConsoleStart& start);

// The facts, read at the start (before the program starts a printer
// command, which would join the console's list).
ConsoleStart ReadConsoleStart(HANDLE in);

// What the window's title says while the end waits.
inline constexpr wchar_t kCloseTitle[] = L"Konec programu - okno zavre libovolna klavesa";

}  // namespace console
