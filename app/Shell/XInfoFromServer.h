// The information from the server (global object 1014), as far as the start-up and the study
// list fill it: the user's identity from the profile and the image-comment length. The
// site's volumes and options keep their defaults until the server is reached.
#pragma once

#include "api/host/IXInfoFromServer.h"
#include "base/CString.h"
#include "base/CriticalSection.h"

class CXInfoFromServer : public IXInfoFromServer {
public:
    CXInfoFromServer() = default;
    CXInfoFromServer(const CXInfoFromServer&) = delete;
    CXInfoFromServer& operator=(const CXInfoFromServer&) = delete;

    int GetUserID() override { return GetUserKey(); }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return -1; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
    CString GetUserName() override;

    void SetUserKey(int key);
    int GetUserKey();
    void SetAdmin(int admin);
    int IsAdmin();
    void SetInsideClient(int inside);
    int IsInsideClient();
    void SetUserId(const CString& id);
    CString GetUserId();
    void SetUserName(const CString& name);
    // The file that keeps the last user's id ("LOGIN", "USERID").
    static CString GetUserDataFile();
    // The key-image save option of the site (0 until the server sets it).
    void SetSaveImageOption(int option);
    int GetSaveImageOption();

    void SetImageCommentLength(int length) override;
    int GetImageCommentLength() override;

    // The site's export texts; the server sets them (empty until it does).
    void SetSiteExport(const CString& name, const CString& exportPath, const CString& imageSize,
                       const CString& pathTemplate);
    int GetSiteName(CString& name) override;
    CString GetSiteExportPath() override;
    CString GetSiteImageSize() override;
    CString GetSitePathTemplate() override;

    // The site's country code (empty: no dental conversion, the user's own date order).
    CString ToothNotation() { return CString(); }

private:
    CCriticalSection m_lock;
    CString m_strUserId;
    CString m_strUserName;
    int m_nUserKey = -1;
    int m_bAdmin = 0;
    int m_bInsideClient = 0;
    int m_nImageCommentLength = 0;
    int m_nSaveImageOption = 0;
    CString m_strSiteName;
    CString m_strSiteExportPath;
    CString m_strSiteImageSize;
    CString m_strSitePathTemplate;
};
