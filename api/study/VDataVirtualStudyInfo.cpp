#include "api/study/VDataVirtualStudyInfo.h"

#include "Ambrel/DcmUIDGenerator.h"
#include "api/host/XmlHelpers.h"

CVDataVirtualStudyInfo::CVDataVirtualStudyInfo(IXMLDOMNodePtr caseNode, int openType)
{
    m_nOpenType = openType;
    m_nSelected = 0;
    m_nCurrent3DSeriesIndex = -1;
    if (!caseNode)
        return;
    if (openType == 2) {
        // A server's case is known by its key alone.
        m_strPatientID = L"case";
        m_strPatientName = GetChildText(caseNode, L"case_name");
        m_strStudyDate = GetChildText(caseNode, L"create_dttm");
        m_strStudyKey = GetChildText(caseNode, L"case_key");
        m_strStudyUID = m_strStudyKey;
    } else {
        m_strPatientID = GetChildText(caseNode, L"patient_id");
        m_strPatientName = GetChildText(caseNode, L"patient_name");
        m_strPatientName.Replace(L"^", L" ");
        m_strPatientSex = GetChildText(caseNode, L"patient_sex");
        m_strPatientAge = GetChildText(caseNode, L"patient_age");
        m_strModality = GetChildText(caseNode, L"modality");
        m_strStudyDate = GetChildText(caseNode, L"study_dttm");
        m_strStudyDescription = GetChildText(caseNode, L"study_desc");
        m_strBodyPart = GetChildText(caseNode, L"bodypart");
        m_strStudyID = GetChildText(caseNode, L"study_id");
        m_strAccessionNo = GetChildText(caseNode, L"access_no");
        m_strRequestName = GetChildText(caseNode, L"request_name");
        m_nStudyStatusCode = -1;
        m_nAddendumStatus = -1;
        m_strVerifyTime = GetChildText(caseNode, L"verify_dttm");
        m_strStudyUID = CDcmUIDGenerator().Generate();
    }
    m_strStudyGroupID = m_strPatientID;
}

CVDataVirtualStudyInfo::~CVDataVirtualStudyInfo() = default;
