/*
 * Shows the document's page in the browser control and offers the reports of a list in a combo box
 * above it. An update from the document fills or empties the combo box, sends a size message to
 * lay the window out again, and then navigates. Choosing an item opens that report through the
 * application, which brings the next update. The document's keep-list flag links the two: the
 * choice sets it, and the update that follows clears it and leaves the combo box alone.
 */
#include "Torvel/TorvelView.h"

#include "Torvel/TorvelDoc.h"
#include "Torvel/TorvelIds.h"

#include "base/DebugOutput.h"
#include "base/Library.h"
#include "base/StartedProcess.h"
#include "ui/FrameWnd.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/WinStyles.h"

#include <cwchar>
#include <filesystem>

IMPLEMENT_DYNCREATE(CTorvelView, CView)

BEGIN_MESSAGE_MAP(CTorvelView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_BN_CLICKED(torvel::IDC_RUN_HALDRIC, OnRunHaldric)
    ON_CBN_SELCHANGE(torvel::IDC_REPORT_COMBO, OnReportSelChange)
END_MESSAGE_MAP()

namespace torvel_view {

// Reads the leading decimal digits, so "12" gives 12 and a text without a number gives 0. Filling
// and looking up must both use it, or their numbers would not match.
int IndexNumber(const CString& index)
{
    return static_cast<int>(std::wcstol(index.GetString(), nullptr, 10));
}

// The page's full path, as the framework's file object gives it once the file opens.
CString FullPagePath(const CString& page)
{
    // The overload with an error code does not throw for a failed lookup; the page is then passed
    // on as it came.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(page.GetString()), error);
    return error ? page : CString(full.lexically_normal().wstring().c_str());
}

} // namespace torvel_view

CTorvelView::CTorvelView() = default;
CTorvelView::~CTorvelView() = default;

CTorvelDoc* CTorvelView::GetDocument() const
{
    // Null without a document or with one of another type, which is why the callers test the
    // result.
    return dynamic_cast<CTorvelDoc*>(m_pDocument);
}

int CTorvelView::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    // The controls start with an empty rectangle; OnSize gives the browser and the combo box their
    // places.
    const CRect none;
    if (!m_cboReport.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, none, this,
                            torvel::IDC_REPORT_COMBO) ||
        !m_explorer.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, none, this, torvel::IDC_EXPLORER) ||
        !m_btnRunHaldric.Create(L"Run Haldric", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, none, this,
                                torvel::IDC_RUN_HALDRIC))
        return -1;
    return 0;
}

void CTorvelView::OnDraw(CDC*) {}

void CTorvelView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CTorvelView::OnUpdate(CView*, LPARAM, CObject*)
{
    CTorvelDoc* doc = GetDocument();
    // The notice appears only while the browser has no location, so an update without a converted
    // report does not wipe out a page already shown.
    if ((doc == nullptr || !doc->HasConvertedReport()) && m_explorer.GetLocationURL().IsEmpty()) {
        // Nothing shown yet: the page says how to open a report.
        m_explorer.SetHtml(CString(L"<p>") + CWebBrowser2::kNoReport + L"</p>");
        return;
    }
    if (doc == nullptr || !doc->HasConvertedReport() || doc->GetPagePath().IsEmpty())
        return;
    if (doc->IsKeepList()) {
        // The view chose this report of its own list: the list and the layout stay.
        doc->SetKeepList(FALSE);
    } else {
        if (doc->GetListPath().IsEmpty() || doc->GetRecordCount() < 2)
            m_cboReport.ResetContent();
        else
            FillReportCombo();
        CRect client;
        GetClientRect(&client);
        // OnSize chooses the layout by the number of records, which may have changed while the
        // window's size has not, so the message is sent by hand.
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    }
    m_explorer.Navigate(torvel_view::FullPagePath(doc->GetPagePath()));
}

void CTorvelView::FillReportCombo()
{
    const CTorvelDoc* doc = GetDocument();
    if (doc == nullptr || doc->GetListPath().IsEmpty() || doc->GetRecordCount() < 2)
        return;
    m_cboReport.ResetContent();
    for (int i = 0; i < doc->GetRecordCount(); ++i) {
        const TorvelReportRecord& record = doc->GetRecord(i);
        CString text;
        text.Format(L"%s : [%s][%s] %s", record.reportDttm.GetString(), record.completeStat.GetString(),
                    record.verifyStat.GetString(), record.titleCodes.GetString());
        const int item = m_cboReport.AddString(text);
        // The data holds the record's index number and not its position, and OnReportSelChange
        // finds the record by it.
        m_cboReport.SetItemData(item, static_cast<DWORD_PTR>(torvel_view::IndexNumber(record.index)));
    }
    m_cboReport.SetCurSel(0);
}

void CTorvelView::OnReportSelChange()
{
    CTorvelDoc* doc = GetDocument();
    if (doc == nullptr || doc->GetListPath().IsEmpty() || doc->GetRecordCount() < 2)
        return;
    const int selected = m_cboReport.GetCurSel();
    // A negative selection means that no item is chosen.
    if (selected < 0)
        return;
    const int data = static_cast<int>(m_cboReport.GetItemData(selected));
    for (int i = 0; i < doc->GetRecordCount(); ++i) {
        if (torvel_view::IndexNumber(doc->GetRecord(i).index) != data)
            continue;
        // Set before the open, because the document looks at it while opening: with the flag its
        // records stay, without it an unrelated report drops them.
        doc->SetKeepList(TRUE);
        // The path is copied: the open may replace the records.
        const CString path = doc->GetRecord(i).filePath;
        if (CWinApp* app = AfxGetApp())
            app->OpenDocumentFile(path);
        // The loop must end here, since the records it was walking may have been replaced by the
        // open.
        return;
    }
}

CRect CTorvelView::WithOwnBorders(CRect r) const
{
    ::AdjustWindowRectEx(&r, static_cast<DWORD>(GetStyle()), FALSE, static_cast<DWORD>(GetExStyle()));
    return r;
}

void CTorvelView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    CRect client;
    GetClientRect(&client);
    // The frame's layout moves the view again: once is enough.
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent()); frame != nullptr && !m_bInLayout) {
        // RecalcLayout can resize this view and so enter OnSize again; the flag keeps the inner
        // call from starting another layout.
        m_bInLayout = true;
        frame->RecalcLayout();
        m_bInLayout = false;
    }
    // A size message can arrive before OnCreate has made the browser, when there is nothing to
    // place yet.
    if (m_explorer.GetSafeHwnd() == nullptr)
        return;
    m_btnRunHaldric.ShowWindow(SW_HIDE);
    m_btnRunHaldric.EnableWindow(FALSE);
    const CTorvelDoc* doc = GetDocument();
    const int records = doc != nullptr ? doc->GetRecordCount() : 0;
    if (records >= 2) {
        m_cboReport.ShowWindow(SW_SHOW);
        m_cboReport.EnableWindow(TRUE);
        CRect browser = client;
        browser.top += kComboBand;
        // Enlarging also lifts the top edge. With borders of 2 pixels and a client area of 600 by
        // 400, the browser's top goes from 30 to 28, and the combo box becomes 28 high and 604
        // wide, starting at -2.
        browser = WithOwnBorders(browser);
        m_explorer.MoveWindow(&browser);
        // The layer's combo box draws its face over the whole window and sizes its dropped
        // list itself: the window is the band above the browser, not the band and the list.
        m_cboReport.MoveWindow(browser.left, client.top, browser.Width(), browser.top - client.top);
    } else {
        m_cboReport.ShowWindow(SW_HIDE);
        m_cboReport.EnableWindow(FALSE);
        const CRect browser = WithOwnBorders(client);
        m_explorer.MoveWindow(&browser);
    }
}

void CTorvelView::OnRunHaldric()
{
    const CString tool = CString(base::ProgramFolder().c_str()) + L"/Haldric/Velorna_Haldric";
    // The first argument is the tool's own path, as a program expects in argv[0].
    const DWORD started = StartRecordedProcess(tool, {tool, CString(L"c:\\Haldric.xml")});
    OutputDebugStringW(started != 0 ? L"Open Haldric : SUCCESS\n" : L"Open Haldric : failure\n");
}
