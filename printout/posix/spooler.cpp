// No print spooler here: printing on any printer goes through a command
// ("|coilprint | lp"), which the printer channel runs.
#include "printout/spooler.h"

namespace printout {

bool SpoolerPrinter(std::string_view, std::string&) { return false; }

std::string SpoolerReady(const std::string&) { return "no print spooler"; }

SpoolOutcome PrintOnSpooler(const std::string&, std::string_view, const std::function<bool()>&,
                            const std::string&) {
  return {false, "no print spooler"};
}

}  // namespace printout
