/*
 * Keeps a document's title, path and modified flag, and links it both ways with its views: the
 * list here and m_pDocument in each view, which AddView and RemoveView change together.
 * UpdateAllViews passes a change on to those views. New, open and close go through DeleteContents,
 * which a derived class overrides to drop its data; the open step here only proves the file
 * readable and loads nothing.
 */
#include "ui/Document.h"

#include "base/File.h"
#include "ui/DocTemplate.h"
#include "ui/FrameWnd.h"
#include "ui/User.h"
#include "ui/View.h"
#include "ui/WinApp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument()
{
    // The document does not own its views, so it clears their back pointers instead of deleting
    // them.
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
}

void CDocument::SetTitle(LPCWSTR title) { m_strTitle = title != nullptr ? title : L""; }

void CDocument::SetPathName(LPCWSTR path, BOOL addToMru)
{
    m_strPathName = path != nullptr ? path : L"";
    // Without a slash ReverseFind gives -1, so Mid(0) takes the whole text; "/data/run.csv" gives
    // the title "run.csv".
    const int slash = m_strPathName.ReverseFind(L'/');
    SetTitle(m_strPathName.Mid(slash + 1));
    if (addToMru && AfxGetApp() != nullptr && !m_strPathName.IsEmpty())
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* view)
{
    if (view == nullptr || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    // A view not in the list keeps its m_pDocument, which may point to another document.
    if (it == m_views.end())
        return;
    m_views.erase(it);
    view->m_pDocument = nullptr;
}

CView* CDocument::GetView(int index) const
{
    return index >= 0 && index < GetViewCount() ? m_views[static_cast<size_t>(index)] : nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // The copy keeps the loop valid when an OnUpdate adds or removes views. A null sender updates
    // them all.
    const std::vector<CView*> views = m_views;
    for (CView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    m_bModified = FALSE;
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCWSTR path)
{
    // The probe comes before DeleteContents, so a failed open leaves the present contents and flag
    // untouched.
    CFile probe;
    if (path == nullptr || !probe.Open(path, CFile::modeRead)) {
        AfxReportOpenFailure(path);
        return FALSE;
    }
    probe.Close();
    DeleteContents();
    m_bModified = FALSE;
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    DeleteContents();
    m_strPathName.Empty();
}

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}

void AfxReportOpenFailure(LPCWSTR path)
{
    CString text = L"Failed to open document.";
    if (path != nullptr && *path != 0)
        text = CString(path) + L"\nFailed to open document.";
    CWinApp* app = AfxGetApp();
    MessageBoxW(AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->GetSafeHwnd() : nullptr, text,
                app != nullptr ? app->m_strAppName.GetString() : L"", MB_OK | MB_ICONEXCLAMATION);
}
