/*
 * Runs the tool strip of one virtual monitor: a title, Study and Series buttons with their popup
 * lists, a Scout toggle and a sequence box. Updates start from the image set keys the monitor
 * reports; these are looked up in the data manager and become the title, the list rows and the
 * check marks. CheckStudyChange leaves its verdict in m_bKeepStudyList and m_bSeriesUnchanged,
 * which UpdateStudyItem reads right after to refill as little as possible. A chosen sequence
 * travels back to the monitor. OnCreate makes the children, RecalcLayout places them from the
 * right edge leftwards, and OnDestroy frees them.
 */
#include "viewer/module/VWndVMToolBar.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/XTooltipWnd.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/PaintDC.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/StudyFieldText.h"
#include "api/framework/CorbantEntry.h"
#include "viewer/toolbox/VDlgVMToolbarSeriesList.h"
#include "viewer/toolbox/VDlgVMToolbarStudyList.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/ToolboxNoticeIds.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CVWndVMToolBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED(CVWndVMToolBar::kStudyButton, OnStudyClicked)
    ON_BN_CLICKED(CVWndVMToolBar::kSeriesButton, OnSeriesClicked)
    ON_BN_CLICKED(CVWndVMToolBar::kScoutToggle, OnToggleClicked)
    ON_CBN_SELCHANGE(CVWndVMToolBar::kSequenceBox, OnSequenceChosen)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace vwndvmtoolbar {

constexpr UINT kBigButtonTheme = 901000822;
constexpr UINT kActiveButtonTheme = 901000812;
constexpr UINT kToggleTheme = 901000312;
constexpr UINT kComboTheme = 902000322;
constexpr UINT kActiveComboTheme = 902000312;

CEXResMngr* ResourcesAt(CWnd& window)
{
    // The resource manager is picked by the window's centre on the screen. Callers test the result
    // for null and then keep their present themes.
    CRect rect;
    window.GetWindowRect(&rect);
    return static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
}

CVDataStudyInfo* StudyByUID(const CString& uid)
{
    IVDataManager* data = vmonitorlookups::DataManager();
    // An empty UID gives null without a lookup, so callers can pass on keys the monitor left
    // empty.
    return data != nullptr && !uid.IsEmpty() ? data->FindStudyByUID(uid) : nullptr;
}

bool SameText(const CString& a, const CString& b)
{
    return a.CompareNoCase(b) == 0;
}

} // namespace vwndvmtoolbar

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
    // CS_DBLCLKS makes Windows send this window double-click messages; without it the double-click
    // entry in the message map would get none.
    return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), name, style, rect, parent, id);
}

int CVWndVMToolBar::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    // The children start with no size and get their places from RecalcLayout once the toolbar is
    // sized.
    const CRect none(0, 0, 0, 0);
    m_pStudy = std::make_unique<CEXButton>();
    m_pStudy->Create(L"Study", WS_CHILD | WS_VISIBLE | BS_CENTER | BS_VCENTER, none, this, kStudyButton);
    m_pStudy->SetArrange(CEXButton::ARRANGE_ICON_RIGHT);
    m_pSeries = std::make_unique<CEXButton>();
    m_pSeries->Create(L"Series", WS_CHILD | WS_VISIBLE | BS_CENTER | BS_VCENTER, none, this, kSeriesButton);
    m_pSeries->SetArrange(CEXButton::ARRANGE_ICON_RIGHT);
    m_pStudyList = std::make_unique<CVDlgVMToolbarStudyList>(m_pMonitor);
    m_pStudyList->CreateList(this);
    m_pSeriesList = std::make_unique<CVDlgVMToolbarSeriesList>(m_pMonitor);
    m_pSeriesList->CreateList(this);
    m_pSequence = std::make_unique<CEXComboBox>();
    // Created without WS_VISIBLE: the box stays hidden until UpdateSequenceList finds a series
    // with more than one sequence.
    m_pSequence->Create(WS_CHILD | WS_VSCROLL | CBS_HASSTRINGS | CBS_DROPDOWNLIST, none, this, kSequenceBox);
    m_pSequence->SetListColor(RGB(200, 200, 200), RGB(0, 0, 0));
    m_pSequence->UseMouseWheelAtEdit(FALSE);
    m_pSequence->SetBaseToDrop(FALSE);
    m_pToggle = std::make_unique<CEXButton>();
    m_pToggle->Create(L"Scout", WS_CHILD | WS_VISIBLE | BS_PUSHLIKE | BS_AUTOCHECKBOX | BS_CENTER | BS_VCENTER, none,
                      this, kScoutToggle);
    m_nZoom = vmonitorlookups::ZoomPercentOf(GetParent());
    m_pTooltip = std::make_unique<CXTooltipWnd>();
    if (m_pTooltip->Create(this, 0) != FALSE)
        m_pTooltip->SetDelayTime(500, static_cast<UINT>(-1));
    // Comes after the buttons, the sequence box and the toggle exist, because ApplyThemes uses
    // them unchecked.
    ApplyThemes();
    return 0;
}

void CVWndVMToolBar::ApplyThemes()
{
    CEXResMngr* resources = vwndvmtoolbar::ResourcesAt(*this);
    if (resources == nullptr)
        return;
    for (CEXButton* button : {m_pStudy.get(), m_pSeries.get()})
        if (ITheme* theme = resources->GetTheme(vwndvmtoolbar::kBigButtonTheme))
            button->SetTheme(theme);
    if (ITheme* theme = resources->GetTheme(vwndvmtoolbar::kComboTheme)) {
        m_pSequence->SetTheme(theme);
        m_pSequence->SetAutoDroppedWidth(TRUE);
    }
    if (ITheme* theme = resources->GetTheme(vwndvmtoolbar::kToggleTheme))
        m_pToggle->SetTheme(theme);
}

void CVWndVMToolBar::OnDestroy()
{
    // Windows are destroyed first, while each child object is still there to take its last
    // messages, and the objects are freed after that.
    for (CWnd* child :
         std::initializer_list<CWnd*>{m_pTooltip.get(), m_pStudy.get(), m_pSeries.get(), m_pStudyList.get(),
                                      m_pSeriesList.get(), m_pSequence.get(), m_pToggle.get()})
        if (child != nullptr && child->GetSafeHwnd() != nullptr)
            child->DestroyWindow();
    m_pTooltip.reset();
    m_pStudyList.reset();
    m_pSeriesList.reset();
    m_pStudy.reset();
    m_pSeries.reset();
    m_pSequence.reset();
    m_pToggle.reset();
    // Capture is given up only if this toolbar holds it, so a drag in another window is not cut
    // off.
    if (GetCapture() == this)
        ReleaseCapture();
    CWnd::OnDestroy();
}

void CVWndVMToolBar::ButtonRects(int width, int height, int zoom, RECT& series, RECT& study)
{
    series = study = RECT{0, 0, 0, 0};
    if (width <= 0 || height <= 0)
        return;
    // The width is cut in twelfths: Series takes the last one, Study the two before it. Width
    // 1200, height 30 and zoom 150 give Series 1100 to 1200 and Study 900 to 1100, both 45 high. A
    // width below 12 leaves both without width.
    const int unit = width / 12;
    const int high = static_cast<int>(height * (zoom / 100.0));
    series = RECT{width - unit, 0, width, high};
    study = RECT{width - 3 * unit, 0, width - unit, high};
}

void CVWndVMToolBar::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (cx > 0 && cy > 0)
        RecalcLayout();
}

void CVWndVMToolBar::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr || m_pStudy == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    if (width <= 0 || height <= 0)
        return;
    RECT series{}, study{};
    ButtonRects(width, height, m_nZoom, series, study);
    m_pSeries->MoveWindow(&series, TRUE);
    m_pStudy->MoveWindow(&study, TRUE);
    int left = study.left;
    // The variable left moves leftwards from the Study button: the sequence box takes its width
    // only when shown, and the toggle goes directly left of whatever came last. Showing or hiding
    // the box therefore needs a new layout.
    if (m_pSequence->IsWindowVisible() != FALSE) {
        const int v = SequenceBoxWidth(m_nZoom);
        left -= v;
        // For a drop-down list the window height includes the dropped part, hence the extra 300:
        // height 30 at zoom 100 gives 330. The closed field gets its height from the item heights
        // below.
        m_pSequence->MoveWindow(left, 0, v, static_cast<int>((height + 300) * (m_nZoom / 100.0)), TRUE);
        m_pSequence->SetItemHeight(-1, std::max(1, height - 6));
        m_pSequence->SetItemHeight(0, std::max(1, height - 6));
    }
    const int toggle = ToggleWidth(m_nZoom);
    m_pToggle->MoveWindow(left - toggle, 0, toggle, std::max(0, height - 2), TRUE);
    for (CEXButton* button : {m_pStudy.get(), m_pSeries.get()}) {
        CRect rect;
        button->GetClientRect(&rect);
        // What is left of the button's width becomes the gap between caption and icon, which
        // pushes the icon towards the right edge. With width 100, 20 without text and a text of
        // 30, taken is 54 and the gap 46; a Series caption such as S(3) counts 4 more, giving 42.
        // The gap is at least 4.
        int taken = button->GetWidthWithoutText() + std::max(0, button->GetTextWidth()) + 4;
        CString caption;
        button->GetWindowText(caption);
        if (button == m_pSeries.get() && caption.Find(L'(') >= 0)
            taken += 4;
        button->SetGapBetweenIconText(static_cast<UINT>(std::max(4, rect.Width() - taken)));
    }
}

void CVWndVMToolBar::RefreshLayout()
{
    RecalcLayout();
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

void CVWndVMToolBar::OnPaint()
{
    CPaintDC dc(this);
    if (m_pMonitor == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    // The layout's active monitor index overrules m_bActive, but only when GetParam answers 2 and
    // the index is not negative; otherwise the value from SetActiveLook counts.
    int active = m_bActive;
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout()) {
        int index = -1;
        if (layout->GetParam(CVParamLayout::kActiveVirtualMonitor, &index, nullptr) == 2 && index >= 0)
            active = index == MonitorIndex() ? 1 : 0;
    }
    const COLORREF fill = active != 0 ? kActiveColour : kInactiveColour;
    // Compared first, so a repaint does not set the same colour on the buttons again.
    for (CEXButton* button : {m_pToggle.get(), m_pStudy.get(), m_pSeries.get()})
        if (button != nullptr && button->GetBkColor() != fill)
            button->SetBkColor(fill, TRUE);
    dc.FillSolidRect(&client, fill);
    CRect text = client;
    text.top += 2;
    // The title ends where the toggle begins. GetWindowRect answers in screen coordinates, so they
    // are converted; the maximum keeps the width from going negative.
    if (m_pToggle != nullptr && m_pToggle->GetSafeHwnd() != nullptr) {
        CRect toggle;
        m_pToggle->GetWindowRect(&toggle);
        ScreenToClient(&toggle);
        text.right = std::max(text.left, toggle.left);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(200, 200, 200));
    dc.DrawText(m_strTitle, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CVWndVMToolBar::SetActiveLook(int active)
{
    // Kept even without a window, for OnPaint to fall back on. The themes change here, the fill
    // colour with the paint that Invalidate brings.
    m_bActive = active != 0 ? 1 : 0;
    if (GetSafeHwnd() == nullptr)
        return;
    if (CEXResMngr* resources = vwndvmtoolbar::ResourcesAt(*this)) {
        const UINT buttonTheme = m_bActive != 0 ? vwndvmtoolbar::kActiveButtonTheme : vwndvmtoolbar::kBigButtonTheme;
        for (CEXButton* button : {m_pStudy.get(), m_pSeries.get()})
            if (ITheme* theme = resources->GetTheme(buttonTheme))
                button->SetTheme(theme);
        if (ITheme* theme =
                resources->GetTheme(m_bActive != 0 ? vwndvmtoolbar::kActiveComboTheme : vwndvmtoolbar::kComboTheme))
            m_pSequence->SetTheme(theme);
    }
    Invalidate(FALSE);
}

CVDataStudyInfo* CVWndVMToolBar::MonitorStudy() const
{
    CVLayoutManager* layout = vmonitorlookups::LayoutManager();
    if (layout == nullptr || m_pMonitor == nullptr)
        return nullptr;
    // This is the study the layout gives for the first monitor. It can differ from the one in the
    // image set keys, which may be a related exam.
    return vwndvmtoolbar::StudyByUID(layout->GetMonitorStudyKey(m_pMonitor->GetFirstMonitor()));
}

void CVWndVMToolBar::Update(int flags)
{
    // The flags are bits: 1 renews the title, 4 the study list, 5 both.
    if ((flags & 1) != 0)
        UpdateTitle();
    if ((flags & 4) != 0 && m_pMonitor != nullptr) {
        if (CVDataStudyInfo* study = MonitorStudy()) {
            CString studyUID, series, sequence, dimension;
            m_pMonitor->GetImageSetKeys(studyUID, series, sequence, dimension);
            UpdateStudyList(study, studyUID, 1, 1);
        }
    }
}

void CVWndVMToolBar::UpdateStudyList(CVDataStudyInfo* study, CString studyUID, int rebuildColumns, int select)
{
    if (study == nullptr || m_pStudyList == nullptr)
        return;
    m_pStudyList->FillStudyList(study, studyUID, rebuildColumns, select);
    // Selection follows filling, as the row must exist, and the notice goes out last so that
    // listeners meet the finished list.
    m_pStudyList->SelectStudy(studyUID);
    if (auto* toolbox = static_cast<CVToolboxDataManager*>(GetViewerObject(corbant::kViewerToolboxDataManager)))
        if (CVTBContainerData* container = toolbox->GetTBContainerData())
            container->Notify(halvex::kToolboxStudyListRefilled);
}

void CVWndVMToolBar::UpdateTitle()
{
    CString studyUID, seriesUID, sequence, dimension;
    if (m_pMonitor != nullptr)
        m_pMonitor->GetImageSetKeys(studyUID, seriesUID, sequence, dimension);
    CVDataStudyInfo* study = vwndvmtoolbar::StudyByUID(studyUID);
    CVDataSeriesInfo* series = study != nullptr && !seriesUID.IsEmpty() ? study->GetSeriesInfo(seriesUID, 0) : nullptr;
    m_strTitle = MakeStudyFieldText(StudyFieldVariant::VirtualMonitorTitle, study, series);
    if (GetSafeHwnd() == nullptr)
        return;
    if (m_pTooltip != nullptr && m_pTooltip->GetSafeHwnd() != nullptr) {
        // Old tools are removed first, or each new title would add one more tool for the same
        // window.
        m_pTooltip->DelAllTool();
        m_pTooltip->AddTool(this, m_strTitle);
    }
    CRect client;
    GetClientRect(&client);
    if (m_pToggle != nullptr && m_pToggle->GetSafeHwnd() != nullptr) {
        CRect toggle;
        m_pToggle->GetWindowRect(&toggle);
        ScreenToClient(&toggle);
        client.right = std::max(client.left, toggle.left);
    }
    // Only the part left of the toggle, where the title stands, is repainted.
    InvalidateRect(&client, FALSE);
}

int CVWndVMToolBar::ClearTitle()
{
    // Only the stored text is emptied; the tooltip and the screen keep the old title until
    // something updates or repaints them.
    m_strTitle.Empty();
    return 1;
}

void CVWndVMToolBar::UpdateSeriesCaption()
{
    if (m_pSeries == nullptr || m_pSeriesList == nullptr)
        return;
    CString caption = L"Series";
    // A current text of 3 gives the caption S(3); an empty one leaves Series.
    if (const CString current = m_pSeriesList->GetCurrentText(); !current.IsEmpty())
        caption.Format(L"S(%s)", current.GetString());
    m_pSeries->SetWindowText(caption);
    m_pSeries->Invalidate(FALSE);
}

CVDataStudyInfo* CVWndVMToolBar::ExamOfShownSeries(CVDataStudyInfo* study, const CString& shownStudy) const
{
    // The order of the cases matters: a study of open type 2 is its own answer, then an opened
    // study is looked up by its UID, and only after that are the related exams asked. The result
    // can be null, which UpdateStudyItem checks.
    if (study->GetOpenType() == 2)
        return study;
    if (shownStudy.IsEmpty())
        return nullptr;
    if (CVDataStudyInfo* opened = vwndvmtoolbar::StudyByUID(shownStudy))
        return opened;
    return study->GetRelatedExam(shownStudy);
}

void CVWndVMToolBar::CheckStudyChange(CVDataStudyInfo* study, const CString& shownStudy, const CString& shownSeries,
                                      const CString& studyUID, const CString& seriesUID)
{
    using vwndvmtoolbar::SameText;
    // The study list is kept in two cases: the study has related exams and the list already has
    // rows, or the monitor shows the study passed in. It may thus be kept though the study
    // differs, so UpdateStudyItem compares the UIDs again for the series list.
    m_bKeepStudyList = (study->GetRelatedExamCount() > 0 && m_pStudyList != nullptr && m_pStudyList->HasRows() != 0) ||
                               (!shownStudy.IsEmpty() && SameText(shownStudy, studyUID))
                           ? 1
                           : 0;
    const int mode = CVDlgVMToolbarSeriesList::DisplayModeOf(m_pMonitor);
    // Display modes 1 and 2 count as changed even when study and series are the same, so the
    // series checks are synced.
    m_bSeriesUnchanged = !shownStudy.IsEmpty() && SameText(shownStudy, studyUID) && SameText(shownSeries, seriesUID) &&
                                 mode != 1 && mode != 2
                             ? 1
                             : 0;
}

void CVWndVMToolBar::UpdateStudyItem(int flags, CString studyUID, CString seriesUID)
{
    CVDataStudyInfo* study = MonitorStudy();
    CString shownStudy, shownSeries, sequence, dimension;
    if (m_pMonitor != nullptr)
        m_pMonitor->GetImageSetKeys(shownStudy, shownSeries, sequence, dimension);
    if (study != nullptr && m_pStudyList != nullptr && m_pSeriesList != nullptr) {
        CheckStudyChange(study, shownStudy, shownSeries, studyUID, seriesUID);
        if (m_bKeepStudyList == 0)
            UpdateStudyList(study, shownStudy, 0, 1);
        else
            m_pStudyList->SelectStudy(shownStudy);
        CVDataStudyInfo* exam = ExamOfShownSeries(study, shownStudy);
        if (exam != nullptr && !shownSeries.IsEmpty()) {
            // Shown keys are set against those passed in. Study B against A refills the series
            // list even if the study list was kept; A with series 2 against A with series 1 only
            // moves the check marks and the caption; the same study and series, in a mode other
            // than 1 and 2, touches nothing.
            if (m_bKeepStudyList == 0 || !vwndvmtoolbar::SameText(shownStudy, studyUID)) {
                m_pSeriesList->FillSeries(exam, exam->GetStudyUID());
                m_pSeriesList->SyncChecks(exam, shownSeries);
                UpdateSeriesCaption();
            } else if (m_bSeriesUnchanged == 0) {
                m_pSeriesList->SyncChecks(exam, shownSeries);
                UpdateSeriesCaption();
            }
        }
    }
    if ((flags & 1) != 0)
        UpdateTitle();
}

void CVWndVMToolBar::UpdateSequenceList(CString sequenceUID)
{
    if (m_pSequence == nullptr || m_pSequence->GetSafeHwnd() == nullptr) {
        ZeltoTraceEx(L"!!!Failed to Find Sequence UI. Skip setting UI\n");
        return;
    }
    // Drawing is held back while the rows are replaced, so the box does not flicker through its
    // empty state.
    m_pSequence->SetRedraw(FALSE);
    m_pSequence->ResetContent();
    CString studyUID, seriesUID, sequence, dimension;
    if (m_pMonitor != nullptr)
        m_pMonitor->GetImageSetKeys(studyUID, seriesUID, sequence, dimension);
    CVDataStudyInfo* study = vwndvmtoolbar::StudyByUID(studyUID);
    CVDataSeriesInfo* series = study != nullptr && !seriesUID.IsEmpty() ? study->GetSeriesInfo(seriesUID, 0) : nullptr;
    const int count = series != nullptr ? series->GetSequenceCount() : 0;
    int matched = -1;
    // Three sequences give the rows 1, 2, 3, A and C at indexes 0 to 4, and OnSequenceChosen
    // relies on these positions. A single sequence leaves the list empty and the box hidden.
    if (count > 1) {
        for (int i = 0; i < count; ++i) {
            CString number;
            number.Format(L"%d", i + 1);
            m_pSequence->AddString(number);
            if (!sequenceUID.IsEmpty() && series->GetSequenceUID(i) == sequenceUID)
                matched = i;
        }
        m_pSequence->AddString(L"A");
        m_pSequence->AddString(L"C");
    }
    const BOOL show = count > 1 ? TRUE : FALSE;
    // Layout is redone only when visibility changes, because the toggle stands left of the box and
    // must move.
    if ((m_pSequence->IsWindowVisible() != FALSE) != (show != FALSE)) {
        m_pSequence->ShowWindow(show ? SW_SHOW : SW_HIDE);
        RecalcLayout();
        Invalidate(FALSE);
    }
    // Without a match the last row but one, A, is selected: index 3 of five rows.
    if (show)
        m_pSequence->SetCurSel(matched >= 0 ? matched : m_pSequence->GetCount() - 2);
    m_pSequence->SetRedraw(TRUE);
    m_pSequence->Invalidate(FALSE);
}

void CVWndVMToolBar::OnSequenceChosen()
{
    IVDataManager* data = vmonitorlookups::DataManager();
    if (m_pMonitor == nullptr || data == nullptr || m_pSeriesList == nullptr)
        return;
    CString studyUID, seriesUID, sequence, dimension;
    m_pMonitor->GetImageSetKeys(studyUID, seriesUID, sequence, dimension);
    // A monitor that reports no study falls back on the data manager's current one.
    if (studyUID.IsEmpty())
        studyUID = data->GetCurrentStudyUID();
    CVDataStudyInfo* study = vwndvmtoolbar::StudyByUID(studyUID);
    if (study == nullptr)
        return;
    m_bKeepStudyList = 1;
    m_bSeriesUnchanged = 1;
    const int checked = m_pSeriesList->GetCheckedIndex(1);
    // The series is taken from the checked row, and only in display mode 0; otherwise the choice
    // does not reach the monitor.
    CVDataSeriesInfo* series = CVDlgVMToolbarSeriesList::DisplayModeOf(m_pMonitor) == 0 && checked >= 0
                                   ? study->GetSeriesInfoByIndex(checked)
                                   : nullptr;
    if (series == nullptr)
        return;
    const int count = series->GetSequenceCount();
    const int chosen = m_pSequence->GetCurSel();
    if (count <= 1 || chosen < 0)
        return;
    CString sequenceUID;
    // With three sequences the row C, index 4, lies beyond count. It changes the sequence mode and
    // rebuilds the list without a UID, so no sequence row is matched, and sequenceUID stays empty
    // for the call below. Setting the selection from code sends no change notice, so this handler
    // is not entered again.
    if (chosen > count) {
        series->ChangeSequenceMode();
        UpdateSequenceList(CString());
    } else {
        sequenceUID = series->GetSequenceUID(chosen);
    }
    m_pMonitor->SetCurrentTool(0, 1, 0);
    m_pMonitor->SetDataWithLayoutPS(studyUID, series->GetSeriesUID(0, -1), CString(), sequenceUID, 1, 0);
}

void CVWndVMToolBar::SelectNextSeries(int next)
{
    if (m_pSeriesList == nullptr || m_pSeriesList->GetSafeHwnd() == nullptr)
        return;
    // The popup is hidden before the step, so it does not stay open over the new series.
    m_pSeriesList->ShowWindow(SW_HIDE);
    m_pSeriesList->StepSelection(next);
}

void CVWndVMToolBar::SelectNextRelatedExam(int next)
{
    if (m_pStudyList == nullptr || m_pStudyList->GetSafeHwnd() == nullptr)
        return;
    m_pStudyList->ShowWindow(SW_HIDE);
    m_pStudyList->StepStudy(next);
}

void CVWndVMToolBar::HidePopupsOutside(POINT point)
{
    const auto outside = [&point](CWnd* button) {
        CRect rect;
        // The point must be in screen coordinates, as the button's rectangle is.
        button->GetWindowRect(&rect);
        return rect.PtInRect(point) == FALSE;
    };
    // A point on a button spares that button's own list and leaves it to the button's click; a
    // point on Study hides just the series list. The study list is refreshed before it is hidden,
    // the series list only hidden.
    if (m_pStudy != nullptr && m_pStudyList != nullptr && m_pStudyList->GetSafeHwnd() != nullptr &&
        outside(m_pStudy.get())) {
        m_pStudyList->RefreshList();
        m_pStudyList->ShowWindow(SW_HIDE);
    }
    if (m_pSeries != nullptr && m_pSeriesList != nullptr && m_pSeriesList->GetSafeHwnd() != nullptr &&
        outside(m_pSeries.get()))
        m_pSeriesList->ShowWindow(SW_HIDE);
}
