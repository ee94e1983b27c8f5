// The 25 x 80 cell model: the only truth about what the user sees.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace console {

constexpr int kRows = 25;
constexpr int kCols = 80;

// Colour value meaning "the terminal's own colour" (SGR 39 / 49), for a
// program that never chooses a colour of its own.
constexpr std::uint8_t kTerminalColour = 16;

struct Attr {
  std::uint8_t fg = 7;  // 0-15, or kTerminalColour
  std::uint8_t bg = 0;  // 0-7, or kTerminalColour
  bool blink = false;
  friend bool operator==(const Attr&, const Attr&) = default;
};

struct Cell {
  std::uint8_t ch = ' ';  // code page 437
  Attr attr;
  // A character code page 437 lacks (0: none), for a language that has
  // them; ch then holds its letter without the accent, which a character
  // set without the character shows instead.
  char32_t wide = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Which rows scroll when a new row is needed below the bottom of the area.
enum class ScrollArea {
  Rows1To24,  // row 25 never scrolls
  WholeScreen
};

class ScreenModel {
 public:
  explicit ScreenModel(ScrollArea area = ScrollArea::Rows1To24) : area_(area) {}

  const Cell& At(int row, int col) const { return cells_[row - 1][col - 1]; }
  Cell& At(int row, int col) { return cells_[row - 1][col - 1]; }

  int Row() const { return row_; }
  int Col() const { return col_; }
  // Caller guarantees 1 <= row <= 25, 1 <= col <= 80.
  void SetCursor(int row, int col) {
    row_ = row;
    col_ = col;
  }
  bool CursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool v) { cursorVisible_ = v; }

  Attr& Current() { return attr_; }
  const Attr& Current() const { return attr_; }
  ScrollArea Area() const { return area_; }

  // Blanks in the current attribute everywhere, cursor to 1,1.
  void Clear();
  // One byte at the cursor, interpreting CR, LF, BS and BEL (returns true
  // when the byte was BEL, so the caller can beep); wraps past column 80.
  bool Put(std::uint8_t ch);
  // A character beyond code page 437 at the cursor, shown as `plain` where
  // the character set lacks it; wraps like Put.
  void PutWide(char32_t wide, std::uint8_t plain);
  // Cursor to column 1 of the next row, scrolling the area when needed.
  void LineFeed();
  // Row text (code page 437 bytes) with trailing blanks kept; for tests.
  std::string_view RowBytes(int row) const;

  friend bool operator==(const ScreenModel& a, const ScreenModel& b) {
    return a.cells_ == b.cells_ && a.row_ == b.row_ && a.col_ == b.col_ &&
           a.cursorVisible_ == b.cursorVisible_;
  }

 private:
  void ScrollUp();

  std::array<std::array<Cell, kCols>, kRows> cells_{};
  mutable std::array<std::array<char, kCols>, kRows> rowText_{};
  int row_ = 1;
  int col_ = 1;
  bool cursorVisible_ = true;
  Attr attr_{};
  ScrollArea area_;
};

}  // namespace console
