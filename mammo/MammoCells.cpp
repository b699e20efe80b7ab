#include "mammo/MammoCells.h"

#include "api/host/MammoLayoutRecord.h"

#include <algorithm>

namespace mammocells {

// The grid's rows, columns per monitor and cell position; false when the cell is not in it.
struct Placement {
    int rows = 1;
    int columnsPerMonitor = 1;
    int row = 0;
    int column = 0;
    int monitor = 0;
};

bool Place(const _MAMMO_LAYOUT_RECORD* record, int cell, int monitors, Placement& placed)
{
    if (record == nullptr || monitors <= 0 || record->Rows <= 0 || record->Columns <= 0 || cell < 0 ||
        cell / record->Columns >= record->Rows)
        return false;
    const int used = std::min(monitors, record->Columns);
    placed.rows = record->Rows;
    placed.columnsPerMonitor = std::max(record->Columns / used, 1);
    placed.row = cell / record->Columns;
    const int column = cell % record->Columns;
    placed.monitor = std::min(column / placed.columnsPerMonitor, used - 1);
    placed.column = std::min(column - placed.monitor * placed.columnsPerMonitor, placed.columnsPerMonitor - 1);
    return true;
}

} // namespace mammocells

namespace zeltomammo {

int CellMonitorOffset(const _MAMMO_LAYOUT_RECORD* record, int cell, int monitors)
{
    mammocells::Placement placed;
    return mammocells::Place(record, cell, monitors, placed) ? placed.monitor : 0;
}

void CellRect(const _MAMMO_LAYOUT_RECORD* record, int cell, int monitors, int rect[4])
{
    if (rect == nullptr)
        return;
    mammocells::Placement placed;
    if (!mammocells::Place(record, cell, monitors, placed)) {
        rect[0] = 0, rect[1] = 0, rect[2] = 100, rect[3] = 100;
        return;
    }
    // In 64 bits: a record's counts may be as large as an int holds.
    const auto hundredths = [](long long position, long long count) {
        return static_cast<int>(position * 100 / count);
    };
    rect[0] = hundredths(placed.column, placed.columnsPerMonitor);
    rect[2] = hundredths(placed.column + 1LL, placed.columnsPerMonitor);
    rect[1] = hundredths(placed.row, placed.rows);
    rect[3] = hundredths(placed.row + 1LL, placed.rows);
    // A grid finer than a hundredth would give empty cells: each keeps one at least.
    rect[2] = std::clamp(std::max(rect[2], rect[0] + 1), 1, 100);
    rect[0] = std::min(rect[0], rect[2] - 1);
    rect[3] = std::clamp(std::max(rect[3], rect[1] + 1), 1, 100);
    rect[1] = std::min(rect[1], rect[3] - 1);
}

} // namespace zeltomammo
