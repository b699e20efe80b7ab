#include "viewer/module/VWndVMToolBar.h"

#include "ui/PaintDC.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

BEGIN_MESSAGE_MAP(CVWndVMToolBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CVWndVMToolBar::CVWndVMToolBar(CVVirtualMonitor* monitor) : m_pMonitor(monitor) {}

CVWndVMToolBar::~CVWndVMToolBar()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVWndVMToolBar::Create(LPCWSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr)
        return FALSE;
    return CreateEx(0, AfxRegisterWndClass(0), name, style, rect, parent, id);
}

void CVWndVMToolBar::Update(int flags)
{
    if ((flags & 1) != 0)
        ++m_nExamRebuilds;
    if ((flags & 4) != 0)
        UpdateStudyItem(4, CString(), CString());
}

void CVWndVMToolBar::UpdateStudyItem(int code, CString studyUID, CString seriesKey)
{
    if ((code & 1) != 0)
        ++m_nExamRebuilds;
    if (studyUID.IsEmpty() && m_pMonitor != nullptr) {
        CString sequence;
        CString dimension;
        m_pMonitor->GetImageSetKeys(studyUID, seriesKey, sequence, dimension);
    }
    m_strStudyText = studyUID;
    m_strSeriesText = seriesKey;
}

void CVWndVMToolBar::FillSequenceList(CString sequenceUID)
{
    m_strSequence = sequenceUID;
}

void CVWndVMToolBar::StepSeriesBox(int forward)
{
    m_nSeriesStep += forward != 0 ? 1 : -1;
}

void CVWndVMToolBar::StepSeriesList(int forward)
{
    m_nSeriesStep += forward != 0 ? 1 : -1;
}

void CVWndVMToolBar::ClosePopupsOutside(int x, int y)
{
    // The toolbar opens no pop-up list of its own yet.
    (void)x;
    (void)y;
}

void CVWndVMToolBar::SetActiveTheme(int active)
{
    m_bActive = active != 0 ? 1 : 0;
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

void CVWndVMToolBar::UpdateOptionalPart()
{
    int shown = 1;
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
        layout->GetParam(CVParamLayout::kPresetBoxes, &shown, nullptr);
    m_bOptionalPart = shown != 0 ? 1 : 0;
    if (GetSafeHwnd() != nullptr)
        RedrawWindow();
}

void CVWndVMToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_bActive != 0 ? kActiveColour : kInactiveColour);
}
