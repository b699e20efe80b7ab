// Header reading: an instance's data set up to its pixel data, from a local file, a share or
// a web server, stored in the instance's pixel store, with the frames' offsets and sizes.
#include "viewer/loading/VLoader.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmParser.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "Ostrel/LData.h"
#include "api/instance/LHeaderData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/File.h"
#include "base/VirtualMemory.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VHeaderReadAhead.h"
#include "viewer/loading/VLocalHeader.h"
#include "viewer/loading/VLoaderRetriever.h"
#include "viewer/loading/VMemoryManager.h"
#include "viewer/module/XQuenrrAdarov.h"
#include "ui/UiThread.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace loaderheader {

constexpr unsigned long kBeforePixelData = 0x7FE0000F;
constexpr DWORD kHeaderStep = 92160;
constexpr DWORD kFeedChunk = 16384;
// A header still being read is waited for this long at a time with the message loop running.
constexpr unsigned int kHeaderWaitStepMs = 10;

CDcmApp* DcmApp()
{
    return static_cast<CDcmApp*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalDcmApp));
}

// Hands the toolkit a received buffer in pieces of at most 16 KiB.
struct Feed {
    const BYTE* buffer = nullptr;
    DWORD length = 0;
    DWORD position = 0;
    BYTE staging[kFeedChunk];
};

// A local file handed to the header parser in pieces of the size the parser's stream keeps
// ready ahead of its reading (64 KiB) and behind it (4 KiB): a smaller piece made the stream
// ask at once for more, each read, copied and appended with a regrowth of its buffer.
constexpr UINT kFirstHeaderPiece = 65536 + 4096;
constexpr UINT kNextHeaderPiece = 65536;
// A header most often ends within its first few KiB, where the pixel data element begins: the
// parser is first handed the file up to that element's tag, VR and length only, as if the file
// ended there, and its reading stands when it stopped right at that element. Otherwise (the
// bytes lay inside a value, in a sequence) the file is read again whole.
constexpr UINT kProbePiece = 4096;
constexpr UINT kPixelElementHead = 12;
constexpr BYTE kPixelDataTag[4] = {0xE0, 0x7F, 0x10, 0x00};

// The attributes of a header's first level that the loader, the instance records and the series
// build read as the series is built (those the instance records name, and those a CT series'
// build was seen to ask for): only these are parsed while the headers are read ahead, the rest of
// a header the first time anything else is asked of it (a dialog, an overlay, a volume). One
// missing here costs that parse, nothing else.
constexpr unsigned long kRecordTags[] = {
    0x00020002, 0x00020010, 0x00020013, 0x00080005, 0x00080008, 0x00080016, 0x00080018, 0x00080020, 0x00080021,
    0x00080022, 0x00080023, 0x0008002A, 0x00080030, 0x00080031, 0x00080032, 0x00080033, 0x00080050, 0x00080054,
    0x00080060, 0x00080068, 0x00080070, 0x00080080, 0x00080081, 0x00080090, 0x00080100, 0x00080104, 0x00081010,
    0x00081030, 0x0008103E, 0x00081040, 0x00081050, 0x00081070, 0x00081090, 0x00081150, 0x00081155, 0x00081160,
    0x00082120, 0x00082122, 0x00082124, 0x00082128, 0x0008212A, 0x00082144, 0x00082218, 0x00082220, 0x00082228,
    0x00089205, 0x00100010, 0x00100020, 0x00100030, 0x00100032, 0x00100040, 0x00101000, 0x00101010, 0x00101030,
    0x00180010, 0x00180015, 0x00180020, 0x00180021, 0x00180022, 0x00180023, 0x00180024, 0x00180025, 0x00180031,
    0x00180050, 0x00180060, 0x00180080, 0x00180081, 0x00180082, 0x00180083, 0x00180084, 0x00180087, 0x00180088,
    0x00180091, 0x00180093, 0x00180094, 0x00181000, 0x00181008, 0x00181020, 0x00181030, 0x00181050, 0x00181063,
    0x00181065, 0x00181074, 0x00181078, 0x00181088, 0x00181100, 0x00181110, 0x00181111, 0x00181114, 0x00181120,
    0x00181130, 0x00181147, 0x00181149, 0x00181150, 0x00181151, 0x00181152, 0x00181153, 0x00181160, 0x00181164,
    0x00181191, 0x001811A0, 0x001811A2, 0x00181250, 0x00181251, 0x00181310, 0x00181312, 0x00181314, 0x00181405,
    0x00181508, 0x00181510, 0x00181511, 0x00181520, 0x00181521, 0x00181600, 0x00185100, 0x00185101, 0x00186000,
    0x0018700A, 0x0018700C, 0x00187050, 0x00189118, 0x00189151, 0x00189321, 0x00189332, 0x0020000D, 0x0020000E,
    0x00200010, 0x00200011, 0x00200012, 0x00200013, 0x00200020, 0x00200032, 0x00200037, 0x00200052, 0x00200060,
    0x00200062, 0x00201041, 0x00204000, 0x00209056, 0x00209057, 0x00209071, 0x00209072, 0x00209111, 0x00209113,
    0x00209116, 0x00209128, 0x00209153, 0x00209157, 0x00209161, 0x00209164, 0x00209165, 0x00209221, 0x00209222,
    0x00220031, 0x00220032, 0x00220039, 0x00220041, 0x00280002, 0x00280004, 0x00280006, 0x00280008, 0x00280010,
    0x00280011, 0x00280030, 0x00280034, 0x00280100, 0x00280101, 0x00280102, 0x00280103, 0x00280106, 0x00280107,
    0x00280120, 0x00280121, 0x00281050, 0x00281051, 0x00281052, 0x00281053, 0x00281054, 0x00281055, 0x00281101,
    0x00281350, 0x00281352, 0x00283000, 0x00283002, 0x00283006, 0x00283010, 0x00289110, 0x00289132, 0x00289145,
    0x00321030, 0x00321032, 0x00324000, 0x00400316, 0x00408302, 0x00540016, 0x00540220, 0x00540222, 0x00541300,
    0x0062000B, 0x50003000, 0x52009229, 0x52009230, 0x60000010, 0x60020010, 0x60040010, 0x60060010, 0x60080010,
    0x600A0010, 0x600C0010, 0x600E0010, 0x60100010, 0x60120010, 0x60140010, 0x60160010, 0x60180010, 0x601A0010,
    0x601C0010, 0x601E0010
};

struct HeaderFileReader {
    CString path;
    CFile file;
    bool open = false;
    UINT piece = 0;
    bool cutAllowed = true;
    // Where the first piece was cut before what looked like the pixel data element; -1 uncut.
    long cutAt = -1;
    // Left unfilled: each piece is read over it.
    std::unique_ptr<BYTE[]> buffer = std::make_unique_for_overwrite<BYTE[]>(kFirstHeaderPiece);

    ~HeaderFileReader()
    {
        if (open)
            file.Abort();
    }
};

// The first position of the tag's bytes with at least `room` bytes from there to the end; -1.
long FindTagAt(const BYTE* buffer, DWORD length, const BYTE (&tag)[4], DWORD room)
{
    for (DWORD i = 0; i + room <= length; ++i)
        if (buffer[i] == tag[0] && buffer[i + 1] == tag[1] && buffer[i + 2] == tag[2] && buffer[i + 3] == tag[3])
            return static_cast<long>(i);
    return -1;
}

// The first piece: cut before the pixel data element when its tag shows in the first KiB,
// else as large as the later ones.
UINT ReadFirstHeaderPiece(HeaderFileReader* reader, int* isLast)
{
    UINT read = reader->file.Read(reader->buffer.get(), kProbePiece);
    reader->cutAt = reader->cutAllowed ? FindTagAt(reader->buffer.get(), read, kPixelDataTag, kPixelElementHead) : -1;
    if (reader->cutAt >= 0) {
        *isLast = 1;
        return static_cast<UINT>(reader->cutAt) + kPixelElementHead;
    }
    if (read == kProbePiece)
        read += reader->file.Read(reader->buffer.get() + read, kFirstHeaderPiece - read);
    *isLast = read < kFirstHeaderPiece ? 1 : 0;
    return read;
}

MC_STATUS ReadHeaderPiece(char* /*fileName*/, void* userInfo, int* dataSize, void** dataBuffer, int isFirst,
                          int* isLast)
{
    auto* reader = static_cast<HeaderFileReader*>(userInfo);
    if (reader == nullptr || dataSize == nullptr || dataBuffer == nullptr || isLast == nullptr)
        return MC_CANNOT_COMPLY;
    try {
        if (isFirst) {
            if (reader->open)
                reader->file.Close();
            reader->open =
                reader->file.Open(reader->path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary) != FALSE;
        }
        if (!reader->open)
            return MC_CANNOT_COMPLY;
        UINT read = 0;
        if (isFirst) {
            read = ReadFirstHeaderPiece(reader, isLast);
        } else {
            read = reader->file.Read(reader->buffer.get(), kNextHeaderPiece);
            *isLast = read < kNextHeaderPiece ? 1 : 0;
        }
        *dataSize = static_cast<int>(read);
        *dataBuffer = reader->buffer.get();
        // A cut file stays open: the pixel data is located through it.
        if (*isLast != 0 && reader->cutAt < 0) {
            reader->file.Close();
            reader->open = false;
        }
        return MC_NORMAL_COMPLETION;
    } catch (...) {
        // CFile reports a failed read by exception.
    }
    reader->file.Abort();
    reader->open = false;
    return MC_CANNOT_COMPLY;
}

bool NextPiece(Feed* feed, int isFirst, int* dataSize, void** dataBuffer, int* isLast)
{
    if (feed == nullptr || feed->buffer == nullptr)
        return false;
    if (isFirst)
        feed->position = 0;
    const DWORD remaining = feed->length - feed->position;
    const DWORD piece = std::min(remaining, kFeedChunk);
    std::memcpy(feed->staging, feed->buffer + feed->position, piece);
    feed->position += piece;
    *dataBuffer = feed->staging;
    *dataSize = static_cast<int>(piece);
    *isLast = remaining <= kFeedChunk ? 1 : 0;
    return true;
}

MC_STATUS FeedFile(char*, void* userInfo, int* dataSize, void** dataBuffer, int isFirst, int* isLast)
{
    return NextPiece(static_cast<Feed*>(userInfo), isFirst, dataSize, dataBuffer, isLast) ? MC_NORMAL_COMPLETION
                                                                                          : MC_CANNOT_COMPLY;
}

MC_STATUS FeedStream(int, void* userInfo, int isFirst, int* dataSize, void** dataBuffer, int* isLast)
{
    return NextPiece(static_cast<Feed*>(userInfo), isFirst, dataSize, dataBuffer, isLast) ? MC_NORMAL_COMPLETION
                                                                                          : MC_CANNOT_COMPLY;
}

int FindTag(const BYTE* buffer, DWORD length, const BYTE (&tag)[4])
{
    if (buffer == nullptr || length < 8)
        return 0;
    return FindTagAt(buffer, length, tag, 5) >= 0 ? 1 : 0;
}

bool IsMpegOrPdf(CVDataInstanceInfo* instance)
{
    return instance->IsMPEG2DICOM() != 0 || instance->IsEncapsulatedPDF() != 0;
}

int ReadNumber(CDcmObject* header, unsigned long tag)
{
    int value = 0;
    return header->GetValue(tag, &value) == DCM_SUCCESS ? value : 0;
}

DWORD DecodedSize(CDcmObject* header)
{
    const int bits = ReadNumber(header, 0x00280100);
    const LONGLONG size = static_cast<LONGLONG>(bits < 9 ? 1 : 2) * ReadNumber(header, 0x00280010) *
                          ReadNumber(header, 0x00280011) * std::max(1, ReadNumber(header, 0x00280002));
    return size > 0 && size <= 0x7FFFFFFF ? static_cast<DWORD>(size) : 0;
}

bool IsNativeLittleEndian(const CString& syntax)
{
    return syntax == L"1.2.840.10008.1.2" || syntax == L"1.2.840.10008.1.2.1";
}

// Where the pixel data element that begins at position holds its value, and how long the value
// is; false unless it is a pixel data element of defined length.
bool LocatePixelValue(CFile& file, ULONGLONG position, bool explicitVr, ULONGLONG& value, ULONGLONG& length)
{
    BYTE element[12] = {};
    file.Seek(static_cast<LONGLONG>(position), CFile::begin);
    const UINT read = file.Read(element, sizeof element);
    if (read < 8 || element[0] != 0xE0 || element[1] != 0x7F || element[2] != 0x10 || element[3] != 0x00)
        return false;
    auto word = [&](int at) {
        return static_cast<DWORD>(element[at]) | static_cast<DWORD>(element[at + 1]) << 8 |
               static_cast<DWORD>(element[at + 2]) << 16 | static_cast<DWORD>(element[at + 3]) << 24;
    };
    DWORD size = 0;
    if (explicitVr) {
        const bool wordVr = (element[4] == 'O' && (element[5] == 'W' || element[5] == 'B'));
        if (read < 12 || !wordVr)
            return false;
        size = word(8);
        value = position + 12;
    } else {
        size = word(4);
        value = position + 8;
    }
    length = size;
    return size != 0xFFFFFFFF;
}

// Where the one fragment of an encapsulated pixel data element that begins at position lies:
// false unless the element holds an offset table item, one fragment and its end.
bool LocateSingleFragment(CFile& file, ULONGLONG position, ULONGLONG& value, ULONGLONG& length)
{
    auto read = [&file](ULONGLONG at, BYTE* bytes, UINT count) {
        file.Seek(static_cast<LONGLONG>(at), CFile::begin);
        return file.Read(bytes, count) == count;
    };
    auto word = [](const BYTE* at) {
        return static_cast<DWORD>(at[0]) | static_cast<DWORD>(at[1]) << 8 | static_cast<DWORD>(at[2]) << 16 |
               static_cast<DWORD>(at[3]) << 24;
    };
    auto isTag = [](const BYTE* at, BYTE element) {
        return at[0] == 0xFE && at[1] == 0xFF && at[2] == element && at[3] == 0xE0;
    };
    BYTE element[12] = {};
    if (!read(position, element, sizeof element) || element[0] != 0xE0 || element[1] != 0x7F || element[2] != 0x10 ||
        element[3] != 0x00 || element[4] != 'O' || element[5] != 'B' || word(element + 8) != 0xFFFFFFFF)
        return false;
    BYTE item[8] = {};
    ULONGLONG at = position + 12;
    if (!read(at, item, sizeof item) || !isTag(item, 0x00) || word(item + 4) == 0xFFFFFFFF)
        return false;
    at += 8 + word(item + 4); // the offset table
    if (!read(at, item, sizeof item) || !isTag(item, 0x00) || word(item + 4) == 0xFFFFFFFF)
        return false;
    value = at + 8;
    length = word(item + 4);
    BYTE end[8] = {};
    return length > 0 && read(value + length, end, sizeof end) && isTag(end, 0xDD);
}

// A record may hold fewer frame records than its header counts frames: one for each frame the
// file holds, added after the first. The frames are those the parser found the pixel data to
// hold, which also bound the record's frame count.
void EnsureFrameRecords(CVDataInstanceInfo* instance, int frames)
{
    instance->Identity().SetFramesHeld(frames);
    int records = 0;
    while (instance->GetFrameInfo(records) != nullptr)
        ++records;
    for (; records > 0 && records < frames; ++records)
        instance->ViewState().AddFrame4OldDB();
}

} // namespace loaderheader

int CVLoader::HasPixelDataTag(const BYTE* buffer, DWORD length)
{
    static const BYTE kTag[4] = {0xE0, 0x7F, 0x10, 0x00};
    return loaderheader::FindTag(buffer, length, kTag);
}

int CVLoader::HasNumberOfFramesTag(const BYTE* buffer, DWORD length)
{
    static const BYTE kTag[4] = {0x28, 0x00, 0x08, 0x00};
    return loaderheader::FindTag(buffer, length, kTag);
}

std::unique_ptr<CDcmObject> CVLoader::ReadHeaderFromBuffer(const BYTE* buffer, DWORD length, long* position)
{
    CDcmApp* app = loaderheader::DcmApp();
    if (app == nullptr || buffer == nullptr || length == 0)
        return nullptr;
    auto feed = std::make_unique<loaderheader::Feed>();
    feed->buffer = buffer;
    feed->length = length;
    auto header = std::make_unique<CDcmObject>();
    long stop = 0;
    DCMRESULT read = DCM_FAILURE;
    if (length >= 132 && std::memcmp(buffer + 128, "DICM", 4) == 0) {
        if (header->Open(L"test.dcm") == DCM_SUCCESS)
            read = header->ReadFileUptoTag(*app, loaderheader::kBeforePixelData, &stop, feed.get(),
                                           &loaderheader::FeedFile);
    } else if (header->Open(L"test.dcm") == DCM_SUCCESS && header->Create() == DCM_SUCCESS) {
        unsigned long errorTag = 0;
        read = header->ReadStream2(0x80000, loaderheader::kBeforePixelData, static_cast<TRANSFER_SYNTAX>(100),
                                   &errorTag, &stop, feed.get(), &loaderheader::FeedStream);
    }
    if (read != DCM_SUCCESS)
        return nullptr;
    if (position != nullptr)
        *position = stop;
    return header;
}

void CVLoader::StoreHeader(CLImage* image, std::unique_ptr<CDcmObject> header)
{
    image->SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::move(header)));
}

void CVLoader::EnsureFrameData(CVDataInstanceInfo* instance, CLImage* image)
{
    EnsureFrameData(instance, image, kDecodedSizeUnread);
}

void CVLoader::EnsureFrameData(CVDataInstanceInfo* instance, CLImage* image, LONGLONG headerDecodedSize)
{
    if (instance == nullptr || image == nullptr)
        return;
    const int location = instance->GetLocationID();
    const SIZE size = instance->GetImageSize();
    LONGLONG decoded = static_cast<LONGLONG>(instance->GetBitsAllocated() < 9 ? 1 : 2) *
                       std::max(instance->GetSamplePerPixel(), 1) * std::max<LONG>(size.cx, 0) *
                       std::max<LONG>(size.cy, 0);
    if (decoded == 0 && headerDecodedSize != kDecodedSizeUnread) {
        decoded = headerDecodedSize;
    } else if (decoded == 0) {
        if (CDcmObject* header = image->GetDcmObject())
            decoded = loaderheader::DecodedSize(header);
    }
    const CVDataStudyInfo* study = instance->GetParentStudyInfo();
    for (int f = 0; f < instance->GetFrameCount(); ++f) {
        CVDataFrameInfo* frame = instance->GetFrameInfo(f);
        if (frame == nullptr)
            continue;
        if (f >= image->GetFrameDataCount()) {
            auto data = std::make_unique<CLData>(CString(L"CVDataInstanceInfo"));
            CString key;
            key.Format(L"%s_%s_%d", study != nullptr ? study->GetStudyUID().GetString() : L"",
                       instance->GetSOPInstanceUID().GetString(), f);
            data->SetDataKey(key);
            image->AddFrameData(std::move(data), 0);
        }
        CLData* data = image->LockFrameData(f);
        if (data->m_pPixels == nullptr && data->m_pSecondBuffer == nullptr && data->m_bSwappedOut == 0) {
            if (data->m_nPixelLength == 0 && decoded > 0 && decoded <= 0x7FFFFFFF)
                data->m_nPixelLength = static_cast<DWORD>(decoded);
            const DWORD raw = frame->GetFrameSize(location);
            if (raw != 0 && data->m_nRawSize == 0) {
                data->m_nRawSize = raw;
                data->m_nSecondBufferLength = raw;
                data->m_nFrameOffset = frame->GetFrameOffset(location);
            }
        }
        image->UnlockFrameData(f);
    }
}

void CVLoader::BeginHeaderReadAhead(const std::vector<CString>& paths)
{
    EndHeaderReadAhead();
    EndIdleReadAhead();
    CDcmApp* app = loaderheader::DcmApp();
    if (app == nullptr || paths.empty())
        return;
    // The build waits for a header with the message loop running (a file of a million elements
    // takes seconds to read): the windows repaint and answer meanwhile, and a close of the main
    // window meanwhile gives the wait up.
    auto waiter = [cancels = UiWaitCancelCount()] {
        PauseWhileUiRuns(loaderheader::kHeaderWaitStepMs);
        return UiWaitCancelCount() == cancels;
    };
    auto ahead = std::make_shared<CVHeaderReadAhead>(
        paths, [app](const CString& path) { return ReadLocalHeader(app, path); }, CVHeaderReadAhead::ThreadCount(),
        std::move(waiter));
    const std::lock_guard<std::mutex> hold(m_readAheadLock);
    m_readAhead = std::move(ahead);
}

void CVLoader::EndHeaderReadAhead()
{
    std::shared_ptr<CVHeaderReadAhead> ended;
    {
        const std::lock_guard<std::mutex> hold(m_readAheadLock);
        ended.swap(m_readAhead);
    }
    if (!ended)
        return;
    // Stopped here, outside the lock; its idle threads keep their heap areas until the next
    // read-ahead, so that the threads the load starts meanwhile take areas of their own.
    ended->Stop();
    const std::lock_guard<std::mutex> hold(m_readAheadLock);
    std::swap(m_idleReadAhead, ended);
}

void CVLoader::EndIdleReadAhead()
{
    std::shared_ptr<CVHeaderReadAhead> idle;
    {
        const std::lock_guard<std::mutex> hold(m_readAheadLock);
        idle.swap(m_idleReadAhead);
    }
    // Its threads are joined here, outside the lock, unless a header read holds it still.
}

std::shared_ptr<CVHeaderReadAhead> CVLoader::HeaderReadAhead() const
{
    const std::lock_guard<std::mutex> hold(m_readAheadLock);
    return m_readAhead;
}

int CVLoader::LoadHeader(CVDataInstanceInfo* instance, int kind, CDcmObject** out, CLImage* image)
{
    if (instance == nullptr || image == nullptr)
        return 0;
    if (CDcmObject* existing = image->GetDcmObject()) {
        ZeltoTraceEx(L"[ CVLoader ] HEADER already exists! [uid:%s]", instance->GetSOPInstanceUID().GetString());
        if (out != nullptr)
            *out = existing;
        return 1;
    }
    const int type = GetRetrieveType(instance);
    if (type == kNoLocation) {
        ZeltoTraceEx(L"[ CVLoader ] HEADER retrieve Failure! - File location Error [uid:%s]",
                     instance->GetSOPInstanceUID().GetString());
        return 0;
    }
    if (type == kShareFile || type == kWebFile)
        return LoadRemoteHeader(instance, kind, type, out, image);
    return LoadLocalHeader(instance, kind, type, out, image);
}

std::unique_ptr<CVLocalHeader> CVLoader::ReadLocalHeader(CDcmApp* app, const CString& path)
{
    if (app == nullptr || path.IsEmpty())
        return nullptr;
    auto read = std::make_unique<CVLocalHeader>();
    long stop = 0;
    loaderheader::HeaderFileReader reader;
    reader.path = path;
    auto readHeader = [&]() {
        auto object = std::make_unique<CDcmObject>();
        stop = 0;
        const bool done =
            object->Open(path) == DCM_SUCCESS &&
            object->ReadFileHeaderUptoTag(*app, loaderheader::kBeforePixelData, &stop, &reader,
                                          loaderheader::ReadHeaderPiece, loaderheader::kRecordTags,
                                          static_cast<int>(std::size(loaderheader::kRecordTags))) == DCM_SUCCESS &&
            stop > 0;
        return done ? std::move(object) : std::unique_ptr<CDcmObject>();
    };
    std::unique_ptr<CDcmObject> header = readHeader();
    // A cut that the parser did not stop at fell inside the header.
    if (reader.cutAt >= 0 && (!header || stop != reader.cutAt)) {
        reader.cutAllowed = false;
        header = readHeader();
    }
    if (!header)
        return read;
    CString syntax;
    if (header->GetValue(0x00020010, syntax) != DCM_SUCCESS)
        return read;
    syntax.Trim();
    const bool native = loaderheader::IsNativeLittleEndian(syntax);
    const int bits = loaderheader::ReadNumber(header.get(), 0x00280100);
    const DWORD decodedSize = loaderheader::DecodedSize(header.get());
    DWORD frameSize = decodedSize;
    const int frames = std::max(1, loaderheader::ReadNumber(header.get(), 0x00280008));
    // A count that is no number is the parser's to replace by the frames the pixel data holds.
    int parsed = 0;
    CString count;
    if (header->GetValue(0x00280008, &parsed) != DCM_SUCCESS && header->GetValue(0x00280008, count) == DCM_SUCCESS &&
        !count.Trim().IsEmpty())
        return read;
    // Bit-packed, 32-bit samples, several compressed frames and odd layouts are the parser's.
    const bool compressed = !native && frames == 1 && syntax != L"1.2.840.10008.1.2.2" &&
                            syntax.Find(L"1.2.840.10008.1.2.") == 0 && syntax != L"1.2.840.10008.1.2.1.99";
    if ((native && (frameSize == 0 || (bits != 8 && bits != 16))) || (!native && !compressed))
        return read;
    ULONGLONG value = 0;
    ULONGLONG length = 0;
    try {
        // The parser's reader still holds the file open where the header ended before its end.
        CFile opened;
        if (!reader.open && !opened.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
            return read;
        CFile& file = reader.open ? reader.file : opened;
        const bool located =
            native ? loaderheader::LocatePixelValue(file, static_cast<ULONGLONG>(stop),
                                                    syntax == L"1.2.840.10008.1.2.1", value, length)
                   : loaderheader::LocateSingleFragment(file, static_cast<ULONGLONG>(stop), value, length);
        if (compressed)
            frameSize = static_cast<DWORD>(std::min<ULONGLONG>(length, 0xFFFFFFFFull));
        // A value that the file does not hold whole is the parser's to judge.
        if (!located || value + length > file.GetLength() || static_cast<ULONGLONG>(frames) * frameSize > length ||
            value + length > 0xFFFFFFFFull)
            return read;
    } catch (...) {
        return read;
    }
    read->header = std::move(header);
    read->laidOut = true;
    read->frames = frames;
    read->frameSize = frameSize;
    read->value = value;
    read->decodedSize = decodedSize;
    return read;
}

bool CVLoader::LoadLocalNativeHeader(CVDataInstanceInfo* instance, const CString& path, CLImage* image)
{
    std::unique_ptr<CVLocalHeader> read;
    if (const std::shared_ptr<CVHeaderReadAhead> ahead = HeaderReadAhead())
        read = ahead->Take(path);
    if (!read)
        read = ReadLocalHeader(loaderheader::DcmApp(), path);
    if (!read || !read->laidOut)
        return false;
    const int location = instance->GetLocationID();
    loaderheader::EnsureFrameRecords(instance, read->frames);
    for (int f = 0; f < instance->GetFrameCount() && f < read->frames; ++f) {
        CVDataFrameInfo* frame = instance->GetFrameInfo(f);
        if (frame == nullptr)
            continue;
        frame->SetFrameOffset(static_cast<DWORD>(read->value + static_cast<ULONGLONG>(f) * read->frameSize), location);
        frame->SetFrameSize(read->frameSize, location);
    }
    StoreHeader(image, std::move(read->header));
    EnsureFrameData(instance, image, read->decodedSize);
    return true;
}

int CVLoader::LoadLocalHeader(CVDataInstanceInfo* instance, int kind, int type, CDcmObject** out, CLImage* image)
{
    const int location = instance->GetLocationID();
    const CString path = type == kLocalFile ? instance->GetFileLocation(location) : instance->Identity().GetLocalPath();
    ZeltoTraceEx(L"[ CVLoader ] HEADER Retrieving... [Path:%s][uid:%s]", path.GetString(),
                 instance->GetSOPInstanceUID().GetString());
    // Native pixels and a frame in one fragment need no frame table: the header alone is read,
    // not the whole file.
    if (LoadLocalNativeHeader(instance, path, image)) {
        if (out != nullptr)
            *out = image->GetDcmObject();
        ZeltoTraceEx(L"[ CVLoader ] HEADER retrieve Success!");
        return 1;
    }
    // The open the read-ahead serves was given up: its files are not read here instead.
    if (const std::shared_ptr<CVHeaderReadAhead> ahead = HeaderReadAhead(); ahead && ahead->Cancelled()) {
        ZeltoTraceEx(L"[ CVLoader ] HEADER retrieve given up with the open [Path:%s]", path.GetString());
        return 0;
    }
    CDcmApp* app = loaderheader::DcmApp();
    CxDcmParser parser;
    if (app == nullptr || path.IsEmpty() || parser.Initialize(app, path, 0) != DTM_SUCCESS ||
        parser.GetHeader() == nullptr) {
        instance->Locations().NextLocationID();
        if (instance->IsHSMVolumeLocation() != 0) {
            ZeltoTraceEx(L"[ CVLoader ] HEADER retrieve Failure! - Stop retrieve - this instance is HSM");
            return 0;
        }
        ZeltoTraceEx(L"[ CVLoader ] HEADER retrieve Failure! - Retry as file not found");
        return LoadHeader(instance, kind, out, image);
    }
    loaderheader::EnsureFrameRecords(instance, parser.GetFrameCount());
    for (int f = 0; f < instance->GetFrameCount() && f < parser.GetFrameCount(); ++f) {
        DWORD offset = 0;
        DWORD size = 0;
        try {
            if (parser.GetAFrameOffsetSize(f, offset, size) != DTM_SUCCESS)
                continue;
        } catch (...) {
            ZeltoTraceEx(L"[ CVLoader ] @ LoadHeader - Safe exception (GetAFrameOffsetSize)");
            continue;
        }
        CVDataFrameInfo* frame = instance->GetFrameInfo(f);
        if (frame == nullptr)
            continue;
        frame->SetFrameOffset(offset, location);
        frame->SetFrameSize(size, location);
    }
    auto copy = std::make_unique<CDcmObject>();
    if (parser.GetHeader()->Duplicate(copy.get(), *app) != DCM_SUCCESS)
        return 0;
    StoreHeader(image, std::move(copy));
    EnsureFrameData(instance, image);
    if (out != nullptr)
        *out = image->GetDcmObject();
    ZeltoTraceEx(L"[ CVLoader ] HEADER retrieve Success!");
    return 1;
}

int CVLoader::LoadRemoteHeader(CVDataInstanceInfo* instance, int kind, int type, CDcmObject** out, CLImage* image)
{
    CString host;
    CString path;
    GetFilePath(instance, host, path);
    const int location = instance->GetLocationID();
    CVDataFrameInfo* first = instance->GetFrameInfo(0);
    const bool offsetKnown = first != nullptr && first->GetFrameOffset(location) != 0;
    CString user;
    CString password;
    instance->Locations().GetVolLogin(location, user, password);
    CVLoaderRetriever* retriever = CVLoaderRetriever::GetRetriever();
    DWORD size = 0;
    bool framesTest = false;
    bool framesFound = false;
    for (int round = 0; round < 4096; ++round) {
        LPCWSTR suffix = L"";
        if (kind == LTT_HEADER) {
            if (offsetKnown) {
                size = first->GetFrameOffset(location);
                suffix = L" - Header size";
            } else {
                size += loaderheader::kHeaderStep;
                suffix = L" - +4KB size";
            }
        } else {
            framesTest = round == 0 || framesTest;
            if (instance->GetFrameCount() > 1 || first == nullptr) {
                size = 0;
                suffix = L" - Full Size";
            } else if (IsFastLoading() != 0 && !offsetKnown) {
                size += loaderheader::kHeaderStep;
                suffix = L" - +4KB size by FastLumeq";
            }
        }
        if (framesFound)
            size = 0;
        ZeltoTraceEx(L"[ CVLoader ] HEADER Retrieving... [URL:%s%s][Size:%d][Type:%s][LocationID:%d]", host.GetString(),
                     path.GetString(), static_cast<int>(size), suffix, location);
        BYTE* buffer = nullptr;
        DWORD received = 0;
        DWORD total = 0;
        int result = LRS_ERROR;
        if (type == kShareFile) {
            result =
                retriever->GetNFSFile(host, path, 0, size == 0 ? 0 : size - 1, 0, &buffer, &received, user, password);
        } else {
            result =
                retriever->GetHttpFile(host + path, 0, size == 0 ? 0 : size - 1, 0, &buffer, &received, user, password);
            ZeltoTraceEx(L"[ CVLoader ] HEADER Retrieved... [URL:%s%s][Size:%d][Status:%d]", host.GetString(),
                         path.GetString(), static_cast<int>(received), result);
            if (result == LRS_SUCCESS &&
                retriever->GetFileSizeWinHTTP(host + path, &total, user, password) != LRS_SUCCESS)
                total = 0;
        }
        ZeltoTraceEx(L"[ CVLoader ] HEADER Analyze... [Size:%d][Status:%d]", static_cast<int>(received), result);
        if (result != LRS_SUCCESS) {
            if (buffer != nullptr)
                VirtualFree(buffer, 0, MEM_RELEASE);
            instance->Locations().NextLocationID();
            if (instance->IsHSMVolumeLocation() != 0) {
                ZeltoTraceEx(L"[ CVLoader ] HEADER retrieve Failure! - Stop retrieve. this instatnce is HSM");
                return 0;
            }
            ZeltoTraceEx(L"[ CVLoader ] HEADER retrieve Failure! - Retry as file not found");
            return LoadHeader(instance, kind, out, image);
        }
        const int pixels = HasPixelDataTag(buffer, received);
        ZeltoTraceEx(L"[ CVLoader ] HasPixelDataTag... [%d]", pixels);
        int frames = 0;
        if (!loaderheader::IsMpegOrPdf(instance)) {
            frames = HasNumberOfFramesTag(buffer, received);
            ZeltoTraceEx(L"[ CVLoader ] HasNumberOfFrameTag... [%d]", frames);
        }
        const bool incomplete =
            (received >= size && size != 0 && pixels == 0) || (framesTest && frames != 0 && size != 0);
        if (incomplete) {
            VirtualFree(buffer, 0, MEM_RELEASE);
            if (!offsetKnown && received >= size) {
                ZeltoTraceEx(L"[ CVLoader ] HEADER partially retrieved! - Retry with increased size [curr:%d]",
                             static_cast<int>(size));
                if (frames != 0 && framesTest) {
                    framesFound = true;
                    framesTest = false;
                }
                continue;
            }
            ZeltoTraceEx(L"[ CVLoader ] HEADER retrieve Failure! [Size:%d]", static_cast<int>(size));
            return 0;
        }
        if (!offsetKnown && instance->GetFrameCount() == 1 && total > received) {
            auto* whole = static_cast<BYTE*>(VirtualAlloc(nullptr, total, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
            if (whole == nullptr) {
                ZeltoTraceEx(L"[ CVLoader ] HEADER process error - Not enough memory!");
            } else {
                std::memcpy(whole, buffer, received);
                VirtualFree(buffer, 0, MEM_RELEASE);
                buffer = whole;
            }
        }
        CDcmObject* header = StoreHeaderFromBuffer(instance, kind, buffer, received, image);
        VirtualFree(buffer, 0, MEM_RELEASE);
        if (out != nullptr)
            *out = header;
        ZeltoTraceEx(header != nullptr ? L"[ CVLoader ] HEADER retrieve Success! [Size:%d]"
                                       : L"[ CVLoader ] HEADER parse failure! [Size:%d]",
                     static_cast<int>(received));
        return header != nullptr ? 1 : 0;
    }
    return 0;
}

CDcmObject* CVLoader::StoreHeaderFromBuffer(CVDataInstanceInfo* instance, int kind, const BYTE* buffer, DWORD length,
                                            CLImage* image)
{
    long position = 0;
    std::unique_ptr<CDcmObject> header = ReadHeaderFromBuffer(buffer, length, &position);
    if (header == nullptr) {
        // A record without an object, so that the image's header query answers null.
        image->SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::unique_ptr<CDcmObject>()));
        return nullptr;
    }
    if (kind != LTT_HEADER) {
        const bool part10 = length >= 132 && std::memcmp(buffer + 128, "DICM", 4) == 0;
        if (part10) {
            FillFrameInfo(header.get(), instance, buffer, length, static_cast<DWORD>(std::max(0L, position)), image);
        } else {
            // A bare data set: the first frame follows the pixel data element's header.
            const LONGLONG offset = static_cast<LONGLONG>(position) + 28;
            const LONGLONG size = static_cast<LONGLONG>(length) - position - 36;
            CVDataFrameInfo* first = instance->GetFrameInfo(0);
            if (first != nullptr && size > 0 && offset + size <= length) {
                const int location = instance->GetLocationID();
                first->SetFrameOffset(static_cast<DWORD>(offset), location);
                first->SetFrameSize(static_cast<DWORD>(size), location);
                EnsureFrameData(instance, image);
                CLData* data = image->LockFrameData(0);
                data->m_nFrameOffset = static_cast<DWORD>(offset);
                data->m_nRawSize = static_cast<DWORD>(size);
                data->m_nPixelLength = loaderheader::DecodedSize(header.get());
                if (data->m_pSecondBuffer == nullptr)
                    data->m_nSecondBufferLength = data->m_nRawSize;
                image->UnlockFrameData(0);
            }
            // A negative or oversized first frame leaves the frame without bytes to fetch.
        }
    }
    StoreHeader(image, std::move(header));
    return image->GetDcmObject();
}

int CVLoader::FillFrameInfo(CDcmObject* header, CVDataInstanceInfo* instance, const BYTE* buffer, DWORD length,
                            DWORD position, CLImage* image)
{
    CDcmApp* app = loaderheader::DcmApp();
    if (header == nullptr || app == nullptr)
        return 0;
    CDcmObject duplicate;
    if (header->Duplicate(&duplicate, *app) != DCM_SUCCESS)
        return 0;
    CxDcmParser parser;
    ZeltoTraceEx(L"[ CVLoader ] @ FillFrameInfo - (%d, %d)", static_cast<int>(length), static_cast<int>(position));
    try {
        parser.Initialize(app, &duplicate, const_cast<BYTE*>(buffer), length, position);
    } catch (...) {
        ZeltoTraceEx(L"[ CVLoader ] @ FillFrameInfo - Safe exception Initialize");
    }
    loaderheader::EnsureFrameRecords(instance, parser.GetFrameCount());
    const int rows = loaderheader::ReadNumber(header, 0x00280010);
    const int columns = loaderheader::ReadNumber(header, 0x00280011);
    instance->Identity().SetImageSize(SIZE{columns, rows});
    const DWORD decoded = loaderheader::DecodedSize(header);
    double thickness = 0.0;
    if (header->GetValue(0x00180050, &thickness) != DCM_SUCCESS)
        thickness = 0.0;
    const int location = instance->GetLocationID();
    CString syntax;
    if (header->GetValue(0x00020010, syntax) == DCM_SUCCESS && !syntax.Trim().IsEmpty())
        instance->Locations().ModifyTransferSyntax(location, syntax.Trim());
    EnsureFrameData(instance, image);
    for (int f = 0; f < instance->GetFrameCount() && f < parser.GetFrameCount(); ++f) {
        DWORD offset = 0;
        DWORD size = 0;
        try {
            if (parser.GetAFrameOffsetSize(f, offset, size) != DTM_SUCCESS)
                continue;
        } catch (...) {
            ZeltoTraceEx(L"[ CVLoader ] @ FillFrameInfo - Safe exception (GetAFrameOffsetSize)");
            continue;
        }
        // Sizes from the file are checked against what was received.
        if (size == 0 || static_cast<ULONGLONG>(offset) + size > length)
            continue;
        CVDataFrameInfo* frame = instance->GetFrameInfo(f);
        if (frame == nullptr)
            continue;
        frame->SetDownloadedOffset(0);
        frame->SetFrameOffset(offset, location);
        frame->SetFrameSize(size, location);
        frame->SetSliceThickness(thickness);
        CLData* data = image->LockFrameData(f);
        const bool hadBuffer = data->m_pPixels != nullptr || data->m_pSecondBuffer != nullptr;
        if (hadBuffer)
            m_pMemoryManager->FreeFrameData(data);
        data->m_nFrameOffset = offset;
        data->m_nRawSize = size;
        data->m_nSecondBufferLength = size;
        data->m_nPixelLength = decoded;
        data->m_nRawFilled = 0;
        if (hadBuffer)
            AllocateFrame(data, frame, image, 1);
        image->UnlockFrameData(f);
    }
    return 1;
}
