/*
 * Builds worklist XML documents from collected values and exchanges them with a module. The
 * setters only store text; Build turns what is stored into a fresh document on each call, so one
 * request can be changed and sent again, and Send keeps the answer for GetAnswer. StateChange
 * stands apart: it makes its small document at once and uses no stored state.
 */
#include "viewer/loading/VWorklistRequest.h"

#include "api/host/IXCommonModule.h"
#include "api/host/WorklistMsg.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"

CVWorklistRequest::CVWorklistRequest(CString object, CString action)
{
    // SetAction overwrites entry 1 by position, so object and action must stay the first two
    // entries, in this order.
    m_attributes.emplace_back(L"object", object);
    m_attributes.emplace_back(L"action", action);
}

CVWorklistRequest CVWorklistRequest::RelatedExams(const CVDataStudyInfo& study, CString action)
{
    CVWorklistRequest request(L"VIEWER", action);
    request.AddAttribute(L"id", L"1");
    request.AddAttribute(L"related_open", L"1");
    if (study.GetRelatedExamCount() > 0)
        request.AddAttribute(L"skip_related", L"1");
    return request;
}

IXMLDOMDocumentPtr CVWorklistRequest::StateChange(CString studyKey)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    if (!root)
        return nullptr;
    AppendChildElement(root, L"study_key", studyKey, 0);
    AppendChildElement(root, L"study_stat", L"210", 0);
    return GetOwnerDocument(root);
}

void CVWorklistRequest::SetStudy(CString studyKey, CString csCode, CString csName, bool relatedOnMedium,
                                 CString studyUID)
{
    m_hasStudy = true;
    m_strStudyKey = studyKey;
    m_strCSCode = csCode;
    m_strCSName = csName;
    m_relatedOnMedium = relatedOnMedium;
    m_strStudyUID = studyUID;
}

void CVWorklistRequest::SetStudy(const CVDataStudyInfo& study, bool relatedOnMedium)
{
    // A study of the main database carries no code of an outside system.
    const bool outside = study.IsFromMainDB() == 0;
    SetStudy(study.GetStudyKey(), outside ? study.Record().GetCSCode() : CString(),
             outside ? study.Record().GetCSName() : CString(), relatedOnMedium, study.GetStudyUID());
    // The overload called above leaves the folder and the demo folder key alone, so both are
    // replaced here with the study's own.
    SetFolder(study.Record().GetFolderName());
    SetDemoFolderKey(study.Record().GetDemoFolderKey());
}

IXMLDOMDocumentPtr CVWorklistRequest::Build() const
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    if (!root)
        return nullptr;
    IXMLDOMNodePtr request = AppendChildElement(root, L"request", L"", 0);
    for (const auto& attribute : m_attributes)
        SetAttribute(request, attribute.first, attribute.second);
    if (!m_strFolder.IsEmpty()) {
        IXMLDOMNodePtr lock = AppendChildElement(request, L"folder_lock", L"", 0);
        AppendChildElement(lock, L"root_folder", m_strFolder, 0);
    }
    if (!m_strDemoFolderKey.IsEmpty())
        AppendChildElement(request, L"demo_folder_key", m_strDemoFolderKey, 0);
    if (m_hasStudy) {
        IXMLDOMNodePtr study = AppendChildElement(request, L"study", L"", 0);
        AppendChildElement(study, L"study_key", m_strStudyKey, 0);
        // One filled text is enough for both elements: code "A" without a name gives cs_code "A"
        // and an empty cs_name.
        if (!m_strCSCode.IsEmpty() || !m_strCSName.IsEmpty()) {
            AppendChildElement(study, L"cs_code", m_strCSCode, 0);
            AppendChildElement(study, L"cs_name", m_strCSName, 0);
        }
        if (m_relatedOnMedium)
            AppendChildElement(study, L"pelidor_related", L"1", 0);
        if (!m_strStudyUID.IsEmpty())
            AppendChildElement(study, L"study_instance_uid", m_strStudyUID, 0);
    }
    return GetOwnerDocument(root);
}

int CVWorklistRequest::Send(IXCommonModule* target, UINT id, void* context)
{
    if (target == nullptr)
        return 0;
    _WORKLIST_MSG message;
    message.context = context;
    message.answer = CreateEmptyXMLDocument(FALSE);
    message.request = Build();
    // Leaving here keeps m_answer as an earlier Send left it.
    if (!message.request)
        return 0;
    const int result = target->Send(id, nullptr, &message);
    // Taken from the message and stored whatever the result, so a document the target put in place
    // of the empty one is picked up too.
    m_answer = message.answer;
    return result;
}
