// The key decoder on a fuzzed mix of plain bytes, known key sequences,
// arbitrary CSI and SS3 sequences, raw bytes and pauses. What must hold,
// whatever came before ("clean": the decoder holds no unfinished sequence):
// - after a pause nothing is pending;
// - an extended key always carries a scan code the keyboard has;
// - from a clean state, a plain byte is exactly its key at once;
// - from a clean state, a known key sequence is exactly that key;
// - from a clean state, any other complete CSI or SS3 sequence gives at
//   most one extended key and nothing else: no stray "[" or letter.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "console/keys.h"
#include "reference.h"

namespace {

using console::Key;
using console::KeyDecoder;

struct Known {
  const char* bytes;
  std::uint8_t scan;
};

const Known kKnown[] = {
    {"\x1b[A", 72},    {"\x1b[B", 80},    {"\x1b[C", 77},    {"\x1b[D", 75},    {"\x1bOA", 72},
    {"\x1bOB", 80},    {"\x1bOC", 77},    {"\x1bOD", 75},    {"\x1b[H", 71},    {"\x1bOH", 71},
    {"\x1b[1~", 71},   {"\x1b[7~", 71},   {"\x1b[F", 79},    {"\x1bOF", 79},    {"\x1b[4~", 79},
    {"\x1b[8~", 79},   {"\x1b[2~", 82},   {"\x1b[3~", 83},   {"\x1b[5~", 73},   {"\x1b[6~", 81},
    {"\x1bOP", 59},    {"\x1bOQ", 60},    {"\x1bOR", 61},    {"\x1bOS", 62},    {"\x1b[11~", 59},
    {"\x1b[12~", 60},  {"\x1b[13~", 61},  {"\x1b[14~", 62},  {"\x1b[[A", 59},   {"\x1b[[B", 60},
    {"\x1b[[C", 61},   {"\x1b[[D", 62},   {"\x1b[[E", 63},   {"\x1b[1;2P", 59}, {"\x1b[1;5S", 62},
    {"\x1b[15~", 63},  {"\x1b[17~", 64},  {"\x1b[18~", 65},  {"\x1b[19~", 66},  {"\x1b[20~", 67},
    {"\x1b[21~", 68},  {"\x1b[23~", 133}, {"\x1b[24~", 134}, {"\x1b[1;5A", 72}, {"\x1b[3;2~", 83},
};

bool KnownScan(std::uint8_t s) {
  if (s == 3) return true;  // Ctrl-@
  if (s >= 59 && s <= 68) return true;
  switch (s) {
    case 71: case 72: case 73: case 75: case 77: case 79: case 80: case 81: case 82: case 83:
    case 133: case 134:
      return true;
    default:
      return false;
  }
}

std::vector<Key> Drain(KeyDecoder& d) {
  std::vector<Key> keys;
  while (d.HasKey()) {
    const Key k = d.PopKey();
    if (k.ch == 0 && !KnownScan(k.scan))
      fuzzref::Disagree("extended key with scan code " + std::to_string(k.scan));
    keys.push_back(k);
  }
  return keys;
}

std::string Hex(const std::string& s) {
  std::string o;
  for (unsigned char c : s) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x ", c);
    o += buf;
  }
  return o;
}

void FeedAll(KeyDecoder& d, const std::string& s) {
  for (unsigned char c : s) d.Feed(c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  KeyDecoder d;
  while (in.remaining_bytes() > 0) {
    const bool clean = !d.Pending();
    switch (in.ConsumeIntegralInRange<int>(0, 6)) {
      case 0: {  // a pause
        d.Timeout();
        if (d.Pending()) fuzzref::Disagree("still pending after a pause");
        Drain(d);
        break;
      }
      case 1: {  // a plain byte: printable, Enter, Backspace, a control
        const std::uint8_t b = in.ConsumeIntegralInRange<std::uint8_t>(1, 0x7F);
        if (b == 0x1B) break;
        d.Feed(b);
        const std::vector<Key> keys = Drain(d);
        if (clean) {
          const Key want{static_cast<std::uint8_t>(b == 0x7F ? 8 : b), 0};
          if (keys.size() != 1 || !(keys[0] == want))
            fuzzref::Disagree("plain byte " + Hex(std::string(1, static_cast<char>(b))) + "not its key");
          if (d.Pending()) fuzzref::Disagree("plain byte left something pending");
        }
        break;
      }
      case 2: {  // a known key sequence
        const Known& k = kKnown[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kKnown) - 1)];
        FeedAll(d, k.bytes);
        const std::vector<Key> keys = Drain(d);
        if (clean && (keys.size() != 1 || !(keys[0] == Key{0, k.scan}) || d.Pending()))
          fuzzref::Disagree("sequence " + Hex(k.bytes) + "not key " + std::to_string(k.scan));
        break;
      }
      case 3: {  // some complete CSI or SS3 sequence
        std::string s = in.ConsumeBool() ? "\x1b[" : "\x1bO";
        const std::size_t params = in.ConsumeIntegralInRange<std::size_t>(0, 40);
        for (std::size_t i = 0; i < params; ++i)
          s += static_cast<char>(in.ConsumeIntegralInRange<int>(0x30, 0x3F));
        const std::size_t inter = in.ConsumeIntegralInRange<std::size_t>(0, 3);
        for (std::size_t i = 0; i < inter; ++i)
          s += static_cast<char>(in.ConsumeIntegralInRange<int>(0x20, 0x2F));
        char final = static_cast<char>(in.ConsumeIntegralInRange<int>(0x40, 0x7E));
        // "CSI [" is the Linux console's prefix, not a sequence of its own.
        if (final == '[' && s.size() == 2) final = 'Z';
        s += final;
        if (in.ConsumeBool()) d.ExpectCursorReport();
        FeedAll(d, s);
        const std::vector<Key> keys = Drain(d);
        if (clean && (keys.size() > 1 || (keys.size() == 1 && keys[0].ch != 0) || d.Pending()))
          fuzzref::Disagree("sequence " + Hex(s) + "gave " + std::to_string(keys.size()) +
                            " keys or stayed pending");
        break;
      }
      default: {  // raw bytes, any value
        FeedAll(d, in.ConsumeRandomLengthString(16));
        Drain(d);
        break;
      }
    }
  }
  d.Timeout();
  if (d.Pending()) fuzzref::Disagree("still pending at the end");
  Drain(d);
  return 0;
}
