// Checks on processes a test's command started: the pid it wrote into a
// file, and whether that process has ended.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

// The pid a command wrote into `file`, once it is there (up to 5 s); 0 when
// it never came.
inline pid_t PidFrom(const std::filesystem::path& file) {
  for (int i = 0; i < 500; ++i) {
    std::ifstream in(file);
    pid_t pid = 0;
    if (in >> pid && pid > 0) return pid;
    ::usleep(10000);
  }
  return 0;
}

// Ended within a second: no such process, or a zombie left for init to
// reap (a child of the command's, orphaned when the command was reaped).
inline bool Gone(pid_t pid) {
  for (int i = 0; i < 100; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    std::string state;
    if (!(stat >> field)) return true;
    // "pid (name) state ...": the name has no blank in these tests.
    if (stat >> field >> state && state == "Z") return true;
    ::usleep(10000);
  }
  return false;
}

}  // namespace testsupport
