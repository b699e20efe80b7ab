// The cells of a mammography layout record as the stand-in places them: the grid's columns
// shared out evenly among the monitors used, each cell its row and column strip of its monitor.
// Whatever the record holds, the answers stay on the monitors used and inside 0 to 100 with
// right above left and bottom below top.
#pragma once

struct _MAMMO_LAYOUT_RECORD;

namespace zeltomammo {

// Offset of cell k's monitor from the first of the monitors used: 0 to monitors - 1, 0 for a
// cell or record it cannot place.
int CellMonitorOffset(const _MAMMO_LAYOUT_RECORD* record, int cell, int monitors);
// Cell k's rectangle on its monitor in hundredths (left, top, right, bottom); the whole
// monitor for a cell or record it cannot place.
void CellRect(const _MAMMO_LAYOUT_RECORD* record, int cell, int monitors, int rect[4]);

} // namespace zeltomammo
