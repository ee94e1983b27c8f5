// The character set in a browser: UTF-8 both ways, as the page's terminal
// shows and sends it (no iconv tables in the page).
#include "console/text/charset.h"

namespace console {

std::optional<GlyphTable> GlyphTable::For(const std::string& codeset) {
  if (IsUtf8(codeset)) return GlyphTable();
  return std::nullopt;
}

TypedBytes::TypedBytes(const std::string&) {}

TypedBytes::~TypedBytes() = default;

// There is no converter: typed bytes are UTF-8 already.
void TypedBytes::Convert(const std::uint8_t* bytes, std::size_t n, std::string& utf8) {
  utf8.append(reinterpret_cast<const char*>(bytes), n);
}

Charset LocaleCharset() { return Charset{}; }

}  // namespace console
