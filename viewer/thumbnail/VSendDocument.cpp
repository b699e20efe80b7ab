/*
 * Builds the XML that describes a study's images and hands it to the study list module. The
 * constructor makes the outer elements, the Add methods hang fields and a series under the study
 * element, and Send passes on the root. If an outer element cannot be made, m_study stays null,
 * the Add methods add nothing and Send returns 0, so a caller can fill the document first and
 * check once at the end.
 */
#include "viewer/thumbnail/VSendDocument.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerTimedMessage.h"

namespace senddocument {

constexpr UINT kSendFiles = 1603;
constexpr UINT kOutsideMainDatabaseText = 1331;

} // namespace senddocument

CVSendDocument::CVSendDocument(const CString& component)
{
    m_root = CreateXMLDocument(L"worklist", TRUE);
    // The 2 counts the strings after it, the attribute's name and its value. Each element needs
    // the one before it, so a failure carries through to m_study.
    IXMLDOMNodePtr response = m_root ? AppendChildElement(m_root, L"response", CString(), 2, L"component",
                                                        component.GetString())
                                   : IXMLDOMNodePtr();
    m_study = response ? AppendChildElement(response, L"study", CString(), 0) : IXMLDOMNodePtr();
}

void CVSendDocument::AddStudyFields(const StudyFields& fields)
{
    if (!m_study)
        return;
    AppendChildElement(m_study, L"study_instance_uid", fields.uid, 0);
    AppendChildElement(m_study, L"patient_id", fields.patientId, 0);
    AppendChildElement(m_study, L"patient_name", fields.patientName, 0);
    AppendChildElement(m_study, L"modality", fields.modality, 0);
    AppendChildElement(m_study, L"study_dttm", fields.date, 0);
}

void CVSendDocument::AddStudyKeys(const CVDataStudyInfo& study)
{
    if (!m_study)
        return;
    AppendChildElement(m_study, L"access_no", study.Record().GetAccessionNo(), 0);
    AppendChildElement(m_study, L"study_key", study.GetStudyKey(), 0);
}

IXMLDOMNodePtr CVSendDocument::AddSeries()
{
    // A further call appends another series and m_series moves on to it; the earlier one stays in
    // the document.
    if (m_study)
        m_series = AppendChildElement(m_study, L"series", CString(), 0);
    return m_series;
}

int CVSendDocument::Send(void* serverData) const
{
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    if (studyList == nullptr || !m_study)
        return 0;
    ModuleMessageRecord record;
    record.originator = serverData;
    // The document's root element: the study list reads the document through it.
    record.first = m_root;
    // The record lives only for this call, so its receiver must not keep the pointer.
    studyList->Send(senddocument::kSendFiles, nullptr, &record);
    return 1;
}

bool CVSendDocument::RefuseOutsideMainDatabase(const CVDataStudyInfo& study)
{
    if (study.IsFromMainDB() != 0)
        return false;
    // The message is shown here, so a caller that gets true has only to stop.
    ShowViewerTimedMessage(CVViewerMLSupport::GetString(senddocument::kOutsideMainDatabaseText));
    return true;
}
