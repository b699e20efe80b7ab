/*
 * Follows the virtual monitor that lies under the bar's centre and shows its study as a title line
 * and three combo boxes. Data comes in through Update, which reads the pane's study, refills the
 * title, the related exams and the dimensions, and selects the pane's layout. Choices go the other
 * way, from a selection handler through CVLayoutManipulator to the pane under the bar. Two side
 * tables, the exam keys behind the related-exam rows and the dimension index of each dimension
 * row, must be rebuilt together with their rows.
 */
#include "viewer/module/VWndEnhancedToolbar.h"

#include "Wendril/EXComboBox.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/XToolTipComboBox.h"
#include "api/host/IVLayoutManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/PaintDC.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/StudyFieldText.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/module/ViewerObject.h"
#include "api/host/LayoutDataCommandIds.h"
#include "viewer/module/ViewerTextIds.h"

#include <algorithm>

// Setting a selection from code sends no CBN_SELCHANGE on a Windows combo box, so the refills in
// Update do not run these handlers; a choice by the user does.
BEGIN_MESSAGE_MAP(CVWndEnhancedToolbar, CVStripWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_CBN_SELCHANGE(CVWndEnhancedToolbar::kRelatedExams, OnRelatedExamChosen)
    ON_CBN_SELCHANGE(CVWndEnhancedToolbar::kLayouts, OnLayoutChosen)
    ON_CBN_SELCHANGE(CVWndEnhancedToolbar::kDimensions, OnDimensionChosen)
END_MESSAGE_MAP()

namespace vwndenhancedtoolbar {

constexpr UINT kComboTheme = 902000322;
constexpr LPCWSTR kOriginal = L"Exam(Original)";

// Null when the object is not there or is of another class, as dynamic_cast then yields null;
// callers test the result before use.
CVLayoutManager* Layout()
{
    return dynamic_cast<CVLayoutManager*>(
        static_cast<IVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager)));
}
CVDataManager* Data()
{
    return dynamic_cast<CVDataManager*>(static_cast<IVDataManager*>(GetViewerObject(corbant::kViewerDataManager)));
}

// The bar stores no monitor. It is looked up from the screen position of the bar's centre at each
// use, so a bar that has been moved acts on the monitor now beneath it.
CVVirtualMonitor* MonitorUnder(CWnd& bar)
{
    CRect rect;
    bar.GetWindowRect(&rect);
    return CVLayoutManipulator().FindVirtualMonitorAt(rect.CenterPoint().x, rect.CenterPoint().y);
}

} // namespace vwndenhancedtoolbar

CVWndEnhancedToolbar::CVWndEnhancedToolbar() : CVStripWnd(kDesignHeight, 1, RGB(60, 60, 112)) {}

CVWndEnhancedToolbar::~CVWndEnhancedToolbar()
{
    // Destroying the window here, while the object is still of this class, lets OnDestroy run
    // before the members go.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

std::vector<CVWndEnhancedToolbar::ExamEntry> CVWndEnhancedToolbar::RelatedExamEntries(CVDataStudyInfo* study,
                                                                                      const CString& shownUID,
                                                                                      int bookmarkOnly, int& selected)
{
    selected = -1;
    std::vector<ExamEntry> entries;
    if (study == nullptr)
        return entries;
    bool placed = false;
    int original = -1;
    const auto placeOriginal = [&] {
        original = static_cast<int>(entries.size());
        entries.push_back({vwndenhancedtoolbar::kOriginal, study->GetStudyKey()});
        placed = true;
    };
    for (int i = 0; i < study->GetRelatedExamCount(); ++i) {
        CVDataStudyInfo* exam = study->GetRelatedExam(i);
        if (exam == nullptr)
            continue;
        // Tested before the bookmark filter, so an exam that is filtered out can still fix the
        // place of the original. For a study dated 2020 with exams of 2022 and 2018, the 2018 exam
        // triggers it and the order is 2022, original, 2018. An exam of the same date does not
        // trigger it.
        if (!placed && study->GetStudyDate().Compare(exam->GetStudyDate()) > 0)
            placeOriginal();
        if (bookmarkOnly != 0 && exam->GetBookmark() == 0)
            continue;
        // entries.size() is the index this exam is about to get. The first match wins, and an exam
        // dropped by the bookmark filter is not matched.
        if (selected < 0 && !shownUID.IsEmpty() && exam->GetStudyUID().CompareNoCase(shownUID) == 0)
            selected = static_cast<int>(entries.size());
        entries.push_back(
            {MakeStudyFieldText(StudyFieldVariant::RelatedExamEntry, exam, nullptr), exam->GetStudyKey()});
    }
    if (!placed)
        placeOriginal();
    if (selected < 0 && !shownUID.IsEmpty() && shownUID == study->GetStudyUID())
        selected = original;
    return entries;
}

std::vector<CVWndEnhancedToolbar::DimensionEntry>
CVWndEnhancedToolbar::DimensionEntries(CVDataStudyInfo* exam, const CString& dimensionUID, int& selected)
{
    selected = -1;
    std::vector<DimensionEntry> entries;
    if (exam == nullptr)
        return entries;
    for (int i = 0; i < exam->GetNumOfDimension(); ++i) {
        const CString property = exam->GetDimensionIndexProperty(static_cast<unsigned int>(i));
        // Skipped dimensions make rows and dimension indexes drift apart: with a property on
        // dimensions 0 and 2 only, row 1 is dimension 2. The entry therefore carries the index.
        if (property.IsEmpty())
            continue;
        CString text;
        text.Format(L"%d:%s", i, property.GetString());
        if (selected < 0 && !dimensionUID.IsEmpty() &&
            exam->GetDimensionUID(static_cast<unsigned int>(i)) == dimensionUID)
            selected = static_cast<int>(entries.size());
        entries.push_back({text, i});
    }
    return entries;
}

int CVWndEnhancedToolbar::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    m_nZoom = static_cast<int>(
        GetResRatio(CRect(create->x, create->y, create->x + create->cx, create->y + create->cy).CenterPoint()) * 100);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_HASSTRINGS | CBS_DROPDOWNLIST;
    m_related = std::make_unique<CXToolTipComboBox>();
    m_related->Create(style, CRect(0, 0, 0, 0), this, kRelatedExams);
    m_dimensions = std::make_unique<CEXComboBox>();
    m_dimensions->Create(style, CRect(0, 0, 0, 0), this, kDimensions);
    m_layouts = std::make_unique<CEXComboBox>();
    m_layouts->Create(style, CRect(0, 0, 0, 0), this, kLayouts);
    CRect window;
    GetWindowRect(&window);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint()));
    for (CEXComboBox* box : {static_cast<CEXComboBox*>(m_related.get()), m_dimensions.get(), m_layouts.get()}) {
        if (ITheme* theme = resources != nullptr ? resources->GetTheme(vwndenhancedtoolbar::kComboTheme) : nullptr)
            box->SetTheme(theme);
        box->SetAutoDroppedWidth(TRUE);
        box->SetBaseToDrop(FALSE);
        box->UseMouseWheelAtEdit(FALSE);
    }
    m_related->EnableSelectingNotify(TRUE, GetSafeHwnd());
    if (CVLayoutManager* layout = vwndenhancedtoolbar::Layout())
        if (CVParamLayout* param = layout->GetParamLayout()) {
            // These two names are left out of the list, which is why Update swaps the enhanced
            // layout's name for the study type's own layout before it searches.
            const CString skipped[2] = {CVViewerMLSupport::GetString(viewer_texts::kTextEnhancedLayout),
                                        CVViewerMLSupport::GetString(viewer_texts::kTextLayoutChoice)};
            // The first empty name ends the loop, so presets after a gap would not be listed; 256
            // is the upper limit.
            for (int i = 0; i < 256; ++i) {
                const CString name = param->GetISPresetName(i);
                if (name.IsEmpty())
                    break;
                if (name != skipped[0] && name != skipped[1])
                    m_layouts->AddString(name);
            }
            if (m_layouts->GetCount() > 0)
                m_layouts->SetCurSel(0);
        }
    return 0;
}

void CVWndEnhancedToolbar::OnDestroy()
{
    // The windows go before their objects, and the keys go after the related-exam list, because
    // its rows hold raw pointers to them.
    for (CWnd* box : std::initializer_list<CWnd*>{m_related.get(), m_dimensions.get(), m_layouts.get()})
        if (box != nullptr && box->GetSafeHwnd() != nullptr)
            box->DestroyWindow();
    m_related.reset();
    m_dimensions.reset();
    m_layouts.reset();
    m_examKeys.clear();
    CWnd::OnDestroy();
}

void CVWndEnhancedToolbar::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (cx <= 0 || cy <= 0 || m_related == nullptr)
        return;
    const double ratio = m_nZoom / 100.0;
    const int e = cx / 8;
    const int half = cy / 2;
    // The height of a drop-down box includes its opened list. A client of 1600 by 48 at zoom 100
    // gives boxes 200 wide at y 26, 348 high when open, with items 18 high: layouts at x 0,
    // related exams at 1200, dimensions at 1400.
    const int drop = static_cast<int>((cy + 300) * ratio);
    const int item = std::max(1, half - 6);
    const auto place = [&](CEXComboBox* box, int x) {
        box->MoveWindow(x, half + 2, e, drop, TRUE);
        // Index -1 sets the height of the closed field, 0 that of the rows in the opened list.
        box->SetItemHeight(-1, item);
        box->SetItemHeight(0, item);
    };
    place(m_layouts.get(), 0);
    place(m_dimensions.get(), cx - e);
    place(m_related.get(), cx - 2 * e);
}

void CVWndEnhancedToolbar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(60, 60, 112));
    // The title gets the upper half: with a height of 48 the text runs from 2 to 25 and the boxes
    // begin at 26.
    CRect text(client.left, client.top + 2, client.right, client.top + 2 + (client.Height() - 2) / 2);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(200, 200, 200));
    dc.DrawText(m_strTitle, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

CString CVWndEnhancedToolbar::GetExamKeyAt(int row) const
{
    // A combo box without a selection reports -1, so callers may pass GetCurSel() straight in and
    // get an empty key.
    if (m_related == nullptr || m_related->GetSafeHwnd() == nullptr || row < 0 || row >= m_related->GetCount())
        return CString();
    const auto* key = reinterpret_cast<const CString*>(m_related->GetItemData(row));
    return key != nullptr ? *key : CString();
}

int CVWndEnhancedToolbar::UpdateRelatedExam(CVDataStudyInfo* study, const CString& shownUID, int bookmarkOnly)
{
    if (study == nullptr || m_related == nullptr || m_related->GetSafeHwnd() == nullptr)
        return 0;
    // Refilling would take the rows away while the user is choosing from them, so an open list
    // stays as it is until a later call.
    if (m_related->GetDroppedState() != FALSE) {
        ZeltoTraceEx(
            L"[CVWndVMToolBar::UpdateRelatedExam] Related Exam Combo Expanded : Skip updating related exam list\n");
        return 0;
    }
    m_related->SetRedraw(FALSE);
    // Read before the reset and set again after the refill, so the closed field keeps its height.
    const int height = m_related->GetItemHeight(-1);
    m_related->ResetContent();
    m_examKeys.clear();
    int selected = -1;
    for (const ExamEntry& entry : RelatedExamEntries(study, shownUID, bookmarkOnly, selected)) {
        const int row = m_related->AddString(entry.text);
        if (row < 0)
            continue;
        // The key stays text: keys need not be numbers.
        m_examKeys.push_back(std::make_unique<CString>(entry.key));
        // The row stores the address of the CString itself. Each key has its own allocation, so
        // growth of m_examKeys moves only the owning pointers and the stored addresses stay valid
        // until the next clear.
        m_related->SetItemData(row, reinterpret_cast<DWORD_PTR>(m_examKeys.back().get()));
    }
    if (height > 0)
        m_related->SetItemHeight(-1, static_cast<UINT>(height));
    m_related->SetCurSel(selected);
    m_related->SetRedraw(TRUE);
    m_related->Invalidate(FALSE);
    return 1;
}

int CVWndEnhancedToolbar::UpdateDimensionList(CVDataStudyInfo* study, const CString& examUID,
                                              const CString& dimensionUID)
{
    if (m_dimensions == nullptr || m_dimensions->GetSafeHwnd() == nullptr)
        return 0;
    CVDataManager* data = vwndenhancedtoolbar::Data();
    // The data manager is asked first; the study's related exams are the fallback for an exam it
    // does not find. If neither has it, the list is still emptied, so no dimensions of an earlier
    // exam remain.
    CVDataStudyInfo* exam = data != nullptr && !examUID.IsEmpty() ? data->FindStudyByUID(examUID) : nullptr;
    if (exam == nullptr && study != nullptr && !examUID.IsEmpty())
        exam = study->GetRelatedExam(examUID);
    m_dimensions->ResetContent();
    m_dimensionIndexes.clear();
    if (exam == nullptr)
        return 0;
    int selected = -1;
    for (const DimensionEntry& entry : DimensionEntries(exam, dimensionUID, selected)) {
        m_dimensions->AddString(entry.text);
        m_dimensionIndexes.push_back(entry.index);
    }
    m_dimensions->SetCurSel(selected);
    return 1;
}

// Only stores the new text; Update redraws the bar afterwards. The old title stays when the
// monitor or the data manager cannot be found.
void CVWndEnhancedToolbar::UpdateTitle()
{
    CVVirtualMonitor* monitor = GetSafeHwnd() != nullptr ? vwndenhancedtoolbar::MonitorUnder(*this) : nullptr;
    CVDataManager* data = vwndenhancedtoolbar::Data();
    if (monitor == nullptr || data == nullptr)
        return;
    CString study, series, sequence, dimension;
    monitor->GetImageSetKeys(study, series, sequence, dimension);
    CVDataStudyInfo* record = data->GetStudyInfoByUID(study);
    CVDataSeriesInfo* shown = record != nullptr && !series.IsEmpty() ? record->GetSeriesInfo(series, 0) : nullptr;
    m_strTitle = MakeStudyFieldText(StudyFieldVariant::EnhancedToolbarTitle, record, shown);
}

int CVWndEnhancedToolbar::PaneUnderBar() const
{
    CVVirtualMonitor* monitor = vwndenhancedtoolbar::MonitorUnder(*const_cast<CVWndEnhancedToolbar*>(this));
    return monitor != nullptr ? monitor->GetFirstMonitor() : -1;
}

int CVWndEnhancedToolbar::Update(CVSubject* subject, std::uint64_t code)
{
    (void)subject;
    // Kept before the filter, so GetLastCode also reports codes the bar does not act on.
    m_lastCode = code;
    if ((code != 100 && code != 173) || GetSafeHwnd() == nullptr)
        return 1;
    CVVirtualMonitor* monitor = vwndenhancedtoolbar::MonitorUnder(*this);
    CVLayoutManager* layout = vwndenhancedtoolbar::Layout();
    CVDataManager* data = vwndenhancedtoolbar::Data();
    if (monitor == nullptr || layout == nullptr || data == nullptr || layout->GetParamLayout() == nullptr) {
        RedrawWindow();
        return 1;
    }
    const int pane = monitor->GetFirstMonitor();
    CString studyType;
    layout->GetLayoutParam(CVParamLayout::kLayoutExtra, pane, &studyType, nullptr);
    if (studyType.IsEmpty())
        return 1;
    CVDataStudyInfo* study = data->GetStudyInfoByUID(layout->GetMonitorStudyKey(pane));
    if (study != nullptr) {
        UpdateTitle();
        CString studyUID, series, sequence, dimension;
        // The pane's own study and the study whose images it shows can differ, when a related exam
        // is on display. The refills need both: the first supplies the entries, the second decides
        // which one is selected.
        monitor->GetImageSetKeys(studyUID, series, sequence, dimension);
        UpdateRelatedExam(study, studyUID, 0);
        UpdateDimensionList(study, studyUID, dimension);
        CString name;
        layout->GetLayoutParam(CVParamLayout::kISLayoutName, pane, &name, nullptr);
        // The enhanced layout's name was kept out of the list in OnCreate, so a search for it
        // would fail; the study type's layout is looked up instead. A name that is still not found
        // leaves the former selection.
        if (name == CVViewerMLSupport::GetString(viewer_texts::kTextEnhancedLayout))
            name = layout->GetParamLayout()->GetStudyTypeISLayout(studyType);
        const int row = m_layouts->FindStringExact(-1, name);
        if (row >= 0)
            m_layouts->SetCurSel(row);
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 1;
}

void CVWndEnhancedToolbar::OnRelatedExamChosen()
{
    CVDataManager* data = vwndenhancedtoolbar::Data();
    const CString key = GetExamKeyAt(m_related->GetCurSel());
    CVDataStudyInfo* current = data != nullptr ? data->GetCurrentStudy() : nullptr;
    if (key.IsEmpty() || current == nullptr)
        return;
    CString studyUID;
    // The original entry carries the current study's own key and needs no open request; a related
    // exam is requested first and then shown. A key that matches neither leaves studyUID empty,
    // and nothing is applied.
    if (key == current->GetStudyKey()) {
        studyUID = current->GetStudyUID();
    } else {
        for (int i = 0; i < current->GetRelatedExamCount(); ++i)
            if (CVDataStudyInfo* exam = current->GetRelatedExam(i); exam != nullptr && exam->GetStudyKey() == key) {
                data->RequestOpenRelatedExam(i, 0, exam->GetStudyUID(), 0, current);
                studyUID = exam->GetStudyUID();
                break;
            }
    }
    if (!studyUID.IsEmpty())
        CVLayoutManipulator().ApplyDimension(PaneUnderBar(), CString(), studyUID);
}

void CVWndEnhancedToolbar::OnLayoutChosen()
{
    CString name;
    if (m_layouts->GetCurSel() != CB_ERR)
        m_layouts->GetLBText(m_layouts->GetCurSel(), name);
    // Also the way out when no row is selected, before any layout is touched.
    if (name.IsEmpty())
        return;
    CVLayoutManipulator().ApplyLayoutToMonitorAt(PaneUnderBar(), name);
    if (CVLayoutManager* layout = vwndenhancedtoolbar::Layout())
        layout->ApplyDataLayout(corbant::kDataRefreshThumbnailMarks, nullptr, nullptr, nullptr);
}

void CVWndEnhancedToolbar::OnDimensionChosen()
{
    const int chosen = m_dimensions->GetCurSel();
    CVDataManager* data = vwndenhancedtoolbar::Data();
    if (chosen < 0 || chosen >= static_cast<int>(m_dimensionIndexes.size()) || data == nullptr)
        return;
    // The exam comes from the selection in the related-exam list, because the dimension rows are
    // backed only by indexes. The chosen row is then turned into the dimension's index through
    // m_dimensionIndexes.
    CVDataStudyInfo* exam = data->FindStudyByKey(GetExamKeyAt(m_related->GetCurSel()));
    if (exam == nullptr)
        return;
    CVLayoutManipulator().ApplyDimension(PaneUnderBar(),
                                         exam->GetDimensionUID(static_cast<unsigned int>(m_dimensionIndexes[chosen])),
                                         exam->GetStudyUID());
}
