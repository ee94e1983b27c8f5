// A printer of the system's print spooler as the target of a printout: the
// report laid out as the PDF page has it and drawn on the printer's own
// paper. Only where the platform has a spooler (Windows); elsewhere
// "printer:" is a file name like any other.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace printout {

// The printer a setting names: "printer:" the default printer (name ""),
// "printer:NAME" that one. False when the setting is not of that form or
// the platform has no spooler.
bool SpoolerPrinter(std::string_view setting, std::string& name);

// "" when the printer is there to take a job, else why not.
std::string SpoolerReady(const std::string& name);

struct SpoolOutcome {
  bool stopped = false;  // stop said so; the job is deleted
  std::string reason;    // "" when the printer took it all
};

// Lays out the printer byte stream on the printer's paper and prints it as
// one job named `document`. `stop` is asked before each page and while the
// spooler takes the pages; without one, Ctrl-C and Ctrl-Break of the
// console stop the job instead of ending the program.
SpoolOutcome PrintOnSpooler(const std::string& name, std::string_view stream,
                            const std::function<bool()>& stop, const std::string& document);

}  // namespace printout
