// The web agent (viewer object 5017): stores DICOM files on the archive's web server through the
// form client, and sends, fetches and lists one study's files on a server's share.
#pragma once

#include "api/host/IVUlvant.h"
#include "httpform/Ulvant.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVUlvant : public IVUlvant, public CUlvant {
public:
    int StoreFiles(const std::vector<CString>& files) override;
    int UploadFiles(const std::vector<CString>& files) override;
    int GetServerFileList(std::vector<CString>& files, int& count) override;
    int UploadFile() override;
    int DownloadFile(const CString& name, const CString& folder) override;
    void Clear() override;
    void SetServer(const CString& server) override { m_strServer = server; }
    void SetShare(const CString& share) override { m_strShare = share; }
    void SetStudyInstanceUID(const CString& uid) override { m_strStudyUID = uid; }
    void SetLocalFile(const CString& path) override { m_strLocalFile = path; }
    void SetOption(int option) override { m_nOption = option; }
    void SetProtocol(const CString& protocol) override { m_strProtocol = protocol; }
    // The folder below the share that lists and downloads look in; one plain name (a name that
    // would leave the share is refused and the folder left empty).
    void SetRemoteFolder(const CString& folder) override;

    // The parts of a web address: service ("http", "https"), server, object (the path from its
    // "/"), and the port (the service's default when the address names none). False when the
    // address cannot be read.
    static bool SplitUrl(const CString& url, CString& service, CString& server, CString& object,
                         unsigned short& port);
    // "\\server\share", and "\folder" after it when a remote folder is set: where a request
    // looks.
    CString SharePath() const;
    // 80 for no protocol or "HTTP" in any case, else 443.
    unsigned short SharePort() const;
    // TRUE on port 443: the share's requests go over TLS.
    BOOL ShareSecure() const;

protected:
    BOOL OnDcmStore(WAPHASE phase, unsigned index, BOOL ok, void* user) override;

private:
    CString m_strServer;
    CString m_strShare;
    CString m_strStudyUID;
    CString m_strLocalFile;
    CString m_strProtocol;
    CString m_strRemoteFolder;
    int m_nOption = 0;
    // Files the server answered as not stored during the last post.
    int m_nRefusedFiles = 0;
};
