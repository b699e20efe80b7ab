#include "viewer/thumbnail/VThumbnailImageExport.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmMaker.h"
#include "Ostrel/xDcmParser.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/video/VFileDownloader.h"
#include "base/FileCopy.h"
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

namespace thumbnailimageexport {

constexpr UINT kFailedText = 1171;
constexpr UINT kAccessionRequest = 1559;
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
    return WriteNewFile(output, jpeg.data(), jpeg.size(), 0644);
}

bool WriteBmp(CxDcmParser& parser, CSize size, const CString& output)
{
    CVExportPicture::Picture picture;
    if (!CVExportPicture::Make(parser, size, CVExportPicture::Kind::Pixels, 10, -1, picture))
        return false;
    const std::vector<BYTE> file = CVExportPicture::BmpFile(picture, size);
    return WriteNewFile(output, file.data(), file.size(), 0644);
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

// The window the copy carries: the first frame's, else the file's own, else the thumbnail's
// (kept for the frame too).
void CVThumbnailImageExport::StoreWindow(const CString& target, const Image& image)
{
    using namespace thumbnailimageexport;
    try {
        auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
        CxDcmParser parser;
        if (app == nullptr || parser.Initialize(app, target, 1) != DTM_SUCCESS || parser.GetHeader() == nullptr)
            return;
        CDcmObject* object = parser.GetHeader();
        CVDataFrameInfo* frame = image.instance->GetFrameInfo(0);
        double centre = frame != nullptr ? frame->GetWindowingCenter() : 0.0;
        double width = frame != nullptr ? frame->GetWindowingWidth() : 0.0;
        if (width <= 0.0 && object->GetValue(kWindowWidth, &width) == DCM_SUCCESS && width > 0.0) {
            object->GetValue(kWindowCenter, &centre);
            return;
        }
        if (width <= 0.0 && m_windows != nullptr && image.thumbnail >= 0) {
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
        if (width <= 0.0)
            return;
        CString text;
        text.Format(L"%g", centre);
        object->SetValue(kWindowCenter, text);
        text.Format(L"%g", width);
        object->SetValue(kWindowWidth, text);
        object->RenameFile(target);
        object->WriteFile(*app);
    } catch (...) {
        ZeltoTraceEx(L"[Exception] During Windowing!!!\n");
    }
}

// The image made anew from the fetched file (the patient's and study's data kept as they are),
// written over it; the accession number emptied when the study list asks for it.
bool CVThumbnailImageExport::WriteDicom(const CString& target)
{
    using namespace thumbnailimageexport;
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    CxDcmParser parser;
    if (app == nullptr || parser.Initialize(app, target, 1) != DTM_SUCCESS || parser.GetHeader() == nullptr) {
        ZeltoTraceEx(L"ProcessConvertImage: initialize failed (by ostrel)\n");
        return false;
    }
    CDcmObject* object = parser.GetHeader();
    _USER_SETTING_INFO settings;
    CxDcmMaker maker;
    if (maker.MakeDcmObject(app, object, &settings, 0) != DTM_SUCCESS)
        return false;
    // The answer, not the call's result, says whether the accession number goes: a module that
    // answers nothing leaves it 0 (taking the result emptied every copy's accession number).
    int emptyAccession = 0;
    if (auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule))
        studyList->Request(kAccessionRequest, nullptr, nullptr, &emptyAccession);
    if (emptyAccession != 0)
        object->SetNullValue(kAccessionNumber);
    object->RenameFile(target);
    return object->WriteFile(*app) == DCM_SUCCESS;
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
    StoreWindow(target, image);
    if (format == kDicom) {
        if (!WriteDicom(target))
            return 0;
        fetched.Keep();
        return 1;
    }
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
