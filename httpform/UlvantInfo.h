// The request records of the web server agent, filled by the caller.
#pragma once

#include "httpform/UlvantExport.h"

#include "base/CString.h"
#include "base/StringList.h"

// The patient, study and series texts that a DICOM store posts (form field names beside).
class ULVANT_EXPORT DcmCommonInfo {
public:
    DcmCommonInfo() = default;
    DcmCommonInfo(const DcmCommonInfo&) = default;
    DcmCommonInfo& operator=(const DcmCommonInfo&) = default;
    virtual void Clear();

    CString m_strPatientID;         // "patient_id", always
    CString m_strPatientName;       // "patient_name", always
    CString m_strPatientSex;        // the rest only when not empty
    CString m_strPatientAge;
    CString m_strPatientBirthDate;
    CString m_strStudyInstanceUID;
    CString m_strStudyID;
    CString m_strStudyDate;
    CString m_strStudyTime;
    CString m_strStudyDesc;
    CString m_strAccessionNo;
    CString m_strSeriesInstanceUID;
    CString m_strSeriesNo;
    CString m_strSeriesDate;
    CString m_strSeriesTime;
    CString m_strSeriesDesc;
    CString m_strModality;
};

class ULVANT_EXPORT DcmStoreInfo : public DcmCommonInfo {
public:
    DcmStoreInfo() = default;
    ~DcmStoreInfo() = default;
    void Clear() override;

    int m_nFileType = 0; // 1 DICOM files, 2 JPEG files, anything else none
    CStringList m_listFiles;
};

class ULVANT_EXPORT DcmQueryInfo : public DcmCommonInfo {
public:
    DcmQueryInfo() = default;
    ~DcmQueryInfo() = default;
    DcmQueryInfo(const DcmQueryInfo&) = default;
    DcmQueryInfo& operator=(const DcmQueryInfo&) = default;
    void Clear() override;

    CString m_strQuery;
};

class ULVANT_EXPORT PixQueryInfo {
public:
    CString m_strPatientID;
    CString m_strIssuer;
};

class ULVANT_EXPORT DocStoreInfo {
public:
    virtual ~DocStoreInfo() = default;
    virtual void Clear();

    CString m_strUserKey;
    CString m_strPatientKey;
    int m_nFileType = 0; // 2 JPEG files; anything else is refused
    CStringList m_listFiles;
};

class ULVANT_EXPORT FileUpInfo {
public:
    virtual ~FileUpInfo() = default;
    virtual void Clear();

    CString m_strFilePath;
    CString m_strFileName;
    CString m_strStudyInstanceUID;
    int m_nFileType = 0; // 1 OVS files, 2 XML files, anything else none
    CStringList m_listFiles;
};

class ULVANT_EXPORT FileDownInfo {
public:
    FileDownInfo() = default;
    virtual ~FileDownInfo() = default;
    FileDownInfo(const FileDownInfo&) = default;
    FileDownInfo& operator=(const FileDownInfo&) = default;
    virtual void Clear();

    CString m_strFilePath;
    CString m_strFileName;
    CString m_strStudyUID;
    int m_nContentType = 0; // 1 OVS file, 2 XML file, 3 file list
};

class ULVANT_EXPORT DelFileInfo : public FileDownInfo {
public:
    DelFileInfo() = default;
    ~DelFileInfo() override = default;
    DelFileInfo(const DelFileInfo&) = default;
    DelFileInfo& operator=(const DelFileInfo&) = default;
};
