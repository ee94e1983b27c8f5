// --help and --version: answered before the console starts, so that asking
// never touches the terminal.
#pragma once

#include <optional>
#include <string_view>

namespace console {

// With --help or --version among the arguments (the first of them counts):
// the usage text, or the name and the build's version on one line, written
// to standard output; the exit code to end with is returned (0, or 1 when
// the text could not be written, said on standard error). nullopt for
// anything else: other arguments are ignored.
std::optional<int> AnswerInfoArguments(int argc, const char* const* argv, std::string_view name,
                                       std::string_view usage);

}  // namespace console
