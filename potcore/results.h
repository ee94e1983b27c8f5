// The results screen of a finished design.
#pragma once

#include "console/console.h"
#include "console/statement_io.h"
#include "potcore/state.h"

namespace potcore {

// Draws the whole result on a cleared screen (rows 1 to 23 with the tuning
// slug, 1 to 19 without); the menu bar goes under it afterwards.
void ShowResults(console::StatementIo& io, const PotcoreState& s);

}  // namespace potcore
