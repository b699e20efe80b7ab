// The view window's input, command and sync messages: each becomes a call on the window's
// view, with an entry and an exit line for the log.
#include "api/render2d/VWnd.h"

#include "api/config/VStateVariablesManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VView.h"
#include "base/Process.h"
#include "ui/CmdUI.h"
#include "ui/User.h"

#include <chrono>
#include <thread>

namespace vwnd_input {

constexpr unsigned int kFrameStep = 10002;
constexpr unsigned int kImageOffset = 10419;
constexpr unsigned int kFrameOfImage = 31061;

IVLayoutManager* Layout()
{
    return GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
}

CString PointText(UINT flags, CPoint point)
{
    CString text;
    text.Format(L"Start - nFlags[%d] point[%d,%d]", static_cast<int>(flags), point.x, point.y);
    return text;
}

bool IsEditControl(HWND window)
{
    wchar_t name[64] = {};
    if (window == nullptr || ::GetClassNameW(window, name, 64) == 0)
        return false;
    const CString cls(name);
    return cls.CompareNoCase(L"Edit") == 0 || cls.Find(L"RichEdit") == 0 || cls.CompareNoCase(L"RICHEDIT") == 0;
}

void PauseForOrder()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace vwnd_input

void CVWnd::Log(LPCWSTR where, LPCWSTR text)
{
    if (auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager))
        log->WriteLog(4, 2, L"CVWnd", where, text);
}

void CVWnd::ButtonDown(LPCWSTR where, UINT flags, CPoint point)
{
    Log(where, vwnd_input::PointText(flags, point));
    if (::GetFocus() != m_hWnd)
        SetFocus();
    SetCapture();
    if (CVView* view = GetView()) {
        POINT viewPoint = ToViewPoint(point);
        view->StartDragging(flags, &viewPoint);
    }
    Log(where, L"End");
    Default();
}

void CVWnd::OnLButtonDown(UINT flags, CPoint point)
{
    ButtonDown(L"OnLButtonDown", flags, point);
}

void CVWnd::OnRButtonDown(UINT flags, CPoint point)
{
    ButtonDown(L"OnRButtonDown", flags, point);
}

void CVWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    Log(L"OnLButtonDblClk", vwnd_input::PointText(flags, point));
    m_doubleClick = 1;
    if (CVView* view = GetView())
        view->DClick(flags, ToViewPoint(point));
    Log(L"OnLButtonDblClk", L"End");
    Default();
}

void CVWnd::ReleaseOwnCapture()
{
    if (::GetCapture() != m_hWnd)
        return;
    m_releasingCapture = 1;
    ::ReleaseCapture();
    m_releasingCapture = 0;
}

void CVWnd::OnCaptureChanged(CWnd*)
{
    // Another window took the mouse in the middle of a drag: no release will come here.
    if (m_releasingCapture == 0)
        if (CVView* view = GetView())
            view->CaptureLost();
    Default();
}

void CVWnd::OnLButtonUp(UINT flags, CPoint point)
{
    Log(L"OnLButtonUp", vwnd_input::PointText(flags, point));
    ReleaseOwnCapture();
    CVView* view = GetView();
    POINT viewPoint = ToViewPoint(point);
    const int result = view != nullptr ? view->EndDragging(flags | MK_LBUTTON, &viewPoint) : 0;
    m_doubleClick = 0;
    if (result != 2) {
        auto* states = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
        DWORD group = 0;
        DWORD tool = 0;
        if (states != nullptr)
            states->GetParam(1, &group, &tool);
        if (group == 10100 && (tool == 10141 || tool == 10142 || tool == 10143 || tool == 10156)) {
            auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
            auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
            auto* captures = GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
            IVData* data = relations != nullptr ? relations->GetData(this, 0) : nullptr;
            CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr;
            const CString function = container != nullptr ? container->GetDedicatedFunction() : CString();
            if (data == nullptr || container == nullptr || captures == nullptr ||
                !captures->IsAcceptableFunction(function))
                return;
            if (IVLayoutManager* layout = vwnd_input::Layout())
                layout->DoCommand(corbant::kLayoutCapture, &tool, const_cast<CString*>(&function), nullptr);
        }
    }
    Log(L"OnLButtonUp", L"End");
    Default();
}

void CVWnd::OnRButtonUp(UINT flags, CPoint point)
{
    Log(L"OnRButtonUp", vwnd_input::PointText(flags, point));
    ReleaseOwnCapture();
    const HWND self = m_hWnd;
    if (CVView* view = GetView()) {
        POINT viewPoint = ToViewPoint(point);
        view->EndDragging(flags | MK_RBUTTON, &viewPoint);
    }
    Log(L"OnRButtonUp", L"End");
    // The view may have closed the window from inside its handler.
    if (::IsWindow(self) && m_hWnd == self)
        Default();
}

void CVWnd::OnMButtonDown(UINT flags, CPoint point)
{
    Log(L"OnMButtonDown", vwnd_input::PointText(flags, point));
    if (CVView* view = GetView())
        view->WheelDown(flags, point);
    Log(L"OnMButtonDown", L"End");
    Default();
}

void CVWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (m_trackingLeave == 0) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        track.dwHoverTime = 1;
        m_trackingLeave = ::TrackMouseEvent(&track);
    }
    const HWND focus = ::GetFocus();
    if (focus != m_hWnd && !::IsChild(m_hWnd, focus) && !vwnd_input::IsEditControl(focus)) {
        DWORD process = 0;
        const HWND foreground = ::GetForegroundWindow();
        if (foreground != nullptr) {
            ::GetWindowThreadProcessId(foreground, &process);
            if (process == static_cast<DWORD>(::GetCurrentProcessId()))
                SetFocus();
        }
    }
    if (CVView* view = GetView()) {
        POINT viewPoint = ToViewPoint(point);
        view->Dragging(m_doubleClick != 0 ? flags + 128 : flags, &viewPoint);
    }
    Default();
}

void CVWnd::OnMouseLeave()
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (IVLayoutManager* layout = vwnd_input::Layout())
        layout->DoCommand(corbant::kLayoutActivateMonitor, nullptr, &cursor, nullptr);
    m_trackingLeave = 0;
    if (CVView* view = GetView())
        view->Leave();
}

BOOL CVWnd::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    CString text;
    text.Format(L"Start - nFlags[%d] zDelta[%d] point[%d,%d]", static_cast<int>(flags), static_cast<int>(delta),
                point.x, point.y);
    Log(L"OnMouseWheel", text);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (::PtInRect(&m_viewArea, cursor)) {
        const HWND focus = ::GetFocus();
        const bool childEdit = ::IsChild(m_hWnd, focus) && vwnd_input::IsEditControl(focus);
        if (focus != m_hWnd && !childEdit)
            SetFocus();
        if (CVView* view = GetView())
            view->Wheel(flags, delta, CPoint(cursor));
    }
    Log(L"OnMouseWheel", L"End");
    return static_cast<BOOL>(Default());
}

int CVWnd::ProcessKeyDown(UINT key, UINT repeat, UINT flags, UINT lastKey)
{
    CString text;
    text.Format(L"Start - nChar[%d] nRepCnt[%d] nFlags[%d]", static_cast<int>(key), static_cast<int>(repeat),
                static_cast<int>(flags));
    const wchar_t* where = lastKey == 145 ? L"OnKeyDown" : L"OnSysKeyDown";
    Log(where, text);
    BYTE keys[256] = {};
    const BOOL read = ::GetKeyboardState(keys);
    if (read) {
        unsigned int modifiers = 0;
        if ((keys[VK_SHIFT] | keys[VK_LSHIFT] | keys[VK_RSHIFT]) & 0x80)
            modifiers |= 4;
        if ((keys[VK_CONTROL] | keys[VK_LCONTROL] | keys[VK_RCONTROL]) & 0x80)
            modifiers |= 2;
        if ((keys[VK_MENU] | keys[VK_LMENU] | keys[VK_RMENU]) & 0x80)
            modifiers |= 1;
        if ((key >= 8 && key <= 15) || (key >= 19 && key <= lastKey)) {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            ScreenToClient(&cursor);
            CVView* view = GetView();
            if (view != nullptr && ::PtInRect(&m_viewArea, cursor))
                view->KeyDown((modifiers << 16) | (key & 0xFFFF), repeat, flags, CPoint(cursor));
        }
    }
    Log(where, L"End");
    return read ? 1 : 0;
}

void CVWnd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    try {
        ProcessKeyDown(key, repeat, flags, 145);
        Default();
    } catch (...) {
        ZeltoTraceEx(L"OnKeyDown Exception in CVWnd E\n");
    }
}

void CVWnd::OnSysKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (ProcessKeyDown(key, repeat, flags, 135) != 0)
        Default();
}

BOOL CVWnd::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    (void)window;
    (void)hitTest;
    (void)message;
    m_lastCursorId = 0xFFFF;
    if (IVLayoutManager* layout = vwnd_input::Layout()) {
        HWND window = m_hWnd;
        layout->DoCommand(corbant::kLayoutActivateMonitor, &window, nullptr, nullptr);
    }
    return TRUE;
}

void CVWnd::OnCmdExecute(UINT id)
{
    if (CVView* view = GetView())
        view->ProcessCommand(id);
}

void CVWnd::OnCmdUpdate(CCmdUI* cmdUI)
{
    if (CVView* view = GetView())
        view->ProcessCommandUI(cmdUI);
}

LRESULT CVWnd::OnReceiveSyncProcess(WPARAM wParam, LPARAM lParam)
{
    ZeltoTraceEx(L"[ WND ] Received SyncProcess MESSAGE - PARAMID[%d] INFO[%d]\n", static_cast<int>(wParam),
                 static_cast<int>(lParam));
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (relations == nullptr) {
        ZeltoTraceEx(L"[ WND ] Receive Sync Process Error : Can't connect to RelationManager!\n");
        return 0;
    }
    IVParameter* params = relations->GetParamSet(this, 0);
    if (params == nullptr) {
        ZeltoTraceEx(L"[ WND ] Receive Sync Process Error : Can't get ParamSet! RelationID[%d]\n", GetRelationID());
        return 0;
    }
    vwnd_input::PauseForOrder();
    const std::uint64_t id = static_cast<std::uint32_t>(wParam);
    LPARAM value = lParam;
    params->SetParam(id, &value, nullptr);
    const unsigned int paramId = CVParamIDGen::FetchID(id);
    if (paramId == 10002 || paramId == 10021) {
        if (CVFunctionUnit* unit = params->GetParentFU())
            unit->SetValue(corbant::kUnitRefreshCine, nullptr, nullptr);
    }
    return 1;
}

LRESULT CVWnd::OnReceiveFrameSyncProcess(WPARAM wParam, LPARAM lParam)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    IVParameter* params = relations != nullptr ? relations->GetParamSet(this, 0) : nullptr;
    if (params == nullptr)
        return 0;
    vwnd_input::PauseForOrder();
    int step = static_cast<int>(wParam);
    params->SetParam(CVParamIDGen::GenID(CString(), 0, vwnd_input::kFrameStep, -1), &step, nullptr);
    int offset = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, vwnd_input::kImageOffset, -1), &offset, nullptr);
    int frame = static_cast<int>(lParam);
    params->SetParam(CVParamIDGen::GenID(CString(), 0, vwnd_input::kFrameOfImage, offset), &frame, nullptr);
    return 1;
}
