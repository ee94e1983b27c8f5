// The pages as plain text: UTF-8, LF line ends, FF between pages, the tab
// stops' gaps as blanks, attributes dropped and double-width text as its
// characters.
#pragma once

#include <string>

#include "printout/escp.h"

namespace printout {

std::string ToText(const Result& pages);

}  // namespace printout
