#include "Ostrel/xDcmParser.h"

#include "Ostrel/DcmLUT.h"
#include "Ostrel/DcmTags.h"
#include "Ostrel/xDcmWrites.h"
#include "Ostrel/xImageProcessor.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DataWrapper.h"
#include "Ambrel/DcmObject.h"

#include "base/DebugOutput.h"
#include "base/File.h"
#include "base/FileException.h"
#include "base/VirtualMemory.h"
#include "codecs/Inflate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr unsigned long kTagGroup0008 = 0x00080000UL;
constexpr unsigned long kTagBeforePixelData = 0x7FE0000FUL;
constexpr unsigned long kTagEndOfDataSet = 0xFFFCFFFCUL;
namespace tag = ostrel::tag;

constexpr DWORD kPart10Minimum = 132;
// No real frame decodes to more; a damaged Rows or Columns of encapsulated data must not make
// the decoder ask for tens of gigabytes.
constexpr ULONGLONG kMaxDecodedFrameBytes = 1ULL << 30;
constexpr DWORD kReadBlock = 16384;
// A headerless data set is sought at most this many times after the first attempt: each
// attempt may parse far into the file, so an unbounded byte-by-byte search would take time
// quadratic in the file size on a file that holds no data set.
constexpr int kMaxHeaderlessRetries = 256;

void Trace(const wchar_t* text) { OutputDebugString(text); }

// Hands the file buffer to the toolkit in blocks of at most 16384 bytes, from `start`.
struct BufferFeed {
    const BYTE* data = nullptr;
    DWORD size = 0;
    DWORD start = 0;
    DWORD position = 0;

    void Next(int isFirst, int* dataSize, void** dataBuffer, int* isLast)
    {
        if (isFirst != 0) {
            position = start;
        }
        const DWORD remaining = size - std::min(position, size);
        const DWORD n = std::min(remaining, kReadBlock);
        *dataBuffer = const_cast<BYTE*>(data + position);
        *dataSize = static_cast<int>(n);
        *isLast = remaining <= kReadBlock ? 1 : 0;
        position += n;
    }
};

MC_STATUS FeedFile(char* /*fileName*/, void* userInfo, int* dataSize, void** dataBuffer, int isFirst, int* isLast)
{
    static_cast<BufferFeed*>(userInfo)->Next(isFirst, dataSize, dataBuffer, isLast);
    return MC_NORMAL_COMPLETION;
}

MC_STATUS FeedStream(int /*msgId*/, void* userInfo, int isFirst, int* dataSize, void** dataBuffer, int* isLast)
{
    static_cast<BufferFeed*>(userInfo)->Next(isFirst, dataSize, dataBuffer, isLast);
    return MC_NORMAL_COMPLETION;
}

// The extraction of one frame: which frame, what has been seen of it, and where it goes.
struct FrameExtraction {
    int target = 1;  // frame number as the splitter counts them, from 1
    const BYTE* base = nullptr;  // file buffer, for offsets
    DWORD baseSize = 0;
    std::vector<BYTE>* destination = nullptr;
    DWORD offset = 0;
    bool firstByteSeen = false;
    bool outsideBuffer = false;
    DWORD size = 0;
    bool done = false;
    bool allFrames = false;  // collect the whole value, whatever frames the splitter counts
    // Every frame's span in one walk, in place of one frame's bytes.
    std::vector<CxDcmParser::FrameSpan>* spans = nullptr;

    DCMRESULT Span(int frame, int length, const void* data)
    {
        if (frame < 1 || length <= 0 || data == nullptr)
            return DCM_SUCCESS;
        const BYTE* bytes = static_cast<const BYTE*>(data);
        if (bytes < base || bytes >= base + baseSize) {
            outsideBuffer = true;
            return DCM_FAILURE;
        }
        if (spans->size() < static_cast<size_t>(frame))
            spans->resize(static_cast<size_t>(frame));
        CxDcmParser::FrameSpan& span = (*spans)[static_cast<size_t>(frame) - 1];
        const DWORD at = static_cast<DWORD>(bytes - base);
        if (span.size == 0)
            span.offset = at;
        else if (at != span.offset + span.size)
            span.contiguous = false;
        span.size += static_cast<DWORD>(length);
        return DCM_SUCCESS;
    }

    // One event of the splitter; 0 stops the walk once the frame is complete.
    DCMRESULT Event(int frame, int length, const void* data, int end)
    {
        if (spans != nullptr)
            return Span(frame, length, data);
        if (allFrames) {
            if (length > 0 && data != nullptr) {
                const BYTE* bytes = static_cast<const BYTE*>(data);
                destination->insert(destination->end(), bytes, bytes + length);
            }
            return DCM_SUCCESS;
        }
        if (frame > target) {
            done = true;
            return DCM_FAILURE;
        }
        if (frame == target && length > 0 && data != nullptr) {
            const BYTE* bytes = static_cast<const BYTE*>(data);
            if (!firstByteSeen && base != nullptr) {
                if (bytes < base || bytes >= base + baseSize) {
                    outsideBuffer = true;
                    return DCM_FAILURE;
                }
                offset = static_cast<DWORD>(bytes - base);
                firstByteSeen = true;
            }
            size += static_cast<DWORD>(length);
            if (destination != nullptr) {
                destination->insert(destination->end(), bytes, bytes + length);
            }
        }
        if (end != 0 && frame == target) {
            done = true;
            return end == 1 ? DCM_FAILURE : DCM_SUCCESS;
        }
        return DCM_SUCCESS;
    }
};

DCMRESULT OnFrame(int frame, int length, void* data, int /*begin*/, int end, void* userData)
{
    auto* wrapper = static_cast<DataWrapper*>(userData);
    return static_cast<FrameExtraction*>(wrapper->pUserData)->Event(frame, length, data, end);
}

DCMRESULT OnObjectFrame(int /*msgId*/, unsigned long /*tag*/, void* userData, int frame, int length, void* data,
                        int /*begin*/, int end)
{
    return static_cast<FrameExtraction*>(userData)->Event(frame, length, data, end);
}

// Hands the encapsulated value from valueStart to the end of the buffer to the object
// layer's frame splitter, piece by piece, until the extraction has its frame.
bool WalkItems(CDcmObject* object, const BYTE* buffer, DWORD size, DWORD valueStart, FrameExtraction& extraction)
{
    constexpr DWORD kPiece = 1U << 20;
    DataWrapper wrapper(&extraction, object);
    void* cursor = nullptr;
    for (DWORD at = valueStart; at < size;) {
        const DWORD n = std::min(kPiece, size - at);
        const int first = at == valueStart ? 1 : 0;
        const int last = at + n >= size ? 1 : 0;
        const DCMRESULT result = object->GetValueEx(&cursor, static_cast<int>(n), const_cast<BYTE*>(buffer + at), first,
                                                    last, 0, &wrapper, OnFrame);
        at += n;
        // The splitter frees its context when it fails or reaches the end of the value.
        if (result != DCM_SUCCESS) {
            return extraction.done && !extraction.outsideBuffer;
        }
        if (cursor == nullptr) {
            return !extraction.outsideBuffer;
        }
    }
    return !extraction.outsideBuffer;
}

bool ReadIntTo(CDcmObject* object, unsigned long tag, int& value)
{
    return object->GetValue(tag, &value) == DCM_SUCCESS;
}

// The numbers of a multi-valued decimal attribute; a single value holding several numbers
// separated by backslashes is split the same way.
std::vector<double> ReadNumbers(CDcmObject* object, unsigned long tag)
{
    std::vector<double> numbers;
    CString text;
    if (object->GetValue(tag, text) != DCM_SUCCESS) {
        return numbers;
    }
    std::vector<CString> values{text};
    while (object->GetNextValue(tag, text) == DCM_SUCCESS) {
        values.push_back(text);
    }
    for (const CString& value : values) {
        int start = 0;
        for (CString token = value.Tokenize(L"\\", start); start >= 0; token = value.Tokenize(L"\\", start)) {
            double number = 0.0;
            if (std::swscanf(token.GetString(), L"%lf", &number) == 1) {
                numbers.push_back(number);
            }
        }
    }
    return numbers;
}

// Axis (0 x, 1 y, 2 z) of the largest component: a tie between x and y goes to y, z wins only
// when strictly larger.
int MainAxis(double x, double y, double z)
{
    int axis = std::fabs(y) >= std::fabs(x) ? 1 : 0;
    if (std::fabs(z) > std::max(std::fabs(x), std::fabs(y))) {
        axis = 2;
    }
    return axis;
}

WORD ReadWordLE(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

DWORD ReadDwordLE(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

// Two bytes that spell one of the value representations listed in names (pairs of letters).
bool IsOneOf(const BYTE* p, std::string_view names)
{
    for (size_t i = 0; i + 1 < names.size(); i += 2) {
        if (p[0] == static_cast<BYTE>(names[i]) && p[1] == static_cast<BYTE>(names[i + 1])) {
            return true;
        }
    }
    return false;
}

// A value representation of PS3.5 6.2.
bool IsVrName(const BYTE* p)
{
    return IsOneOf(p, "AEASATCSDADSDTFLFDISLOLTOBODOFOLOVOWPNSHSLSQSSSTSVTMUCUIULUNURUSUTUV");
}

// The encoding of a data set without file meta, read from its first element as other readers
// do: a value representation after the tag means explicit VR, a group of 0002 or 0008 that
// reads in big-endian order means big endian.
TRANSFER_SYNTAX HeaderlessSyntax(const BYTE* data, DWORD size, DWORD at)
{
    if (size < 8 || at > size - 8 || !IsVrName(data + at + 4)) {
        return IMPLICIT_LITTLE_ENDIAN;
    }
    const bool big = data[at] == 0x00 && (data[at + 1] == 0x02 || data[at + 1] == 0x08);
    return big ? EXPLICIT_BIG_ENDIAN : EXPLICIT_LITTLE_ENDIAN;
}

// Could a headerless data set start here: an element of group 0002 or 0008, in explicit VR or
// in implicit VR with a value that fits in the buffer.
bool PlausibleDataSetStart(const BYTE* data, DWORD size, DWORD at)
{
    if (size < 8 || at > size - 8) {
        return false;
    }
    const WORD group = ReadWordLE(data + at);
    const WORD bigGroup = static_cast<WORD>((data[at] << 8) | data[at + 1]);
    const auto known = [](WORD g) { return g == 0x0002 || g == 0x0008; };
    if (IsVrName(data + at + 4)) {
        return known(group) || known(bigGroup);
    }
    if (!known(group)) {
        return false;
    }
    const DWORD length = ReadDwordLE(data + at + 4);
    return length == 0xFFFFFFFFU || static_cast<ULONGLONG>(at) + 8 + length <= size;
}

// Pixel Data in explicit VR: OB, OW or UN with two reserved bytes. In implicit VR these bytes
// are the low half of the value length, which would be odd and so cannot be.
bool HasExplicitPixelVr(const BYTE* tag)
{
    const bool vr = (tag[4] == 'O' && (tag[5] == 'B' || tag[5] == 'W')) || (tag[4] == 'U' && tag[5] == 'N');
    return vr && tag[6] == 0 && tag[7] == 0;
}

// Offset of the first data set byte after the file meta of a Part 10 buffer (group 0002 in
// explicit VR little endian after the preamble); 0 when the meta runs past the buffer. The
// meta's Transfer Syntax UID goes to syntaxUid when asked for.
DWORD DataSetStart(const BYTE* data, DWORD size, CString* syntaxUid = nullptr)
{
    DWORD at = kPart10Minimum;
    while (at <= size - std::min<DWORD>(size, 8) && ReadWordLE(data + at) == 0x0002) {
        // The value representations with a reserved word and a 32-bit length (PS3.5 7.1.2).
        const bool longForm = IsOneOf(data + at + 4, "OBODOFOLOVOWSQSVUCUNURUTUV");
        ULONGLONG next = 0;
        if (longForm) {
            if (size - at < 12) {
                return 0;
            }
            next = static_cast<ULONGLONG>(at) + 12 + ReadDwordLE(data + at + 8);
        } else {
            next = static_cast<ULONGLONG>(at) + 8 + ReadWordLE(data + at + 6);
        }
        if (next > size) {
            return 0;
        }
        if (syntaxUid != nullptr && !longForm && ReadWordLE(data + at + 2) == 0x0010) {
            const std::string text(reinterpret_cast<const char*>(data + at + 8), ReadWordLE(data + at + 6));
            *syntaxUid = CString(text.c_str()).Trim();
        }
        at = static_cast<DWORD>(next);
    }
    return at;
}

// Native syntaxes, with the deflated one: its data set is inflated when the file is read.
bool IsNativeSyntax(int ts)
{
    return DtsIsNative(ts) || ts == DTS_DEFLATED_EXPLICIT_VR_LITTLE_ENDIAN;
}

// Moves the bits of a 1-bit frame that starts `shift` bits into its first byte to bit 0.
void AlignBits(std::vector<BYTE>& bytes, int shift)
{
    if (shift == 0 || bytes.empty()) {
        return;
    }
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        bytes[i] = static_cast<BYTE>((bytes[i] >> shift) | (bytes[i + 1] << (8 - shift)));
    }
    bytes.back() = static_cast<BYTE>(bytes.back() >> shift);
}

struct BufferDeleter {
    void operator()(BYTE* p) const { VirtualFree(p, 0, MEM_RELEASE); }
};

// The checks before any frame is read: an object, a frame it holds, a transfer syntax.
DCM_TOOLS_MESSAGE FrameSyntax(CDcmObject* object, int frameCount, int frame, TRANSFER_SYNTAX& syntax)
{
    if (object == nullptr) {
        return DTM_ERROR_FAILED_TO_PARSE_DICOM;
    }
    if (frame < 0 || frame >= frameCount) {
        return DTM_ERROR_INVALID_FRAME_INDEX;
    }
    return object->GetTransferSyntax(&syntax) == DCM_SUCCESS ? DTM_SUCCESS : DTM_ERROR_FAILED_TO_PARSE_DICOM;
}

// A frame handed out to the parser's caller, who frees it with delete[].
BYTE* NewCopy(const BYTE* source, DWORD length)
{
    BYTE* copy = new BYTE[length];
    std::memcpy(copy, source, length);
    return copy;
}

}  // namespace

// The attributes that locating and decoding a frame need.
struct CxDcmParser::ImageAttributes {
    int rows = 0;
    int columns = 0;
    int bitsAllocated = 0;
    int samplesPerPixel = 1;
    int pixelRepresentation = 0;
    int planarConfiguration = 0;
    CString photometric;

    // Bits of one native frame: a 4:2:2 frame holds two samples a pixel, whatever Samples
    // per Pixel says.
    ULONGLONG FrameBits() const
    {
        const bool halfChroma = photometric == L"YBR_FULL_422" || photometric == L"YBR_PARTIAL_422";
        const ULONGLONG samples = halfChroma ? 2 : static_cast<ULONGLONG>(std::max(samplesPerPixel, 0));
        return samples * static_cast<ULONGLONG>(std::max(bitsAllocated, 0)) * static_cast<ULONGLONG>(rows) *
               static_cast<ULONGLONG>(columns);
    }

    // The bytes of native frame n: from the byte holding its first bit to the byte holding its
    // last (1-bit frames need not start on a byte).
    void NativeFrameBytes(int frame, ULONGLONG& first, ULONGLONG& count, int& shift) const
    {
        const ULONGLONG firstBit = FrameBits() * static_cast<ULONGLONG>(frame);
        first = firstBit / 8;
        shift = static_cast<int>(firstBit % 8);
        count = (static_cast<ULONGLONG>(shift) + FrameBits() + 7) / 8;
    }
};

CxDcmParser::CxDcmParser() = default;

CxDcmParser::~CxDcmParser()
{
    ReleaseBuffer();
    ReleaseObject();
}

CxDcmParser::CxDcmParser(CxDcmParser&& other) noexcept { *this = std::move(other); }

CxDcmParser& CxDcmParser::operator=(CxDcmParser&& other) noexcept
{
    if (this != &other) {
        ReleaseBuffer();
        ReleaseObject();
        m_bPart10 = std::exchange(other.m_bPart10, 0);
        m_pBuffer = std::exchange(other.m_pBuffer, nullptr);
        m_nBufferSize = std::exchange(other.m_nBufferSize, 0);
        m_nPixelDataOffset = std::exchange(other.m_nPixelDataOffset, 0);
        m_nFramesOfUnreadCount = std::exchange(other.m_nFramesOfUnreadCount, 0);
        m_nFramesHeld = std::exchange(other.m_nFramesHeld, -1);
        m_strHeaderRefusal = std::move(other.m_strHeaderRefusal);
        m_frameSpans = std::move(other.m_frameSpans);
        m_nSpansHeld = std::exchange(other.m_nSpansHeld, 0);
        m_nSpansStart = std::exchange(other.m_nSpansStart, 0);
        m_bSpansWalked = std::exchange(other.m_bSpansWalked, false);
        m_ownedObject = std::move(other.m_ownedObject);
        m_pObject = std::exchange(other.m_pObject, nullptr);
        m_pApp = other.m_pApp;
        m_nWindowWidth = other.m_nWindowWidth;
        m_nWindowCenter = other.m_nWindowCenter;
        m_bClampMin = other.m_bClampMin;
        m_bClampMax = other.m_bClampMax;
        m_nClampMin = other.m_nClampMin;
        m_nClampMax = other.m_nClampMax;
    }
    return *this;
}

void CxDcmParser::ReleaseBuffer()
{
    if (m_pBuffer != nullptr) {
        VirtualFree(m_pBuffer, 0, MEM_RELEASE);
    }
    m_pBuffer = nullptr;
    m_nBufferSize = 0;
    m_frameSpans.clear();
    m_nSpansHeld = 0;
    m_nSpansStart = 0;
    m_bSpansWalked = false;
}

const CxDcmParser::FrameSpan* CxDcmParser::SpanOf(int frame, DWORD valueStart)
{
    if (!m_bSpansWalked) {
        m_bSpansWalked = true;
        m_nSpansStart = valueStart;
        FrameExtraction extraction;
        extraction.base = m_pBuffer;
        extraction.baseSize = m_nBufferSize;
        extraction.spans = &m_frameSpans;
        // A walk that failed saw whole only the frames before the last it reached.
        const bool walked = WalkItems(m_pObject, m_pBuffer, m_nBufferSize, valueStart, extraction);
        m_nSpansHeld = walked ? m_frameSpans.size() : (m_frameSpans.empty() ? 0 : m_frameSpans.size() - 1);
    }
    if (valueStart != m_nSpansStart || frame < 0 || static_cast<size_t>(frame) >= m_nSpansHeld)
        return nullptr;
    return &m_frameSpans[static_cast<size_t>(frame)];
}

CDcmObject* CxDcmParser::NewOwnedObject()
{
    m_ownedObject = std::make_unique<CDcmObject>();
    return m_ownedObject.get();
}

void CxDcmParser::ReleaseObject()
{
    m_ownedObject.reset();
    m_pObject = nullptr;
}

void CxDcmParser::SetWindowValue(int width, int centre)
{
    m_nWindowWidth = width;
    m_nWindowCenter = centre;
}

DCM_TOOLS_MESSAGE CxDcmParser::Initialize(CDcmApp* app, const CString& path, int whole)
{
    if (app == nullptr) {
        Trace(L"DTM_ERROR_INVALID_DCMAPP error\n");
        return DTM_ERROR_INVALID_DCMAPP;
    }
    ReleaseBuffer();
    ReleaseObject();
    m_pApp = app;
    m_nPixelDataOffset = 0;
    m_strHeaderRefusal.Empty();
    const DCM_TOOLS_MESSAGE read = ReadDicomFileToBuffer(path);
    if (read != DTM_SUCCESS) {
        return read;
    }
    bool parsed = false;
    if (m_bPart10 != 0) {
        parsed = ParseDicomHeaderOfPart10File(path, whole);
        if (!parsed) {
            ReleaseObject();
            Trace(L"ParseDicomHeaderOfPart10File error\n");
        }
    }
    if (!parsed && m_strHeaderRefusal.IsEmpty()) {
        parsed = ParseDicomHeaderOfNonPart10File(path, whole);
    }
    NormaliseSamplesPerPixel();
    TakeMetaSyntaxOverEncapsulatedPixels();
    CountFramesOfUnreadNumber();
    BoundFramesByPixelData();
    if (!parsed) {
        ReleaseBuffer();
        Trace(L"DTM_ERROR_FAILED_TO_PARSE_DICOM error\n");
        return DTM_ERROR_FAILED_TO_PARSE_DICOM;
    }
    return DTM_SUCCESS;
}

DCM_TOOLS_MESSAGE CxDcmParser::ReadDicomFileToBuffer(const CString& path)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, &error)) {
        CString text;
        text.Format(L"ReadDicomFileToBuffer file open error :%d", static_cast<int>(error.m_lOsError));
        Trace(text);
        return DTM_ERROR_FAILED_TO_READ_FILE;
    }
    try {
        const ULONGLONG length = file.GetLength();
        // The buffer size is 32-bit; a file that does not fit cannot be addressed by offsets.
        if (length <= kPart10Minimum || length > 0xFFFFFFFFULL) {
            Trace(L"ReadDicomFileToBuffer file size error\n");
            return DTM_ERROR_FAILED_TO_READ_FILE;
        }
        std::unique_ptr<BYTE, BufferDeleter> block(
            static_cast<BYTE*>(VirtualAlloc(nullptr, static_cast<SIZE_T>(length), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)));
        if (!block) {
            Trace(L"ReadDicomFileToBuffer VirtualAlloc error\n");
            return DTM_ERROR_FAILED_TO_READ_FILE;
        }
        ULONGLONG done = 0;
        while (done < length) {
            const UINT chunk = static_cast<UINT>(std::min<ULONGLONG>(length - done, 1U << 30));
            const UINT n = file.Read(block.get() + done, chunk);
            if (n == 0) {
                return DTM_ERROR_FAILED_TO_READ_FILE;  // the file shrank while being read
            }
            done += n;
        }
        m_bPart10 = std::memcmp(block.get() + 128, "DICM", 4) == 0 ? 1 : 0;
        m_pBuffer = block.release();
        m_nBufferSize = static_cast<DWORD>(length);
    } catch (const CException&) {
        return DTM_ERROR_FAILED_TO_READ_FILE;
    }
    return DTM_SUCCESS;
}

bool CxDcmParser::ParseDicomHeaderOfPart10File(const CString& path, int whole)
{
    m_pObject = NewOwnedObject();
    const CString name = path.IsEmpty() ? CString(L"temp.dcm") : path;
    if (m_pObject->Open(name) != DCM_SUCCESS) {
        return false;
    }
    if (whole != 0) {
        if (m_pObject->ReadFile(*m_pApp, nullptr, nullptr) != DCM_SUCCESS) {
            TakeRefusal(*m_pObject);
            return false;
        }
        // The frames are still read from the buffer: find where its Pixel Data lies.
        CDcmObject probe;
        long offset = 0;
        if (probe.Open(name) == DCM_SUCCESS && ReadUptoPixelData(probe, offset)) {
            m_nPixelDataOffset = static_cast<DWORD>(offset);
        }
    } else {
        long offset = 0;
        if (!ReadUptoPixelData(*m_pObject, offset)) {
            TakeRefusal(*m_pObject);
            return false;
        }
        m_nPixelDataOffset = static_cast<DWORD>(offset);
    }
    TRANSFER_SYNTAX syntax{};
    if (m_pObject->GetTransferSyntax(&syntax) == DCM_SUCCESS &&
        static_cast<int>(syntax) == DTS_DEFLATED_EXPLICIT_VR_LITTLE_ENDIAN && !InflateDataSet()) {
        return false;
    }
    CString text;
    text.Format(L"ParseDicomHeaderOfPart10File success(%s)", path.GetString());
    Trace(text);
    return true;
}

void CxDcmParser::TakeRefusal(CDcmObject& object)
{
    // A refusal of the data set's shape holds for any reading of the same bytes.
    if (object.GetStatus() == MC_NESTING_TOO_DEEP) {
        m_strHeaderRefusal = L"its sequences nest deeper than 200 levels";
        Trace(L"the header is refused: " + m_strHeaderRefusal + L"\n");
    }
}

bool CxDcmParser::ReadUptoPixelData(CDcmObject& object, long& offset)
{
    BufferFeed feed{m_pBuffer, m_nBufferSize, 0, 0};
    object.Streams().SetReadSize(m_nBufferSize);
    return object.ReadFileUptoTag(*m_pApp, kTagBeforePixelData, &offset, &feed, FeedFile) == DCM_SUCCESS;
}

bool CxDcmParser::InflateDataSet()
{
    const DWORD start = DataSetStart(m_pBuffer, m_nBufferSize);
    if (start == 0) {
        return false;
    }
    std::vector<std::uint8_t> plain(m_pBuffer, m_pBuffer + start);
    // Offsets into the buffer are 32-bit: an inflated data set that does not fit is refused.
    if (codecs::InflateRaw(m_pBuffer + start, m_nBufferSize - start, 0xFFFFFFFFULL, plain) != codecs::CodecStatus::Ok) {
        Trace(L"InflateDataSet: the deflated data set cannot be inflated\n");
        return false;
    }
    std::unique_ptr<BYTE, BufferDeleter> block(
        static_cast<BYTE*>(VirtualAlloc(nullptr, plain.size(), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)));
    if (!block) {
        return false;
    }
    std::memcpy(block.get(), plain.data(), plain.size());
    ReleaseBuffer();
    m_pBuffer = block.release();
    m_nBufferSize = static_cast<DWORD>(plain.size());
    // The toolkit's offsets count the inflated bytes after the meta, as the buffer now holds
    // them.
    return true;
}

bool CxDcmParser::ReadHeaderlessInto(CDcmObject& object, DWORD start, unsigned long stopTag, DWORD& stopOffset)
{
    if (object.Create() != DCM_SUCCESS) {
        return false;
    }
    BufferFeed feed{m_pBuffer, m_nBufferSize, start, start};
    unsigned long errorTag = 0;
    long offset = 0;
    object.Streams().SetReadSize(m_nBufferSize - std::min(start, m_nBufferSize));
    const DCMRESULT result = object.ReadStream2(kTagGroup0008, stopTag, HeaderlessSyntax(m_pBuffer, m_nBufferSize, start),
                                                &errorTag, &offset, &feed, FeedStream);
    stopOffset = offset > 0 ? static_cast<DWORD>(offset) : 0;
    if (result != DCM_SUCCESS) {
        return false;
    }
    // Bytes that begin with a tag beyond the stop tag "parse" as an empty data set: that is
    // no data set at all.
    unsigned long tag = 0;
    MC_VR vr{};
    int count = 0;
    return object.GetFirstAttribute(&tag, &vr, &count) == DCM_SUCCESS;
}

bool CxDcmParser::ReadHeaderlessFrom(DWORD start, int whole, DWORD& stopOffset)
{
    if (whole == 0) {
        return ReadHeaderlessInto(*m_pObject, start, kTagBeforePixelData, stopOffset);
    }
    DWORD end = 0;
    if (!ReadHeaderlessInto(*m_pObject, start, kTagEndOfDataSet, end)) {
        stopOffset = end;
        return false;
    }
    // The frames are still read from the buffer: find where its Pixel Data lies.
    CDcmObject probe;
    probe.Open(CString(L"temp.dcm"));
    if (!ReadHeaderlessInto(probe, start, kTagBeforePixelData, stopOffset)) {
        stopOffset = 0;
    }
    return true;
}

bool CxDcmParser::ParseDicomHeaderOfNonPart10File(const CString& path, int whole)
{
    ReleaseObject();
    m_pObject = NewOwnedObject();
    m_pObject->Open(path.IsEmpty() ? CString(L"temp.dcm") : path);
    DWORD stop = 0;
    if (ReadHeaderlessFrom(0, whole, stop)) {
        m_nPixelDataOffset = stop;
        Trace(L"ParseDicomHeaderOfNonPart10File success\n");
        return true;
    }
    // Retry from the following bytes where a data set can plausibly start. The search starts
    // at the second byte, not where the failed read stopped: a read that went astray in
    // garbage may have stopped beyond the real start.
    int retries = 0;
    for (DWORD at = 1; at < m_nBufferSize && retries < kMaxHeaderlessRetries; ++at) {
        if (!PlausibleDataSetStart(m_pBuffer, m_nBufferSize, at)) {
            continue;
        }
        ++retries;
        DWORD offset = 0;
        if (ReadHeaderlessFrom(at, whole, offset)) {
            m_nPixelDataOffset = at + offset;
            Trace(L"ParseDicomHeaderOfNonPart10File success2\n");
            return true;
        }
    }
    Trace(L"ParseDicomHeaderOfNonPart10File pixel offset error\n");
    return false;
}

void CxDcmParser::NormaliseSamplesPerPixel()
{
    if (m_pObject == nullptr) {
        return;
    }
    CString photometric;
    if (m_pObject->GetValue(tag::PhotometricInterpretation, photometric) != DCM_SUCCESS) {
        return;
    }
    const bool single = photometric.Find(L"MONOCHROME1") >= 0 || photometric.Find(L"MONOCHROME2") >= 0 ||
                        photometric.Find(L"PALETTE COLOR") >= 0;
    m_pObject->SetValue(tag::SamplesPerPixel, single ? 1 : 3);
}

DCM_TOOLS_MESSAGE CxDcmParser::Initialize(CDcmApp* app, CDcmObject* object, BYTE* fileBytes, DWORD size,
                                          DWORD pixelDataOffset)
{
    if (app == nullptr) {
        return DTM_ERROR_INVALID_DCMAPP;
    }
    ReleaseBuffer();
    m_pApp = app;
    if (fileBytes != nullptr && size > 0) {
        std::unique_ptr<BYTE, BufferDeleter> block(
            static_cast<BYTE*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)));
        if (!block) {
            CString text;
            text.Format(L"Initialize error :%d", 12);
            Trace(text);
            return DTM_ERROR_INVALID_DCMAPP;
        }
        std::memcpy(block.get(), fileBytes, size);
        m_bPart10 = size >= kPart10Minimum && std::memcmp(block.get() + 128, "DICM", 4) == 0 ? 1 : 0;
        if (m_bPart10 == 0) {
            const WORD first = size >= 2 ? ReadWordLE(block.get()) : 0;
            if (first != 2 && first != 8) {
                return DTM_ERROR_INVALID_DCMAPP;
            }
        }
        m_pBuffer = block.release();
        m_nBufferSize = size;
    }
    m_nPixelDataOffset = pixelDataOffset;
    ReleaseObject();
    m_pObject = object;
    NormaliseSamplesPerPixel();
    CountFramesOfUnreadNumber();
    BoundFramesByPixelData();
    return DTM_SUCCESS;
}

int CxDcmParser::GetFrameCount() const
{
    if (m_pObject == nullptr) {
        return 0;
    }
    const int declared = ostrel::ReadInt(*m_pObject, tag::NumberOfFrames, std::max(1, m_nFramesOfUnreadCount));
    return m_nFramesHeld >= 0 ? std::min(declared, std::max(1, m_nFramesHeld)) : declared;
}

void CxDcmParser::BoundFramesByPixelData()
{
    m_nFramesHeld = -1;
    TRANSFER_SYNTAX syntax{};
    DWORD valueStart = 0;
    if (m_pObject == nullptr || m_pBuffer == nullptr || m_pObject->GetTransferSyntax(&syntax) != DCM_SUCCESS ||
        !PixelDataValueStart(static_cast<int>(syntax), valueStart)) {
        return;
    }
    const int declared = ostrel::ReadInt(*m_pObject, tag::NumberOfFrames, std::max(1, m_nFramesOfUnreadCount));
    if (IsEncapsulated(valueStart)) {
        m_nFramesHeld = EncapsulatedFramesHeld(valueStart);
    } else if (IsNativeSyntax(static_cast<int>(syntax))) {
        // A frame cut short counts, to be refused when it is read; zero where the frame size is
        // not known.
        m_nFramesHeld = NativeFramesHeld(true);
    }
    if (m_nFramesHeld < 0 || declared <= std::max(1, m_nFramesHeld)) {
        return;
    }
    CString line;
    line.Format(L"Number of Frames %d is more than the pixel data holds; %d frames are read\n", declared,
                std::max(1, m_nFramesHeld));
    Trace(line.GetString());
}

int CxDcmParser::EncapsulatedFramesHeld(DWORD valueStart) const
{
    int items = 0;
    int fragments = 0; // those that hold bytes: an empty fragment holds no frame
    DWORD table = 0;
    for (ULONGLONG at = valueStart; at + 8 <= m_nBufferSize;) {
        if (ReadDwordLE(m_pBuffer + at) != 0xE000FFFEU) {
            break;  // the sequence delimiter, or damage
        }
        const DWORD length = ReadDwordLE(m_pBuffer + at + 4);
        if (items++ == 0) {
            table = length;
        } else if (length > 0) {
            ++fragments;
        }
        at += 8ULL + length;
    }
    if (items == 0) {
        return -1;
    }
    return table >= 4 ? std::min<int>(fragments, static_cast<int>(table / 4)) : fragments;
}

void CxDcmParser::TakeMetaSyntaxOverEncapsulatedPixels()
{
    TRANSFER_SYNTAX read{};
    DWORD valueStart = 0;
    if (m_pObject == nullptr || m_bPart10 == 0 || m_pObject->GetTransferSyntax(&read) != DCM_SUCCESS ||
        !IsNativeSyntax(static_cast<int>(read)) || !PixelDataValueStart(static_cast<int>(read), valueStart) ||
        !IsEncapsulated(valueStart)) {
        return;
    }
    CString uid;
    TRANSFER_SYNTAX named{};
    if (DataSetStart(m_pBuffer, m_nBufferSize, &uid) == 0 || CDcmObject::GetSyntaxCode(uid, &named) != DCM_SUCCESS ||
        IsNativeSyntax(static_cast<int>(named))) {
        return;
    }
    // The data set is in another encoding than the meta names, but its pixel data is
    // encapsulated: the fragments are in the meta's encoding, as other readers take them.
    if (m_pObject->SetTransferSyntax(named) != DCM_SUCCESS) {
        return;
    }
    CString line;
    line.Format(L"The data set is not in the encoding its meta names (%s); its encapsulated pixel data is read in it\n",
                uid.GetString());
    Trace(line.GetString());
}

void CxDcmParser::CountFramesOfUnreadNumber()
{
    m_nFramesOfUnreadCount = 0;
    CString text;
    int count = 0;
    if (m_pObject == nullptr || m_pObject->GetValue(tag::NumberOfFrames, &count) == DCM_SUCCESS ||
        m_pObject->GetValue(tag::NumberOfFrames, text) != DCM_SUCCESS || text.Trim().IsEmpty()) {
        return;
    }
    // Taking such a value as 1 would hide every later frame without a word.
    m_nFramesOfUnreadCount = NativeFramesHeld();
    CString line;
    if (m_nFramesOfUnreadCount > 0)
        line.Format(L"Number of Frames \"%s\" is not a number; the pixel data holds %d whole frames\n",
                    text.GetString(), m_nFramesOfUnreadCount);
    else
        line.Format(L"Number of Frames \"%s\" is not a number; one frame is read\n", text.GetString());
    Trace(line.GetString());
}

bool CxDcmParser::NativePixelValue(ImageAttributes& image, DWORD& valueStart, ULONGLONG& length) const
{
    TRANSFER_SYNTAX syntax{};
    if (m_pObject == nullptr || m_pBuffer == nullptr || m_pObject->GetTransferSyntax(&syntax) != DCM_SUCCESS ||
        !IsNativeSyntax(static_cast<int>(syntax))) {
        return false;
    }
    image.rows = ostrel::ReadInt(*m_pObject, tag::Rows, 0);
    image.columns = ostrel::ReadInt(*m_pObject, tag::Columns, 0);
    image.samplesPerPixel = ostrel::ReadInt(*m_pObject, tag::SamplesPerPixel, 0);
    image.bitsAllocated = ostrel::ReadInt(*m_pObject, tag::BitsAllocated, 0);
    m_pObject->GetValue(tag::PhotometricInterpretation, image.photometric);
    if (image.rows <= 0 || image.columns <= 0 || image.FrameBits() == 0 ||
        !PixelDataValueStart(static_cast<int>(syntax), valueStart) || IsEncapsulated(valueStart)) {
        return false;
    }
    const BYTE* field = m_pBuffer + valueStart - 4;
    const bool bigEndian = m_pBuffer[m_nPixelDataOffset] == 0x7F;
    length = bigEndian ? (static_cast<DWORD>(field[0]) << 24 | static_cast<DWORD>(field[1]) << 16 |
                          static_cast<DWORD>(field[2]) << 8 | field[3])
                       : ReadDwordLE(field);
    return length != 0xFFFFFFFFU;
}

int CxDcmParser::NativeFramesHeld(bool withPartFrame) const
{
    ImageAttributes image;
    DWORD valueStart = 0;
    ULONGLONG length = 0;
    if (!NativePixelValue(image, valueStart, length)) {
        return 0;
    }
    const ULONGLONG held = std::min<ULONGLONG>(length, m_nBufferSize - valueStart);
    const ULONGLONG bits = held * 8 + (withPartFrame ? image.FrameBits() - 1 : 0);
    return static_cast<int>(std::min<ULONGLONG>(bits / image.FrameBits(), 0x7FFFFFFF));
}

CString CxDcmParser::FrameProblem(int frame)
{
    CString problem;
    DWORD offset = 0;
    DWORD size = 0;
    if (m_pObject == nullptr) {
        problem = L"no DICOM file, or its header is damaged";
    } else if (ostrel::ReadInt(*m_pObject, tag::Rows, 0) <= 0 || ostrel::ReadInt(*m_pObject, tag::Columns, 0) <= 0) {
        problem = L"no image: its Rows or Columns are missing";
    } else if (const int bits = ostrel::ReadInt(*m_pObject, tag::BitsAllocated, 0);
               bits != 1 && bits != 8 && bits != 16 && bits != 32) {
        problem.Format(L"its Bits Allocated (%d) is not 1, 8, 16 or 32", bits);
    } else if (GetAFrameOffsetSize(frame, offset, size) == DTM_SUCCESS && size > 0) {
        return problem;
    }
    ImageAttributes image;
    DWORD valueStart = 0;
    ULONGLONG length = 0;
    if (!problem.IsEmpty() || !NativePixelValue(image, valueStart, length)) {
        return problem.IsEmpty() ? CString(L"its pixel data is missing, damaged or cut short") : problem;
    }
    ULONGLONG first = 0;
    ULONGLONG frameSize = 0;
    int shift = 0;
    image.NativeFrameBytes(frame, first, frameSize, shift);
    const ULONGLONG held = m_nBufferSize - valueStart;
    if (first + frameSize > length) {
        problem.Format(L"Rows x Columns %d x %d exceed its pixel data", image.rows, image.columns);
    } else if (first + frameSize > held) {
        problem = L"the file ends inside its pixel data";
    } else {
        problem = L"its pixel data is damaged";
    }
    return problem;
}

bool CxDcmParser::PixelDataValueStart(int transferSyntax, DWORD& valueStart) const
{
    const DWORD header = (m_bPart10 == 0 || transferSyntax == DTS_IMPLICIT_VR_LITTLE_ENDIAN) ? 8 : 12;
    if (m_pBuffer == nullptr || m_nPixelDataOffset > m_nBufferSize || m_nBufferSize - m_nPixelDataOffset < header) {
        return false;
    }
    // The recorded offset must point at the Pixel Data tag, in either byte order.
    const BYTE* tag = m_pBuffer + m_nPixelDataOffset;
    const bool little = tag[0] == 0xE0 && tag[1] == 0x7F && tag[2] == 0x10 && tag[3] == 0x00;
    const bool big = tag[0] == 0x7F && tag[1] == 0xE0 && tag[2] == 0x00 && tag[3] == 0x10;
    if (!little && !big) {
        return false;
    }
    // A data set without file meta may be in explicit VR, with the longer element header.
    const DWORD explicitHeader = 12;
    if (m_bPart10 == 0 && HasExplicitPixelVr(tag) && m_nBufferSize - m_nPixelDataOffset >= explicitHeader) {
        valueStart = m_nPixelDataOffset + explicitHeader;
        return true;
    }
    // An implicit VR data set under a meta that names an encapsulated syntax: an undefined
    // length right after the tag, which no explicit VR header can hold, and an item there.
    if (header == explicitHeader && ReadDwordLE(tag + 4) == 0xFFFFFFFFU && IsEncapsulated(m_nPixelDataOffset + 8)) {
        valueStart = m_nPixelDataOffset + 8;
        return true;
    }
    valueStart = m_nPixelDataOffset + header;
    return true;
}

bool CxDcmParser::IsEncapsulated(DWORD valueStart) const
{
    return valueStart <= m_nBufferSize - std::min<DWORD>(m_nBufferSize, 4) &&
           ReadDwordLE(m_pBuffer + valueStart) == 0xE000FFFEU;
}

DCM_TOOLS_MESSAGE CxDcmParser::GetAFrameOffsetSize(int frame, DWORD& offset, DWORD& size)
{
    TRANSFER_SYNTAX syntax{};
    const DCM_TOOLS_MESSAGE checked = FrameSyntax(m_pObject, GetFrameCount(), frame, syntax);
    if (checked != DTM_SUCCESS) {
        return checked;
    }
    if (m_pBuffer == nullptr) {
        return DTM_ERROR_INVALID_DCMAPP;
    }
    ImageAttributes image;
    if (!ReadIntTo(m_pObject, tag::Rows, image.rows) || !ReadIntTo(m_pObject, tag::Columns, image.columns) ||
        image.rows <= 0 || image.columns <= 0) {
        return DTM_ERROR_FAILED_TO_GET_FRAME;
    }
    image.samplesPerPixel = ostrel::ReadInt(*m_pObject, tag::SamplesPerPixel, 0);
    image.bitsAllocated = ostrel::ReadInt(*m_pObject, tag::BitsAllocated, 0);
    m_pObject->GetValue(tag::PhotometricInterpretation, image.photometric);
    DWORD valueStart = 0;
    if (!PixelDataValueStart(static_cast<int>(syntax), valueStart)) {
        return DTM_ERROR_FAILED_TO_GET_FRAME;
    }
    if (IsNativeSyntax(static_cast<int>(syntax))) {
        ULONGLONG first = 0;
        ULONGLONG frameSize = 0;
        int shift = 0;
        image.NativeFrameBytes(frame, first, frameSize, shift);
        const ULONGLONG start = valueStart + first;
        // A frame that does not lie wholly inside the file (a truncated file) is refused here
        // rather than handed to a reader that would go past the buffer.
        if (start + frameSize > m_nBufferSize) {
            return DTM_ERROR_FAILED_TO_GET_FRAME;
        }
        offset = static_cast<DWORD>(start);
        size = static_cast<DWORD>(frameSize);
        return DTM_SUCCESS;
    }
    if (const FrameSpan* span = SpanOf(frame, valueStart)) {
        offset = span->size > 0 ? span->offset : 0;
        size = span->size;
        return DTM_SUCCESS;
    }
    FrameExtraction extraction;
    extraction.target = frame + 1;
    extraction.base = m_pBuffer;
    extraction.baseSize = m_nBufferSize;
    if (!WalkItems(m_pObject, m_pBuffer, m_nBufferSize, valueStart, extraction)) {
        return DTM_ERROR_FAILED_TO_GET_FRAME;
    }
    offset = extraction.firstByteSeen ? extraction.offset : 0;
    size = extraction.size;
    return DTM_SUCCESS;
}

DCM_TOOLS_MESSAGE CxDcmParser::GetAFrame(DWORD offset, DWORD length, BYTE*& bytes)
{
    if (m_pBuffer == nullptr) {
        return DTM_ERROR_INVALID_DCMAPP;
    }
    if (length == 0 || offset >= m_nBufferSize || length > m_nBufferSize - offset) {
        return DTM_ERROR_FAILED_TO_GET_FRAME;
    }
    bytes = NewCopy(m_pBuffer + offset, length);
    return DTM_SUCCESS;
}

DCM_TOOLS_MESSAGE CxDcmParser::CollectFrame(int frame, const ImageAttributes& image, int transferSyntax, BYTE*& bytes,
                                            DWORD& length)
{
    DWORD valueStart = 0;
    if (!PixelDataValueStart(transferSyntax, valueStart)) {
        return DTM_ERROR_FAILED_TO_GET_FRAME;
    }
    std::vector<BYTE> collected;
    const bool encapsulated = IsEncapsulated(valueStart);
    // Fragments read under a native syntax (a meta that names a compressed syntax over a data
    // set in another encoding) are code streams, never pixels.
    if (encapsulated == IsNativeSyntax(transferSyntax)) {
        Trace(L"CollectFrame: pixel data encoding does not match the transfer syntax\n");
        return DTM_ERROR_FAILED_TO_GET_FRAME;
    }
    const FrameSpan* span = encapsulated ? SpanOf(frame, valueStart) : nullptr;
    if (span != nullptr && span->contiguous && span->size > 0) {
        // One fragment: its bytes as they lie in the file.
        collected.assign(m_pBuffer + span->offset, m_pBuffer + span->offset + span->size);
    } else if (encapsulated) {
        FrameExtraction extraction;
        extraction.target = frame + 1;
        extraction.destination = &collected;
        if (!WalkItems(m_pObject, m_pBuffer, m_nBufferSize, valueStart, extraction)) {
            return DTM_ERROR_FAILED_TO_GET_FRAME;
        }
    } else {
        ULONGLONG first = 0;
        ULONGLONG frameSize = 0;
        int shift = 0;
        image.NativeFrameBytes(frame, first, frameSize, shift);
        const ULONGLONG start = valueStart + first;
        if (image.FrameBits() == 0 || start + frameSize > m_nBufferSize) {
            return DTM_ERROR_FAILED_TO_GET_FRAME;
        }
        if (shift == 0 && frameSize > 0) {
            // The frame as it lies in the file: one copy, straight into the caller's buffer.
            length = static_cast<DWORD>(frameSize);
            bytes = NewCopy(m_pBuffer + start, length);
            return DTM_SUCCESS;
        }
        collected.assign(m_pBuffer + start, m_pBuffer + start + frameSize);
        AlignBits(collected, shift);
    }
    if (collected.empty()) {
        return DTM_ERROR_FAILED_TO_GET_FRAME;
    }
    length = static_cast<DWORD>(collected.size());
    bytes = NewCopy(collected.data(), length);
    return DTM_SUCCESS;
}

DCM_TOOLS_MESSAGE CxDcmParser::CollectFrameFromObject(int frame, const ImageAttributes& image, int transferSyntax,
                                                      BYTE*& bytes, DWORD& length)
{
    std::vector<BYTE> collected;
    FrameExtraction extraction;
    extraction.target = frame + 1;
    extraction.destination = &collected;
    // The object layer splits native values into frames of one or two bytes a sample and
    // Samples per Pixel samples a pixel; other native frames are cut from the whole value.
    const bool ownCut = IsNativeSyntax(transferSyntax) &&
                        image.FrameBits() != static_cast<ULONGLONG>(std::max(image.samplesPerPixel, 0)) *
                                                 static_cast<ULONGLONG>(image.rows) * static_cast<ULONGLONG>(image.columns) *
                                                 (image.bitsAllocated > 8 ? 16U : 8U);
    extraction.allFrames = ownCut;
    const DCMRESULT walked = m_pObject->GetValueEx(tag::PixelData, &extraction, OnObjectFrame);
    if ((walked != DCM_SUCCESS && !extraction.done && !ownCut) || collected.empty()) {
        return DTM_ERROR_FAILED_TO_GET_FRAME;
    }
    if (ownCut) {
        ULONGLONG first = 0;
        ULONGLONG count = 0;
        int shift = 0;
        image.NativeFrameBytes(frame, first, count, shift);
        if (first + count > collected.size()) {
            return DTM_ERROR_FAILED_TO_GET_FRAME;
        }
        collected = std::vector<BYTE>(collected.begin() + static_cast<std::ptrdiff_t>(first),
                                      collected.begin() + static_cast<std::ptrdiff_t>(first + count));
        AlignBits(collected, shift);
    }
    length = static_cast<DWORD>(collected.size());
    bytes = NewCopy(collected.data(), length);
    return DTM_SUCCESS;
}

DCM_TOOLS_MESSAGE CxDcmParser::ReadFrameAttributes(int frame, int& syntax, ImageAttributes& image,
                                                   ULONGLONG& decodedBytes) const
{
    TRANSFER_SYNTAX named{};
    const DCM_TOOLS_MESSAGE checked = FrameSyntax(m_pObject, GetFrameCount(), frame, named);
    if (checked != DTM_SUCCESS) {
        return checked;
    }
    syntax = static_cast<int>(named);
    if (!ReadIntTo(m_pObject, tag::Rows, image.rows) || !ReadIntTo(m_pObject, tag::Columns, image.columns) ||
        !ReadIntTo(m_pObject, tag::BitsAllocated, image.bitsAllocated) || image.rows <= 0 || image.columns <= 0 ||
        image.rows > 0xFFFF || image.columns > 0xFFFF || image.bitsAllocated <= 0) {
        return DTM_ERROR_FAILED_TO_GET_FRAME;
    }
    image.samplesPerPixel = ostrel::ReadInt(*m_pObject, tag::SamplesPerPixel, 1);
    const int sampleBytes = DtsSampleBytes(image.bitsAllocated);
    if (sampleBytes == 0) {
        Trace(L"GetAFrame: samples of this Bits Allocated are not handed out\n");
        return DTM_ERROR_INVALID_BITS_ALLOCATED;
    }
    decodedBytes = static_cast<ULONGLONG>(image.rows) * static_cast<ULONGLONG>(image.columns) *
                   static_cast<ULONGLONG>(std::max(image.samplesPerPixel, 1)) * static_cast<ULONGLONG>(sampleBytes);
    if (decodedBytes > kMaxDecodedFrameBytes || image.samplesPerPixel > 4) {
        return DTM_ERROR_FAILED_TO_GET_FRAME;
    }
    image.pixelRepresentation = ostrel::ReadInt(*m_pObject, tag::PixelRepresentation, 0);
    image.planarConfiguration = ostrel::ReadInt(*m_pObject, tag::PlanarConfiguration, 0);
    m_pObject->GetValue(tag::PhotometricInterpretation, image.photometric);
    return DTM_SUCCESS;
}

const BYTE* CxDcmParser::GetAFrameInPlace(int frame, DWORD& length) const
{
    int ts = 0;
    ImageAttributes image;
    ULONGLONG decodedBytes = 0;
    if (m_pBuffer == nullptr || ReadFrameAttributes(frame, ts, image, decodedBytes) != DTM_SUCCESS) {
        return nullptr;
    }
    const bool swapped = DtsIsBigEndian(ts) && DtsSampleBytes(image.bitsAllocated) > 1;
    DWORD valueStart = 0;
    if (!IsNativeSyntax(ts) || swapped || image.samplesPerPixel != 1 || image.bitsAllocated == 1 ||
        !PixelDataValueStart(ts, valueStart) || IsEncapsulated(valueStart)) {
        return nullptr;
    }
    ULONGLONG first = 0;
    ULONGLONG frameSize = 0;
    int shift = 0;
    image.NativeFrameBytes(frame, first, frameSize, shift);
    const ULONGLONG start = valueStart + first;
    if (shift != 0 || frameSize != decodedBytes || start + frameSize > m_nBufferSize) {
        return nullptr;
    }
    length = static_cast<DWORD>(frameSize);
    return m_pBuffer + start;
}

DCM_TOOLS_MESSAGE CxDcmParser::GetAFrame(int frame, BYTE*& pixels, DWORD& length, DWORD compressedLength)
{
    int syntax = 0;
    ImageAttributes image;
    ULONGLONG decodedBytes = 0;
    const DCM_TOOLS_MESSAGE attributes = ReadFrameAttributes(frame, syntax, image, decodedBytes);
    if (attributes != DTM_SUCCESS) {
        return attributes;
    }
    const int sampleBytes = DtsSampleBytes(image.bitsAllocated);

    BYTE* collected = nullptr;
    DWORD collectedLength = 0;
    const DCM_TOOLS_MESSAGE got = m_pBuffer != nullptr
                                      ? CollectFrame(frame, image, static_cast<int>(syntax), collected, collectedLength)
                                      : CollectFrameFromObject(frame, image, static_cast<int>(syntax), collected, collectedLength);
    if (got != DTM_SUCCESS) {
        return DTM_ERROR_FAILED_TO_GET_FRAME;
    }
    std::unique_ptr<BYTE[]> input(collected);

    _IMAGE_PROCESS_PARAM param;
    // Deflated pixels were inflated with their data set when the file was read, and the
    // object layer hands values out in host order: neither is converted again.
    const bool hostOrder = static_cast<int>(syntax) == DTS_DEFLATED_EXPLICIT_VR_LITTLE_ENDIAN ||
                           (m_pBuffer == nullptr && DtsIsBigEndian(static_cast<int>(syntax)));
    param.nTransferSyntax = hostOrder ? DTS_EXPLICIT_VR_LITTLE_ENDIAN : static_cast<int>(syntax);
    param.nSamplesPerPixel = static_cast<short>(image.samplesPerPixel);
    param.strPhotometric = image.photometric;
    param.nPlanarConfiguration = static_cast<short>(image.planarConfiguration);
    param.nRows = static_cast<WORD>(image.rows);
    param.nColumns = static_cast<WORD>(image.columns);
    param.nBitsAllocated = static_cast<short>(image.bitsAllocated);
    param.nPixelRepresentation = static_cast<short>(image.pixelRepresentation);
    param.nCompressionKind = DTX_RAW;
    // The caller's length may not reach past the bytes collected for the frame.
    const DWORD decodeLength = compressedLength != 0 ? std::min(compressedLength, collectedLength) : collectedLength;

    // A native grey frame in host byte order is already what the processor would copy out:
    // it is handed over as it was collected, without another pass over it.
    const bool swapped = DtsIsBigEndian(param.nTransferSyntax) && sampleBytes > 1;
    if (IsNativeSyntax(param.nTransferSyntax) && image.samplesPerPixel == 1 && image.bitsAllocated != 1 && !swapped
        && decodeLength == collectedLength && static_cast<ULONGLONG>(collectedLength) == decodedBytes) {
        pixels = input.release();
        length = collectedLength;
        return DTM_SUCCESS;
    }

    CxImageProcessor processor;
    BYTE* output = nullptr;
    DWORD outputLength = 0;
    DCM_TOOLS_MESSAGE decoded = DTM_ERROR_FAILED_TO_DECOMPRESS;
    try {
        decoded = processor.DecompressFrameData(&param, input.get(), decodeLength, output, outputLength, 0);
    } catch (const std::bad_alloc&) {
        return DTM_ERROR_FAILED_TO_DECOMPRESS;
    }
    if (decoded != DTM_SUCCESS && decoded != DTM_NOT_COMPRESSED) {
        CxImageProcessor::FreeBuffer(output, processor.GetAllocMode());
        // A frame that the tools cannot hand out keeps its reason; a decoding failure is 1.
        const bool refused = decoded == DTM_ERROR_UNSUPPORTED_TRANSFER_SYNTAX || decoded == DTM_ERROR_INVALID_BITS_ALLOCATED;
        return refused ? decoded : DTM_ERROR_FAILED_TO_DECOMPRESS;
    }
    pixels = output;
    length = outputLength;
    return DTM_SUCCESS;
}

DCM_TOOLS_MESSAGE CxDcmParser::GetRGBBufferFromPaletteImage(BYTE* pixels, WORD columns, WORD rows, WORD& bitsAllocated,
                                                            WORD& samplesPerPixel, CString& photometric, BYTE*& rgb,
                                                            DWORD /*ignored*/)
{
    if (m_pObject == nullptr || pixels == nullptr) {
        return DTM_ERROR_INVALID_PHOTOMETRIC;
    }
    const int pixelRepresentation = ostrel::ReadInt(*m_pObject, tag::PixelRepresentation, 0);
    CDcmLUT red(pixelRepresentation);
    CDcmLUT green(pixelRepresentation);
    CDcmLUT blue(pixelRepresentation);
    struct Colour {
        CDcmLUT& lut;
        unsigned long descriptor;
        unsigned long data;
        unsigned long segmented;
    };
    const Colour colours[] = {
        {red, tag::RedPaletteColorLookupTableDescriptor, tag::RedPaletteColorLookupTableData,
         tag::SegmentedRedPaletteColorLookupTableData},
        {green, tag::GreenPaletteColorLookupTableDescriptor, tag::GreenPaletteColorLookupTableData,
         tag::SegmentedGreenPaletteColorLookupTableData},
        {blue, tag::BluePaletteColorLookupTableDescriptor, tag::BluePaletteColorLookupTableData,
         tag::SegmentedBluePaletteColorLookupTableData}};
    for (const Colour& c : colours) {
        if (c.lut.Load(m_pObject, c.descriptor, c.data, 0) == 0 && c.lut.Load(m_pObject, c.descriptor, c.segmented, 1) == 0) {
            return DTM_ERROR_INVALID_PHOTOMETRIC;
        }
    }
    const size_t count = static_cast<size_t>(columns) * rows;
    rgb = new BYTE[count * 3];
    const bool words = bitsAllocated >= 16 && bitsAllocated <= 23;
    // Entries scale to bytes by their width; entries too large for the width they report are
    // held at 255 instead of wrapping.
    auto scale = [](CDcmLUT& lut, int value) {
        const unsigned entry = lut.Lookup(value, 0);
        const unsigned byte = lut.GetBitsPerEntry() == 16 ? entry * 255U / 65536U : entry * 255U / 256U;
        return static_cast<BYTE>(std::min(byte, 255U));
    };
    for (size_t i = 0; i < count; ++i) {
        const int value = words ? ReadWordLE(pixels + 2 * i) : pixels[i];
        rgb[3 * i] = scale(red, value);
        rgb[3 * i + 1] = scale(green, value);
        rgb[3 * i + 2] = scale(blue, value);
    }
    samplesPerPixel = 3;
    bitsAllocated = 24;
    photometric = L"RGB";
    return DTM_SUCCESS;
}

int CxDcmParser::GetSliceLocation(CDcmObject* object, double& location) const
{
    if (object == nullptr) {
        return 0;
    }
    const std::vector<double> position = ReadNumbers(object, tag::ImagePositionPatient);
    if (position.size() < 3) {
        const std::vector<double> slice = ReadNumbers(object, tag::SliceLocation);
        if (slice.empty()) {
            return 0;
        }
        location = slice.front();
        return 1;
    }
    std::vector<double> cosines = ReadNumbers(object, tag::ImageOrientationPatient);
    if (cosines.size() != 6) {
        cosines = {1, 0, 0, 0, 1, 0};
    }
    const int rowAxis = MainAxis(cosines[0], cosines[1], cosines[2]);
    const int columnAxis = MainAxis(cosines[3], cosines[4], cosines[5]);
    const auto has = [&](int axis) { return rowAxis == axis || columnAxis == axis; };
    int normal = 2;
    if (rowAxis != columnAxis) {
        if (has(1) && has(2)) {
            normal = 0;
        } else if (has(0) && has(2)) {
            normal = 1;
        }
    }
    location = position[static_cast<size_t>(normal)];
    return 1;
}
