#include "support/terminal.h"

namespace testsupport {

namespace {

int Index(const VTermColor& c, bool fg) {
  if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (!VTERM_COLOR_IS_INDEXED(&c)) return -2;
  return c.indexed.idx;
}

// ANSI and PC colours differ by swapped red and blue bits.
int Pc(int ansi) {
  if (ansi < 0) return ansi;
  if (ansi >= 16) return -2;
  static constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsiToPc[ansi & 7] + (ansi >= 8 ? 8 : 0);
}

// Appended piece by piece: GCC 12 at -O3 takes a chain of operator+ on
// short strings for an overlapping copy (-Wrestrict).
std::string Numbered(int row, const std::string& text) {
  std::string line = row < 10 ? " " : "";
  line += std::to_string(row);
  line += '|';
  line += text;
  line += '\n';
  return line;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::string Picture::Dump() const {
  std::string s;
  for (int r = 1; r <= rows_; ++r) s += Numbered(r, rowText_[static_cast<std::size_t>(r - 1)]);
  return s;
}

Terminal::Terminal(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &Terminal::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  callbacks_.settermprop = &Terminal::SetTermProp;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

Terminal::~Terminal() { vterm_free(vt_); }

void Terminal::Feed(const char* bytes, std::size_t n) { vterm_input_write(vt_, bytes, n); }

void Terminal::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
}

RawCell Terminal::Raw(int row, int col) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  RawCell c;
  c.ch = cell.chars[0] == 0 ? U' ' : cell.chars[0];
  c.fg = Index(cell.fg, true);
  c.bg = Index(cell.bg, false);
  c.blink = cell.attrs.blink != 0;
  c.bold = cell.attrs.bold != 0;
  c.underline = cell.attrs.underline != 0;
  c.reverse = cell.attrs.reverse != 0;
  return c;
}

Look Terminal::At(int row, int col) const {
  const RawCell c = Raw(row, col);
  return Look{c.ch, Pc(c.fg), Pc(c.bg), c.blink, c.bold};
}

std::string Terminal::Text(int row, int col, int len) const {
  std::string s;
  for (int c = col; c < col + len && c <= cols_; ++c) AppendUtf8(s, At(row, c).ch);
  return s;
}

std::string Terminal::Row(int row) const {
  std::string s = Text(row, 1, cols_);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string Terminal::Dump() const {
  std::string s;
  for (int r = 1; r <= rows_; ++r) s += Numbered(r, Row(r));
  return s;
}

Picture Terminal::Snapshot() const {
  std::vector<Look> cells;
  std::vector<std::string> rows;
  for (int r = 1; r <= rows_; ++r) {
    rows.push_back(Row(r));
    for (int c = 1; c <= cols_; ++c) cells.push_back(At(r, c));
  }
  return Picture(rows_, cols_, std::move(cells), std::move(rows));
}

VTermPos Terminal::Cursor() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos;
}

void Terminal::Output(const char* s, std::size_t len, void* user) {
  static_cast<Terminal*>(user)->replies_.append(s, len);
}

int Terminal::SetTermProp(VTermProp prop, VTermValue* val, void* user) {
  auto* self = static_cast<Terminal*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = val->boolean;
  if (prop == VTERM_PROP_ALTSCREEN && val->boolean) self->altScreen_ = true;
  return 1;
}

}  // namespace testsupport
