// Writing to Windows handles (console, pipe, file, device), and the
// system's words for what went wrong.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace console {

// The handle behind a C runtime file descriptor (INVALID_HANDLE_VALUE for
// none).
HANDLE HandleOf(int fd);

// Writes all of bytes; 0, or the error code of the write that failed
// (ERROR_WRITE_FAULT for a handle that takes nothing).
DWORD WriteAllToHandle(HANDLE h, std::string_view bytes);

// The system's text for an error code, without its closing period and line
// end, as a reason shown to the user.
std::string SystemErrorText(DWORD err);

}  // namespace console
