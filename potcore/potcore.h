// The pot-core winding designer program.
#pragma once

#include "console/console.h"

namespace potcore {

// The whole program on a console (Potcore flavour), from start-up to its
// end; ends by ProgramExit.
void Run(console::Console& con);

}  // namespace potcore
