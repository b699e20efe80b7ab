/*
 * Wraps one toolkit object, held as an id plus a kind (message, file or none) that decides which
 * toolkit calls apply. The creating calls close what is held and go through Attach, which sets id,
 * kind and character set together. Reads go through ReadWith, which picks the callback and then
 * takes over the character set found in the data. Conversions carry the transfer syntax across,
 * because a message and a file keep it in different places. Most calls leave the toolkit's result
 * in m_nStatus, so helper lookups that must not disturb it save and restore it.
 */
#include "Ambrel/DcmObject.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmSRItem.h"
#include "Ambrel/FileProcContext.h"
#include "base/CodePage.h"
#include "dicomkit/McKit.h"

#include <cstring>
#include <list>
#include <utility>
#include <vector>

namespace {

// Longer than the Windows path limit.
constexpr size_t kFilenameCapacity = 4096;

// (0002,0010) belongs to the file meta information, so it is used here for file objects only; a
// message has its syntax set through a toolkit call.
constexpr unsigned long kTransferSyntaxUID = 0x00020010;

// The uncompressed encodings. A data set can be changed from one to another without a codec, which
// VerifyTransferSyntax relies on.
bool IsPlainSyntax(TRANSFER_SYNTAX syntax)
{
    return syntax == IMPLICIT_LITTLE_ENDIAN || syntax == EXPLICIT_LITTLE_ENDIAN || syntax == EXPLICIT_BIG_ENDIAN;
}

// Byte blocks that a copy is written into and read back from.
struct BlockList {
    std::list<std::vector<unsigned char>> blocks;
    // Read position of Supply; it has no meaning until a call with isFirst set has placed it.
    std::list<std::vector<unsigned char>>::iterator next;

    // Copies the bytes, so the caller's buffer is not needed after the return. A size of 0 or less
    // adds an empty block.
    void Add(const void* data, int size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        blocks.emplace_back(bytes, bytes + (size > 0 ? size : 0));
    }
    // Hands out one block per call. With blocks of 10 and 20 bytes the first call gives 10 with
    // isLast 0, the second 20 with isLast 1. The pointer refers into the list, so the list must
    // outlive the reading.
    MC_STATUS Supply(int isFirst, int* size, void** data, int* isLast)
    {
        if (isFirst)
            next = blocks.begin();
        // An empty list, or a call after the last block, gives no data but still reports the end,
        // so a reader does not wait for more.
        if (next == blocks.end()) {
            *size = 0;
            *data = nullptr;
            *isLast = 1;
            return MC_NORMAL_COMPLETION;
        }
        *size = static_cast<int>(next->size());
        *data = next->data();
        // Moved on before the test below, so that the last block itself carries isLast and no
        // extra empty call is needed.
        ++next;
        *isLast = next == blocks.end() ? 1 : 0;
        return MC_NORMAL_COMPLETION;
    }
};

MC_STATUS StreamToBlocks(int, void* user, int size, void* data, int, int)
{
    static_cast<BlockList*>(user)->Add(data, size);
    return MC_NORMAL_COMPLETION;
}

MC_STATUS BlocksToStream(int, void* user, int isFirst, int* size, void** data, int* isLast)
{
    return static_cast<BlockList*>(user)->Supply(isFirst, size, data, isLast);
}

MC_STATUS FileToBlocks(char*, void* user, int size, void* data, int, int)
{
    static_cast<BlockList*>(user)->Add(data, size);
    return MC_NORMAL_COMPLETION;
}

// The file callback has isFirst after the data pointer, while the stream callback has it before
// the size; the two cannot stand in for each other.
MC_STATUS BlocksToFile(char*, void* user, int* size, void** data, int isFirst, int* isLast)
{
    return static_cast<BlockList*>(user)->Supply(isFirst, size, data, isLast);
}

CStringA Narrow(const CString& text)
{
    return CStringA(text);
}

} // namespace

CDcmObject::CDcmObject() = default;

CDcmObject::~CDcmObject()
{
    if (m_nId != 0)
        Close();
}

// Every creating call ends here. On failure the object holds nothing, but m_nStatus still tells
// why.
DCMRESULT CDcmObject::Attach(MC_STATUS status, int nId, dcmobject_t kind)
{
    if (status != MC_NORMAL_COMPLETION) {
        m_nId = 0;
        m_nType = DCMOBJECT_NONE;
        return SetStatus(status);
    }
    m_nId = nId;
    m_nType = kind;
    m_bJP2Header = 0;
    // The id must already be set, since SetNLS works on the object now held.
    m_nNLS = s_nDefaultNLS;
    SetNLS(s_nDefaultNLS);
    // The character-set write does not decide the result: code 0 writes nothing.
    return SetStatus(status);
}

DCMRESULT CDcmObject::Create()
{
    if (m_nId != 0)
        Close();
    int id = 0;
    const MC_STATUS status = MC_Open_Empty_Message(&id);
    return Attach(status, id, DCMOBJECT_MESSAGE);
}

DCMRESULT CDcmObject::Create(const CString& strService, unsigned short nCommand)
{
    if (m_nId != 0)
        Close();
    int id = 0;
    const MC_STATUS status = MC_Open_Message(&id, Narrow(strService), nCommand);
    return Attach(status, id, DCMOBJECT_MESSAGE);
}

DCMRESULT CDcmObject::Open(const CString& strPath)
{
    if (m_nId != 0)
        Close();
    int id = 0;
    const MC_STATUS status = MC_Create_Empty_File(&id, Narrow(strPath));
    return Attach(status, id, DCMOBJECT_FILE);
}

DCMRESULT CDcmObject::Open(const CString& strPath, const CString& strService, unsigned short nCommand)
{
    if (m_nId != 0)
        Close();
    int id = 0;
    const MC_STATUS status = MC_Create_File(&id, Narrow(strPath), Narrow(strService), nCommand);
    return Attach(status, id, DCMOBJECT_FILE);
}

DCMRESULT CDcmObject::SetId(int nMsgId)
{
    // Attaching the id already held must not close it first, or the id would be dead before it is
    // used.
    if (m_nId != 0 && m_nId != nMsgId)
        Close();
    char* service = nullptr;
    unsigned short command = 0;
    // This query doubles as the test that the id names a message; the service and command it
    // returns are not used.
    if (MC_Get_Message_Service(nMsgId, &service, &command) != MC_NORMAL_COMPLETION) {
        m_nId = 0;
        m_nType = DCMOBJECT_NONE;
        return DCM_FAILURE;
    }
    m_nId = nMsgId;
    m_nType = DCMOBJECT_MESSAGE;
    // Looking for a character set is only a probe: a message without one is still attached, and
    // the probe's status must not show to the caller.
    const MC_STATUS kept = m_nStatus;
    int code = 0;
    if (GetNLS(&code) == DCM_SUCCESS && code > 0)
        m_nNLS = code;
    m_nStatus = kept;
    return DCM_SUCCESS;
}

DCMRESULT CDcmObject::UseAttributeProc(CDcmApp& app)
{
    return SetStatus(MC_Set_Message_Callbacks(app.GetId(), m_nId));
}

DCMRESULT CDcmObject::SetServiceCommand(const char* pszService, unsigned short nCommand)
{
    return SetStatus(MC_Set_Service_Command(m_nId, pszService, nCommand));
}

DCMRESULT CDcmObject::SetServiceCommand(const CString& strService, unsigned short nCommand)
{
    return SetServiceCommand(static_cast<const char*>(Narrow(strService)), nCommand);
}

DCMRESULT CDcmObject::GetServiceCommand(char** ppszService, unsigned short* pnCommand)
{
    return SetStatus(MC_Get_Message_Service(m_nId, ppszService, pnCommand));
}

DCMRESULT CDcmObject::GetServiceCommand(CString& strService, unsigned short* pnCommand)
{
    char* service = nullptr;
    const DCMRESULT result = GetServiceCommand(&service, pnCommand);
    // On failure the caller's string keeps its old value; the other CString variants do the same.
    if (result == DCM_SUCCESS)
        strService = CString(service);
    return result;
}

// Static, so there is no object to keep the status in; a caller who wants it passes pStatus.
DCMRESULT CDcmObject::GetServiceName(const CString& strSopClassUID, char* pszBuffer, int nSize, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Get_MergeCOM_Service(Narrow(strSopClassUID), pszBuffer, nSize), pStatus);
}

DCMRESULT CDcmObject::GetServiceName(const CString& strSopClassUID, CString& strService, MC_STATUS* pStatus)
{
    char buffer[256] = {};
    const DCMRESULT result = GetServiceName(strSopClassUID, buffer, sizeof buffer, pStatus);
    if (result == DCM_SUCCESS)
        strService = CString(buffer);
    return result;
}

DCMRESULT CDcmObject::GetSopClassUID(const CString& strService, char* pszBuffer, int nSize, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Get_UID_From_MergeCOM_Service(Narrow(strService), pszBuffer, nSize), pStatus);
}

DCMRESULT CDcmObject::GetSopClassUID(const CString& strService, CString& strUID, MC_STATUS* pStatus)
{
    char buffer[256] = {};
    const DCMRESULT result = GetSopClassUID(strService, buffer, sizeof buffer, pStatus);
    if (result == DCM_SUCCESS)
        strUID = CString(buffer);
    return result;
}

DCMRESULT CDcmObject::GetSyntaxCode(const char* pszUID, TRANSFER_SYNTAX* pSyntax, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Get_Enum_From_Transfer_Syntax(pszUID, pSyntax), pStatus);
}

DCMRESULT CDcmObject::GetSyntaxCode(const CString& strUID, TRANSFER_SYNTAX* pSyntax, MC_STATUS* pStatus)
{
    return GetSyntaxCode(static_cast<const char*>(Narrow(strUID)), pSyntax, pStatus);
}

DCMRESULT CDcmObject::GetTransferSyntaxUID(TRANSFER_SYNTAX nSyntax, char* pszBuffer, int nSize, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Get_Transfer_Syntax_From_Enum(nSyntax, pszBuffer, nSize), pStatus);
}

DCMRESULT CDcmObject::GetTransferSyntaxUID(TRANSFER_SYNTAX nSyntax, CString& strUID, MC_STATUS* pStatus)
{
    char buffer[256] = {};
    const DCMRESULT result = GetTransferSyntaxUID(nSyntax, buffer, sizeof buffer, pStatus);
    if (result == DCM_SUCCESS)
        strUID = CString(buffer);
    return result;
}

DCMRESULT CDcmObject::_SetTransferSyntax(TRANSFER_SYNTAX nSyntax)
{
    return SetStatus(MC_Set_Message_Transfer_Syntax(m_nId, nSyntax));
}

DCMRESULT CDcmObject::_GetTransferSyntax(TRANSFER_SYNTAX* pSyntax)
{
    return SetStatus(MC_Get_Message_Transfer_Syntax(m_nId, pSyntax));
}

// A message takes the syntax as a toolkit setting, a file as the UID text in its meta information.
// An object of no kind is refused.
DCMRESULT CDcmObject::SetTransferSyntax(TRANSFER_SYNTAX nSyntax)
{
    if (m_nType == DCMOBJECT_MESSAGE)
        return _SetTransferSyntax(nSyntax);
    if (m_nType != DCMOBJECT_FILE)
        return DCM_FAILURE;
    CString uid;
    if (GetTransferSyntaxUID(nSyntax, uid, &m_nStatus) == DCM_SUCCESS)
        SetValue(kTransferSyntaxUID, uid, -1);
    // The UID lookup was given m_nStatus too, so a syntax without a UID fails here although
    // SetValue was skipped.
    return m_nStatus == MC_NORMAL_COMPLETION ? DCM_SUCCESS : DCM_FAILURE;
}

// For a message or a file this succeeds even when no syntax can be read: the caller then gets
// implicit little endian, the DICOM default. It fails only for a null pointer or an object of
// neither kind.
DCMRESULT CDcmObject::GetTransferSyntax(TRANSFER_SYNTAX* pSyntax)
{
    if (pSyntax == nullptr)
        return DCM_FAILURE;
    if (m_nType == DCMOBJECT_MESSAGE) {
        if (_GetTransferSyntax(pSyntax) != DCM_SUCCESS)
            *pSyntax = IMPLICIT_LITTLE_ENDIAN;
        return DCM_SUCCESS;
    }
    if (m_nType != DCMOBJECT_FILE)
        return DCM_FAILURE;
    CString uid;
    if (GetValue(kTransferSyntaxUID, uid, -1) != DCM_SUCCESS || GetSyntaxCode(uid, pSyntax, &m_nStatus) != DCM_SUCCESS)
        *pSyntax = IMPLICIT_LITTLE_ENDIAN;
    return DCM_SUCCESS;
}

// Takes the first offer for the message's class that it can be sent in. Example: the message is
// explicit little endian and the class was accepted with JPEG, then with implicit little endian.
// JPEG is passed over, as it is neither equal nor plain; the second is plain like the message's
// own, so the message is set to implicit little endian. A compressed message needs an offer of
// exactly its own syntax.
DCMRESULT CDcmObject::VerifyTransferSyntax(const AcceptedServices& accepted, std::string* taken)
{
    if (m_nType != DCMOBJECT_MESSAGE || !accepted)
        return DCM_FAILURE;
    CString sopClass, service;
    TRANSFER_SYNTAX own = IMPLICIT_LITTLE_ENDIAN;
    if (GetValue(0x00080016, sopClass, -1) != DCM_SUCCESS || GetTransferSyntax(&own) != DCM_SUCCESS)
        return DCM_FAILURE;
    // A class the toolkit has no name for can still be matched by its UID.
    GetServiceName(sopClass, service, &m_nStatus);
    const std::string name(CStringA(service).GetString());
    const std::string uid(CStringA(sopClass).GetString());
    AcceptedOffer offer;
    for (bool first = true; accepted(first, offer); first = false) {
        // Without the test for an empty name, an offer with neither UID nor service name would
        // match a class the toolkit cannot name.
        const bool same =
            offer.sopClassUid.empty() ? (!name.empty() && offer.service == name) : offer.sopClassUid == uid;
        if (!same)
            continue;
        // The order of the offers decides, not the closeness of the match: an implicit offer
        // listed before an explicit one is taken even for an explicit message.
        if (offer.syntax == own || (IsPlainSyntax(offer.syntax) && IsPlainSyntax(own))) {
            if (taken)
                *taken = offer.service;
            return _SetTransferSyntax(offer.syntax);
        }
    }
    return DCM_FAILURE;
}

DCMRESULT CDcmObject::_ToFile(const CString& strPath)
{
    if (m_nType == DCMOBJECT_FILE)
        return DCM_SUCCESS;
    const DCMRESULT result = SetStatus(MC_Message_To_File(m_nId, Narrow(strPath)));
    // After a failed conversion the kind is none, so calls that check the kind refuse the object.
    // The id stays, and the destructor still calls Close.
    m_nType = result == DCM_SUCCESS ? DCMOBJECT_FILE : DCMOBJECT_NONE;
    return result;
}

DCMRESULT CDcmObject::ToFile(const CString& strPath)
{
    if (m_nType == DCMOBJECT_FILE)
        return DCM_SUCCESS;
    // Read before the conversion, while the object is still a message; afterwards
    // GetTransferSyntax would look in the file meta information instead.
    TRANSFER_SYNTAX syntax = IMPLICIT_LITTLE_ENDIAN;
    GetTransferSyntax(&syntax);
    if (_ToFile(strPath) != DCM_SUCCESS)
        return DCM_FAILURE;
    // The kind is file by now, so this writes the UID into the meta information.
    return SetTransferSyntax(syntax);
}

DCMRESULT CDcmObject::_ToMessage()
{
    if (m_nType == DCMOBJECT_MESSAGE)
        return DCM_SUCCESS;
    const DCMRESULT result = SetStatus(MC_File_To_Message(m_nId));
    m_nType = result == DCM_SUCCESS ? DCMOBJECT_MESSAGE : DCMOBJECT_NONE;
    return result;
}

DCMRESULT CDcmObject::ToMessage()
{
    if (m_nType == DCMOBJECT_MESSAGE)
        return DCM_SUCCESS;
    // The reverse of ToFile: the syntax comes from the meta information while the object is still
    // a file and is then set on the message.
    TRANSFER_SYNTAX syntax = IMPLICIT_LITTLE_ENDIAN;
    GetTransferSyntax(&syntax);
    if (_ToMessage() != DCM_SUCCESS)
        return DCM_FAILURE;
    return _SetTransferSyntax(syntax);
}

// Runs after a read, whose status is already in m_nStatus and is put back after the probe. A code
// above 0 in the data replaces m_nNLS; otherwise the code set at creation stays.
DCMRESULT CDcmObject::TakeFileCode(DCMRESULT result)
{
    const MC_STATUS kept = m_nStatus;
    int code = 0;
    if (GetNLS(&code) == DCM_SUCCESS && code > 0)
        m_nNLS = code;
    m_nStatus = kept;
    return result;
}

// The common path of the reading methods; `read` supplies the toolkit call that differs between
// them. It is called before this returns, so it may refer to the caller's locals.
DCMRESULT CDcmObject::ReadWith(CDcmApp& app, void* pUserData, MC_FILE_READ_FUNC pfnRead,
                               const std::function<MC_STATUS(int, void*, MC_FILE_READ_FUNC)>& read)
{
    // A caller's own callback gets pUserData untouched. Without a callback pUserData is ignored
    // and the library's context takes its place.
    if (pfnRead != nullptr)
        return TakeFileCode(SetStatus(read(app.GetId(), pUserData, pfnRead)));
    // The library's own reader: the file name the toolkit knows for this object.
    FileProcContext context(this, &m_bJP2Header);
    // If the name cannot be had, only the source setting is left out and the read is still tried.
    // The status of this lookup is then replaced by that of the read.
    CString name;
    if (GetFilename(name) == DCM_SUCCESS)
        MC_Set_File_Source(m_nId, base::ToNarrow(static_cast<LPCTSTR>(name), CP_UTF8).c_str(), 0);
    return TakeFileCode(SetStatus(read(app.GetId(), &context, FileProcContext::ReadProc)));
}

DCMRESULT CDcmObject::ReadFile(CDcmApp& app, void* pUserData, MC_FILE_READ_FUNC pfnRead)
{
    return ReadWith(app, pUserData, pfnRead, [this](int appId, void* user, MC_FILE_READ_FUNC fn) {
        return MC_Open_File(appId, m_nId, user, fn);
    });
}

DCMRESULT CDcmObject::ReadFileBypassOBOW(CDcmApp& app, void* pUserData, MC_FILE_READ_FUNC pfnRead)
{
    return ReadWith(app, pUserData, pfnRead, [this](int appId, void* user, MC_FILE_READ_FUNC fn) {
        return MC_Open_File_Bypass_OBOW(appId, m_nId, user, fn);
    });
}

DCMRESULT CDcmObject::ReadFileUptoTag(CDcmApp& app, unsigned long nTag, long* pnOffset, void* pUserData,
                                      MC_FILE_READ_FUNC pfnRead)
{
    return ReadWith(app, pUserData, pfnRead, [this, nTag, pnOffset](int appId, void* user, MC_FILE_READ_FUNC fn) {
        return MC_Open_File_Upto_Tag(appId, m_nId, user, nTag, pnOffset, fn);
    });
}

DCMRESULT CDcmObject::ReadFileHeaderUptoTag(CDcmApp& app, unsigned long nTag, long* pnOffset, void* pUserData,
                                            MC_FILE_READ_FUNC pfnRead, const unsigned long* wanted, int wantedCount)
{
    return ReadWith(app, pUserData, pfnRead,
                    [this, nTag, pnOffset, wanted, wantedCount](int appId, void* user, MC_FILE_READ_FUNC fn) {
                        return MC_Open_File_Header(appId, m_nId, user, nTag, pnOffset, fn, wanted, wantedCount);
                    });
}

// As with reading, pUserData counts only together with a callback. The context for the library's
// own writer lives on the stack, for the length of this call.
DCMRESULT CDcmObject::WriteFile(CDcmApp& app, int nPadding, void* pUserData, MC_FILE_WRITE_FUNC pfnWrite)
{
    if (pfnWrite != nullptr)
        return SetStatus(MC_Write_File_By_Callback(app.GetId(), m_nId, nPadding, pUserData, pfnWrite));
    FileProcContext context(this);
    return SetStatus(MC_Write_File_By_Callback(app.GetId(), m_nId, nPadding, &context, FileProcContext::WriteProc));
}

DCMRESULT CDcmObject::RenameFile(const CString& strPath)
{
    // The status of this first call, with an empty name, is dropped; the call with the new name
    // alone decides the result.
    MC_Reset_Filename(m_nId, "");
    return SetStatus(MC_Reset_Filename(m_nId, Narrow(strPath)));
}

DCMRESULT CDcmObject::GetFilename(int nSize, char* pszBuffer)
{
    return SetStatus(MC_Get_Filename(m_nId, pszBuffer, nSize));
}

DCMRESULT CDcmObject::GetFilename(CString& strPath)
{
    // Paths here may be longer than the Windows limit, so the buffer is larger.
    std::vector<char> buffer(kFilenameCapacity, '\0');
    const DCMRESULT result = GetFilename(static_cast<int>(buffer.size()), buffer.data());
    if (result == DCM_SUCCESS)
        strPath = CString(buffer.data());
    return result;
}

DCMRESULT CDcmObject::GetFileLength(unsigned long* pnLength)
{
    return SetStatus(MC_Get_File_Length(m_nId, pnLength));
}

DCMRESULT CDcmObject::CompactWhenIdle()
{
    return SetStatus(MC_Compact_When_Idle(m_nId));
}

void CDcmObject::TakeOver(CDcmObject& other)
{
    // Without this test, Close below would free the very object that is to be kept.
    if (&other == this)
        return;
    if (m_nId != 0)
        Close();
    // The exchange leaves the other with id 0, so its destructor closes nothing and the toolkit
    // object has one owner. Character set and status are copied and stay in the other as well.
    m_nId = std::exchange(other.m_nId, 0);
    m_nType = std::exchange(other.m_nType, DCMOBJECT_NONE);
    m_nNLS = other.m_nNLS;
    m_bJP2Header = std::exchange(other.m_bJP2Header, 0);
    m_nStatus = other.m_nStatus;
}

DCMRESULT CDcmObject::RehomeObjects(const std::vector<int>& ids)
{
    return ReportStatus(MC_Rehome_Objects(ids.data(), static_cast<int>(ids.size())), nullptr);
}

DCMRESULT CDcmObject::SetFilePreamble(const char* pPreamble)
{
    return SetStatus(MC_Set_File_Preamble(m_nId, pPreamble));
}

DCMRESULT CDcmObject::GetFilePreamble(char* pPreamble)
{
    return SetStatus(MC_Get_File_Preamble(m_nId, pPreamble));
}

// A kind other than message goes to the file validation.
DCMRESULT CDcmObject::Validate(ValErr_struct** ppError, VAL_LEVEL nLevel)
{
    const MC_STATUS status = m_nType == DCMOBJECT_MESSAGE ? MC_Validate_Message(m_nId, ppError, nLevel)
                                                          : MC_Validate_File(m_nId, ppError, nLevel);
    // Stored directly because success here is MC_MESSAGE_VALIDATES, not the MC_NORMAL_COMPLETION
    // that other calls return.
    m_nStatus = status;
    return status == MC_MESSAGE_VALIDATES ? DCM_SUCCESS : DCM_FAILURE;
}

DCMRESULT CDcmObject::Validate(unsigned long nTag, ValErr_struct** ppError, VAL_LEVEL nLevel)
{
    const MC_STATUS status = MC_Validate_Attribute(m_nId, nTag, ppError, nLevel);
    m_nStatus = status;
    return status == MC_MESSAGE_VALIDATES ? DCM_SUCCESS : DCM_FAILURE;
}

DCMRESULT CDcmObject::GetNextValidateError(ValErr_struct** ppError)
{
    return SetStatus(MC_Get_Next_Validate_Error(m_nId, ppError));
}

// Copies by encoding the object into memory blocks and decoding them into pDest, so the whole
// object is held a second time meanwhile. pDest must be a different object, since it is closed
// before the source is read. An object of no kind fails.
DCMRESULT CDcmObject::Duplicate(CDcmObject* pDest, CDcmApp& app)
{
    if (pDest == nullptr)
        return DCM_FAILURE;
    pDest->Close();
    BlockList blocks;
    if (m_nType == DCMOBJECT_MESSAGE) {
        TRANSFER_SYNTAX syntax = IMPLICIT_LITTLE_ENDIAN;
        GetTransferSyntax(&syntax);
        // Writing and reading must use the same tag range and syntax; decoding the blocks in
        // another syntax would misread them.
        if (WriteStream(0, 0xFFFCFFFC, syntax, &blocks, StreamToBlocks) != DCM_SUCCESS)
            return DCM_FAILURE;
        if (pDest->Create() != DCM_SUCCESS)
            return DCM_FAILURE;
        unsigned long errorTag = 0;
        const DCMRESULT result = pDest->ReadStream(0, 0xFFFCFFFC, syntax, &errorTag, &blocks, BlocksToStream);
        // The new message does not learn its syntax from the stream, so the source's is set on it.
        // This does not affect the result.
        if (result == DCM_SUCCESS)
            pDest->_SetTransferSyntax(syntax);
        return result;
    }
    if (m_nType == DCMOBJECT_FILE) {
        CString name;
        // The callback sends the encoded file into the blocks; the name is fetched only so that
        // the copy carries the same one.
        if (GetFilename(name) != DCM_SUCCESS || WriteFile(app, 0, &blocks, FileToBlocks) != DCM_SUCCESS)
            return DCM_FAILURE;
        if (pDest->Open(name) != DCM_SUCCESS)
            return DCM_FAILURE;
        return pDest->ReadFile(app, &blocks, BlocksToFile);
    }
    return DCM_FAILURE;
}

// Here the toolkit makes the copy, in nSyntax and with the given codec callbacks. SetId then hands
// the new message to pDest, which closes what it held.
DCMRESULT CDcmObject::Duplicate(CDcmObject* pDest, TRANSFER_SYNTAX nSyntax, MC_COMPRESSION_FUNC pfnCompress,
                                MC_COMPRESSION_FUNC pfnDecompress)
{
    if (pDest == nullptr)
        return DCM_FAILURE;
    int id = 0;
    if (SetStatus(MC_Duplicate_Message(m_nId, &id, nSyntax, pfnCompress, pfnDecompress)) != DCM_SUCCESS)
        return DCM_FAILURE;
    return pDest->SetId(id);
}

DCMRESULT CDcmObject::BeginSR()
{
    return SetStatus(MC_Message_To_SR(m_nId));
}

DCMRESULT CDcmObject::EndSR()
{
    return SetStatus(MC_SR_To_Message(m_nId));
}

DCMRESULT CDcmObject::AddSRRoot(CDcmSRItem& root)
{
    int id = 0;
    const DCMRESULT result = SetStatus(MC_SR_Add_Root(m_nId, &id));
    // On failure root is given id 0, so it does not go on showing an earlier item. m_nNLS is the
    // code of the object the item comes from.
    root.SetId(result == DCM_SUCCESS ? id : 0, m_nNLS);
    return result;
}

DCMRESULT CDcmObject::GetSRRoot(CDcmSRItem& root)
{
    int id = 0;
    const DCMRESULT result = SetStatus(MC_SR_Get_Root(m_nId, &id));
    root.SetId(result == DCM_SUCCESS ? id : 0, m_nNLS);
    return result;
}

// The default is shared and is applied when an object is created or opened; objects already made
// keep their code. 0 is allowed, a negative code is refused and changes nothing.
DCMRESULT CDcmObject::SetDefaultNLS(int nNLS)
{
    if (nNLS < 0)
        return DCM_FAILURE;
    s_nDefaultNLS = nNLS;
    return DCM_SUCCESS;
}

DCMRESULT CDcmObject::GetDefaultNLS(int* pnNLS)
{
    // A null pointer is accepted and still counts as success.
    if (pnNLS != nullptr)
        *pnNLS = s_nDefaultNLS;
    return DCM_SUCCESS;
}
