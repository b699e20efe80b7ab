// The web agent (viewer object 5017): DICOM files stored on the archive's web server, and one
// file sent to, fetched from or listed on a share of a server.
#pragma once

#include "api/host/ObjectIds.h"
#include "base/CString.h"

#include <vector>

class IVUlvant {
public:
    virtual ~IVUlvant() = default;
    // Stores the files on the server; non-zero when the server took them.
    virtual int StoreFiles(const std::vector<CString>& files) = 0;
    // Uploads the files to the site's web server; 1 only when every one was stored.
    virtual int UploadFiles(const std::vector<CString>& files) { (void)files; return 0; }
    // The names of the files the share holds for the study; 1 when the list was read.
    virtual int GetServerFileList(std::vector<CString>& /*files*/, int& count)
    {
        count = 0;
        return 0;
    }
    // Sends the local file to the share; 1 on success.
    virtual int UploadFile() { return 0; }
    // Writes the share's file into the folder; 1 when it arrived and was written.
    virtual int DownloadFile(const CString& /*name*/, const CString& /*folder*/) { return 0; }
    virtual void Clear() {}
    virtual void SetServer(const CString& /*server*/) {}
    virtual void SetShare(const CString& /*share*/) {}
    virtual void SetStudyInstanceUID(const CString& /*uid*/) {}
    // A folder below the share that listings and downloads use instead of the study's.
    virtual void SetRemoteFolder(const CString& /*folder*/) {}
    virtual void SetLocalFile(const CString& /*path*/) {}
    virtual void SetOption(int /*option*/) {}
    // Empty or "HTTP" in any case: port 80; any other word: 443.
    virtual void SetProtocol(const CString& /*protocol*/) {}
};
