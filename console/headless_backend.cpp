// The headless backend: keys from a pipe or file, decoded like a terminal's
// bytes; nothing drawn while running; the final screen written as text.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/backend.h"
#include "console/charset.h"
#include "console/text_out.h"

namespace console {

namespace {

// A lone Esc in the input is given this long for the rest of a sequence.
constexpr int kEscWaitMs = 30;
// What the message names when the final screen cannot be written.
constexpr const char* kFinalScreen = "konecnou obrazovku";

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(int inFd, int outFd, const Charset& charset)
      : inFd_(inFd), outFd_(outFd), glyphs_(charset.glyphs), typed_(charset.codeset) {}

  void Present(const ScreenModel&) override {}

  std::optional<Key> WaitKey(const ScreenModel&) override {
    for (;;) {
      if (decoder_.HasKey()) return decoder_.PopKey();
      if (eof_) {
        if (decoder_.Pending()) decoder_.Timeout();
        if (decoder_.HasKey()) return decoder_.PopKey();
        return std::nullopt;
      }
      ReadMore();
    }
  }

  // No sound and no wait: nobody is listening.
  void Bell(const ScreenModel&) override {}

  // Ctrl-C is the key 3 in its place in the input, taken by the console when
  // the program reads it, so keys before it are all used.
  bool BreakRequested() override { return false; }

  void Finish(const ScreenModel& model, int) override {
    lost_ = !WritePlainText(outFd_, ScreenText(model, glyphs_), kFinalScreen);
  }

  bool FinalScreenLost() const override { return lost_; }

 private:
  void ReadMore() {
    if (decoder_.Pending()) {
      pollfd pfd{inFd_, POLLIN, 0};
      const int r = ::poll(&pfd, 1, kEscWaitMs);
      if (r == 0) {
        decoder_.Timeout();
        return;
      }
      if (r < 0) {
        if (errno != EINTR) eof_ = true;
        return;
      }
    }
    std::uint8_t buf[4096];
    const ssize_t n = ::read(inFd_, buf, sizeof buf);
    if (n < 0) {
      if (errno != EINTR && errno != EAGAIN) eof_ = true;
      if (errno == EAGAIN) {
        pollfd pfd{inFd_, POLLIN, 0};
        ::poll(&pfd, 1, -1);
      }
      return;
    }
    if (n == 0) {
      eof_ = true;
      return;
    }
    utf8_.clear();  // a member: no allocation per read
    typed_.Convert(buf, static_cast<std::size_t>(n), utf8_);
    for (char c : utf8_) FeedLineEnds(static_cast<std::uint8_t>(c));
  }

  // Pipes, files and here-documents end their lines with LF or CR LF: each
  // line end is one RETURN, as a terminal's CR.
  void FeedLineEnds(std::uint8_t b) {
    if (b == '\n') {
      if (!afterCr_) decoder_.Feed(kEnter);
      afterCr_ = false;
      return;
    }
    afterCr_ = b == kEnter;
    decoder_.Feed(b);
  }

  int inFd_;
  int outFd_;
  GlyphTable glyphs_;
  TypedBytes typed_;
  std::string utf8_;  // the bytes of one read, as the decoder takes them
  KeyDecoder decoder_;
  bool afterCr_ = false;
  bool eof_ = false;
  bool lost_ = false;
};

}  // namespace

std::string ScreenText(const ScreenModel& model, const GlyphTable& glyphs) {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    std::string_view text = model.RowBytes(row);
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
    for (std::size_t i = 0; i < end; ++i) glyphs.Append(out, static_cast<std::uint8_t>(text[i]));
    out += '\n';
  }
  return out;
}

std::unique_ptr<Backend> MakeHeadlessBackend(int inFd, int outFd, const Charset& charset) {
  return std::make_unique<HeadlessBackend>(inFd, outFd, charset);
}

}  // namespace console
