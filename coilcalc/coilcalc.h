// The calculator program.
#pragma once

#include "console/console.h"

namespace coilcalc {

// The whole program on a console (Coilcalc flavour), from the main menu to
// its end; ends by ProgramExit.
void Run(console::Console& con);

}  // namespace coilcalc
