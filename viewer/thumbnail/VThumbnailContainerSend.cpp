// The bar's DICOM send: the thumbnail's images (its series, or the one image) with the study
// and its reports, handed to the study list's send dialog.
#include "viewer/thumbnail/VThumbnailContainer.h"

#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "api/host/WorklistMsg.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VSendDocument.h"
#include "viewer/thumbnail/VThumbnailWnd.h"

#include <vector>

namespace thumbnailcontainersend {

// The study list module handles this message number in its Send, so the value has to match what
// that module expects and cannot be changed here alone.
constexpr UINT kReportSearch = 1509;
constexpr UINT kNothingToSendText = 1200;

// Open type 3 gives DICOMDIR, 4 gives DICOMLOCAL and every other value SERVER. The result goes
// into the send document and also steers AppendInstance, which compares it with SERVER, so the
// spelling matters in both places.
CString Component(const CVDataStudyInfo& study)
{
    return study.GetOpenType() == 3 ? L"DICOMDIR" : study.GetOpenType() == 4 ? L"DICOMLOCAL" : L"SERVER";
}

// The study's reports as the study list answers a report search: each report_info node copied
// into a report element of the study.
void AddReports(const CVDataStudyInfo& study, IXMLDOMNodePtr studyNode)
{
    // Reports are optional to the send: without the study list module, the request document or a
    // study node, this returns quietly and SendToRemoteHost carries on with the images.
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    if (studyList == nullptr || !root || !studyNode)
        return;
    IXMLDOMNodePtr request =
        AppendChildElement(root, L"request", CString(), 6, L"type", L"SEARCH", L"action", L"REPORT", L"object", L"");
    IXMLDOMNodePtr studyRequest = AppendChildElement(request, L"study", CString(), 0);
    AppendChildElement(studyRequest, L"study_key", study.GetStudyKey(), 0);
    _WORKLIST_MSG record;
    record.context = study.GetWDataObject();
    record.request = GetOwnerDocument(root);
    // The answer document is created empty here for the study list to fill, while the request is
    // handed over as the whole document that owns root.
    record.answer = CreateEmptyXMLDocument(FALSE);
    // Only a return value of 1 with an answer still present counts as success. Anything else
    // leaves the study node without reports.
    if (studyList->Send(kReportSearch, nullptr, &record) != 1 || !record.answer)
        return;
    IXMLDOMNodeListPtr reports = SelectNodes(record.answer, L"worklist/response/study/report_info");
    // A null list skips the loop, and nextNode ends it by returning null after the last node.
    while (reports) {
        IXMLDOMNodePtr report = reports->nextNode();
        if (!report)
            break;
        CopyNodeInto(AppendChildElement(studyNode, L"report", CString(), 0), report, TRUE);
    }
}

void AppendInstance(IXMLDOMNodePtr series, CVDataInstanceInfo& image, const CString& component)
{
    IXMLDOMNodePtr instance = AppendChildElement(series, L"instance", CString(), 0);
    // Images of a server study are named by their XML file location. Those opened from a DICOMDIR
    // or local files use the file location that belongs to their location ID.
    const CString location = component == L"SERVER" ? image.GetXMLFileLocation()
                                                    : image.GetFileLocation(image.GetLocationID());
    // Only the first frame's record is sent. If there is none, frame_info is still written but
    // empty, whereas oncall_path is left out altogether when it is empty.
    CVDataFrameInfo* frame = image.GetFrameInfo(0);
    AppendChildElement(instance, L"instance_key", image.GetInstanceKey(), 0);
    AppendChildElement(instance, L"file_location", location, 0);
    AppendChildElement(instance, L"login_info", image.GetXMLLoginInfo(), 0);
    AppendChildElement(instance, L"sop_instance_uid", image.GetSOPInstanceUID(), 0);
    AppendChildElement(instance, L"sop_class_uid", image.Identity().GetSOPClassUID(), 0);
    AppendChildElement(instance, L"instance_size", image.GetFileSize(), 0);
    AppendChildElement(instance, L"annotation_lob", image.GetAnnotation(), 0);
    AppendChildElement(instance, L"image_info", image.Identity().GetImageInfo(), 0);
    AppendChildElement(instance, L"frame_info", frame != nullptr ? frame->GetFrameInfo() : CString(), 0);
    if (!image.Attributes().GetOncallPath().IsEmpty())
        AppendChildElement(instance, L"oncall_path", image.Attributes().GetOncallPath(), 0);
}

} // namespace thumbnailcontainersend

// Returns 0 when the study, the window or the study list is missing or the study is refused, and 1
// once the request was dealt with, which includes telling the user that there is nothing to send.
int CVThumbnailContainer::SendToRemoteHost()
{
    using namespace thumbnailcontainersend;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* study = data != nullptr ? data->FindStudyByUID(m_currentStudyUID) : nullptr;
    if (study == nullptr || !m_wnd || GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule) == nullptr)
        return 0;
    if (CVSendDocument::RefuseOutsideMainDatabase(*study))
        return 0;
    const CString component = Component(*study);
    CVSendDocument document(component);
    if (study->GetOpenType() == 1)
        SetAttribute(document.GetStudy(), L"ver", L"p");
    document.AddStudyFields({study->GetStudyUID(), study->GetPatientID(), study->GetPatientName(),
                             study->GetModality(), study->GetStudyDate()});
    document.AddStudyKeys(*study);
    AddReports(*study, document.GetStudy());
    std::vector<CVDataInstanceInfo*> images;
    // In mode 1 a thumbnail stands for one image, so only the clicked image goes. Otherwise it
    // stands for a series, and each image found in that series goes.
    if (GetThumbnailMode() == 1) {
        if (CVDataInstanceInfo* image = m_wnd->GetInstanceAtClickPoint())
            images.push_back(image);
    } else if (CVDataSeriesInfo* series = m_wnd->GetSeriesAtClickPoint()) {
        for (int i = 0; i < series->GetInstanceCount(); ++i)
            if (CVDataInstanceInfo* image = series->GetInstanceInfo(i))
                images.push_back(image);
    }
    // This test comes before AddSeries and Send, so a document without images never reaches the
    // send dialog.
    if (images.empty()) {
        CXMsgBox box(CVViewerMLSupport::GetString(kNothingToSendText), 2, nullptr);
        DOMODAL(&box);
        return 1;
    }
    // One series element is enough, because the list holds either a single image or images of a
    // single series.
    IXMLDOMNodePtr series = document.AddSeries();
    for (CVDataInstanceInfo* image : images)
        AppendInstance(series, *image, component);
    document.Send(study->GetWDataObject());
    return 1;
}
