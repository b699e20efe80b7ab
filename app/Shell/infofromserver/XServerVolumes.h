// The storage volumes and how this workstation reaches them: the archive's volume records, the
// account list, where the workstation stands, the volume priorities and the storage texts.
#pragma once

#include "Shell/XVolumePriority.h"
#include "Shell/XVolumeTable.h"
#include "Shell/infofromserver/XGuardedFields.h"
#include "xml/XMLDOMNode.h"

#include <vector>

class CXServerVolumes {
public:
    // Reads every "//vol/v" of the node's document with the site values of the node itself;
    // the result of the last add (1) or update (0), 1 without volumes, 0 for a null node.
    int LoadVolumes(IXMLDOMNodePtr node);
    int GetVolumeAccess(const CString& code, CString& path, CString& user, CString& password, const CString& siteCode);
    CString& GetVolumePath(CString& path, const CString& code, const CString& siteCode);
    int GetVolumeAccount(const CString& code, CString& user, CString& password, const CString& siteCode);
    CString& GetVolumeShare(CString& share, const CString& code, const CString& siteCode);
    CString& GetSiteName(CString& name, const CString& siteCode);

    // The account list: a key and five values. Null key or value 2 to 5 adds nothing (0).
    int AddVolumeAccount(const wchar_t* key, const wchar_t* value1, const wchar_t* value2, const wchar_t* value3,
                         const wchar_t* value4, const wchar_t* value5);
    int GetVolumeAccountText1(const CString& key, CString& text) { return AccountText(key, 0, text); }
    int GetVolumeAccountText2(const CString& key, CString& text) { return AccountText(key, 1, text); }
    int GetVolumeAccountText3(const CString& key, CString& text) { return AccountText(key, 2, text); }
    int GetVolumeAccountText4(const CString& key, CString& text) { return AccountText(key, 3, text); }
    int GetVolumeAccountText5(const CString& key, CString& text) { return AccountText(key, 4, text); }

    // Where the workstation stands: inside is the inverse of outside; "external" is outside.
    void SetOutsideClient(int outside) { m_fields.SetInt(m_bOutsideClient, outside); }
    int IsOutsideClient() { return m_fields.GetInt(m_bOutsideClient); }
    void SetInsideClient(int inside) { SetOutsideClient(inside == 0 ? 1 : 0); }
    void SetExternalClient(int outside) { SetOutsideClient(outside); }
    int IsInsideClient() { return IsOutsideClient() == 0 ? 1 : 0; }
    int IsExternalClient() { return IsOutsideClient(); }
    void SetDirectShareAccess(int direct) { m_fields.SetInt(m_bDirectShareAccess, direct); }
    int GetDirectShareAccess() { return m_fields.GetInt(m_bDirectShareAccess); }
    void SetOutsideBaseAddress(const CString& address) { m_fields.SetText(m_strOutsideBaseAddress, address); }
    CString& GetOutsideBaseAddress(CString& address) { return m_fields.Fill(m_strOutsideBaseAddress, address); }

    // The rank table in use, by its selector; the pointer stays valid until the next set.
    void SetVolumePriority(int value) { m_fields.SetInt(m_bVolumePriority, value); }
    int GetVolumePriority() { return m_fields.GetInt(m_bVolumePriority); }
    void SetPrioritySelector(const wchar_t* selector) { m_fields.SetText(m_strPrioritySelector, selector); }
    const wchar_t* GetPrioritySelector();
    void LoadPriorityTable(const CString& text);
    int GetPriorityRank(const CString& code);

    void SetBackupVolumeMessage(const wchar_t* text) { m_fields.SetText(m_strBackupVolumeMessage, text); }
    int GetBackupVolumeMessage(CString& text) { return m_fields.EmptyThenFill(m_strBackupVolumeMessage, text); }
    void SetStorageErrorText(const CString& text) { m_fields.SetText(m_strStorageErrorText, text); }
    CString GetStorageErrorText() { return m_fields.GetText(m_strStorageErrorText); }
    CString& GetStorageErrorText(CString& text) { return m_fields.Fill(m_strStorageErrorText, text); }
    void SetStorageVolumeProfile(const CString& text) { m_fields.SetText(m_strStorageVolumeProfile, text); }
    CString GetStorageVolumeProfile() { return m_fields.GetText(m_strStorageVolumeProfile); }
    CString& GetStorageVolumeProfile(CString& text) { return m_fields.Fill(m_strStorageVolumeProfile, text); }

private:
    struct _Volume {
        CString key;
        CString values[5];
    };

    int AccountText(const CString& key, int value, CString& text);
    // The volume's folder or address by the workstation's place; the path form closes it with
    // its separator. Under the lock.
    CString AccessPath(const _StorageVolume& volume, const CString& siteCode, bool pathForm) const;

    CXGuardedFields m_fields;
    CXVolumeTable m_volumes;
    std::vector<_Volume> m_accounts;
    int m_bOutsideClient = 0;
    int m_bDirectShareAccess = 0;
    CString m_strOutsideBaseAddress;
    int m_bVolumePriority = 0;
    CXVolumePriority m_priorities;
    CString m_strPrioritySelector;
    CString m_strBackupVolumeMessage = L"Image loading from backup volume.~Please contact your PACS Administrator.";
    CString m_strStorageErrorText;
    CString m_strStorageVolumeProfile;
};
