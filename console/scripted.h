// A backend for tests: keys from a byte string (decoded as a terminal's
// bytes are), the cell model kept, beeps counted.
#pragma once

#include <string>
#include <vector>

#include "console/backend.h"
#include "console/keys.h"

namespace console {

class ScriptedBackend : public Backend {
 public:
  explicit ScriptedBackend(std::string bytes = {});
  // More bytes for the key stream.
  void Type(std::string_view bytes);

  void Present(const ScreenModel&) override { ++presents_; }
  std::optional<Key> WaitKey(const ScreenModel& model) override;
  void Bell(const ScreenModel&) override { ++beeps_; }
  bool BreakRequested() override;
  void Finish(const ScreenModel& model, int exitCode) override;

  int Beeps() const { return beeps_; }
  int ExitCode() const { return exitCode_; }
  bool Finished() const { return finished_; }
  // Screens seen at each key wait, oldest first, when recording is on.
  void RecordScreens(bool on) { record_ = on; }
  const std::vector<ScreenModel>& Screens() const { return screens_; }
  // How many keys are still waiting to be read.
  std::size_t KeysLeft();

 private:
  void Decode();
  std::string bytes_;
  std::size_t pos_ = 0;
  KeyDecoder decoder_;
  int beeps_ = 0;
  int presents_ = 0;
  int exitCode_ = -1;
  bool finished_ = false;
  bool record_ = false;
  std::vector<ScreenModel> screens_;
};

}  // namespace console
