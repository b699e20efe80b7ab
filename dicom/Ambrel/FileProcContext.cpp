#include "Ambrel/FileProcContext.h"

#include "base/File.h"
#include "base/FileSystem.h"
#include "base/Process.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string.h>

namespace {

const unsigned char kTransferSyntax[] = {0x02, 0x00, 0x10, 0x00, 'U', 'I'};
const unsigned char kIconSequence[] = {0x88, 0x00, 0x00, 0x02, 'S', 'Q'};
const unsigned char kProviderUrl[] = {0x28, 0x00, 0xE0, 0x7F, 'U', 'T'};
const unsigned char kPixelDataOB[] = {0xE0, 0x7F, 0x10, 0x00, 'O', 'B'};
const unsigned char kPixelDataOW[] = {0xE0, 0x7F, 0x10, 0x00, 'O', 'W'};
const unsigned char kJP2Signature[] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20};

// Position of `pattern` in data[from, length), or -1. The reader scans every chunk of
// every file it reads, so this uses the C library's vectorised substring search.
int Find(const unsigned char* data, int length, int from, const unsigned char* pattern, int size)
{
    if (from < 0 || length - from < size)
        return -1;
    const void* hit = memmem(data + from, static_cast<size_t>(length - from), pattern, static_cast<size_t>(size));
    return hit == nullptr ? -1 : static_cast<int>(static_cast<const unsigned char*>(hit) - data);
}

bool IsJP2Syntax(const unsigned char* value, int length)
{
    std::string uid(reinterpret_cast<const char*>(value), static_cast<size_t>(length));
    while (!uid.empty() && (uid.back() == '\0' || uid.back() == ' '))
        uid.pop_back();
    return uid == "1.2.840.10008.1.2.4.91" || uid == "1.2.840.10008.1.2.4.90";
}

// A name beside the target that no other writer uses.
CString TempNameFor(const CString& target)
{
    static std::atomic<unsigned> counter{0};
    CString name;
    name.Format(L"%s.%d.%u.tmp", static_cast<LPCTSTR>(target), static_cast<int>(GetCurrentProcessId()), ++counter);
    return name;
}

} // namespace

FileProcContext::FileProcContext(CDcmObjectCommon* owner, int* jp2Flag) : pObject(owner), pJP2Flag(jp2Flag) {}

FileProcContext::~FileProcContext()
{
    Discard();
}

void FileProcContext::Discard()
{
    if (file) {
        file->Abort();
        file.reset();
    }
    // A write that did not reach its end leaves nothing behind and the target as it was.
    if (!strTempName.IsEmpty() && !bCommitted)
        DeleteFile(strTempName);
    strTempName.Empty();
}

void FileProcContext::SetName(const char* fileName)
{
    // The whole name is kept: a shortened one would name another file.
    strFileName = CString(fileName ? fileName : "");
}

void FileProcContext::ScanForJP2(const unsigned char* data, int length)
{
    if ((pJP2Flag != nullptr && *pJP2Flag) || nPixelDataTags >= 2 || nChunksScanned++ >= 4)
        return;
    if (length != 4) {
        const int hit = Find(data, length, 0, kTransferSyntax, 6);
        if (hit >= 0 && hit + 8 <= length) {
            const int valueLength = std::min(64, data[hit + 6] | (data[hit + 7] << 8));
            const int available = std::min(valueLength, length - (hit + 8));
            nChunksScanned = IsJP2Syntax(data + hit + 8, available) ? 0 : 255;
            // Pixel data in another syntax are never taken for JPEG 2000: the rest of the
            // chunk need not be searched.
            if (nChunksScanned == 255)
                return;
        }
    }
    int from = 0;
    if (!bIconSeen) {
        const int hit = Find(data, length, 0, kIconSequence, 6);
        if (hit >= 0) {
            bIconSeen = 1;
            from = hit + 6;
        }
    }
    if (bIconSeen && !bUrlSeen) {
        const int hit = Find(data, length, from, kProviderUrl, 6);
        if (hit >= 0) {
            bUrlSeen = 1;
            from = hit + 6;
        }
    }
    for (;;) {
        // (7FE0,0010) followed by OB or OW.
        int hit = Find(data, length, from, kPixelDataOB, 4);
        while (hit >= 0 && !(hit + 6 <= length && (memcmp(data + hit, kPixelDataOB, 6) == 0
                                                  || memcmp(data + hit, kPixelDataOW, 6) == 0)))
            hit = Find(data, length, hit + 1, kPixelDataOB, 4);
        if (hit < 0)
            return;
        const bool take = !bIconSeen || bUrlSeen || nPixelDataTags >= 1;
        ++nPixelDataTags;
        if (take) {
            if (Find(data, length, hit + 6, kJP2Signature, 8) >= 0 && pJP2Flag != nullptr)
                *pJP2Flag = 1;
            return;
        }
        from = hit + 6;
    }
}

MC_STATUS FileProcContext::Read(int isFirst, int* dataSize, void** dataBuffer, int* isLast)
{
    if (dataSize == nullptr || dataBuffer == nullptr || isLast == nullptr)
        return MC_CANNOT_COMPLY;
    try {
        if (isFirst) {
            if (!buffer)
                buffer.reset(new unsigned char[kBufferSize]);
            file = std::make_unique<CFile>();
            if (!file->Open(strFileName, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
                file.reset();
                return MC_CANNOT_COMPLY;
            }
        }
        if (!file)
            return MC_CANNOT_COMPLY;
        const int n = static_cast<int>(file->Read(buffer.get(), kBufferSize));
        ScanForJP2(buffer.get(), n);
        *dataSize = n;
        *dataBuffer = buffer.get();
        *isLast = n < kBufferSize ? 1 : 0;
        if (*isLast) {
            file->Close();
            file.reset();
        }
        return MC_NORMAL_COMPLETION;
    } catch (...) {
        // CFile reports failed reads and writes by exception.
    }
    if (file) {
        file->Abort();
        file.reset();
    }
    return MC_CANNOT_COMPLY;
}

MC_STATUS FileProcContext::Write(int dataSize, const void* dataBuffer, int isFirst, int isLast)
{
    if (dataSize < 0 || (dataSize > 0 && dataBuffer == nullptr))
        return MC_CANNOT_COMPLY;
    try {
        if (isFirst) {
            Discard();
            strTempName = TempNameFor(strFileName);
            file = std::make_unique<CFile>();
            if (!file->Open(strTempName, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary)) {
                file.reset();
                strTempName.Empty();
                return MC_CANNOT_COMPLY;
            }
        }
        if (!file)
            return MC_CANNOT_COMPLY;
        constexpr int kMaxWrite = 65536000;
        for (int done = 0; done < dataSize;) {
            const int n = std::min(kMaxWrite, dataSize - done);
            file->Write(static_cast<const unsigned char*>(dataBuffer) + done, static_cast<UINT>(n));
            done += n;
        }
        if (isLast) {
            // The finished file is on the disc before it takes the target's name in one step,
            // so that no reader sees it half written, a failed write leaves the old file, and a
            // file the peer was told is stored survives a power cut.
            file->Flush();
            file->Close();
            file.reset();
            if (!MoveFileEx(strTempName, strFileName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                Discard();
                return MC_CANNOT_COMPLY;
            }
            bCommitted = true;
            strTempName.Empty();
        }
        return MC_NORMAL_COMPLETION;
    } catch (...) {
        // CFile reports failed reads and writes by exception.
    }
    Discard();
    return MC_CANNOT_COMPLY;
}

MC_STATUS FileProcContext::ReadProc(char* fileName, void* userInfo, int* dataSize, void** dataBuffer, int isFirst,
                                    int* isLast)
{
    auto* context = static_cast<FileProcContext*>(userInfo);
    if (context == nullptr)
        return MC_CANNOT_COMPLY;
    context->SetName(fileName);
    return context->Read(isFirst, dataSize, dataBuffer, isLast);
}

MC_STATUS FileProcContext::WriteProc(char* fileName, void* userInfo, int dataSize, void* dataBuffer, int isFirst,
                                     int isLast)
{
    auto* context = static_cast<FileProcContext*>(userInfo);
    if (context == nullptr)
        return MC_CANNOT_COMPLY;
    context->SetName(fileName);
    return context->Write(dataSize, dataBuffer, isFirst, isLast);
}

MC_STATUS FileProcContext::StreamReadProc(int, void* userInfo, int isFirst, int* dataSize, void** dataBuffer,
                                          int* isLast)
{
    auto* context = static_cast<FileProcContext*>(userInfo);
    return context == nullptr ? MC_CANNOT_COMPLY : context->Read(isFirst, dataSize, dataBuffer, isLast);
}

MC_STATUS FileProcContext::StreamWriteProc(int, void* userInfo, int dataSize, void* dataBuffer, int isFirst,
                                           int isLast)
{
    auto* context = static_cast<FileProcContext*>(userInfo);
    return context == nullptr ? MC_CANNOT_COMPLY : context->Write(dataSize, dataBuffer, isFirst, isLast);
}
