#include "httpform/UlvantInfo.h"

void DcmCommonInfo::Clear()
{
    for (CString* text : {&m_strPatientID, &m_strPatientName, &m_strPatientSex, &m_strPatientAge, &m_strPatientBirthDate,
                          &m_strStudyInstanceUID, &m_strStudyID, &m_strStudyDate, &m_strStudyTime, &m_strStudyDesc,
                          &m_strAccessionNo, &m_strSeriesInstanceUID, &m_strSeriesNo, &m_strSeriesDate,
                          &m_strSeriesTime, &m_strSeriesDesc, &m_strModality})
        text->Empty();
}

void DcmStoreInfo::Clear()
{
    DcmCommonInfo::Clear();
    m_nFileType = 0;
    m_listFiles.RemoveAll();
}

void DcmQueryInfo::Clear()
{
    DcmCommonInfo::Clear();
    m_strQuery.Empty();
}

void DocStoreInfo::Clear()
{
    m_strUserKey.Empty();
    m_strPatientKey.Empty();
    m_nFileType = 0;
    m_listFiles.RemoveAll();
}

void FileUpInfo::Clear()
{
    m_strFilePath.Empty();
    m_strFileName.Empty();
    m_strStudyInstanceUID.Empty();
    m_nFileType = 0;
    m_listFiles.RemoveAll();
}

void FileDownInfo::Clear()
{
    m_strFilePath.Empty();
    m_strFileName.Empty();
    m_strStudyUID.Empty();
    m_nContentType = 0;
}
