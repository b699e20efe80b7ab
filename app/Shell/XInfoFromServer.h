// The information from the server (global object 1014): the logged-in user, the storage
// volumes and how to reach them, the site's options and its texts and links, each kept by a
// part of its own. Every field keeps its default until a setter changes it. Each part guards
// its fields with a lock of its own: the loader's thread reads the volumes while the
// user-interface thread adds them, and no answer reads fields of two parts.
#pragma once

#include "Shell/infofromserver/XServerOptions.h"
#include "Shell/infofromserver/XServerSite.h"
#include "Shell/infofromserver/XServerUser.h"
#include "Shell/infofromserver/XServerVolumes.h"
#include "api/host/IXInfoFromServer.h"

class CXInfoFromServer : public IXInfoFromServer {
public:
    CXInfoFromServer() = default;
    CXInfoFromServer(const CXInfoFromServer&) = delete;
    CXInfoFromServer& operator=(const CXInfoFromServer&) = delete;

    CXServerUser& User() { return m_user; }
    CXServerVolumes& Volumes() { return m_volumes; }
    CXServerOptions& Options() { return m_options; }
    CXServerSite& Site() { return m_site; }

    // What the imaging library asks, answered from the parts.
    int GetUserID() override { return GetUserKey(); }
    int GetUserKey() { return m_user.GetUserKey(); }
    CString GetUserName() override { return m_user.GetUserName(); }
    int IsAdmin() override { return m_user.IsAdmin(); }
    // The teaching file's author: the user's display name, else the login id.
    CString GetSiteUserText() override { return m_user.GetSiteUserText(); }

    int IsMainDBCheck() override { return m_options.GetMainDatabaseCheck(); }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return m_options.GetJobOpenType(); }
    int IsFrameOfReferenceCompared() override { return m_options.GetFrameOfReferenceCheck(); }
    void SetImageCommentLength(int length) override { m_options.SetImageCommentLength(length); }
    int GetImageCommentLength() override { return m_options.GetImageCommentLength(); }
    int GetRatioPercent1() override { return m_options.GetRatioPercent1(); }
    int GetRatioPercent2() override { return m_options.GetRatioPercent2(); }

    CString GetVolumeShareName(CString code, CString siteCode) override;
    CString GetVolumeRootPath(CString code, CString siteCode) override;
    int GetVolumeLogin(CString code, CString& user, CString& password, CString siteCode) override;
    CString GetHSMVolumeProfile() override { return m_volumes.GetStorageVolumeProfile(); }
    int IsVolumePriorityEnabled() override { return m_volumes.GetVolumePriority(); }
    int GetVolumeAccessRank(CString code) override { return m_volumes.GetPriorityRank(code); }
    CString GetNoticeText() override { return m_volumes.GetStorageErrorText(); }
    // A location with a share is read from the share by a workstation inside the network
    // that may read the volumes directly.
    int IsShareAccessEnabled() override { return m_volumes.IsInsideClient(); }
    int IsShareAccessAllowed() override { return m_volumes.GetDirectShareAccess(); }
    void SetVolumeInfo(IXMLDOMNodePtr volumes) override { m_volumes.LoadVolumes(volumes); }

    int GetLocalJobFolder(CString&) override { return 0; }
    int GetJobFolder(CString& folder) override { return m_site.GetJobFolder(folder); }
    // The tele-consultation destination is the transfer server's.
    CString GetQzeHost() override { return m_site.GetWmxHost(); }
    CString GetQzeAETitle() override { return m_site.GetWmxAETitle(); }
    CString GetQzePort() override { return m_site.GetWmxPort(); }
    int GetWebServerURL(CString& url) override { return m_site.GetWebServerURL(url); }
    int GetWADOPath(CString& path) override { return m_site.GetWADOPath(path); }
    CString GetStorePath() override { return m_site.GetStorePath(); }
    int GetToothNotation(CString& text) override { return m_site.GetToothNotation(text); }
    int GetOrthoViewSettings(CString& host, CString& share, CString& protocol, int& timeout, int& use) override
    {
        return m_site.GetOrthoViewSettings(host, share, protocol, timeout, use);
    }
    int GetSiteName(CString& name) override { return m_site.GetSiteName(name); }
    CString GetSiteExportPath() override { return m_site.GetSiteExportPath(); }
    CString GetSiteImageSize() override { return m_site.GetSiteImageSize(); }
    CString GetSitePathTemplate() override { return m_site.GetSitePathTemplate(); }

private:
    CXServerUser m_user;
    CXServerVolumes m_volumes;
    CXServerOptions m_options;
    CXServerSite m_site;
};
