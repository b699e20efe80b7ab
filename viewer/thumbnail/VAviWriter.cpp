#include "viewer/thumbnail/VAviWriter.h"

#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmParser.h"
#include "api/framework/ObjectIds.h"
#include "api/render2d/VDib.h"
#include "api/video/VAVIFile.h"
#include "base/FileSystem.h"
#include "ui/WinDef.h"
#include "viewer/thumbnail/VExportFileName.h"
#include "viewer/thumbnail/VMovieEncoder.h"

#include <algorithm>
#include <cstring>

namespace aviwriter {

constexpr unsigned long kSamplesPerPixel = 0x00280002;
constexpr unsigned long kRows = 0x00280010;
constexpr unsigned long kColumns = 0x00280011;
constexpr unsigned long kRecommendedRate = 0x00082144;
constexpr unsigned long kFrameTime = 0x00181063;

} // namespace aviwriter

// Frame i of the parsed capture as a bitmap of its size; null when it cannot be made.
std::unique_ptr<CVDib> CVAviWriter::RenderFrame(CxDcmParser& parser, int frame, CSize size, int samples)
{
    BYTE* bits = nullptr;
    DWORD length = 0;
    BITMAPINFOHEADER* header = nullptr;
    DWORD headerLength = 0;
    const DCM_TOOLS_MESSAGE made =
        parser.MakeThumbNail(frame, size, DTX_RAW, 0, bits, length, header, headerLength, 20);
    std::unique_ptr<BYTE[]> ownedBits(bits);
    std::unique_ptr<BYTE[]> ownedHeader(reinterpret_cast<BYTE*>(header));
    const size_t rowBytes = static_cast<size_t>(size.cx) * static_cast<size_t>(samples);
    if (made != DTM_SUCCESS || bits == nullptr || length < rowBytes * static_cast<size_t>(size.cy))
        return nullptr;
    auto dib = std::make_unique<CVDib>(size, samples * 8);
    if (dib->GetBMPImage() == nullptr)
        return nullptr;
    // The picture comes top row first in red, green, blue; the bitmap keeps its rows bottom
    // first in blue, green, red.
    for (long y = 0; y < size.cy; ++y) {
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
    const double scale = static_cast<double>(kMovieSide) / std::max(size.cx, size.cy);
    const CSize fitted(std::max(4L, static_cast<long>(size.cx * scale) / 4 * 4),
                       std::max(1L, static_cast<long>(size.cy * scale)));
    if (dib.Resize(fitted) != 2)
        return nullptr;
    auto frame = std::make_unique<CVDib>(CSize(kMovieSide, kMovieSide), 32);
    if (frame->GetBMPImage() == nullptr)
        return nullptr;
    std::memset(frame->GetBMPImage(), 0, static_cast<size_t>(frame->GetImageBitSize()));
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
    files.push_back(name);
    return dib->Write(name, corbant::kDibBmp) != 0;
}

int CVAviWriter::FrameRateOf(CxDcmParser& parser)
{
    CDcmObject* header = parser.GetHeader();
    if (header == nullptr || parser.GetFrameCount() < 2)
        return kDefaultRate;
    int rate = 0;
    if (header->GetValue(aviwriter::kRecommendedRate, &rate) == DCM_SUCCESS && rate > 0)
        return rate;
    double frameTime = 0.0;
    if (header->GetValue(aviwriter::kFrameTime, &frameTime) == DCM_SUCCESS && frameTime >= 1.0 && frameTime < 1e6)
        rate = 1000 / static_cast<int>(frameTime);
    return rate > 0 ? rate : kDefaultRate;
}

CVAviWriter::~CVAviWriter()
{
    for (const CString& name : m_frameFiles)
        DeleteFile(name);
}

bool CVAviWriter::SplitFrames(CxDcmParser& parser, const CString& folder)
{
    CDcmObject* header = parser.GetHeader();
    unsigned short rows = 0, columns = 0, samples = 0;
    if (header == nullptr)
        return false;
    header->GetValue(aviwriter::kRows, &rows);
    header->GetValue(aviwriter::kColumns, &columns);
    header->GetValue(aviwriter::kSamplesPerPixel, &samples);
    if ((samples != 1 && samples != 3) || rows == 0 || columns == 0)
        return false;
    const CSize size((columns + 3) & ~3, rows);
    for (int i = 0; i < std::max(parser.GetFrameCount(), 1); ++i)
        if (!SaveFrame(parser, i, size, samples, folder, m_frameFiles))
            return false;
    return !m_frameFiles.empty();
}

bool CVAviWriter::WriteFrames(const CString& movie, int rate)
{
    CVAVIFile writer(movie, kMovieSide, kMovieSide);
    for (const CString& name : m_frameFiles) {
        CVDib dib;
        if (dib.Read(name, corbant::kDibBmp) == 0 || (dib.GetBitCount() == 8 && dib.Convert8To32() == 0) ||
            (dib.GetBitCount() == 24 && dib.Convert24To32() == 0))
            return false;
        dib.AlignXYSizeToQuadruple();
        std::unique_ptr<CVDib> frame = FitFrameTo512(dib);
        if (!frame || !writer.AddFrame(frame.get(), rate, 0) || !writer.IsOK())
            return false;
    }
    return writer.Compress() == 1;
}

int CVAviWriter::WriteAllFrames(CxDcmParser& parser, const CString& movie)
{
    const bool written = SplitFrames(parser, CVExportFileName::FolderOf(movie)) && WriteFrames(movie, FrameRateOf(parser));
    for (const CString& name : m_frameFiles)
        DeleteFile(name);
    m_frameFiles.clear();
    if (!written) {
        DeleteFile(movie);
        return -1;
    }
    // The encoder replaces the movie only after a clean run; else the raw movie stays.
    return m_encoder.Reencode(m_codec, m_bitRate, movie) != CVMovieEncoder::kFailed ? 2 : -1;
}
