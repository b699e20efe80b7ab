// The layout parameter's reading of the configured preset sequence: the names offered in the
// toolbox's layout list and the user-defined grids.
#include "viewer/viewmodel/VParamLayout.h"

#include "api/host/XmlHelpers.h"
#include "xml/XMLDOMNodeList.h"

#include <cwchar>
#include <tuple>

namespace vparamlayoutuserpresets {

std::vector<CString> SplitAtBars(const CString& text)
{
    std::vector<CString> pieces;
    int start = 0;
    while (start < text.GetLength()) {
        int bar = text.Find(L'|', start);
        if (bar < 0)
            bar = text.GetLength();
        pieces.push_back(text.Mid(start, bar - start));
        start = bar + 1;
    }
    return pieces;
}

// One digit from each end of "R X C": a number that is not positive counts as 1, so "10 X 12"
// reads as 1 and 2.
std::pair<int, int> ReadGrid(const CString& text)
{
    const auto digit = [](const CString& one) {
        const long value = std::wcstol(one.GetString(), nullptr, 10);
        return value > 0 ? static_cast<int>(value) : 1;
    };
    if (text.IsEmpty())
        return {1, 1};
    return {digit(text.Left(1)), digit(text.Right(1))};
}

// "left,top,right,bottom" in thousandths; false without three commas or for an empty cell.
bool ReadCell(const CString& text, RECT& cell)
{
    LONG values[4] = {0, 0, 0, 0};
    int start = 0;
    for (int i = 0; i < 4; ++i) {
        const int comma = i < 3 ? text.Find(L',', start) : text.GetLength();
        if (comma < 0)
            return false;
        values[i] = static_cast<LONG>(std::wcstol(text.Mid(start, comma - start).GetString(), nullptr, 10));
        start = comma + 1;
    }
    cell = RECT{values[0], values[1], values[2], values[3]};
    return cell.right - cell.left > 0 && cell.bottom - cell.top > 0;
}

template <class T> bool InList(int index, const std::vector<T>& list)
{
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

} // namespace vparamlayoutuserpresets

void CVParamLayout::ReadISPresetSequence(IXMLDOMNodePtr node)
{
    using namespace vparamlayoutuserpresets;
    m_userISPresets.clear();
    m_selectedISPresets.clear();
    m_selectedUserISPresets.clear();
    if (!node)
        return;
    IXMLDOMNodeListPtr presets = SelectNodes(node, L"User_Define_Preset/Presets");
    for (long i = 0; presets && i < presets->Getlength(); ++i) {
        IXMLDOMNodePtr element = presets->Getitem(i);
        _ISPRESETINFO preset;
        preset.Name = GetAttributeText(element, L"Preset_Layout");
        std::tie(preset.Rows, preset.Columns) = ReadGrid(GetAttributeText(element, L"Preset_XY"));
        std::tie(preset.CellRows, preset.CellColumns) = ReadGrid(GetAttributeText(element, L"Cell_XY"));
        IXMLDOMNodeListPtr cells = SelectNodes(element, L"Preset_Ratio");
        for (long c = 0; cells && c < cells->Getlength(); ++c) {
            RECT cell{};
            if (ReadCell(GetNodeText(cells->Getitem(c)), cell))
                preset.Cells.push_back(cell);
        }
        if (!preset.Name.IsEmpty())
            m_userISPresets.push_back(preset);
    }
    m_selectedISPresets = SplitAtBars(GetNodeText(SelectSingleNode(node, L"Selected_preset/Default")));
    m_selectedUserISPresets = SplitAtBars(GetNodeText(SelectSingleNode(node, L"Selected_preset/UserDefine")));
}

CString CVParamLayout::GetISPresetListItem(int index) const
{
    return vparamlayoutuserpresets::InList(index, m_selectedISPresets) ? m_selectedISPresets[static_cast<size_t>(index)]
                                                                        : CString();
}

CString CVParamLayout::GetDSPresetListItem(int index) const
{
    return vparamlayoutuserpresets::InList(index, m_selectedUserISPresets)
               ? m_selectedUserISPresets[static_cast<size_t>(index)]
               : CString();
}

int CVParamLayout::FindUserISPreset(CString name) const
{
    if (name.IsEmpty())
        return -1;
    for (size_t i = 0; i < m_userISPresets.size(); ++i)
        if (m_userISPresets[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

std::pair<int, int> CVParamLayout::GetUserISPresetXY(int index) const
{
    if (!vparamlayoutuserpresets::InList(index, m_userISPresets))
        return {1, 1};
    const _ISPRESETINFO& preset = m_userISPresets[static_cast<size_t>(index)];
    return {preset.Rows, preset.Columns};
}

std::pair<int, int> CVParamLayout::GetUserISPresetCellXY(int index) const
{
    if (!vparamlayoutuserpresets::InList(index, m_userISPresets))
        return {1, 1};
    const _ISPRESETINFO& preset = m_userISPresets[static_cast<size_t>(index)];
    return {preset.CellRows, preset.CellColumns};
}
