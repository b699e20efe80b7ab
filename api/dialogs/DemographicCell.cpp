#include "api/dialogs/DemographicCell.h"

#include "Wendril/EXSimpleGrid.h"

bool SDemographicCell::Read(CEXSimpleGrid& grid, std::vector<SDcmFieldInfo>* list)
{
    row = grid.GetCurRow();
    col = grid.GetCurCol();
    const int index = grid.GetCountOfCol() * row + col;
    if (list == nullptr || row < 0 || col < 0 || index >= static_cast<int>(list->size()))
        return false;
    entry = &(*list)[static_cast<size_t>(index)];
    unsigned long data = 0;
    grid.GetTextOfCell(row, col, name);
    grid.GetDataOfCell(row, col, data);
    tag = static_cast<std::uint32_t>(data);
    return true;
}
