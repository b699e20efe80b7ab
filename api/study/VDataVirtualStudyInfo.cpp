#include "api/study/VDataVirtualStudyInfo.h"

#include "Ambrel/DcmUIDGenerator.h"
#include "api/host/XmlHelpers.h"

namespace datavirtualstudy {

CString ChildText(const IXMLDOMNodePtr& node, const wchar_t* name)
{
    return GetNodeText(SelectSingleNode(node, name));
}

} // namespace datavirtualstudy

CVDataVirtualStudyInfo::CVDataVirtualStudyInfo(IXMLDOMNodePtr caseNode, int openType)
{
    using datavirtualstudy::ChildText;
    m_nOpenType = openType;
    m_nSelected = 0;
    m_nCurrent3DSeriesIndex = -1;
    if (!caseNode)
        return;
    if (openType == 2) {
        // A server's case is known by its key alone.
        m_strPatientID = L"case";
        m_strPatientName = ChildText(caseNode, L"case_name");
        m_strStudyDate = ChildText(caseNode, L"create_dttm");
        m_strStudyKey = ChildText(caseNode, L"case_key");
        m_strStudyUID = m_strStudyKey;
    } else {
        m_strPatientID = ChildText(caseNode, L"patient_id");
        m_strPatientName = ChildText(caseNode, L"patient_name");
        m_strPatientName.Replace(L"^", L" ");
        m_strPatientSex = ChildText(caseNode, L"patient_sex");
        m_strPatientAge = ChildText(caseNode, L"patient_age");
        m_strModality = ChildText(caseNode, L"modality");
        m_strStudyDate = ChildText(caseNode, L"study_dttm");
        m_strStudyDescription = ChildText(caseNode, L"study_desc");
        m_strBodyPart = ChildText(caseNode, L"bodypart");
        m_strStudyID = ChildText(caseNode, L"study_id");
        m_strAccessionNo = ChildText(caseNode, L"access_no");
        m_strRequestName = ChildText(caseNode, L"request_name");
        m_nStudyStatusCode = -1;
        m_nAddendumStatus = -1;
        m_strVerifyTime = ChildText(caseNode, L"verify_dttm");
        m_strStudyUID = CDcmUIDGenerator().Generate();
    }
    m_strStudyGroupID = m_strPatientID;
}

CVDataVirtualStudyInfo::~CVDataVirtualStudyInfo() = default;
