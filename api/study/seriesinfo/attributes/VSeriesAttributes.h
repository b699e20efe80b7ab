// The texts of a series as the worklist, a DICOMDIR record or its first file give them, its
// key-object document's texts, and the two attributes read from an instance's header only when
// first asked for (the magnetic field strength and the frame of reference).
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

class CDcmObject;
class CVDataInstanceInfo;
class CVDataStudyInfo;
class CVSeriesInstances;

class CORBANT_EXPORT CVSeriesAttributes {
public:
    // instances: the series' instances, whose headers give the attributes read when asked for.
    explicit CVSeriesAttributes(CVSeriesInstances& instances);
    CVSeriesAttributes(const CVSeriesAttributes&) = delete;
    CVSeriesAttributes& operator=(const CVSeriesAttributes&) = delete;

    CVDataStudyInfo* GetParentStudy() const { return m_pParentStudy; }
    void SetParentStudy(CVDataStudyInfo* study) { m_pParentStudy = study; }
    const CString& GetStudyUID() const { return m_strStudyUID; }
    void SetStudyUID(const CString& uid) { m_strStudyUID = uid; }
    // original: the UID the series was read with, before a combination or a fix changed it.
    const CString& GetSeriesUID(int original) const { return original != 0 ? m_strOriginalSeriesUID : m_strSeriesUID; }
    void SetSeriesUID(const CString& uid) { m_strSeriesUID = uid; }
    void SetOriginalSeriesUID(const CString& uid) { m_strOriginalSeriesUID = uid; }
    void AddInstanceUID(const CString& text) { m_strSeriesUID += text; }
    CString GetSeriesNO() const { return m_strSeriesNo; }
    void SetSeriesNo(const CString& number) { m_strSeriesNo = number; }
    const CString& GetModality() const { return m_strModality; }
    void SetModality(const CString& modality) { m_strModality = modality; }
    CString GetSeriesDate() const { return m_strSeriesDate; }
    void SetSeriesDate(const CString& date) { m_strSeriesDate = date; }
    CString GetSeriesKey() const { return m_strSeriesKey; }
    void SetSeriesKey(const CString& key) { m_strSeriesKey = key; }
    CString GetSeriesDescription() const { return m_strSeriesDescription; }
    void SetSeriesDescription(const CString& description) { m_strSeriesDescription = description; }
    CString GetBodyPart() const { return m_strBodyPart; }
    void SetBodyPart(const CString& bodyPart) { m_strBodyPart = bodyPart; }
    CString GetAccessionNum() const { return m_strAccessionNumber; }
    CString GetManufacturer() const { return m_strManufacturer; }
    CString GetStationName() const { return m_strStationName; }
    CString GetModelName() const { return m_strModelName; }
    CString GetReferringPhysician() const { return m_strReferringPhysician; }
    CString GetSpatialResolution() const { return m_strSpatialResolution; }
    CString GetPatientPosition() const { return m_strPatientPosition; }
    CString GetSeriesInfoExSize() const { return m_strSeriesInfoExSize; }
    void SetSeriesInfoExSize(const CString& size) { m_strSeriesInfoExSize = size; }
    CString GetSeriesLaterality() const { return m_strLaterality; }
    CString GetSeriesViewPos() const { return m_strViewPosition; }
    CString GetSeriesProtocolName() const { return m_strProtocolName; }
    CString GetVerifyTime() const { return m_strVerifyTime; }
    void SetVerifyTime(const CString& time) { m_strVerifyTime = time; }
    CString GetFMXTemplateType() const { return m_strFMXTemplateType; }
    void SetFMXTemplateType(const CString& type) { m_strFMXTemplateType = type; }
    int GetKOInfo(CString& title, CString& modifier, CString& observer, CString& description,
                  CString& observationTime) const;
    void SetKOInfo(const CString& title, const CString& modifier, const CString& observer, const CString& description,
                   const CString& observationTime);

    // Empty but for an MR series; asks the loader for the first instance's header when it
    // has none yet, and reads the value on a later call.
    CString GetMagneticFieldStrength();
    void SetMagneticFieldStrength(const CString& value) { m_strMagneticFieldStrength = value; }
    // Kept only while none is known yet.
    void SetFrameOfReferenceUID(const CString& uid);
    // Read from the first, middle or last instance when the profile compares frames of reference.
    CString GetFrameOfReferenceUID();
    CString LoadFrameOfReferenceUID(CVDataInstanceInfo* instance);

    // The series' worklist elements (and the parent study's UID); whether the series' UID was
    // among them.
    bool ReadWorklistElements(const IXMLDOMNodePtr& seriesNode);
    // The worklist's colon-separated "series_info" text.
    int ParseSeriesInfo(const CString& text);
    int ParseSeriesDICOMDIRInfo(CDcmObject* record);
    void ReadFirstFileAttributes(CDcmObject* object);
    // A series UID equal to the study's gets the series key (or ".1") appended.
    void FixSeriesUID();
    void CopyTextsTo(CVSeriesAttributes& target) const;

private:
    CVSeriesInstances& m_instances;
    CVDataStudyInfo* m_pParentStudy = nullptr;
    CString m_strStudyUID;
    CString m_strSeriesUID;
    CString m_strOriginalSeriesUID;
    CString m_strSeriesNo;
    CString m_strModality;
    CString m_strSeriesDate;
    CString m_strSeriesKey;
    CString m_strSeriesDescription;
    CString m_strBodyPart;
    CString m_strAccessionNumber;
    CString m_strKOTitle;
    CString m_strKOModifier;
    CString m_strKOObserver;
    CString m_strKODescription;
    CString m_strKOObservationTime;
    CString m_strManufacturer;
    CString m_strStationName;
    CString m_strModelName;
    CString m_strReferringPhysician;
    CString m_strSpatialResolution;
    CString m_strPatientPosition;
    CString m_strSeriesInfoExSize;
    CString m_strMagneticFieldStrength;
    CString m_strFrameOfReferenceUID;
    CString m_strLaterality;
    CString m_strViewPosition;
    CString m_strProtocolName;
    CString m_strVerifyTime;
    CString m_strFMXTemplateType;
};
