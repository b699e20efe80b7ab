// Coded entries, referenced SOP instances, values through functions, encapsulated and
// large values, and raw data-set streams of CDcmObjectCommon.
#include "Ambrel/DcmObjectCommon.h"

#include "Ambrel/DataWrapper.h"
#include "Ambrel/DcmCode.h"
#include "Ambrel/DcmItem.h"
#include "Ambrel/FileProcContext.h"
#include "Ambrel/GetValueExContext.h"
#include "Ambrel/SetValueExContext.h"
#include "base/FileMapping.h"
#include "dicomkit/McKit.h"

DataWrapper::DataWrapper(void* userData, CDcmObjectCommon* object) : pUserData(userData), pObject(object) {}

DataWrapper::~DataWrapper() = default;

namespace {

constexpr unsigned long kCodeValue = 0x00080100;
constexpr unsigned long kCodingSchemeDesignator = 0x00080102;
constexpr unsigned long kCodingSchemeVersion = 0x00080103;
constexpr unsigned long kCodeMeaning = 0x00080104;
constexpr unsigned long kReferencedSOPClassUID = 0x00081150;
constexpr unsigned long kReferencedSOPInstanceUID = 0x00081155;
constexpr unsigned long kNumberOfFrames = 0x00280008;
constexpr unsigned long kPixelData = 0x7FE00010;
constexpr int kOtherFrameSize = 196608;

MC_STATUS ToStatus(DCMRESULT result)
{
    return result == DCM_SUCCESS ? MC_NORMAL_COMPLETION : MC_CANNOT_COMPLY;
}

// Adapters from the toolkit's functions to the object's handlers.
MC_STATUS SupplyToHandler(int, unsigned long tag, int isFirst, void* userInfo, int* dataSize, void** dataBuffer,
                          int* isLast)
{
    auto* w = static_cast<DataWrapper*>(userInfo);
    unsigned long size = 0;
    const DCMRESULT result = w->pObject->OnSetValue(tag, w->pUserData, &size, dataBuffer, isFirst, isLast);
    *dataSize = static_cast<int>(size);
    return ToStatus(result);
}

MC_STATUS ReceiveToHandler(int, unsigned long tag, void* userInfo, int dataSize, void* dataBuffer, int isFirst,
                           int isLast)
{
    auto* w = static_cast<DataWrapper*>(userInfo);
    return ToStatus(w->pObject->OnGetValue(tag, w->pUserData, static_cast<unsigned long>(dataSize), dataBuffer,
                                           isFirst, isLast));
}

MC_STATUS SupplyEncapsulatedToHandler(int, unsigned long tag, int isFirst, void* userInfo, int* dataSize,
                                      void** dataBuffer, int* isLast)
{
    auto* w = static_cast<DataWrapper*>(userInfo);
    unsigned long size = 0;
    const DCMRESULT result = w->pObject->OnSetEncapsulatedValue(tag, w->pUserData, &size, dataBuffer, isFirst, isLast);
    *dataSize = static_cast<int>(size);
    return ToStatus(result);
}

MC_STATUS ReceiveEncapsulatedToHandler(int, unsigned long tag, void* userInfo, int dataSize, void* dataBuffer,
                                       int isFirst, int isLast)
{
    auto* w = static_cast<DataWrapper*>(userInfo);
    return ToStatus(w->pObject->OnGetEncapsulatedValue(tag, w->pUserData, static_cast<unsigned long>(dataSize),
                                                       dataBuffer, isFirst, isLast));
}

MC_STATUS StreamReadToHandler(int, void* userInfo, int isFirst, int* dataSize, void** dataBuffer, int* isLast)
{
    auto* w = static_cast<DataWrapper*>(userInfo);
    unsigned long size = 0;
    const DCMRESULT result = w->pObject->OnReadStream(w->pUserData, &size, dataBuffer, isFirst, isLast);
    *dataSize = static_cast<int>(size);
    return ToStatus(result);
}

MC_STATUS StreamWriteToHandler(int, void* userInfo, int dataSize, void* dataBuffer, int isFirst, int isLast)
{
    auto* w = static_cast<DataWrapper*>(userInfo);
    return ToStatus(w->pObject->OnWriteStream(w->pUserData, static_cast<unsigned long>(dataSize), dataBuffer,
                                              isFirst, isLast));
}

// Frame events of the tag form: the caller's frame function, or the tag-form handler
// (which does not receive the offset-table event).
DCMRESULT DispatchFrame(int frame, int length, void* data, int begin, int end, void* userData)
{
    auto* w = static_cast<DataWrapper*>(userData);
    if (w->pfnFrame != nullptr)
        return w->pfnFrame(w->pObject->GetId(), w->nTag, w->pUserData, frame, length, data, begin, end);
    if (frame == 0 && length == 0 && begin == 0 && end == 0)
        return DCM_SUCCESS;
    return w->pObject->OnGetValueEx(w->nTag, w->pUserData, frame, static_cast<unsigned long>(length), data, begin, end);
}

MC_STATUS ReceiveToSplitter(int, unsigned long, void* userInfo, int dataSize, void* dataBuffer, int isFirst,
                            int isLast)
{
    auto* w = static_cast<DataWrapper*>(userInfo);
    void* cursor = w->pContext.release();
    const DCMRESULT result =
        w->pObject->GetValueEx(&cursor, dataSize, dataBuffer, isFirst, isLast, w->nFrameSize, w, DispatchFrame);
    w->pContext.reset(static_cast<GetValueExContext*>(cursor));
    return ToStatus(result);
}

} // namespace

// ---- coded entries and referenced SOP instances ----

DCMRESULT CDcmObjectCommon::PutCodeItem(unsigned long tag, bool next, const CString* values, const unsigned long* tags,
                                        int count, bool always)
{
    CDcmItem item(1);
    if (item.Create(CString()) != DCM_SUCCESS)
        return SetStatus(item.GetStatus());
    for (int i = 0; i < count; ++i)
        if (always || !values[i].IsEmpty())
            item.SetValue(tags[i], values[i], -1);
    const DCMRESULT result = next ? SetNextValue(tag, &item) : SetValue(tag, &item);
    if (result != DCM_SUCCESS) {
        // The item never reached the sequence: it is freed instead of left behind.
        int id = item.GetId();
        MC_Free_Item(&id);
    }
    return result;
}

DCMRESULT CDcmObjectCommon::TakeCodeItem(unsigned long tag, bool next, CString* const* values,
                                         const unsigned long* tags, int count)
{
    CDcmItem item(1);
    const DCMRESULT result = next ? GetNextValue(tag, &item) : GetValue(tag, &item);
    if (result != DCM_SUCCESS)
        return result;
    for (int i = 0; i < count; ++i) {
        CString value;
        item.GetValue(tags[i], value, -1);
        *values[i] = value;
    }
    return result;
}

namespace {

const unsigned long kCodeTags[] = {kCodeValue, kCodingSchemeDesignator, kCodingSchemeVersion, kCodeMeaning,
                                   0x0008010F, 0x00080105, 0x00080106, 0x0008010B, 0x00080107, 0x0008010C, 0x0008010D};

} // namespace

DCMRESULT CDcmObjectCommon::SetCode(unsigned long tag, const CString& value, const CString& scheme,
                                    const CString& version, const CString& meaning)
{
    const CString values[] = {value, scheme, version, meaning};
    return PutCodeItem(tag, false, values, kCodeTags, 4, false);
}

DCMRESULT CDcmObjectCommon::SetNextCode(unsigned long tag, const CString& value, const CString& scheme,
                                        const CString& version, const CString& meaning)
{
    const CString values[] = {value, scheme, version, meaning};
    return PutCodeItem(tag, true, values, kCodeTags, 4, false);
}

namespace {

void CodeValues(const DcmCode& code, CString* values)
{
    const CString* members[] = {&code.CodeValue, &code.CodingSchemeDesignator, &code.CodingSchemeVersion,
                                &code.CodeMeaning, &code.ContextIdentifier, &code.MappingResource,
                                &code.ContextGroupVersion, &code.ContextGroupExtensionFlag,
                                &code.ContextGroupLocalVersion, &code.CodingSchemeUID,
                                &code.ContextGroupExtensionCreatorUID};
    for (int i = 0; i < 11; ++i)
        values[i] = *members[i];
}

} // namespace

DCMRESULT CDcmObjectCommon::SetCode(unsigned long tag, const DcmCode& code)
{
    CString values[11];
    CodeValues(code, values);
    return PutCodeItem(tag, false, values, kCodeTags, 11, false);
}

DCMRESULT CDcmObjectCommon::SetNextCode(unsigned long tag, const DcmCode& code)
{
    CString values[11];
    CodeValues(code, values);
    return PutCodeItem(tag, true, values, kCodeTags, 11, false);
}

DCMRESULT CDcmObjectCommon::GetCode(unsigned long tag, CString& value, CString& scheme, CString& version,
                                    CString& meaning)
{
    CString* const outs[] = {&value, &scheme, &version, &meaning};
    return TakeCodeItem(tag, false, outs, kCodeTags, 4);
}

DCMRESULT CDcmObjectCommon::GetNextCode(unsigned long tag, CString& value, CString& scheme, CString& version,
                                        CString& meaning)
{
    CString* const outs[] = {&value, &scheme, &version, &meaning};
    return TakeCodeItem(tag, true, outs, kCodeTags, 4);
}

namespace {

void CodeOuts(DcmCode& code, CString** outs)
{
    CString* members[] = {&code.CodeValue, &code.CodingSchemeDesignator, &code.CodingSchemeVersion,
                          &code.CodeMeaning, &code.ContextIdentifier, &code.MappingResource,
                          &code.ContextGroupVersion, &code.ContextGroupExtensionFlag,
                          &code.ContextGroupLocalVersion, &code.CodingSchemeUID,
                          &code.ContextGroupExtensionCreatorUID};
    for (int i = 0; i < 11; ++i)
        outs[i] = members[i];
}

} // namespace

DCMRESULT CDcmObjectCommon::GetCode(unsigned long tag, DcmCode& code)
{
    CString* outs[11];
    CodeOuts(code, outs);
    return TakeCodeItem(tag, false, outs, kCodeTags, 11);
}

DCMRESULT CDcmObjectCommon::GetNextCode(unsigned long tag, DcmCode& code)
{
    CString* outs[11];
    CodeOuts(code, outs);
    return TakeCodeItem(tag, true, outs, kCodeTags, 11);
}

namespace {
const unsigned long kRefSOPTags[] = {kReferencedSOPClassUID, kReferencedSOPInstanceUID};
}

DCMRESULT CDcmObjectCommon::SetRefSOP(unsigned long tag, const CString& classUID, const CString& instanceUID)
{
    const CString values[] = {classUID, instanceUID};
    return PutCodeItem(tag, false, values, kRefSOPTags, 2, true);
}

DCMRESULT CDcmObjectCommon::SetNextRefSOP(unsigned long tag, const CString& classUID, const CString& instanceUID)
{
    const CString values[] = {classUID, instanceUID};
    return PutCodeItem(tag, true, values, kRefSOPTags, 2, true);
}

DCMRESULT CDcmObjectCommon::GetRefSOP(unsigned long tag, CString& classUID, CString& instanceUID)
{
    CString* const outs[] = {&classUID, &instanceUID};
    return TakeCodeItem(tag, false, outs, kRefSOPTags, 2);
}

DCMRESULT CDcmObjectCommon::GetNextRefSOP(unsigned long tag, CString& classUID, CString& instanceUID)
{
    CString* const outs[] = {&classUID, &instanceUID};
    return TakeCodeItem(tag, true, outs, kRefSOPTags, 2);
}

// ---- values through functions ----

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, void* userData, MC_VALUE_SUPPLY_FUNC supply)
{
    DataWrapper wrapper(userData, this);
    return SetStatus(MC_Set_Value_From_Function(m_nId, tag, supply ? userData : &wrapper,
                                                supply ? supply : SupplyToHandler));
}

DCMRESULT CDcmObjectCommon::SetValue(const CString& privateCreator, WORD group, BYTE elementByte, void* userData,
                                     MC_VALUE_SUPPLY_FUNC supply)
{
    DataWrapper wrapper(userData, this);
    return SetStatus(MC_Set_pValue_From_Function(m_nId, CStringA(privateCreator), group, elementByte,
                                                 supply ? userData : &wrapper, supply ? supply : SupplyToHandler));
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, void* userData, MC_VALUE_RECEIVE_FUNC receive)
{
    DataWrapper wrapper(userData, this);
    return SetStatus(MC_Get_Value_To_Function(m_nId, tag, receive ? userData : &wrapper,
                                              receive ? receive : ReceiveToHandler));
}

DCMRESULT CDcmObjectCommon::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, void* userData,
                                     MC_VALUE_RECEIVE_FUNC receive)
{
    DataWrapper wrapper(userData, this);
    return SetStatus(MC_Get_pValue_To_Function(m_nId, CStringA(privateCreator), group, elementByte,
                                               receive ? userData : &wrapper, receive ? receive : ReceiveToHandler));
}

DCMRESULT CDcmObjectCommon::SetEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_SUPPLY_FUNC supply)
{
    DataWrapper wrapper(userData, this);
    return SetStatus(MC_Set_Encapsulated_Value_From_Function(m_nId, tag, supply ? userData : &wrapper,
                                                             supply ? supply : SupplyEncapsulatedToHandler));
}

DCMRESULT CDcmObjectCommon::SetNextEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_SUPPLY_FUNC supply)
{
    DataWrapper wrapper(userData, this);
    return SetStatus(MC_Set_Next_Encapsulated_Value_From_Function(m_nId, tag, supply ? userData : &wrapper,
                                                                  supply ? supply : SupplyEncapsulatedToHandler));
}

DCMRESULT CDcmObjectCommon::CloseEncapsulatedValue(unsigned long tag)
{
    return SetStatus(MC_Close_Encapsulated_Value(m_nId, tag));
}

DCMRESULT CDcmObjectCommon::GetEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_RECEIVE_FUNC receive)
{
    DataWrapper wrapper(userData, this);
    return SetStatus(MC_Get_Encapsulated_Value_To_Function(m_nId, tag, receive ? userData : &wrapper,
                                                           receive ? receive : ReceiveEncapsulatedToHandler));
}

DCMRESULT CDcmObjectCommon::GetNextEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_RECEIVE_FUNC receive)
{
    return GetEncapsulatedValue(tag, userData, receive);
}

// ---- large values ----

DCMRESULT CDcmObjectCommon::SetValueEx(unsigned long tag, int frames, int* frameSizes, void** frameAddresses)
{
    SetValueExContext context;
    context.nFrames = frames;
    context.pFrameSizes = frameSizes;
    context.ppFrameAddresses = frameAddresses;
    return SetStatus(MC_Set_Value_From_Function(m_nId, tag, &context, SetValueExContext::Supply));
}

DCMRESULT CDcmObjectCommon::SetValueExForFileMap(unsigned long tag, int frames, int* frameSizes, void** frameAddresses,
                                                 const CString& mappingName)
{
    HANDLE mapping = OpenFileMapping(FILE_MAP_READ, FALSE, mappingName);
    if (mapping == nullptr)
        return DCM_FAILURE;
    SetValueExContext context;
    context.nFrames = frames;
    context.pFrameSizes = frameSizes;
    context.ppFrameAddresses = frameAddresses;
    context.bFileMap = true;
    context.hMapping = mapping;
    context.views.assign(frames > 0 ? static_cast<size_t>(frames) : 0, nullptr);
    const DCMRESULT result = SetStatus(MC_Set_Value_From_Function(m_nId, tag, &context, SetValueExContext::Supply));
    context.UnmapAll();
    CloseHandle(mapping);
    return result;
}

DCMRESULT CDcmObjectCommon::GetValueEx(unsigned long tag, void* userData, DCMGETVALUEEXPROC frameProc)
{
    DataWrapper wrapper(userData, this);
    wrapper.pfnFrame = frameProc;
    wrapper.nTag = tag;
    if (tag == kPixelData) {
        int bits = 0, samples = 0, columns = 0, rows = 0;
        const MC_STATUS kept = m_nStatus;
        GetValue(0x00280100, &bits);
        GetValue(0x00280002, &samples);
        GetValue(0x00280011, &columns);
        GetValue(0x00280010, &rows);
        m_nStatus = kept;
        wrapper.nFrameSize = (bits > 8 ? 2 : 1) * samples * columns * rows;
    } else {
        wrapper.nFrameSize = kOtherFrameSize;
    }
    return SetStatus(MC_Get_Value_To_Function(m_nId, tag, &wrapper, ReceiveToSplitter));
}

DCMRESULT CDcmObjectCommon::GetValueEx(void** cursor, int length, void* data, int isFirst, int isLast,
                                       int nativeFrameSize, void* userData, DCMFRAMEPROC frameProc)
{
    if (cursor == nullptr && !(isFirst && isLast))
        return DCM_FAILURE;
    std::unique_ptr<GetValueExContext> context(cursor ? static_cast<GetValueExContext*>(*cursor) : nullptr);
    // The object whose Number of Frames counts is the one in the user data's record.
    // Read only for encapsulated data with an empty offset table.
    auto numberOfFrames = [this, userData]() {
        CDcmObjectCommon* owner = userData ? static_cast<DataWrapper*>(userData)->pObject : this;
        int frames = 1;
        const MC_STATUS kept = owner->m_nStatus;
        if (owner->GetValue(kNumberOfFrames, &frames) != DCM_SUCCESS)
            frames = 1;
        owner->m_nStatus = kept;
        return frames;
    };
    auto event = [&](int frame, int len, void* bytes, int begin, int end) {
        return frameProc ? frameProc(frame, len, bytes, begin, end, userData)
                         : OnGetValueEx(frame, static_cast<unsigned long>(len), bytes, begin, end, userData);
    };
    if (!isFirst && context == nullptr)
        return DCM_FAILURE;
    const DCMRESULT result = SplitValuePiece(context, length, data, isFirst, isLast, nativeFrameSize, numberOfFrames,
                                             frameProc != nullptr, event);
    if (cursor != nullptr)
        *cursor = context.release();  // the caller keeps the splitter between pieces
    return result;
}

// ---- streams ----

DCMRESULT CDcmObjectCommon::TakeStreamCode(DCMRESULT result)
{
    const MC_STATUS kept = m_nStatus;
    int code = 0;
    if (GetNLS(&code) == DCM_SUCCESS && code > 0)
        m_nNLS = code;
    m_nStatus = kept;
    return result;
}

DCMRESULT CDcmObjectCommon::ReadStream(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                       unsigned long* errorTag, void* userData, MC_STREAM_READ_FUNC read)
{
    DataWrapper wrapper(userData, this);
    return TakeStreamCode(SetStatus(MC_Stream_To_Message(m_nId, startTag, stopTag, syntax, errorTag,
                                                         read ? userData : &wrapper, read ? read : StreamReadToHandler)));
}

DCMRESULT CDcmObjectCommon::SetReadSize(ULONGLONG size)
{
    return SetStatus(MC_Set_Read_Size(m_nId, size));
}

DCMRESULT CDcmObjectCommon::ReadStream2(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                        unsigned long* errorTag, long* offset, void* userData, MC_STREAM_READ_FUNC read)
{
    DataWrapper wrapper(userData, this);
    return TakeStreamCode(SetStatus(MC_Stream_To_Message_With_Offset(m_nId, startTag, stopTag, syntax, errorTag, offset,
                                                                     read ? userData : &wrapper,
                                                                     read ? read : StreamReadToHandler)));
}

DCMRESULT CDcmObjectCommon::ReadStreamFile(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                           unsigned long* errorTag, const CString& path)
{
    FileProcContext context(this, &m_bJP2Header);
    context.strFileName = path;
    return TakeStreamCode(SetStatus(MC_Stream_To_Message(m_nId, startTag, stopTag, syntax, errorTag, &context,
                                                         FileProcContext::StreamReadProc)));
}

DCMRESULT CDcmObjectCommon::WriteStream(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                        void* userData, MC_STREAM_WRITE_FUNC write)
{
    DataWrapper wrapper(userData, this);
    return SetStatus(MC_Message_To_Stream(m_nId, startTag, stopTag, syntax, write ? userData : &wrapper,
                                          write ? write : StreamWriteToHandler));
}

DCMRESULT CDcmObjectCommon::WriteStreamFile(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                            const CString& path)
{
    FileProcContext context(this);
    context.strFileName = path;
    return SetStatus(MC_Message_To_Stream(m_nId, startTag, stopTag, syntax, &context, FileProcContext::StreamWriteProc));
}

DCMRESULT CDcmObjectCommon::GetStreamLength(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                            unsigned long* length)
{
    return SetStatus(MC_Get_Stream_Length(m_nId, startTag, stopTag, syntax, length));
}

DCMRESULT CDcmObjectCommon::RegisterCompressor(MC_COMPRESSION_FUNC compress, MC_COMPRESSION_FUNC decompress)
{
    return SetStatus(MC_Register_Compression_Callbacks(m_nId, compress, decompress));
}

DCMRESULT CDcmObjectCommon::SwapByteOBOW(unsigned long tag)
{
    return SetStatus(MC_Byte_Swap_OBOW(m_nId, tag));
}
