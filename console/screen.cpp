/*
 * Applies output to the cell grid: characters land at the cursor in the current attribute, and
 * passing column 80 goes through LineFeed, which scrolls at the area's bottom row.
 */
#include "console/screen.h"

namespace console {

void ScreenModel::Clear() {
  for (auto& row : cells_)
    for (auto& cell : row) cell = Cell{' ', attr_};
  row_ = 1;
  col_ = 1;
}

void ScreenModel::ScrollUp() {
  const int bottom = area_ == ScrollArea::Rows1To24 ? kRows - 1 : kRows;
  // Top down, so each row is copied before being overwritten; with Rows1To24 bottom is 24 and row
  // 25 stays.
  for (int r = 1; r < bottom; ++r) cells_[r - 1] = cells_[r];
  for (auto& cell : cells_[bottom - 1]) cell = Cell{' ', attr_};
}

void ScreenModel::LineFeed() {
  col_ = 1;
  const int bottom = area_ == ScrollArea::Rows1To24 ? kRows - 1 : kRows;
  if (row_ < bottom) {
    ++row_;
  } else if (row_ == bottom) {
    ScrollUp();
  }
  // Below the scrolling area (potcore's row 25) the cursor stays on its row:
  // that row is never scrolled.
}

bool ScreenModel::Put(std::uint8_t ch) {
  switch (ch) {
    case 7:
      return true;
    case 8:
      if (col_ > 1) --col_;
      return false;
    case 10: {
      // LineFeed resets the column; a bare LF must keep it.
      const int keep = col_;
      LineFeed();
      col_ = keep;
      return false;
    }
    case 13:
      col_ = 1;
      return false;
    default:
      break;
  }
  cells_[row_ - 1][col_ - 1] = Cell{ch, attr_};
  // Wraps at once: writing (24, 80) under Rows1To24 already scrolls.
  if (++col_ > kCols) LineFeed();
  return false;
}

void ScreenModel::PutWide(char32_t wide, std::uint8_t plain) {
  cells_[row_ - 1][col_ - 1] = Cell{plain, attr_, wide};
  if (++col_ > kCols) LineFeed();
}

std::string_view ScreenModel::RowBytes(int row) const {
  // The returned view points into this buffer, which the next call for the same row rewrites.
  auto& text = rowText_[row - 1];
  for (int c = 0; c < kCols; ++c) text[c] = static_cast<char>(cells_[row - 1][c].ch);
  return std::string_view(text.data(), text.size());
}

}  // namespace console
