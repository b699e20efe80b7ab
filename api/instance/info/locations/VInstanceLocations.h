// An instance's file locations: shares, volumes, transfer syntaxes and logins per location,
// the location being tried and the volumes' priority.
#pragma once

#include "api/instance/info/identity/VInstanceIdentity.h"

class CORBANT_EXPORT CVInstanceLocations : public CVInstanceIdentity {
public:
    using CVInstanceIdentity::CVInstanceIdentity;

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
    std::vector<CString>& GetShareNames() { return m_shareNames; }
    std::vector<CString>& GetVolumeCodes() { return m_volumeCodes; }
    std::vector<CString>& GetTransferSyntaxes() { return m_transferSyntaxes; }
    std::vector<CString>& GetFileLocations() { return m_filePaths; }
    std::vector<std::shared_ptr<const CVShareLogin>>& GetShareLogins() { return m_shareLogins; }
    int IsOnCallEnabled() const { return m_nOnCall; }
    void AddRegionCalInfo(std::unique_ptr<_REGION_CALIBRATION> region)
    {
        m_regionCalibrations.push_back(std::move(region));
    }

protected:
    int ParseTransferSyntex(std::wstring_view transferSyntaxes);
    int MapLocationID(int location) const;
    CString GetCurrentShareName(const CString& csCode);
};
