// The built-in core catalogue, its table screen and the standard wire series.
#pragma once

#include <array>

#include "console/console.h"
#include "console/statement_io.h"
#include "potcore/state.h"

namespace potcore {

// The bare copper wire diameters in mm, thickest first.
// clang-format off
inline constexpr std::array<double, 31> WireSeries = {
    0.9,   0.8,   0.71,  0.67, 0.6,   0.56,  0.5,   0.475, 0.45,  0.4,   0.375,
    0.355, 0.335, 0.3,   0.28, 0.25,  0.224, 0.212, 0.2,   0.18,  0.15,  0.14,
    0.125, 0.112, 0.1,   0.09, 0.08,  0.071, 0.063, 0.05,  0.04};
// clang-format on

// Slots 1 to 10 of the catalogue (slot 0 is the own core's and stays empty).
void LoadCatalogue(PotcoreState& s);

// The table of the ten cores, rows 4 to 17 of a freshly cleared screen;
// slot r stands on screen row r + 5. Leaves the cursor at row 18, column 1.
void ShowCatalogue(console::StatementIo& io, const PotcoreState& s);
void ShowCatalogueHeader(console::StatementIo& io);
void CellSeparator(console::StatementIo& io);

}  // namespace potcore
