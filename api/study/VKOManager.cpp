/*
 * Collects references to selected images and saves them as a DICOM Key Object Selection document.
 * The selection is filled through AddToSelectList and used up by SaveKO, which builds the object,
 * writes it to a file in the study's folder, and offers that file to the upload agent. If the
 * upload does not succeed, the document is kept locally instead. Either way the new document is
 * then offered to the data manager as a series of the study. Failures go through FailSave and
 * leave the selection as it was, so the same save can be tried again.
 */
#include "api/study/VKOManager.h"
#include "api/study/VNewSeriesNumbers.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ambrel/DcmUIDGenerator.h"
#include "Keldra/DcmSimpleKO.h"
#include "Ostrel/xSourceIdentity.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVUlvant.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataKOSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VKeptKeyObjects.h"
#include "base/FileSystem.h"
#include "base/SystemTime.h"

#include <cwchar>
#include <memory>
#include <vector>

namespace komanager {

constexpr unsigned int kTextNotStored = 11;
constexpr unsigned int kTextKeptHere = 125;
const wchar_t* const kTitleGroup = L"Key Object Selection Document Title";

// One entry per image and frame, for example "1.2.3_4". UIDs hold only digits and dots, so the
// underscore separates the parts without ambiguity.
CString Key(const CString& sopInstanceUID, const CString& frameNumber)
{
    CString key;
    key.Format(L"%s_%s", sopInstanceUID.GetString(), frameNumber.GetString());
    return key;
}

// "date" gives 8 digits and "time" gives 6; any other text, including the empty one SaveKO passes,
// gives both joined as 14 digits. Zero padding keeps the widths fixed: 9:05:07 becomes 090507.
CString LocalTimeText(const wchar_t* format)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    CString date;
    CString time;
    date.Format(L"%04d%02d%02d", now.wYear, now.wMonth, now.wDay);
    time.Format(L"%02d%02d%02d", now.wHour, now.wMinute, now.wSecond);
    if (std::wcscmp(format, L"date") == 0)
        return date;
    if (std::wcscmp(format, L"time") == 0)
        return time;
    return date + time;
}

// The delay texts of the teaching-file export and their codes.
CString DelayCode(const CString& meaning)
{
    static const struct {
        const wchar_t* meaning;
        const wchar_t* value;
    } kDelays[] = {
        {L"Delay export until final report is available", L"TCE011"},
        {L"Delay export until clinical information is available", L"TCE012"},
        {L"Delay export until confirmation of diagnosis is available", L"TCE013"},
        {L"Delay export until histopathology is available", L"TCE014"},
        {L"Delay export until other laboratory results is available", L"TCE015"},
        {L"Delay export until patient is discharged", L"TCE016"},
        {L"Delay export until patient dies", L"TCE017"},
        {L"Delay export until expert review is available", L"TCE018"},
    };
    // The match is exact, case and wording included. An unknown meaning ends in an empty string,
    // which SaveKO takes as a sign to leave the title modifier alone.
    for (const auto& delay : kDelays) {
        if (meaning == delay.meaning)
            return delay.value;
    }
    return CString();
}

// Never returns an empty name: a missing profile and an empty user name are both traced and
// replaced by "No Name", so the document always names an observer.
CString ObserverName()
{
    auto* profile = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    if (profile == nullptr) {
        ZeltoTraceEx(L"can't get username from IXInfoFromServer!!");
        return L"No Name";
    }
    CString name = profile->GetUserName();
    if (name.IsEmpty()) {
        ZeltoTraceEx(L" username from IXInfoFromServer is empty!!");
        return L"No Name";
    }
    return name;
}

// A study record's patient and study, for a document written without a source instance (the
// record keeps less than an image: no character set, no referring physician).
struct PatientStudy {
    CString patientName, patientID, birthDate, sex, studyUID, studyDate, studyTime, studyID, accession, description;
    bool hasAccession = true;
};

// The accession number is held by the series, not the record, so it is taken from the first one. A
// study without a series sets hasAccession to false, and the attribute is then left out of the
// document altogether.
PatientStudy FromStudy(const CVDataStudyInfo& study)
{
    PatientStudy values;
    values.patientName = study.GetPatientName();
    values.patientID = study.GetPatientID();
    values.birthDate = study.Record().GetPatientBirthDate();
    values.sex = study.Record().GetPatientSex();
    values.studyUID = study.GetStudyUID();
    values.studyID = study.Record().GetStudyID();
    // The record's date text may carry a time: the first eight digits are the date.
    CString digits = study.GetStudyDate();
    // With the separators gone, a text of the form YYYY-MM-DD 09:30:07 becomes 14 digits: the
    // first eight are the date and the rest, 093007, the time. A text of eight digits or fewer
    // leaves the time empty.
    for (const wchar_t* separator : {L":", L"-", L" ", L"/"})
        digits.Replace(separator, L"");
    values.studyDate = digits.Left(8);
    values.studyTime = digits.GetLength() > 8 ? digits.Mid(8) : CString();
    const CVDataSeriesInfo* first = study.GetSeriesCount() > 0 ? study.GetSeriesInfo(0) : nullptr;
    values.hasAccession = first != nullptr;
    values.accession = first != nullptr ? first->Attributes().GetAccessionNum() : CString();
    values.description = study.GetStudyDescription();
    return values;
}

bool WriteStudyRecord(const PatientStudy& values, CDcmObject& object)
{
    // The value member is a reference, so the values are not copied; the temporary CString() in
    // the last row lives as long as the array because it is bound in the braced initializer.
    const struct {
        unsigned long tag;
        const CString& value;
        bool set;
    } attributes[] = {
        {0x00100010, values.patientName, true}, {0x00100020, values.patientID, true},
        {0x00100030, values.birthDate, true},   {0x00100040, values.sex, true},
        {0x0020000D, values.studyUID, true},    {0x00080020, values.studyDate, true},
        {0x00080030, values.studyTime, true},   {0x00200010, values.studyID, true},
        {0x00080050, values.accession, values.hasAccession}, {0x00081030, values.description, true},
        {0x00080090, CString(), true},
    };
    for (const auto& attribute : attributes) {
        if (!attribute.set)
            continue;
        // An empty value is still written, as a null value, so the attribute is present in the
        // document. The first failure stops the loop with the object partly filled, and the caller
        // then abandons it.
        const DCMRESULT set = attribute.value.IsEmpty() ? object.SetNullValue(attribute.tag)
                                                        : object.SetValue(attribute.tag, attribute.value);
        if (set != DCM_SUCCESS)
            return false;
    }
    return true;
}

} // namespace komanager

CVKOManager::~CVKOManager()
{
    ClearSelectList();
}

int CVKOManager::AddToSelectList(CString sopInstanceUID, CString frameNumber, const KIObject& reference)
{
    // Assignment through the key means that adding the same image and frame again replaces the
    // earlier reference, so the document lists it once.
    m_selection[komanager::Key(sopInstanceUID, frameNumber).str()] = reference;
    return 0;
}

std::vector<KIObject> CVKOManager::GetSelection() const
{
    std::vector<KIObject> references;
    for (const auto& entry : m_selection)
        references.push_back(entry.second);
    return references;
}

int CVKOManager::DeleteFromSelectList(CString sopInstanceUID, CString frameNumber)
{
    m_selection.erase(komanager::Key(sopInstanceUID, frameNumber).str());
    return 0;
}

int CVKOManager::ClearSelectList()
{
    m_selection.clear();
    return 0;
}

// Looks at direct children only and returns the first whose attribute equals the value exactly. A
// null node or no match gives a null pointer, which GetCodeFromTable tests at each level.
IXMLDOMNodePtr CVKOManager::FindChildByAttribute(IXMLDOMNodePtr node, CString name, CString value)
{
    if (!node)
        return IXMLDOMNodePtr();
    const IXMLDOMNodeListPtr children = node->GetchildNodes();
    const long count = children ? children->Getlength() : 0;
    for (long i = 0; i < count; ++i) {
        const IXMLDOMNodePtr child = children->Getitem(i);
        CString text;
        if (child && GetAttribute(child, name, text) && text == value)
            return child;
    }
    return IXMLDOMNodePtr();
}

// Looks up a code in two steps, first the group by its name and then the entry by its meaning. If
// the folder, file, root element or group is missing, the result is a default DcmCode, and SaveKO
// tells from the empty CodeValue that the table gave no title.
DcmCode CVKOManager::GetCodeFromTable(CString groupName, CString meaning)
{
    CString folder;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(corbant::kSystemInfoProgramFolder, &folder, 0);
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (!document || folder.IsEmpty() || !LoadXMLFile(document, folder + L"/JqCode.xml"))
        return DcmCode();
    const IXMLDOMNodePtr root = document->GetdocumentElement();
    if (!root || root->GetnodeName() != L"JqCode")
        return DcmCode();
    const IXMLDOMNodePtr group = FindChildByAttribute(root, L"name", groupName);
    if (!group)
        return DcmCode();
    const IXMLDOMNodePtr entry = FindChildByAttribute(group, L"meaning", meaning);
    // Without a matching entry the group's own attributes serve as the code, so an unknown meaning
    // in a known group does not by itself produce the default code.
    const IXMLDOMNodePtr source = entry ? entry : group;
    CString value;
    CString scheme;
    CString codeMeaning;
    GetAttribute(source, L"value", value);
    GetAttribute(source, L"scheme", scheme);
    GetAttribute(source, L"meaning", codeMeaning);
    return DcmCode(value, scheme, codeMeaning);
}

// The common exit for failures in SaveKO: it deletes the file if there is one, tells the user, and
// returns the -1 that SaveKO passes on. An empty name means that no file has been written yet.
int CVKOManager::FailSave(const CString& fileName)
{
    // A document that did not reach the server leaves no patient data behind.
    if (!fileName.IsEmpty() && PathFileExists(fileName.GetString()))
        DeleteFile(fileName.GetString());
    CXMsgBox box(CVAPIMLSupport::GetString(komanager::kTextNotStored), 2, nullptr);
    box.DoModal();
    return -1;
}

// Returns 0 when the document was stored or kept, and also when nothing was selected; -1 means
// failure, already reported to the user. A null source makes the patient and study data come from
// the study record instead of an image.
int CVKOManager::SaveKO(CString title, CString subTitle, CString description, CVDataStudyInfo* study,
                        CDcmObjectCommon* source)
{
    using namespace komanager;
    if (m_selection.empty())
        return 0;
    if (study == nullptr)
        return FailSave(CString());
    CString seriesNumber;
    seriesNumber.Format(L"%d", CVNewSeriesNumbers::Take(*study));
    CDcmUIDGenerator generator;
    const CString seriesUID = generator.Generate();
    const CString sopInstanceUID = generator.Generate();
    const CString folder = study->GetDICOMSavePath();
    if (seriesUID.IsEmpty() || sopInstanceUID.IsEmpty() || folder.IsEmpty())
        return FailSave(CString());
    CString fileName;
    // The folder and UID are joined without a separator, so the save path has to end with its own.
    fileName.Format(L"%s%s.dcm", folder.GetString(), sopInstanceUID.GetString());

    CDcmObject object;
    if (object.Create() != DCM_SUCCESS || object.SetTransferSyntax(EXPLICIT_LITTLE_ENDIAN) != DCM_SUCCESS)
        return FailSave(CString());
    // The patient and the study as the source image holds them, as every other object written
    // takes them; the study's record only where no image of it could be read.
    const bool identified = source != nullptr ? CxSourceIdentity::CopyPatientAndStudy(*source, object)
                                              : WriteStudyRecord(FromStudy(*study), object);
    if (!identified)
        return FailSave(CString());
    // These describe the new document itself: it gets a series of its own with modality KO, the
    // Key Object Selection Document class, and instance number 1 as the only object in that
    // series.
    const struct {
        unsigned long tag;
        CString value;
    } attributes[] = {
        {0x0020000E, seriesUID},
        {0x00080060, L"KO"},
        {0x00200011, seriesNumber},
        {0x00080016, L"1.2.840.10008.5.1.4.1.1.88.59"},
        {0x00080018, sopInstanceUID},
        {0x00200013, L"1"},
        {0x00080023, LocalTimeText(L"date")},
        {0x00080033, LocalTimeText(L"time")},
    };
    for (const auto& attribute : attributes) {
        if (object.SetValue(attribute.tag, attribute.value) != DCM_SUCCESS)
            return FailSave(CString());
    }
    // Type 2 attributes of the equipment and document modules that nothing here knows.
    for (const unsigned long tag : {0x00080070ul, 0x00081111ul}) {
        if (object.SetNullValue(tag) != DCM_SUCCESS)
            return FailSave(CString());
    }

    CDcmSimpleKO ko;
    // The title is looked up twice in different roles: here as a meaning within the title group,
    // and below as the name of the group that holds its modifiers.
    ko.DocumentTitle = GetCodeFromTable(kTitleGroup, title);
    if (!subTitle.IsEmpty())
        ko.TitleModifier = GetCodeFromTable(title, subTitle);
    // Built-in codes step in for the two export titles when the table gave no title code. For
    // teaching files, "Delay export until patient is discharged" as subtitle gives modifier
    // TCE016; a subtitle outside the delay list keeps whatever the table returned.
    if (ko.DocumentTitle.CodeValue.IsEmpty() &&
        (title == L"For Teaching File Export" || title == L"For Clinical Trial Export")) {
        ko.DocumentTitle = DcmCode(title == L"For Teaching File Export" ? L"TCE001" : L"TCE002", L"IHERADTF", title);
        const CString delay = DelayCode(subTitle);
        if (!delay.IsEmpty())
            ko.TitleModifier = DcmCode(delay, L"IHERADTF", subTitle);
    }
    ko.ObservationDateTime = LocalTimeText(L"");
    ko.ObserverName = ObserverName();
    ko.ObserverName.MakeUpper();
    ko.Description = description;
    for (const auto& entry : m_selection)
        ko.ImageList.push_back(entry.second);

    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    // The conditions run left to right and stop at the first failure, so the object is filled
    // before it is written. From here on a file may exist, which is why FailSave now receives its
    // name.
    if (app == nullptr || ko.Export(&object) != DCM_SUCCESS || object.ToFile(fileName) != DCM_SUCCESS ||
        object.WriteFile(*app, 0, nullptr, nullptr) != DCM_SUCCESS)
        return FailSave(fileName);
    auto* agent = GetViewerObject<IVUlvant>(corbant::kViewerUploadAgent);
    // A missing upload agent counts as a failed upload, so the document takes the same path into
    // local keeping.
    const bool uploaded = agent != nullptr && agent->StoreFiles(std::vector<CString>{fileName}) != 0;
    // Work that no archive took is kept here with its study rather than lost; the study shows
    // it again whenever it opens.
    if (!uploaded) {
        // Keeping comes before the deletion below, so the working file is removed only once
        // another copy exists. If keeping fails as well, the whole save fails.
        const CString kept = CVKeptKeyObjects::Keep(object, study->GetStudyUID());
        if (kept.IsEmpty())
            return FailSave(fileName);
        if (PathFileExists(fileName.GetString()))
            DeleteFile(fileName.GetString());
        // The name now points to the kept copy. The deletion at the end runs only for uploaded
        // documents, so this copy stays.
        fileName = kept;
        CXMsgBox box(CVAPIMLSupport::GetString(komanager::kTextKeptHere), 2, nullptr);
        box.DoModal();
    }

    // Built while the object is still open, since it is made from the object and not from the
    // file. If there is no data manager or it returns 0, the unique_ptr frees the series, but the
    // save still succeeds because the document is already stored or kept.
    auto series = std::make_unique<CVDataKOSeriesInfo>(&object, study);
    auto* manager = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
    if (manager != nullptr && manager->AddKeyObjectSeries(study, series.get()) != 0)
        series.release();
    object.Close();
    if (uploaded && PathFileExists(fileName.GetString()))
        DeleteFile(fileName.GetString());
    // Reached only after a successful save.
    m_selection.clear();
    return 0;
}
