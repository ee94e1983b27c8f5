// The character set code every platform shares: the UTF-8 glyphs and the
// pass-through of typed bytes. The conversions through iconv and the
// locale's question are charset_iconv.cpp (POSIX) or win/charset.cpp.
#include "console/charset.h"

#include <cstring>

#include "console/cp437.h"

namespace console {

bool IsUtf8(std::string_view codeset) {
  std::string folded;
  for (char c : codeset)
    if (c != '-' && c != '_') folded += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return folded == "UTF8";
}

GlyphTable::GlyphTable() {
  for (int b = 0; b < 256; ++b) {
    std::string utf8;
    AppendUtf8(utf8, static_cast<std::uint8_t>(b));
    Glyph& g = glyphs_[static_cast<std::size_t>(b)];
    std::memcpy(g.bytes, utf8.data(), utf8.size());
    g.len = static_cast<std::uint8_t>(utf8.size());
  }
}

const GlyphTable& Utf8Glyphs() {
  static const GlyphTable table;
  return table;
}

void TypedBytes::Convert(const std::uint8_t* bytes, std::size_t n, std::string& utf8) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = bytes[i];
    // ASCII goes straight through, so that escape sequences are not held up.
    if (cd_ == nullptr || (pending_.empty() && b < 0x80)) {
      utf8 += static_cast<char>(b);
      continue;
    }
    pending_ += static_cast<char>(b);
    Drain(utf8);
  }
}

}  // namespace console
