// Menu key "2": the catalogue data of a core of one of the known sizes,
// typed in by the user.
#pragma once

#include "console/console.h"
#include "console/statement_io.h"
#include "potcore/program.h"
#include "potcore/state.h"

namespace potcore {

// The entry on a cleared screen, then the design dialog from its inductance
// question; returns where the design ended.
Next OwnCoreEntry(console::StatementIo& io, PotcoreState& s);

}  // namespace potcore
