#include "api/render2d/VWndScrollBarControl.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

namespace vwndscrollbar {

constexpr unsigned int kScrollPosition = 11050;
constexpr unsigned int kScrollCount = 11051;
constexpr COLORREF kFill = RGB(89, 91, 111);

IVParameter* ScrollParameters(CVView* view)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    return relations != nullptr && view != nullptr ? relations->GetParamSet(view, 0) : nullptr;
}

} // namespace vwndscrollbar

CVWndScrollBarControl::CVWndScrollBarControl(CVView* view, int parameterIndex)
    : m_view(view), m_parameterIndex(parameterIndex)
{
}

int CVWndScrollBarControl::PageOf(int count)
{
    return count <= 2 ? 1 : 1 / (count - 1);
}

bool CVWndScrollBarControl::ReadParam(unsigned int id, int& value) const
{
    IVParameter* params = vwndscrollbar::ScrollParameters(m_view);
    if (params == nullptr)
        return false;
    int read = value;
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, id, m_parameterIndex), &read, nullptr) == -1)
        return false;
    value = read;
    return true;
}

void CVWndScrollBarControl::ResetScrollBar()
{
    int position = m_position;
    int count = m_count;
    if (!ReadParam(vwndscrollbar::kScrollPosition, position) || !ReadParam(vwndscrollbar::kScrollCount, count))
        return;
    m_position = position;
    m_count = count;
    if (GetSafeHwnd() == nullptr)
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    info.nMin = 0;
    info.nMax = m_count;
    info.nPos = m_position;
    info.nPage = static_cast<UINT>(PageOf(m_count));
    SetScrollInfo(SB_VERT, &info, TRUE);
}

void CVWndScrollBarControl::UpdateScrollBar()
{
    int position = m_position;
    if (!ReadParam(vwndscrollbar::kScrollPosition, position))
        return;
    m_position = position;
    if (GetSafeHwnd() != nullptr)
        SetScrollPos(SB_VERT, m_position, TRUE);
}

void CVWndScrollBarControl::OnVScroll(int code)
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    if (GetSafeHwnd() != nullptr)
        GetScrollInfo(SB_VERT, &info, SIF_ALL);
    int next = 0;
    switch (code) {
    case SB_LINEUP: next = m_position - 1; break;
    case SB_LINEDOWN: next = m_position + 1; break;
    case SB_THUMBTRACK: next = info.nTrackPos; break;
    default: return;
    }
    if (next < 0 || next >= m_count)
        return;
    m_position = next;
    if (GetSafeHwnd() != nullptr)
        SetScrollPos(SB_VERT, m_position, TRUE);
    IVParameter* params = vwndscrollbar::ScrollParameters(m_view);
    if (params == nullptr)
        return;
    CString name;
    if (m_view != nullptr)
        m_view->GetFUName(name);
    params->SetParam(CVParamIDGen::GenID(name, 0, vwndscrollbar::kScrollPosition, m_parameterIndex), &m_position,
                     nullptr);
}

BOOL CVWndScrollBarControl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT answer = 0;
    switch (message) {
    case WM_CREATE: {
        CWnd::OnWndMsg(message, wParam, lParam, &answer);
        if (answer == -1)
            break;
        ModifyStyle(0, WS_CLIPSIBLINGS | WS_VSCROLL);
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        info.nMin = 0;
        info.nMax = 10;
        info.nPage = 50;
        info.nPos = 1;
        info.nTrackPos = 3;
        SetScrollInfo(SB_VERT, &info, TRUE);
        answer = 2;
        break;
    }
    case WM_VSCROLL: OnVScroll(LOWORD(wParam)); break;
    case WM_NCMOUSEMOVE:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    case WM_PAINT: {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, std::max(1, client.Width()), std::max(1, client.Height()));
        const CSelectedObject bitmapScope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
        memory.FillSolidRect(&client, vwndscrollbar::kFill);
        dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
        break;
    }
    default: return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
    if (result != nullptr)
        *result = answer;
    return TRUE;
}
