// The programs under test run in a UTF-8 locale, whatever the runner's is:
// the terminal emulator reads UTF-8, and the expected screens have the
// micro sign. A test of another locale sets its own variables after this.
#pragma once

#include <cstdlib>

namespace testenv {

// In the child, before exec.
inline void UseUtf8Locale() {
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_CTYPE");
  ::setenv("LANG", "C.UTF-8", 1);
}

}  // namespace testenv
