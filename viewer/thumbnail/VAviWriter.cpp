/*
 * Turns the frames of a parsed DICOM object, or pictures captured one by one, into an AVI movie.
 * Both ways first store each frame as a temporary bitmap file listed in m_frameFiles, then read
 * the files back in that order, fit them into a square and add them to the movie. The finished
 * movie goes to the encoder for a second pass. WriteAllFrames runs the first way in one call; for
 * the second, AddCapturedFrame is called per picture and WriteCapturedFrames ends the series. The
 * temporary files are removed whether or not the movie succeeds.
 */
#include "viewer/thumbnail/VAviWriter.h"

#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmParser.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VDib.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/video/VAVIFile.h"
#include "base/FileSystem.h"
#include "base/StringArray.h"
#include "ui/WinDef.h"
#include "viewer/thumbnail/VExportFileName.h"
#include "viewer/thumbnail/VMovieEncoder.h"
#include "xml/MsXml.h"

#include <algorithm>
#include <cstring>

namespace aviwriter {

// DICOM tags with the group in the high 16 bits and the element in the low ones: 0x00280010 is
// (0028,0010), Rows.
constexpr unsigned long kSamplesPerPixel = 0x00280002;
constexpr unsigned long kRows = 0x00280010;
constexpr unsigned long kColumns = 0x00280011;
constexpr unsigned long kRecommendedRate = 0x00082144;
constexpr unsigned long kFrameTime = 0x00181063;
constexpr unsigned long kBitsAllocated = 0x00280100;
constexpr unsigned long kBitsStored = 0x00280101;
constexpr unsigned long kHighBit = 0x00280102;
constexpr unsigned long kRescaleIntercept = 0x00281052;
constexpr unsigned long kRescaleSlope = 0x00281053;
constexpr int kCodecFolderSetting = 10013;

// The compressors tried for captured frames, the first installed one taken.
constexpr DWORD kCodecOrder[] = {CVAVIFile::FourCC("WMV3"), CVAVIFile::FourCC("MP43"), CVAVIFile::FourCC("DIV3"),
                                 CVAVIFile::FourCC("DIV4"), CVAVIFile::FourCC("CVID"), CVAVIFile::FourCC("IV41"),
                                 CVAVIFile::FourCC("DIVX"), CVAVIFile::FourCC("DIB ")};

// A frame file read back as a 32-bit bitmap of sides that are multiples of 4; false when it
// cannot be.
bool ReadFrame(const CString& name, CVDib& dib)
{
    // RenderFrame makes 8-bit or 24-bit bitmaps, and both must become 32-bit here because
    // FitFrameTo512 copies four bytes per pixel.
    if (dib.Read(name, corbant::kDibBmp) == 0 || (dib.GetBitCount() == 8 && dib.Convert8To32() == 0) ||
        (dib.GetBitCount() == 24 && dib.Convert24To32() == 0))
        return false;
    dib.AlignXYSizeToQuadruple();
    return true;
}

// Stored 16-bit samples are drawn as they are: no rescale, all 16 bits.
void TakeSamplesAsStored(CDcmObject& header)
{
    // This changes the parser's own header, so it has to run before the first frame is rendered.
    // High Bit is 15 because bits count from 0. Objects with other sample sizes are left alone.
    unsigned short allocated = 0;
    if (header.GetValue(kBitsAllocated, &allocated) != DCM_SUCCESS || allocated != 16)
        return;
    header.SetValue(kRescaleSlope, CString(L"1.0"));
    header.SetValue(kRescaleIntercept, CString(L"0.0"));
    header.SetValue(kBitsStored, static_cast<unsigned short>(16));
    header.SetValue(kHighBit, static_cast<unsigned short>(15));
}

} // namespace aviwriter

// The first frame serves as the sample format for asking which compressors are installed. 0 means
// no compressor: the frame could not be read, codec.xml forbids compression, or none of the wanted
// ones is installed.
DWORD CVAviWriter::ChooseAviCodec(const CString& firstFrame, const CString& codecFolder)
{
    CVDib frame;
    if (!aviwriter::ReadFrame(firstFrame, frame))
        return 0;
    CStringArray names;
    std::vector<DWORD> handlers, quality;
    CVAVIFile::QueryCompressors(frame, names, handlers, quality);
    if (CompressionForbidden(codecFolder))
        return 0;
    // The outer loop walks our list, so our order decides and not the system's: with CVID and MP43
    // installed, MP43 is taken.
    for (DWORD wanted : aviwriter::kCodecOrder)
        if (std::find(handlers.begin(), handlers.end(), wanted) != handlers.end())
            return wanted;
    return 0;
}

// Compression is forbidden only by a readable codec.xml whose first force_no_compression element
// starts with Y or y. An empty folder, a missing file or broken XML all leave it allowed.
bool CVAviWriter::CompressionForbidden(const CString& codecFolder)
{
    CString path = codecFolder;
    if (!path.IsEmpty() && path.Right(1) != L"/")
        path += L"/";
    path += L"codec.xml";
    if (codecFolder.IsEmpty() || !PathFileExists(path))
        return false;
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    if (document.load(path) == VARIANT_FALSE) {
        ZeltoTraceEx(L"[CVAviWriter] codec.xml cannot be read: %s\n", document.GetparseError().Getreason().GetString());
        return false;
    }
    IXMLDOMNodePtr node = document.selectSingleNode(L"//force_no_compression");
    const CString text = node != nullptr ? node.Gettext() : CString();
    return !text.IsEmpty() && (text[0] == L'Y' || text[0] == L'y');
}

CString CVAviWriter::CodecFolder()
{
    CString folder;
    // Without the system information object the folder stays empty, which CompressionForbidden
    // takes as no restriction.
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(aviwriter::kCodecFolderSetting, &folder, nullptr);
    return folder;
}

// Frame i of the parsed capture as a bitmap of its size; null when it cannot be made.
std::unique_ptr<CVDib> CVAviWriter::RenderFrame(CxDcmParser& parser, int frame, CSize size, int samples)
{
    // The parser allocates both buffers and hands them over; they go into unique_ptrs before any
    // check, so every early return frees them.
    BYTE* bits = nullptr;
    DWORD length = 0;
    BITMAPINFOHEADER* header = nullptr;
    DWORD headerLength = 0;
    const DCM_TOOLS_MESSAGE made =
        parser.MakeThumbNail(frame, size, DTX_RAW, 0, bits, length, header, headerLength, 20);
    std::unique_ptr<BYTE[]> ownedBits(bits);
    std::unique_ptr<BYTE[]> ownedHeader(reinterpret_cast<BYTE*>(header));
    // Bytes of one row as the parser delivers it, without padding. A buffer shorter than all rows
    // together is refused, since the loop below would read past its end.
    const size_t rowBytes = static_cast<size_t>(size.cx) * static_cast<size_t>(samples);
    if (made != DTM_SUCCESS || bits == nullptr || length < rowBytes * static_cast<size_t>(size.cy))
        return nullptr;
    auto dib = std::make_unique<CVDib>(size, samples * 8);
    if (dib->GetBMPImage() == nullptr)
        return nullptr;
    // The picture comes top row first in red, green, blue; the bitmap keeps its rows bottom
    // first in blue, green, red.
    for (long y = 0; y < size.cy; ++y) {
        // Source row 0 goes to the last row in memory. The target step is Bpl, the bitmap's own
        // row length, which need not equal rowBytes.
        const BYTE* from = bits + static_cast<size_t>(y) * rowBytes;
        BYTE* to = dib->GetBMPImage() + static_cast<size_t>(size.cy - 1 - y) * static_cast<size_t>(dib->Bpl());
        if (samples == 1) {
            std::memcpy(to, from, rowBytes);
            continue;
        }
        for (size_t x = 0; x < rowBytes; x += 3) {
            to[x] = from[x + 2];
            to[x + 1] = from[x + 1];
            to[x + 2] = from[x];
        }
    }
    return dib;
}

// A 32-bit bitmap fitted into the movie's square: the longer side 512, the width a multiple of
// 4, centred on black.
std::unique_ptr<CVDib> CVAviWriter::FitFrameTo512(CVDib& dib)
{
    const CSize size = dib.GetDimensions();
    if (size.cx <= 0 || size.cy <= 0)
        return nullptr;
    // Small pictures are enlarged as well. For 604 x 1024 the scale is 0.5: the width 302 is cut
    // to 300, the height is 512, and the picture starts 106 pixels from the left. The lower limits
    // keep a very narrow picture from shrinking to nothing: 8 x 4096 would get width 0 and is
    // given 4.
    const double scale = static_cast<double>(kMovieSide) / std::max(size.cx, size.cy);
    const CSize fitted(std::max(4L, static_cast<long>(size.cx * scale) / 4 * 4),
                       std::max(1L, static_cast<long>(size.cy * scale)));
    if (dib.Resize(fitted) != 2)
        return nullptr;
    auto frame = std::make_unique<CVDib>(CSize(kMovieSide, kMovieSide), 32);
    if (frame->GetBMPImage() == nullptr)
        return nullptr;
    std::memset(frame->GetBMPImage(), 0, static_cast<size_t>(frame->GetImageBitSize()));
    // The size is read again after Resize, so the centring and the copy follow the bitmap as it
    // now is. Both bitmaps hold their rows in the same order, so no row is flipped here.
    const CSize shown = dib.GetDimensions();
    const long left = (kMovieSide - shown.cx) / 2;
    const long bottom = (kMovieSide - shown.cy) / 2;
    for (long y = 0; y < shown.cy; ++y)
        std::memcpy(frame->GetBMPImage() + static_cast<size_t>(bottom + y) * frame->Bpl() + left * 4,
                    dib.GetBMPImage() + static_cast<size_t>(y) * dib.Bpl(), static_cast<size_t>(shown.cx) * 4);
    return frame;
}

bool CVAviWriter::SaveFrame(CxDcmParser& parser, int frame, CSize size, int samples, const CString& folder,
                            std::vector<CString>& files)
{
    std::unique_ptr<CVDib> dib = RenderFrame(parser, frame, size, samples);
    CString name;
    name.Format(L"%s/~avi%04d.tmp", folder.GetString(), frame);
    name = CVExportFileName::FirstFree(name);
    if (!dib || name.IsEmpty())
        return false;
    // Listed before it is written, so that RemoveFrameFiles also deletes a file whose writing
    // failed halfway.
    files.push_back(name);
    return dib->Write(name, corbant::kDibBmp) != 0;
}

// The recommended display rate comes first, then the frame time in milliseconds, then the default.
// A single frame has no rate of its own and gets the default.
int CVAviWriter::FrameRateOf(CxDcmParser& parser)
{
    CDcmObject* header = parser.GetHeader();
    if (header == nullptr || parser.GetFrameCount() < 2)
        return kDefaultRate;
    int rate = 0;
    if (header->GetValue(aviwriter::kRecommendedRate, &rate) == DCM_SUCCESS && rate > 0)
        return rate;
    double frameTime = 0.0;
    // A time of 33.3 becomes 33 and gives 30 frames a second. Below 1 the cast would give 0 and a
    // division by zero, and the upper limit keeps the value within int. A time over 1000 gives
    // rate 0 and so ends in the default.
    if (header->GetValue(aviwriter::kFrameTime, &frameTime) == DCM_SUCCESS && frameTime >= 1.0 && frameTime < 1e6)
        rate = 1000 / static_cast<int>(frameTime);
    return rate > 0 ? rate : kDefaultRate;
}

// Covers captured frames that were added but never written into a movie.
CVAviWriter::~CVAviWriter() { RemoveFrameFiles(); }

bool CVAviWriter::SplitFrames(CxDcmParser& parser, const CString& folder)
{
    CDcmObject* header = parser.GetHeader();
    unsigned short rows = 0, columns = 0, samples = 0;
    if (header == nullptr)
        return false;
    // A missing element leaves its variable at 0, which the check below refuses, so the results
    // need no test of their own. RenderFrame relies on samples being 1 or 3.
    header->GetValue(aviwriter::kRows, &rows);
    header->GetValue(aviwriter::kColumns, &columns);
    header->GetValue(aviwriter::kSamplesPerPixel, &samples);
    if ((samples != 1 && samples != 3) || rows == 0 || columns == 0)
        return false;
    aviwriter::TakeSamplesAsStored(*header);
    // Rounds the width up to a multiple of 4: 510 becomes 512, and 512 stays.
    const CSize size((columns + 3) & ~3, rows);
    // A frame count of 0 is treated as one frame. After a failure the files already written stay
    // listed for RemoveFrameFiles.
    for (int i = 0; i < std::max(parser.GetFrameCount(), 1); ++i)
        if (!SaveFrame(parser, i, size, samples, folder, m_frameFiles))
            return false;
    return !m_frameFiles.empty();
}

// Every frame file, fitted into the movie's square, handed to `add`; false at the first that
// cannot be read, fitted or added.
template <typename Add>
bool CVAviWriter::AddFrameFiles(CVAVIFile& writer, Add add) const
{
    for (const CString& name : m_frameFiles) {
        // Only one frame is held in memory at a time, which is the use of the files for long
        // series.
        CVDib dib;
        if (!aviwriter::ReadFrame(name, dib))
            return false;
        std::unique_ptr<CVDib> frame = FitFrameTo512(dib);
        if (!frame || !add(frame.get()) || !writer.IsOK())
            return false;
    }
    return true;
}

bool CVAviWriter::WriteFrames(const CString& movie, int rate)
{
    // The writer is local, so it is gone before the callers delete or re-encode the movie.
    // Compress runs only when every frame was added.
    CVAVIFile writer(movie, kMovieSide, kMovieSide);
    return AddFrameFiles(writer, [&](CVDib* frame) { return writer.AddFrame(frame, rate, 0) != FALSE; }) &&
           writer.Compress() == 1;
}

void CVAviWriter::RemoveFrameFiles()
{
    for (const CString& name : m_frameFiles)
        DeleteFile(name);
    // With the list emptied, a second call deletes nothing, and the next series starts from no
    // frames.
    m_frameFiles.clear();
}

int CVAviWriter::WriteAllFrames(CxDcmParser& parser, const CString& movie)
{
    // The temporary files go into the movie's own folder. The movie name is used as given, unlike
    // in WriteCapturedFrames, which looks for a free one.
    const bool written = SplitFrames(parser, CVExportFileName::FolderOf(movie)) && WriteFrames(movie, FrameRateOf(parser));
    RemoveFrameFiles();
    if (!written) {
        DeleteFile(movie);
        return -1;
    }
    // The encoder replaces the movie only after a clean run; else the raw movie stays.
    return m_encoder.Reencode(m_codec, m_bitRate, movie) != CVMovieEncoder::kFailed ? 2 : -1;
}

// The caller numbers the pictures, but their order in the movie is the order of these calls. Here
// a file that fails to write is deleted at once and never listed, so earlier frames stay usable.
bool CVAviWriter::AddCapturedFrame(CVDib& picture, const CString& folder, int number)
{
    CString name;
    name.Format(L"%s/~avi%04d.tmp", folder.GetString(), number);
    name = CVExportFileName::FirstFree(name);
    if (name.IsEmpty())
        return false;
    if (picture.Write(name, corbant::kDibBmp) == 0) {
        DeleteFile(name);
        return false;
    }
    m_frameFiles.push_back(name);
    return true;
}

bool CVAviWriter::WriteCaptured(const CString& movie, int rate, int quality)
{
    // At least one frame file must be listed, since front() on an empty vector is undefined;
    // WriteCapturedFrames checks that. The compressor found for the first frame is used for all.
    const DWORD codec = ChooseAviCodec(m_frameFiles.front(), CodecFolder());
    CVAVIFile writer(movie, kMovieSide, kMovieSide);
    const auto add = [&](CVDib* frame) {
        // A rate of 0 or less leaves rate and quality to the writer, even when a quality was
        // given. A negative quality leaves out only the quality.
        const BOOL added = rate <= 0      ? writer.AddFrame(frame, codec)
                           : quality >= 0 ? writer.AddFrame(frame, rate, codec, static_cast<DWORD>(quality))
                                          : writer.AddFrame(frame, rate, codec);
        return added != FALSE;
    };
    return AddFrameFiles(writer, add) && writer.Compress() == 1;
}

int CVAviWriter::WriteCapturedFrames(const CString& base, int rate, int quality, CString& written)
{
    // The one writer opens on the free name: a movie of that name already there stays as it was.
    const CString movie = CVExportFileName::FirstFree(base + L".avi");
    // The checks stop at the first failure, so WriteCaptured runs only with a name and at least
    // one frame.
    const bool made = !movie.IsEmpty() && !m_frameFiles.empty() && WriteCaptured(movie, rate, quality);
    RemoveFrameFiles();
    if (!made) {
        if (!movie.IsEmpty())
            DeleteFile(movie);
        return -1;
    }
    // Set before the second pass, so the caller knows the movie's name even when the encoder fails
    // and -1 is returned. When no movie was made, it is left unchanged.
    written = movie;
    return m_encoder.Reencode(m_codec, m_bitRate, movie) != CVMovieEncoder::kFailed ? 2 : -1;
}
