#include "console/key_queue.h"

namespace console {

void KeyQueue::FeedByte(std::uint8_t b) {
  // Ctrl-C is noticed the moment it is read, ahead of keys before it.
  if (b == kCtrlC) ctrlC_ = true;
  if (keys_.size() >= kMaxPendingKeys && !decoder_.Pending()) return;
  decoder_.Feed(b);
  TakeDecoded();
}

void KeyQueue::PushKey(Key k, std::size_t repeat) {
  if (k.ch == kCtrlC) ctrlC_ = true;
  for (std::size_t i = 0; i < repeat && keys_.size() < kMaxPendingKeys; ++i) keys_.push_back(k);
}

void KeyQueue::Timeout() {
  decoder_.Timeout();
  TakeDecoded();
}

Key KeyQueue::PopKey() {
  const Key k = keys_.front();
  keys_.pop_front();
  return k;
}

bool KeyQueue::TakeCtrlC() {
  const bool seen = ctrlC_;
  ctrlC_ = false;
  return seen;
}

void KeyQueue::TakeDecoded() {
  while (decoder_.HasKey()) keys_.push_back(decoder_.PopKey());
}

}  // namespace console
