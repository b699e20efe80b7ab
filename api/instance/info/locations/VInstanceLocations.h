// An instance's file locations: shares, volumes, transfer syntaxes and logins per location,
// the location being tried and the volumes' priority.
#pragma once

#include "api/instance/info/record/VInstanceRecord.h"

class CORBANT_EXPORT CVInstanceLocations {
public:
    // The archive's location text for records not read from an open answer.
    void SetXMLFileLocation(const CString& location) { m_record.m_strXMLFileLocation = location; }
    int ParseFilePathInfo(const CString& fileLocation);
    int ParseLoginInfo(CString loginInfo);

    // File locations by location id (a position in the per-location lists; -1 when every
    // location was tried). Outside a list the texts are empty.
    CString GetShareName(int location) const;
    CString GetVolumeCode(int location) const;
    // 1 when the stored syntax differed (without case) and was replaced.
    int ModifyTransferSyntax(int location, CString transferSyntax);
    // Always empty: logins are asked with GetVolLogin.
    CString GetUserNameW(int location) const;
    CString GetPassword(int location) const;
    int GetVolLogin(int location, CString& user, CString& password) const;
    void SetLocationID(int location);
    int NextLocationID();
    int IsMainLocation();
    // Orders the volume priority list by the server's access ranks.
    void SortInstanceVolume();

    // Per file location. A share login is held once and shared by the records that use it.
    std::vector<CString>& GetShareNames() { return m_record.m_shareNames; }
    std::vector<CString>& GetVolumeCodes() { return m_record.m_volumeCodes; }
    std::vector<CString>& GetTransferSyntaxes() { return m_record.m_transferSyntaxes; }
    std::vector<CString>& GetFileLocations() { return m_record.m_filePaths; }
    std::vector<std::shared_ptr<const CVShareLogin>>& GetShareLogins() { return m_record.m_shareLogins; }
    int IsOnCallEnabled() const { return m_record.m_nOnCall; }
    void AddRegionCalInfo(std::unique_ptr<_REGION_CALIBRATION> region)
    {
        m_record.m_regionCalibrations.push_back(std::move(region));
    }

    // The transfer syntaxes of the locations, "@" between them.
    int ParseTransferSyntex(std::wstring_view transferSyntaxes);

private:
    int MapLocationID(int location) const;
    CString GetCurrentShareName(const CString& csCode);

    friend class CVDataInstanceInfo;
    friend class CVInstanceReaders;
    // Built by the instance record over its own fields, for the length of a call.
    CVInstanceLocations(CVDataInstanceInfo& info, CVInstanceRecord& record) : m_info(info), m_record(record) {}

    CVDataInstanceInfo& m_info;
    CVInstanceRecord& m_record;
};
