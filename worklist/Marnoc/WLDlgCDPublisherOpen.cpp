// The open documents that the study list sends to the viewer: chosen studies, chosen series,
// every study at start, and the answer to the viewer's search for a study.
#include "Marnoc/WLDlgCDPublisher.h"

#include "api/host/ObjectIds.h"
#include "Marnoc/ResultStudyItem.h"
#include "Marnoc/WLGlobalObject.h"
#include "Marnoc/WLTrace.h"
#include "Marnoc/WLUtf8Text.h"
#include "api/host/IXCommonModule.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ViewerMessageIds.h"
#include "api/host/XmlHelpers.h"
#include "ui/CommonControls.h"

namespace cd_publisher_open {

// The host hands out an untyped pointer, so the cast relies on this id naming an IXCommonModule.
// The object is looked up anew on each call and may be null, which callers have to check.
IXCommonModule* Viewer()
{
    return static_cast<IXCommonModule*>(GetWLGlobalObject(corbant::kGlobalViewerModule));
}

// In multi-patient mode the viewer's monitor rule keeps the list on its screen or hides it; a list
// hidden here first would leave that rule nothing to keep. A viewer that does not answer counts as
// the ordinary mode.
bool ViewerPlacesTheList()
{
    int normal = 1;
    if (IXCommonModule* viewer = Viewer())
        viewer->Request(corbant::kRequestIsNormalDisplayMode, nullptr, nullptr, &normal);
    return normal == 0;
}

// Leaves the screens alone in multi-patient mode, and also when the host has no monitor manager.
void SwitchToViewer()
{
    if (ViewerPlacesTheList())
        return;
    if (auto* monitors = static_cast<IXMonitorManager*>(GetWLGlobalObject(corbant::kGlobalMonitorManager)))
        monitors->ShowWorklistOnMonitor(0, 0, 0);
}

CString Decimal(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// The number after the empty text counts the strings that follow, names and values together: 6 for
// three attribute pairs, 4 for two. Keep it in step when adding an attribute. The open attribute
// is left out entirely when not wanted, rather than written as F.
IXMLDOMNodePtr NewResponse(IXMLDOMNodePtr root, bool open)
{
    if (open)
        return AppendChildElement(root, L"response", CString(), 6, L"component", L"DICOMDIR", L"status", L"SUCCESS",
                                  L"open", L"T");
    return AppendChildElement(root, L"response", CString(), 4, L"component", L"DICOMDIR", L"status", L"SUCCESS");
}

// The key is optional because ViewSeries sends plainly chosen series without keys, while the other
// callers include them.
void AppendSeriesChildren(IXMLDOMNodePtr element, const CResultSeriesItem& series, bool withKey)
{
    AppendChildElement(element, L"series_instance_uid", series.strSeriesInstanceUID, 0);
    AppendChildElement(element, L"series_no", series.strSeriesNo, 0);
    AppendChildElement(element, L"series_desc", series.strSeriesDesc, 0);
    AppendChildElement(element, L"modality", series.strModality, 0);
    if (withKey)
        AppendChildElement(element, L"series_key", Decimal(series.nSeriesKey), 0);
}

void AppendInstances(IXMLDOMNodePtr element, const CResultSeriesItem& series, bool withKey)
{
    // The instance records hold narrow text, unlike the study and series records, so each field is
    // widened here on its way into the document.
    for (const auto& instance : series.instances) {
        IXMLDOMNodePtr node = AppendChildElement(element, L"instance", CString(), 0);
        AppendChildElement(node, L"sop_instance_uid", wlutf8::ToWide(instance->strSOPInstanceUID), 0);
        AppendChildElement(node, L"sop_class_uid", wlutf8::ToWide(instance->strSOPClassUID), 0);
        AppendChildElement(node, L"image_no", wlutf8::ToWide(instance->strImageNo), 0);
        AppendChildElement(node, L"source_type", wlutf8::ToWide(instance->strSourceType), 0);
        AppendChildElement(node, L"file_location", wlutf8::ToWide(instance->strFileLocation), 0);
        // An image without a noted problem gets no file_problem element at all, not an empty one.
        // The report fields below follow the same rule and appear only for instances that have a
        // report record.
        if (!instance->strFileProblem.empty())
            AppendChildElement(node, L"file_problem", wlutf8::ToWide(instance->strFileProblem), 0);
        if (const CResultInstItem::Report* report = instance->report.get()) {
            AppendChildElement(node, L"report_dttm", wlutf8::ToWide(report->strDttm), 0);
            AppendChildElement(node, L"complete_stat", wlutf8::ToWide(report->strCompleteStat), 0);
            AppendChildElement(node, L"verify_stat", wlutf8::ToWide(report->strVerifyStat), 0);
            AppendChildElement(node, L"title_codes", wlutf8::ToWide(report->strTitleCodes), 0);
        }
        if (withKey)
            AppendChildElement(node, L"instance_key", Decimal(instance->nInstanceKey), 0);
    }
}

} // namespace cd_publisher_open

// Returns the new element so that a caller can hang its own series under it. ViewSeries and
// AppendRelatedStudies pass withSeries as false and do just that; the full form takes each series
// and instance of the record.
IXMLDOMNodePtr CWLDlgCDPublisher::AppendStudyElement(IXMLDOMNodePtr response, const CResultStudyItem& record,
                                                     bool withSeries)
{
    IXMLDOMNodePtr study =
        AppendChildElement(response, L"study", CString(), 4, L"component", L"DICOMDIR", L"component_id", L"4");
    AppendChildElement(study, L"patient_name", record.strPatientName, 0);
    AppendChildElement(study, L"patient_id", record.strPatientID, 0);
    AppendChildElement(study, L"patient_sex", record.strPatientSex, 0);
    AppendChildElement(study, L"patient_birth_dttm", record.strPatientBirthDttm, 0);
    AppendChildElement(study, L"study_instance_uid", record.strStudyInstanceUID, 0);
    AppendChildElement(study, L"study_dttm", record.strStudyDttm, 0);
    AppendChildElement(study, L"access_no", record.strAccessNo, 0);
    AppendChildElement(study, L"study_desc", record.strStudyDesc, 0);
    AppendChildElement(study, L"modality", record.strModalities, 0);
    AppendChildElement(study, L"study_key", cd_publisher_open::Decimal(record.nStudyKey), 0);
    // A study sent without its instances (a related exam) says how many it holds, as the list
    // shows them, so that the viewer counts them before it loads them.
    if (!withSeries) {
        AppendChildElement(study, L"series_count", cd_publisher_open::Decimal(record.nSeriesCount), 0);
        AppendChildElement(study, L"instance_count", cd_publisher_open::Decimal(record.nImageCount), 0);
    }
    if (withSeries)
        for (const auto& series : record.series) {
            IXMLDOMNodePtr element = AppendChildElement(study, L"series", CString(), 0);
            cd_publisher_open::AppendSeriesChildren(element, *series, true);
            cd_publisher_open::AppendInstances(element, *series, true);
        }
    return study;
}

// Returns -1 without sending anything when the host has no viewer, otherwise 0. The result says
// only that the messages were sent, not what the viewer made of them. The medium check goes out
// ahead of each document.
int CWLDlgCDPublisher::SendToViewer(IXMLDOMDocumentPtr document, UINT id)
{
    IXCommonModule* viewer = cd_publisher_open::Viewer();
    if (viewer == nullptr)
        return -1;
    viewer->Send(corbant::kMsgCheckMedium, nullptr, nullptr);
    // The record is destroyed when this method returns, so the receiver can use it only during
    // Send.
    auto record = std::make_unique<ModuleMessageRecord>();
    record->originator = this;
    record->second = document;
    viewer->Send(id, nullptr, record.get());
    return 0;
}

// Adds a second response beside the one for the opened study, listing the patient's other studies
// with their series but without instances. Returns 1 when something was added and 0 when there was
// nothing to add.
int CWLDlgCDPublisher::AppendRelatedStudies(IXMLDOMDocumentPtr document, CResultStudyItem* record)
{
    if (record == nullptr)
        return 0;
    const std::vector<CResultStudyItem*> related =
        FindRelatedStudies(record->strPatientID, record->strStudyInstanceUID);
    // Leaving here keeps an empty second response out of the document.
    if (related.empty())
        return 0;
    IXMLDOMNodePtr response = cd_publisher_open::NewResponse(SelectSingleNode(document, L"//worklist"), false);
    for (const CResultStudyItem* study : related) {
        IXMLDOMNodePtr element = AppendStudyElement(response, *study, false);
        for (const auto& series : study->series)
            cd_publisher_open::AppendSeriesChildren(AppendChildElement(element, L"series", CString(), 0), *series,
                                                    true);
    }
    return 1;
}

// Sends one document per selected row, and only the first is marked open. Three selected rows give
// three messages: the first with open="T", the other two without that attribute.
void CWLDlgCDPublisher::OpenSelectedStudies()
{
    bool first = true;
    for (int row : SelectedRows(m_listStudy)) {
        IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
        IXMLDOMNodePtr response = cd_publisher_open::NewResponse(root, first);
        first = false;
        CResultStudyItem* record = RowRecord(m_listStudy, row);
        if (record == nullptr)
            return;
        AppendStudyElement(response, *record, true);
        IXMLDOMDocumentPtr document = GetOwnerDocument(root);
        // The burn details go in before the related studies, since AddSpecialInfo works on each
        // study element it finds and stops at the first one burn.xml does not know. A medium
        // without burn.xml simply skips this step.
        if (IXMLDOMDocumentPtr burn = GetBurnXml()) {
            AddSpecialInfo(burn, document);
            WLTrace(L"AddSpecialInfo succeeded!!\n");
        }
        AppendRelatedStudies(document, record);
        SendToViewer(document, corbant::kMsgOpenStudy);
    }
    // The end message follows the last document and is sent once for the whole batch, even when no
    // row was selected.
    if (IXCommonModule* viewer = cd_publisher_open::Viewer())
        viewer->Send(corbant::kMsgBatchEnd, nullptr, nullptr);
    else
        WLTrace(L"[Error] Invalid viewer!\n");
}

void CWLDlgCDPublisher::ViewStudies()
{
    cd_publisher_open::SwitchToViewer();
    OpenSelectedStudies();
}

// Selects the rows for real and then takes the same path as a user's choice, so they remain
// selected afterwards. Unlike ViewStudies it does not switch the screen to the viewer.
void CWLDlgCDPublisher::OpenAllStudies()
{
    for (int row = 0; row < m_listStudy.GetItemCount(); ++row)
        m_listStudy.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    OpenSelectedStudies();
}

// Sends series of the current study as an addition to what the viewer shows, in one document. The
// study element is made without series, and those that belong to the choice are then added by hand
// with an open attribute.
void CWLDlgCDPublisher::ViewSeries()
{
    if (m_nCurrentStudyRow < 0)
        return;
    cd_publisher_open::SwitchToViewer();
    CResultStudyItem* record = RowRecord(m_listStudy, m_nCurrentStudyRow);
    if (record == nullptr)
        return;
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    IXMLDOMNodePtr study = AppendStudyElement(cd_publisher_open::NewResponse(root, true), *record, false);

    std::vector<int> chosen;
    bool anyKeyObject = false;
    std::vector<bool> marked(record->series.size(), false);
    for (int row : SelectedRows(m_listSeries)) {
        // A row of the lower list doubles as an index into record->series, so the list must keep
        // the order of that vector. A row past its end abandons the call before anything is sent.
        if (row >= static_cast<int>(record->series.size()))
            return;
        chosen.push_back(row);
        if (record->series[static_cast<size_t>(row)]->strModality == L"KO") {
            marked[static_cast<size_t>(row)] = true;
            anyKeyObject = true;
        }
    }
    // A DICOM key object (KO) refers to images of other series, so choosing one sends all the
    // listed series, with Y only on the chosen KO rows. With rows CT, KO, CT and the first two
    // chosen, the marks are N, Y, N.
    if (anyKeyObject) {
        // The smaller of the two counts keeps the index inside both the list and the vector.
        const int rows = std::min(m_listSeries.GetItemCount(), static_cast<int>(record->series.size()));
        for (int row = 0; row < rows; ++row) {
            const CResultSeriesItem& series = *record->series[static_cast<size_t>(row)];
            IXMLDOMNodePtr element = AppendChildElement(study, L"series", CString(), 2, L"open",
                                                        marked[static_cast<size_t>(row)] ? L"Y" : L"N");
            cd_publisher_open::AppendSeriesChildren(element, series, true);
            cd_publisher_open::AppendInstances(element, series, true);
        }
    } else {
        // Without a KO only the chosen series travel, each marked Y, and neither they nor their
        // instances carry keys.
        for (int row : chosen) {
            const CResultSeriesItem& series = *record->series[static_cast<size_t>(row)];
            IXMLDOMNodePtr element = AppendChildElement(study, L"series", CString(), 2, L"open", L"Y");
            cd_publisher_open::AppendSeriesChildren(element, series, false);
            cd_publisher_open::AppendInstances(element, series, false);
        }
    }
    IXMLDOMDocumentPtr document = GetOwnerDocument(root);
    if (IXMLDOMDocumentPtr burn = GetBurnXml())
        AddSpecialInfo(burn, document);
    AppendRelatedStudies(document, record);
    SendToViewer(document, corbant::kMsgAddToDisplayedStudy);
}

// Builds the same content as OpenSelectedStudies does for one row, but without the open mark, and
// returns it instead of sending it.
IXMLDOMDocumentPtr CWLDlgCDPublisher::BuildStudyResponse(const CString& uid)
{
    CResultStudyItem* record = FindStudyByUid(uid);
    if (record == nullptr)
        return IXMLDOMDocumentPtr();
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    AppendStudyElement(cd_publisher_open::NewResponse(root, false), *record, true);
    IXMLDOMDocumentPtr document = GetOwnerDocument(root);
    if (IXMLDOMDocumentPtr burn = GetBurnXml()) {
        AddSpecialInfo(burn, document);
        WLTrace(L"AddSpecialInfo(Related) succeeded!!\n");
    }
    AppendRelatedStudies(document, record);
    return document;
}
