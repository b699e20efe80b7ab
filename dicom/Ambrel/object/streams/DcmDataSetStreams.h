// Raw data-set streams (a data set without a Part 10 header) between two tags in a transfer
// syntax, read from or written to a function (a null function means the object's handler,
// OnReadStream or OnWriteStream) or a file, and the settings that go with them.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/object/handle/DcmObjectHandle.h"
#include "base/CString.h"
#include "base/Types.h"
#include "dicomkit/McFileTypes.h"

class AMBREL_EXPORT DcmDataSetStreams {
public:
    explicit DcmDataSetStreams(const DcmObjectHandle& object) : m_object(object) {}

    // The number of bytes that the next read through a caller's function (a file or a stream)
    // will be given: a value declared longer than what remains is refused, not allocated.
    DCMRESULT SetReadSize(ULONGLONG size);
    // After a read the object takes the code of its (0008,0005) when it names one.
    DCMRESULT ReadStream(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax, unsigned long* errorTag,
                         void* userData, MC_STREAM_READ_FUNC read);
    // The same, and the offset at which reading stopped: where the first attribute at or
    // beyond the stop tag begins.
    DCMRESULT ReadStream2(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                          unsigned long* errorTag, long* offset, void* userData, MC_STREAM_READ_FUNC read);
    DCMRESULT ReadStreamFile(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                             unsigned long* errorTag, const CString& path);
    DCMRESULT WriteStream(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax, void* userData,
                          MC_STREAM_WRITE_FUNC write);
    DCMRESULT WriteStreamFile(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                              const CString& path);
    DCMRESULT GetStreamLength(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                              unsigned long* length);
    DCMRESULT RegisterCompressor(MC_COMPRESSION_FUNC compress, MC_COMPRESSION_FUNC decompress);
    DCMRESULT SwapByteOBOW(unsigned long tag);

private:
    DCMRESULT TakeStreamCode(DCMRESULT result);

    DcmObjectHandle m_object;
};
