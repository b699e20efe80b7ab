// The site profile as the loading and transfer tests answer it: the site's volumes by code with
// their share names, roots and logins, share access as the test sets it, and the notice text;
// every other question answers 0.
#pragma once

#include "api/host/IXInfoFromServer.h"

#include <map>
#include <string>

class InfoFromServerFake : public IXInfoFromServer {
public:
    struct Volume {
        CString share;
        CString root;
        CString user;
        CString password;
    };

    int GetUserID() override { return 1; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
    CString GetNoticeText() override { return notice; }
    CString GetVolumeShareName(CString code, CString) override { return Find(code) ? Find(code)->share : CString(); }
    CString GetVolumeRootPath(CString code, CString) override { return Find(code) ? Find(code)->root : CString(); }
    int GetVolumeLogin(CString code, CString& user, CString& password, CString) override
    {
        if (!Find(code))
            return 0;
        user = Find(code)->user;
        password = Find(code)->password;
        return 1;
    }
    int IsShareAccessEnabled() override { return shareAccess; }
    int IsShareAccessAllowed() override { return shareAccess; }

    const Volume* Find(const CString& code) const
    {
        const auto found = volumes.find(std::wstring(code.GetString()));
        return found == volumes.end() ? nullptr : &found->second;
    }

    std::map<std::wstring, Volume> volumes;
    int shareAccess = 0;
    CString notice;
};
