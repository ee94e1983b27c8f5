#include "console/win/own_window.h"

namespace console {

bool KeepsWindowOpen(const ConsoleStart& start) {
  // cmd, PowerShell and Windows Terminal's shell are on the list too; a
  // pipe or file as input is a headless run that nobody watches.
  return start.inputIsConsole && start.processes == 1 && !start.hostTerminal;
}

ConsoleStart ReadConsoleStart(HANDLE in) {
  ConsoleStart start;
  DWORD mode = 0;
  start.inputIsConsole = ::GetConsoleMode(in, &mode) != FALSE;
  DWORD list[4];
  start.processes = ::GetConsoleProcessList(list, 4);
  // wine draws the console on the Unix terminal it was started from, and
  // its list holds only the Windows programs, not the shell that owns that
  // terminal.
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  start.hostTerminal = ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
  return start;
}

}  // namespace console
