#include "api/study/VDataVirtualStudyInfo.h"

#include "Ambrel/DcmUIDGenerator.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataVirtualSeriesInfo.h"

#include <memory>

CVDataVirtualStudyInfo::CVDataVirtualStudyInfo(IXMLDOMNodePtr caseNode, int openType)
{
    m_nOpenType = openType;
    m_nSelected = 0;
    m_nCurrent3DSeriesIndex = -1;
    if (caseNode)
        ReadCaseAttributes(caseNode, openType);
    auto series = std::make_unique<CVDataVirtualSeriesInfo>(caseNode, this, openType);
    if (AddSeries(series.get(), 0) != 0)
        series.release();
    m_nSelected = 0;
    m_dimensionInfos.clear();
    m_nCurrent3DSeriesIndex = -1;
}

void CVDataVirtualStudyInfo::ReadCaseAttributes(IXMLDOMNodePtr caseNode, int openType)
{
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
        // A generated UID: two folders opened within one second must not share one.
        m_strStudyUID = CDcmUIDGenerator().Generate();
    }
    m_strStudyGroupID = m_strPatientID;
}

CVDataVirtualStudyInfo::~CVDataVirtualStudyInfo() = default;

CVDataVirtualSeriesInfo* CVDataVirtualStudyInfo::GetVirtualSeries(int index) const
{
    return dynamic_cast<CVDataVirtualSeriesInfo*>(GetSeriesInfo(index));
}

int CVDataVirtualStudyInfo::GetViewedFrameCount() const
{
    int count = 0;
    for (int i = 0; i < GetSeriesCount(); ++i)
        if (const CVDataVirtualSeriesInfo* series = GetVirtualSeries(i))
            count += series->GetViewedFrameCount();
    return count;
}

int CVDataVirtualStudyInfo::GetNumOfSRSeries() const
{
    int count = 0;
    for (int i = 0; i < GetSeriesCount(); ++i)
        if (const CVDataVirtualSeriesInfo* series = GetVirtualSeries(i))
            count += series->GetNumOfSRSeries();
    return count;
}

CVDataSeriesInfo* CVDataVirtualStudyInfo::GetSRSeriesInfoByIndex(int index) const
{
    for (int i = 0; i < GetSeriesCount(); ++i)
        if (const CVDataVirtualSeriesInfo* series = GetVirtualSeries(i))
            if (CVDataSeriesInfo* found = series->GetSRSeriesInfoByIndex(index))
                return found;
    return nullptr;
}

int CVDataVirtualStudyInfo::WritePSInfo(IXMLDOMNodePtr parent)
{
    IXMLDOMNodePtr node = parent ? AppendChildElement(parent, L"case", L"", 0) : IXMLDOMNodePtr();
    if (!node)
        return 2;
    AppendChildElement(node, L"case_key", m_strStudyKey, 0);
    if (CVDataVirtualSeriesInfo* first = GetVirtualSeries(0))
        first->WritePSInfo(node);
    return 2;
}
