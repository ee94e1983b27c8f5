// Lays out a printer byte stream on pages as a 9-pin ESC/P printer in its
// default state prints it: 10 characters per inch, 6 lines per inch, code
// page 437 in every character table (ESC ( t may put code page 852 in one,
// ESC t selects it), and the text codes a printout of that time uses. Every other
// ESC command is skipped with all its parameter bytes (graphics with their
// data), so no parameter is ever printed as text.
//
// Positions are in printer units: 1/120 inch across (the horizontal step of
// the print head) and 1/216 inch down (the smallest paper feed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace printout {

inline constexpr int kUnitsPerInchX = 120;
inline constexpr int kUnitsPerInchY = 216;

enum Attr : std::uint8_t {
  kBold = 1,       // ESC E, and double-strike (ESC G), which prints the same way
  kUnderline = 2,  // ESC -
  kItalic = 4,     // ESC 4
};

struct Glyph {
  std::int32_t x = 0;      // left edge, from the left edge of the printable area
  std::int32_t y = 0;      // top of the line, from the top of the page
  std::int32_t row = 0;    // the text line on its page: one per line feed
  std::uint8_t cell = 12;  // width of the character's box (12 = 10 per inch)
  std::uint8_t attrs = 0;
  char32_t ch = U' ';  // what the code page shows; blanks are kept (underline)
};

struct Page {
  std::vector<Glyph> glyphs;  // in the order they were printed
  std::int32_t rows = 0;      // text lines fed on the page (the last one counts
                              // when it holds anything)
};

struct Layout {
  // The length the paper feeds before a new page starts, in 1/216 inch;
  // ESC C may shorten it, never lengthen it past the paper.
  std::int32_t pageLength = 11 * kUnitsPerInchY;
};

// Limits that keep any input within bounded memory: past them the rest of
// the stream is read and dropped, and Result::truncated says so.
inline constexpr std::size_t kMaxPages = 10000;
inline constexpr std::size_t kMaxGlyphs = std::size_t{1} << 22;
// The most of a stream read (and of a PDF file extended) at all.
inline constexpr std::size_t kMaxStreamBytes = std::size_t{256} << 20;

struct Result {
  std::vector<Page> pages;  // at least one, possibly empty
  bool truncated = false;
};

Result Render(std::string_view stream, const Layout& layout = {});

}  // namespace printout
