// GoogleTest checks on what a program in the pseudo-terminal shows and how
// it ended; shared by the end-to-end suites of both programs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/vterm_harness.h"

namespace vtharness {

inline int Cells(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Text at a position, and the colour of every cell it covers (PC colours,
// -1 for the terminal's own). A blank's foreground cannot be seen, its
// background can.
inline ::testing::AssertionResult Shows(const Terminal& t, int row, int col,
                                        const std::string& text, int fg, int bg,
                                        bool blink = false) {
  const int len = Cells(text);
  const std::string got = t.Text(row, col, len);
  if (got != text)
    return ::testing::AssertionFailure() << "row " << row << " col " << col << ": \"" << got
                                         << "\", want \"" << text << "\"\n" << t.Dump();
  for (int c = col; c < col + len; ++c) {
    const Look l = t.At(row, c);
    const bool fgSeen = l.ch != U' ';
    if ((fgSeen && l.fg != fg) || l.bg != bg || (fgSeen && l.blink != blink) || l.bold)
      return ::testing::AssertionFailure()
             << "row " << row << " col " << c << ": colour " << l.fg << " on " << l.bg
             << (l.blink ? " blink" : "") << (l.bold ? " bold" : "") << ", want " << fg << " on "
             << bg << (blink ? " blink" : "");
  }
  return ::testing::AssertionSuccess();
}

// How a program is expected to end: an exit code, or a signal.
struct End {
  int exitCode = -1;
  int signal = 0;
};
inline End Exit(int code) { return End{code, 0}; }
inline End KilledBy(int sig) { return End{-1, sig}; }

// The program ended as expected and left the terminal as it found it: the
// same modes, the cursor visible, no alternate screen, and nothing on
// standard error (where a sanitizer would report). Without the check that
// autowrap was switched back on, for a console that draws the screen itself.
inline ::testing::AssertionResult EndedCleanly(PtyProgram& p, int status, End want) {
  if (status == -1) return ::testing::AssertionFailure() << "did not end\n" << p.Screen().Dump();
  if (want.signal != 0) {
    if (!WIFSIGNALED(status) || WTERMSIG(status) != want.signal)
      return ::testing::AssertionFailure() << "status " << status << ", want signal "
                                           << want.signal << "\n" << p.Stderr();
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != want.exitCode) {
    return ::testing::AssertionFailure() << "status " << status << ", want exit "
                                         << want.exitCode << "\n" << p.Stderr();
  }
  if (!SameTermios(p.Now(), p.Saved()))
    return ::testing::AssertionFailure() << "terminal modes not restored";
  if (!p.Screen().CursorVisible()) return ::testing::AssertionFailure() << "cursor left hidden";
  if (p.Screen().UsedAltScreen()) return ::testing::AssertionFailure() << "alternate screen used";
  if (!p.Stderr().empty()) return ::testing::AssertionFailure() << "stderr: " << p.Stderr();
  return ::testing::AssertionSuccess();
}

// EndedCleanly, and autowrap switched back on.
inline ::testing::AssertionResult EndedAs(PtyProgram& p, int status, End want) {
  if (auto r = EndedCleanly(p, status, want); !r) return r;
  if (p.Bytes().rfind("\x1b[?7h") == std::string::npos)
    return ::testing::AssertionFailure() << "autowrap not switched back on";
  return ::testing::AssertionSuccess();
}

// The same picture on a 16-colour and an 8-colour terminal: characters,
// backgrounds and blinking equal; a bright foreground (8-15) comes out as
// bold with its dark colour, any other foreground as itself.
inline ::testing::AssertionResult SamePictureIn8Colours(const Picture& full,
                                                        const Picture& eight) {
  for (int r = 1; r <= full.Rows(); ++r)
    for (int c = 1; c <= full.Cols(); ++c) {
      const Look a = full.At(r, c);
      const Look b = eight.At(r, c);
      bool same = a.ch == b.ch && a.bg == b.bg;
      if (same && a.ch != U' ') {
        const bool bright = a.fg >= 8;
        same = b.blink == a.blink && b.bold == bright && b.fg == (bright ? a.fg - 8 : a.fg);
      }
      if (!same)
        return ::testing::AssertionFailure()
               << "row " << r << " col " << c << ": " << a.fg << "/" << a.bg << " vs " << b.fg
               << "/" << b.bg << (b.bold ? " bold" : "") << "\n" << eight.Dump();
    }
  return ::testing::AssertionSuccess();
}

// Same characters and colours everywhere.
inline ::testing::AssertionResult SamePicture(const Picture& a, const Picture& b) {
  for (int r = 1; r <= a.Rows(); ++r)
    for (int c = 1; c <= a.Cols(); ++c) {
      const Look x = a.At(r, c);
      const Look y = b.At(r, c);
      if (x.ch != y.ch || x.bg != y.bg || (x.ch != U' ' && (x.fg != y.fg || x.blink != y.blink || x.bold != y.bold)))
        return ::testing::AssertionFailure() << "row " << r << " col " << c << " differs\n"
                                             << a.Dump() << "vs\n" << b.Dump();
    }
  return ::testing::AssertionSuccess();
}

// The one line a window smaller than 80 x 25 shows.
inline bool TooSmallShown(const Terminal& t) {
  return t.Row(1) == "Okno terminalu musi mit aspon 80 x 25 znaku";
}

}  // namespace vtharness
