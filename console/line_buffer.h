// coilcalc's keyboard line buffer: one typed line and its end (CR LF), read
// token by token by the number input, plus the line editor that fills it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

namespace console {

class LineBuffer {
 public:
  static constexpr std::size_t kCapacity = 128;
  // Room for the line end stays free.
  static constexpr std::size_t kMaxTyped = kCapacity - 2;
  static constexpr std::size_t kMaxToken = 64;

  explicit LineBuffer(Console& con) : con_(con) {}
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

  bool UsedUp() const { return pos_ >= len_; }
  // Ctrl-Break empties the keyboard buffer.
  void Empty() { len_ = pos_ = 0; }
  // What the buffer still holds, line end included.
  std::string_view Unread() const {
    return {reinterpret_cast<const char*>(bytes_.data()) + pos_, len_ - pos_};
  }
  // The line typed before the current one, for the recall keys.
  std::string_view PreviousLine() const { return previous_; }

 private:
  Console& con_;
  std::array<std::uint8_t, kCapacity> bytes_{};
  std::size_t len_ = 0;
  std::size_t pos_ = 0;
  std::string previous_;
};

}  // namespace console
