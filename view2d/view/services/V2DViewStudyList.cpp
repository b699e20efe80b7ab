// The view's requests to the study list: the study's reports with the selected images for the
// send dialog, the selected images' keys, the study key for a review doctor and the list of
// peer-review scores for the popup menu.
#include "view2d/V2DView.h"

#include "Ylvane/XMsgBox.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "api/host/WorklistMsg.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParamSet.h"

namespace v2dviewstudylist {

constexpr UINT kMsgReportSearch = 1509;
constexpr UINT kMsgSendFiles = 1603;
constexpr UINT kMsgInstanceKeys = 1728;
constexpr UINT kMsgStudyKeyNotice = 1954;
constexpr UINT kMsgReviewScores = 1995;
constexpr UINT kTextNoImage = 1138;
constexpr UINT kTextArchiveOnly = 1302;

struct ListWaitCursor {
    ListWaitCursor() { AfxPushOverrideCursor(::LoadCursorW(nullptr, IDC_WAIT)); }
    ~ListWaitCursor() { AfxPopOverrideCursor(); }
};

IXCommonModule* StudyListModule()
{
    return static_cast<IXCommonModule*>(GetHostObject(corbant::kGlobalStudyListModule));
}

bool IsImageSelected(CV2DParamSet& set, int index)
{
    int value = 0;
    return set.GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DSelected, index), &value, nullptr) == 2 &&
           value != 0;
}

CString SourceKind(const CVDataStudyInfo& study)
{
    return study.GetOpenType() == 3 ? L"DICOMDIR" : study.GetOpenType() == 4 ? L"DICOMLOCAL" : L"SERVER";
}

// Refused for a study outside the main database, with the timed text unless its time is 0.
bool RefusedOutsideMainDB(const CVDataStudyInfo& study)
{
    if (study.IsFromMainDB() != 0)
        return false;
    CV2DViewActions::ShowTimedText(CV2DMLSupport::GetString(kTextArchiveOnly));
    return true;
}

// The study's reports as the study list answers a report search, each copied into a report
// element of the result's study.
void AppendReports(IXCommonModule& studyList, CVDataStudyInfo& study, IXMLDOMNodePtr studyNode)
{
    IXMLDOMNodePtr search = CreateXMLDocument(L"worklist", TRUE);
    IXMLDOMNodePtr request =
        AppendChildElement(search, L"request", CString(), 6, L"object", L"REPORT", L"action", L"SEARCH", L"type", L"");
    AppendChildElement(AppendChildElement(request, L"study", CString(), 0), L"study_key", study.GetStudyKey(), 0);
    _WORKLIST_MSG record;
    record.context = study.GetWDataObject();
    record.request = GetOwnerDocument(search);
    record.answer = CreateEmptyXMLDocument(FALSE);
    if (studyList.Send(kMsgReportSearch, nullptr, &record) != 1 || !record.answer)
        return;
    IXMLDOMNodeListPtr reports = SelectNodes(record.answer, L"worklist/response/study/report_info");
    while (reports) {
        IXMLDOMNodePtr report = reports->nextNode();
        if (!report)
            break;
        MergeChildElements(AppendChildElement(studyNode, L"report", CString(), 0), report, FALSE, TRUE);
    }
}

} // namespace v2dviewstudylist

void CV2DView::AppendInstanceElement(IXMLDOMNodePtr parent, CVDataInstanceInfo& instance)
{
    IXMLDOMNodePtr node = AppendChildElement(parent, L"instance", CString(), 0);
    CVDataStudyInfo* study = instance.GetParentStudyInfo();
    // A medium's instances have no archive location: the send dialog takes their own files.
    CString location = instance.GetXMLFileLocation();
    if (location.IsEmpty() && study != nullptr && v2dviewstudylist::SourceKind(*study) != L"SERVER")
        location = instance.GetFileLocation(instance.GetLocationID());
    CVDataFrameInfo* frame = instance.GetFrameInfo(0);
    AppendChildElement(node, L"instance_key", instance.GetInstanceKey(), 0);
    AppendChildElement(node, L"file_location", location, 0);
    // The archive's login stays with the viewer: other modules get none.
    AppendChildElement(node, L"login_info", CString(), 0);
    AppendChildElement(node, L"sop_instance_uid", instance.GetSOPInstanceUID(), 0);
    AppendChildElement(node, L"sop_class_uid", instance.Identity().GetSOPClassUID(), 0);
    AppendChildElement(node, L"instance_size", instance.GetFileSize(), 0);
    AppendChildElement(node, L"annotation_lob", instance.GetAnnotation(), 0);
    AppendChildElement(node, L"image_info", instance.Identity().GetImageInfo(), 0);
    AppendChildElement(node, L"frame_info", frame != nullptr ? frame->GetFrameInfo() : CString(), 0);
    if (instance.Locations().IsOnCallEnabled() != 0)
        AppendChildElement(node, L"oncall_path", instance.Attributes().GetOncallPath(), 0);
}

IXMLDOMNodePtr CV2DViewServices::BuildStudyReportsDocument(CVDataStudyInfo& study)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    IXMLDOMNodePtr response = AppendChildElement(root, L"response", CString(), 2, L"component",
                                                 static_cast<LPCWSTR>(v2dviewstudylist::SourceKind(study)));
    IXMLDOMNodePtr studyNode = study.GetOpenType() == 1
                                   ? AppendChildElement(response, L"study", CString(), 2, L"ver", L"p")
                                   : AppendChildElement(response, L"study", CString(), 0);
    AppendChildElement(studyNode, L"study_instance_uid", study.GetStudyUID(), 0);
    AppendChildElement(studyNode, L"patient_id", study.GetPatientID(), 0);
    AppendChildElement(studyNode, L"patient_name", study.GetPatientName(), 0);
    AppendChildElement(studyNode, L"modality", study.GetModality(), 0);
    AppendChildElement(studyNode, L"study_dttm", study.GetStudyDate(), 0);
    AppendChildElement(studyNode, L"access_no", study.Record().GetAccessionNo(), 0);
    AppendChildElement(studyNode, L"study_key", study.GetStudyKey(), 0);
    return root;
}

int CV2DView::SearchStudyReports()
{
    namespace sl = v2dviewstudylist;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    if (unit == nullptr)
        return 2;
    CVDataStudyInfo* study = unit->GetBaseStudy();
    if (study == nullptr)
        return -1;
    if (sl::RefusedOutsideMainDB(*study))
        return 0;
    IXMLDOMNodePtr root = CV2DViewServices::BuildStudyReportsDocument(*study);
    IXMLDOMNodePtr studyNode = SelectSingleNode(root, L"response/study");
    IXCommonModule* studyList = sl::StudyListModule();
    if (studyList != nullptr)
        sl::AppendReports(*studyList, *study, studyNode);
    IXMLDOMNodePtr series = AppendChildElement(studyNode, L"series", CString(), 0);
    int listed = 0;
    {
        sl::ListWaitCursor wait;
        for (int i = 0; i < set->GetImageCount(); ++i) {
            CVDataInstanceInfo* instance = sl::IsImageSelected(*set, i) ? unit->GetInstanceInfo(i) : nullptr;
            if (instance == nullptr || (instance->GetOldHide() != 0 && CheckViewPrivilege(302) == 0))
                continue;
            AppendInstanceElement(series, *instance);
            ++listed;
        }
    }
    if (listed == 0) {
        CXMsgBox(CV2DMLSupport::GetString(sl::kTextNoImage), 2, nullptr).DoModal();
        return 0;
    }
    if (studyList != nullptr) {
        _WORKLIST_MSG record;
        record.context = study->GetWDataObject();
        record.request = GetOwnerDocument(root);
        studyList->Send(sl::kMsgSendFiles, nullptr, &record);
    }
    return 2;
}

int CV2DView::SendSelectedInstanceKeys()
{
    namespace sl = v2dviewstudylist;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    CVDataStudyInfo* study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    if (study == nullptr || sl::RefusedOutsideMainDB(*study))
        return 0;
    if (unit->GetVolumeSeriesInfo() == nullptr && study->GetSeriesInfo(0) == nullptr)
        return 0;
    IXCommonModule* studyList = sl::StudyListModule();
    if (studyList == nullptr)
        return 0;
    sl::ListWaitCursor wait;
    CString keys;
    for (int i = 0; i < set->GetImageCount(); ++i) {
        CVDataInstanceInfo* instance = sl::IsImageSelected(*set, i) ? unit->GetInstanceInfo(i) : nullptr;
        // Hidden images' keys go only to a user who may see them.
        if (instance == nullptr || (instance->GetOldHide() != 0 && CheckViewPrivilege(302) == 0))
            continue;
        keys += instance->GetInstanceKey() + L"|";
    }
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    AppendChildElement(root, L"inst_keys", keys, 0);
    AppendChildElement(root, L"patient_id", study->GetPatientID(), 0);
    AppendChildElement(root, L"patient_name", study->GetPatientName(), 0);
    AppendChildElement(root, L"study_date", study->GetStudyDate(), 0);
    AppendChildElement(root, L"study_desc", study->GetStudyDescription(), 0);
    _WORKLIST_MSG record;
    record.request = GetOwnerDocument(root);
    return studyList->Send(sl::kMsgInstanceKeys, nullptr, &record);
}

int CV2DView::SendStudyKeyNotice(int flag)
{
    namespace sl = v2dviewstudylist;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    if (unit == nullptr)
        return 2;
    CVDataStudyInfo* study = unit->GetBaseStudy();
    if (study == nullptr)
        return -1;
    if (sl::RefusedOutsideMainDB(*study))
        return 0;
    struct {
        int flag;
        CString studyKey;
    } record{flag, study->GetStudyKey()};
    if (IXCommonModule* studyList = sl::StudyListModule())
        studyList->Send(sl::kMsgStudyKeyNotice, nullptr, &record);
    return 2;
}

void CV2DView::LoadPeerReviewScores()
{
    IXCommonModule* studyList = v2dviewstudylist::StudyListModule();
    if (studyList == nullptr)
        return;
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    AppendChildElement(root, L"request", CString(), 4, L"object", L"STUDY", L"action", L"GET_REVIEW_SCORE");
    _WORKLIST_MSG record;
    record.request = GetOwnerDocument(root);
    record.answer = CreateEmptyXMLDocument(FALSE);
    if (studyList->Send(v2dviewstudylist::kMsgReviewScores, nullptr, &record) != 1 || !record.answer)
        return;
    IXMLDOMNodeListPtr scores = SelectNodes(record.answer, L"//review_score");
    while (scores) {
        IXMLDOMNodePtr score = scores->nextNode();
        if (!score)
            break;
        State().m_listPeerReviewScore.push_back(
            {GetChildText(score, L"./review_code"), GetChildText(score, L"./review_desc")});
    }
}
