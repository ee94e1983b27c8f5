// The backend a program gets: the terminal when it runs on one, otherwise
// keys from standard input and the final screen as text on standard output.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "console/backend.h"
#include "console/text_out.h"

namespace console {

namespace {

// The program runs on the terminal as usual, and its final screen goes, as
// text, where standard output was sent (potcore > design.txt).
class TerminalAndTextBackend : public Backend {
 public:
  TerminalAndTextBackend(int ttyFd, std::unique_ptr<Backend> terminal, const GlyphTable& glyphs)
      : ttyFd_(ttyFd), terminal_(std::move(terminal)), glyphs_(glyphs) {}
  ~TerminalAndTextBackend() override {
    terminal_.reset();  // the terminal given back before its descriptor goes
    ::close(ttyFd_);
  }

  void Present(const ScreenModel& model) override { terminal_->Present(model); }
  std::optional<Key> WaitKey(const ScreenModel& model) override {
    return terminal_->WaitKey(model);
  }
  void Bell(const ScreenModel& model) override { terminal_->Bell(model); }
  bool BreakRequested() override { return terminal_->BreakRequested(); }
  void Finish(const ScreenModel& model, int exitCode) override {
    terminal_->Finish(model, exitCode);
    lost_ = !WritePlainText(STDOUT_FILENO, ScreenText(model, glyphs_), "konecnou obrazovku");
  }
  bool FinalScreenLost() const override { return lost_; }

 private:
  int ttyFd_;
  std::unique_ptr<Backend> terminal_;
  GlyphTable glyphs_;
  bool lost_ = false;
};

// Said before anything is sent to a terminal that could not show the screen.
bool Refused(int fd) {
  if (TerminalAddressesCursor(fd)) return false;
  std::fprintf(stderr,
               "%s: terminal neumi presouvat kurzor; je treba terminal s adresovanim "
               "kurzoru (TERM=%s)\n",
               program_invocation_short_name,
               std::getenv("TERM") != nullptr ? std::getenv("TERM") : "");
  return true;
}

}  // namespace

std::unique_ptr<Backend> MakeProcessBackend(const ConsoleProfile& profile) {
  const Charset charset = LocaleCharset();
  if (::isatty(STDIN_FILENO)) {
    if (::isatty(STDOUT_FILENO)) {
      if (Refused(STDOUT_FILENO)) return nullptr;
      if (auto terminal = MakeTerminalBackend(STDIN_FILENO, STDOUT_FILENO, profile, charset))
        return terminal;
    } else if (const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); tty >= 0) {
      if (Refused(tty)) {
        ::close(tty);
        return nullptr;
      }
      if (auto terminal = MakeTerminalBackend(tty, tty, profile, charset))
        return std::make_unique<TerminalAndTextBackend>(tty, std::move(terminal), charset.glyphs);
      ::close(tty);
    }
  }
  return MakeHeadlessBackend(STDIN_FILENO, STDOUT_FILENO, charset);
}

}  // namespace console
