#include "console/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace console {
namespace {

// What each byte looks like on the PC screen. The control range shows the
// glyphs the display adapter draws for it, not control pictures; 0x00 is
// drawn as an empty cell.
// clang-format off
constexpr std::array<char16_t, 256> kGlyph = {
    // 0x00
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    // 0x10
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20 - 0x7E are ASCII
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 0x80
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 0x90
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // 0xD0
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // 0xF0
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// Characters a keyboard or an editor produces for a glyph the table already
// has under another code point (Greek small mu for the micro sign, ...).
constexpr std::array<std::pair<char16_t, std::uint8_t>, 4> kAliases = {{
    {0x03B2, 0xE1},  // beta, drawn like sharp s
    {0x03BC, 0xE6},  // Greek mu
    {0x2126, 0xEA},  // ohm sign
    {0x2211, 0xE4},  // n-ary summation
}};

struct Reverse {
  char16_t u;
  std::uint8_t b;
};

// Unicode -> byte for everything above ASCII, sorted for binary search.
constexpr auto kReverse = [] {
  std::array<Reverse, 128 + 32 + 1 + kAliases.size()> r{};
  std::size_t n = 0;
  for (int b = 1; b < 0x20; ++b) r[n++] = {kGlyph[b], static_cast<std::uint8_t>(b)};
  r[n++] = {kGlyph[0x7F], 0x7F};
  for (int b = 0x80; b < 0x100; ++b) r[n++] = {kGlyph[b], static_cast<std::uint8_t>(b)};
  for (auto [u, b] : kAliases) r[n++] = {u, b};
  std::sort(r.begin(), r.end(), [](Reverse a, Reverse b) { return a.u < b.u; });
  return r;
}();

// UTF-8 of every glyph, made once: the renderer asks for it per cell.
struct Utf8Glyph {
  char bytes[3];
  std::uint8_t len;
};

constexpr auto kUtf8 = [] {
  std::array<Utf8Glyph, 256> t{};
  for (int b = 0; b < 256; ++b) {
    const char32_t u = kGlyph[b];
    auto& g = t[b];
    if (u < 0x80) {
      g.bytes[0] = static_cast<char>(u);
      g.len = 1;
    } else if (u < 0x800) {
      g.bytes[0] = static_cast<char>(0xC0 | (u >> 6));
      g.bytes[1] = static_cast<char>(0x80 | (u & 0x3F));
      g.len = 2;
    } else {
      g.bytes[0] = static_cast<char>(0xE0 | (u >> 12));
      g.bytes[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      g.bytes[2] = static_cast<char>(0x80 | (u & 0x3F));
      g.len = 3;
    }
  }
  return t;
}();

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t b) { return kGlyph[b]; }

int UnicodeToCp437(char32_t u) {
  // ASCII, and the C0 controls so that text literals may carry CR, LF, BEL.
  if (u < 0x7F) return static_cast<int>(u);
  if (u > 0xFFFF) return -1;
  auto it = std::lower_bound(kReverse.begin(), kReverse.end(), u,
                             [](Reverse r, char32_t v) { return r.u < v; });
  if (it == kReverse.end() || it->u != u) return -1;
  return it->b;
}

void AppendUtf8(std::string& out, std::uint8_t b) { out.append(kUtf8[b].bytes, kUtf8[b].len); }

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, static_cast<std::uint8_t>(c));
  return out;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i++]);
    int need;
    char32_t u;
    char32_t min;
    if (lead < 0x80) {
      need = 0, u = lead, min = 0;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1, u = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2, u = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3, u = lead & 0x07, min = 0x10000;
    } else {
      continue;  // not a lead byte
    }
    bool ok = true;
    for (; need > 0; --need) {
      // A byte that does not continue the character starts the next one.
      if (i >= text.size() || (static_cast<std::uint8_t>(text[i]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      u = (u << 6) | (static_cast<std::uint8_t>(text[i++]) & 0x3F);
    }
    if (!ok || u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) continue;
    const int b = UnicodeToCp437(u);
    if (b >= 0) out.push_back(static_cast<char>(b));
  }
  return out;
}

}  // namespace console
