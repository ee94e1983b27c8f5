// coilcalc's line input on top of the console's keyboard buffer: the line
// editor that fills the buffer, and the token reading of the number input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keyboard_buffer.h"

namespace console {

class LineBuffer {
 public:
  static constexpr std::size_t kCapacity = KeyboardBuffer::kCapacity;
  static constexpr std::size_t kMaxTyped = KeyboardBuffer::kMaxTyped;
  static constexpr std::size_t kMaxToken = 64;

  explicit LineBuffer(Console& con) : con_(con), kb_(con.Keyboard()) {}
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;

  // A new line typed at the cursor with echo and the editing keys; Enter
  // writes CR LF and stores the line with its end. Discards a pending scan
  // code first, and replaces whatever the buffer held.
  void ReadLineBuffered();

  // The next token: blanks, line ends and other codes up to the blank are
  // skipped (a new line is typed whenever the buffer is used up), then the
  // following bytes above the blank, at most maxLen of them. A longer run is
  // cut there; its rest is the start of the next token.
  std::string NextToken(std::size_t maxLen = kMaxToken);

  bool UsedUp() const { return kb_.UsedUp(); }
  // What the buffer still holds, line end included.
  std::string_view Unread() const { return kb_.Unread(); }
  // The line typed before the current one, for the recall keys.
  std::string_view PreviousLine() const { return kb_.PreviousLine(); }

 private:
  Console& con_;
  KeyboardBuffer& kb_;
};

}  // namespace console
