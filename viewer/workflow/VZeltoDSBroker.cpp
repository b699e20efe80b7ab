#include "viewer/workflow/VZeltoDSBroker.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVDataManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "base/CodePage.h"
#include "base/FileStatus.h"
#include "base/FileSystem.h"
#include "base/FindFile.h"
#include "base/Library.h"
#include "base/NewFile.h"
#include "base/PrivateFolder.h"
#include "base/Registry.h"
#include "base/StartedProcess.h"
#include "base/StringArray.h"
#include "viewer/workflow/ZeltoDSMessages.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace vzeltodsbroker {

constexpr wchar_t kBin32[] = L"Bin-w32";
constexpr wchar_t kBin64[] = L"Bin-x64";
constexpr wchar_t kMainProgram[] = L"BrindalMain.exe";
constexpr wchar_t kDentalProgram[] = L"Brindal Dental.exe";
constexpr wchar_t kBrokerProgram[] = L"ZeltoBroker/ZeltoBroker.exe";
// The hand-over files hold credentials: only the user may read or write them.
constexpr int kOwnerReadWrite = 0600;
constexpr DWORD kPathChars = 4096;

struct Home {
    std::mutex lock;
    CString folder;
};

Home& TheHome()
{
    static Home home;
    return home;
}

void StoreHome(const CString& folder)
{
    Home& home = TheHome();
    const std::lock_guard<std::mutex> guard(home.lock);
    home.folder = folder;
}

IXCommonModule* StudyList()
{
    return GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
}

// The folder above the program's folder, with a trailing "/".
CString InstallRoot()
{
    wchar_t path[kPathChars] = L"";
    GetModuleFileNameW(nullptr, path, kPathChars);
    CString folder(path);
    for (int cut = 0; cut < 2; ++cut) {
        const int slash = folder.ReverseFind(L'/');
        if (slash < 0)
            return CString();
        folder = folder.Left(slash);
    }
    return folder + L"/";
}

// The "Home" value of the key in the registry's store; empty when it is not there.
CString RegistryHome(LPCWSTR key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return CString();
    wchar_t value[260] = L"";
    DWORD size = sizeof(value) - sizeof(wchar_t);
    DWORD type = 0;
    const LONG read = RegQueryValueExW(opened, L"Home", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(opened);
    if (read != ERROR_SUCCESS)
        return CString();
    CString home(value);
    home.Replace(L'\\', L'/');
    return home;
}

bool Exists(const CString& path)
{
    return PathFileExists(path) != FALSE;
}

bool Listed(const CStringArray* list, const CString& text)
{
    for (INT_PTR i = 0; list != nullptr && i < list->GetSize(); ++i)
        if (list->GetAt(i) == text)
            return true;
    return false;
}

IXMLDOMNodePtr AppendText(IXMLDOMNodePtr parent, LPCWSTR name, const CString& text)
{
    return AppendChildElement(parent, name, text, 0);
}

} // namespace vzeltodsbroker

bool CVZeltoDSBroker::SavePrivate(IXMLDOMDocumentPtr document, const CString& path)
{
    if (!document)
        return false;
    const std::string text = base::ToNarrow(document->Getxml().GetString(), CP_UTF8);
    DeleteFile(path);
    return WriteNewFile(path, text.data(), text.size(), vzeltodsbroker::kOwnerReadWrite) != FALSE;
}

CString CVZeltoDSBroker::GetHome()
{
    vzeltodsbroker::Home& home = vzeltodsbroker::TheHome();
    const std::lock_guard<std::mutex> guard(home.lock);
    return home.folder;
}

CString CVZeltoDSBroker::FindWorkstation()
{
    namespace z = vzeltodsbroker;
    const CString root = z::InstallRoot();
    const auto tryHome = [](const CString& home, std::initializer_list<LPCWSTR> bins, LPCWSTR program) {
        z::StoreHome(home);
        for (LPCWSTR bin : bins) {
            const CString path = home + bin + L"/" + program;
            if (z::Exists(path))
                return path;
        }
        return CString();
    };
    if (!root.IsEmpty()) {
        const CString found = tryHome(root + L"Tamrick/", {z::kBin64, z::kBin32}, z::kMainProgram);
        if (!found.IsEmpty())
            return found;
    }
    if (const CString home = z::RegistryHome(L"SOFTWARE\\Tessarin\\Brindal\\Settings"); !home.IsEmpty()) {
        const CString found = tryHome(home, {z::kBin64, z::kBin32}, z::kMainProgram);
        if (!found.IsEmpty())
            return found;
    }
    if (!root.IsEmpty()) {
        const CString found = tryHome(root + L"Pollund/", {z::kBin32}, z::kDentalProgram);
        if (!found.IsEmpty())
            return found;
    }
    if (const CString home = z::RegistryHome(L"SOFTWARE\\Ferrow Softwares\\Brindal Dental\\Settings"); !home.IsEmpty())
        return tryHome(home, {z::kBin32}, z::kDentalProgram);
    return CString();
}

int CVZeltoDSBroker::StartBroker(const CString& first, const CString& second, const CString& third,
                                 const CString& fourth)
{
    const CString home = GetHome();
    const CString program = home + vzeltodsbroker::kBrokerProgram;
    if (home.IsEmpty() || !vzeltodsbroker::Exists(program))
        return 0;
    std::vector<CString> arguments;
    if (!first.IsEmpty())
        arguments.push_back(first);
    arguments.insert(arguments.end(), {second, third, fourth});
    return StartRecordedProcess(program, arguments) != 0 ? 1 : 0;
}

CString CVZeltoDSBroker::HandOverFolder()
{
    const CString temp = UserTempFolder();
    if (temp.IsEmpty())
        return CString();
    const CString folder = temp + L"ZeltoBroker";
    return EnsurePrivateFolder(folder) != FALSE ? folder : CString();
}

void CVZeltoDSBroker::RemoveHandOverFiles()
{
    const CString temp = UserTempFolder();
    const CString folder = temp.IsEmpty() ? CString() : temp + L"ZeltoBroker";
    if (folder.IsEmpty() || !vzeltodsbroker::Exists(folder))
        return;
    std::vector<CString> files;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(folder + L"/*", &found);
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found))
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            files.push_back(folder + L"/" + found.cFileName);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    for (const CString& file : files)
        DeleteFile(file);
}

bool CVZeltoDSBroker::HandleStudy(const CString& key, bool first, IXMLDOMNodePtr root, IXMLDOMNodePtr& parent,
                                  CString& handOverKey, const CStringArray* selected)
{
    IXCommonModule* studyList = vzeltodsbroker::StudyList();
    _CX_MSG_STUDY_DESCRIPTION request;
    request.nStudyKey = static_cast<int>(std::wcstol(key.GetString(), nullptr, 10));
    request.answer = CreateEmptyXMLDocument(FALSE);
    if (studyList == nullptr || !request.answer ||
        studyList->Send(corbant::kMsgHandOverStudyDescription, nullptr, &request) != 0)
        return false;
    const IXMLDOMNodePtr answer = request.answer;
    if (first) {
        IXMLDOMNodeListPtr extended = SelectNodes(answer, L"//response_ex[@status='SUCCESS']");
        for (long i = 0; extended && i < extended->Getlength(); ++i) {
            IXMLDOMNodePtr node = extended->Getitem(i);
            if (!ExistNode(node, L"vol"))
                continue;
            parent = CopyNodeInto(root, node, FALSE);
            break;
        }
        IXMLDOMNodeListPtr responses = SelectNodes(answer, L"//response[@status='SUCCESS']");
        for (long i = 0; responses && i < responses->Getlength(); ++i) {
            IXMLDOMNodePtr response = responses->Getitem(i);
            if (handOverKey.IsEmpty())
                handOverKey = GetChildText(response, L"study/study_key");
            RemoveNode(response);
        }
    }
    const CString folder = HandOverFolder();
    IXMLDOMNodeListPtr responses = SelectNodes(answer, L"//response[@status='SUCCESS']");
    for (long i = 0; responses && i < responses->Getlength(); ++i) {
        IXMLDOMNodePtr response = responses->Getitem(i);
        AddSeries(response, folder, selected);
        AddSiteInfo(response, folder);
        CopyNodeInto(parent ? parent : root, response, TRUE);
    }
    return true;
}

void CVZeltoDSBroker::AddSeries(IXMLDOMNodePtr response, const CString& folder, const CStringArray* selected)
{
    namespace z = vzeltodsbroker;
    const CString studyUID = GetChildText(response, L"study/study_instance_uid");
    const CString studyKey = GetChildText(response, L"study/study_key");
    IXMLDOMNodeListPtr series = SelectNodes(response, L"study/series[modality/text() !='KO']");
    bool all = true;
    for (long i = 0; series && i < series->Getlength(); ++i)
        all = all && !z::Listed(selected, GetChildText(series->Getitem(i), L"series_key"));
    CString serverRoot;
    if (IXCommonModule* studyList = z::StudyList();
        studyList == nullptr || studyList->Send(corbant::kMsgHandOverServerRoot, nullptr, &serverRoot) != 0)
        serverRoot.Empty();
    for (long i = 0; series && i < series->Getlength(); ++i) {
        IXMLDOMNodePtr one = series->Getitem(i);
        const CString seriesUID = GetChildText(one, L"series_instance_uid");
        const CString seriesKey = GetChildText(one, L"series_key");
        CString volume = folder + L"/" + studyKey + L"_" + seriesKey + L".vol";
        CString info = folder + L"/" + studyKey + L"_" + seriesKey + L".iib";
        bool provided = false;
        if (!serverRoot.IsEmpty()) {
            const CString base = serverRoot + L"/VolumeFiles/" + studyKey + L"_" + seriesKey;
            if (z::Exists(base + L".vol") && z::Exists(base + L".iib")) {
                volume = base + L".vol";
                info = base + L".iib";
                provided = true;
            }
        }
        // A key that would leave the hand-over folder is no key of ours.
        const bool safeKeys = studyKey.FindOneOf(L"/\\") < 0 && seriesKey.FindOneOf(L"/\\") < 0 &&
                              studyKey.Find(L"..") < 0 && seriesKey.Find(L"..") < 0;
        if (!provided && (folder.IsEmpty() || !safeKeys || WriteVolumeFiles(studyUID, seriesUID, volume, info) == 0)) {
            volume = L"NULL";
            info = L"NULL";
        }
        z::AppendText(one, L"series_path_volume", volume);
        z::AppendText(one, L"series_path_info", info);
        z::AppendText(one, L"series_check", all || z::Listed(selected, seriesKey) ? L"1" : L"0");
    }
}

void CVZeltoDSBroker::AddSiteInfo(IXMLDOMNodePtr response, const CString& folder)
{
    auto* server = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    const bool external = server != nullptr && server->IsExternalLoading() != 0;
    const bool second = server != nullptr && server->IsSecondLocation() != 0;
    vzeltodsbroker::AppendText(response, L"location_outside", !external && second ? L"0" : L"1");
    vzeltodsbroker::AppendText(response, L"web_file_server",
                               server != nullptr ? server->GetWebFileServer() : CString());
    vzeltodsbroker::AppendText(response, L"vtq_server", CString());
    vzeltodsbroker::AppendText(response, L"external_loading", external ? L"1" : L"0");
    const CString sendInfo = folder + L"/DICOMSendInfo.xml";
    if (!folder.IsEmpty() && WriteSendInfo(sendInfo) == 1)
        vzeltodsbroker::AppendText(response, L"profile_info", sendInfo);
}

void CVZeltoDSBroker::AddCredentials(IXMLDOMNodePtr document)
{
    IXCommonModule* studyList = vzeltodsbroker::StudyList();
    CString both;
    if (studyList != nullptr)
        studyList->Request(corbant::kRequestHandOverCredentials, nullptr, nullptr, &both);
    const int bar = both.Find(L'|');
    const CString id = bar >= 0 ? both.Left(bar) : both;
    const CString password = bar >= 0 ? both.Mid(bar + 1) : CString();
    both.Empty();
    IXMLDOMNodePtr response = SelectSingleNode(document, L"//response");
    if (!response)
        return;
    // The broker's format needs the password here, and only here; it is never traced.
    IXMLDOMNodePtr user = AppendChildElement(response, L"user_info", L"", 0);
    vzeltodsbroker::AppendText(user, L"id", id);
    vzeltodsbroker::AppendText(user, L"password", password);
}

int CVZeltoDSBroker::OpenStudies(_CX_MSG_EXT_LINK_3D* data)
{
    if (data == nullptr || GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo) == nullptr ||
        GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer) == nullptr)
        return 0;
    const CString folder = HandOverFolder();
    if (folder.IsEmpty())
        return 0;
    // What an earlier hand-over left is not kept: it held the user's password.
    RemoveHandOverFiles();
    int number = static_cast<int>(std::wcstol(data->strStudyKey.GetString(), nullptr, 10));
    if (number == -1) {
        auto* manager = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
        CVDataStudyInfo* current = manager != nullptr ? manager->GetCurrentStudy() : nullptr;
        if (current == nullptr)
            return 0;
        number = static_cast<int>(std::wcstol(current->GetStudyKey().GetString(), nullptr, 10));
    }
    CStringArray keys;
    if (data->pStudyKeys != nullptr && data->pStudyKeys->GetSize() > 0) {
        keys.Copy(*data->pStudyKeys);
    } else {
        CString one;
        one.Format(L"%d", number);
        keys.Add(one);
    }
    IXMLDOMNodePtr root = CreateXMLDocument(L"ZeltoBroker", TRUE);
    if (!root)
        return 0;
    BEGINWAITCURSOR();
    IXMLDOMNodePtr parent;
    CString handOverKey;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        HandleStudy(keys.GetAt(i), i == 0, root, parent, handOverKey, data->pSeriesKeys);
    IXMLDOMDocumentPtr document = GetOwnerDocument(root);
    AddCredentials(document);
    CString name;
    name.Format(L"/OpenStudy(%d).xml", static_cast<int>(std::wcstol(handOverKey.GetString(), nullptr, 10)));
    const CString file = folder + name;
    const bool saved = SavePrivate(document, file);
    ENDWAITCURSOR();
    if (!saved)
        return 0;
    return StartBroker(CString(), file, file, folder);
}
