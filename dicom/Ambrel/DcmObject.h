// One DICOM data set passed around the system: a message (built in memory or received
// on an association) or a Part 10 file object with its file name, preamble and meta
// information. Creates both, reads and writes files, manages the transfer syntax,
// converts between message and file, copies, validates, and opens the toolkit's
// structured-report view.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmObjectCommon.h"
#include "dicomkit/McFileTypes.h"

#include <functional>
#include <string>
#include <vector>

class CDcmApp;
class CDcmAssoc;
class CDcmSRItem;

class AMBREL_EXPORT CDcmObject : public CDcmObjectCommon {
public:
    CDcmObject();
    ~CDcmObject() override;

    // Creating and attaching (each closes the current toolkit object first).
    DCMRESULT Create();
    DCMRESULT Create(const CString& strService, unsigned short nCommand);
    DCMRESULT Open(const CString& strPath);
    DCMRESULT Open(const CString& strPath, const CString& strService, unsigned short nCommand);
    DCMRESULT SetId(int nMsgId);
    DCMRESULT UseAttributeProc(CDcmApp& app);

    // Service and command.
    DCMRESULT SetServiceCommand(const char* pszService, unsigned short nCommand);
    DCMRESULT SetServiceCommand(const CString& strService, unsigned short nCommand);
    DCMRESULT GetServiceCommand(char** ppszService, unsigned short* pnCommand);
    DCMRESULT GetServiceCommand(CString& strService, unsigned short* pnCommand);
    static DCMRESULT GetServiceName(const CString& strSopClassUID, char* pszBuffer, int nSize, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetServiceName(const CString& strSopClassUID, CString& strService, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetSopClassUID(const CString& strService, char* pszBuffer, int nSize, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetSopClassUID(const CString& strService, CString& strUID, MC_STATUS* pStatus = nullptr);

    // Transfer syntax.
    static DCMRESULT GetSyntaxCode(const char* pszUID, TRANSFER_SYNTAX* pSyntax, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetSyntaxCode(const CString& strUID, TRANSFER_SYNTAX* pSyntax, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetTransferSyntaxUID(TRANSFER_SYNTAX nSyntax, char* pszBuffer, int nSize, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetTransferSyntaxUID(TRANSFER_SYNTAX nSyntax, CString& strUID, MC_STATUS* pStatus = nullptr);
    DCMRESULT _SetTransferSyntax(TRANSFER_SYNTAX nSyntax);
    DCMRESULT _GetTransferSyntax(TRANSFER_SYNTAX* pSyntax);
    DCMRESULT SetTransferSyntax(TRANSFER_SYNTAX nSyntax);
    DCMRESULT GetTransferSyntax(TRANSFER_SYNTAX* pSyntax);
    // One accepted service as VerifyTransferSyntax sees it.
    struct AcceptedOffer {
        std::string service;
        std::string sopClassUid;
        TRANSFER_SYNTAX syntax = INVALID_TRANSFER_SYNTAX;
    };
    // Picks a transfer syntax that an association accepted for the message's SOP class.
    // `accepted` steps through the association's accepted services in their order
    // (first call with first = true), giving each one's service name, SOP class UID and
    // syntax, and returns false after the last. A service matches by its SOP class UID, so
    // that a site's service of any name for the class serves; one without a UID matches by
    // the message's service name. The name of the service taken goes to `taken`. The
    // association classes call it with their list.
    using AcceptedServices = std::function<bool(bool first, AcceptedOffer& offer)>;
    DCMRESULT VerifyTransferSyntax(const AcceptedServices& accepted, std::string* taken = nullptr);
    // The same over the services that the association accepted.
    DCMRESULT VerifyTransferSyntax(CDcmAssoc& assoc, CString* taken = nullptr);
    DCMRESULT ToFile(const CString& strPath);
    DCMRESULT _ToFile(const CString& strPath);
    DCMRESULT ToMessage();
    DCMRESULT _ToMessage();

    // Files.
    DCMRESULT ReadFile(CDcmApp& app, void* pUserData = nullptr, MC_FILE_READ_FUNC pfnRead = nullptr);
    DCMRESULT ReadFileBypassOBOW(CDcmApp& app, void* pUserData = nullptr, MC_FILE_READ_FUNC pfnRead = nullptr);
    DCMRESULT ReadFileUptoTag(CDcmApp& app, unsigned long nTag, long* pnOffset, void* pUserData = nullptr,
                              MC_FILE_READ_FUNC pfnRead = nullptr);
    // The same read, with of the data set's first level only the attributes `wanted` names
    // parsed at once (count of them in `wantedCount`), the rest when first asked for.
    DCMRESULT ReadFileHeaderUptoTag(CDcmApp& app, unsigned long nTag, long* pnOffset, void* pUserData,
                                    MC_FILE_READ_FUNC pfnRead, const unsigned long* wanted, int wantedCount);
    DCMRESULT WriteFile(CDcmApp& app, int nPadding = 0, void* pUserData = nullptr, MC_FILE_WRITE_FUNC pfnWrite = nullptr);
    DCMRESULT RenameFile(const CString& strPath);
    DCMRESULT GetFilename(int nSize, char* pszBuffer);
    DCMRESULT GetFilename(CString& strPath);
    DCMRESULT GetFileLength(unsigned long* pnLength);
    DCMRESULT SetFilePreamble(const char* pPreamble);
    DCMRESULT GetFilePreamble(char* pPreamble);
    // Lets the toolkit hold the object encoded while it is not among those used last: a header
    // kept long after loading then costs little more than its bytes. Every call reads it as before.
    DCMRESULT CompactWhenIdle();
    // Takes over the toolkit object of another, which then holds none.
    void TakeOver(CDcmObject& other);
    // The toolkit's records of the objects made anew on the calling thread's heap (ids of freed
    // objects are passed over): headers read on short-lived threads and kept by this one then
    // leave nothing in those threads' heaps once their trees are freed.
    static DCMRESULT RehomeObjects(const std::vector<int>& ids);

    // Validation: success only when the toolkit reports "Message validates".
    DCMRESULT Validate(ValErr_struct** ppError, VAL_LEVEL nLevel);
    DCMRESULT Validate(unsigned long nTag, ValErr_struct** ppError, VAL_LEVEL nLevel);
    DCMRESULT GetNextValidateError(ValErr_struct** ppError);

    // Copies.
    DCMRESULT Duplicate(CDcmObject* pDest, CDcmApp& app);
    DCMRESULT Duplicate(CDcmObject* pDest, TRANSFER_SYNTAX nSyntax, MC_COMPRESSION_FUNC pfnCompress,
                        MC_COMPRESSION_FUNC pfnDecompress);

    // Structured reports.
    DCMRESULT BeginSR();
    DCMRESULT EndSR();
    DCMRESULT AddSRRoot(CDcmSRItem& root);
    DCMRESULT GetSRRoot(CDcmSRItem& root);

    static DCMRESULT SetDefaultNLS(int nNLS);
    static DCMRESULT GetDefaultNLS(int* pnNLS);

private:
    // After a toolkit object was made: kind and the default character set, or kind none.
    DCMRESULT Attach(MC_STATUS status, int nId, dcmobject_t kind);
    DCMRESULT TakeFileCode(DCMRESULT result);
    DCMRESULT ReadWith(CDcmApp& app, void* pUserData, MC_FILE_READ_FUNC pfnRead,
                       const std::function<MC_STATUS(int app, void* user, MC_FILE_READ_FUNC fn)>& read);
};
