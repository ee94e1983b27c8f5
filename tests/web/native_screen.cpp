// The screen a native program leaves on a list of keys, for the page's
// tests to compare with the page: the program in a pseudo-terminal of
// 80 x 25 read through libvterm, each key typed once the program waits.
//   web_native_screen PROGRAM KEY...   (each KEY the bytes of one key)
// prints one JSON object: the exit code, the 25 rows, and per row the cells'
// looks as "fg,bg,blink,bold" (PC colours, -1 for the terminal's own).
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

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

enum class State { kBusy, kWaiting, kGone };

// Whether the program sleeps in its wait for input (or a timeout): then it
// has read and handled every key typed before.
State StateOf(pid_t pid) {
  std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(statFile, stat);
  const std::size_t paren = stat.rfind(')');
  if (paren == std::string::npos || paren + 2 >= stat.size()) return State::kGone;
  const char state = stat[paren + 2];
  if (state == 'Z' || state == 'X') return State::kGone;
  if (state != 'S') return State::kBusy;
  std::ifstream wchanFile("/proc/" + std::to_string(pid) + "/wchan");
  std::string wchan;
  std::getline(wchanFile, wchan);
  // A kernel that does not tell where a task sleeps says "0".
  const bool unknown = wchan.empty() || wchan == "0";
  return unknown || wchan.find("poll") != std::string::npos ? State::kWaiting : State::kBusy;
}

// Until the screen has settled and the program waits (or has ended), as the
// page's tests wait before each key: a key typed early would be read
// together with the ones before it, and a Ctrl-C among them is taken first.
void AwaitWaiting(vtharness::PtyProgram& p) {
  constexpr int kQuietMs = 30;
  const auto start = std::chrono::steady_clock::now();
  int seen = 0;
  while (seen < 2 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
    p.Settle(kQuietMs);
    const State state = StateOf(p.Pid());
    if (state == State::kGone) return;
    seen = state == State::kWaiting ? seen + 1 : 0;
    if (seen < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM KEY...\n", argv[0]);
    return 2;
  }
  vtharness::PtyProgram p(argv[1]);
  if (!p.Started()) return 1;
  AwaitWaiting(p);
  for (int i = 2; i < argc; ++i) {
    p.Type(argv[i]);
    AwaitWaiting(p);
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
