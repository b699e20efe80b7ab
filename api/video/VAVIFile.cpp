/*
 * Writes bitmaps as the frames of an AVI file and lists the compressors that can encode them. The
 * AddFrame overloads all end in WriteDib, where the first accepted frame creates the file and
 * fixes its size, depth, rate, codec and quality; later frames only add pixels. A failed creation
 * or write clears m_bOK, after which further frames are refused. Compress closes the file after
 * the last frame. The codec lists are three parallel arrays, in which one index names the same
 * compressor throughout.
 */
#include "api/video/VAVIFile.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/VDib.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "base/CodePage.h"
#include "base/StringArray.h"
#include "ui/Bitmap.h"
#include "ui/WinDef.h"
#include "video/AviWriter.h"
#include "video/VideoCompressors.h"

#include <algorithm>
#include <cstring>

namespace avifile {

using corbant::kSystemInfoDisplayDepth;
// Stream positions that a held frame takes up. Frames 0, 1 and 2 go to positions 0, 5 and 10, so
// at the rate of 20 used with them each one stays for a quarter of a second.
constexpr int kHeldFrameTimes = 5;
// The codecs' quality scale, 0 to this best quality.
constexpr DWORD kBestQuality = 10000;

// Falls back to 32 bits when there is no system information object or it gives no positive depth.
int DisplayDepth()
{
    int bits = 0;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(kSystemInfoDisplayDepth, &bits, nullptr);
    return bits > 0 ? bits : 32;
}

// The one buffer of the library's ANSI conversions.
char* AnsiBuffer()
{
    // Shared by all conversions, so each call overwrites the text of the one before.
    static char buffer[256];
    return buffer;
}

// Keeps the three lists in step: an older entry is removed at the same index from each, and the
// new one goes to the end. Listing A again in [A, B] gives [B, A], so the codec just listed is
// always the last entry.
void ListCodec(CStringArray& names, std::vector<DWORD>& handlers, std::vector<DWORD>& qualityFlags,
               const VideoCompressor& codec)
{
    // A compressor listed before under the same description gives way to this one.
    const int before = CVAVIFile::FindStringInArray(names, codec.description);
    if (before >= 0) {
        names.RemoveAt(before);
        handlers.erase(handlers.begin() + before);
        qualityFlags.erase(qualityFlags.begin() + before);
    }
    names.Add(codec.description);
    handlers.push_back(codec.handler);
    qualityFlags.push_back(codec.quality ? 1 : 0);
}

} // namespace avifile

CVAVIFile::CVAVIFile() : m_nDisplayBits(avifile::DisplayDepth()) {}

// A positive width and height bind the first frame to that size. If either is zero or less, the
// first frame sets the size itself.
CVAVIFile::CVAVIFile(const wchar_t* fileName, int width, int height)
    : m_strFileName(fileName != nullptr ? fileName : L""), m_nWidth(width), m_nHeight(height),
      m_nDisplayBits(avifile::DisplayDepth())
{
}

CVAVIFile::~CVAVIFile() = default;

BOOL CVAVIFile::AddFrame(CVDib* dib, DWORD codec)
{
    if (dib == nullptr || dib->GetBMPHeader() == nullptr || dib->IsCompressed())
        return FALSE;
    // The colour table follows the 40 bytes of the BITMAPINFOHEADER. The quality of -1 means that
    // none was given.
    return WriteDib(*dib->GetBMPHeader(), reinterpret_cast<const BYTE*>(dib->GetBMPHeader()) + 40, dib->GetBMPImage(),
                    20, codec, -1, static_cast<long long>(m_nFrames) * avifile::kHeldFrameTimes);
}

BOOL CVAVIFile::AddFrame(CVDib* dib, int rate, DWORD codec)
{
    return AddFrame(dib, rate, codec, static_cast<DWORD>(-1));
}

BOOL CVAVIFile::AddFrame(CVDib* dib, int rate, DWORD codec, DWORD quality)
{
    if (dib == nullptr || dib->GetBMPHeader() == nullptr || dib->IsCompressed())
        return FALSE;
    // The "not given" value is the largest DWORD, so it has to be tested before the limit is
    // applied, or it would turn into best quality. A real value such as 12000 becomes 10000.
    const int q =
        quality == static_cast<DWORD>(-1) ? -1 : static_cast<int>(std::min<DWORD>(quality, avifile::kBestQuality));
    return WriteDib(*dib->GetBMPHeader(), reinterpret_cast<const BYTE*>(dib->GetBMPHeader()) + 40, dib->GetBMPImage(),
                    rate, codec, q, m_nFrames);
}

BOOL CVAVIFile::AddFrame(CBitmap& bitmap)
{
    // The compressor this machine offers stands in for the user's choice.
    CStringArray names;
    std::vector<DWORD> handlers;
    std::vector<DWORD> quality;
    const int chosen = EnumCodecs(names, handlers, quality);
    // Without a usable codec the object is marked as failed, so later frames are refused as well.
    if (chosen < 0) {
        m_bOK = FALSE;
        return FALSE;
    }
    return AddBitmap(bitmap, m_nDisplayBits, 20, handlers[chosen], true);
}

BOOL CVAVIFile::AddFrame(CBitmap& bitmap, int rate, DWORD codec)
{
    return AddBitmap(bitmap, 32, rate, codec, false);
}

BOOL CVAVIFile::AddBitmap(CBitmap& bitmap, int, int rate, DWORD codec, bool held)
{
    if (!m_bOK)
        return FALSE;
    CVDib dib(nullptr, &bitmap, CSize(), 0, 0);
    if (dib.GetBMPHeader() == nullptr)
        return FALSE;
    const long long position = held ? static_cast<long long>(m_nFrames) * avifile::kHeldFrameTimes : m_nFrames;
    return WriteDib(*dib.GetBMPHeader(), reinterpret_cast<const BYTE*>(dib.GetBMPHeader()) + 40, dib.GetBMPImage(),
                    rate, codec, -1, position);
}

BOOL CVAVIFile::WriteDib(const BITMAPINFOHEADER& header, const BYTE* palette, const BYTE* pixels, int rate, DWORD codec,
                         int quality, long long position)
{
    if (!m_bOK || pixels == nullptr)
        return FALSE;
    const int width = header.biWidth;
    const int height = header.biHeight;
    // Every frame has the first one's size; another is refused and the writer stays usable.
    if (m_pFile && (width != m_nWidth || height != m_nHeight))
        return FALSE;
    if (!m_pFile && m_nWidth > 0 && m_nHeight > 0 && (width != m_nWidth || height != m_nHeight))
        return FALSE;
    if (!m_pFile) {
        AviStreamFormat format;
        format.width = width;
        format.height = height;
        format.bitCount = header.biBitCount;
        format.palette = header.biBitCount <= 8 ? palette : nullptr;
        // A biClrUsed of 0 stands for a full table, so an 8-bit image then has 1 << 8 = 256
        // entries. Above 8 bits no palette is passed.
        format.paletteEntries =
            header.biBitCount <= 8
                ? static_cast<int>(header.biClrUsed != 0 ? header.biClrUsed : 1u << header.biBitCount)
                : 0;
        format.rate = rate;
        format.handler = codec;
        format.quality = quality;
        // The writer stays local until Create succeeds, so a non-null m_pFile always means a file
        // that was created.
        auto file = std::make_unique<CAviWriter>();
        if (!file->Create(m_strFileName, format)) {
            m_bOK = FALSE;
            return FALSE;
        }
        m_pFile = std::move(file);
        m_nWidth = width;
        m_nHeight = height;
        m_nRate = rate;
    }
    // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 words, thus 32 bytes.
    const int stride = ((header.biBitCount * width + 31) / 32) * 4;
    if (!m_pFile->WriteFrame(pixels, stride, position)) {
        m_bOK = FALSE;
        return FALSE;
    }
    // Counted only after a successful write, so a refused frame leaves no gap in the positions.
    ++m_nFrames;
    return TRUE;
}

// Returns 1 only if a file was open and closed without error. The writer is released either way,
// so a second call in a row returns 0.
int CVAVIFile::Compress()
{
    if (!m_pFile)
        return 0;
    const BOOL closed = m_pFile->Close();
    m_pFile.reset();
    return closed ? 1 : 0;
}

// Lists the compressors whose description starts with "DivX", and only if there are none,
// "Microsoft Video 1". Returns the index of the last one listed, or -1 when neither is installed.
int CVAVIFile::EnumCodecs(CStringArray& names, std::vector<DWORD>& handlers, std::vector<DWORD>& qualityFlags)
{
    names.RemoveAll();
    handlers.clear();
    qualityFlags.clear();
    int last = -1;
    const std::vector<VideoCompressor> installed = ListVideoCompressors();
    for (const VideoCompressor& codec : installed)
        if (std::strncmp(ToAnsiString(codec.description), "DivX", 4) == 0) {
            avifile::ListCodec(names, handlers, qualityFlags, codec);
            last = static_cast<int>(names.GetSize()) - 1;
        }
    if (last >= 0)
        return last;
    for (const VideoCompressor& codec : installed)
        if (codec.description == L"Microsoft Video 1") {
            avifile::ListCodec(names, handlers, qualityFlags, codec);
            last = static_cast<int>(names.GetSize()) - 1;
        }
    return last;
}

int CVAVIFile::QueryCompressors(const CVDib& frame, CStringArray& names, std::vector<DWORD>& handlers,
                                std::vector<DWORD>& qualityFlags)
{
    names.RemoveAll();
    handlers.clear();
    qualityFlags.clear();
    const CSize size = frame.GetDimensions();
    const int bits = frame.GetBitCount();
    if (size.cx <= 0 || size.cy <= 0 || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return 0;
    // A codec is listed only if both sides are multiples of its step: with a step of 4, 512 x 512
    // passes, while a width of 510 leaves 2 over and is refused.
    for (const VideoCompressor& codec : ListVideoCompressors())
        if (size.cx % codec.sizeStep == 0 && size.cy % codec.sizeStep == 0)
            avifile::ListCodec(names, handlers, qualityFlags, codec);
    return static_cast<int>(names.GetSize());
}

// The result points into the shared buffer, so use or copy it before the next call. Null gives an
// empty string.
const char* CVAVIFile::ToAnsiString(const wchar_t* text)
{
    char* buffer = avifile::AnsiBuffer();
    const std::string narrow = text != nullptr ? base::ToNarrow(std::wstring_view(text), CP_ACP) : std::string();
    // Leaves the last of the 256 bytes for the terminator: a text of 300 bytes is cut to 255.
    const size_t length = std::min<size_t>(narrow.size(), 255);
    std::memcpy(buffer, narrow.data(), length);
    buffer[length] = '\0';
    return buffer;
}

// Returns the first match or -1, and treats a null text as an empty one.
int CVAVIFile::FindStringInArray(const CStringArray& array, const wchar_t* text)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        if (array[i] == (text != nullptr ? text : L""))
            return static_cast<int>(i);
    return -1;
}
