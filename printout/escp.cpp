#include "printout/escp.h"

#include <algorithm>

#include "console/text/cp437.h"

namespace printout {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr int kPica = 12, kElite = 10, kFifteen = 8;  // character boxes, 1/120 inch
constexpr int kMaxWidth = 80 * kPica;                 // the carriage: 8 inches
constexpr int kLineBox = 27;  // the nine pins, 1/216 inch: what must fit above the page end
constexpr std::size_t kMaxTabs = 32, kMaxVerticalTabs = 16;

// One byte value or its ASCII digit, as ESC/P takes for on/off switches.
bool IsOn(std::uint8_t n) { return n == 1 || n == '1'; }
bool IsOff(std::uint8_t n) { return n == 0 || n == '0'; }

class Printer {
 public:
  Printer(std::string_view in, const Layout& layout)
      : in_(in), paperLength_(std::max(layout.pageLength, std::int32_t{kLineBox})) {
    Reset();
    result_.pages.emplace_back();
  }

  Result Run() {
    while (pos_ < in_.size()) Step(Next());
    return std::move(result_);
  }

 private:
  std::uint8_t Next() { return static_cast<std::uint8_t>(in_[pos_++]); }
  bool Has(std::size_t n) const { return in_.size() - pos_ >= n; }
  // Skips n bytes, or what is left of a truncated command.
  void Skip(std::size_t n) { pos_ += std::min(n, in_.size() - pos_); }
  int Word(std::uint8_t lo, std::uint8_t hi) { return lo | (hi << 8); }

  void Reset() {
    bold_ = strike_ = underline_ = italic_ = condensed_ = soWide_ = escWide_ = false;
    pitch_ = kPica;
    extra_ = 0;
    left_ = 0;
    right_ = kMaxWidth;
    spacing_ = 36;
    pageLength_ = paperLength_;
    tabs_.clear();
    for (std::size_t i = 1; i <= kMaxTabs && 8 * i * kPica < kMaxWidth; ++i)
      tabs_.push_back(static_cast<int>(8 * i * kPica));
    x_ = left_;
  }

  int Box() const {
    int box = pitch_;
    if (condensed_ && pitch_ != kFifteen) box = pitch_ == kPica ? 7 : 6;
    return Wide() ? 2 * box : box;
  }
  bool Wide() const { return soWide_ || escWide_; }
  int Advance() const { return Box() + (Wide() ? 2 * extra_ : extra_); }
  // The character step that margins and tab stops are counted in.
  int Column() const {
    int box = pitch_;
    if (condensed_ && pitch_ != kFifteen) box = pitch_ == kPica ? 7 : 6;
    return box + extra_;
  }

  Page& Current() { return result_.pages.back(); }

  void Print(char32_t ch) {
    if (x_ + Box() > right_ && x_ > left_) LineFeed();
    // A margin set for narrow characters can leave no room for a wide one
    // even at the line start: the head cannot print past the carriage.
    if (dropping_ || x_ + Box() > kMaxWidth) return;
    if (glyphCount_ >= kMaxGlyphs) {
      result_.truncated = true;
      return;
    }
    Glyph g;
    g.x = x_;
    g.y = y_;
    g.row = row_;
    g.cell = static_cast<std::uint8_t>(Box());
    g.attrs = static_cast<std::uint8_t>((bold_ || strike_ ? kBold : 0) |
                                        (underline_ ? kUnderline : 0) | (italic_ ? kItalic : 0));
    g.ch = ch;
    Current().glyphs.push_back(g);
    ++glyphCount_;
    x_ += Advance();
  }

  void NewPage() {
    x_ = left_;
    y_ = 0;
    row_ = 0;
    soWide_ = false;
    if (dropping_) return;
    if (result_.pages.size() >= kMaxPages) {
      dropping_ = true;
      result_.truncated = true;
      return;
    }
    result_.pages.emplace_back();
    lineStart_ = 0;
  }

  // Feeds the paper; past the page's end the next page begins.
  void Feed(int dy) {
    y_ += dy;
    if (y_ + kLineBox > pageLength_) {
      NewPage();
    } else {
      ++row_;
      if (!dropping_) Current().rows = row_;
    }
    MarkLineStart();
  }

  void LineFeed() {
    x_ = left_;
    soWide_ = false;
    Feed(spacing_);
  }

  void MarkLineStart() {
    if (!dropping_) lineStart_ = Current().glyphs.size();
  }

  // The command tables (Step, Escape, ParamCount) keep one command a line.
  // clang-format off
  void Step(std::uint8_t b) {
    switch (b) {
      case 0: case 7: case 17: case 19: case 127:  // NUL, BEL, DC1, DC3, DEL
        return;
      case 8: {  // BS: one character back, never left of the margin
        x_ = std::max(left_, x_ - Advance());
        return;
      }
      case 9: Tab(); return;
      case 10: case 11: LineFeed(); return;  // LF; VT with no vertical tabs set
      case 12: NewPage(); return;            // FF
      case 13: x_ = left_; MarkLineStart(); return;
      case 14: soWide_ = true; return;   // SO
      case 15: condensed_ = true; return;  // SI
      case 18: condensed_ = false; return;  // DC2
      case 20: soWide_ = false; return;     // DC4
      case 24: Cancel(); return;            // CAN
      case kEsc: Escape(); return;
      default:
        if (b < 32) return;  // the other control codes print nothing
        Print(console::Cp437ToUnicode(b));
    }
  }
  // clang-format on

  void Tab() {
    for (int stop : tabs_) {
      const int to = left_ + stop;
      if (to > x_) {
        if (to < right_) x_ = to;
        return;
      }
    }
  }

  // CAN: the text of the current line is not printed.
  void Cancel() {
    if (!dropping_) {
      auto& glyphs = Current().glyphs;
      glyphCount_ -= glyphs.size() - lineStart_;
      glyphs.resize(lineStart_);
    }
    x_ = left_;
  }

  // ESC D: stops in ascending order, ended by NUL or a stop not past the last.
  void TabStops() {
    tabs_.clear();
    const int column = Column();
    while (pos_ < in_.size() && tabs_.size() < kMaxTabs) {
      const std::uint8_t n = Next();
      if (n == 0 || (!tabs_.empty() && n * column <= tabs_.back())) return;
      tabs_.push_back(n * column);
    }
  }

  // Vertical tab stops are not kept (VT feeds one line); their bytes are
  // read the same way as the horizontal ones.
  void SkipStops(std::size_t most) {
    int last = -1;
    for (std::size_t i = 0; i < most && pos_ < in_.size(); ++i) {
      const std::uint8_t n = Next();
      if (n == 0 || n <= last) return;
      last = n;
    }
  }

  // ESC . c v h m nL nH: raster data of m rows of nL + 256 nH dots, run
  // length coded when c is 1.
  void SkipRaster() {
    if (!Has(6)) return Skip(6);
    const std::uint8_t c = Next();
    Skip(2);
    const std::size_t m = Next();
    const std::uint8_t lo = Next(), hi = Next();
    std::size_t bytes = m * ((static_cast<std::size_t>(Word(lo, hi)) + 7) / 8);
    if (c != 1) return Skip(bytes);
    while (bytes > 0 && pos_ < in_.size()) {
      const std::uint8_t count = Next();
      std::size_t run;
      if (count < 128) {
        run = count + 1u;
        Skip(run);
      } else {
        run = 257u - count;
        Skip(1);
      }
      bytes -= std::min(bytes, run);
    }
  }

  // clang-format off
  void Escape() {
    if (pos_ >= in_.size()) return;
    const std::uint8_t cmd = Next();
    switch (cmd) {
      case '@': Reset(); return;
      case 'E': bold_ = true; return;
      case 'F': bold_ = false; return;
      case 'G': strike_ = true; return;
      case 'H': strike_ = false; return;
      case '4': italic_ = true; return;
      case '5': italic_ = false; return;
      case 'M': pitch_ = kElite; return;
      case 'P': pitch_ = kPica; return;
      case 'g': pitch_ = kFifteen; return;
      case 14: soWide_ = true; return;
      case 15: condensed_ = true; return;
      case '0': spacing_ = 27; return;  // 1/8 inch
      case '1': spacing_ = 21; return;  // 7/72 inch
      case '2': spacing_ = 36; return;  // 1/6 inch
      case 'D': TabStops(); return;
      case 'B': SkipStops(kMaxVerticalTabs); return;
      case 'b': Skip(1); SkipStops(kMaxVerticalTabs); return;
      case '.': SkipRaster(); return;
      default: break;
    }
    // The commands with parameters: all of them are read before acting.
    if (cmd == 'C') {  // ESC C n (lines) or ESC C NUL n (inches)
      if (!Has(1)) return Skip(1);
      const std::uint8_t n = Next();
      int length = n * spacing_;
      if (n == 0) {
        if (!Has(1)) return Skip(1);
        length = Next() * kUnitsPerInchY;
      }
      if (length > 0) pageLength_ = std::clamp(length, kLineBox, paperLength_);
      return;
    }
    const std::size_t params = ParamCount(cmd);
    if (!Has(params)) return Skip(params);
    const std::uint8_t p0 = params > 0 ? Next() : 0;
    const std::uint8_t p1 = params > 1 ? Next() : 0;
    const std::uint8_t p2 = params > 2 ? Next() : 0;
    switch (cmd) {
      case '-':
        if (IsOn(p0)) underline_ = true;
        if (IsOff(p0)) underline_ = false;
        return;
      case 'W':  // its off also ends the double width that SO began
        if (IsOn(p0)) escWide_ = true;
        if (IsOff(p0)) escWide_ = soWide_ = false;
        return;
      case '!':  // master select
        pitch_ = (p0 & 1) ? kElite : kPica;
        condensed_ = p0 & 4;
        bold_ = p0 & 8;
        strike_ = p0 & 16;
        escWide_ = p0 & 32;
        italic_ = p0 & 64;
        underline_ = p0 & 128;
        return;
      case '3': spacing_ = p0; return;
      case 'A': spacing_ = 3 * p0; return;
      case '+': spacing_ = (p0 * 3 + 2) / 5; return;  // n/360 inch
      case 'J':
        if (p0 > 0) Feed(p0);
        return;
      case 'j': y_ = std::max(0, y_ - p0); return;
      case ' ': extra_ = p0; return;
      case 'l':
        if (p0 * Column() + Box() <= right_) {
          const bool atStart = x_ == left_;
          left_ = p0 * Column();
          if (atStart || x_ < left_) x_ = left_;
        }
        return;
      case 'Q':
        if (p0 * Column() > left_ && p0 * Column() <= kMaxWidth) right_ = p0 * Column();
        return;
      case '$': {  // absolute position in 1/60 inch from the left margin
        const int to = left_ + 2 * Word(p0, p1);
        if (to < right_) x_ = to;
        return;
      }
      case '\\': {  // relative move in 1/120 inch
        const int to = x_ + static_cast<std::int16_t>(Word(p0, p1));
        if (to >= left_ && to < right_) x_ = to;
        return;
      }
      // Bit images: the parameters give the length of the data that follows.
      case 'K': case 'L': case 'Y': case 'Z': Skip(Word(p0, p1)); return;
      case '*': {
        const std::size_t columns = Word(p1, p2);
        const std::size_t perColumn = p0 >= 71 ? 6 : p0 >= 32 ? 3 : 1;
        Skip(columns * perColumn);
        return;
      }
      case '^': Skip(2 * static_cast<std::size_t>(Word(p1, p2))); return;
      case '&':  // user characters p1 to p2: an attribute byte and 11 columns each
        if (p2 >= p1) Skip(12 * (static_cast<std::size_t>(p2 - p1) + 1));
        return;
      case '(': Skip(Word(p1, p2)); return;  // ESC ( c nL nH, then nL + 256 nH bytes
      default: return;  // a known command without visible effect, or an unknown one
    }
  }
  // clang-format on

  // How many parameter bytes follow an ESC command letter (not counting
  // data whose length they give).
  // clang-format off
  static std::size_t ParamCount(std::uint8_t cmd) {
    switch (cmd) {
      case '-': case 'W': case '!': case '3': case 'A': case '+': case 'J': case 'j':
      case ' ': case 'l': case 'Q': case 'N': case 'R': case 't': case 'U': case 's':
      case 'x': case 'k': case 'p': case 'S': case 'r': case 'w': case 'a': case '/':
      case 'I': case 'i': case 'm': case 'q': case 'h': case 25: case '%': case 'y':
        return 1;
      case '$': case '\\': case 'K': case 'L': case 'Y': case 'Z': case '?': case 'e':
      case 'f': case 'c':
        return 2;
      case '*': case '^': case '&': case ':': case 'X': case '(':
        return 3;
      default:
        return 0;
    }
  }
  // clang-format on

  std::string_view in_;
  std::size_t pos_ = 0;
  const std::int32_t paperLength_;
  Result result_;
  std::size_t glyphCount_ = 0;
  std::size_t lineStart_ = 0;
  bool dropping_ = false;

  bool bold_ = false, strike_ = false, underline_ = false, italic_ = false;
  bool condensed_ = false, soWide_ = false, escWide_ = false;
  int pitch_ = kPica, extra_ = 0;
  int left_ = 0, right_ = kMaxWidth;
  int spacing_ = 36;
  std::int32_t pageLength_ = 0;
  std::vector<int> tabs_;
  int x_ = 0;
  std::int32_t y_ = 0, row_ = 0;
};

}  // namespace

Result Render(std::string_view stream, const Layout& layout) {
  return Printer(stream, layout).Run();
}

}  // namespace printout
