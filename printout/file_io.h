// Reading a whole file descriptor, for the printer streams and PDFs read.
#pragma once

#include <cstddef>
#include <string>

namespace printout {

// Appends everything up to end of file to `out`; 0, or the errno.
int ReadAll(int fd, std::string& out);
// The same up to `limit` bytes in `out` in all; `cut` tells whether the
// file went on past them.
int ReadAll(int fd, std::string& out, std::size_t limit, bool& cut);

}  // namespace printout
