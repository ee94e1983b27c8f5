#include "console/console.h"

#include <cstdio>
#include <string>

namespace console {

namespace {
constexpr std::size_t kInputLineMax = 255;
}  // namespace

Console::Console(Backend& backend, Flavour flavour)
    : backend_(backend),
      flavour_(flavour),
      model_(flavour == Flavour::Potcore ? ScrollArea::Rows1To24 : ScrollArea::WholeScreen) {
  if (flavour_ == Flavour::Coilcalc) {
    // The calculator never picks a colour: it writes in the terminal's own.
    model_.Current() = Attr{kTerminalColour, kTerminalColour, false};
    model_.Clear();
  }
}

void Console::CheckBreak() {
  if (inBreak_ || !backend_.BreakRequested()) return;
  inBreak_ = true;
  if (flavour_ == Flavour::Potcore) EndProgram(255);
  if (breakHook_) breakHook_();
  PutBytes("^C\r\n");
  EndProgram(255);
}

void Console::PutBytes(std::string_view text) {
  for (char c : text) model_.Put(static_cast<std::uint8_t>(c));
}

void Console::ClearScreen() {
  CheckBreak();
  model_.Clear();
}

void Console::MoveCursor(int row, int col) {
  CheckBreak();
  if (row < 1 || row > kRows || col < 1 || col > kCols) {
    if (flavour_ == Flavour::Potcore) ErrorStop(5);
    return;
  }
  model_.SetCursor(row, col);
}

void Console::WriteText(std::string_view text) {
  CheckBreak();
  for (char c : text)
    if (model_.Put(static_cast<std::uint8_t>(c))) Beep();
}

void Console::NewLine() {
  CheckBreak();
  model_.LineFeed();
}

Key Console::ReadRawKey() {
  CheckBreak();
  std::optional<Key> key = backend_.WaitKey(model_);
  if (!key) EndProgram(255);  // input has ended: nobody is left to answer
  if (key->ch == kCtrlC && key->scan == 0 && !inBreak_) {
    inBreak_ = true;
    if (flavour_ == Flavour::Coilcalc) {
      if (breakHook_) breakHook_();
      PutBytes("^C\r\n");
    }
    EndProgram(255);
  }
  return *key;
}

int Console::ReadKey() {
  if (flavour_ == Flavour::Coilcalc && pendingScan_ != 0) {
    CheckBreak();
    const int scan = pendingScan_;
    pendingScan_ = 0;
    return scan;
  }
  const Key key = ReadRawKey();
  if (key.ch == 0 && flavour_ == Flavour::Coilcalc) pendingScan_ = key.scan;
  return key.ch;
}

void Console::SetColour(int fg, int bg) {
  CheckBreak();
  if ((fg != kKeep && (fg < 0 || fg > 31)) || (bg != kKeep && (bg < 0 || bg > 15)))
    ErrorStop(5);
  Attr& a = model_.Current();
  if (fg != kKeep) {
    a.fg = static_cast<std::uint8_t>(fg & 15);
    a.blink = fg >= 16;
  }
  if (bg != kKeep) a.bg = static_cast<std::uint8_t>(bg & 7);
}

void Console::PrintItem(std::string_view text) {
  const int room = kCols - model_.Col() + 1;
  if (text.size() <= static_cast<std::size_t>(kCols) &&
      text.size() > static_cast<std::size_t>(room))
    NewLine();
  WriteText(text);
}

void Console::PrintItem(double number) { PrintItem(FormatGeneral(number)); }

void Console::PrintSpaces(int n) {
  if (n < 0) n = 0;
  WriteText(std::string(static_cast<std::size_t>(n % kCols), ' '));
}

void Console::TabTo(int n) {
  // In 64 bits: n - 1 must not overflow for the smallest int.
  const int target = static_cast<int>(((static_cast<long long>(n) - 1) % kCols + kCols) % kCols) + 1;
  if (model_.Col() > target) NewLine();
  while (model_.Col() < target) WriteText(" ");
}

std::string Console::InputLine() {
  WriteText("? ");
  std::string line;
  auto eraseLast = [&] {
    line.pop_back();
    int row = model_.Row();
    int col = model_.Col();
    if (col > 1) {
      --col;
    } else if (row > 1) {
      --row;
      col = kCols;
    }
    model_.SetCursor(row, col);
    const Attr a = model_.Current();
    model_.At(row, col) = Cell{' ', a};
  };
  for (;;) {
    const Key key = ReadRawKey();
    if (key.ch == kEnter) break;
    if (key.ch == kBackspace || (key.ch == 0 && key.scan == kScanLeft)) {
      if (!line.empty()) eraseLast();
    } else if (key.ch == kEsc) {
      while (!line.empty()) eraseLast();
    } else if (key.ch >= 32 && line.size() < kInputLineMax) {
      line.push_back(static_cast<char>(key.ch));
      WriteText(std::string_view(&line.back(), 1));
    }
  }
  NewLine();
  return line;
}

std::string Console::InputText() {
  const std::string line = InputLine();
  std::size_t i = line.find_first_not_of(' ');
  if (i == std::string::npos) return {};
  if (line[i] == '"') {
    const std::size_t end = line.find('"', i + 1);
    return line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
  }
  const std::size_t comma = line.find(',', i);
  return line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
}

double Console::InputNumber() {
  const std::string line = InputLine();
  return ParseNumber(std::string_view(line).substr(0, line.find(',')));
}

void Console::Beep() {
  CheckBreak();
  backend_.Bell(model_);
  CheckBreak();
}

void Console::ErrorStop(int code) {
  char text[64];
  if (flavour_ == Flavour::Potcore) {
    model_.Current() = Attr{7, 0, false};
    std::snprintf(text, sizeof text, "Error %d at pgm-ctr: %u", code, unsigned{locSeg_});
  } else {
    std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n", code,
                  unsigned{locSeg_}, unsigned{locOff_});
  }
  inBreak_ = true;  // the stop itself must not be cut short by a break
  PutBytes(text);
  EndProgram(code);
}

void Console::EndProgram(int code) { throw ProgramExit{code}; }

int RunProgram(Console& console, const std::function<void(Console&)>& body) {
  int code = 0;
  try {
    body(console);
  } catch (const ProgramExit& e) {
    code = e.code;
  }
  std::optional<std::pair<int, int>> cursor;
  if (console.GetFlavour() == Flavour::Potcore) cursor = console.GetBackend().StartCursor();
  console.GetBackend().Finish(console.Model(), code, cursor);
  return code;
}

}  // namespace console
