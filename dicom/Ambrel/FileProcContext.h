// The library's own Part 10 file reader and writer, one context per read or write.
// The reader supplies the file in 64 KiB pieces and looks for a JPEG 2000 signature
// box at the start of the pixel data; the writer writes to a temporary file beside
// the target and puts it in place only when the whole file was written.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "base/CString.h"
#include "dicomkit/McFileTypes.h"

#include <memory>
#include <vector>

class CDcmObjectCommon;
class CFile;

struct AMBREL_EXPORT FileProcContext {
    static constexpr int kBufferSize = 65536;

    explicit FileProcContext(CDcmObjectCommon* owner = nullptr, int* jp2Flag = nullptr);
    virtual ~FileProcContext();

    CDcmObjectCommon* pObject;
    CString strFileName;
    std::unique_ptr<unsigned char[]> buffer; // made at the first read
    std::unique_ptr<CFile> file;         // closed with the context when still open
    int nReserved = 0;
    int bIconSeen = 0;
    int bUrlSeen = 0;
    int nPixelDataTags = 0;
    int nChunksScanned = 0;

    int* pJP2Flag;                       // the owner's JPEG 2000 header flag
    CString strTempName;                 // writer: the file being written
    bool bCommitted = false;

    static MC_STATUS ReadProc(char* fileName, void* userInfo, int* dataSize, void** dataBuffer, int isFirst,
                              int* isLast);
    static MC_STATUS WriteProc(char* fileName, void* userInfo, int dataSize, void* dataBuffer, int isFirst,
                               int isLast);
    // The same for raw streams (message id in place of the file name).
    static MC_STATUS StreamReadProc(int msgId, void* userInfo, int isFirst, int* dataSize, void** dataBuffer,
                                    int* isLast);
    static MC_STATUS StreamWriteProc(int msgId, void* userInfo, int dataSize, void* dataBuffer, int isFirst,
                                     int isLast);

    // Looks at one chunk just read for the JPEG 2000 signature box (explicit VR little endian).
    void ScanForJP2(const unsigned char* data, int length);

private:
    void SetName(const char* fileName);
    MC_STATUS Read(int isFirst, int* dataSize, void** dataBuffer, int* isLast);
    MC_STATUS Write(int dataSize, const void* dataBuffer, int isFirst, int isLast);
    void Discard();
};
