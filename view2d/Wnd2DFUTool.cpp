#include "view2d/Wnd2DFUTool.h"

int CVWnd2DFUTool::Process(int command, void* value, void* extra)
{
    const int* pair = static_cast<const int*>(value);
    switch (command) {
    case 1001:
        if (pair == nullptr || m_singleCell != 0)
            return 0;
        m_rows = pair[0];
        m_cols = pair[1];
        return 2;
    case 1008:
        if (pair == nullptr)
            return 0;
        m_rows = pair[0];
        m_cols = pair[1];
        m_singleCell = extra != nullptr ? *static_cast<const int*>(extra) : 0;
        return 2;
    case 1016:
        m_display = m_display != 0 ? 0 : 1;
        return 2;
    default:
        return 0;
    }
}

void CVWnd2DFUTool::GetLayout(int& rows, int& cols) const
{
    rows = m_rows;
    cols = m_cols;
}

BOOL CVWnd2DFUTool::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == kChangeCellLayout) {
        if (lParam >= 1 && lParam <= 10)
            m_chosenLayout = static_cast<int>(lParam);
        if (result != nullptr)
            *result = 0;
        return TRUE;
    }
    return CVWndFUToolBase::OnWndMsg(message, wParam, lParam, result);
}
