// Reading a whole file descriptor, for the printer streams and PDFs read.
#pragma once

#include <string>

namespace printout {

// Appends everything up to end of file to `out`; 0, or the errno.
int ReadAll(int fd, std::string& out);

}  // namespace printout
