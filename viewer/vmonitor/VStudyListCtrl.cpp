/*
 * Keeps a button, icon and tooltip box for each list cell that offers a report, and shows the
 * report text when its message arrives. CreateItemControls makes the button with an empty
 * rectangle; DrawCellControls moves, shows and enables it as its cell is painted. A press comes
 * back through PostReport as a queued message, which WindowProc hands to OnShowReport. The posted
 * texts stay in m_posted until then, so they can be freed if the window goes first.
 */
#include "viewer/vmonitor/VStudyListCtrl.h"

#include "Wendril/EXResMngr.h"
#include "Wendril/RImage.h"
#include "Ylvane/XToolTipEdit.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"
#include "ui/WinStyles.h"
#include "viewer/vmonitor/VReportButton.h"

#include <algorithm>
#include <memory>

namespace vstudylistctrl {

constexpr UINT kButtonTheme = 901000022;
// The library's bitmaps are embedded under this module name.
constexpr const wchar_t* kModule = L"Halvex.dll";

} // namespace vstudylistctrl

// Defined here, where the button, icon and tooltip classes can be complete; the header only
// declares them, and unique_ptr needs the full type to delete.
ST_REPORT_UI::ST_REPORT_UI() = default;

// The windows go before the members: the button was handed a bare pointer to the icon, and members
// are destroyed in reverse order, icon before button.
ST_REPORT_UI::~ST_REPORT_UI()
{
    if (button && button->GetSafeHwnd() != nullptr)
        button->DestroyWindow();
    if (tooltip && tooltip->GetSafeHwnd() != nullptr)
        tooltip->DestroyWindow();
}

CVStudyListCtrl::CVStudyListCtrl() = default;

CVStudyListCtrl::~CVStudyListCtrl()
{
    DeleteItemControls();
    FreePostedReports();
}

BOOL CVStudyListCtrl::PostReport(const CString& studyUID, const CString& report)
{
    auto uid = std::make_unique<CString>(studyUID);
    auto text = std::make_unique<CString>(report);
    // The texts pass to m_posted only once the post succeeds; on failure the unique_ptrs free
    // both.
    if (!PostMessage(kMsgShowReport, reinterpret_cast<WPARAM>(uid.get()), reinterpret_cast<LPARAM>(text.get())))
        return FALSE;
    m_posted.emplace_back(uid.release(), text.release());
    return TRUE;
}

void CVStudyListCtrl::FreePostedReports()
{
    for (const auto& [uid, text] : m_posted) {
        delete uid;
        delete text;
    }
    m_posted.clear();
}

void CVStudyListCtrl::CreateItemControls(int row, int column, const CString& studyUID, const CString& caption)
{
    namespace s = vstudylistctrl;
    auto record = std::make_unique<ST_REPORT_UI>();
    record->button = std::make_unique<CVReportButton>();
    record->button->Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHLIKE | BS_VCENTER | BS_CENTER | BS_ICON, CRect(), this,
                           0);
    record->button->SetStudy(studyUID);
    if (auto* resources = GetGlobalObject<CEXResMngr>(corbant::kGlobalResMngrOrdinary))
        record->button->SetTheme(resources->GetTheme(s::kButtonTheme));
    record->icon = std::make_unique<CRImage>();
    record->icon->SetResource(s::kModule, kReportBitmap, CSize(16, 16), 0, 0, MASK_MODE_COLOR, RGB(255, 0, 255));
    record->button->SetIcon(record->icon.get());
    record->tooltip = std::make_unique<CXToolTipEdit>();
    record->tooltip->Create(this, 0);
    record->tooltip->SetDelayTime(1, static_cast<UINT>(-1));
    record->caption = caption;
    record->row = row;
    record->column = column;
    m_records.push_back(std::move(record));
}

void CVStudyListCtrl::DeleteItemControls()
{
    // Each record destroys its windows before its objects go.
    m_records.clear();
}

// With several records for one study the first made is returned. A button whose SetStudy found
// nothing has an empty UID and is not matched, as an empty key is turned away.
ST_REPORT_UI* CVStudyListCtrl::FindItemControls(const CString& studyUID) const
{
    if (studyUID.IsEmpty())
        return nullptr;
    for (const auto& record : m_records)
        if (record->button && record->button->GetStudyUID().CompareNoCase(studyUID) == 0)
            return record.get();
    return nullptr;
}

CVReportButton* CVStudyListCtrl::FindReportButton(int row, int column) const
{
    if (row < 0 || column < 0)
        return nullptr;
    for (const auto& record : m_records)
        if (record->row == row && record->column == column)
            return record->button.get();
    return nullptr;
}

LRESULT CVStudyListCtrl::HideReportTips()
{
    for (const auto& record : m_records)
        if (record->tooltip && record->tooltip->GetSafeHwnd() != nullptr)
            record->tooltip->ShowWindow(SW_HIDE);
    return 0;
}

LRESULT CVStudyListCtrl::OnShowReport(WPARAM wParam, LPARAM lParam)
{
    // Both texts are the list's from here on; a pair the list posted itself leaves its keeping.
    const std::unique_ptr<CString> uid(reinterpret_cast<CString*>(wParam));
    const std::unique_ptr<CString> report(reinterpret_cast<CString*>(lParam));
    // Matched by address, not by text, since the same study can be posted twice. Without this,
    // FreePostedReports would delete texts that the unique_ptrs here free as well.
    m_posted.erase(std::remove_if(m_posted.begin(), m_posted.end(),
                                  [&](const auto& pair) { return pair.first == uid.get(); }),
                   m_posted.end());
    ST_REPORT_UI* record = uid ? FindItemControls(*uid) : nullptr;
    if (record == nullptr || !record->tooltip || record->tooltip->GetSafeHwnd() == nullptr)
        return 0;
    // A second press for the same study closes its box; otherwise the other boxes are hidden
    // first, so one shows at a time.
    if (record->tooltip->IsWindowVisible()) {
        record->tooltip->ShowWindow(SW_HIDE);
        return 0;
    }
    HideReportTips();
    CRect area;
    if (CWnd* parent = GetParent()) {
        parent->GetClientRect(&area);
        parent->ClientToScreen(&area);
    }
    record->tooltip->RelayEvent(record->caption, report ? report->GetString() : L"", area);
    return 0;
}

void CVStudyListCtrl::DrawCellControls(CDC* dc, CRect& rect, int item, int column)
{
    if (rect.IsRectEmpty() || m_records.empty() || item < 0 || column <= 0)
        return;
    CVReportButton* button = FindReportButton(item, column);
    if (button == nullptr || button->GetSafeHwnd() == nullptr)
        return;
    // With rect.left at 100 the button takes 100 to 118 and the text starts at 122. The caller's
    // rectangle is changed even when the button gets hidden below, so the text keeps its place.
    const CRect place(rect.left, rect.top, rect.left + kButtonWidth, rect.bottom);
    rect.left += kTextOffset;
    // The cell has scrolled to or past the left or top edge: a left of -18 gives a right of 0 and
    // hides the button, -17 still shows it. The button is a window of its own and would otherwise
    // stay at its old place.
    if (place.right <= 0 || place.top <= 0) {
        button->ShowWindow(SW_HIDE);
        button->MoveWindow(&place, FALSE);
        return;
    }
    button->ShowWindow(SW_SHOW);
    button->MoveWindow(&place, TRUE);
    button->EnableWindow(button->HasReportRight() != 0 ? TRUE : FALSE);
    (void)dc;
    button->UpdateWindow();
}

LRESULT CVStudyListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY: {
        // Windows sends WM_DESTROY to the parent while its child windows still exist, so the
        // records can still destroy their own here.
        DeleteItemControls();
        // Reports posted but not shown yet are freed with the list; their messages, if still
        // queued, find no window.
        FreePostedReports();
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (IsWindowVisible())
            HideReportTips();
        break;
    case kMsgShowReport: return OnShowReport(wParam, lParam);
    case kMsgHideReportTips: return HideReportTips();
    default: break;
    }
    return CEXListCtrl::WindowProc(message, wParam, lParam);
}
