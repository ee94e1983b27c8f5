// Windows console key events to PC keys: a pure function of the event's
// fields, so that it can be tested without a console.
#pragma once

#include <cstdint>
#include <optional>

#include "console/keys.h"

namespace console {

struct ConsoleKeyEvent {
  bool down = true;
  std::uint16_t virtualKey = 0;   // VK_*
  char16_t ch = 0;                // the UTF-16 character, 0 for none
  std::uint32_t controlKeys = 0;  // the event's control-key state (*_PRESSED)
};

// The key a PC keyboard would give for the event, or nullopt when it gives
// none (a key going up, a modifier alone, a character code page 437 lacks).
// An event without a character (wine's console, some keyboard layouts and
// remote consoles send Esc so) is taken by its virtual key: Esc, RETURN,
// Backspace, Tab, and a letter with Ctrl alone as its control character.
std::optional<Key> KeyFromConsoleEvent(const ConsoleKeyEvent& e);

}  // namespace console
