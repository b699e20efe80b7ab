// Saving exams: what the user changed in the opened exams goes back to the worklist side as
// presentation-state content of a save request, the key images as a key object selection
// document, and an unchanged exam as a state change.
#include "viewer/loading/VDataManager.h"

#include "Ylvane/XMsgBox.h"
#include "api/config/VProperties.h"
#include "api/dialogs/VDlgConfirmSaveOption.h"
#include "api/dialogs/VKeyImageSaveDlg.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "api/host/WorklistMsg.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VDataVirtualStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VWorklistRequest.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerTimedMessage.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <vector>

namespace vdatamanagersaveexam {

constexpr UINT kMsgWorklistSave = 1540;
constexpr UINT kQuickKeyImagesOption = 12025;
constexpr UINT kAnnotatedAreKeysOption = 12042;
constexpr UINT kConfirmOption = 10127;
// The six kinds take consecutive numbers from here, both as value ids of the confirmation dialog
// and as option ids of the 2D group: kind 3, the annotations, is read at 10121 + 3 = 10124.
constexpr UINT kFirstKindOption = 10121;
constexpr UINT kSaveFailedText = 1171;
constexpr UINT kStorageFailedText = 1187;
constexpr UINT kAskKeyImagesText = 1251;
constexpr UINT kOutsideMainDatabaseText = 1331;
constexpr UINT kAskDemoFolderText = 1343;
// Length of the choices array. The flags array is one longer because its first entry is for the
// key images, so kind i sits at choices[i] but at flags[i + 1].
constexpr int kKinds = 6;
// Positions in the six kinds (windowing, calibration, order, annotations, rotation, inversion).
constexpr int kAnnotationKind = 3;
constexpr int kRotationKind = 4;

int PropertyValue(const wchar_t* group, UINT id, int fallback)
{
    // Starts as the fallback, so a missing property manager or an unknown group gives the caller's
    // default.
    int value = fallback;
    auto* properties = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    if (CVProperties* set = properties != nullptr ? properties->GetProperties(group) : nullptr)
        set->GetProperty(id, &value, nullptr);
    return value;
}

// The monitor that shows the active virtual monitor, -1 when the layout does not say.
int ActiveMonitor(CVLayoutManager* layout)
{
    int monitor = -1;
    if (CVParamLayout* parameter = layout != nullptr ? layout->GetParamLayout() : nullptr) {
        int active = -1;
        // Two lookups that depend on each other: the first gives the active virtual monitor, and
        // its index is then the key under which the second finds the monitor. Without a layout or
        // its parameters, -1 is returned.
        parameter->GetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
        parameter->GetParam(CVParamLayout::kFrameOfImageSet, 0, &monitor, &active);
    }
    return monitor;
}

// Shows a modal box on the given monitor and returns its answer. Questions pass type 1 and go on
// only when the answer is 1; failure notices pass type 2 and ignore the answer.
int Ask(UINT text, int type, int monitor)
{
    CXMsgBox box(CVViewerMLSupport::GetString(text), type, nullptr);
    box.SetMonitorIndex(monitor);
    return static_cast<int>(box.DoModal());
}

// Only picks the text of the failure notice in SendExamSave. Any other nonzero answer, including
// the -1 used when there is no worklist module, gets the general text.
bool IsStorageFailure(int code)
{
    return code == 301 || code == 302 || code == 304;
}

// The key images of the study as the dialog lists them: series number, image number (and
// frame number of a multi-frame image).
void ListKeyImages(CVKeyImageSaveDlg& dialog, CVDataStudyInfo& study)
{
    // States 1 and 5 both count as a key image; an image or frame in another state is not listed.
    const auto marked = [](int state) { return state == 1 || state == 5; };
    for (int s = 0; s < study.GetNumOfSeries(); ++s) {
        CVDataSeriesInfo* series = study.GetSeriesInfo(s);
        // Key object series are passed over, so the documents themselves are not offered as
        // images. The null test must stay first in the condition, since the later parts use the
        // series.
        for (int i = 0; series != nullptr && series->IsKOSeries() == 0 && i < series->GetInstanceCount(); ++i) {
            const CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            if (instance == nullptr)
                continue;
            // An image with fewer than two frames is judged by its own state and listed with an
            // empty frame number. With more frames, each frame's state decides, so one image can
            // be listed several times.
            if (instance->GetFrameCount() < 2) {
                if (marked(instance->GetKOState()))
                    dialog.AddKeyImage(*instance, CString());
                continue;
            }
            for (int f = 0; f < instance->GetFrameCount(); ++f) {
                const CVDataFrameInfo* frame = instance->GetFrameInfo(f);
                CString number;
                // Frame numbers are shown counting from one: index 0 is listed as "1".
                number.Format(L"%d", f + 1);
                if (frame != nullptr && marked(frame->GetKOState()))
                    dialog.AddKeyImage(*instance, number);
            }
        }
    }
}

} // namespace vdatamanagersaveexam

// State of one SaveExam call, kept on its stack and handed from step to step; the pointers are
// borrowed. GatherSaveFlags fills the flags, the studies and the target, ChooseSaveKinds the
// choices, ChooseKeyImageTexts the document texts, and then StoreKeyImages and SendExamSave use
// them for each exam.
struct CVDataManager::SaveExamRun {
    int scope = 0;
    CVDataStudyInfo* base = nullptr;
    CVLayoutManager* layout = nullptr;
    // Optional output of the caller, may be null. It is set to 1 once a key image document was
    // stored and is not reset here, so the caller has to initialise it.
    int* keyImageStored = nullptr;
    int monitor = -1;
    bool quickKeyImages = false;
    bool annotatedAreKeys = false;
    bool mammo = false;
    // Key images, then the six kinds as FindUpdatedItems gives them.
    int flags[7] = {};
    int choices[vdatamanagersaveexam::kKinds] = {};
    // The study the choices are written to: the one saved, or the last one looked at.
    CVDataStudyInfo* target = nullptr;
    // Filled for scopes 1 and 2 only; scope 0 works on base and leaves this empty.
    std::vector<CVDataStudyInfo*> studies;
    // The document texts, and whether the document is written.
    CString title;
    CString subTitle;
    CString description;
    bool writeKeyImages = false;
    bool anyWritten = false;
    bool stateChanged = false;
    int result = 2;

    // Depends on the choices, so it gives false until ChooseSaveKinds has run, even with the site
    // option on.
    bool AnnotatedKeys() const { return choices[vdatamanagersaveexam::kAnnotationKind] != 0 && annotatedAreKeys; }
    bool NeedsKeyImages() const { return flags[0] != 0 || AnnotatedKeys(); }
};

// Scope 0 saves the exam in view, 1 the opened exams, 2 the opened exams of the current patient.
// The result is 0 when nothing was saved and -1 after a failed send. 2 stands for a save, but also
// for a run that ended early: scope out of range, exam not eligible, or the user declined.
int CVDataManager::SaveExam(int scope, int* keyImageStored)
{
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    CVDataStudyInfo* base = layout != nullptr ? layout->GetCurrentViewObject() : nullptr;
    if (base == nullptr || base->GetOpenType() < 0 || base->GetOpenType() > 2)
        return 0;
    // SaveExamOf leaves at many points; calling it from here brings each of those returns past the
    // line that ends the wait cursor.
    BEGINWAITCURSOR();
    SaveExamRun run;
    run.scope = scope;
    run.base = base;
    run.layout = layout;
    run.keyImageStored = keyImageStored;
    const int result = SaveExamOf(run);
    ENDWAITCURSOR();
    return result;
}

int CVDataManager::SaveExamOf(SaveExamRun& run)
{
    using namespace vdatamanagersaveexam;
    run.monitor = ActiveMonitor(run.layout);
    run.quickKeyImages = PropertyValue(L"OPTION", kQuickKeyImagesOption, 0) != 0;
    run.annotatedAreKeys = PropertyValue(L"OPTION", kAnnotatedAreKeysOption, 0) != 0;
    CVFunctionUnit* mammo = run.layout->FindFUInCurrentMonitor(L"Mammo");
    run.mammo = mammo != nullptr && mammo->IsShowFU() != 0;
    // The range test comes first, so GatherSaveFlags sees only the scopes 0 to 2.
    if (run.scope < 0 || run.scope > 2 || !GatherSaveFlags(run))
        return 2;
    // No exam of the scope to save: nothing to confirm either.
    if (run.scope != 0 && run.studies.empty())
        return 0;
    if (!ChooseSaveKinds(run))
        return 2;
    // Has to follow ChooseSaveKinds, because whether key images are needed depends on the
    // annotation choice.
    ChooseKeyImageTexts(run);
    if (run.scope == 0) {
        StoreKeyImages(run, run.base);
        return SendExamSave(run, run.base);
    }
    for (CVDataStudyInfo* study : run.studies) {
        StoreKeyImages(run, study);
        SendExamSave(run, study);
    }
    // Nothing sent that the worklist side took: nothing was saved.
    if (GetOpenedStudyCount() == 0 || (!run.anyWritten && !run.stateChanged))
        return 0;
    return run.result;
}

// False when the scope's study is not one to save (the notice for a study outside the main
// database is shown then).
bool CVDataManager::GatherSaveFlags(SaveExamRun& run)
{
    using namespace vdatamanagersaveexam;
    // FindUpdatedItems wants seven separate pointers; out[i] points at flags[i], so the results
    // land in the run directly.
    int* const out[7] = {&run.flags[0], &run.flags[1], &run.flags[2], &run.flags[3],
                         &run.flags[4], &run.flags[5], &run.flags[6]};
    if (run.scope == 0) {
        if (run.base->IsFromMainDB() == 0) {
            ShowViewerTimedMessage(CVViewerMLSupport::GetString(kOutsideMainDatabaseText));
            return false;
        }
        // An exam above the save status is turned down without a notice, unlike one from outside
        // the main database.
        if (MeetsSaveStatus(run.base->Record().GetStudyStatusCode()) == 0)
            return false;
        FindUpdatedItems(run.base, out[0], out[1], out[2], out[3], out[4], out[5], out[6]);
        run.target = run.base;
        return true;
    }
    const CVDataStudyInfo* current = GetCurrentStudy();
    // True with an empty study list: SaveExamOf then reports 0, nothing to save, instead of the 2
    // of a stopped run.
    if (run.scope == 2 && current == nullptr)
        return true;
    // Turns true once all seven flags are set. Further exams are then listed but no longer
    // examined, since they could not change the flags.
    bool all = false;
    for (int i = 0; i < GetOpenedStudyCount(); ++i) {
        CVDataStudyInfo* study = GetOpenedStudyInfo(i);
        if (study == nullptr || study->IsFromMainDB() == 0 ||
            MeetsSaveStatus(study->Record().GetStudyStatusCode()) == 0)
            continue;
        // Patient IDs are compared without regard to case, so "ab1" and "AB1" are one patient.
        if (run.scope == 2 && study->GetPatientID().CompareNoCase(current->GetPatientID()) != 0)
            continue;
        // Must stay ahead of the test of all, or eligible exams found after the flags are full
        // would not be saved.
        run.studies.push_back(study);
        if (all)
            continue;
        int found[7] = {};
        FindUpdatedItems(study, &found[0], &found[1], &found[2], &found[3], &found[4], &found[5], &found[6]);
        // Recomputed over the merged flags, not over this exam's own. If the first exam gives
        // 1,0,0,1,0,0,0 and the second 0,1,0,0,0,0,0, the run holds 1,1,0,1,0,0,0 and the next
        // exam is still examined.
        all = true;
        for (int f = 0; f < 7; ++f) {
            run.flags[f] = run.flags[f] != 0 || found[f] != 0 ? 1 : 0;
            all = all && run.flags[f] != 0;
        }
        // The first eligible exam is always examined, so the target is set whenever the study list
        // is not empty. ChooseSaveKinds and ChooseKeyImageTexts rely on that.
        run.target = study;
    }
    return true;
}

// False when the user stopped at the confirmation or at the demo-folder question.
bool CVDataManager::ChooseSaveKinds(SaveExamRun& run)
{
    using namespace vdatamanagersaveexam;
    // The confirmation is on unless the option turns it off. The demo-folder question belongs to
    // it and is asked only for a single exam.
    if (PropertyValue(L"2D", kConfirmOption, 1) != 0) {
        if (run.scope == 0 && !run.base->Record().GetDemoFolderKey().IsEmpty() &&
            Ask(kAskDemoFolderText, 1, run.monitor) != 1)
            return false;
        // Starts at flags[1]: the key images in flags[0] have their own question and dialog later.
        CVDlgConfirmSaveOption dialog(run.flags[1], run.flags[2], run.flags[3], run.flags[4], run.flags[5],
                                      run.flags[6], nullptr);
        if (DOMODAL(&dialog) != IDOK)
            return false;
        for (int i = 0; i < kKinds; ++i)
            run.choices[i] = dialog.GetDlgValue(static_cast<int>(kFirstKindOption) + i);
    } else {
        // Without the dialog the stored options decide, and a kind with no stored option is saved.
        // Values are reduced to 0 or 1.
        for (int i = 0; i < kKinds; ++i)
            run.choices[i] = PropertyValue(L"2D", kFirstKindOption + static_cast<UINT>(i), 1) != 0 ? 1 : 0;
    }
    // Placed after both branches so that it also overrides a rotation the user ticked in the
    // dialog.
    if (run.mammo)
        run.choices[kRotationKind] = 0;
    SetUpdatedFlags(run.target, run.choices[0], run.choices[1], run.choices[2], run.choices[3], run.choices[4],
                    run.choices[5]);
    if (run.scope == 0)
        m_nReservedFlag = run.choices[kAnnotationKind] != 0 ? 1 : 0;
    return true;
}

// Leaving early keeps writeKeyImages false. That only makes StoreKeyImages do nothing; the exam
// itself is still sent.
void CVDataManager::ChooseKeyImageTexts(SaveExamRun& run)
{
    using namespace vdatamanagersaveexam;
    // A single exam in open mode 1 gets no document, so no question is asked. For several exams
    // the mode is checked one by one in StoreKeyImages.
    if (!run.NeedsKeyImages() || (run.scope == 0 && run.base->Record().GetOpenMode() == 1))
        return;
    // The quick option replaces both question and dialog with a fixed title; subtitle and
    // description stay empty.
    if (run.quickKeyImages) {
        run.title = L"Of Interest";
        run.writeKeyImages = true;
        return;
    }
    // Annotated images made key images by the site need no question.
    const bool asked = !run.AnnotatedKeys();
    if (asked && Ask(kAskKeyImagesText, 1, run.monitor) != 1)
        return;
    CVKeyImageSaveDlg dialog(nullptr);
    ListKeyImages(dialog, run.scope == 0 ? *run.base : *run.target);
    const bool taken = DOMODAL(&dialog) == 1;
    if (taken) {
        run.title = dialog.GetTitle();
        run.subTitle = dialog.GetSubTitle();
        run.description = dialog.GetDescription();
    }
    // One exam needs the texts; for several, a settled question is enough.
    run.writeKeyImages = run.scope == 0 ? taken : (run.flags[0] != 0 && asked) || run.AnnotatedKeys();
}

void CVDataManager::StoreKeyImages(SaveExamRun& run, CVDataStudyInfo* study)
{
    if (!run.writeKeyImages || study == nullptr || study->Record().GetOpenMode() == 1)
        return;
    // A document that cannot be stored does not stop the save.
    if (SaveKeyObjectSelection(study, run.title, run.subTitle, run.description) == 2 && run.keyImageStored != nullptr)
        *run.keyImageStored = 1;
}

// WritePSInfo decides the path: a nonzero result means the request now has content and is sent as
// a save, zero leads to a state change request instead.
int CVDataManager::SendExamSave(SaveExamRun& run, CVDataStudyInfo* study)
{
    using namespace vdatamanagersaveexam;
    auto* worklist = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    const bool isCase = study->GetOpenType() == 2;
    CVWorklistRequest save(isCase ? L"FCASE" : L"STUDY", isCase ? L"CUSTOMSAVE" : L"ZeltoSAVE");
    save.AddAttribute(L"type", L"");
    _WORKLIST_MSG message;
    message.context = study->GetWDataObject();
    message.request = save.Build();
    message.answer = CreateEmptyXMLDocument(FALSE);
    // The content is written below this node. If the request could not be built, nothing counts as
    // written and the state change path is taken.
    const IXMLDOMNodePtr request = message.request ? SelectSingleNode(message.request, L"worklist/request") : nullptr;
    // A case is written through its virtual study class; if the object is not of that class, the
    // plain study call is used.
    auto* caseRecord = isCase ? dynamic_cast<CVDataVirtualStudyInfo*>(study) : nullptr;
    const int written = !request ? 0 : caseRecord != nullptr ? caseRecord->WritePSInfo(request) : study->WritePSInfo(request);
    if (written != 0) {
        // Set before the send, so that for several exams a refused save comes back as -1 and not
        // as the 0 of nothing saved.
        run.anyWritten = true;
        const int answer = worklist != nullptr ? worklist->Send(kMsgWorklistSave, nullptr, &message) : -1;
        if (answer != 0) {
            Ask(IsStorageFailure(answer) ? kStorageFailedText : kSaveFailedText, 2, run.monitor);
            run.result = -1;
        }
        return run.result;
    }
    // Only the request is replaced; the study context and the answer document set up above serve
    // this message too.
    message.request = CVWorklistRequest::StateChange(study->GetStudyKey());
    // One exam whose state cannot change is not saved.
    if (run.scope == 0)
        run.result = 0;
    const int answer = worklist != nullptr && message.request
                           ? worklist->Send(corbant::kMsgWorklistStateChange, nullptr, &message)
                           : -1;
    if (answer == 0) {
        run.stateChanged = true;
        run.result = 2;
    } else {
        // A failed state change is traced but not shown to the user, unlike a failed save.
        ZeltoTraceEx(L"CVDataManager::SaveExam Study state change failed Error code : %d ", answer);
    }
    return run.result;
}
