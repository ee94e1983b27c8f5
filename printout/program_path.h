// Where the printout finds a program it runs: the platform's answers.
#pragma once

#include <string>

namespace printout {

// `name` in the folder of the running executable; "" when that is unknown.
std::string BesideOwnExecutable(const std::string& name);

// Whether this user may run the program at `path`: a file (not a folder)
// that this user may execute.
bool MayRun(const std::string& path);

}  // namespace printout
