#include "console/line_buffer.h"

#include "console/keys.h"

namespace console {

namespace {

constexpr std::uint8_t kCtrlA = 1;
constexpr std::uint8_t kCtrlD = 4;
constexpr std::uint8_t kCtrlF = 6;
constexpr std::uint8_t kCtrlS = 19;

}  // namespace

void LineBuffer::ReadLineBuffered() {
  con_.DiscardPendingScan();
  std::string line;
  const std::string_view previous = kb_.PreviousLine();

  auto append = [&](std::uint8_t ch) {
    if (line.size() >= kMaxTyped) return;  // silently, as the keyboard did
    line.push_back(static_cast<char>(ch));
    con_.WriteText(std::string_view(line).substr(line.size() - 1));
  };
  auto eraseLast = [&] {
    if (line.empty()) return;
    line.pop_back();
    con_.WriteText("\b \b");
  };

  for (;;) {
    const Key key = con_.ReadRawKey();
    if (key.ch == 0) continue;  // extended keys do not edit
    switch (key.ch) {
      case kEnter:
        con_.WriteText("\r\n");
        kb_.Store(std::move(line));
        return;
      case kBackspace:
      case kCtrlS:
        eraseLast();
        break;
      case kEsc:
      case kCtrlA:
        while (!line.empty()) eraseLast();
        break;
      case kCtrlD:
        if (line.size() < previous.size()) append(static_cast<std::uint8_t>(previous[line.size()]));
        break;
      case kCtrlF:
        while (line.size() < previous.size() && line.size() < kMaxTyped)
          append(static_cast<std::uint8_t>(previous[line.size()]));
        break;
      default:
        // Ctrl-Z and the other control characters are ignored.
        if (key.ch >= ' ') append(key.ch);
        break;
    }
  }
}

std::string LineBuffer::NextToken(std::size_t maxLen) {
  while (!kb_.SkipToToken()) ReadLineBuffered();
  return kb_.TakeToken(maxLen);
}

}  // namespace console
