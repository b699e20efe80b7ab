// A capture saved as a movie: its frames rendered into temporary frame files, read back one at
// a time into a 512 x 512 uncompressed movie, then re-encoded by the outside encoder.
#include "viewer/thumbnail/VThumbnaillist4Capture.h"

#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmParser.h"
#include "api/framework/VDib.h"
#include "api/framework/ZeltoTrace.h"
#include "api/video/VAVIFile.h"
#include "base/FileSystem.h"
#include "ui/WinDef.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VAviWriter.h"
#include "viewer/thumbnail/VExportFileName.h"
#include "viewer/thumbnail/VMovieEncoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace capturemovie {

constexpr unsigned long kSamplesPerPixel = 0x00280002;
constexpr unsigned long kRows = 0x00280010;
constexpr unsigned long kColumns = 0x00280011;
constexpr unsigned long kBitsStored = 0x00280101;
constexpr unsigned long kCineRate = 0x00180040;
constexpr UINT kMovieFailedText = 1179;

} // namespace capturemovie

CString CVThumbnaillist4Capture::EncoderProgram() const
{
    return CVMovieEncoder::DefaultProgram();
}

DWORD CVThumbnaillist4Capture::EncoderTimeLimit() const
{
    return CVMovieEncoder::kDefaultTimeLimit;
}

int CVThumbnaillist4Capture::PrepareAviFrames(CDcmApp*, CxDcmParser& parser)
{
    using namespace capturemovie;
    CDcmObject* header = parser.GetHeader();
    if (header == nullptr)
        return 0;
    unsigned short rows = 0, columns = 0;
    header->GetValue(kRows, &rows);
    header->GetValue(kColumns, &columns);
    header->GetValue(kSamplesPerPixel, &m_samplesPerPixel);
    header->GetValue(kBitsStored, &m_bitsStored);
    int rate = 0;
    m_cineRate = header->GetValue(kCineRate, &rate) == DCM_SUCCESS && rate > 0 ? rate : 0;
    if ((m_samplesPerPixel != 1 && m_samplesPerPixel != 3) || rows == 0 || columns == 0)
        return 0;
    const CSize size((columns + 3) & ~3, rows);
    const CString folder = CVExportFileName::FolderOf(m_sourcePath);
    const int frames = std::max(parser.GetFrameCount(), 1);
    for (int i = 0; i < frames; ++i)
        if (!CVAviWriter::SaveFrame(parser, i, size, m_samplesPerPixel, folder, m_frameFiles))
            return 0;
    return static_cast<int>(m_frameFiles.size());
}

int CVThumbnaillist4Capture::AddAviFrame(CVDib* dib)
{
    if (!m_aviFile)
        return 0;
    if (m_cineRate == 0)
        m_aviFile->AddFrame(dib, static_cast<DWORD>(m_aviCodec));
    else
        m_aviFile->AddFrame(dib, m_cineRate, static_cast<DWORD>(m_aviCodec),
                            m_aviQualityAvailable ? static_cast<DWORD>(m_aviBitRate) : static_cast<DWORD>(-1));
    return 1;
}

int CVThumbnaillist4Capture::WriteAvi()
{
    const int codec = m_aviCodec;
    m_aviCodec = 0;
    // The movie never replaces a file that is there: it takes the first free name.
    const CString movie = CVExportFileName::FirstFree(m_targetPath);
    bool written = !movie.IsEmpty() && !m_frameFiles.empty();
    if (written) {
        m_aviFile = std::make_unique<CVAVIFile>(movie, CVAviWriter::kMovieSide, CVAviWriter::kMovieSide);
        for (const CString& name : m_frameFiles) {
            CVDib dib;
            std::unique_ptr<CVDib> frame;
            if (dib.Read(name, corbant::kDibBmp) != 0 && (dib.GetBitCount() != 8 || dib.Convert8To32() != 0) &&
                (dib.GetBitCount() != 24 || dib.Convert24To32() != 0)) {
                dib.AlignXYSizeToQuadruple();
                frame = CVAviWriter::FitFrameTo512(dib);
            }
            if (frame)
                AddAviFrame(frame.get());
            if (!frame || !m_aviFile->IsOK()) {
                ShowError(CVViewerMLSupport::GetString(capturemovie::kMovieFailedText));
                written = false;
                break;
            }
        }
        written = m_aviFile->Compress() == 1 && written;
        m_aviFile.reset();
    }
    for (const CString& name : m_frameFiles)
        DeleteFile(name);
    m_frameFiles.clear();
    if (!written) {
        DeleteFile(movie);
        return -1;
    }
    m_targetPath = movie;
    return ConvertAvi(codec, movie) ? 2 : -1;
}

bool CVThumbnaillist4Capture::ConvertAvi(int codec, const CString& aviPath)
{
    if (codec == 0)
        return true;
    const CVMovieEncoder encoder(EncoderProgram(), EncoderTimeLimit());
    return encoder.Reencode(codec, m_aviBitRate, aviPath) != CVMovieEncoder::kFailed;
}
