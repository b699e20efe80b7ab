#include "viewer/thumbnail/VThumbnailImageExport.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmParser.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/video/VFileDownloader.h"
#include "base/FileCopy.h"
#include "base/CodePage.h"
#include "base/FileSystem.h"
#include "base/NewFile.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VAviWriter.h"
#include "viewer/thumbnail/VExportFileName.h"
#include "viewer/thumbnail/VExportPicture.h"
#include "viewer/thumbnail/VMovieEncoder.h"
#include "viewer/thumbnail/VThumbnailParamWindowing.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace thumbnailimageexport {

constexpr UINT kFailedText = 1171;
constexpr UINT kAccessionRequest = 1559;
// Exported images are the user's to change and everyone's to read.
constexpr int kExportFileMode = 0644;
constexpr unsigned long kAccessionNumber = 0x00080050;
constexpr unsigned long kRows = 0x00280010;
constexpr unsigned long kColumns = 0x00280011;
constexpr unsigned long kPixelAspectRatio = 0x00280034;
constexpr unsigned long kWindowCenter = 0x00281050;
constexpr unsigned long kWindowWidth = 0x00281051;
// The largest picture side the picture formats take.
constexpr long kMaxSide = 65500;
constexpr int kDensity = 150;

const wchar_t* const kExtensions[] = {L".dcm", L".jpg", L".bmp", L".avi", L".tif"};

// Removes a file when the scope ends unless it was kept.
class Leftover {
public:
    explicit Leftover(CString path) : m_path(std::move(path)) {}
    ~Leftover()
    {
        if (!m_path.IsEmpty())
            DeleteFile(m_path);
    }
    Leftover(const Leftover&) = delete;
    Leftover& operator=(const Leftover&) = delete;
    void Keep() { m_path.Empty(); }

private:
    CString m_path;
};

std::vector<char> BytesOf(const CString& path)
{
    std::ifstream in(base::ToNarrow(path.GetString(), CP_UTF8), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where a Part 10 file's data set starts: after the preamble, "DICM" and the file meta group
// its first element (0002,0000) counts; 0 for a file that does not start so.
size_t DataSetStart(const std::vector<char>& bytes)
{
    static const unsigned char groupLength[] = {0x02, 0x00, 0x00, 0x00, 'U', 'L', 0x04, 0x00};
    if (bytes.size() < 144 || std::memcmp(bytes.data() + 128, "DICM", 4) != 0 ||
        std::memcmp(bytes.data() + 132, groupLength, sizeof(groupLength)) != 0)
        return 0;
    const auto* value = reinterpret_cast<const unsigned char*>(bytes.data() + 140);
    const size_t length = value[0] | (value[1] << 8) | (value[2] << 16) | (static_cast<size_t>(value[3]) << 24);
    return length <= bytes.size() - 144 ? 144 + length : 0;
}

// The written file's data set behind the source's own preamble and file meta: the toolkit
// writes its own implementation's names into every meta it writes.
bool PutBackFileMeta(const std::vector<char>& source, const CString& written)
{
    const std::vector<char> made = BytesOf(written);
    const size_t keep = DataSetStart(source);
    const size_t from = DataSetStart(made);
    if (keep == 0 || from == 0)
        return true;
    std::ofstream out(base::ToNarrow(written.GetString(), CP_UTF8), std::ios::binary | std::ios::trunc);
    out.write(source.data(), static_cast<std::streamsize>(keep));
    out.write(made.data() + from, static_cast<std::streamsize>(made.size() - from));
    return static_cast<bool>(out.flush());
}

void ShowFailure()
{
    CXMsgBox box(CVViewerMLSupport::GetString(kFailedText), 2, nullptr);
    DOMODAL(&box);
}

// Columns rounded up to a multiple of 4; rows stretched by Pixel Aspect Ratio (vertical over
// horizontal) when both values are present and not 0. An empty size when the picture would be
// too large for the picture formats.
CSize PictureSize(CDcmObject& header)
{
    unsigned short columns = 0, rows = 0;
    header.GetValue(kColumns, &columns);
    header.GetValue(kRows, &rows);
    double height = rows;
    int vertical = 0, horizontal = 0;
    if (header.GetValue(kPixelAspectRatio, &vertical) == DCM_SUCCESS &&
        header.GetNextValue(kPixelAspectRatio, &horizontal) == DCM_SUCCESS && vertical > 0 && horizontal > 0)
        height = static_cast<double>(rows) * vertical / horizontal;
    if (!(height >= 1.0) || height > kMaxSide)
        return CSize();
    return CSize((columns + 3) & ~3, static_cast<int>(std::lround(height)));
}

bool WriteJpeg(CxDcmParser& parser, CSize size, int quality, const CString& output)
{
    CVExportPicture::Picture picture;
    if (!CVExportPicture::Make(parser, size, CVExportPicture::Kind::Jpeg, quality, -1, picture))
        return false;
    std::vector<BYTE> jpeg(picture.bits.get(), picture.bits.get() + picture.length);
    if (CVThumbnailImageExport::SetJfifDensity(jpeg, kDensity, kDensity) == 0)
        return false;
    return WriteNewFile(output, jpeg.data(), jpeg.size(), thumbnailimageexport::kExportFileMode);
}

bool WriteBmp(CxDcmParser& parser, CSize size, const CString& output)
{
    CVExportPicture::Picture picture;
    if (!CVExportPicture::Make(parser, size, CVExportPicture::Kind::Pixels, 10, -1, picture))
        return false;
    const std::vector<BYTE> file = CVExportPicture::BmpFile(picture, size);
    return WriteNewFile(output, file.data(), file.size(), thumbnailimageexport::kExportFileMode);
}

bool WriteTiff(CxDcmParser& parser, CSize size, const CString& output)
{
    CVExportPicture::Picture picture;
    return CVExportPicture::Make(parser, size, CVExportPicture::Kind::Pixels, 10, 0, picture) &&
           CVExportPicture::SaveTiff(picture, size, output);
}

} // namespace thumbnailimageexport

int CVThumbnailImageExport::SetJfifDensity(std::vector<BYTE>& jpeg, int horizontal, int vertical)
{
    static const BYTE start[] = {0xFF, 0xD8, 0xFF, 0xE0};
    static const BYTE jfif[] = {'J', 'F', 'I', 'F', 0};
    if (jpeg.size() < sizeof(start) || std::memcmp(jpeg.data(), start, sizeof(start)) != 0)
        return 1;
    if (jpeg.size() < 18 || std::memcmp(jpeg.data() + 6, jfif, sizeof(jfif)) != 0)
        return 0;
    jpeg[13] = 1;
    jpeg[14] = static_cast<BYTE>((horizontal >> 8) & 0xFF);
    jpeg[15] = static_cast<BYTE>(horizontal & 0xFF);
    jpeg[16] = static_cast<BYTE>((vertical >> 8) & 0xFF);
    jpeg[17] = static_cast<BYTE>(vertical & 0xFF);
    return 1;
}

CString CVThumbnailImageExport::FreeName(const CString& path, const CString& extension)
{
    const CString free = CVExportFileName::FirstFree(path + extension);
    return free.IsEmpty() ? free : free.Left(free.GetLength() - extension.GetLength());
}

int CVThumbnailImageExport::ConvertImage(const CString& dicom, const CString& output, int kind, int quality)
{
    using namespace thumbnailimageexport;
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    CxDcmParser parser;
    const DCM_TOOLS_MESSAGE read = app != nullptr ? parser.Initialize(app, dicom, 1) : DTM_ERROR_FAILED_TO_READ_FILE;
    if (read != DTM_SUCCESS || parser.GetHeader() == nullptr) {
        ZeltoTraceEx(L"ConvertImage: initialize failed (by ostrel)\n");
        return read != DTM_SUCCESS ? static_cast<int>(read) : kPictureFailed;
    }
    const CSize size = PictureSize(*parser.GetHeader());
    bool written = false;
    if (size.cx >= 4 && size.cy >= 1 && !PathFileExists(output)) {
        if (kind == kKindJpeg)
            written = WriteJpeg(parser, size, quality, output);
        else if (kind == kKindBmp)
            written = WriteBmp(parser, size, output);
        else if (kind == kKindTiff)
            written = WriteTiff(parser, size, output);
    }
    if (written)
        return 0;
    ShowFailure();
    return kPictureFailed;
}

bool CVThumbnailImageExport::Fetch(const CString& source, CVDataInstanceInfo* instance, const CString& target)
{
    if (source == L"DICOMDIR") {
        const CString file = instance->GetFileLocation(instance->GetLocationID());
        // Copied only onto a free name: the copy never writes over a file.
        return !file.IsEmpty() && ::CopyFileW(file, target, TRUE) != FALSE;
    }
    CVFileDownloader downloader;
    return downloader.Download(instance->GetXMLFileLocation(), instance->GetXMLLoginInfo(), target, 0, 0, 0) == 1;
}

// The window shown for the image: the first frame's, else the thumbnail's (kept for the frame
// too); a width of 0 when there is none.
void CVThumbnailImageExport::ShownWindow(const Image& image, double& centre, double& width) const
{
    CVDataFrameInfo* frame = image.instance->GetFrameInfo(0);
    centre = frame != nullptr ? frame->GetWindowingCenter() : 0.0;
    width = frame != nullptr ? frame->GetWindowingWidth() : 0.0;
    if (width > 0.0 || m_windows == nullptr || image.thumbnail < 0)
        return;
    int thumbnailCentre = 0, thumbnailWidth = 0;
    m_windows->GetParam(CVParamIDGen::GenID(L"2D", 0, CVThumbnailParamWindowing::kCentre, image.thumbnail),
                        &thumbnailCentre, nullptr);
    m_windows->GetParam(CVParamIDGen::GenID(L"2D", 0, CVThumbnailParamWindowing::kWidth, image.thumbnail),
                        &thumbnailWidth, nullptr);
    centre = thumbnailCentre;
    width = thumbnailWidth;
    if (frame != nullptr && thumbnailWidth > 0)
        frame->SetWindowing(thumbnailCentre, thumbnailWidth);
}

// The copy's window for the pictures made from it: the file's own, else the one shown.
void CVThumbnailImageExport::StoreWindow(const CString& target, const Image& image)
{
    EditCopy(target, image, false);
}

// Edits the copy in place: the shown window where the file has none of its own (for a picture,
// also where the shown one differs), and the accession number emptied when the study list asks
// for it (DICOM only). Everything else, the file meta included, stays the source's; a copy that
// needs no edit is not written at all. False when an edit could not be written.
bool CVThumbnailImageExport::EditCopy(const CString& target, const Image& image, bool dicom) const
{
    using namespace thumbnailimageexport;
    try {
        auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
        // Read as the file it is, its file meta with it (the parser's header has its own).
        CDcmObject file;
        if (app == nullptr || file.Open(target) != DCM_SUCCESS || file.ReadFile(*app) != DCM_SUCCESS) {
            ZeltoTraceEx(L"ProcessConvertImage: initialize failed (by ostrel)\n");
            return !dicom;
        }
        CDcmObject* object = &file;
        bool edited = false;
        double own = 0.0;
        const bool hasOwn = object->GetValue(kWindowWidth, &own) == DCM_SUCCESS && own > 0.0;
        double centre = 0.0, width = 0.0;
        ShownWindow(image, centre, width);
        if (width > 0.0 && (!hasOwn || (!dicom && own != width))) {
            CString text;
            text.Format(L"%g", centre);
            object->SetValue(kWindowCenter, text);
            text.Format(L"%g", width);
            object->SetValue(kWindowWidth, text);
            edited = true;
        }
        if (dicom) {
            // The answer, not the call's result, says whether the accession number goes: a module
            // that answers nothing leaves it 0.
            int emptyAccession = 0;
            if (auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule))
                studyList->Request(kAccessionRequest, nullptr, nullptr, &emptyAccession);
            if (emptyAccession != 0) {
                object->SetNullValue(kAccessionNumber);
                edited = true;
            }
        }
        if (!edited)
            return true;
        const std::vector<char> source = BytesOf(target);
        return object->WriteFile(*app) == DCM_SUCCESS && PutBackFileMeta(source, target);
    } catch (...) {
        ZeltoTraceEx(L"[Exception] During Windowing!!!\n");
        return !dicom;
    }
}

int CVThumbnailImageExport::ProcessConvertImage(const CString& source, const CString& folder, const CString& base,
                                                int format, int quality, const Image& image)
{
    using namespace thumbnailimageexport;
    ZeltoTraceEx(L"CVThumbnailContainer::ProcessConvertImage\n");
    if (image.instance == nullptr || format < kDicom || format > kTiff)
        return 0;
    bool movie = image.instance->GetFrameCount() > 1;
    const CString extension = format == kDicom ? L".dcm" : movie ? L".avi" : kExtensions[format];
    CString name = FreeName(folder + base, extension);
    if (name.IsEmpty())
        return 0;
    const CString target = format == kDicom ? name + L".dcm" : name + L"~";
    if (PathFileExists(target))
        return 0;
    // A failed fetch or conversion leaves neither the copy nor a part of the download.
    Leftover fetched(target);
    if (!Fetch(source, image.instance, target))
        return 0;
    if (format == kDicom) {
        // The original: the source's bytes, with only what the export itself must add.
        if (!EditCopy(target, image, true))
            return 0;
        fetched.Keep();
        return 1;
    }
    StoreWindow(target, image);
    // The file has the last word on its frames: a record may list fewer.
    if (!movie && FrameCountOf(target) > 1) {
        movie = true;
        name = FreeName(folder + base, L".avi");
        if (name.IsEmpty())
            return 0;
    }
    static const wchar_t* const traces[] = {L"", L"jpg", L"bmp", L"avi", L"tif"};
    ZeltoTraceEx(L"ProcessConvertImage to %s (%s)\n", traces[format], static_cast<LPCWSTR>(name));
    if (movie) {
        if (WriteMovie(target, name + L".avi"))
            return 1;
        ShowFailure();
        return 0;
    }
    const int kind = format == kJpeg || format == kAvi ? kKindJpeg : format == kBmp ? kKindBmp : kKindTiff;
    const CString output = name + (kind == kKindJpeg ? L".jpg" : kind == kKindBmp ? L".bmp" : L".tif");
    return ConvertImage(target, output, kind, format == kJpeg ? quality : 10) == 0 ? 1 : 0;
}

int CVThumbnailImageExport::FrameCountOf(const CString& dicom)
{
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    CxDcmParser parser;
    return app != nullptr && parser.Initialize(app, dicom, 0) == DTM_SUCCESS ? parser.GetFrameCount() : 0;
}

bool CVThumbnailImageExport::WriteMovie(const CString& dicom, const CString& movie) const
{
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    CxDcmParser parser;
    if (app == nullptr || PathFileExists(movie) || parser.Initialize(app, dicom, 1) != DTM_SUCCESS) {
        ZeltoTraceEx(L"initialize failed (by ostrel)\n");
        return false;
    }
    CVAviWriter writer(m_codec, m_bitRate,
                       CVMovieEncoder(m_encoder.IsEmpty() ? CVMovieEncoder::DefaultProgram() : m_encoder));
    return writer.WriteAllFrames(parser, movie) == 2;
}

int CVThumbnailImageExport::ExportImages(const std::vector<Image>& images, const CString& source, CString folder,
                                         const CString& prefix, int format, int quality)
{
    if (!folder.IsEmpty() && folder.Right(1) != L"/" && folder.Right(1) != L"\\")
        folder += L"/";
    int exported = 0;
    for (size_t n = 0; n < images.size(); ++n) {
        CString name;
        name.Format(L"%s%d", prefix.GetString(), static_cast<int>(n));
        exported += ProcessConvertImage(source, folder, name, format, quality, images[n]);
    }
    return exported;
}
