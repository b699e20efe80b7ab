#include "viewer/viewmodel/VParamLayout.h"

#include <cwchar>

namespace vparamlayout {

// "R X C" with one or two digits each side; false otherwise.
bool ParseGrid(CString name, int& rows, int& columns)
{
    name.Trim();
    if (name == L"Worklist")
        name = L"1 X 1";
    const int cross = name.Find(L'X');
    if (cross <= 0)
        return false;
    CString left = name.Left(cross);
    CString right = name.Mid(cross + 1);
    left.Trim();
    right.Trim();
    if (left.IsEmpty() || right.IsEmpty() || left.GetLength() > 2 || right.GetLength() > 2)
        return false;
    for (const CString* part : {&left, &right})
        for (int i = 0; i < part->GetLength(); ++i)
            if ((*part)[i] < L'0' || (*part)[i] > L'9')
                return false;
    rows = static_cast<int>(std::wcstol(left.GetString(), nullptr, 10));
    columns = static_cast<int>(std::wcstol(right.GetString(), nullptr, 10));
    return rows > 0 && columns > 0;
}

} // namespace vparamlayout

CVParamLayout::CVParamLayout()
{
    m_values[{kActiveVirtualMonitor, 0}] = -1;
    m_values[{kThumbnailBarShown, 0}] = 1;
}

int CVParamLayout::IntValue(ULONGLONG id, int index) const
{
    const auto found = m_values.find({id, index});
    if (found != m_values.end())
        return found->second;
    return id == kExpandedVirtualMonitor ? -1 : 0;
}

int CVParamLayout::GetParam(ULONGLONG id, int, void* first, void* second)
{
    const int index = second != nullptr ? *static_cast<int*>(second) : 0;
    switch (id) {
    case kMonitorRect:
    case kFrameArea: {
        const auto found = m_rects.find({id, index});
        if (first == nullptr || found == m_rects.end())
            return 0;
        *static_cast<RECT*>(first) = found->second;
        return 1;
    }
    case kISLayoutName:
        if (first != nullptr)
            *static_cast<CString*>(first) = GetISLayoutName(index);
        return 1;
    case kVirtualMonitorCount:
        if (first != nullptr)
            *static_cast<int*>(first) = static_cast<int>(m_panes.size());
        return 1;
    case kPanes:
        if (first == nullptr || index < 0 || index >= static_cast<int>(m_panes.size()))
            return 0;
        *static_cast<CArrayWindowPane*>(first) = m_panes[static_cast<size_t>(index)];
        return 1;
    case kPaneCount:
        if (first == nullptr)
            return 0;
        *static_cast<int*>(first) =
            index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(index)].GetSize() : 0;
        return 1;
    case kPaneRecord:
        if (first == nullptr)
            return 0;
        for (const CArrayWindowPane& panes : m_panes)
            for (int i = 0; i < panes.GetSize(); ++i)
                if (panes.GetAt(i).Index == index) {
                    *static_cast<_WINDOWPANE_INFO*>(first) = panes.GetAt(i);
                    return 1;
                }
        return 0;
    case kActiveVirtualMonitor:
    case kCrossLink:
    case kThumbnailBarShown:
    case kVMTitlebars:
    case kPresetBoxes:
    case kViewTitlebars:
    case kLaidOutMonitor:
        if (first != nullptr)
            *static_cast<int*>(first) = IntValue(id, 0);
        return 1;
    default:
        if (first != nullptr)
            *static_cast<int*>(first) = IntValue(id, index);
        return 1;
    }
}

int CVParamLayout::SetParam(ULONGLONG id, int, void* first, void* second)
{
    const int index = second != nullptr ? *static_cast<int*>(second) : 0;
    switch (id) {
    case kMonitorRect:
    case kFrameArea:
        if (first == nullptr)
            return 0;
        m_rects[{id, index}] = *static_cast<RECT*>(first);
        return 1;
    case kISLayoutName: {
        if (first == nullptr)
            return 0;
        const CString name = *static_cast<CString*>(first);
        if (index < 0)
            m_layoutNames.push_back(name);
        else {
            if (index >= static_cast<int>(m_layoutNames.size()))
                m_layoutNames.resize(static_cast<size_t>(index) + 1, L"1 X 1");
            m_layoutNames[static_cast<size_t>(index)] = name;
        }
        return 1;
    }
    case kVirtualMonitorCount:
        if (first == nullptr || *static_cast<int*>(first) < 0)
            return 0;
        m_panes.assign(static_cast<size_t>(*static_cast<int*>(first)), CArrayWindowPane());
        return 1;
    case kAppendVirtualMonitor:
        m_panes.emplace_back();
        return 1;
    case kAddPane: {
        if (first == nullptr)
            return 0;
        const auto* pane = static_cast<const _WINDOWPANE_INFO*>(first);
        if (pane->ImageSetIndex < 0)
            return 0;
        if (pane->ImageSetIndex >= static_cast<int>(m_panes.size()))
            m_panes.resize(static_cast<size_t>(pane->ImageSetIndex) + 1);
        m_panes[static_cast<size_t>(pane->ImageSetIndex)].Add(*pane);
        return 1;
    }
    case kActiveVirtualMonitor:
    case kCrossLink:
    case kThumbnailBarShown:
    case kVMTitlebars:
    case kPresetBoxes:
    case kViewTitlebars:
    case kLaidOutMonitor:
        if (first == nullptr)
            return 0;
        m_values[{id, 0}] = *static_cast<int*>(first);
        return 1;
    default:
        if (first == nullptr)
            return 0;
        m_values[{id, index}] = *static_cast<int*>(first);
        return 1;
    }
}

bool CVParamLayout::GetISPresetRects(CString name, std::vector<RECT>& cells) const
{
    cells.clear();
    int rows = 0;
    int columns = 0;
    if (!vparamlayout::ParseGrid(name, rows, columns))
        return false;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            RECT cell;
            cell.left = c * 1000 / columns;
            cell.right = (c + 1) * 1000 / columns;
            cell.top = r * 1000 / rows;
            cell.bottom = (r + 1) * 1000 / rows;
            cells.push_back(cell);
        }
    return true;
}

int CVParamLayout::GetISPresetCellCount(CString name) const
{
    std::vector<RECT> cells;
    return GetISPresetRects(name, cells) ? static_cast<int>(cells.size()) : 0;
}

CString CVParamLayout::GetISLayoutName(int monitor) const
{
    return monitor >= 0 && monitor < static_cast<int>(m_layoutNames.size()) ? m_layoutNames[static_cast<size_t>(monitor)]
                                                                              : CString();
}

void CVParamLayout::ResetImageSets()
{
    m_panes.clear();
    m_values[{kActiveVirtualMonitor, 0}] = -1;
}
