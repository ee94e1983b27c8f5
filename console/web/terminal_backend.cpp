// The terminal backend in a browser: the page's terminal as the session
// under the shared policy. The page hands over `Module.coil`
// (web/terminal.js): write(bytes) shows a frame, pending() says whether
// typed bytes wait, take(max) hands them over, wait(ms) resolves once bytes
// come or the time is up. A wait suspends the program (ASYNCIFY) and lets
// the page run meanwhile; there are no signals, and Ctrl-C arrives as the
// byte 3 like any key.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "console/backend.h"
#include "console/session.h"

namespace console {

namespace {

EM_JS(int, coil_has_page, (), { return Module.coil ? 1 : 0; });

EM_JS(void, coil_write, (const char* bytes, int n),
      { Module.coil.write(HEAPU8.slice(bytes, bytes + n)); });

EM_JS(int, coil_pending, (), { return Module.coil.pending() ? 1 : 0; });

EM_JS(int, coil_take, (std::uint8_t * buf, int n), {
  const got = Module.coil.take(n);
  HEAPU8.set(got, buf);
  return got.length;
});

EM_ASYNC_JS(int, coil_wait, (int ms), { return (await Module.coil.wait(ms)) ? 1 : 0; });

// The page's terminal is 80 x 25 and keeps that size however the window is
// scaled.
constexpr int kPageRows = 25;
constexpr int kPageCols = 80;

class PageSession : public TerminalSession {
 public:
  unsigned Wait(int timeoutMs, bool input) override {
    if (!input) return kSessionTimeout;
    if (coil_pending() != 0) return kSessionInput;
    // A wait of no time does not give the page a turn: the policy asks often.
    if (timeoutMs == 0) return kSessionTimeout;
    return coil_wait(timeoutMs) != 0 ? kSessionInput : kSessionTimeout;
  }

  unsigned Read(KeyQueue& keys) override {
    std::uint8_t buf[256];
    const int n = coil_take(buf, sizeof buf);
    for (int i = 0; i < n; ++i) keys.FeedByte(buf[i]);
    return n > 0 ? kSessionInput : 0;
  }

  bool Write(std::string_view bytes) override {
    if (!bytes.empty()) coil_write(bytes.data(), static_cast<int>(bytes.size()));
    return true;
  }

  void WriteFrame(const ScreenModel& model, Renderer& renderer, bool) override {
    Write(renderer.Frame(model));
  }

  bool WindowSize(int& rows, int& cols) const override {
    rows = kPageRows;
    cols = kPageCols;
    return true;
  }

  // The page keeps the last screen itself when the program stops.
  void SetEmergencyRestore(std::string_view, int, int) override {}
  void Restore(std::string_view restore, int, int) override { Write(restore); }
  // The page is never smaller than the screen, but text after the end goes
  // to it line by line all the same.
  bool WriteText(std::string_view text) override {
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t nl = text.find('\n', at);
      const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
      Write(text.substr(at, end - at));
      if (nl != std::string_view::npos) Write("\r\n");
      at = end + 1;
    }
    return true;
  }
  bool ExternalBreak() const override { return false; }
};

}  // namespace

// xterm.js has the 16 colours and cursor addressing.
int TerminalColours(int) { return 16; }
bool TerminalAddressesCursor(int) { return true; }

std::unique_ptr<Backend> MakeTerminalBackend(int, int, const ConsoleProfile& profile,
                                             const Charset&) {
  if (coil_has_page() == 0) return nullptr;
  SessionTraits traits;
  traits.queriesCursor = true;
  traits.colours = 16;
  return MakeSessionBackend(std::make_unique<PageSession>(), traits, profile);
}

}  // namespace console
