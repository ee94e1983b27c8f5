// Terminal bytes to PC keys: a pure state machine, no I/O and no clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace console {

// A key as the PC keyboard gives it: ch is the character; ch 0 marks an
// extended key whose PC scan code is in scan.
struct Key {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

// PC scan codes of the extended keys.
// clang-format off
enum : std::uint8_t {
  kScanF1 = 59, kScanF2, kScanF3, kScanF4, kScanF5, kScanF6, kScanF7, kScanF8, kScanF9,
  kScanF10,
  kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75, kScanRight = 77,
  kScanEnd = 79, kScanDown = 80, kScanPgDn = 81, kScanIns = 82, kScanDel = 83,
  kScanF11 = 133, kScanF12 = 134,
};
// clang-format on

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kCtrlC = 3;

// Type-ahead beyond this many keys is dropped: a PC keyboard held far
// fewer, and memory stays bounded whatever arrives. Ctrl-C is seen apart.
inline constexpr std::size_t kMaxPendingKeys = 4096;

class KeyDecoder {
 public:
  // One byte from the terminal.
  void Feed(std::uint8_t byte);
  // No further byte arrived within the wait (about 30 ms) while Pending():
  // a lone Esc becomes Esc, an unfinished sequence is dropped.
  void Timeout();
  // An incomplete sequence (Esc prefix or partial UTF-8) is held.
  bool Pending() const;
  bool HasKey() const { return !keys_.empty(); }
  Key PopKey();
  // Set once a cursor position report (CSI row;col R) was asked for; the
  // next such report is stored instead of being taken as a key (an earlier
  // one is forgotten).
  void ExpectCursorReport() {
    expectReport_ = true;
    haveReport_ = false;
  }
  bool CursorReport(int& row, int& col) const;

 private:
  // Where the decoder stands between bytes.
  enum class State {
    Ground,    // between keys
    Esc,       // Esc seen
    Csi,       // "Esc [", parameters so far in params_
    CsiLinux,  // "Esc [ [": the Linux console's F1-F5
    Ss3,       // "Esc O", parameters so far in params_
    Utf8,      // a UTF-8 lead byte seen, continuation bytes to come
  };
  // One function per state; false hands the byte on to FeedGround, where it
  // starts afresh.
  void FeedGround(std::uint8_t b);
  bool FeedEsc(std::uint8_t b);
  bool FeedCsi(std::uint8_t b);
  bool FeedCsiLinux(std::uint8_t b);
  bool FeedUtf8(std::uint8_t b);
  // A complete CSI or SS3 sequence with its final byte.
  void FinishSequence(char final);

  std::deque<Key> keys_;
  State state_ = State::Ground;
  std::string params_;     // parameter and intermediate bytes of a CSI or SS3
  bool overlong_ = false;  // more of them than params_ keeps
  char32_t utf8Cp_ = 0;    // the code point so far
  int utf8Need_ = 0;       // continuation bytes still expected
  int utf8Len_ = 0;        // bytes of the character so far
  bool expectReport_ = false;
  bool haveReport_ = false;
  int reportRow_ = 0;
  int reportCol_ = 0;
};

}  // namespace console
