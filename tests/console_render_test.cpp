// The renderer's bytes are played into libvterm, a real terminal emulator,
// and what it then shows is compared with the cell model.
#include <gtest/gtest.h>
#include <vterm.h>

#include <cstdio>
#include <random>
#include <string>

#include "console/cp437.h"
#include "console/render.h"
#include "console/screen.h"

namespace console {
namespace {

// What a terminal cell shows: colours as ANSI indices, -1 for the
// terminal's own colour.
struct Seen {
  char32_t ch = ' ';
  int fg = -1;
  int bg = -1;
  bool blink = false;
  bool bold = false;
  friend bool operator==(const Seen&, const Seen&) = default;
};

std::string Describe(const Seen& s) {
  return "U+" + std::to_string(static_cast<unsigned>(s.ch)) + " fg " + std::to_string(s.fg) +
         " bg " + std::to_string(s.bg) + (s.blink ? " blink" : "") + (s.bold ? " bold" : "");
}

class Term {
 public:
  Term(int rows = kRows, int cols = kCols) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &Term::SetTermProp;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    // With the alternate screen available, a switch to it would show up as
    // a lost picture instead of going unnoticed.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~Term() { vterm_free(vt_); }
  Term(const Term&) = delete;
  Term& operator=(const Term&) = delete;

  void Write(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  void Resize(int rows, int cols) { vterm_set_size(vt_, rows, cols); }

  Seen At(int row, int col) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    Seen s;
    s.ch = cell.chars[0] == 0 ? U' ' : cell.chars[0];
    s.fg = Index(cell.fg, true);
    s.bg = Index(cell.bg, false);
    s.blink = cell.attrs.blink;
    s.bold = cell.attrs.bold;
    return s;
  }
  int CursorRow() const { return Cursor().row + 1; }
  int CursorCol() const { return Cursor().col + 1; }
  bool CursorVisible() const { return cursorVisible_; }
  bool UsedAltScreen() const { return altScreen_; }

 private:
  static int Index(const VTermColor& c, bool fg) {
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    if (!VTERM_COLOR_IS_INDEXED(&c)) return -2;  // never sent
    return c.indexed.idx;
  }
  VTermPos Cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  static int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<Term*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = val->boolean;
    if (prop == VTERM_PROP_ALTSCREEN && val->boolean) self->altScreen_ = true;
    return 1;
  }
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursorVisible_ = true;
  bool altScreen_ = false;
};

// PC colours to ANSI: 1 is blue, 4 red, 3 cyan, 6 brown/yellow ...
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// What a model cell should look like on a terminal with that many colours.
Seen Expected(const Cell& c, int colours = 16) {
  Seen s;
  s.ch = Cp437ToUnicode(c.ch);
  if (c.attr.fg != kTerminalColour) {
    const int base = kPcToAnsi[c.attr.fg & 7];
    const bool bright = c.attr.fg >= 8;
    if (bright && colours < 16) {
      s.fg = base;
      s.bold = true;
    } else {
      s.fg = base + (bright ? 8 : 0);
    }
  }
  if (c.attr.bg != kTerminalColour) s.bg = kPcToAnsi[c.attr.bg];
  s.blink = c.attr.blink;
  return s;
}

// Every cell, the cursor and its visibility as the model says.
::testing::AssertionResult ShowsModel(const Term& t, const ScreenModel& m, int colours = 16) {
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      const Seen want = Expected(m.At(r, c), colours);
      const Seen got = t.At(r, c);
      if (!(want == got))
        return ::testing::AssertionFailure() << "cell " << r << "," << c << ": want "
                                             << Describe(want) << ", got " << Describe(got);
    }
  if (t.CursorVisible() != m.CursorVisible())
    return ::testing::AssertionFailure() << "cursor visibility " << t.CursorVisible();
  if (m.CursorVisible() && (t.CursorRow() != m.Row() || t.CursorCol() != m.Col()))
    return ::testing::AssertionFailure() << "cursor at " << t.CursorRow() << "," << t.CursorCol()
                                         << ", want " << m.Row() << "," << m.Col();
  if (t.UsedAltScreen()) return ::testing::AssertionFailure() << "alternate screen used";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameScreens(const Term& a, const Term& b) {
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      if (!(a.At(r, c) == b.At(r, c)))
        return ::testing::AssertionFailure() << "cell " << r << "," << c << ": "
                                             << Describe(a.At(r, c)) << " vs "
                                             << Describe(b.At(r, c));
  return ::testing::AssertionSuccess();
}

void Write(ScreenModel& m, int row, int col, std::string_view text, Attr a) {
  m.SetCursor(row, col);
  m.Current() = a;
  for (char ch : text) m.Put(static_cast<std::uint8_t>(ch));
}

// A screen like the programs draw: a blue background, a double-line box,
// a few lines of text in two colours, the menu bar on row 25.
ScreenModel TypicalScreen() {
  ScreenModel m;
  m.Current() = Attr{14, 1, false};
  m.Clear();
  const Attr frame{15, 1, false};
  Write(m, 3, 10, "\xC9" + std::string(58, '\xCD') + "\xBB", frame);
  for (int r = 4; r <= 8; ++r) {
    Write(m, r, 10, "\xBA", frame);
    Write(m, r, 69, "\xBA", frame);
  }
  Write(m, 9, 10, "\xC8" + std::string(58, '\xCD') + "\xBC", frame);
  Write(m, 5, 20, "NAVRH VINUTI CIVKY NA HRNCOVEM JADRE", Attr{14, 1, false});
  Write(m, 7, 24, "Indukcnost 10 mH, L = 2.5 \xE6H", Attr{11, 1, false});
  for (int r = 12; r <= 20; ++r)
    Write(m, r, 5, "Radek " + std::to_string(r) + ": hodnota 0.031 mm, " + std::to_string(r * 7) + " z",
          Attr{static_cast<std::uint8_t>(r % 2 ? 7 : 15), 1, false});
  Write(m, 22, 5, "Zadej volbu ? ", Attr{14, 1, true});
  m.Current() = Attr{0, 3, false};
  m.SetCursor(25, 1);
  for (int c = 1; c <= kCols; ++c) m.Put(' ');
  Write(m, 25, 2, "1 Katalog  2 Vlastni jadro  3 Tisk  4 Konec", Attr{0, 3, false});
  m.SetCursor(22, 19);
  m.Current() = Attr{14, 1, false};
  return m;
}

TEST(Renderer, EveryColourPairAndBlinkAndEveryCharacter) {
  for (int colours : {16, 8}) {
    ScreenModel m;
    int i = 0;
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c, ++i) {
        Cell& cell = m.At(r, c);
        cell.ch = static_cast<std::uint8_t>(i);
        cell.attr = Attr{static_cast<std::uint8_t>(i % 16), static_cast<std::uint8_t>(i / 16 % 8),
                         i / 128 % 2 == 1};
      }
    m.SetCursor(25, 80);
    Renderer renderer(TermCaps{colours, kRows, kCols});
    Term t;
    const std::string bytes = renderer.Frame(m);
    t.Write(bytes);
    EXPECT_TRUE(ShowsModel(t, m, colours)) << colours << " colours";
    // Autowrap goes off before anything is drawn, and comes never back on.
    EXPECT_EQ(bytes.rfind("\x1b[?7l", 0), 0u);
    EXPECT_EQ(bytes.find("\x1b[?7h"), std::string::npos);
    if (colours == 16) {
      EXPECT_NE(bytes.find("\x1b[0;5;94;41m"), std::string::npos);
      EXPECT_EQ(bytes.find("\x1b[0;1"), std::string::npos);
    } else {
      EXPECT_EQ(bytes.find("\x1b[0;9"), std::string::npos);
    }
  }
}

TEST(Renderer, TerminalsOwnColours) {
  ScreenModel m;
  m.Current() = Attr{kTerminalColour, kTerminalColour, false};
  m.Clear();
  Write(m, 1, 1, "Vypocet civky", m.Current());
  Write(m, 2, 1, "mixed", Attr{kTerminalColour, 4, false});
  Write(m, 3, 1, "mixed", Attr{12, kTerminalColour, true});
  Renderer renderer;
  Term t;
  const std::string bytes = renderer.Frame(m);
  t.Write(bytes);
  EXPECT_TRUE(ShowsModel(t, m));
  EXPECT_EQ(t.At(1, 1).fg, -1);
  EXPECT_EQ(t.At(1, 1).bg, -1);
  EXPECT_EQ(t.At(2, 1).fg, -1);
  EXPECT_EQ(t.At(2, 1).bg, 1);
}

// The frame after any history equals the frame drawn from scratch.
TEST(Renderer, DiffFromAnyScreenEqualsAFreshDrawing) {
  std::mt19937 rng(20240611);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto randomAttr = [&] {
    Attr a;
    a.fg = static_cast<std::uint8_t>(pick(10) == 0 ? kTerminalColour : pick(16));
    a.bg = static_cast<std::uint8_t>(pick(10) == 0 ? kTerminalColour : pick(8));
    a.blink = pick(8) == 0;
    return a;
  };
  // Screens with structure: a cleared background, runs of text and of
  // blanks in other colours, the odd 0x00 and 0xFF cell.
  auto randomScreen = [&] {
    ScreenModel m;
    m.Current() = randomAttr();
    m.Clear();
    const int runs = pick(60);
    for (int k = 0; k < runs; ++k) {
      m.SetCursor(1 + pick(kRows), 1 + pick(kCols));
      m.Current() = randomAttr();
      const int len = 1 + pick(pick(4) == 0 ? 200 : 20);
      const int kind = pick(4);
      for (int j = 0; j < len && !(m.Row() == kRows && m.Col() == kCols); ++j) {
        std::uint8_t ch = kind == 0 ? ' ' : static_cast<std::uint8_t>(pick(256));
        if (kind == 1) ch = static_cast<std::uint8_t>('a' + pick(26));
        if (ch == 7 || ch == 8 || ch == 10 || ch == 13) ch = '.';  // not controls here
        m.Put(ch);
      }
    }
    m.SetCursor(1 + pick(kRows), 1 + pick(kCols));
    m.SetCursorVisible(pick(5) != 0);
    return m;
  };
  // A few changes of a screen, as between two frames of a program.
  auto edited = [&](ScreenModel m) {
    const int edits = 1 + pick(6);
    for (int k = 0; k < edits; ++k) {
      m.SetCursor(1 + pick(kRows), 1 + pick(kCols));
      m.Current() = pick(2) ? randomAttr() : m.At(m.Row(), m.Col()).attr;
      const int len = 1 + pick(30);
      for (int j = 0; j < len && m.Col() < kCols; ++j)
        m.Put(pick(3) == 0 ? ' ' : static_cast<std::uint8_t>('A' + pick(26)));
    }
    m.SetCursor(1 + pick(kRows), 1 + pick(kCols));
    m.SetCursorVisible(pick(5) != 0);
    return m;
  };

  for (int round = 0; round < 300; ++round) {
    TermCaps caps;
    caps.colours = pick(4) == 0 ? 8 : 16;
    if (pick(4) == 0) {  // drawn in the corner of a bigger window
      caps.rows = kRows + pick(10);
      caps.cols = kCols + pick(40);
    }
    const ScreenModel a = randomScreen();
    const ScreenModel b = pick(2) ? edited(a) : randomScreen();

    Term t1(caps.rows, caps.cols);
    Renderer r1(caps);
    t1.Write(r1.Frame(a));
    ASSERT_TRUE(ShowsModel(t1, a, caps.colours)) << "round " << round;
    t1.Write(r1.Frame(b));
    ASSERT_TRUE(ShowsModel(t1, b, caps.colours)) << "round " << round;
    // Nothing changed, nothing sent.
    ASSERT_EQ(r1.Frame(b), "") << "round " << round;

    Term t2(caps.rows, caps.cols);
    Renderer r2(caps);
    t2.Write(r2.Frame(b));
    ASSERT_TRUE(SameScreens(t1, t2)) << "round " << round;
    ASSERT_TRUE(ShowsModel(t2, b, caps.colours)) << "round " << round;

    // Past our 80 x 25 the window is left blank in its own colours.
    for (int r = 1; r <= caps.rows; ++r)
      for (int c = r > kRows ? 1 : kCols + 1; c <= caps.cols; ++c) {
        const Seen s = t2.At(r, c);
        ASSERT_TRUE(s.ch == U' ' && s.bg == -1) << "round " << round << " at " << r << "," << c;
      }
  }
}

TEST(Renderer, TooSmallWindowShowsOnlyTheMessage) {
  const ScreenModel m = TypicalScreen();
  Term t(kRows, kCols);
  Renderer renderer;
  t.Write(renderer.Frame(m));
  ASSERT_TRUE(ShowsModel(t, m));

  const struct {
    int rows, cols;
  } small[] = {{24, 80}, {25, 79}, {10, 20}};
  for (auto s : small) {
    t.Resize(s.rows, s.cols);
    renderer.SetCaps(TermCaps{16, s.rows, s.cols});
    t.Write(renderer.Frame(m));
    const std::string msg = std::string(kTooSmallMessage).substr(0, s.cols);
    for (int c = 1; c <= s.cols; ++c) {
      const char32_t want = c <= static_cast<int>(msg.size()) ? static_cast<char32_t>(msg[c - 1]) : U' ';
      EXPECT_EQ(t.At(1, c).ch, want) << s.rows << "x" << s.cols << " col " << c;
    }
    for (int r = 2; r <= s.rows; ++r)
      for (int c = 1; c <= s.cols; ++c) EXPECT_EQ(t.At(r, c).ch, U' ') << r << "," << c;
    // While it stays small, further frames send nothing.
    EXPECT_EQ(renderer.Frame(m), "");
  }

  // Big enough again: everything is drawn anew.
  t.Resize(kRows, kCols);
  renderer.SetCaps(TermCaps{});
  t.Write(renderer.Frame(m));
  EXPECT_TRUE(ShowsModel(t, m));
}

TEST(Renderer, InvalidateRepaintsWhatTheTerminalLost) {
  const ScreenModel m = TypicalScreen();
  Term t;
  Renderer renderer;
  t.Write(renderer.Frame(m));
  t.Write("\x1b[0m\x1b[2Jshell output");  // what happened while stopped
  renderer.Invalidate();
  t.Write(renderer.Frame(m));
  EXPECT_TRUE(ShowsModel(t, m));
}

// Cheapest possible: one byte per visible character, one shortest SGR per
// change of attribute along the screen, one byte per jump over cells.
// Blanks in the colours of the cleared screen cost nothing.
std::size_t LowerBound(const ScreenModel& m, Attr cleared) {
  std::size_t bytes = 0;
  Attr pen{kTerminalColour, kTerminalColour, false};
  bool gap = false;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      const Cell& cell = m.At(r, c);
      if (cell.ch == ' ' && cell.attr == cleared) {
        gap = true;
        continue;
      }
      std::string utf8;
      AppendUtf8(utf8, cell.ch);
      bytes += utf8.size() + (gap ? 1 : 0) + (cell.attr == pen ? 0 : 4);
      pen = cell.attr;
      gap = false;
    }
  return bytes;
}

TEST(Renderer, OutputStaysSmall) {
  ScreenModel m = TypicalScreen();
  Renderer renderer;
  Term t;
  const std::string full = renderer.Frame(m);
  t.Write(full);
  ASSERT_TRUE(ShowsModel(t, m));
  const std::size_t bound = LowerBound(m, Attr{14, 1, false});
  std::printf("typical full screen: %zu bytes, lower bound %zu\n", full.size(), bound);
  EXPECT_LE(full.size() * 10, bound * 13);

  // Echo of typed keys at the prompt, then the cursor past them.
  // The frame left the current colours set: an echo is the character alone
  // and the cursor follows on by itself.
  for (char ch : std::string("10.5")) {
    m.Put(static_cast<std::uint8_t>(ch));
    const std::string echo = renderer.Frame(m);
    t.Write(echo);
    EXPECT_EQ(echo, std::string(1, ch));
  }
  // Backspace: the cell blanked, the cursor back one.
  m.Put(8);
  m.Put(' ');
  m.Put(8);
  const std::string rubout = renderer.Frame(m);
  t.Write(rubout);
  EXPECT_LE(rubout.size(), 12u);
  EXPECT_TRUE(ShowsModel(t, m));

  // A key typed after the cursor was moved and the colour changed.
  m.SetCursor(24, 1);
  m.Current() = Attr{15, 4, false};
  m.Put('x');
  const std::string moved = renderer.Frame(m);
  t.Write(moved);
  EXPECT_LE(moved.size(), 20u);
  EXPECT_TRUE(ShowsModel(t, m));

  // A cleared screen in one colour costs next to nothing.
  ScreenModel blank;
  blank.Current() = Attr{7, 0, false};
  blank.Clear();
  Renderer fresh;
  const std::string clear = fresh.Frame(blank);
  std::printf("blank full screen: %zu bytes\n", clear.size());
  EXPECT_LE(clear.size(), 30u);
}

TEST(Renderer, HiddenCursorIsHiddenAndShownAgain) {
  ScreenModel m = TypicalScreen();
  m.SetCursorVisible(false);
  Renderer renderer;
  Term t;
  const std::string first = renderer.Frame(m);
  EXPECT_NE(first.find("\x1b[?25l"), std::string::npos);
  t.Write(first);
  EXPECT_TRUE(ShowsModel(t, m));
  m.SetCursorVisible(true);
  m.SetCursor(10, 40);
  const std::string shown = renderer.Frame(m);
  t.Write(shown);
  EXPECT_NE(shown.find("\x1b[?25h"), std::string::npos);
  EXPECT_TRUE(ShowsModel(t, m));
}

TEST(Renderer, RestoreStringBytes) {
  EXPECT_EQ(RestoreString(3, 7), "\x1b[0m\x1b[?25h\x1b[?7h\x1b[3;7H");
  EXPECT_EQ(RestoreString(25, 80), "\x1b[0m\x1b[?25h\x1b[?7h\x1b[25;80H");
}

}  // namespace
}  // namespace console
