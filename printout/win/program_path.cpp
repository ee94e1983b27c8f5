#include "printout/program_path.h"

#include <windows.h>

namespace printout {

std::string BesideOwnExecutable(const std::string& name) {
  char self[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameA(nullptr, self, MAX_PATH);
  if (n == 0 || n == MAX_PATH) return {};
  const std::string exe(self, n);
  const std::size_t slash = exe.find_last_of("\\/");
  if (slash == std::string::npos) return {};
  return exe.substr(0, slash + 1) + name;
}

// Windows has no execute bit: a file that is there (not a folder) may be run.
bool MayRun(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace printout
