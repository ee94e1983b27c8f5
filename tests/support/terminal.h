// The terminal emulator of the tests and the benchmark: libvterm, fed the
// bytes a program writes, read back cell by cell. Free of any test
// framework.
#pragma once

#include <vterm.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A cell as the emulator holds it: colours as ANSI indices, -1 for the
// terminal's own colour, -2 for a colour the programs never send.
struct RawCell {
  char32_t ch = U' ';
  int fg = -1;
  int bg = -1;
  bool blink = false;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  friend bool operator==(const RawCell&, const RawCell&) = default;
};

// What the emulator shows in one cell. Colours are PC colour numbers
// (0-15), translated back from the ANSI indices, or -1 for the terminal's
// own colour; bold is reported apart (8-colour terminals show bright
// foregrounds as bold).
struct Look {
  char32_t ch = U' ';
  int fg = -1;
  int bg = -1;
  bool blink = false;
  bool bold = false;
};

void AppendUtf8(std::string& out, char32_t u);

// A copy of everything the emulator showed at one moment.
class Picture {
 public:
  Picture(int rows, int cols, std::vector<Look> cells, std::vector<std::string> rowText)
      : rows_(rows), cols_(cols), cells_(std::move(cells)), rowText_(std::move(rowText)) {}
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  const Look& At(int row, int col) const {
    return cells_[static_cast<std::size_t>((row - 1) * cols_ + (col - 1))];
  }
  std::string Dump() const;

 private:
  int rows_;
  int cols_;
  std::vector<Look> cells_;
  std::vector<std::string> rowText_;
};

// The emulator, with its alternate screen enabled (so that a switch to it
// loses the final picture instead of going unnoticed). What it answers the
// program (the cursor position report) is collected for the caller.
class Terminal {
 public:
  Terminal(int rows, int cols);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void Feed(const char* bytes, std::size_t n);
  void Feed(const std::string& bytes) { Feed(bytes.data(), bytes.size()); }
  void Resize(int rows, int cols);
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

  // 1-based.
  RawCell Raw(int row, int col) const;
  Look At(int row, int col) const;
  // len cells from (row, col) as UTF-8.
  std::string Text(int row, int col, int len) const;
  // A whole row, trailing blanks dropped.
  std::string Row(int row) const;
  // Every row, for failure messages.
  std::string Dump() const;
  Picture Snapshot() const;
  int CursorRow() const { return Cursor().row + 1; }
  int CursorCol() const { return Cursor().col + 1; }
  bool CursorVisible() const { return cursorVisible_; }
  bool UsedAltScreen() const { return altScreen_; }

  std::string TakeReplies() { return std::exchange(replies_, {}); }

 private:
  VTermPos Cursor() const;
  static void Output(const char* s, std::size_t len, void* user);
  static int SetTermProp(VTermProp prop, VTermValue* val, void* user);

  int rows_;
  int cols_;
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  std::string replies_;
};

}  // namespace testsupport
