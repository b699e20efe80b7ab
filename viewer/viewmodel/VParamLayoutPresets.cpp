#include "viewer/viewmodel/VParamLayout.h"

namespace vparamlayoutpresets {

// The regular grid: edge k of n at k * scale / n, truncated, the last edge at scale.
// The cells of a preset are in thousandths of the layout.
constexpr int kCellScale = 1000;

std::vector<RECT> GridCells(int rows, int columns, int scale)
{
    std::vector<RECT> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            cells.push_back(
                RECT{c * scale / columns, r * scale / rows, (c + 1) * scale / columns, (r + 1) * scale / rows});
    return cells;
}

CString GridName(int rows, int columns)
{
    CString name;
    name.Format(L"%d X %d", rows, columns);
    return name;
}

CString PresetLookupName(CString name)
{
    return name.CompareNoCase(L"Worklist") == 0 ? CString(L"1 X 1") : name;
}

bool InRange(int index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

} // namespace vparamlayoutpresets

void CVParamLayout::FillPresetTables()
{
    using vparamlayoutpresets::GridCells;
    using vparamlayoutpresets::GridName;
    using vparamlayoutpresets::kCellScale;
    static const int kISGrids[][2] = {{1, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}, {3, 4}, {2, 1}, {3, 1}, {1, 2},
                                      {1, 3}, {4, 1}, {1, 4}, {4, 4}, {2, 4}, {4, 2}, {4, 3}, {4, 5}};
    _ISPRESETINFO automatic;
    automatic.Name = L"%%%%AutoLayout%%%%";
    automatic.Cells = GridCells(1, 1, kCellScale);
    m_isPresets.push_back(automatic);
    for (const auto& grid : kISGrids) {
        _ISPRESETINFO preset;
        preset.Name = GridName(grid[0], grid[1]);
        preset.Rows = grid[0];
        preset.Columns = grid[1];
        preset.Cells = GridCells(grid[0], grid[1], kCellScale);
        m_isPresets.push_back(preset);
    }
    static const int kDSGrids[][2] = {{1, 1}, {2, 2}, {3, 2}, {3, 3}, {2, 1}, {3, 1}, {1, 2}, {1, 3}, {4, 1}};
    for (const auto& grid : kDSGrids) {
        _DSPRESETINFO preset;
        preset.Name = GridName(grid[0], grid[1]);
        preset.Cells = GridCells(grid[0], grid[1], 100);
        preset.CellFUNames.assign(preset.Cells.size(), CString());
        preset.CellFUNames.front() = L"2D";
        m_dsPresets.push_back(preset);
    }
    m_nBuiltInDSPresetCount = static_cast<int>(m_dsPresets.size());
}

CString CVParamLayout::GetISPresetName(int index) const
{
    return vparamlayoutpresets::InRange(index, m_isPresets.size()) ? m_isPresets[static_cast<size_t>(index)].Name
                                                                   : CString();
}

int CVParamLayout::FindISPreset(CString name) const
{
    name = vparamlayoutpresets::PresetLookupName(name);
    for (size_t i = 0; i < m_isPresets.size(); ++i)
        if (m_isPresets[i].Name.CompareNoCase(name) == 0)
            return static_cast<int>(i);
    return -1;
}

int CVParamLayout::GetISPresetRects(CString name, std::vector<RECT>& cells) const
{
    cells.clear();
    const int index = FindISPreset(name);
    if (index >= 0)
        cells = m_isPresets[static_cast<size_t>(index)].Cells;
    return 1;
}

int CVParamLayout::GetISPresetCellCount(CString name) const
{
    const int index = FindISPreset(name);
    return index >= 0 ? static_cast<int>(m_isPresets[static_cast<size_t>(index)].Cells.size()) : 0;
}

std::pair<int, int> CVParamLayout::GetISPresetXY(int index) const
{
    if (!vparamlayoutpresets::InRange(index, m_isPresets.size()))
        return {1, 1};
    const _ISPRESETINFO& preset = m_isPresets[static_cast<size_t>(index)];
    return {preset.Rows, preset.Columns};
}

std::pair<int, int> CVParamLayout::GetISPresetCellXY(int index) const
{
    if (!vparamlayoutpresets::InRange(index, m_isPresets.size()))
        return {1, 1};
    const _ISPRESETINFO& preset = m_isPresets[static_cast<size_t>(index)];
    return {preset.CellRows, preset.CellColumns};
}

int CVParamLayout::SnapToISPresetCell(CString name, double* x, double* y) const
{
    if (x == nullptr || y == nullptr || name.IsEmpty())
        return 0;
    std::vector<RECT> cells;
    GetISPresetRects(name, cells);
    int snappedX = static_cast<int>(*x * 1000.0);
    int snappedY = static_cast<int>(*y * 1000.0);
    bool doneX = false;
    bool doneY = false;
    for (const RECT& cell : cells) {
        const int width = cell.right - cell.left;
        const int height = cell.bottom - cell.top;
        if (width == 0 || height == 0)
            continue;
        if (!doneX) {
            if (snappedX >= cell.left && snappedX < cell.left + width / 2) {
                snappedX = cell.left;
                doneX = true;
            } else if (cell.right >= snappedX) {
                snappedX = cell.right;
                doneX = true;
            }
        }
        if (!doneY) {
            if (snappedY >= cell.top && snappedY < cell.top + height / 2) {
                snappedY = cell.top;
                doneY = true;
            } else if (cell.bottom >= snappedY) {
                snappedY = cell.bottom;
                doneY = true;
            }
        }
        if (doneX && doneY) {
            *x = snappedX / 1000.0;
            *y = snappedY / 1000.0;
            break;
        }
    }
    return 0;
}

_DSPRESETINFO CVParamLayout::GetDSPresetByName(CString name) const
{
    for (const _DSPRESETINFO& preset : m_dsPresets)
        if (preset.Name.CompareNoCase(name) == 0) {
            _DSPRESETINFO copy = preset;
            copy.Name.MakeUpper();
            return copy;
        }
    return _DSPRESETINFO();
}

_DSPRESETINFO CVParamLayout::GetDSPresetAt(int index) const
{
    return vparamlayoutpresets::InRange(index, m_dsPresets.size()) ? m_dsPresets[static_cast<size_t>(index)]
                                                                   : _DSPRESETINFO();
}

void CVParamLayout::InitStudyTypeLayouts()
{
    m_studyTypes.push_back({L"CT/MR CARDIAC IMAGING", L"1 X 2", L"2 X 1"});
    m_studyTypes.push_back({L"MULTI-STACK SPINE IMAGING", L"1 X 2", L"2 X 1"});
}

CString CVParamLayout::GetStudyTypeName(int index) const
{
    return vparamlayoutpresets::InRange(index, m_studyTypes.size()) ? m_studyTypes[static_cast<size_t>(index)].StudyType
                                                                    : CString();
}

CString CVParamLayout::GetStudyTypeISLayout(CString studyType) const
{
    for (const _ENHANCED_DICOM_INFO& row : m_studyTypes)
        if (row.StudyType == studyType)
            return row.ISLayout;
    return CString();
}

int CVParamLayout::GetStudyTypeISRects(CString studyType, std::vector<RECT>& cells) const
{
    const CString layout = GetStudyTypeISLayout(studyType);
    for (const _ISPRESETINFO& preset : m_isPresets)
        if (preset.Name.CompareNoCase(layout) == 0) {
            cells.insert(cells.end(), preset.Cells.begin(), preset.Cells.end());
            break;
        }
    return 1;
}
