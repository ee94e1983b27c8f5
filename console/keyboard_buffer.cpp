#include "console/keyboard_buffer.h"

namespace console {

void KeyboardBuffer::Store(std::string line) {
  std::size_t n = 0;
  for (char c : line) bytes_[n++] = static_cast<std::uint8_t>(c);
  bytes_[n++] = '\r';
  bytes_[n++] = '\n';
  len_ = n;
  pos_ = 0;
  previous_ = std::move(line);
}

bool KeyboardBuffer::SkipToToken() {
  while (pos_ < len_ && bytes_[pos_] <= ' ') ++pos_;
  return pos_ < len_;
}

std::string KeyboardBuffer::TakeToken(std::size_t maxLen) {
  std::string token;
  while (pos_ < len_ && bytes_[pos_] > ' ' && token.size() < maxLen)
    token.push_back(static_cast<char>(bytes_[pos_++]));
  return token;
}

}  // namespace console
