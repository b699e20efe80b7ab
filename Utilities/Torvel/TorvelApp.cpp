#include "Torvel/TorvelApp.h"

#include "Torvel/AboutDlg.h"
#include "Torvel/MainFrame.h"
#include "Torvel/SplitCommandLine.h"
#include "Torvel/TorvelDoc.h"
#include "Torvel/TorvelIds.h"
#include "Torvel/TorvelResources.h"
#include "Torvel/TorvelView.h"
#include "Res/UtilResRegistration.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Wendril/EXResMngr.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/CodePage.h"
#include "base/CurrentDirectory.h"
#include "base/DebugOutput.h"
#include "base/Library.h"
#include "base/NamedMutex.h"
#include "base/PrivateFolder.h"
#include "base/Process.h"
#include "ui/Atom.h"
#include "ui/CommandLineInfo.h"
#include "ui/FrameworkIds.h"
#include "ui/MessageBus.h"
#include "ui/SingleDocTemplate.h"
#include "ui/User.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

UINT CTorvelApp::s_msgOpenDocument = 0;

BEGIN_MESSAGE_MAP(CTorvelApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, OnFileNewCommand)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpenCommand)
END_MESSAGE_MAP()

namespace torvel_app {

constexpr LPCWSTR kDocStrings = L"Torvel\n\nTorvel\n\n\nTorvel.Document\nTorvel Document";
constexpr LPCWSTR kOpenDocumentMessage = L"TorvelOpenDocumentMessage";
constexpr int kCommandLineChars = 1024;
constexpr int kMaxTokens = 64;

bool IsReportList(const CString& path)
{
    return path.Find(L".dat") > 0;
}

// The files of the programs' temporary folder ($TMPDIR/pelidor-<uid>/), where the viewer
// puts the copies it hands over; only those are the program's to delete.
bool IsInProgramsTempFolder(const CString& path)
{
    const CString folder = UserTempFolder();
    if (folder.IsEmpty() || path.IsEmpty())
        return false;
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path file(base::ToNarrow(path.GetString(), CP_UTF8));
    // The folder the name stands in, links resolved; the name itself is not followed, so a
    // link is removed and never what it points at.
    const fs::path parent = fs::canonical(fs::absolute(file, error).parent_path(), error);
    const fs::path root = fs::canonical(base::ToNarrow(folder.GetString(), CP_UTF8), error);
    if (error || file.filename().empty())
        return false;
    const auto [mismatch, rest] = std::mismatch(root.begin(), root.end(), parent.begin(), parent.end());
    return mismatch == root.end();
}

// The command line as the shell hands it: the arguments, one blank between them.
CString RawCommandLine(int argc, char** argv)
{
    CString line;
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        if (i > 1)
            line += L" ";
        line += CString(base::ToWide(argv[i], CP_UTF8).c_str());
    }
    return line;
}

} // namespace torvel_app

CTorvelApp::CTorvelApp() : CWinApp(L"Torvel"), m_requestor(DcmApp()) {}

CTorvelApp::~CTorvelApp() = default;

CDcmApp& CTorvelApp::DcmApp()
{
    static CDcmApp app;
    return app;
}

CEXResMngr* CTorvelApp::ResourceManager()
{
    static CEXResMngr manager;
    return &manager;
}

void CTorvelApp::SetWorkingFolder()
{
    SetCurrentDirectoryW(base::ProgramFolder().c_str());
}

void CTorvelApp::LoadSettings()
{
    m_nNLS = static_cast<int>(GetProfileInt(L"General", L"NLS", 0));
    m_strLocalAE = GetProfileString(L"RC", L"AETitle", L"AETITLE");
    m_strStoreAE = GetProfileString(L"RMStore", L"AETitle", L"AETITLE");
    m_strStoreHost = GetProfileString(L"RMStore", L"Hostname", L"hostname");
    m_nStorePort = static_cast<int>(GetProfileInt(L"RMStore", L"Port", 104));
    m_strQueryAE = GetProfileString(L"RMQuery", L"AETitle", L"AETITLE");
    m_strQueryHost = GetProfileString(L"RMQuery", L"Hostname", L"hostname");
    m_nQueryPort = static_cast<int>(GetProfileInt(L"RMQuery", L"Port", 104));
    m_strImageQueryAE = GetProfileString(L"IMQuery", L"AETitle", L"AETITLE");
    m_strImageQueryHost = GetProfileString(L"IMQuery", L"Hostname", L"hostname");
    m_nImageQueryPort = static_cast<int>(GetProfileInt(L"IMQuery", L"Port", 104));
    m_strVerifierOrganization = GetProfileString(L"Verifier", L"Organization", L"Tessarin Hospital");
    // The defaults name nobody: a site sets its verifier.
    m_strVerifierName = GetProfileString(L"Verifier", L"Name", L"VERIFIER^REPORT");
    m_strVerifierIdValue = GetProfileString(L"Verifier", L"IdValue", L"000000");
    m_strVerifierIdScheme = GetProfileString(L"Verifier", L"IdScheme", L"Tessarin");
    m_strVerifierIdMeaning = GetProfileString(L"Verifier", L"IdMeaning", L"VERIFIER^REPORT");
}

void CTorvelApp::SaveSettings() const
{
    WriteProfileInt(L"General", L"NLS", m_nNLS);
    WriteProfileString(L"RC", L"AETitle", m_strLocalAE);
    WriteProfileString(L"RMStore", L"AETitle", m_strStoreAE);
    WriteProfileString(L"RMStore", L"Hostname", m_strStoreHost);
    WriteProfileInt(L"RMStore", L"Port", m_nStorePort);
    WriteProfileString(L"RMQuery", L"AETitle", m_strQueryAE);
    WriteProfileString(L"RMQuery", L"Hostname", m_strQueryHost);
    WriteProfileInt(L"RMQuery", L"Port", m_nQueryPort);
    WriteProfileString(L"IMQuery", L"AETitle", m_strImageQueryAE);
    WriteProfileString(L"IMQuery", L"Hostname", m_strImageQueryHost);
    WriteProfileInt(L"IMQuery", L"Port", m_nImageQueryPort);
    WriteProfileString(L"Verifier", L"Organization", m_strVerifierOrganization);
    WriteProfileString(L"Verifier", L"Name", m_strVerifierName);
    WriteProfileString(L"Verifier", L"IdValue", m_strVerifierIdValue);
    WriteProfileString(L"Verifier", L"IdScheme", m_strVerifierIdScheme);
    WriteProfileString(L"Verifier", L"IdMeaning", m_strVerifierIdMeaning);
}

void CTorvelApp::HandOver() const
{
    std::vector<wchar_t> line(torvel_app::kCommandLineChars, L'\0');
    const int taken = std::min(m_lpCmdLine.GetLength(), torvel_app::kCommandLineChars - 1);
    std::copy(m_lpCmdLine.GetString(), m_lpCmdLine.GetString() + taken, line.begin());
    wchar_t* tokens[torvel_app::kMaxTokens] = {};
    const int count = SplitCommandLine(line.data(), L' ', torvel_app::kMaxTokens, tokens);
    for (int i = 0; i < count; ++i) {
        // The placement block and empty tokens are no paths: the running copy would try to
        // open them as reports.
        if (tokens[i][0] == L'\0' || tokens[i][0] == L'|')
            continue;
        const ATOM atom = GlobalAddAtomW(tokens[i]);
        BusBroadcastRegisteredMessage(torvel_app::kOpenDocumentMessage, atom, static_cast<LPARAM>(GetCurrentProcessId()));
    }
}

void CTorvelApp::UseMergeIniBesideProgram() const
{
    // The toolkit's services, the verification request's list among them; MERGE_INI, when
    // set, names another file.
    if (std::getenv("MERGE_INI") != nullptr)
        return;
    const CString program = CUtilResRegistration::ProgramPath(m_strProgramPath);
    const CString ini = program.Left(program.ReverseFind(L'/') + 1) + L"merge.ini";
    std::error_code error;
    if (std::filesystem::is_regular_file(base::ToNarrow(ini.GetString(), CP_UTF8), error))
        CDcmApp::SetMergeINI(ini);
}

BOOL CTorvelApp::InitInstance()
{
    EnableControlContainer();
    SetRegistryKey(L"Tessarin");
    LoadStdProfileSettings(4);
    SetWorkingFolder();
    LoadSettings();
    SaveSettings();
    CUtilResRegistration registration;
    if (registration.InitResMngr(ResourceManager(), CUtilResRegistration::ProgramPath(m_strProgramPath)) == 0)
        return FALSE;
    RegisterTorvelResources();
    AddDocTemplate(new CSingleDocTemplate(torvel::IDR_MAINFRAME, RUNTIME_CLASS(CTorvelDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CTorvelView), torvel_app::kDocStrings));
    CCommandLineInfo info;
    ParseCommandLine(info);
    m_lpCmdLine = torvel_app::RawCommandLine(m_argc, m_argv);
    s_msgOpenDocument = RegisterWindowMessageW(torvel_app::kOpenDocumentMessage);
    m_hMutex = std::make_unique<CNamedMutex>(L"/MUTEX/TORVEL");
    if (!m_hMutex->Lock(0)) {
        HandOver();
        m_hMutex.reset();
        return FALSE;
    }
    // Only the running copy listens for what later starts hand over.
    BusStartListening();
    UseMergeIniBesideProgram();
    CDcmApp::DcmInit();
    DcmApp().Register(m_strLocalAE);
    CDcmObject::SetDefaultNLS(m_nNLS);
    if (!ProcessShellCommand(info) || m_pMainWnd == nullptr)
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

CDocument* CTorvelApp::OpenDocumentFile(LPCWSTR path)
{
    const CString file(path != nullptr ? path : L"");
    if (!torvel_app::IsReportList(file)) {
        if (!IsHandedOverFile(file)) {
            DeleteHandedOverFiles();
            m_handedOver.AddTail(file);
        }
        return CWinApp::OpenDocumentFile(path);
    }
    if (RegisterListFiles(file))
        return nullptr;
    return CWinApp::OpenDocumentFile(path);
}

BOOL CTorvelApp::IsHandedOverFile(const CString& path) const
{
    for (POSITION at = m_handedOver.GetHeadPosition(); at != nullptr;)
        if (m_handedOver.GetNext(at).CompareNoCase(path) == 0)
            return TRUE;
    return FALSE;
}

void CTorvelApp::DeleteHandedOverFiles()
{
    for (POSITION at = m_handedOver.GetHeadPosition(); at != nullptr;) {
        const CString& path = m_handedOver.GetNext(at);
        if (!torvel_app::IsInProgramsTempFolder(path))
            continue;
        std::error_code ignored;
        std::filesystem::remove(base::ToNarrow(path.GetString(), CP_UTF8), ignored);
    }
    m_handedOver.RemoveAll();
}

BOOL CTorvelApp::RegisterListFiles(const CString& listPath)
{
    IXMLDOMDocumentPtr list = CreateEmptyXMLDocument(TRUE);
    if (list == nullptr || !LoadXMLFile(list, listPath))
        return FALSE;
    int entries = 0, known = 0;
    IXMLDOMNodeListPtr nodes = SelectNodes(list, L"//srinfo");
    const long count = nodes != nullptr ? nodes->Getlength() : 0;
    for (long i = 0; i < count; ++i) {
        CString path;
        GetNodeTextByXPath(nodes->Getitem(i), L"file_path", path);
        ++entries;
        if (IsHandedOverFile(path))
            ++known;
        else
            m_handedOver.AddTail(path);
    }
    m_handedOver.AddTail(listPath);
    return entries > 0 && known == entries ? TRUE : FALSE;
}

void CTorvelApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

int CTorvelApp::ExitInstance()
{
    DcmApp().Release();
    CDcmApp::DcmExit();
    m_hMutex.reset();
    BusStopListening();
    DeleteHandedOverFiles();
    return CWinApp::ExitInstance();
}
