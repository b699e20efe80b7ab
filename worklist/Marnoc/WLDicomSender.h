// The network side of the send dialog: one storage association to the chosen server, each
// file read, re-encoded as asked and stored with C-STORE, and the C-ECHO network test.
#pragma once

#include "Marnoc/MarnocExport.h"
#include "base/CString.h"
#include "base/Types.h"

#include <memory>
#include <vector>

class CDcmApp;
class CDcmAssocRequestor;
class CDcmObject;

// The server the user typed in, checked before anything goes out on the network.
struct MARNOC_EXPORT WLSendPeer {
    CString aeTitle;
    CString host;
    int port = 0;
};

// How each file is prepared: the compression option index of the dialog and the Patient ID.
struct MARNOC_EXPORT WLSendOptions {
    int compression = 1;
    int changePatientId = 0;
    CString newPatientId;
};

class MARNOC_EXPORT CWLDicomSender {
public:
    static constexpr int kConnectTimeout = 15;
    static constexpr int kEchoConnectTimeout = 1;
    static constexpr int kResponseWait = 60;

    explicit CWLDicomSender(CDcmApp* app);
    ~CWLDicomSender();
    CWLDicomSender(const CWLDicomSender&) = delete;
    CWLDicomSender& operator=(const CWLDicomSender&) = delete;

    // 0 when the fields name a usable peer (port filled), else the id of the text that says
    // what is wrong with them.
    static UINT CheckPeer(const CString& aeTitle, const CString& host, const CString& portText, WLSendPeer& peer);
    // The toolkit's name of a transfer syntax code; empty for an unknown code.
    static CString SyntaxName(int code);

    // Opens the storage association for the files under the compression option (each
    // compressed syntax they need is proposed); false when it could not be opened, with the
    // reason the server or the network gave in `problem`.
    bool Open(const WLSendPeer& peer, const std::vector<CString>& files, int compression, CString& problem);
    void Close();
    bool IsOpen() const;
    // Stores one file; on failure the association is closed and detail names the cause (empty
    // when no cause is named).
    bool SendFile(const CString& path, const WLSendOptions& options, CString& detail);
    // C-ECHO on an association of its own; true when the server answered with status 0,
    // otherwise `problem` says why not.
    bool Echo(const WLSendPeer& peer, CString& problem) const;

private:
    bool Prepare(CDcmObject& object, const CString& path, const WLSendOptions& options, CString& detail) const;
    bool Store(CDcmObject& object, const CString& path, CString& detail);
    bool Fail(CString& detail, const CString& text);
    // The names of the syntaxes the association accepted for a SOP class, ", " between them.
    CString AcceptedSyntaxes(const CString& sopClass) const;

    CDcmApp* m_pApp;
    std::unique_ptr<CDcmAssocRequestor> m_pAssoc;
    bool m_bOpen = false;
};
