#include "console/scripted.h"

namespace console {

ScriptedBackend::ScriptedBackend(std::string bytes) : bytes_(std::move(bytes)) {}

void ScriptedBackend::Type(std::string_view bytes) { bytes_.append(bytes); }

void ScriptedBackend::Decode() {
  while (!decoder_.HasKey() && pos_ < bytes_.size())
    decoder_.Feed(static_cast<std::uint8_t>(bytes_[pos_++]));
  // The script has no timing: an unfinished sequence at its end is as if the
  // user had paused.
  if (!decoder_.HasKey() && decoder_.Pending()) decoder_.Timeout();
}

std::optional<Key> ScriptedBackend::WaitKey(const ScreenModel& model) {
  Present(model);
  if (record_) screens_.push_back(model);
  Decode();
  if (!decoder_.HasKey()) return std::nullopt;
  return decoder_.PopKey();
}

bool ScriptedBackend::BreakRequested() { return false; }

void ScriptedBackend::Finish(const ScreenModel&, int exitCode) {
  exitCode_ = exitCode;
  finished_ = true;
}

std::size_t ScriptedBackend::KeysLeft() {
  return bytes_.size() - pos_ + (decoder_.HasKey() ? 1 : 0);
}

}  // namespace console
