// The open modes beside the normal open: studies of a local folder, an open without
// questions, the opened study replaced by its parent, and a study added to a displayed one.
#include "viewer/module/XQuenrrAdarov.h"

#include "api/host/ObjectIds.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/VSubject.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VDataManipulator.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/XQuenrrAdarovOpenRun.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "ui/PaintBatch.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/toolbox/ToolboxNoticeIds.h"

namespace quenrr_adarov_modes {

constexpr UINT kRequestOpenRelated = 1557;

CVViewerObjectSet& Objects()
{
    return CVViewerObjectSet::Get();
}

// The study element of the successful responses with that key, found by comparing texts.
IXMLDOMNodePtr AnsweredStudy(const IXMLDOMNodePtr& request, const CString& key)
{
    IXMLDOMNodeListPtr studies = SelectNodes(request, L"//response[@status='SUCCESS']/study");
    for (long i = 0; studies && i < studies->Getlength(); ++i)
        if (GetChildText(studies->Getitem(i), L"study_key") == key)
            return studies->Getitem(i);
    return IXMLDOMNodePtr();
}

CVDataStudyInfo* RelatedByKey(const CVDataStudyInfo* study, const CString& key)
{
    for (int i = 0; study != nullptr && i < study->GetRelatedExamCount(); ++i)
        if (CVDataStudyInfo* exam = study->GetRelatedExam(i); exam->GetStudyKey() == key)
            return exam;
    return nullptr;
}

} // namespace quenrr_adarov_modes

void CXQuenrrAdarov::RefreshOpenButtons()
{
    CVToolboxDataManager& toolbox = quenrr_adarov_modes::Objects().ToolboxDataManager();
    if (CVSubject* buttons = toolbox.GetChangeSubject()) {
        // The toolboxes' windows these change paint and show once, when both are told.
        const CPaintBatch batch;
        buttons->Notify(halvex::kToolboxExamsChanged);
        buttons->Notify(halvex::kToolboxPatientTabMoved);
    }
}

int CXQuenrrAdarov::OpenLocalFolder(OpenRun& run)
{
    CVViewerObjectSet& objects = quenrr_adarov_modes::Objects();
    CVDataManager& data = objects.DataManager();
    CVLayoutManager& layout = objects.LayoutManager();
    if (data.OpenLocalFolderCases(&run.message, &run.studies) == 0 || run.studies.empty())
        return 0;
    layout.CloseExam(-1);
    const int result = ShowOpenedStudy(run, 0, CString(), false);
    if (layout.GetDisplayMode() == 1)
        layout.ApplyDefaultLayout(CString(), 0, 0);
    RefreshOpenButtons();
    data.ClearOpenHistory();
    return result;
}

int CXQuenrrAdarov::OpenWithoutQuestions(OpenRun& run)
{
    CVViewerObjectSet& objects = quenrr_adarov_modes::Objects();
    CVDataManager& data = objects.DataManager();
    CVLayoutManager& layout = objects.LayoutManager();
    if (layout.GetOpenRelatedExam() == 1 && data.OpenStudyFromXML(&run.message, &run.studies, 1) == 2)
        return 0;
    if (data.AddExam(&run.message, &run.studies, 1) == 0 || run.studies.empty())
        return 0;
    layout.CloseExam(-1);
    if (run.previous != nullptr && data.IsLoadedStudy(run.previous))
        objects.PresentationStateManager().NewStudyPresentation(run.previous->GetStudyUID());
    return layout.ApplyLayoutForOpenedStudy(run.studies.data(), 1, CString(), 0, nullptr, 0);
}

int CXQuenrrAdarov::OpenParentStudy(OpenRun& run)
{
    using namespace quenrr_adarov_modes;
    CVViewerObjectSet& objects = Objects();
    CVDataManager& data = objects.DataManager();
    CVLayoutManager& layout = objects.LayoutManager();
    if (run.previous == nullptr)
        return 0;
    int result = 0;
    const CString parentKey = GetChildText(run.request, L"//response_ex/parent_study_key");
    CVDataStudyInfo* parent = parentKey.IsEmpty() ? nullptr : data.FindStudyByKey(parentKey);
    if (parent != nullptr && parent != run.previous && data.IsKeyInList(parent->GetStudyUID()) != 0) {
        data.ChangeOpenedStudy(parent->GetStudyUID());
        data.StopLoading(0);
        objects.PresentationStateManager().NewStudyPresentation(run.previous->GetStudyUID());
        CVDataStudyInfo* shown[] = {parent, nullptr};
        if (objects.PresentationStateManager().HasPresentation(parent->GetStudyUID()) != 0)
            result = layout.DisplayStudy(shown, 1, 0);
        else
            result = layout.ReloadStudy(shown, 1, 1);
        data.StartLoading(0);
    }
    IXMLDOMNodeListPtr keys = SelectNodes(run.request, L"//response_ex/study_key");
    if (!keys || keys->Getlength() == 0)
        return result;
    int openRelated = 0;
    if (auto* studyList = static_cast<IXCommonModule*>(GetGlobalObject(corbant::kGlobalStudyListModule)))
        studyList->Request(kRequestOpenRelated, this, nullptr, &openRelated);
    if (openRelated != 0 && layout.GetDisplayMode() == 0) {
        objects.DataManipulator().OpenListedRelatedExams(keys->Getitem(0), data.GetCurrentStudy());
        return result;
    }
    CVDataStudyInfo* current = data.GetCurrentStudy();
    for (long i = 0; i < keys->Getlength(); ++i) {
        const CString key = GetNodeText(keys->Getitem(i));
        CVDataStudyInfo* exam = RelatedByKey(current, key);
        if (exam == nullptr) {
            CVDataStudyInfo* open = data.FindStudyByKey(key);
            if (open != nullptr && current != nullptr && data.IsKeyInList(open->GetStudyUID()) != 0 &&
                open->Record().GetStudyGroupID() == current->Record().GetStudyGroupID())
                exam = open;
        }
        if (exam != nullptr)
            layout.OpenWorklistStudies(exam);
    }
    return result;
}

int CXQuenrrAdarov::AddToDisplayedStudy(OpenRun& run)
{
    using namespace quenrr_adarov_modes;
    CVViewerObjectSet& objects = Objects();
    CVDataManager& data = objects.DataManager();
    CVLayoutManager& layout = objects.LayoutManager();
    if (layout.GetOpenRelatedExam() == 1)
        data.OpenStudyFromXML(&run.message, &run.studies, 1);
    run.studies.clear();
    if (data.AddExam(&run.message, &run.studies, 1) == 0 || run.studies.empty())
        return 0;
    CVDataStudyInfo* study = run.studies[0];
    bool onMonitor = false;
    for (int m = 0; m < layout.GetViewerFrameCount() && !onMonitor; ++m)
        onMonitor = !study->GetStudyKey().IsEmpty() && layout.GetMonitorStudyKey(m) == study->GetStudyKey();
    const bool previousHasSeries =
        run.previous != nullptr && data.IsLoadedStudy(run.previous) && run.previous->GetNumOfSeries() > 0;
    if (onMonitor && previousHasSeries) {
        IXMLDOMNodeListPtr series = SelectNodes(AnsweredStudy(run.request, study->GetStudyKey()), L"series");
        for (long i = 0; series && i < series->Getlength(); ++i) {
            CVDataSeriesInfo* held = study->GetSeriesInfo(GetChildText(series->Getitem(i), L"series_instance_uid"), 0);
            if (held != nullptr)
                return layout.AddSeriesToDisplay(study, held);
        }
        return 0;
    }
    return ShowOpenedStudy(run, 1, CString(), false);
}
