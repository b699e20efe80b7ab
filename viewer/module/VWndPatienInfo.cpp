/*
 * Paints a bar with either a counter or the shown exam's text, and keeps a combo box of no size
 * that a click opens over it. UpdateExamList is the centre: it empties the list, refills it from
 * the data manager, passes the shown exam on to the host's system info and rebuilds the list font.
 * A choice goes the other way, from the row's data through the layout manipulator to the monitor.
 * Rows hold bare pointers into m_uids, so rows and strings must be emptied and filled together.
 */
#include "viewer/module/VWndPatienInfo.h"

#include "Wendril/EXComboBox.h"
#include "Wendril/EXComboBoxTheme.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/config/VProperties.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/Font.h"
#include "ui/PaintDC.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/StudyFieldText.h"
#include "viewer/module/ViewerObject.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CVWndPatienInfo, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_CBN_SELCHANGE(CVWndPatienInfo::kExamList, OnExamChosen)
    ON_CBN_CLOSEUP(CVWndPatienInfo::kExamList, OnListClosed)
END_MESSAGE_MAP()

namespace vwndpatieninfo {

constexpr UINT kListTheme = 902000022;
constexpr UINT kListFontSet = 300000202;
constexpr UINT kOpenedExamFont = 12123;
constexpr int kFontStates = 4;

// The user's opened-exam font; its defaults where the options do not answer.
_ANNOTATE_PROPERTY_FONT OpenedExamFont()
{
    _ANNOTATE_PROPERTY_FONT font;
    font.faceName = L"Tahoma Bold";
    font.size = 24;
    auto* properties = static_cast<IVPropertyManager*>(GetViewerObject(corbant::kViewerPropertyManager));
    if (CVProperties* options = properties != nullptr ? properties->GetProperties(L"OPTION") : nullptr)
        options->GetProperty(kOpenedExamFont, &font, nullptr);
    return font;
}
constexpr DWORD kListStyle = 0x40200203;

CVDataManager* Data()
{
    // The dynamic_cast gives null for an object of another class too, so callers test the result
    // before use.
    return dynamic_cast<CVDataManager*>(static_cast<IVDataManager*>(GetViewerObject(corbant::kViewerDataManager)));
}

// The opened exams' position (1-based) of the UID counted from the last one down; 0 when none.
int PositionOf(const CVDataManager& data, const CString& uid)
{
    // Counts in the order FillEntries adds its rows. With three opened exams the UID at index 2
    // gives 1 and the one at index 0 gives 3. An empty UID matches nothing.
    int position = 0;
    for (int i = data.GetOpenedStudyCount() - 1; i >= 0; --i) {
        ++position;
        if (!uid.IsEmpty() && data.GetStudyKeyAt(i) == uid)
            return position;
    }
    return 0;
}

} // namespace vwndpatieninfo

CVWndPatienInfo::CVWndPatienInfo(int type, int zoomPercent) : m_type(type), m_zoomPercent(zoomPercent) {}

CVWndPatienInfo::~CVWndPatienInfo()
{
    // Destroying the window here lets OnDestroy run while the members still exist; from the base
    // destructor this class's handlers would no longer be reached.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVWndPatienInfo::CreateInfo(CWnd* parent, UINT id)
{
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr)
        return FALSE;
    return CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(), parent, id);
}

int CVWndPatienInfo::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    m_list = std::make_unique<CEXComboBox>();
    m_list->Create(vwndpatieninfo::kListStyle, CRect(0, 0, 0, 0), this, kExamList);
    CRect window;
    GetWindowRect(&window);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint()));
    auto* source = resources != nullptr
                       ? dynamic_cast<CEXComboBoxTheme*>(resources->GetTheme(vwndpatieninfo::kListTheme))
                       : nullptr;
    // MakeListFont puts another font set into the theme, so the bar works on its own copy and
    // leaves the resource manager's theme as it is.
    m_listTheme =
        source != nullptr ? std::make_unique<CEXComboBoxTheme>(*source) : std::make_unique<CEXComboBoxTheme>();
    // Returns without effect when the list or the theme is missing, so it comes after both.
    MakeListFont();
    m_list->SetAutoDroppedWidth(TRUE);
    m_list->UseMouseWheelAtEdit(FALSE);
    // SetDropDirection may have been called before the window existed; the kept value takes effect
    // here.
    m_list->SetBaseToDrop(m_dropFromBase);
    return 0;
}

void CVWndPatienInfo::OnDestroy()
{
    // Rows go before the strings they point at, which needs the list window still alive. After
    // that each holder is released before what it was given: list, theme, font set, font.
    ClearEntries();
    if (m_list != nullptr && m_list->GetSafeHwnd() != nullptr)
        m_list->DestroyWindow();
    m_list.reset();
    m_listTheme.reset();
    m_listFontSet.reset();
    m_listFont.reset();
    CWnd::OnDestroy();
}

// The monitor's list font in the user's face, size, colour and style; the theme takes it anew.
void CVWndPatienInfo::MakeListFont()
{
    using namespace vwndpatieninfo;
    if (m_listTheme == nullptr || m_list == nullptr)
        return;
    CRect window;
    GetWindowRect(&window);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint()));
    CRFontSet* fonts = resources != nullptr ? resources->GetFontSet(kListFontSet) : nullptr;
    const CRFont* base = fonts != nullptr ? fonts->GetFont(0) : nullptr;
    auto font = base != nullptr ? std::make_unique<CRFont>(*base) : std::make_unique<CRFont>();
    const _ANNOTATE_PROPERTY_FONT option = OpenedExamFont();
    font->SetSize(option.size);
    font->SetFontName(option.faceName);
    font->SetTextColor(static_cast<COLORREF>(option.colour));
    font->SetStyle((option.bold != 0 ? RFONT_BOLD : 0u) | (option.italic != 0 ? RFONT_ITALIC : 0u));
    auto set = std::make_unique<CRFontSet>();
    for (int state = 0; state < kFontStates; ++state)
        set->SetFont(state, font.get());
    // The theme is pointed at the new set before the assignment below frees the old one; the other
    // way round it would briefly hold a freed pointer. SetTheme comes last, when set and font are
    // in place.
    m_listTheme->m_pFontSet = set.get();
    m_listFontSet = std::move(set);
    m_listFont = std::move(font);
    m_list->SetTheme(m_listTheme.get());
}

void CVWndPatienInfo::SetDropDirection(int toolboxPosition)
{
    m_dropFromBase = toolboxPosition != 2 ? 1 : 0;
    if (m_list != nullptr)
        m_list->SetBaseToDrop(m_dropFromBase);
}

void CVWndPatienInfo::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (cx <= 0 || cy <= 0 || m_list == nullptr || m_list->GetSafeHwnd() == nullptr)
        return;
    CRect window;
    GetWindowRect(&window);
    // 36 pixels at ratio 1, 54 at 1.5, and never below 1. Index -1 sets the height of the combo
    // box's closed field, index 0 that of its rows.
    const int height = std::max(1, static_cast<int>(36 * GetResRatio(window.CenterPoint())));
    m_list->SetItemHeight(-1, height);
    m_list->SetItemHeight(0, height);
}

// The hidden list draws its face wherever it stands: it takes the bar's place only while
// dropped.
void CVWndPatienInfo::PlaceList(bool dropped)
{
    // Callers check the list and its window first. Dropped, the list spans the bar's width and is
    // 100 high whatever the bar's height.
    CRect place(0, 0, 0, 0);
    if (dropped) {
        GetClientRect(&place);
        place.bottom = place.top + 100;
    }
    m_list->MoveWindow(&place, FALSE);
}

void CVWndPatienInfo::OnLButtonDown(UINT flags, CPoint point)
{
    CWnd::OnLButtonDown(flags, point);
    if (m_list == nullptr || m_list->GetSafeHwnd() == nullptr || m_list->GetCount() == 0)
        return;
    // A click toggles the list. It must get its place before it drops, or it would open from an
    // empty rectangle. A closing click moves nothing here, as the close-up notice brings
    // OnListClosed, which shrinks it again.
    const BOOL drop = m_list->GetDroppedState() == FALSE ? TRUE : FALSE;
    if (drop != FALSE)
        PlaceList(true);
    m_list->ShowDropDown(drop);
}

void CVWndPatienInfo::OnListClosed()
{
    if (m_list != nullptr && m_list->GetSafeHwnd() != nullptr)
        PlaceList(false);
    Invalidate(FALSE);
}

void CVWndPatienInfo::OnExamChosen()
{
    const int chosen = m_list != nullptr ? m_list->GetCurSel() : CB_ERR;
    if (chosen == CB_ERR)
        return;
    // The row data is the address of a string in m_uids, set by FillEntries.
    const auto* uid = reinterpret_cast<const CString*>(m_list->GetItemData(chosen));
    if (uid != nullptr && !uid->IsEmpty())
        CVLayoutManipulator().ShowExamInMonitor(*uid, this);
}

void CVWndPatienInfo::ClearEntries()
{
    // The rows are removed first so that none is left pointing at a freed string.
    if (m_list != nullptr && m_list->GetSafeHwnd() != nullptr)
        m_list->ResetContent();
    m_uids.clear();
}

CString CVWndPatienInfo::MonitorStudyUID() const
{
    auto* layout =
        dynamic_cast<CVLayoutManager*>(static_cast<IVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager)));
    // With an empty result both PositionOf and FillEntries match no exam.
    if (layout == nullptr || GetSafeHwnd() == nullptr)
        return CString();
    return layout->GetMonitorStudyKey(GetMonitorIndexOfWindow(const_cast<CVWndPatienInfo*>(this), 1));
}

void CVWndPatienInfo::UpdateExamList()
{
    ClearEntries();
    // Painted at once while the list is empty, so a bar of type 2 shows no old exam text during
    // the refill; the second redraw below shows the new state.
    if (GetSafeHwnd() != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CVDataManager* data = vwndpatieninfo::Data();
    if (data != nullptr && m_list != nullptr && m_list->GetSafeHwnd() != nullptr)
        FillEntries(*data);
    // A font the user changed reaches the list with the next exam change.
    MakeListFont();
    if (GetSafeHwnd() != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CVWndPatienInfo::FillEntries(CVDataManager& data)
{
    const CString shownUID = MonitorStudyUID();
    // Stays empty when no row matches the monitor's study. It is published all the same, so the
    // previous exam's title and patient text are replaced by empty ones.
    Shown shown;
    for (int i = data.GetOpenedStudyCount() - 1; i >= 0; --i) {
        const CString uid = data.GetStudyKeyAt(i);
        CVDataStudyInfo* study = data.GetStudyInfoByUID(uid);
        const CString entry = MakeStudyFieldText(StudyFieldVariant::OpenedExamEntry, study, nullptr);
        const int row = m_list->AddString(entry);
        if (row < 0)
            continue;
        // Each UID is allocated on its own so that its address stays the same when the vector
        // grows; with a vector of plain CString, earlier rows would point at moved elements.
        m_uids.push_back(std::make_unique<CString>(uid));
        m_list->SetItemData(row, reinterpret_cast<DWORD_PTR>(m_uids.back().get()));
        if (!uid.IsEmpty() && uid == shownUID) {
            m_list->SetCurSel(row);
            shown.entry = entry;
            if (study != nullptr) {
                shown.studyKey = study->GetStudyKey();
                shown.accession = study->Record().GetAccessionNo();
                // The dashes go, so 1970-01-31 becomes 19700131, and the text reads
                // P7+19700131+NAME+A5 for patient P7 with accession number A5.
                CString birth = study->Record().GetPatientBirthDate();
                birth.Remove(L'-');
                shown.patient.Format(L"%s+%s+%s+%s", study->Record().GetOrigianlPatientID().GetString(),
                                     birth.GetString(), study->Record().GetOrigianlPatientName().GetString(),
                                     shown.accession.GetString());
            }
        }
    }
    m_strEntry = shown.entry;
    Publish(shown);
}

void CVWndPatienInfo::Publish(const Shown& shown)
{
    auto* server = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    auto* system = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo);
    if (server == nullptr || system == nullptr)
        return;
    CString title = shown.entry;
    system->SetInfo(corbant::kSystemInfoMainTitle, &title, nullptr);
    int flag = 0;
    CString published;
    system->GetInfo(corbant::kSystemInfoContextFileEnabled, &flag, nullptr);
    // The kept key has to be read before the new one is stored under the same id below; otherwise
    // the two would match and no event would go out. Studies A, A, B give events for A and B,
    // while A, none, A announces A twice. The key is stored even when the flag is not 1, so
    // switching the flag on later does not announce a study already kept.
    system->GetInfo(corbant::kSystemInfoKeptText, &published, nullptr);
    CString user;
    user.Format(L"%d", server->GetUserID());
    // The event goes out once per study: a study published again is not announced again.
    if (!shown.studyKey.IsEmpty() && shown.studyKey != published && flag == 1)
        system->WriteEpicEvent(L"StudyOpen", user, shown.studyKey);
    CString key = shown.studyKey;
    CString accession = shown.accession;
    system->SetInfo(corbant::kSystemInfoKeptText, &key, &accession);
    CString who;
    who.Format(L"%s+%s+%s", user.GetString(), L"", server->GetUserName().GetString());
    CString patient = shown.patient;
    system->SetInfo(corbant::kSystemInfoPairToFrame, &who, &patient);
}

CString CVWndPatienInfo::CutEntryText(const CString& text)
{
    // A text of 40 characters passes whole; one of 41 becomes 38 plus three dots.
    return text.GetLength() > 40 ? text.Left(38) + L"..." : text;
}

CString CVWndPatienInfo::GetPaintedText() const
{
    CVDataManager* data = vwndpatieninfo::Data();
    if (data == nullptr || data->GetOpenedStudyCount() == 0)
        return CString();
    // The counter comes straight from the data manager: with three exams opened and the last
    // opened one shown it reads 1/3. Any other type reads the list's selected row, so its text
    // depends on FillEntries having run.
    if (m_type == 1) {
        const int position = vwndpatieninfo::PositionOf(*data, MonitorStudyUID());
        CString text;
        if (position > 0)
            text.Format(L"%d/%d", position, data->GetOpenedStudyCount());
        return text;
    }
    CString selected;
    if (m_list != nullptr && m_list->GetSafeHwnd() != nullptr && m_list->GetCurSel() != CB_ERR)
        m_list->GetLBText(m_list->GetCurSel(), selected);
    return CutEntryText(selected);
}

void CVWndPatienInfo::OnPaint()
{
    // Built before any return, since it validates the paint region; without that Windows would
    // keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (vwndpatieninfo::Data() == nullptr)
        return;
    const double ratio = m_zoomPercent / 100.0;
    dc.FillSolidRect(&client, kBand);
    CRect band = client;
    band.DeflateRect(0, 2);
    const CString text = GetPaintedText();
    if (text.IsEmpty())
        return;
    CFont font;
    // A negative height asks for character height instead of cell height: type 1 at zoom 150 gives
    // 15 * 1.5 = 22.5, cut to 22.
    font.CreateFont(-static_cast<int>((m_type == 1 ? 15 : 13) * ratio), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                    DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kTextColour);
    if (m_type == 1) {
        ZeltoTraceEx(L"OpenedExamCount = %s\n", text.GetString());
        dc.DrawText(text, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    } else {
        // The margins of 5 would make the width negative on a bar narrower than 10, so it stops at
        // 0.
        CRect area(client.left + 5, client.top + 5, client.left + 5 + std::max(0, client.Width() - 10), client.bottom);
        dc.DrawText(text, &area, DT_LEFT | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    // A font must not be deleted while selected into a device context, so the old one goes back
    // before font leaves scope.
    dc.SelectObject(old);
}
