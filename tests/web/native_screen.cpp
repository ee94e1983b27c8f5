// The screen a native program leaves on a list of keys, for the page's
// tests to compare with the page: the program in a pseudo-terminal of
// 80 x 25 read through libvterm, each key typed once the screen has settled.
//   web_native_screen PROGRAM KEY...   (each KEY the bytes of one key)
// prints one JSON object: the exit code, the 25 rows, and per row the cells'
// looks as "fg,bg,blink,bold" (PC colours, -1 for the terminal's own).
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/vterm_harness.h"

namespace {

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (const unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The quiet time that tells the program is waiting for the next key; a bell
// waits 0.44 s without drawing, so a key typed then still queues as typed.
constexpr int kQuietMs = 60;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM KEY...\n", argv[0]);
    return 2;
  }
  vtharness::PtyProgram p(argv[1]);
  if (!p.Started()) return 1;
  p.Settle(kQuietMs);
  for (int i = 2; i < argc; ++i) {
    p.Type(argv[i]);
    p.Settle(kQuietMs);
  }
  const int status = p.Wait(5000);
  const int code = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const vtharness::Terminal& t = p.Screen();
  std::string out = "{\"exit\":" + std::to_string(code) + ",\"rows\":[";
  for (int r = 1; r <= 25; ++r) out += (r > 1 ? "," : "") + Quoted(t.Row(r));
  out += "],\"looks\":[";
  for (int r = 1; r <= 25; ++r) {
    out += r > 1 ? ",[" : "[";
    for (int c = 1; c <= 80; ++c) {
      const vtharness::Look l = t.At(r, c);
      out += (c > 1 ? ",\"" : "\"") + std::to_string(l.fg) + "," + std::to_string(l.bg) + "," +
             (l.blink ? "1" : "0") + "," + (l.bold ? "1" : "0") + "\"";
    }
    out += "]";
  }
  out += "]}\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}
