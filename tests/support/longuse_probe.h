// A scripted backend that notes, at every key wait, how much heap the
// process holds and how deep the stack is, so that long runs can show
// they stay in constant memory and stack.
#pragma once

#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/scripted.h"

#if defined(__SANITIZE_ADDRESS__)
#define COIL_PROBE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COIL_PROBE_ASAN 1
#endif
#endif
#ifdef COIL_PROBE_ASAN
// The sanitizer's allocator keeps its own count (malloc statistics do not
// see its heap).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace longuse {

inline std::size_t HeapInUse() {
#ifdef COIL_PROBE_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

struct Sample {
  std::size_t heap;
  std::size_t stack;  // bytes between the first wait's frame and this one's
};

class ProbeBackend : public console::ScriptedBackend {
 public:
  ProbeBackend(std::string keys, std::size_t expectedWaits) : ScriptedBackend(std::move(keys)) {
    samples_.reserve(expectedWaits + 16);  // no allocation of our own while measuring
  }

  std::optional<console::Key> WaitKey(const console::ScreenModel& model) override {
    const char here = 0;
    const auto at = reinterpret_cast<std::uintptr_t>(&here);
    if (top_ == 0) top_ = at;
    if (samples_.size() < samples_.capacity())
      samples_.push_back({HeapInUse(), top_ > at ? top_ - at : 0});
    OnWait(model);
    return ScriptedBackend::WaitKey(model);
  }

  const std::vector<Sample>& Samples() const { return samples_; }

 protected:
  virtual void OnWait(const console::ScreenModel&) {}

 private:
  std::uintptr_t top_ = 0;
  std::vector<Sample> samples_;
};

// The largest heap and stack over a part of the samples, [from, to).
inline Sample Peak(const std::vector<Sample>& s, std::size_t from, std::size_t to) {
  Sample p{0, 0};
  for (std::size_t i = from; i < to && i < s.size(); ++i) {
    if (s[i].heap > p.heap) p.heap = s[i].heap;
    if (s[i].stack > p.stack) p.stack = s[i].stack;
  }
  return p;
}

}  // namespace longuse
