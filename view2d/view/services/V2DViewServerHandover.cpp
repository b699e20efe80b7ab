// Selected images fetched by WADO from the archive's web server for outside programs: the
// tele-consultation program Qze, the planning programs mediCAD and OrthoView and the
// cephalometry program VCeph. Each path is one argument of the started program.
#include "view2d/V2DView.h"

#include "api/framework/ZeltoTrace.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/CodePage.h"
#include "base/Registry.h"
#include "base/StartedProcess.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DHandoverKit.h"
#include "view2d/V2DParamSet.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace v2dviewserverhandover {

constexpr UINT kQzeKey = 10051;
constexpr UINT kOrthoViewKey = 10050;
constexpr UINT kOrthoViewMessage = 1530;
constexpr UINT kTextArchiveOnly = 1302;
constexpr UINT kTextQzeNotStarted = 1390;
constexpr UINT kTextMediCADNotStarted = 1391;

IXInfoFromServer* Server()
{
    return static_cast<IXInfoFromServer*>(GetHostObject(corbant::kGlobalInfoFromServer));
}

// The archive's web server and WADO path; false, traced, when either is missing.
bool WadoSettings(IXInfoFromServer* server, CString& url, CString& wado, LPCWSTR trace)
{
    // The tests run left to right and stop at the first failure, so a null server is never used. A
    // call that succeeds but leaves its text empty counts as a failure too, because no request can
    // be built from it.
    if (server == nullptr || server->GetWebServerURL(url) == 0 || server->GetWADOPath(wado) == 0 || url.IsEmpty() ||
        wado.IsEmpty()) {
        ZeltoTraceEx(L"%s\n", trace);
        return false;
    }
    return true;
}

// The folder's text without its last "/", as the fetch names its files "<folder>/<uid>.dcm".
CString FetchFolder(const CString& folder)
{
    return folder.Right(1) == L"/" ? folder.Left(folder.GetLength() - 1) : folder;
}

bool Exists(const CString& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(std::wstring(path.GetString())), error);
}

// Each pointer is reached through an earlier one. The series is looked up just when unit and study
// are there, so callers that find series set may use the other three without a test.
struct ViewData {
    CV2DParamSet* set = nullptr;
    CVDataUnit* unit = nullptr;
    CVDataStudyInfo* study = nullptr;
    CVDataSeriesInfo* series = nullptr;
};

ViewData DataOf(CV2DView& view)
{
    ViewData data;
    data.set = view.Geometry().GetRelatedParamSet();
    data.unit = data.set != nullptr ? data.set->GetBoundDataUnit() : nullptr;
    data.study = data.unit != nullptr ? data.unit->GetBaseStudy() : nullptr;
    data.series = data.unit != nullptr && data.study != nullptr ? v2dhandover::UnitSeries(*data.unit) : nullptr;
    return data;
}

// The next parameter-file number of OrthoView from this moment: day, hour, minute and second,
// moved on past numbers whose file is already there, so no hand-over replaces another's.
int FreeOrthoViewNumber(const CString& temp, CString& path)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // Two digits for each part: the 7th at 09:05:03 gives 7090503, which %08d writes as
    // 07090503.xml. Even the 31st at 23:59:59, 31235959, fits an int. The month is left out, so a
    // number can come round again while an older file is still there.
    int number = local.tm_mday * 1000000 + local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec;
    // Counting on need not give a valid time: after 07090559 comes 07090560. The number is found
    // free but not reserved, so the caller saves the file right afterwards.
    for (;; ++number) {
        path.Format(L"%s%08d.xml", static_cast<LPCWSTR>(temp), number);
        if (!Exists(path))
            return number;
    }
}

} // namespace v2dviewserverhandover

// Writes qze.xml with the study's data, the destination and the paths of the selected images, and
// starts the program on it. Images, download file and XML share one new folder. The result is 2
// once the program has started, -1 when the parameter set, the server or the system info is
// missing, and 0 for the other reasons to stop.
int CV2DView::SendToQze()
{
    namespace s = v2dviewserverhandover;
    s::ViewData data = s::DataOf(*this);
    if (data.set == nullptr)
        return -1;
    if (data.unit == nullptr || data.study == nullptr)
        return 0;
    // The images are requested from the archive's web server by UID, so a study from elsewhere is
    // refused before anything is written.
    if (data.study->IsFromMainDB() == 0) {
        CV2DViewActions::ShowTimedText(CV2DMLSupport::GetString(s::kTextArchiveOnly));
        return 0;
    }
    IXInfoFromServer* server = s::Server();
    if (server == nullptr)
        return -1;
    CString url, wado;
    if (!s::WadoSettings(server, url, wado, L"[2DVIEW::SendToQze] Can't get the quellar host name"))
        return 0;
    if (GetHostObject(corbant::kGlobalSystemInfo) == nullptr) {
        ZeltoTraceEx(L"[2DVIEW::SendToQze] Can't get the system info\n");
        return -1;
    }
    const CString program = v2dhandover::SystemText(s::kQzeKey);
    if (program.IsEmpty()) {
        ZeltoTraceEx(L"[2DVIEW::SendToQze] Can't get the interface file\n");
        return 0;
    }
    const CString folder = CV2DViewServices::NewHandoverFolder(L"qze-");
    if (folder.IsEmpty()) {
        ZeltoTraceEx(L"[2DVIEW::SendToQze] Can't get the temp path\n");
        return 0;
    }
    CVDataStudyInfo& study = *data.study;
    // The document is begun before the downloads, so that each image can be entered as it arrives.
    // The return after a failed download has to release it, since it then never reaches
    // SaveOwnerDocument.
    IXMLDOMNodePtr root = CreateXMLDocument(L"Qze", TRUE);
    IXMLDOMNodePtr record = AppendChildElement(root, L"Study", CString(), 0);
    AppendChildElement(record, L"PName", study.GetPatientName(), 0);
    AppendChildElement(record, L"PID", study.GetPatientID(), 0);
    AppendChildElement(record, L"Birth", study.Record().GetPatientBirthDate(), 0);
    AppendChildElement(record, L"Modality", study.GetModality(), 0);
    AppendChildElement(record, L"StudyDesc", study.GetStudyDescription(), 0);
    AppendChildElement(record, L"AccNo", study.Record().GetAccessionNo(), 0);
    AppendChildElement(record, L"StudyDate", study.GetStudyDate(), 0);
    IXMLDOMNodePtr option = AppendChildElement(root, L"Option", CString(), 0);
    AppendChildElement(option, L"CacheFolder", folder, 0);
    AppendChildElement(option, L"DeleteTFObject", L"Y", 0);
    IXMLDOMNodePtr destination = AppendChildElement(root, L"Destination", CString(), 0);
    AppendChildElement(destination, L"AETitle", server->GetQzeAETitle(), 0);
    AppendChildElement(destination, L"Host", server->GetQzeHost(), 0);
    AppendChildElement(destination, L"Port", server->GetQzePort(), 0);
    AppendChildElement(AppendChildElement(root, L"TeachingFile", CString(), 0), L"Author", server->GetSiteUserText(),
                       0);
    IXMLDOMNodePtr dicom = AppendChildElement(root, L"DICOM", CString(), 0);
    int count = 0;
    {
        v2dhandover::WaitCursor wait;
        for (int i = 0; i < data.set->GetImageCount(); ++i) {
            CVDataInstanceInfo* instance = v2dhandover::IsSelected(*data.set, i)
                                               ? data.unit->GetInstanceInfo(static_cast<unsigned int>(i))
                                               : nullptr;
            if (instance == nullptr)
                continue;
            const CString uid = instance->GetSOPInstanceUID();
            // The folder goes without its slash, as the fetch puts one before "<uid>.dcm"; the
            // path entered below has to name that same file. One temp.dcm serves the images in
            // turn. A single failure ends the whole hand-over, so Qze is not started on a part of
            // the selection.
            if (GetDICOMFromServer(url, wado, uid, s::FetchFolder(folder), folder + L"temp.dcm", 1) != 2) {
                v2dhandover::ShowBox(L" download fail ");
                ReleaseOwnerDocument(root);
                return 0;
            }
            AppendChildElement(dicom, L"InstanceLocation", folder + uid + L".dcm", 0);
            ++count;
        }
    }
    // Counts the images fetched, not those of the set: 2 fetched out of 5 give 2. The number is
    // known only after the loop.
    AppendChildElement(dicom, L"InstanceCount", count, 0);
    const CString file = folder + L"qze.xml";
    if (!SaveOwnerDocument(root, file))
        return 0;
    ZeltoTraceEx(L"[2DVIEW::SendToQze] Qze : %s %s\n", static_cast<LPCWSTR>(program), static_cast<LPCWSTR>(file));
    if (StartRecordedProcess(program, {file}) == 0) {
        v2dhandover::ShowBox(CV2DMLSupport::GetString(s::kTextQzeNotStarted));
        return 0;
    }
    return 2;
}

// Fetches the selected images into mediCAD's import folder, writes the parameter file and starts
// the program on one image. Each way out returns 0, so a caller cannot tell success from failure.
int CV2DView::StartMediCADIntegration()
{
    namespace s = v2dviewserverhandover;
    ZeltoTraceEx(L"[MediCAD] Start MediCAD integration \r\n");
    s::ViewData data = s::DataOf(*this);
    CString url, wado;
    if (data.series == nullptr || !s::WadoSettings(s::Server(), url, wado, L"Can't get the quellar host name"))
        return 0;
    CString temp = CV2DViewServices::HandoverTempFolder();
    CString import, exported, programFolder;
    if (GetMediCADPath(import, 1, 0) == 0 || GetMediCADPath(exported, 1, 1) == 0) {
        ZeltoTraceEx(L" Fail read mediCAD file path from registry \r\n");
        return 0;
    }
    if (GetMediCADPath(programFolder, 0, 0) == 0) {
        ZeltoTraceEx(L" Fail read mediCAD path from registry \r\n");
        return 0;
    }
    import = s::FetchFolder(import);
    // Without a temp folder, the download file and the parameter file go into the import folder.
    // Its slash was removed just above for the fetch and is put back here, as file names are
    // appended directly to temp.
    if (temp.IsEmpty())
        temp = v2dhandover::WithSlash(import);
    const CString download = temp + L"~temp.DCM";
    CVDataStudyInfo* parent = data.series->GetParentStudy();
    const CString studyUID = parent != nullptr ? parent->GetStudyUID() : CString();
    // Each selected image overwrites this, so after the loop it holds the last one: with images 2
    // and 5 selected both are fetched, but sopinstuid and the /DCM argument name image 5.
    CString uid;
    {
        v2dhandover::WaitCursor wait;
        for (int i = 0; i < data.set->GetImageCount(); ++i) {
            CVDataInstanceInfo* instance = v2dhandover::IsSelected(*data.set, i)
                                               ? data.unit->GetInstanceInfo(static_cast<unsigned int>(i))
                                               : nullptr;
            if (instance == nullptr)
                continue;
            uid = instance->GetSOPInstanceUID();
            ZeltoTraceEx(L"[mediCAD] mediCAD Path is %s\r\n", static_cast<LPCWSTR>(import));
            // A failed download ends the hand-over: mediCAD is never started on a missing file.
            if (!v2dhandover::EnsureFolder(import) || GetDICOMFromServer(url, wado, uid, import, download, 1) != 2) {
                v2dhandover::ShowBox(L" download fail ");
                v2dhandover::RemoveFile(download);
                return 0;
            }
        }
    }
    v2dhandover::RemoveFile(download);
    IXMLDOMNodePtr root = CreateXMLDocument(L"medicad", TRUE);
    IXMLDOMNodePtr parameters = AppendChildElement(root, L"parameters", CString(), 0);
    AppendChildElement(parameters, L"medicad_export_path", exported, 0);
    AppendChildElement(parameters, L"medicad_import_path", import, 0);
    AppendChildElement(parameters, L"studyinstuid", studyUID, 0);
    AppendChildElement(parameters, L"sopinstuid", uid, 0);
    SaveOwnerDocument(root, temp + L"mediCADParam.XML");
    const CString image = import + L"/" + uid + L".dcm";
    const CString program = v2dhandover::WithSlash(programFolder) + L"medi.exe";
    ZeltoTraceEx(L"[mediCAD] %s medi.exe /Delimg /DCM %s\r\n", static_cast<LPCWSTR>(programFolder),
                 static_cast<LPCWSTR>(image));
    if (StartRecordedProcessIn(program, {L"/Delimg", L"/DCM", image}, programFolder) == 0)
        v2dhandover::ShowBox(CV2DMLSupport::GetString(s::kTextMediCADNotStarted));
    return 0;
}

// Fetches the selected images into OrthoView's XRays folder and saves a numbered parameter file,
// but starts no program itself: the number goes to the main window. The result is 0 on each path.
int CV2DView::StartOrthoViewIntegration()
{
    namespace s = v2dviewserverhandover;
    ZeltoTraceEx(L"[Orthoview] Start Orthoview integration \r\n");
    s::ViewData data = s::DataOf(*this);
    IXInfoFromServer* server = s::Server();
    CString url, wado;
    if (data.series == nullptr || !s::WadoSettings(server, url, wado, L"Can't get the quellar host name"))
        return 0;
    const CString temp = CV2DViewServices::HandoverTempFolder();
    const CString home = s::FetchFolder(v2dhandover::SystemText(s::kOrthoViewKey));
    if (home.IsEmpty() || temp.IsEmpty()) {
        ZeltoTraceEx(L" Fail read orthoview path from registry \r\n");
        return 0;
    }
    CVDataStudyInfo* parent = data.series->GetParentStudy();
    const CString studyUID = parent != nullptr ? parent->GetStudyUID() : CString();
    // The study's UID names OrthoView's working folder: nothing else may reach that place.
    if (!CV2DViewServices::IsRequestableUID(studyUID)) {
        ZeltoTraceEx(L"[Orthoview] the study UID is no UID\r\n");
        return 0;
    }
    CString host, share, protocol;
    int timeout = 15;
    int use = 0;
    server->GetOrthoViewSettings(host, share, protocol, timeout, use);
    const CString download = temp + L"~temp.DCM";
    IXMLDOMNodePtr root = CreateXMLDocument(L"orthoview", TRUE);
    IXMLDOMNodePtr parameters = AppendChildElement(root, L"parameters", CString(), 0);
    AppendChildElement(parameters, L"orthoview_path", home, 0);
    AppendChildElement(parameters, L"launcher", L"OVLauncher", 0);
    AppendChildElement(parameters, L"param", L"XRays/" + studyUID, 0);
    AppendChildElement(parameters, L"timeout", timeout, 0);
    AppendChildElement(parameters, L"studyinstuid", studyUID, 0);
    // Has to name the same folder as the param entry above, which gives it relative to
    // orthoview_path.
    const CString studyFolder = home + L"/XRays/" + studyUID;
    // local stays empty until a selected image is tried, and the request for the job files below
    // passes uid on only when local is set. Both then belong to the last image tried, even one
    // whose download failed.
    CString uid, local;
    {
        v2dhandover::WaitCursor wait;
        for (int i = 0; i < data.set->GetImageCount(); ++i) {
            CVDataInstanceInfo* instance = v2dhandover::IsSelected(*data.set, i)
                                               ? data.unit->GetInstanceInfo(static_cast<unsigned int>(i))
                                               : nullptr;
            if (instance == nullptr)
                continue;
            uid = instance->GetSOPInstanceUID();
            local = studyFolder;
            ZeltoTraceEx(L"[Orthoview] Orthoview Path is %s\r\n", static_cast<LPCWSTR>(studyFolder));
            // An image is entered only once its file is there. Unlike with mediCAD, a failed
            // download ends just the loop: if the second of three fails, the third is not tried,
            // and the parameter file is still saved with the first image's sopinstuid.
            if (v2dhandover::EnsureFolder(studyFolder) &&
                GetDICOMFromServer(url, wado, uid, studyFolder, download, 0) == 2) {
                AppendChildElement(parameters, L"sopinstuid", uid, 0);
                continue;
            }
            v2dhandover::ShowBox(L" download fail ");
            break;
        }
        v2dhandover::RemoveFile(download);
        if (GetOrthoViewSaveJobFiles(local.IsEmpty() ? CString() : uid, local) == 2)
            ZeltoTraceEx(L"[Orthoview] orthoview jobsave file download compliete \r\n");
    }
    CString file;
    const int number = s::FreeOrthoViewNumber(temp, file);
    if (!SaveOwnerDocument(root, file))
        return 0;
    // PostMessageW returns without waiting for the main window to act, so the file has to be saved
    // before this point.
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr)
        ::PostMessageW(main->GetSafeHwnd(), s::kOrthoViewMessage, 0, static_cast<LPARAM>(number));
    return 0;
}

// 2024-03-07 and 20240307 both become 2024.03.07. Text without exactly eight digits comes back as
// it is, so an incomplete or empty date reaches the patient file unchanged.
CString CV2DViewServices::VCephDate(const CString& date)
{
    const CString digits = EightDigitDate(date);
    return digits.IsEmpty() ? date : digits.Left(4) + L"." + digits.Mid(4, 2) + L"." + digits.Mid(6, 2);
}

// Drops everything but the digits 0 to 9 and accepts the rest only at a length of eight. 2024-3-7
// leaves 202437, six digits, and gives an empty text. The digits are not checked against the
// calendar.
CString CV2DViewServices::EightDigitDate(const CString& date)
{
    CString digits;
    for (int i = 0; i < date.GetLength(); ++i)
        if (date[i] >= L'0' && date[i] <= L'9')
            digits += date[i];
    return digits.GetLength() == 8 ? digits : CString();
}

CString CV2DView::GetVCephFolder()
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Osstem\\Vceph", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return CString();
    wchar_t text[261] = L"";
    // One character is held back from the offered size and the array starts out zeroed, because a
    // registry string may be stored without its closing zero. A value too long for the buffer
    // fails the query and yields an empty folder.
    DWORD size = sizeof(text) - sizeof(wchar_t);
    DWORD type = 0;
    const bool read = ::RegQueryValueExW(key, L"Program Path", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) ==
                          ERROR_SUCCESS &&
                      type == REG_SZ;
    ::RegCloseKey(key);
    return read ? v2dhandover::WithSlash(CString(text)) : CString();
}

// uids receives the images in the order of the set, each after its file has arrived, so on -1 it
// holds those fetched before the failure. 0 means that nothing could be requested, 2 that no
// download failed. The folder is the same for each hand-over, and WriteVCephPatientFile builds its
// path again from the same parts, so both places must agree.
int CV2DView::PrepareVCephImages(std::vector<CString>& uids)
{
    namespace s = v2dviewserverhandover;
    const CString temp = CV2DViewServices::HandoverTempFolder();
    const CString folder = temp + L"vceph";
    if (temp.IsEmpty() || !v2dhandover::EnsureFolder(folder))
        return 0;
    s::ViewData data = s::DataOf(*this);
    CString url, wado;
    if (data.series == nullptr || !s::WadoSettings(s::Server(), url, wado, L"Can't get the quellar host name"))
        return 0;
    const CString download = folder + L"/~temp.DCM";
    v2dhandover::WaitCursor wait;
    for (int i = 0; i < data.set->GetImageCount(); ++i) {
        CVDataInstanceInfo* instance =
            v2dhandover::IsSelected(*data.set, i) ? data.unit->GetInstanceInfo(static_cast<unsigned int>(i)) : nullptr;
        if (instance == nullptr)
            continue;
        ZeltoTraceEx(L"[VCeph] VCeph Path is %s\r\n", static_cast<LPCWSTR>(folder));
        if (GetDICOMFromServer(url, wado, instance->GetSOPInstanceUID(), folder, download, 1) != 2) {
            v2dhandover::ShowBox(L" download fail ");
            v2dhandover::RemoveFile(download);
            return -1;
        }
        uids.push_back(instance->GetSOPInstanceUID());
    }
    v2dhandover::RemoveFile(download);
    return 2;
}

int CV2DView::WriteVCephPatientFile(const std::vector<CString>& uids, const CString& folder)
{
    CVDataStudyInfo* study = v2dviewserverhandover::DataOf(*this).study;
    if (study == nullptr)
        return 0;
    const CString sex = study->Record().GetPatientSex();
    // F and M are spelled out; another value, an empty one too, goes in as it stands.
    const CString gender = sex == L"F" ? CString(L"Female") : sex == L"M" ? CString(L"Male") : sex;
    const CString studyDate = CV2DViewServices::VCephDate(study->GetStudyDate());
    const CString images = CV2DViewServices::HandoverTempFolder() + L"vceph";
    // The lines end in CR LF here, and the replacement further down puts one more CR before each
    // LF, so the file holds CR CR LF.
    CString text = L"[Version] = 1.01\r\n\r\n";
    text += L"[Patient ID] = " + study->GetPatientID() + L"\r\n";
    text += L"[Patient Name] = " + study->GetPatientName() + L"\r\n";
    text += L"[Gender] = " + gender + L"\r\n";
    text += L"[BirthDay] = " + CV2DViewServices::VCephDate(study->Record().GetPatientBirthDate()) + L"\r\n";
    text += L"[DxDate] = " + studyDate + L"\r\n[InitialDate] = " + studyDate + L"\r\n \r\n";
    text += L"[Record Date] = " + studyDate + L"\r\n[Main Path] = " + images + L"\r\n \r\n";
    for (const CString& uid : uids)
        text += L"[Modality] = -1\r\n[Path] = " + images + L"/" + uid + L".dcm\r\n";
    text += L" \r\n[end of file]\r\n";
    // The text stream of the program's file writes every line feed as CR LF.
    text.Replace(L"\n", L"\r\n");
    const CString path = folder + L"test.txt";
    // The old file goes first: if the new one cannot be written, the program must not find the
    // data of the previous hand-over.
    v2dhandover::RemoveFile(path);
    const std::string bytes =
        base::ToNarrow(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())));
    // Binary mode keeps the stream from translating the line ends once more on Windows.
    std::ofstream out(std::filesystem::path(std::wstring(path.GetString())), std::ios::binary);
    out << bytes;
    // Closing flushes the buffer, so a full disk may show only now; the test therefore comes
    // afterwards, and a partly written file is removed.
    out.close();
    if (out.fail())
        v2dhandover::RemoveFile(path);
    return 2;
}

// The order matters: the program's folder is needed for the patient file, and the UIDs collected
// by the download give that file its image paths.
int CV2DView::StartVCeph()
{
    std::vector<CString> uids;
    const CString folder = GetVCephFolder();
    // Without its key VCeph is not installed: nothing is written into this process's folder.
    if (folder.IsEmpty()) {
        v2dhandover::ShowBox(L" VCeph is not installed ");
        return 0;
    }
    PrepareVCephImages(uids);
    WriteVCephPatientFile(uids, folder);
    const CString program = folder + L"VCeph.exe";
    // The argument is a bare name, so the folder passed along has to be the one
    // WriteVCephPatientFile wrote to. When the start fails, the presence of the program file
    // decides which message is shown.
    if (StartRecordedProcessIn(program, {L"test.txt"}, folder) == 0)
        v2dhandover::ShowBox(v2dviewserverhandover::Exists(program) ? L" VCeph Launch Error! "
                                                                    : L" VCeph is not installed ");
    return 0;
}
