// The messages that other programs and the viewer's libraries send the main frame: a later
// start's command line, the study list to the front, a study's status, the exam operation of
// an information system and the offer of an image to share. Messages from other programs come
// only from programs of the same user (the message bus takes no others) and their texts are
// only stored or traced, never handed to a shell.
#include "Shell/AppFolders.h"
#include "Shell/AppTrace.h"
#include "Shell/CommandLine.h"
#include "Shell/HostGlobals.h"
#include "Shell/MainFrm.h"
#include "Shell/VelornaApp.h"
#include "Shell/XInfoFromServer.h"
#include "Shell/XSystemInfo.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ModulePayloads.h"
#include "base/FileSystem.h"
#include "base/Profile.h"
#include "base/StartedProcess.h"
#include "ui/Joystick.h"
#include "ui/Atom.h"
#include "ui/MessageBus.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"

#include <unistd.h>

namespace main_frame_outside {

constexpr UINT kExamOperation = 1539;
constexpr UINT kSaveImageChoiceKey = 10062;
constexpr UINT kSaveImageRequestKey = 10063;
constexpr UINT kOpenParameterKey = 10016;
constexpr UINT kUserKey = 10004;
constexpr UINT kProgramFolderKey = 10000;

CXSystemInfo* SystemInfo()
{
    return static_cast<CXSystemInfo*>(static_cast<IXSystemInfo*>(GetHostGlobalObjectFn(corbant::kGlobalSystemInfo)));
}

CXInfoFromServer* ServerInfo()
{
    return static_cast<CXInfoFromServer*>(
        static_cast<IXInfoFromServer*>(GetHostGlobalObjectFn(corbant::kGlobalInfoFromServer)));
}

// The atom's text, the atom deleted; an atom that names nothing gives an empty text.
CString TakeAtom(WPARAM atom)
{
    CString text;
    if (!GlobalGetAtomText(static_cast<ATOM>(atom), text))
        text.Empty();
    GlobalDeleteAtom(static_cast<ATOM>(atom));
    return text;
}

LPCWSTR CloseOptionName(int option)
{
    static const wchar_t* const kNames[] = {L"None", L"Close Current Exam", L"Close All Exams",
                                            L"Close Current Patient"};
    return option >= 0 && option <= 3 ? kNames[option] : L"None";
}

int IntInfo(UINT key)
{
    int value = 0;
    if (CXSystemInfo* info = SystemInfo())
        info->GetInfo(key, &value, nullptr);
    return value;
}

} // namespace main_frame_outside

LRESULT CMainFrame::OnOpenImage(WPARAM wParam, LPARAM lParam)
{
    if (static_cast<pid_t>(lParam) == ::getpid())
        return 0;
    ZeltoTrace(L"OpenFromRIS : Already exist running PACS Viewer\n");
    CString line = main_frame_outside::TakeAtom(wParam);
    if (line.GetLength() > 499)
        line = line.Left(499);
    ZeltoTrace(L"Command line from another start : %s\n", line.GetString());
    m_strHandedOverCommandLine = line;
    const pelidor::CommandLine parsed = pelidor::ParseCommandLine(line);
    ZeltoTrace(L"OpenFromRIS : Now try to open op(%s)\n", parsed.openParameter.GetString());
    ZeltoTrace(L"OpenFromRIS : Now try to open us(%s)\n", parsed.user.GetString());
    StartJobLoader();
    if (CXSystemInfo* info = main_frame_outside::SystemInfo()) {
        CString open = parsed.openParameter;
        info->SetInfo(main_frame_outside::kOpenParameterKey, &open, nullptr);
        CString user = parsed.user;
        if (!user.IsEmpty())
            info->SetInfo(main_frame_outside::kUserKey, &user, nullptr);
    }
    BringToFront();
    return 0;
}

void CMainFrame::StartJobLoader()
{
    const HWND jobs = ::FindWindowW(nullptr, L"Jobs");
    const CString setting = pelidor::ProgramFolder() + L"setting.ini";
    CString use;
    if (PathFileExists(setting)) {
        wchar_t value[260] = L"";
        GetPrivateProfileStringW(L"JOBS", L"USE_2DJOB", L"", value, 260, setting);
        use = value[0] != L'\0' ? CString(value) : CString(L"F");
    }
    if (jobs != nullptr || use != L"T")
        return;
    CString folder;
    if (CXSystemInfo* info = main_frame_outside::SystemInfo())
        info->GetInfo(main_frame_outside::kProgramFolderKey, &folder, nullptr);
    CString program;
    program.Format(L"%sjob/Jobs", folder.GetString());
    if (StartRecordedProcess(program, {program}) != 0)
        ZeltoTrace(L"Processing Externall call.... Job loader start!.\n");
    else
        ZeltoTrace(L" Failed to create Job loader.\n");
}

void CMainFrame::BringToFront()
{
    ShowWindow(SW_SHOWNORMAL);
    ::BringWindowToTop(m_hWnd);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

LRESULT CMainFrame::OnOpenPacsWorklist(WPARAM, LPARAM)
{
    if (::IsIconic(m_hWnd))
        SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    ::SetForegroundWindow(m_hWnd);
    if (IXMonitorManager* monitors = static_cast<IXMonitorManager*>(GetHostGlobalObjectFn(corbant::kGlobalMonitorManager)))
        monitors->ShowWorklist(0);
    return 0;
}

LRESULT CMainFrame::OnStudyStatusRefresh(WPARAM wParam, LPARAM lParam)
{
    const CString studyKey = main_frame_outside::TakeAtom(wParam);
    main_frame_outside::TakeAtom(static_cast<WPARAM>(lParam));
    ZeltoTrace(L"[ Davevori RS Interface ] Request(REQ_STUDY_STATUS_REFRESH) RECV - Status Update : %s",
               studyKey.GetString());
    return 0;
}

LRESULT CMainFrame::OnPacsOperation(WPARAM wParam, LPARAM lParam)
{
    const CString studyKey = main_frame_outside::TakeAtom(wParam);
    const int openOption = static_cast<int>((static_cast<DWORD>(lParam) >> 16) & 0xFFFF);
    const int closeWord = static_cast<int>(static_cast<DWORD>(lParam) & 0xFFFF);
    const int saveChoiceKey = main_frame_outside::IntInfo(main_frame_outside::kSaveImageChoiceKey);
    int closeOption = closeWord;
    if (saveChoiceKey != 0) {
        ZeltoTrace(L"[Zelto/OZVResults]Save Image Option : %d", (closeWord >> 2) & 1);
        closeOption = closeWord & 3;
    }
    if (closeOption >= 0 && closeOption <= 3) {
        ZeltoTrace(L"Close:%d\topen:%d", closeOption, openOption);
        if (IXCommonModule* viewer = static_cast<IXCommonModule*>(GetHostGlobalObjectFn(corbant::kGlobalViewerModule))) {
            BEGINWAITCURSOR();
            OPEN_OPTION_RECORD record;
            record.nCloseOption = closeOption;
            record.strStudyKey = studyKey;
            record.nOpenOption = openOption;
            if (saveChoiceKey == 1 && openOption == 2) {
                int one = 1;
                if (CXSystemInfo* info = main_frame_outside::SystemInfo())
                    info->SetInfo(main_frame_outside::kSaveImageRequestKey, &one, nullptr);
            }
            CXInfoFromServer* server = main_frame_outside::ServerInfo();
            if (server != nullptr && server->Options().GetSaveImageOption() != 0 && openOption == 2)
                record.nOpenOption = 3;
            viewer->Send(main_frame_outside::kExamOperation, nullptr, &record);
            ENDWAITCURSOR();
        }
    }
    ZeltoTrace(L"[ Davevori RS Interface ] Request(OZV_REQ_PACS_OPERATION) RECV - SK:%s, CloseOption:%d, "
               L"OpenOption:%d",
               studyKey.GetString(), closeOption, openOption);
    ZeltoTrace(L"Request Close Exam : [%s]", main_frame_outside::CloseOptionName(closeOption));
    return 0;
}

LRESULT CMainFrame::OnShareImage(WPARAM, LPARAM lParam)
{
    const CString path = lParam != 0 ? *reinterpret_cast<const CString*>(lParam) : CString();
    const ATOM atom = GlobalAddAtomW(path);
    BusBroadcastRegisteredMessage(L"OZV_SHARE_IMAGE_FROM_PACS", atom, 0);
    ZeltoTrace(L"[ Davevori RS Interface ] Request(OZV_SHARE_IMAGE_FROM_PACS) SEND - ImgFile:%s", path.GetString());
    return 0;
}

LRESULT CMainFrame::OnFootSwitchButton(WPARAM wParam, LPARAM)
{
    LPCWSTR name = nullptr;
    if ((wParam & (JOY_BUTTON3 | JOY_BUTTON3CHG)) != 0)
        name = L"JOY_BUTTON3";
    else if ((wParam & (JOY_BUTTON1 | JOY_BUTTON1CHG)) != 0)
        name = L"JOY_BUTTON1";
    else if ((wParam & (JOY_BUTTON2 | JOY_BUTTON2CHG)) != 0)
        name = L"JOY_BUTTON2";
    if (name == nullptr)
        return 0;
    const MSG* current = GetCurrentMessage();
    const bool down = current == nullptr || current->message == MM_JOY1BUTTONDOWN;
    ZeltoTrace(L"%s %s\n", name, down ? L"Down" : L"UP");
    return 1;
}
