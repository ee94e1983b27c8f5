// The keys a terminal session has read and the program has not taken yet:
// one queue for every platform, fed with a terminal's bytes (through the
// key decoder) or with keys a console hands over whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "console/keys.h"

namespace console {

class KeyQueue {
 public:
  // One byte from a terminal, in UTF-8. A full queue takes no more keys;
  // a sequence already begun is finished, so that what follows is read
  // from a clean start.
  void FeedByte(std::uint8_t b);
  // A key from a console's key event, given `repeat` times (a held key);
  // what does not fit is dropped.
  void PushKey(Key k, std::size_t repeat = 1);
  // No byte came within the wait for the rest of a sequence.
  void Timeout();
  // A sequence is begun (a lone Esc, a partial UTF-8 character).
  bool Pending() const { return decoder_.Pending(); }

  bool HasKey() const { return !keys_.empty(); }
  Key PopKey();
  // Takes the keys up to and including the last one for which pred holds;
  // false, and nothing taken, when none does.
  template <class Pred>
  bool TakeThroughLast(Pred pred) {
    for (auto it = keys_.end(); it != keys_.begin();) {
      --it;
      if (pred(*it)) {
        keys_.erase(keys_.begin(), it + 1);
        return true;
      }
    }
    return false;
  }
  // Whether Ctrl-C came in since the last call (the byte 3 or the key),
  // also when the queue had no room for it.
  bool TakeCtrlC();

  // The answer to a cursor position query is taken apart from the keys.
  void ExpectCursorReport() { decoder_.ExpectCursorReport(); }
  bool CursorReport(int& row, int& col) const { return decoder_.CursorReport(row, col); }

 private:
  // The keys the decoder has finished, over to the queue.
  void TakeDecoded();

  KeyDecoder decoder_;
  std::deque<Key> keys_;
  bool ctrlC_ = false;
};

}  // namespace console
