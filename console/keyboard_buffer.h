// The keyboard line buffer: one typed line and its end (CR LF), read token
// by token. The console owns it, so that Ctrl-C can empty it; LineBuffer
// is the editor that fills it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

class KeyboardBuffer {
 public:
  static constexpr std::size_t kCapacity = 128;
  // Room for the line end stays free.
  static constexpr std::size_t kMaxTyped = kCapacity - 2;

  // A finished line (at most kMaxTyped bytes) with its end; it also becomes
  // the previous line for the recall keys.
  void Store(std::string line);
  // Skips blanks, line ends and other codes up to the blank; false when the
  // buffer is then used up.
  bool SkipToToken();
  // The bytes above the blank from here on, at most maxLen of them.
  std::string TakeToken(std::size_t maxLen);

  bool UsedUp() const { return pos_ >= len_; }
  void Empty() { len_ = pos_ = 0; }
  // What the buffer still holds, line end included.
  std::string_view Unread() const {
    return {reinterpret_cast<const char*>(bytes_.data()) + pos_, len_ - pos_};
  }
  std::string_view PreviousLine() const { return previous_; }

 private:
  std::array<std::uint8_t, kCapacity> bytes_{};
  std::size_t len_ = 0;
  std::size_t pos_ = 0;
  std::string previous_;
};

}  // namespace console
