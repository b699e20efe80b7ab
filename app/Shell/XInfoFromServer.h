// The information from the server (global object 1014): the logged-in user, the storage
// volumes and how to reach them, the transfer server, the volume priorities and the site's
// options and texts. Every field keeps its default until a setter changes it. One lock guards
// the fields: the loader's thread reads the volumes while the user-interface thread adds them.
#pragma once

#include "Shell/XVolumePriority.h"
#include "Shell/XVolumeTable.h"
#include "api/host/IXInfoFromServer.h"
#include "base/CString.h"
#include "base/CriticalSection.h"

#include <vector>

class CXInfoFromServer : public IXInfoFromServer {
public:
    CXInfoFromServer() = default;
    CXInfoFromServer(const CXInfoFromServer&) = delete;
    CXInfoFromServer& operator=(const CXInfoFromServer&) = delete;

    // What the imaging library asks, answered from the fields below.
    int GetUserID() override { return GetUserKey(); }
    int IsMainDBCheck() override { return GetMainDatabaseCheck(); }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return GetInt(m_nJobOpenType); }
    int GetLocalJobFolder(CString&) override { return 0; }
    int GetJobFolder(CString& folder) override;
    void SetJobFolder(const CString& folder) { SetText(m_strJobFolder, folder); }
    int IsFrameOfReferenceCompared() override { return GetFrameOfReferenceCheck(); }
    CString GetUserName() override;
    // The tele-consultation destination is the transfer server's; the teaching file's author
    // the user's display name, else the login id.
    CString GetQzeHost() override { return GetText(m_strWmxHost); }
    CString GetQzeAETitle() override { return GetText(m_strWmxAETitle); }
    CString GetQzePort() override { return GetText(m_strWmxPort); }
    CString GetSiteUserText() override;
    CString GetVolumeShareName(CString code, CString siteCode) override;
    CString GetVolumeRootPath(CString code, CString siteCode) override;
    int GetVolumeLogin(CString code, CString& user, CString& password, CString siteCode) override;
    CString GetHSMVolumeProfile() override { return GetText(m_strStorageVolumeProfile); }
    int IsVolumePriorityEnabled() override { return GetVolumePriority(); }
    int GetVolumeAccessRank(CString code) override { return GetPriorityRank(code); }
    CString GetNoticeText() override { return GetText(m_strStorageErrorText); }
    // A location with a share is read from the share by a workstation inside the network
    // that may read the volumes directly.
    int IsShareAccessEnabled() override { return IsInsideClient(); }
    int IsShareAccessAllowed() override { return GetDirectShareAccess(); }
    void SetVolumeInfo(IXMLDOMNodePtr volumes) override { LoadVolumes(volumes); }
    void SetImageCommentLength(int length) override { SetInt(m_nImageCommentLength, length); }
    int GetImageCommentLength() override { return GetInt(m_nImageCommentLength); }

    // User identity. SetUserId also keeps the id in clui.dat ("LOGIN", "USERID") in the
    // user's settings folder.
    void SetUserId(const CString& id);
    void SetUserName(const CString& name) { SetText(m_strUserName, name); }
    CString GetUserId() { return GetText(m_strUserId); }
    CString& GetUserId(CString& id) { return Fill(m_strUserId, id); }
    CString& GetUserName(CString& name) { return Fill(m_strUserName, name); }
    static CString GetUserDataFile();
    void SetUserKey(int key) { SetInt(m_nUserKey, key); }
    void SetAdmin(int admin) { SetInt(m_bAdmin, admin); }
    int GetUserKey() { return GetInt(m_nUserKey); }
    int IsAdmin() override { return GetInt(m_bAdmin); }

    // The archive's web server and the paths of its WADO and DICOM store services, from the
    // site's settings; the getters answer 0 and empty while the site names none.
    void SetArchive(const CString& webServerUrl, const CString& wadoPath, const CString& storePath);
    int GetWebServerURL(CString& url) override { return EmptyThenFill(m_strWebServerURL, url); }
    int GetWADOPath(CString& path) override { return EmptyThenFill(m_strWADOPath, path); }
    CString GetStorePath() override { return GetText(m_strStorePath); }

    // Server addresses.
    void SetWebServiceAddress(const CString& address) { SetText(m_strWebServiceAddress, address); }
    CString& GetWebServiceAddress(CString& address) { return Fill(m_strWebServiceAddress, address); }
    void SetOutsideBaseAddress(const CString& address) { SetText(m_strOutsideBaseAddress, address); }
    CString& GetOutsideBaseAddress(CString& address) { return Fill(m_strOutsideBaseAddress, address); }

    // The account list: a key and five values. Null key or value 2 to 5 adds nothing (0).
    int AddVolumeAccount(const wchar_t* key, const wchar_t* value1, const wchar_t* value2, const wchar_t* value3,
                         const wchar_t* value4, const wchar_t* value5);
    int GetVolumeAccountText1(const CString& key, CString& text) { return AccountText(key, 0, text); }
    int GetVolumeAccountText2(const CString& key, CString& text) { return AccountText(key, 1, text); }
    int GetVolumeAccountText3(const CString& key, CString& text) { return AccountText(key, 2, text); }
    int GetVolumeAccountText4(const CString& key, CString& text) { return AccountText(key, 3, text); }
    int GetVolumeAccountText5(const CString& key, CString& text) { return AccountText(key, 4, text); }

    void SetSiteText1(const wchar_t* text) { SetText(m_strSiteText1, text); }
    int GetSiteText1(CString& text) { return FillIfSet(m_strSiteText1, text); }
    void SetPushServerAddress(const wchar_t* text) { SetText(m_strPushServerAddress, text); }
    int GetPushServerAddress(CString& text) { return FillIfSet(m_strPushServerAddress, text); }
    void SetPushServerHost(const wchar_t* text) { SetText(m_strPushServerHost, text); }
    int GetPushServerHost(CString& text) { return FillIfSet(m_strPushServerHost, text); }
    void SetSiteText2(const wchar_t* text) { SetText(m_strSiteText2, text); }
    int GetSiteText2(CString& text) { return FillIfSet(m_strSiteText2, text); }

    // Where the workstation stands: inside is the inverse of outside; "external" is outside.
    void SetOutsideClient(int outside) { SetInt(m_bOutsideClient, outside); }
    int IsOutsideClient() { return GetInt(m_bOutsideClient); }
    void SetInsideClient(int inside) { SetInt(m_bOutsideClient, inside == 0 ? 1 : 0); }
    void SetExternalClient(int outside) { SetOutsideClient(outside); }
    int IsInsideClient() { return IsOutsideClient() == 0 ? 1 : 0; }
    int IsExternalClient() { return IsOutsideClient(); }
    void SetDirectShareAccess(int direct) { SetInt(m_bDirectShareAccess, direct); }
    int GetDirectShareAccess() { return GetInt(m_bDirectShareAccess); }

    void SetSiteText3(const wchar_t* text) { SetText(m_strSiteText3, text); }
    int GetSiteText3(CString& text) { return EmptyThenFill(m_strSiteText3, text); }
    void SetBackupVolumeMessage(const wchar_t* text) { SetText(m_strBackupVolumeMessage, text); }
    int GetBackupVolumeMessage(CString& text) { return EmptyThenFill(m_strBackupVolumeMessage, text); }
    // "US" keeps tooth numbers as they are; empty until the server names a notation.
    void SetToothNotation(const wchar_t* text) { SetText(m_strToothNotation, text); }
    int GetToothNotation(CString& text) override { return EmptyThenFill(m_strToothNotation, text); }
    void SetExportOption(const wchar_t* text) { SetText(m_strExportOption, text); }
    int GetExportOption(CString& text) { return EmptyThenFill(m_strExportOption, text); }
    void SetSiteOption1(int value) { SetInt(m_nSiteOption[1], value); }
    int GetSiteOption1() { return GetInt(m_nSiteOption[1]); }
    void SetExportTarget(const wchar_t* text) { SetText(m_strExportTarget, text); }
    CString& GetExportTarget(CString& text) { return Fill(m_strExportTarget, text); }

    // Volumes. LoadVolumes reads every "//vol/v" of the node's document with the site values
    // of the node itself; the result of the last add (1) or update (0), 1 without volumes, 0
    // for a null node.
    int LoadVolumes(IXMLDOMNodePtr node);
    int GetVolumeAccess(const CString& code, CString& path, CString& user, CString& password,
                        const CString& siteCode);
    CString& GetVolumePath(CString& path, const CString& code, const CString& siteCode);
    int GetVolumeAccount(const CString& code, CString& user, CString& password, const CString& siteCode);
    CString& GetVolumeShare(CString& share, const CString& code, const CString& siteCode);
    CString& GetSiteName(CString& name, const CString& siteCode);

    // Report texts of types 1 and 2; other types are ignored and read empty.
    void SetReportText(int type, const CString& text);
    CString& GetReportText(int type, CString& text);
    void SetFrameOfReferenceCheck(int value) { SetInt(m_nFrameOfReferenceCheck, value); }
    int GetFrameOfReferenceCheck() { return GetInt(m_nFrameOfReferenceCheck); }
    void SetSaveExamStatus(int value) { SetInt(m_nSaveExamStatus, value); }
    int GetSaveExamStatus() { return GetInt(m_nSaveExamStatus); }
    void SetStorageErrorText(const CString& text) { SetText(m_strStorageErrorText, text); }
    CString& GetStorageErrorText(CString& text) { return Fill(m_strStorageErrorText, text); }
    void SetSiteText4(const CString& text) { SetText(m_strSiteText4, text); }
    CString& GetSiteText4(CString& text) { return Fill(m_strSiteText4, text); }
    void SetSiteOption2(int value) { SetInt(m_nSiteOption[2], value); }
    int GetSiteOption2() { return GetInt(m_nSiteOption[2]); }
    void SetStorageVolumeProfile(const CString& text) { SetText(m_strStorageVolumeProfile, text); }
    CString& GetStorageVolumeProfile(CString& text) { return Fill(m_strStorageVolumeProfile, text); }
    void SetSiteOption3(int value) { SetInt(m_nSiteOption[3], value); }
    int GetSiteOption3() { return GetInt(m_nSiteOption[3]); }

    // The outside planning program's link: three texts, a time-out and a flag, all at once.
    int GetPlanningLinkFlag() { return GetInt(m_planning.flag); }
    void SetPlanningLink(const CString& text1, const CString& text2, const CString& text3, int timeout, int flag);
    int GetOrthoViewSettings(CString& host, CString& share, CString& protocol, int& timeout, int& use) override;
    void GetPlanningLink(CString& text1, CString& text2, CString& text3, int& timeout, int& flag);

    void SetSaveImageOption(int value) { SetInt(m_nSaveImageOption, value); }
    int GetSaveImageOption() { return GetInt(m_nSaveImageOption); }
    void SetSiteOption4(int value) { SetInt(m_nSiteOption[4], value); }
    int GetSiteOption4() { return GetInt(m_nSiteOption[4]); }
    void SetSiteOption5(int value) { SetInt(m_nSiteOption[5], value); }
    int GetSiteOption5() { return GetInt(m_nSiteOption[5]); }

    // The transfer server: kept only when this computer has its interface file (system
    // information 10051), else empty.
    void SetWmxHost(const CString& host) { SetWmx(m_strWmxHost, host, L"Hostname"); }
    void SetWmxAETitle(const CString& title) { SetWmx(m_strWmxAETitle, title, L"AETitle"); }
    void SetWmxPort(const CString& port) { SetWmx(m_strWmxPort, port, L"PortNo"); }
    CString& GetWmxHost(CString& host) { return Fill(m_strWmxHost, host); }
    CString& GetWmxAETitle(CString& title) { return Fill(m_strWmxAETitle, title); }
    CString& GetWmxPort(CString& port) { return Fill(m_strWmxPort, port); }

    void SetSiteOption6(int value) { SetInt(m_nSiteOption[6], value); }
    int GetSiteOption6() { return GetInt(m_nSiteOption[6]); }
    void SetMainDatabaseCheck(int value) { SetInt(m_nMainDatabaseCheck, value); }
    int GetMainDatabaseCheck() { return GetInt(m_nMainDatabaseCheck); }
    void SetSiteOption7(int value) { SetInt(m_nSiteOption[7], value); }
    int GetSiteOption7() { return GetInt(m_nSiteOption[7]); }
    void SetSiteOption8(int value) { SetInt(m_nSiteOption[8], value); }
    int GetSiteOption8() { return GetInt(m_nSiteOption[8]); }
    void SetMammoOption(int value) { SetInt(m_nMammoOption, value); }
    int GetMammoOption() { return GetInt(m_nMammoOption); }
    void SetSiteText5(const CString& text) { SetText(m_strSiteText5, text); }
    void SetSiteText6(const CString& text) { SetText(m_strSiteText6, text); }
    CString& GetSiteText6(CString& text) { return Fill(m_strSiteText6, text); }
    CString& GetSiteText5(CString& text) { return Fill(m_strSiteText5, text); }
    void SetSiteOption9(int value) { SetInt(m_nSiteOption[9], value); }
    int GetSiteOption9() { return GetInt(m_nSiteOption[9]); }
    void SetSiteOption10(int value) { SetInt(m_nSiteOption[10], value); }
    int GetSiteOption10() { return GetInt(m_nSiteOption[10]); }
    void SetSiteText7(CString text) { SetText(m_strSiteText7, text); }
    void GetSiteText7(CString& text) { Fill(m_strSiteText7, text); }
    void SetSiteOption11(int value) { SetInt(m_nSiteOption[11], value); }
    int GetSiteOption11() { return GetInt(m_nSiteOption[11]); }
    void SetSiteText8(const wchar_t* text) { SetText(m_strSiteText8, text); }
    int GetSiteText8(CString& text) { return EmptyThenFill(m_strSiteText8, text); }
    void SetSiteOption12(int value) { SetInt(m_nSiteOption[12], value); }
    int GetSiteOption12() { return GetInt(m_nSiteOption[12]); }
    void SetSiteOption13(int value) { SetInt(m_nSiteOption[13], value); }
    int GetSiteOption13() { return GetInt(m_nSiteOption[13]); }
    void SetSiteOption14(int value) { SetInt(m_nSiteOption[14], value); }
    int GetSiteOption14() { return GetInt(m_nSiteOption[14]); }
    void SetSiteText9(const CString& text) { SetText(m_strSiteText9, text); }
    CString& GetSiteText9(CString& text) { return Fill(m_strSiteText9, text); }
    void SetSiteOption15(int value) { SetInt(m_nSiteOption[15], value); }
    int GetSiteOption15() { return GetInt(m_nSiteOption[15]); }
    void SetJobOpenType(int value) { SetInt(m_nJobOpenType, value); }
    void SetSiteOption16(int value) { SetInt(m_nSiteOption[16], value); }
    int GetSiteOption16() { return GetInt(m_nSiteOption[16]); }
    void SetSiteOption17(int value) { SetInt(m_nSiteOption[17], value); }
    int GetSiteOption17() { return GetInt(m_nSiteOption[17]); }
    void SetSiteOption18(int value) { SetInt(m_nSiteOption[18], value); }
    int GetSiteOption18() { return GetInt(m_nSiteOption[18]); }
    void SetSiteOption19(int value) { SetInt(m_nSiteOption[19], value); }
    int GetSiteOption19() { return GetInt(m_nSiteOption[19]); }
    void SetSiteOption20(int value) { SetInt(m_nSiteOption[20], value); }
    int GetSiteOption20() { return GetInt(m_nSiteOption[20]); }
    void SetVolumePriority(int value) { SetInt(m_bVolumePriority, value); }
    int GetVolumePriority() { return GetInt(m_bVolumePriority); }

    // The rank table in use, by its selector; the pointer stays valid until the next set.
    void SetPrioritySelector(const wchar_t* selector) { SetText(m_strPrioritySelector, selector); }
    const wchar_t* GetPrioritySelector();
    void LoadPriorityTable(const CString& text);
    int GetPriorityRank(const CString& code);

    void SetSiteText10(const wchar_t* text) { SetText(m_strSiteText10, text); }
    int GetSiteText10(CString& text) { return FillIfSet(m_strSiteText10, text); }
    void SetSiteText11(const wchar_t* text) { SetText(m_strSiteText11, text); }
    CString& GetSiteText11(CString& text) { return Fill(m_strSiteText11, text); }
    void SetSiteText12(const wchar_t* text) { SetText(m_strSiteText12, text); }
    CString& GetSiteText12(CString& text) { return Fill(m_strSiteText12, text); }
    void SetRatioPercent1(int value) { SetInt(m_nRatioPercent1, value); }
    int GetRatioPercent1() override { return GetInt(m_nRatioPercent1); }
    void SetRatioPercent2(int value) { SetInt(m_nRatioPercent2, value); }
    int GetRatioPercent2() override { return GetInt(m_nRatioPercent2); }

    // The site's export texts; the server sets them (empty until it does).
    void SetSiteExport(const CString& name, const CString& exportPath, const CString& imageSize,
                       const CString& pathTemplate);
    int GetSiteName(CString& name) override;
    CString GetSiteExportPath() override { return GetText(m_strSiteExportPath); }
    CString GetSiteImageSize() override { return GetText(m_strSiteImageSize); }
    CString GetSitePathTemplate() override { return GetText(m_strSitePathTemplate); }

private:
    struct _Volume {
        CString key;
        CString values[5];
    };
    struct PlanningLink {
        CString texts[3];
        int timeout = 15;
        int flag = 0;
    };

    void SetText(CString& field, const wchar_t* text);
    CString GetText(const CString& field);
    int GetInt(const int& field);
    void SetInt(int& field, int value);
    // The three getter forms: fill; fill only when set (1, else 0 and untouched); empty, then
    // fill when set.
    CString& Fill(const CString& field, CString& out);
    int FillIfSet(const CString& field, CString& out);
    int EmptyThenFill(const CString& field, CString& out);
    int AccountText(const CString& key, int value, CString& text);
    void SetWmx(CString& field, const CString& text, const wchar_t* name);
    // The volume's folder or address by the workstation's place; the path form closes it with
    // its separator. Under the lock.
    CString AccessPath(const _StorageVolume& volume, const CString& siteCode, bool pathForm) const;

    CCriticalSection m_lock;
    CString m_strUserId;
    CString m_strUserName;
    int m_nUserKey = -1;
    int m_bAdmin = 0;
    int m_bOutsideClient = 0;
    int m_bDirectShareAccess = 0;
    CString m_strWebServiceAddress;
    CString m_strWebServerURL, m_strWADOPath, m_strStorePath;
    CString m_strOutsideBaseAddress;
    CString m_strSiteText1, m_strPushServerAddress, m_strPushServerHost, m_strSiteText2;
    CXVolumeTable m_volumes;
    std::vector<_Volume> m_accounts;
    CString m_strBackupVolumeMessage = L"Image loading from backup volume.~Please contact your PACS Administrator.";
    int m_bVolumePriority = 0;
    CXVolumePriority m_priorities;
    CString m_strPrioritySelector;
    CString m_strWmxHost, m_strWmxAETitle, m_strWmxPort;
    CString m_strToothNotation, m_strExportOption, m_strExportTarget;
    CString m_strReportText[2];
    int m_nFrameOfReferenceCheck = 0;
    int m_nSaveExamStatus = 250;
    CString m_strStorageErrorText;
    CString m_strStorageVolumeProfile;
    int m_nImageCommentLength = 0;
    PlanningLink m_planning;
    int m_nSaveImageOption = 0;
    int m_nJobOpenType = -1;
    CString m_strJobFolder;
    int m_nMainDatabaseCheck = 0;
    int m_nMammoOption = 0;
    int m_nRatioPercent1 = 30;
    int m_nRatioPercent2 = 50;
    // Index 1 to 20; options 9 and 10 default to 1.
    int m_nSiteOption[21] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    CString m_strSiteText3, m_strSiteText4, m_strSiteText5, m_strSiteText6, m_strSiteText7, m_strSiteText8,
        m_strSiteText9, m_strSiteText10, m_strSiteText11, m_strSiteText12;
    CString m_strSiteName;
    CString m_strSiteExportPath;
    CString m_strSiteImageSize;
    CString m_strSitePathTemplate;
};
