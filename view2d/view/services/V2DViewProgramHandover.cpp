// Images handed to outside programs that take files from folders of their own: QMass and
// QFlow (the main program starts them on message 5024), the composer Mosaren, DrCeph's JPEG
// import and TallKid's bone-age estimate. Each path is one argument of the started program.
#include "view2d/V2DView.h"

#include "Ylvane/XTimeMsg.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/video/VFileDownloader.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/StartedProcess.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DHandoverKit.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"

#include <cstdint>
#include <ctime>

namespace v2dviewprogramhandover {

constexpr UINT kQMassFolderKey = 10045;
constexpr UINT kQFlowFolderKey = 10047;
constexpr UINT kMosarenKey = 10055;
constexpr UINT kQMassMessage = 5024;
constexpr UINT kTextMosarenCount = 1323;
constexpr UINT kTextTallKidPatient = 1392;
constexpr UINT kTextTallKidNotStarted = 1393;
// The wrong-count message stays a second.
constexpr UINT kMessageMs = 1000;

// Whether the image's study was opened from local files (a medium or a folder), which have no
// archive location to download from.
bool IsLocalStudyImage(CVDataInstanceInfo& instance)
{
    // An image without a parent study counts as not local and is therefore downloaded.
    CVDataStudyInfo* study = instance.GetParentStudyInfo();
    return study != nullptr && (study->GetOpenType() == 3 || study->GetOpenType() == 4);
}

// One image into the download folder and made uncompressed; false after its box. An image of a
// local study is copied from its file: the archive's location it would be downloaded from is
// not there.
bool FetchUncompressed(CVDataInstanceInfo& instance, const CString& file)
{
    CVFileDownloader downloader;
    // Only 2 from FetchInstanceFile is success; its -1 is non-zero too, so a plain truth test
    // would take a failed copy for a good one.
    const bool fetched =
        IsLocalStudyImage(instance)
            ? CV2DView::FetchInstanceFile(&instance, file) == 2
            : downloader.Download(instance.GetXMLFileLocation(), instance.GetXMLLoginInfo(), file, 0, 0, 0) != 0;
    if (!fetched) {
        v2dhandover::ShowBox(L" download failed ");
        return false;
    }
    // Works on the fetched file under the same name, so the path the caller passed is the one to
    // hand on.
    if (CV2DView::DecompressDicomFile(file) == 0) {
        v2dhandover::ShowBox(L" decompress failed ");
        return false;
    }
    return true;
}

// State of one hand-over. folder has no closing slash; total is set before the first fetch, and
// count rises only for images fetched and decompressed, so the percentage stays within 100.
struct QMassRun {
    CString folder;
    int total = 0;
    int count = 0;
};

// One image of the QMass hand-over with its progress notice; false when it failed.
bool FetchForQMass(QMassRun& run, CVDataInstanceInfo& instance)
{
    const CString uid = instance.GetSOPInstanceUID();
    // The UID becomes the file name, so it is checked before any path is built from it. The folder
    // is made with the first image that passes.
    if (!CV2DViewServices::IsRequestableUID(uid) || !v2dhandover::EnsureFolder(run.folder))
        return false;
    if (!FetchUncompressed(instance, run.folder + L"/" + uid + L".dcm"))
        return false;
    ++run.count;
    CString progress;
    // The percentage is cut, not rounded: 3 of 8 images show as 37. The test on total keeps the
    // division away from zero.
    progress.Format(L"%d %% ( %d / %d ) have downloaded. Please wait.",
                    run.total > 0 ? static_cast<int>(run.count * 100.0 / run.total) : 0, run.count, run.total);
    CV2DViewActions::ShowTimedText(progress);
    return true;
}

// The whole study's images; false when a record is missing, which ends the command.
bool FetchStudyForQMass(QMassRun& run, CVDataStudyInfo& study)
{
    // A first pass over all series, before anything is fetched. It gives the progress text its
    // final total and proves that each series record exists.
    for (int s = 0; s < study.GetNumOfSeries(); ++s) {
        CVDataSeriesInfo* series = study.GetSeriesInfo(s);
        if (series == nullptr)
            return false;
        run.total += series->GetInstanceCount();
    }
    for (int s = 0; s < study.GetNumOfSeries(); ++s) {
        // Used without a null test because the counting pass has already returned false for a
        // missing series.
        CVDataSeriesInfo* series = study.GetSeriesInfo(s);
        for (int i = 0; i < series->GetInstanceCount(); ++i) {
            CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            if (instance == nullptr)
                return false;
            // A failed image skips the rest of its series.
            if (!FetchForQMass(run, *instance))
                break;
        }
    }
    return true;
}

// Birth date and study date of the exchange file, eight digits each (today's date when the
// study has none).
CString TallKidStudyDate(const CVDataStudyInfo& study)
{
    const CString date = CV2DViewServices::EightDigitDate(study.GetStudyDate());
    if (!date.IsEmpty())
        return date;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    CString today;
    // tm_year counts from 1900 and tm_mon from 0, hence the additions; the padding keeps the text
    // at eight digits.
    today.Format(L"%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return today;
}

// Replaces only an empty text; one made of blanks is passed on as it is.
CString Or(const CString& text, LPCWSTR fallback)
{
    return text.IsEmpty() ? CString(fallback) : text;
}

} // namespace v2dviewprogramhandover

// Builds the exchange document for one picture: the root holds Study, Study holds its texts and
// one Series, and Series holds one Image. It only builds the tree; OnMenuTallKid saves it.
IXMLDOMNodePtr CV2DViewServices::BuildTallKidDocument(const CVDataStudyInfo& study, const CVDataSeriesInfo& series)
{
    namespace p = v2dviewprogramhandover;
    IXMLDOMNodePtr root = CreateXMLDocument(L"BoneAge", TRUE);
    IXMLDOMNodePtr node = CV2DView::AppendTextChild(root, L"Study", CString());
    // Worked out once and used for both study and series, so the two dates agree even if today's
    // date stands in and midnight passes.
    const CString studyDate = p::TallKidStudyDate(study);
    // Name and text pairs, appended in this order. Fields given an empty CString are still passed
    // on, so the same list of names is used for each patient.
    const CString texts[][2] = {
        {L"StudyNumber", L"1"},
        {L"PatientName", study.GetPatientName()},
        {L"PatientId", study.GetPatientID()},
        {L"PatientAddress", CString()},
        {L"PatientPhone", CString()},
        {L"PatientEmail", CString()},
        {L"PatientSex", study.Record().GetPatientSex()},
        {L"PatientAge", study.Record().GetPatientAge()},
        {L"BirthDate", CV2DViewServices::EightDigitDate(study.Record().GetPatientBirthDate())},
        {L"StudyDttm", studyDate},
        {L"Weight", CString()},
        {L"Tall", CString()},
        {L"Modality", p::Or(study.GetModality(), L"CR")},
        {L"Bodypart", p::Or(series.GetBodyPart(), L"HAND")},
        {L"StudyDesc", p::Or(study.GetStudyDescription(), L"CR")},
        {L"AccessionNumber", study.Record().GetAccessionNo()},
    };
    for (const auto& text : texts)
        CV2DView::AppendTextChild(node, text[0], text[1]);
    // AppendTextChild returns the new element, which then serves as parent for the next level.
    IXMLDOMNodePtr seriesNode = CV2DView::AppendTextChild(node, L"Series", CString());
    CV2DView::AppendTextChild(seriesNode, L"SeriesNumber", L"1");
    CV2DView::AppendTextChild(seriesNode, L"SeriesDesc", p::Or(study.GetStudyDescription(), L"CR"));
    CV2DView::AppendTextChild(seriesNode, L"SeriesDttm", studyDate);
    CV2DView::AppendTextChild(seriesNode, L"SeriesModality", series.GetModality());
    CV2DView::AppendTextChild(seriesNode, L"SeriesBodyPart", series.GetBodyPart());
    IXMLDOMNodePtr image = CV2DView::AppendTextChild(seriesNode, L"Image", CString());
    CV2DView::AppendTextChild(image, L"ImageCount", L"1");
    // Has to be the name under which OnMenuTallKid captures the picture in the same folder.
    CV2DView::AppendTextChild(image, L"Filename", L"study.jpg");
    return root;
}

// Fetches a study (scope 1) or a series (any other scope) into a folder named by its UID, writes
// load.txt there and posts its path to the main window. Non-zero qmass means QMass, 0 means QFlow.
// Each way out returns 0, so the result does not tell whether the program was asked for.
int CV2DView::StartQMassIntegration(int qmass, int scope)
{
    namespace p = v2dviewprogramhandover;
    ZeltoTraceEx(L"[Medis] Start %s integration\r\n", qmass != 0 ? L"QMass" : L"QFlow");
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    const CString data = v2dhandover::SystemText(qmass != 0 ? p::kQMassFolderKey : p::kQFlowFolderKey);
    CVDataUnit* unit = set->GetBoundDataUnit();
    if (unit == nullptr)
        return 0;
    p::QMassRun run;
    {
        // The inner block ends the wait cursor before the message is posted.
        v2dhandover::WaitCursor wait;
        CVDataSeriesInfo* series = nullptr;
        CVDataStudyInfo* study = nullptr;
        CString uid;
        if (scope == 1) {
            series = unit->GetVolumeSeriesInfo();
            // Without a volume series the unit's base study is taken instead.
            study = series != nullptr ? series->GetParentStudy() : unit->GetBaseStudy();
            uid = study != nullptr ? study->GetStudyUID() : CString();
        } else {
            // In series scope the unit's first image decides which series is sent, and all of that
            // series goes, not just the images in the unit.
            CVDataInstanceInfo* first = unit->GetInstanceInfo(0U);
            series = first != nullptr ? first->GetParentSeries() : nullptr;
            uid = series != nullptr ? series->GetSeriesUID(1, -1) : CString();
        }
        // Without the folder's record, a UID or the data folder there is nowhere to write the
        // script: the command ends rather than write it at the top of the file system.
        if (data.IsEmpty() || (scope == 1 ? study == nullptr : series == nullptr) ||
            !CV2DViewServices::IsRequestableUID(uid)) {
            ZeltoTraceEx(L"[Medis] no download folder for the hand-over\r\n");
            return 0;
        }
        // With data folder "/data" and UID 1.2.3 the folder is "/data/1.2.3", an image there
        // "/data/1.2.3/1.2.3.4.dcm" and the script "/data/1.2.3/load.txt".
        run.folder = v2dhandover::WithSlash(data) + uid;
        if (scope == 1) {
            // A missing record ends the command before the script is written, so no message is
            // posted.
            if (!p::FetchStudyForQMass(run, *study))
                return 0;
        } else {
            // Set before the loop, because each progress text divides by it.
            run.total = series->GetInstanceCount();
            for (int i = 0; i < series->GetInstanceCount(); ++i) {
                CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
                if (instance == nullptr || !p::FetchForQMass(run, *instance))
                    break;
            }
        }
        // The folder may not exist yet: FetchForQMass makes it only for an image whose UID passes,
        // and a series can have no images at all.
        if (!v2dhandover::EnsureFolder(run.folder))
            return 0;
        WriteQMassLoadScript(qmass, scope, run.folder + L"/load.txt", run.folder, 1);
    }
    // PostMessageW returns before the window handles the message, when the local strings here may
    // be gone. The path therefore travels as a global atom and not as a pointer.
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr)
        ::PostMessageW(main->GetSafeHwnd(), p::kQMassMessage, static_cast<WPARAM>(qmass),
                       static_cast<LPARAM>(AddGlobalAtom(run.folder + L"/load.txt")));
    return 0;
}

// Starts the composer with two or three selected images. Returns 0 when the selection, the unit or
// a path does not fit, and 2 once the start has been attempted; the result of the start is not
// looked at.
int CV2DView::StartMosaren()
{
    namespace p = v2dviewprogramhandover;
    ZeltoTraceEx(L"[Mosaren] Start\r\n");
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    const std::vector<int> selected = v2dhandover::SelectedIndexes(*set);
    if (selected.size() != 2 && selected.size() != 3) {
        CXTimeMsg::ShowMessage(CV2DMLSupport::GetString(p::kTextMosarenCount), p::kMessageMs, CXTimeMsg::TMSG_DEFAULT,
                               nullptr);
        return 0;
    }
    CVDataUnit* unit = set->GetBoundDataUnit();
    if (unit == nullptr)
        return 0;
    const CString temp = CV2DViewServices::HandoverTempFolder();
    const CString program = v2dhandover::SystemText(p::kMosarenKey);
    ZeltoTraceEx(L"[Mosaren] Temp Path : %s\r\n", static_cast<LPCWSTR>(temp));
    ZeltoTraceEx(L"[Mosaren] Path : %s\r\n", static_cast<LPCWSTR>(program));
    if (program.IsEmpty() || temp.IsEmpty()) {
        ZeltoTraceEx(L" Fail to check Mosaren\r\n");
        return 0;
    }
    CString text;
    {
        v2dhandover::WaitCursor wait;
        CWnd* main = AfxGetMainWnd();
        // The argument begins with the main window's handle as a decimal number, or 0 without a
        // main window. Each part ends in "|", so the files can simply be appended.
        text.Format(L"|%llu|", static_cast<unsigned long long>(
                                   reinterpret_cast<std::uintptr_t>(main != nullptr ? main->GetSafeHwnd() : nullptr)));
        for (int index : selected) {
            CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(index));
            if (instance == nullptr)
                continue;
            // The key names a file of the temporary folder: one plain name, never a path.
            if (!v2dhandover::IsFileSafeName(instance->GetInstanceKey()))
                break;
            // Joined without a separator: the temporary folder is expected to end in its own
            // slash, as PrepareDrCephImage also expects.
            const CString file = temp + instance->GetInstanceKey() + L".dcm";
            ZeltoTraceEx(L"[Mosaren] File : %s\r\n", static_cast<LPCWSTR>(file));
            if (!p::FetchUncompressed(*instance, file))
                break;
            text += file + L"|";
        }
        // Two selected images get "*" in the third place: "|123|a.dcm|b.dcm|*|". With three the
        // text ends after the third file.
        text += selected.size() == 2 ? L"*|" : L"";
    }
    const int slash = program.ReverseFind(L'/');
    // The whole text goes as a single argument, and the program's own folder, slash included, is
    // passed along with it. A program name without a slash gives an empty folder.
    StartRecordedProcessIn(program, {text}, slash >= 0 ? program.Left(slash + 1) : CString());
    return 2;
}

// Makes the JPEG for the first selected image that has a record; later ones are not looked at.
// Returns 2 when it is written and 0 otherwise.
int CV2DView::PrepareDrCephImage(CString& name)
{
    const CString temp = CV2DViewServices::HandoverTempFolder();
    const CString folder = temp + L"Drceph";
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    CVDataStudyInfo* study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    // The order matters. An empty temporary path stops the test before EnsureFolder could make a
    // "Drceph" folder somewhere else, and a non-null study proves that set and unit exist before
    // *unit is read.
    if (temp.IsEmpty() || !v2dhandover::EnsureFolder(folder) || study == nullptr ||
        v2dhandover::UnitSeries(*unit) == nullptr)
        return 0;
    v2dhandover::WaitCursor wait;
    for (int index : v2dhandover::SelectedIndexes(*set)) {
        CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(index));
        if (instance == nullptr)
            continue;
        if (!CV2DViewServices::IsRequestableUID(instance->GetSOPInstanceUID()))
            return 0;
        // Given to the caller before the conversion, so the name is filled in even when the
        // conversion then fails.
        name = instance->GetSOPInstanceUID();
        ZeltoTraceEx(L"[DrCeph] DrCeph Path is %s\r\n", static_cast<LPCWSTR>(folder));
        // Picks the way FetchInstance gets the file: open types 3 and 4 are copied from their
        // local place, the others downloaded.
        const CString kind = study->GetOpenType() == 3 || study->GetOpenType() == 4 ? L"DICOMDIR" : L"SERVER";
        // The slash is added because ProcessConvertImage joins folder and name directly. Its 1 for
        // success becomes this method's 2.
        return ProcessConvertImage(folder + L"/", name, kind, instance) == 1 ? 2 : 0;
    }
    return 0;
}

// DrCeph is driven through an automation server of its own, which this system has no
// counterpart of: the import reports it as not installed.
int CV2DView::ImportToDrCeph(const CString& /*name*/, int /*command*/)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    // Without a study the import ends silently; the box appears only when there was something to
    // import.
    if (unit == nullptr || unit->GetBaseStudy() == nullptr)
        return 0;
    v2dhandover::ShowBox(L" DrCeph is not installed ");
    return 0;
}

int CV2DView::StartDrCeph(int command)
{
    CString name;
    PrepareDrCephImage(name);
    // Called whether or not a picture was made, so the user gets the box in either case.
    ImportToDrCeph(name, command);
    // Runs after the import, which is the last step that is given the name. An empty name means
    // that no image got as far as the conversion.
    if (!name.IsEmpty())
        v2dhandover::RemoveFile(CV2DViewServices::HandoverTempFolder() + L"Drceph/" + name + L".jpg");
    return 0;
}

// Returns the new element, so that callers can nest further children under it; an empty text is
// used for elements that only hold others.
IXMLDOMNodePtr CV2DView::AppendTextChild(IXMLDOMNodePtr parent, const CString& name, const CString& text)
{
    return AppendChildElement(parent, name, text, 0);
}

// Writes the picture, then the exchange file, then starts the program. Each check comes before the
// first write, so a refused request leaves the folder as it was. Returns -1 for a failure up to
// the exchange file, and 2 after the start was tried, even when it failed and the box was shown.
int CV2DView::OnMenuTallKid()
{
    namespace p = v2dviewprogramhandover;
    CString folder;
    if (GetTallKidFolder(folder) == 0) {
        ZeltoTraceEx(L"[CV2DView::OnMenuTallKid] Fail read TallKid path from registry \r\n");
        return -1;
    }
    // Each name below is appended directly to the folder, so it must end in a slash.
    folder = v2dhandover::WithSlash(folder);
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    if (unit == nullptr)
        return -1;
    const int index = Commands().CurrentImageIndex();
    CV2DParam* image = set->GetImage(index);
    if (image == nullptr)
        return -1;
    // Stays 0, meaning not hidden, when the parameter is not set.
    int hidden = 0;
    set->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DHide, index), &hidden, nullptr);
    CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(index));
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    CVDataStudyInfo* study = series != nullptr ? series->GetParentStudy() : nullptr;
    // A hidden image needs view privilege 302. A null study also stands for a missing record or
    // series, since each is looked up through the one before.
    if ((hidden != 0 && CheckViewPrivilege(302) == 0) || study == nullptr) {
        ZeltoTraceEx(L"[CV2DView::OnMenuTallKid] Fail to get DataInfo \r\n");
        return -1;
    }
    // The estimate needs the patient's sex and birth date or age: none is made up.
    if (study->Record().GetPatientSex().IsEmpty() || (CV2DViewServices::EightDigitDate(study->Record().GetPatientBirthDate()).IsEmpty() &&
                                             study->Record().GetPatientAge().IsEmpty())) {
        v2dhandover::ShowBox(CV2DMLSupport::GetString(p::kTextTallKidPatient));
        return -1;
    }
    // The picture comes first: if the capture fails, no exchange file is written that would name
    // it.
    if (image->CaptureImageOnlyJPG(L"2D", 0, folder + L"study.jpg") != 1) {
        ZeltoTraceEx(L"[CV2DView::OnMenuTallKid] JPEG Capture Error");
        return -1;
    }
    if (!SaveOwnerDocument(CV2DViewServices::BuildTallKidDocument(*study, *series), folder + L"lumeq.xml"))
        return -1;
    // The first argument is the exchange file's name without its extension, so it has to change
    // together with the name saved above.
    if (StartRecordedProcessIn(folder + L"Tallkid.exe", {L"lumeq", L"new"}, folder) == 0)
        v2dhandover::ShowBox(CV2DMLSupport::GetString(p::kTextTallKidNotStarted));
    return 2;
}
