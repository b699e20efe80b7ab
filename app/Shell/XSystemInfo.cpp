#include "Shell/XSystemInfo.h"

#include "Shell/AppFolders.h"
#include "Shell/AppTrace.h"
#include "Shell/CommandLine.h"
#include "Shell/MainFrm.h"
#include "Shell/StartValues.h"
#include "Shell/XINIFile.h"
#include "Shell/XToothList.h"
#include "Shell/XEpicEvent.h"
#include "Shell/XInfoFromServer.h"
#include "Shell/XMachineProbes.h"
#include "Shell/HostGlobals.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXInfoFromServer.h"
#include "Shell/VelornaApp.h"
#include "base/Library.h"
#include "base/Profile.h"
#include "ui/Gdi.h"
#include "ui/Joystick.h"
#include "ui/GdiConst.h"
#include "ui/User.h"
#include "ui/WinApp.h"

#include <algorithm>
#include <ctime>
#include <cwchar>
#include <sys/resource.h>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace system_info {

// Keys whose value is stored here and changed only by SetInfo (texts and ints).
constexpr UINT kStoredTextKeys[] = {10004, 10014, 10016, 10021, 10033, 10041, 10050, 10082};
constexpr UINT kStoredIntKeys[] = {10026, 10027, 10028, 10030, 10038, 10039, 10049,
                                   10062, 10063, 10065, 10072, 10074, 10075, 10083};
// Keys filled at start-up and only read afterwards.
constexpr UINT kStartTextKeys[] = {10000, 10013, 10018, 10019, 10022, 10029, 10031, 10035, 10042, 10043, 10045, 10046,
                                   10047, 10048, 10051, 10056, 10057, 10058, 10059, 10061, 10066, 10070, 10071, 10077};
constexpr UINT kStartIntKeys[] = {10001, 10003, 10008, 10044, 10060, 10067, 10086};

template <size_t N>
bool In(const UINT (&keys)[N], UINT key)
{
    for (UINT k : keys)
        if (k == key)
            return true;
    return false;
}

CString TextOf(void* p)
{
    return p != nullptr ? *static_cast<CString*>(p) : CString();
}

CMainFrame* MainFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

int CpuHas(const char* feature)
{
    __builtin_cpu_init();
    if (__builtin_strcmp(feature, "sse") == 0)
        return __builtin_cpu_supports("sse") ? 1 : 0;
    if (__builtin_strcmp(feature, "sse2") == 0)
        return __builtin_cpu_supports("sse2") ? 1 : 0;
    return __builtin_cpu_supports("mmx") ? 1 : 0;
}

int IsIntel()
{
    __builtin_cpu_init();
    return __builtin_cpu_is("intel") ? 1 : 0;
}

} // namespace system_info

CXSystemInfo::CXSystemInfo()
{
    for (UINT key : system_info::kStoredIntKeys)
        m_ints[key] = 0;
    m_ints[corbant::kSystemInfoMicrophoneMode] = -1;
    m_ints[10038] = 1;
    m_ints[10039] = 1;
    m_ints[10060] = -1;
    m_ints[10067] = 1;
    m_ints[corbant::kSystemInfoAutoLoading] = 0;
    m_ints[corbant::kSystemInfoAdditionalImage] = 0;
    // No word processor is driven here: the kind stays "none".
    m_texts[10022] = L"none";
    ZeltoTrace(L"MS Word : %s (%s), WordAPP Ver [%s]\n", m_texts[10022].GetString(), m_texts[10031].GetString(),
               m_texts[10035].IsEmpty() ? L"N/A" : m_texts[10035].GetString());
}

CXSystemInfo::~CXSystemInfo()
{
    if (m_bFootSwitchCaptured)
        SetFootSwitchCapture(0, nullptr);
}

void CXSystemInfo::ReadCommandLine(const CString& commandLine)
{
    ZeltoTrace(L"CmdLine : %s\n", commandLine.GetString());
    const pelidor::CommandLine line = pelidor::ParseCommandLine(commandLine);
    m_texts[10004] = line.user;
    m_texts[10016] = line.openParameter;
    m_ints[10067] = line.screenCount;
    m_strMediumFolder = line.mediumFolder;
    if (!m_strMediumFolder.IsEmpty() && m_strMediumFolder.Right(1) != L"/")
        m_strMediumFolder += L"/";
}

int CXSystemInfo::GetRunType()
{
    return sizeof(void*) == 8 ? pelidor::kRunType64bit : pelidor::kRunType32bitOS;
}

ULONGLONG CXSystemInfo::GetTotalVirtualBytes()
{
    // What the process can really hold: its address-space limit when one is set, else the
    // machine's memory (the 64-bit address space itself is no budget).
    ULONGLONG total =
        static_cast<ULONGLONG>(::sysconf(_SC_PHYS_PAGES)) * static_cast<ULONGLONG>(::sysconf(_SC_PAGESIZE));
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        total = std::min<ULONGLONG>(total, limit.rlim_cur);
    return total;
}

LANGID CXSystemInfo::GetUserDefaultLanguage()
{
    return GetUserDefaultLangID();
}

void CXSystemInfo::InitFolders()
{
    const CString data = pelidor::DataFolder();
    const CString cache = pelidor::CacheFolder();
    m_texts[10013] = pelidor::ConfigFolder() + L"Common/";
    pelidor::MakeFolders(m_texts[10013]);
    m_texts[10018] = m_strParentFolder + L"WebView/Vestrel/Vestrel";
    m_texts[10029] = cache + L"temp/";
    m_texts[10019] = m_strParentFolder + L"WebView/OzvPlay/OZVPlay_FootSwitch.ini";
    m_texts[10014] = pelidor::ReadLocalAETitle(m_texts[10013] + L"local_aetitle.xml");
    m_texts[10043] = m_strProgramFolder + L"DUVUdidov/";
    m_texts[10042] =
        m_texts[10043].IsEmpty() ? CString() : machine_probes::ExistingFileOrEmpty(m_texts[10043] + L"Corveth");
    m_texts[10051] = machine_probes::ExistingFileOrEmpty(m_strParentFolder + L"Wmx/WmxInterface");
    m_texts[10077] = data + L"Dump/";
    pelidor::MakeFolders(m_texts[10077]);
}

void CXSystemInfo::InitSettings()
{
    const pelidor::StartSettings settings = pelidor::ReadStartSettings(pelidor::FindReadOnlyFile(L"setting.ini"));
    m_ints[10060] = settings.studyMaxCount;
    if (auto* server = static_cast<CXInfoFromServer*>(
            static_cast<IXInfoFromServer*>(GetHostGlobalObjectFn(corbant::kGlobalInfoFromServer))))
        server->Site().SetArchive(settings.webServerUrl, settings.wadoPath, settings.storePath);
    const double gigabyte = 1024.0 * 1024.0 * 1024.0;
    const double total = static_cast<double>(GetTotalVirtualBytes()) / gigabyte;
    const int runType = GetRunType();
    m_dMemoryBudget = pelidor::MemoryBudget(runType, total, settings);
    // The rule keeps at least 2 GB: a larger hold-back gives the whole total, which the trace
    // says, as the setting would otherwise seem ignored.
    if (runType == pelidor::kRunType64bit && settings.reserve64 > 0 && total - settings.reserve64 < 2)
        ZeltoTrace(L"Memory budget : 64BIT=%.2lf leaves under 2 GB of %.2lf GB; the whole %.2lf GB is the budget\n",
                   settings.reserve64, total, m_dMemoryBudget);
    // Every user has a temporary folder of their own, remote or not.
    m_ints[10086] = settings.useRdp > 0 ? 1 : 0;
    for (const CString& folder : {pelidor::TempFolder(), m_strProgramFolder + L"Plugin/",
                                  pelidor::CacheFolder() + L"Cache/", pelidor::DataFolder() + L"SAVED IMAGES/"})
        if (!folder.IsEmpty())
            pelidor::MakeFolders(folder);
}

void CXSystemInfo::InitVersion()
{
    CString version, date;
    const CString updateList = pelidor::FindReadOnlyFile(L"UpdateList.xml");
    if (!updateList.IsEmpty())
        pelidor::ReadUpdateList(updateList, version, date);
    if (version.IsEmpty()) {
        version = CString(PELIDOR_VERSION_TEXT);
        version.Replace(L",", L".");
    }
    if (date.IsEmpty()) {
        wchar_t path[4096] = L"";
        GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
        date = pelidor::FileDateText(path);
    }
    m_texts[10023] = version;
    m_strBuildDate = date;
}

void CXSystemInfo::InitLanguage()
{
    const LANGID userDefault = GetUserDefaultLanguage();
    pelidor::ReadUiLanguage(pelidor::FindReadOnlyFile(L"ZeltoPACS.ini"), userDefault, m_nLanguage, m_nSubLanguage);
    if (m_nLanguage != PRIMARYLANGID(userDefault) || m_nSubLanguage != SUBLANGID(userDefault))
        SetThreadUILanguage(static_cast<LANGID>((m_nSubLanguage << 10) | m_nLanguage));
}

void CXSystemInfo::Initialize(const CString& commandLine)
{
    CSingleLock lock(&m_lock, TRUE);
    m_ints[10001] = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const HDC screen = ::GetDC(nullptr);
    m_ints[10003] = screen != nullptr ? ::GetDeviceCaps(screen, BITSPIXEL) : 32;
    m_strProgramFolder = pelidor::ProgramFolder();
    CString parent = m_strProgramFolder;
    parent.TrimRight(L'/');
    const int slash = parent.ReverseFind(L'/');
    m_strParentFolder = slash >= 0 ? parent.Left(slash + 1) : CString(L"/");
    m_texts[10000] = m_strProgramFolder;
    ReadCommandLine(commandLine);
    if (m_strMediumFolder.IsEmpty())
        m_strMediumFolder = m_strProgramFolder;
    m_nScreenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    m_nScreenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    m_ints[10008] = 13; // Linux
    if (screen != nullptr)
        ::ReleaseDC(nullptr, screen);
    InitFolders();
    InitSettings();
    InitVersion();
    m_addresses.RemoveAll();
    for (const CString& address : machine_probes::Ipv4Addresses())
        m_addresses.Add(address);
    InitLanguage();
    InitOutsidePrograms();

    const CString data = pelidor::DataFolder();
    const CString cache = pelidor::CacheFolder();
    m_texts[10056] = m_strParentFolder + L"WebView/Olvamer/Olvamer";
    m_texts[10057] = cache + L"Temp/olvamersetting.xml";
    m_texts[10058] = L"ZeltoSpeechMikeControler";
    m_texts[10059] = m_strProgramFolder + L"ZeltoSpeechMikeControler";
    m_texts[10061] = data + L"Results/";
    pelidor::MakeFolders(m_texts[10061]);
    m_texts[10066] = m_strParentFolder + L"QuillonClient/Tessarin Quillon";
    m_texts[10070] = data + L"Export";
    m_texts[10071] = data + L"Output";
    pelidor::MakeFolders(m_texts[10070]);
    pelidor::MakeFolders(m_texts[10071]);

    CString shiftDelay;
    const CString networkIni = pelidor::FindReadOnlyFile(L"network.ini");
    if (!networkIni.IsEmpty())
        CXINIFile(networkIni).GetString(L"NETWORK", L"USE_SHIFT_DELAY", shiftDelay);
    m_bShiftDelay = shiftDelay == L"1" ? 1 : 0;
}

void CXSystemInfo::InitOutsidePrograms()
{
    CString exportFolder;
    CXINIFile(m_texts[10013] + L"CustomExport.ini").GetString(L"CUSTOM_EXPORT", L"PATH", exportFolder);
    m_texts[10041] = exportFolder;
    m_texts[10050] = machine_probes::OrthoHome(GetRunType());

    machine_probes::CardiacSettings cardiac;
    const bool complete = machine_probes::ReadCardiacSettings(m_texts[10013], cardiac);
    m_texts[10045] = cardiac.qmassTemp;
    m_texts[10046] = cardiac.qmassInstall;
    m_texts[10047] = cardiac.qflowTemp;
    m_texts[10048] = cardiac.qflowInstall;
    m_ints[10044] = complete ? 1 : 0;
    // Only the download folders the hand-overs recorded go: the data folders themselves belong
    // to the cardiac programs.
    if (complete)
        machine_probes::RemoveRecordedHandOverFolders(machine_probes::HandOverRecordFile(),
                                                      {cardiac.qmassTemp, cardiac.qflowTemp});
}

int CXSystemInfo::SetFootSwitchCapture(int enable, HWND hwnd)
{
    if (enable == 0 && m_bFootSwitchCaptured == 0) {
        ZeltoTrace(L"\n[ FOOTSWITCH ] Not initialized. Skip disable code.\n");
        return 0;
    }
    m_bFootSwitchCaptured = CaptureFootSwitch(enable, hwnd);
    return m_bFootSwitchCaptured;
}

int CXSystemInfo::CaptureFootSwitch(int enable, HWND hwnd)
{
    if (m_bFootSwitchEnabled == 0)
        return 0;
    if (enable == 0) {
        const MMRESULT released = joyReleaseCapture(JOYSTICKID1);
        if (released == MMSYSERR_NODRIVER)
            ZeltoTrace(L"\n[ FOOTSWITCH ] joyReleaseCapture ERROR : The joystick driver is not present.\n");
        else if (released == MMSYSERR_INVALPARAM)
            ZeltoTrace(
                L"\n[ FOOTSWITCH ] joyReleaseCapture ERROR : The specified joystick device identifier uJoyID is invalid.\n");
        else if (released != JOYERR_NOERROR)
            ZeltoTrace(L"\n[ FOOTSWITCH ] joyReleaseCapture ERROR : Unknown Error\n");
        return 0;
    }
    if (hwnd == nullptr || !::IsWindow(hwnd)) {
        ZeltoTrace(L"\n[ FOOTSWITCH ] ERROR : Invalid Receiver Window.\n");
        return 0;
    }
    if (joyGetNumDevs() == 0) {
        ZeltoTrace(L"\n[ FOOTSWITCH ] No Joystick device is found.\n");
        return 0;
    }
    const MMRESULT captured = joySetCapture(hwnd, JOYSTICKID1, 0, FALSE);
    if (captured == MMSYSERR_NODRIVER) {
        m_bFootSwitchEnabled = 0;
        ZeltoTrace(L"\n[ FOOTSWITCH ] joySetCapture ERROR(NODRIVER) : %d\n", static_cast<int>(captured));
        return 0;
    }
    if (captured != JOYERR_NOERROR) {
        ZeltoTrace(L"\n[ FOOTSWITCH ] joySetCapture ERROR : %d\n", static_cast<int>(captured));
        return 0;
    }
    ZeltoTrace(L"\n[ FOOTSWITCH ] joySetCapture SUCCESS\n");
    return 1;
}

bool CXSystemInfo::GetComputed(UINT key, void* out1, void* out2)
{
    auto text = [out1](const CString& value) { *static_cast<CString*>(out1) = value; };
    auto number = [out1](int value) { *static_cast<int*>(out1) = value; };
    switch (key) {
    case corbant::kSystemInfoPluginFolder:
        text(m_strProgramFolder + L"Plugin/");
        return true;
    case corbant::kSystemInfoMediumFolder:
        text(m_strMediumFolder);
        return true;
    case corbant::kSystemInfoTempFolder: {
        const CString temp = pelidor::TempFolder();
        text(temp.GetLength() > 260 ? CString() : temp);
        return true;
    }
    case corbant::kSystemInfoHasSSE:
        number(system_info::CpuHas("sse"));
        return true;
    case corbant::kSystemInfoHasSSE2:
        number(system_info::CpuHas("sse2"));
        return true;
    case corbant::kSystemInfoHasMMX:
        number(system_info::CpuHas("mmx"));
        return true;
    case corbant::kSystemInfoIsIntel:
        number(system_info::IsIntel());
        return true;
    case corbant::kSystemInfoCacheFolder:
        text(pelidor::CacheFolder() + L"Cache/");
        return true;
    case corbant::kSystemInfoDateOrder: {
        int order = 0;
        CString separator;
        machine_probes::DateOrderOf(machine_probes::ShortDateOf14December1979(), order, separator);
        CString country;
        if (auto* server = static_cast<IXInfoFromServer*>(GetHostGlobalObjectFn(corbant::kGlobalInfoFromServer)))
            server->GetToothNotation(country);
        number(country.CompareNoCase(L"VN") == 0 ? 2 : order);
        if (out2 != nullptr)
            *static_cast<CString*>(out2) = separator;
        return true;
    }
    case corbant::kSystemInfoAddresses:
        static_cast<CStringArray*>(out1)->Copy(m_addresses);
        return true;
    case corbant::kSystemInfoSavedImagesFolder:
        text(pelidor::DataFolder() + L"SAVED IMAGES/");
        return true;
    case corbant::kSystemInfoVersion:
        text(m_texts[corbant::kSystemInfoVersion]);
        if (out2 != nullptr)
            *static_cast<CString*>(out2) = m_strBuildDate;
        return true;
    case corbant::kSystemInfoTorvelProgram:
        text(m_strProgramFolder + L"Torvel");
        return true;
    case corbant::kSystemInfoKestrinProgram:
        text(m_strProgramFolder + L"Kestrin");
        return true;
    case corbant::kSystemInfoPeerVueFolder:
        text(machine_probes::PeerVueFolder(m_texts[10013]));
        return true;
    case corbant::kSystemInfoLanguage:
        *static_cast<short*>(out1) = m_nLanguage;
        if (out2 != nullptr)
            *static_cast<short*>(out2) = m_nSubLanguage;
        return true;
    case corbant::kSystemInfoTorvelIHEProgram:
        text(m_strProgramFolder + L"TorvelIHE");
        return true;
    case corbant::kSystemInfoAlwaysEmpty:
        text(CString());
        return true;
    case corbant::kSystemInfoAutoLoading:
        number(m_ints[corbant::kSystemInfoAutoLoading]);
        return true;
    case corbant::kSystemInfoKeptText:
        text(m_texts[corbant::kSystemInfoKeptText]);
        return true;
    case corbant::kSystemInfoAdditionalImage:
        number(m_ints[corbant::kSystemInfoAdditionalImage]);
        return true;
    case corbant::kSystemInfoAutoLoadingRelay:
    case corbant::kSystemInfoAdditionalImageRelay: {
        CMainFrame* frame = system_info::MainFrame();
        if (frame != nullptr)
            number(key == corbant::kSystemInfoAutoLoadingRelay ? frame->m_bAutoLoadingRelay
                                                               : frame->m_bAdditionalImageRelay);
        return true;
    }
    default:
        return false;
    }
}

int CXSystemInfo::GetInfo(UINT key, void* out1, void* out2)
{
    CSingleLock lock(&m_lock, TRUE);
    if (out1 == nullptr)
        return 1;
    if (GetComputed(key, out1, out2))
        return 1;
    if (system_info::In(system_info::kStoredTextKeys, key) || system_info::In(system_info::kStartTextKeys, key))
        *static_cast<CString*>(out1) = m_texts[key];
    else if (system_info::In(system_info::kStoredIntKeys, key) || system_info::In(system_info::kStartIntKeys, key))
        *static_cast<int*>(out1) = m_ints[key];
    return 1;
}

bool CXSystemInfo::SetToFrame(UINT key, void* in1, void* in2)
{
    CMainFrame* frame = system_info::MainFrame();
    switch (key) {
    case corbant::kSystemInfoMicrophoneMode: {
        const int value = *static_cast<int*>(in1);
        const int old = m_ints[corbant::kSystemInfoMicrophoneMode];
        m_ints[corbant::kSystemInfoMicrophoneMode] = value;
        if (value != old && frame != nullptr)
            frame->SendMessage(CMainFrame::kMsgDictationMode, 0, 0);
        return true;
    }
    case corbant::kSystemInfoMainTitle:
        if (auto* app = dynamic_cast<CVelornaApp*>(AfxGetApp()))
            app->SetMainTitle(system_info::TextOf(in1));
        return true;
    case corbant::kSystemInfoStudyToFrame:
    case corbant::kSystemInfoTextToFrame:
        return true; // no outside information system or program listens here
    case corbant::kSystemInfoPairToFrame: {
        const CString first = system_info::TextOf(in1);
        const CString second = system_info::TextOf(in2);
        if (!first.IsEmpty() && !second.IsEmpty() && second.CompareNoCase(m_strKey10078) != 0)
            m_strKey10078 = second;
        return true;
    }
    case corbant::kSystemInfoAutoLoading:
    case corbant::kSystemInfoAdditionalImage: {
        const bool on = in1 != nullptr && in2 != nullptr && *static_cast<int*>(in1) != 0;
        int result = 0;
        if (frame != nullptr) {
            const int seconds = in2 != nullptr ? *static_cast<int*>(in2) : 0;
            if (key == corbant::kSystemInfoAutoLoading)
                result = on ? frame->SetTimer_AutoLoading(seconds) : (frame->KillTimer_AutoLoading(), 0);
            else
                result = on ? frame->SetTimer_AdditionalImage(seconds) : (frame->KillTimer_AdditionalImage(), 0);
        }
        m_ints[key] = result;
        return true;
    }
    case corbant::kSystemInfoAutoLoadingRelay:
    case corbant::kSystemInfoAdditionalImageRelay:
        if (frame != nullptr) {
            const int value = in1 != nullptr ? *static_cast<int*>(in1) : 0;
            int& relay = key == corbant::kSystemInfoAutoLoadingRelay ? frame->m_bAutoLoadingRelay
                                                                     : frame->m_bAdditionalImageRelay;
            relay = value;
        }
        return true;
    case corbant::kSystemInfoKeptText:
        m_texts[corbant::kSystemInfoKeptText] = system_info::TextOf(in1);
        return true;
    default:
        return false;
    }
}

int CXSystemInfo::SetInfo(UINT key, void* in1, void* in2)
{
    CSingleLock lock(&m_lock, TRUE);
    if (SetToFrame(key, in1, in2))
        return 1;
    if (key == 10053 && in1 != nullptr) {
        m_nLanguage = *static_cast<short*>(in1);
        if (in2 != nullptr)
            m_nSubLanguage = *static_cast<short*>(in2);
    } else if (system_info::In(system_info::kStoredTextKeys, key) && in1 != nullptr) {
        m_texts[key] = *static_cast<CString*>(in1);
        if (key == 10041 && !m_texts[10013].IsEmpty())
            WritePrivateProfileStringW(L"CUSTOM_EXPORT", L"PATH", m_texts[key].GetString(),
                                       (m_texts[10013] + L"CustomExport.ini").GetString());
    } else if (system_info::In(system_info::kStoredIntKeys, key) && in1 != nullptr) {
        m_ints[key] = *static_cast<int*>(in1);
    }
    return 1;
}

CString CXSystemInfo::ConvertToothList(CString result, CString toothList, CString templateName)
{
    CString country;
    if (auto* server = static_cast<IXInfoFromServer*>(GetHostGlobalObjectFn(corbant::kGlobalInfoFromServer)))
        server->GetToothNotation(country);
    result = tooth_list::ConvertToothList(country, toothList, templateName);
    return result;
}

int CXSystemInfo::WriteEpicEvent(CString event, CString userId, CString accessionNumber)
{
    CString folder;
    int withSite = 0;
    {
        CSingleLock lock(&m_lock, TRUE);
        folder = m_texts[10082];
        withSite = m_ints[10083];
    }
    CString authentication;
    CString upper = event;
    upper.MakeUpper();
    if (upper == L"LOGIN") {
        CString user, site, address;
        if (auto* server = static_cast<CXInfoFromServer*>(
                static_cast<IXInfoFromServer*>(GetHostGlobalObjectFn(corbant::kGlobalInfoFromServer)))) {
            user = server->User().GetUserId();
            server->Site().GetSiteText9(site);
            server->Site().GetWebServiceAddress(address);
        }
        const std::time_t seconds = std::time(nullptr);
        std::tm now{};
        localtime_r(&seconds, &now);
        CString time;
        time.Format(L"%04d%02d%02d%02d%02d%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour,
                    now.tm_min, now.tm_sec);
        authentication = epic_event::RequestAuthentication(
            address, epic_event::AuthenticationInput(user, site, withSite == 1, time), CString());
    }
    return epic_event::WriteHandOver(folder, event, userId, accessionNumber, authentication);
}
