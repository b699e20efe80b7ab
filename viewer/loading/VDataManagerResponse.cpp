// Study records from the worklist side's open answers: answered studies, studies of
// demonstration folders, cases of folders, related studies and the capture numbering of a
// new study.
#include "viewer/loading/VDataManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/WorklistMsg.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VDataVirtualStudyInfo.h"
#include "api/study/VNewSeriesNumbers.h"
#include "xml/MsXml.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <system_error>

namespace vdatamanagerresponse {

// Turns worklist answers into study records and files them with the data manager or as related
// exams of a base study. Two methods walk the successful responses, OpenLocalFolderCases walks
// folder cases, and the methods taking a node add related studies with their series. A new record
// belongs to a unique_ptr until a store or a base study takes it, so skipped and refused ones are
// freed. MarkLoadedStudy is asked before a store, to keep a loaded UID from being stored again.
// GetMaxSeriesNumber prepares the capture numbering.
constexpr wchar_t kSuccessfulResponses[] = L"//response[@status='SUCCESS']";

// The answer of a record, or an empty document for none.
IXMLDOMDocumentPtr AnswerOf(const _WORKLIST_MSG* record)
{
    if (record != nullptr && record->answer)
        return record->answer;
    // An empty document lets the callers run their node searches without a null test: they find no
    // responses and do nothing.
    return CreateEmptyXMLDocument(FALSE);
}

void* ContextOf(const _WORKLIST_MSG* record)
{
    return record != nullptr ? record->context : nullptr;
}

// Empty when the answer has no successful response_ex, so the study then gets an empty external
// open type.
CString FolderLockType(const IXMLDOMNodePtr& answer)
{
    IXMLDOMNodePtr extra = SelectSingleNode(answer, L"//response_ex[@status='SUCCESS']");
    return extra ? GetChildText(extra, L"folder_lock/type") : CString();
}

// A signed decimal as the worklist side writes numbers: 0 without digits.
int DecimalOf(const CString& text)
{
    // Reading stops at the first character that is not a digit: "2x" gives 2. Empty text gives 0
    // just like "0", so callers who need the difference must test for empty first.
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// Studies of not yet migrated images open only when they hold a key-object selection.
bool PassesKORule(const CVDataStudyInfo& study)
{
    return study.GetOpenType() != 1 || study.GetModality().Find(L"KO") > 0;
}

void Bookmark(CVDataStudyInfo* study)
{
    study->SetSelectedFlag(1);
    study->SetBookmark(1);
}

// The selected flag and bookmark of a loaded study with the same UID pass to the new record.
void TakeOverMarks(const CVDataManager& manager, CVDataStudyInfo* study)
{
    // Without a loaded study of that UID, the new record keeps the marks it has.
    if (const CVDataStudyInfo* loaded = manager.FindLoaded(study->GetStudyUID())) {
        study->SetSelectedFlag(loaded->GetSelectedFlag());
        study->SetBookmark(loaded->GetBookmark());
    }
}

// The exam once filed; one the base does not file (its own key) is freed here: null.
CVDataStudyInfo* AddAsRelated(CVDataStudyInfo* base, std::unique_ptr<CVDataStudyInfo> exam, int flag)
{
    // The record's origin picks the list: exams from the main database go to the related exams,
    // the others to the CS related exams.
    const int filed = exam->IsFromMainDB() != 0 ? base->AddRelatedExam(exam.get(), flag)
                                                : base->AddCSRelatedExam(exam.get(), flag);
    // A filed exam is the base's.
    return filed != 0 ? exam.release() : nullptr;
}

// Names under which an answer may carry a login: they never reach a file.
bool IsSecretName(CString name)
{
    // The name is a copy, so lowering it does not touch the caller's text. Parts of names match
    // too: "UserLoginName" becomes "userloginname" and is caught by "login".
    name.MakeLower();
    return name.Find(L"login") >= 0 || name.Find(L"password") >= 0 || name.Find(L"passwd") >= 0 ||
           name.Find(L"pwd") >= 0;
}

// Removes the volume lists and every element or attribute that may hold a login.
void StripSecrets(const IXMLDOMNodePtr& root)
{
    // The path starts at the document root, so the whole document is covered whichever of its
    // nodes is passed.
    IXMLDOMNodeListPtr elements = SelectNodes(root, L"//*");
    // Elements are collected first and removed after the walk, so the list is not changed while it
    // is being read by index. Attribute names are gathered the same way.
    std::vector<IXMLDOMNodePtr> doomed;
    for (long i = 0; elements && i < elements->Getlength(); ++i) {
        IXMLDOMNodePtr element = elements->Getitem(i);
        const CString name = element->GetnodeName();
        if (name == L"vol" || IsSecretName(name)) {
            // The element goes with everything in it, so its attributes need no check of their
            // own.
            doomed.push_back(element);
            continue;
        }
        IXMLDOMNodeListPtr attributes = SelectNodes(element, L"@*");
        std::vector<CString> secret;
        for (long a = 0; attributes && a < attributes->Getlength(); ++a)
            if (IsSecretName(attributes->Getitem(a)->GetnodeName()))
                secret.push_back(attributes->Getitem(a)->GetnodeName());
        IXMLDOMElementPtr asElement(element);
        for (const CString& attribute : secret)
            asElement->removeAttribute(attribute);
    }
    for (const IXMLDOMNodePtr& element : doomed)
        RemoveNode(element);
}

CString Wide(const std::string& text)
{
    return CString(std::wstring(text.begin(), text.end()).c_str());
}

} // namespace vdatamanagerresponse

// DICOMDIR is tested first: a node with that component and ver="p" gives 3, not 1. Type 1 is the
// one that PassesKORule restricts.
int CVDataManager::OpenTypeOf(IXMLDOMNodePtr studyNode)
{
    if (GetAttributeText(studyNode, L"component").CompareNoCase(L"DICOMDIR") == 0)
        return 3;
    return GetAttributeText(studyNode, L"ver").CompareNoCase(L"p") == 0 ? 1 : 0;
}

// Takes the first study of each successful response. A study whose group already has a loaded home
// study becomes a related exam there; the others are stored on their own. The result is 1 even
// when nothing was added.
int CVDataManager::AddStudiesFromResponse(_WORKLIST_MSG* record)
{
    using namespace vdatamanagerresponse;
    const IXMLDOMDocumentPtr answer = AnswerOf(record);
    const CString lockType = FolderLockType(answer);
    IXMLDOMNodeListPtr responses = SelectNodes(answer, kSuccessfulResponses);
    for (long r = 0; responses && r < responses->Getlength(); ++r) {
        IXMLDOMNodePtr studyNode = SelectSingleNode(responses->Getitem(r), L"study");
        if (!studyNode || GetChildText(studyNode, L"study_instance_uid").IsEmpty())
            continue;
        auto study = std::make_unique<CVDataStudyInfo>(studyNode, OpenTypeOf(studyNode));
        if (!PassesKORule(*study))
            continue;
        study->Record().SetWDataObject(ContextOf(record));
        study->SetStudyStatus();
        study->ViewState().SetExternalOpenType(lockType);
        const CString uid = study->GetStudyUID();
        // Set before the duplicate checks, so the pending UID ends as that of the last accepted
        // study, including one that was already loaded.
        SetPendingStudyUID(uid);
        CVDataStudyInfo* home = nullptr;
        // A home study must have a key, come from no demonstration folder and share the group ID.
        // The first match is used.
        for (const auto& loaded : m_loadedStudies) {
            if (!loaded->GetStudyKey().IsEmpty() && loaded->Record().GetDemoFolderKey().IsEmpty() &&
                loaded->Record().GetStudyGroupID() == study->Record().GetStudyGroupID()) {
                home = loaded.get();
                break;
            }
        }
        if (home != nullptr) {
            // The answered study is the home study itself, so the new record is dropped.
            if (home->GetStudyUID() == uid)
                continue;
            // An exam already listed is marked in place, and the new record is freed.
            if (CVDataStudyInfo* exam = home->GetRelatedExam(uid)) {
                Bookmark(exam);
                continue;
            }
            Bookmark(study.get());
            if (home->AddRelatedExam(study.get(), 0) == 0)
                continue;
            // The home study took the exam.
            GetMaxSeriesNumber(study.release());
            continue;
        }
        if (MarkLoadedStudy(uid) == 2) {
            // The loaded record stays in use. The new one serves only to prepare the capture set
            // of a UID that was not registered yet, and is freed at the end of the pass.
            if (IsKeyInList(uid) == 0) {
                RegisterOpenedStudy(uid);
                GetMaxSeriesNumber(study.get());
            }
            continue;
        }
        if (IsKeyInList(uid) == 0)
            RegisterOpenedStudy(uid);
        // Must come before the store: after the move the unique_ptr is empty, and get() would
        // return null.
        GetMaxSeriesNumber(study.get());
        StoreLoadedStudy(std::move(study));
    }
    return 1;
}

// Differs from AddStudiesFromResponse in that studies are not joined to a home study, no capture
// set is prepared, and a saved job in the answer is fetched for the study.
int CVDataManager::AddDemoStudiesFromResponse(_WORKLIST_MSG* record)
{
    using namespace vdatamanagerresponse;
    const IXMLDOMDocumentPtr answer = AnswerOf(record);
    const CString lockType = FolderLockType(answer);
    IXMLDOMNodeListPtr responses = SelectNodes(answer, kSuccessfulResponses);
    for (long r = 0; responses && r < responses->Getlength(); ++r) {
        IXMLDOMNodePtr studyNode = SelectSingleNode(responses->Getitem(r), L"study");
        if (!studyNode)
            continue;
        auto study = std::make_unique<CVDataStudyInfo>(studyNode, OpenTypeOf(studyNode));
        if (SelectSingleNode(studyNode, L"save_job") && study->CreateJob(answer) != 0)
            study->DownloadJob(_JOB_SAVE_INFO{});
        if (!PassesKORule(*study))
            continue;
        study->Record().SetWDataObject(ContextOf(record));
        study->SetStudyStatus();
        study->ViewState().SetExternalOpenType(lockType);
        const CString uid = study->GetStudyUID();
        if (MarkLoadedStudy(uid) == 2) {
            if (IsKeyInList(uid) == 0)
                RegisterOpenedStudy(uid);
            continue;
        }
        if (IsKeyInList(uid) == 0)
            RegisterOpenedStudy(uid);
        StoreLoadedStudy(std::move(study));
    }
    return 1;
}

// Returns 1 only when a case opened here is still loaded at the end. No capture manager, no new
// case or a case without key gives 0, and out is then left alone.
int CVDataManager::OpenLocalFolderCases(_WORKLIST_MSG* record, std::vector<CVDataStudyInfo*>* out)
{
    using namespace vdatamanagerresponse;
    auto* captures = GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
    if (captures == nullptr)
        return 0;
    const IXMLDOMDocumentPtr answer = AnswerOf(record);
    // Under type 2 each case needs a case_key. A LOCAL_FOLDER response changes the type to 4, and
    // cases without a key are then accepted.
    int caseType = 2;
    CVDataStudyInfo* first = nullptr;
    IXMLDOMNodeListPtr responses = SelectNodes(answer, kSuccessfulResponses);
    for (long r = 0; responses && r < responses->Getlength(); ++r) {
        IXMLDOMNodePtr response = responses->Getitem(r);
        IXMLDOMNodeListPtr cases = SelectNodes(response, L"folder/fcase");
        if (GetAttributeText(response, L"component").CompareNoCase(L"LOCAL_FOLDER") == 0)
            caseType = 4;
        for (long c = 0; cases && c < cases->Getlength(); ++c) {
            IXMLDOMNodePtr caseNode = cases->Getitem(c);
            // One case without key ends the whole opening. The answer is kept for diagnosis, and
            // cases stored before it are not taken back.
            if (caseType == 2 && GetChildText(caseNode, L"case_key").IsEmpty()) {
                SaveCaseOpenError(answer);
                return 0;
            }
            auto study = std::make_unique<CVDataVirtualStudyInfo>(caseNode, caseType);
            study->Record().SetWDataObject(ContextOf(record));
            study->SetStudyStatus();
            const CString uid = study->GetStudyUID();
            if (MarkLoadedStudy(uid) != 0)
                continue;
            if (IsKeyInList(uid) == 0)
                RegisterOpenedStudy(uid);
            GetMaxSeriesNumber(study.get());
            // Noted before the store, because first is assigned only from the stored pointer.
            const bool firstCase = first == nullptr;
            if (firstCase) {
                // The first new case becomes both the current and the displayed study; later ones
                // are only loaded.
                m_strCurrentStudyUID = uid;
                m_strDisplayedStudyUID = uid;
                if (CVDataSeriesInfo* series = study->GetSeriesInfo(0))
                    m_strDisplayedSeriesUID = series->GetSeriesUID(0, -1);
                captures->SelectCaptureSet(uid);
            }
            CVDataStudyInfo* stored = StoreLoadedStudy(std::move(study));
            if (firstCase)
                first = stored;
            else if (!IsLoadedStudy(first))
                first = nullptr;
        }
    }
    if (first == nullptr)
        return 0;
    if (out != nullptr)
        out->assign(1, first);
    return 1;
}

// Returns -1 without a node or base, 2 when the study was also opened on its own, and 0 otherwise.
// For a study not loaded yet, mode="2" gives 2, while mode="1" or no mode only lists it under the
// base and gives 0.
int CVDataManager::AddRelatedStudyFromNode(IXMLDOMNodePtr studyNode, CVDataStudyInfo* base)
{
    using namespace vdatamanagerresponse;
    if (!studyNode || base == nullptr)
        return -1;
    const CString mode = GetAttributeText(studyNode, L"mode");
    auto study = std::make_unique<CVDataStudyInfo>(studyNode, 0);
    study->Record().SetWDataObject(base->GetWDataObject());
    study->SetStudyStatus();
    const CString uid = study->GetStudyUID();
    TakeOverMarks(*this, study.get());
    int result = 0;
    CVDataStudyInfo* described = nullptr;
    // The test for empty has to come first: a missing mode would otherwise read as 0 and open the
    // study.
    if (!mode.IsEmpty() && (DecimalOf(mode) == 0 || DecimalOf(mode) == 2)) {
        Bookmark(study.get());
        if (MarkLoadedStudy(uid) == 0) {
            // The study opens on its own; the base study lists a copy without its instances.
            described = StoreLoadedStudy(std::move(study));
            IXMLDOMNodePtr copy = CreateXMLDocument(L"study", FALSE);
            SetAttribute(copy, L"mode", mode);
            MergeChildElements(copy, studyNode, FALSE, TRUE);
            IXMLDOMNodeListPtr instances = SelectNodes(copy, L"//instance");
            // Removing from the last index down to 0 keeps the positions still to be visited
            // unchanged.
            for (long i = instances ? instances->Getlength() - 1 : -1; i >= 0; --i)
                RemoveNode(instances->Getitem(i));
            auto related = std::make_unique<CVDataStudyInfo>(copy, 0);
            related->Record().SetWDataObject(base->GetWDataObject());
            // Done after the store, so the copy takes its marks from the loaded study of the same
            // UID, which was bookmarked above.
            TakeOverMarks(*this, related.get());
            if (CVDataStudyInfo* listed = AddAsRelated(base, std::move(related), 0))
                CreateSeriesFromNode(copy, listed);
            result = 2;
        }
    }
    // After the move into the store the pointer is null, so only a study that was not stored is
    // filed with the base here.
    if (study)
        described = AddAsRelated(base, std::move(study), 0);
    // Null when the base refused the exam; its record is already freed, so neither series nor a
    // capture set may be made for it.
    if (described != nullptr) {
        CreateSeriesFromNode(studyNode, described);
        GetMaxSeriesNumber(described);
    }
    return result;
}

// The result is 2 in every case, even without a study, so it does not tell whether an exam was
// added.
int CVDataManager::AddRelatedExamsFromNode(IXMLDOMNodePtr responseNode, CVDataStudyInfo* study)
{
    using namespace vdatamanagerresponse;
    if (study == nullptr)
        return 2;
    IXMLDOMNodeListPtr listed = SelectNodes(responseNode, L"study");
    for (long i = 0; listed && i < listed->Getlength(); ++i) {
        IXMLDOMNodePtr node = listed->Getitem(i);
        const bool selected = GetAttributeText(node, L"select").CompareNoCase(L"TRUE") == 0;
        const CString uid = GetChildText(node, L"study_instance_uid");
        // The study must not be listed as its own related exam.
        if (uid == study->GetStudyUID())
            continue;
        // For open type VE an exam must be selected in the answer or already opened. With
        // select="FALSE" and a UID outside the opened list it is left out.
        if (study->ViewState().GetExternalOpenType() == L"VE" && !selected && IsKeyInList(uid) == 0)
            continue;
        auto exam = std::make_unique<CVDataStudyInfo>(node, 0);
        if (selected)
            Bookmark(exam.get());
        exam->Record().SetWDataObject(study->GetWDataObject());
        exam->SetStudyStatus();
        exam->ViewState().SetExternalOpenType(study->ViewState().GetExternalOpenType());
        if (CVDataStudyInfo* related = AddAsRelated(study, std::move(exam), 1))
            CreateSeriesFromNode(node, related);
    }
    return 2;
}

// The path has no leading slashes, so only series directly under the study node are taken, not
// those of nested or neighbouring studies.
int CVDataManager::CreateSeriesFromNode(IXMLDOMNodePtr studyNode, CVDataStudyInfo* study)
{
    if (study == nullptr)
        return 2;
    IXMLDOMNodeListPtr series = SelectNodes(studyNode, L"series");
    for (long i = 0; series && i < series->Getlength(); ++i)
        study->CreateSeries(series->Getitem(i), 0, 0, 0, 1);
    return 2;
}

// The result tells whether a capture set was prepared, not which number was found: 0 without a
// study or capture manager, else 1.
int CVDataManager::GetMaxSeriesNumber(CVDataStudyInfo* study)
{
    if (study == nullptr)
        return 0;
    const int highest = CVNewSeriesNumbers::LargestHeld(*study);
    auto* captures = GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
    if (captures == nullptr)
        return 0;
    // New series continue after the largest number held: with 7 as the highest, the set starts at
    // 8. Adding comes before selecting, so the set exists when it is selected.
    captures->AddCaptureSet(study->GetStudyUID(), highest + 1);
    captures->SelectCaptureSet(study->GetStudyUID());
    return 1;
}

// The user's log folder: $XDG_STATE_HOME/pelidor/log/, else ~/.local/state/pelidor/log/.
CString CVDataManager::GetCaseErrorFolder() const
{
    // A folder set in the member takes precedence over the environment.
    if (!m_strCaseErrorFolder.IsEmpty())
        return m_strCaseErrorFolder;
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    std::string folder;
    // Relative values are passed over, so the file cannot land under the current folder.
    // XDG_STATE_HOME="state" with HOME="/home/u" gives /home/u/.local/state/pelidor/log/. If
    // neither is absolute the result is empty, and the caller only writes a trace.
    if (state != nullptr && state[0] == '/')
        folder = std::string(state) + "/pelidor/log/";
    else if (home != nullptr && home[0] == '/')
        folder = std::string(home) + "/.local/state/pelidor/log/";
    return vdatamanagerresponse::Wide(folder);
}

// A case without key is kept for diagnosis in the log folder, never in the current folder,
// and without the answer's volumes and logins. The file is replaced only when complete.
void CVDataManager::SaveCaseOpenError(IXMLDOMNodePtr answer) const
{
    namespace fs = std::filesystem;
    const CString folder = GetCaseErrorFolder();
    if (folder.IsEmpty() || !answer) {
        ZeltoTraceEx(L"CVDataManager::OpenLocalFolderCases: a case without key (no log folder)\n");
        return;
    }
    // The answer is copied through its XML text, so the stripping below leaves the caller's
    // document as it was. If the text does not load, nothing is written.
    IXMLDOMDocumentPtr copy = CreateEmptyXMLDocument(TRUE);
    if (!copy || copy->loadXML(answer->Getxml()) != VARIANT_TRUE)
        return;
    vdatamanagerresponse::StripSecrets(copy);
    // With an error_code the file system calls report failure without throwing. A folder that
    // could not be made shows up when the save fails.
    std::error_code error;
    const fs::path target = fs::path(folder.GetString()) / "CaseOpenError.xml";
    fs::create_directories(target.parent_path(), error);
    // Only the owner keeps access to the folder, whether it is new or existed before.
    fs::permissions(target.parent_path(), fs::perms::owner_all, fs::perm_options::replace, error);
    // The partial file lies in the target's own folder, so the rename stays within one file system
    // and replaces the old file in one step.
    const fs::path partial = target.string() + ".part";
    // Clears a partial file left behind by an earlier run that did not finish.
    fs::remove(partial, error);
    if (SaveXMLFile(copy, CString(partial.wstring().c_str())) == FALSE) {
        fs::remove(partial, error);
        return;
    }
    fs::rename(partial, target, error);
    ZeltoTraceEx(L"CVDataManager::OpenLocalFolderCases: a case without key, answer kept in %s\n",
                 target.wstring().c_str());
}
