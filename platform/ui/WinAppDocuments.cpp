// The program object's documents, shell command, recent files and profile.
#include "ui/WinApp.h"

#include "base/Profile.h"
#include "base/Registry.h"
#include "ui/CommandLineInfo.h"
#include "ui/DocTemplate.h"
#include "ui/Document.h"
#include "ui/FileDialog.h"
#include "ui/FrameWnd.h"
#include "ui/User.h"
#include "ui/View.h"

#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

namespace winapp_documents {

constexpr LPCWSTR kRecentSection = L"Recent File List";

// Entries count from 1 in the profile: index 0 gives File1.
CString RecentKey(int index)
{
    CString key;
    key.Format(L"File%d", index + 1);
    return key;
}

} // namespace winapp_documents

void CWinApp::DeleteDocTemplates()
{
    // Taken by reference so that the slot itself is cleared and no deleted template can be found
    // again.
    for (CDocTemplate*& t : m_docTemplates) {
        delete t;
        t = nullptr;
    }
}

// Takes the first free slot, so the template added first is the one the open and new commands use.
// With all four slots taken the template is deleted at once, so the caller must not count on its
// pointer afterwards.
void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    for (CDocTemplate*& t : m_docTemplates)
        if (t == nullptr) {
            t = docTemplate;
            return;
        }
    delete docTemplate;
}

CDocTemplate* CWinApp::GetFirstDocTemplate() const
{
    return m_docTemplates[0];
}

// Returns null without a template, for a null path, or when nothing is left of the name after the
// quotes are dropped.
CDocument* CWinApp::OpenDocumentFile(LPCWSTR path)
{
    CDocTemplate* t = GetFirstDocTemplate();
    if (t == nullptr || path == nullptr)
        return nullptr;
    CString name(path);
    if (!name.IsEmpty() && name[0] == L'"')
        name = name.Mid(1);
    // For "/a/b.txt" -x with its quotes, the first step leaves /a/b.txt" -x and this one /a/b.txt.
    if (const int quote = name.ReverseFind(L'"'); quote >= 0)
        name = name.Left(quote);
    if (name.IsEmpty())
        return nullptr;
    // The document already shown: its frame only comes forward.
    if (CDocument* open = t->GetOpenDocument(); open != nullptr && !open->GetPathName().IsEmpty()) {
        std::error_code ec;
        // Equal text settles it without touching the disk; otherwise two spellings of one file are
        // matched by the file system. With the error code passed, a file that does not exist gives
        // false instead of throwing, and the template gets the path.
        const bool same =
            open->GetPathName() == name || std::filesystem::equivalent(std::wstring(open->GetPathName().GetString()),
                                                                       std::wstring(name.GetString()), ec);
        if (same) {
            if (open->GetViewCount() > 0)
                if (CWnd* frame = open->GetView(0)->GetParent()) {
                    // Restoring is kept for a minimised frame; SW_SHOW leaves the size of the
                    // others as it is.
                    frame->ShowWindow(frame->IsIconic() ? SW_RESTORE : SW_SHOW);
                    frame->SetForegroundWindow();
                }
            return open;
        }
    }
    return t->OpenDocumentFile(name);
}

void CWinApp::OnFileNew()
{
    if (CDocTemplate* t = GetFirstDocTemplate())
        t->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, L"All Files (*.*)|*.*||",
                       m_pMainWnd);
    if (dialog.DoModal() == IDOK)
        OpenDocumentFile(dialog.GetPathName());
}

void CWinApp::OnAppExit()
{
    // Sent, not posted, so the window has dealt with the close request by the time this returns.
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    for (int i = 1; i < m_argc && m_argv != nullptr; ++i) {
        const CString arg(m_argv[i]);
        // Paths start with "/" here, so only "-" marks a switch.
        const BOOL flag = arg.GetLength() > 1 && arg[0] == L'-';
        // For the arguments -x and a.txt the calls are (x, TRUE, not last) and (a.txt, FALSE,
        // last). A lone "-" is passed on as an ordinary argument.
        info.ParseParam(flag ? arg.Mid(1).GetString() : arg.GetString(), flag, i == m_argc - 1);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        // OnFileNew reports no result, so success is judged by whether a main window exists.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default:
        return FALSE;
    }
}

void CWinApp::SetRegistryKey(LPCWSTR key)
{
    m_strRegistryKey = key != nullptr ? key : L"";
    // A profile name set earlier is kept; the program name only fills an empty one.
    if (m_strProfileName.IsEmpty())
        m_strProfileName = m_strAppName;
}

// Reads and writes both build their path here, so changing the key or profile name later moves
// them to another file.
CString CWinApp::GetProfileFilePath() const
{
    const CString profile = m_strProfileName.IsEmpty() ? m_strAppName : m_strProfileName;
    return AfxGetRegistryFolder() + L"/" + AfxRegistryFileName(m_strRegistryKey) + L"/" + AfxRegistryFileName(profile) +
           L".ini";
}

UINT CWinApp::GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue) const
{
    return GetPrivateProfileIntW(section, entry, defaultValue, GetProfileFilePath());
}

BOOL CWinApp::WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value) const
{
    CString text;
    text.Format(L"%d", value);
    return WriteProfileString(section, entry, text);
}

CString CWinApp::GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue) const
{
    // Holds 4095 characters and the closing null; a longer value comes back cut.
    wchar_t buffer[4096] = {};
    GetPrivateProfileStringW(section, entry, defaultValue != nullptr ? defaultValue : L"", buffer,
                             static_cast<DWORD>(std::size(buffer)), GetProfileFilePath());
    return CString(buffer);
}

BOOL CWinApp::WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value) const
{
    const CString path = GetProfileFilePath();
    std::error_code ec;
    const std::filesystem::path file(std::wstring(path.GetString()));
    // The profile's folder may not exist yet on a first write. The error code is not looked at;
    // the caller learns the outcome from the write itself.
    std::filesystem::create_directories(file.parent_path(), ec);
    return WritePrivateProfileStringW(section, entry, value, path);
}

void CWinApp::LoadStdProfileSettings(UINT maxMru)
{
    // The limit of 16 must not exceed the size of the list in AddToRecentFileList. Until this
    // method has run the limit is 0, and recent files are neither read nor written.
    m_nMaxMru = maxMru > 16 ? 16 : maxMru;
}

CString CWinApp::GetRecentFile(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_nMaxMru))
        return CString();
    return GetProfileString(winapp_documents::kRecentSection, winapp_documents::RecentKey(index));
}

void CWinApp::AddToRecentFileList(LPCWSTR path)
{
    if (m_nMaxMru == 0 || path == nullptr || *path == 0)
        return;
    // Newest first, each path once.
    CString list[16];
    int count = 0;
    list[count++] = path;
    // The old entries are all read before any is written, since writing File1 first would lose the
    // entry it held. With a limit of 3 and A, B, C stored, adding B gives B, A, C, and adding D
    // gives D, A, B. Paths are compared as exact text.
    for (int i = 0; i < static_cast<int>(m_nMaxMru) && count < static_cast<int>(m_nMaxMru); ++i) {
        const CString old = GetRecentFile(i);
        if (!old.IsEmpty() && old != path)
            list[count++] = old;
    }
    for (int i = 0; i < count; ++i)
        WriteProfileString(winapp_documents::kRecentSection, winapp_documents::RecentKey(i), list[i]);
}
