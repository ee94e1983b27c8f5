#include "console/arguments.h"

#include <string>

#include "console/text_out.h"

#ifndef COIL_VERSION
#error "the build defines COIL_VERSION"
#endif

namespace console {

std::optional<int> AnswerInfoArguments(int argc, const char* const* argv, std::string_view name,
                                       std::string_view usage) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") return WritePlainText(kStandardOutput, usage, "napovedu") ? 0 : 1;
    if (arg == "--version") {
      const std::string line = std::string(name) + " " + COIL_VERSION + "\n";
      return WritePlainText(kStandardOutput, line, "verzi") ? 0 : 1;
    }
  }
  return std::nullopt;
}

}  // namespace console
