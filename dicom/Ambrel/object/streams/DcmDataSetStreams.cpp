#include "Ambrel/object/streams/DcmDataSetStreams.h"

#include "Ambrel/DataWrapper.h"
#include "Ambrel/DcmObjectCommon.h"
#include "Ambrel/FileProcContext.h"
#include "Ambrel/object/charset/DcmCharacterSet.h"
#include "dicomkit/McKit.h"

namespace {

MC_STATUS StatusOf(DCMRESULT result)
{
    return result == DCM_SUCCESS ? MC_NORMAL_COMPLETION : MC_CANNOT_COMPLY;
}

// Adapters from the toolkit's stream functions to the object's handlers.
MC_STATUS StreamReadToHandler(int, void* userInfo, int isFirst, int* dataSize, void** dataBuffer, int* isLast)
{
    auto* w = static_cast<DataWrapper*>(userInfo);
    unsigned long size = 0;
    const DCMRESULT result = w->pObject->OnReadStream(w->pUserData, &size, dataBuffer, isFirst, isLast);
    *dataSize = static_cast<int>(size);
    return StatusOf(result);
}

MC_STATUS StreamWriteToHandler(int, void* userInfo, int dataSize, void* dataBuffer, int isFirst, int isLast)
{
    auto* w = static_cast<DataWrapper*>(userInfo);
    return StatusOf(
        w->pObject->OnWriteStream(w->pUserData, static_cast<unsigned long>(dataSize), dataBuffer, isFirst, isLast));
}

} // namespace

DCMRESULT DcmDataSetStreams::TakeStreamCode(DCMRESULT result)
{
    const MC_STATUS kept = m_object.Status();
    int code = 0;
    if (DcmCharacterSet(m_object).GetNLS(&code) == DCM_SUCCESS && code > 0)
        m_object.TakeCode(code);
    m_object.Restore(kept);
    return result;
}

DCMRESULT DcmDataSetStreams::SetReadSize(ULONGLONG size)
{
    return m_object.Report(MC_Set_Read_Size(m_object.Id(), size));
}

DCMRESULT DcmDataSetStreams::ReadStream(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                        unsigned long* errorTag, void* userData, MC_STREAM_READ_FUNC read)
{
    DataWrapper wrapper(userData, &m_object.Owner());
    return TakeStreamCode(
        m_object.Report(MC_Stream_To_Message(m_object.Id(), startTag, stopTag, syntax, errorTag,
                                             read ? userData : &wrapper, read ? read : StreamReadToHandler)));
}

DCMRESULT DcmDataSetStreams::ReadStream2(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                         unsigned long* errorTag, long* offset, void* userData,
                                         MC_STREAM_READ_FUNC read)
{
    DataWrapper wrapper(userData, &m_object.Owner());
    return TakeStreamCode(m_object.Report(MC_Stream_To_Message_With_Offset(m_object.Id(), startTag, stopTag, syntax,
                                                                           errorTag, offset, read ? userData : &wrapper,
                                                                           read ? read : StreamReadToHandler)));
}

DCMRESULT DcmDataSetStreams::ReadStreamFile(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                            unsigned long* errorTag, const CString& path)
{
    FileProcContext context(&m_object.Owner(), m_object.JP2HeaderFlag());
    context.strFileName = path;
    return TakeStreamCode(m_object.Report(MC_Stream_To_Message(m_object.Id(), startTag, stopTag, syntax, errorTag,
                                                               &context, FileProcContext::StreamReadProc)));
}

DCMRESULT DcmDataSetStreams::WriteStream(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                         void* userData, MC_STREAM_WRITE_FUNC write)
{
    DataWrapper wrapper(userData, &m_object.Owner());
    return m_object.Report(MC_Message_To_Stream(m_object.Id(), startTag, stopTag, syntax, write ? userData : &wrapper,
                                                write ? write : StreamWriteToHandler));
}

DCMRESULT DcmDataSetStreams::WriteStreamFile(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                             const CString& path)
{
    FileProcContext context(&m_object.Owner());
    context.strFileName = path;
    return m_object.Report(
        MC_Message_To_Stream(m_object.Id(), startTag, stopTag, syntax, &context, FileProcContext::StreamWriteProc));
}

DCMRESULT DcmDataSetStreams::GetStreamLength(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                             unsigned long* length)
{
    return m_object.Report(MC_Get_Stream_Length(m_object.Id(), startTag, stopTag, syntax, length));
}

DCMRESULT DcmDataSetStreams::RegisterCompressor(MC_COMPRESSION_FUNC compress, MC_COMPRESSION_FUNC decompress)
{
    return m_object.Report(MC_Register_Compression_Callbacks(m_object.Id(), compress, decompress));
}

DCMRESULT DcmDataSetStreams::SwapByteOBOW(unsigned long tag)
{
    return m_object.Report(MC_Byte_Swap_OBOW(m_object.Id(), tag));
}
