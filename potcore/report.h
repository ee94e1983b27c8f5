// Menu key "3": the printed report of the current design.
#pragma once

#include "console/console.h"
#include "potcore/state.h"

namespace potcore {

// Asks to switch the printer on, waits for RETURN and sends the report; a
// printer that cannot take it gets a message screen instead. The design is
// left unchanged; the caller shows the results screen again afterwards.
void PrintReport(console::Console& con, const PotcoreState& s);

}  // namespace potcore
