// A JPEG copy of one instance for outside programs that take photographs: the instance's file
// fetched beside the picture, the frame's window written into it, frame 0 rendered with square
// pixels at 150 dots per inch.
#include "view2d/V2DView.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmParser.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/video/VFileDownloader.h"
#include "base/FileSystem.h"
#include "view2d/PlimsorEntry.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace v2dviewjpegcopy {

// DICOM tags, with the group in the high 16 bits and the element in the low 16: 0x00280010 is
// (0028,0010), Rows.
constexpr unsigned long kRows = 0x00280010;
constexpr unsigned long kColumns = 0x00280011;
constexpr unsigned long kPixelSpacing = 0x00280030;
constexpr unsigned long kWindowCenter = 0x00281050;
constexpr unsigned long kWindowWidth = 0x00281051;
constexpr int kRenderFailed = 39;
constexpr int kDensity = 150;
// A side past this is no picture an outside program would take.
constexpr double kMaxSide = 16384.0;

// Carries a CString into std::filesystem as wide text. Its c_str() is in the platform's own path
// characters, which ConvertImage hands straight to fopen.
std::filesystem::path JpegFsPath(const CString& text)
{
    return std::filesystem::path(std::wstring(text.GetString()));
}

// Puts the instance's file at target by the way kind names: "SERVER" downloads it, "DICOMDIR"
// copies it from its own location. The comparison is exact, and any other kind gives false with
// nothing written.
bool FetchInstance(const CString& kind, CVDataInstanceInfo& instance, const CString& target)
{
    if (kind == L"SERVER") {
        CVFileDownloader downloader;
        return downloader.Download(instance.GetXMLFileLocation(), instance.GetXMLLoginInfo(), target, 0, 0, 0) != 0;
    }
    if (kind != L"DICOMDIR")
        return false;
    const CString file = instance.GetFileLocation(instance.GetLocationID());
    std::error_code error;
    // The error_code form reports a failed copy as false instead of throwing. An existing target
    // is overwritten, so a leftover temporary file does not stop the fetch.
    if (file.IsEmpty() || !std::filesystem::copy_file(JpegFsPath(file), JpegFsPath(target),
                                                      std::filesystem::copy_options::overwrite_existing, error))
        return false;
    // A copy from a CD is read-only.
    std::filesystem::permissions(JpegFsPath(target),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, error);
    return true;
}

// Best effort: it returns nothing, and ProcessConvertImage goes on to render either way. When
// there is no frame, no positive width or no parse, the picture is made with whatever window the
// file already holds.
void WriteFrameWindow(CVDataInstanceInfo& instance, const CString& path)
{
    CVDataFrameInfo* frame = instance.GetFrameInfo(0);
    if (frame == nullptr || frame->GetWindowingWidth() <= 0.0)
        return;
    auto* app = static_cast<CDcmApp*>(GetHostObject(corbant::kGlobalDcmApp));
    CxDcmParser parser;
    if (app == nullptr || parser.Initialize(app, path, 1) != DTM_SUCCESS || parser.GetHeader() == nullptr) {
        ZeltoTraceEx(L"[Exception] During Windowing!!!\n");
        return;
    }
    CDcmObject* object = parser.GetHeader();
    CString centre, width;
    // The casts drop the fraction, so a centre of 40.7 is written as "40".
    centre.Format(L"%d", static_cast<int>(frame->GetWindowingCenter()));
    width.Format(L"%d", static_cast<int>(frame->GetWindowingWidth()));
    if (object->SetValue(kWindowCenter, centre) != DCM_SUCCESS ||
        object->SetValue(kWindowWidth, width) != DCM_SUCCESS || object->WriteFile(*app) != DCM_SUCCESS)
        ZeltoTraceEx(L"[Exception] During Windowing!!!\n");
}

} // namespace v2dviewjpegcopy

// Turns the pixel matrix into a picture size with square pixels. The width keeps the column count
// and the height is stretched by row spacing over column spacing: 2000 rows at 0.2 by 0.1 become
// 4000 lines. Without two non-zero spacings the height is the row count. An empty size means the
// image is refused.
CSize CV2DViewServices::JpegCopySize(int columns, int rows, double rowSpacing, double columnSpacing, bool twoSpacings)
{
    double height = rows;
    if (twoSpacings && rowSpacing != 0.0 && columnSpacing != 0.0)
        height = static_cast<double>(rows) * rowSpacing / columnSpacing;
    // Rounds the width up to a multiple of four: 1021 becomes 1024, and 1024 stays.
    const int width = (columns + 3) & ~3;
    // Written as a negated comparison so that a NaN height is refused too, along with the zero or
    // negative heights that odd spacings give.
    if (!(height >= 1.0) || height > v2dviewjpegcopy::kMaxSide || columns < 1 || width > v2dviewjpegcopy::kMaxSide)
        return CSize();
    return CSize(width, static_cast<int>(height));
}

// Returns 0 when the JPEG is written, the parser's own code when the source cannot be read, and
// kRenderFailed for each later failure.
int CV2DView::ConvertImage(const CString& source, const CString& destination)
{
    namespace j = v2dviewjpegcopy;
    auto* app = static_cast<CDcmApp*>(GetHostObject(corbant::kGlobalDcmApp));
    CxDcmParser parser;
    const DCM_TOOLS_MESSAGE read = app != nullptr ? parser.Initialize(app, source, 0) : DTM_ERROR_FAILED_TO_READ_FILE;
    if (read != DTM_SUCCESS || parser.GetHeader() == nullptr) {
        ZeltoTraceEx(L"ConvertImage: initialize failed (by ostrel)\n");
        return read != DTM_SUCCESS ? static_cast<int>(read) : j::kRenderFailed;
    }
    CDcmObject& header = *parser.GetHeader();
    unsigned short columns = 0, rows = 0;
    header.GetValue(j::kColumns, &columns);
    header.GetValue(j::kRows, &rows);
    double first = 1.0, next = 1.0;
    header.GetValue(j::kPixelSpacing, &first);
    // DICOM stores Pixel Spacing as row spacing, then column spacing. With a single value there is
    // no ratio to apply, and JpegCopySize then leaves the height alone.
    const bool two = header.GetNextValue(j::kPixelSpacing, &next) == DCM_SUCCESS;
    const CSize size = CV2DViewServices::JpegCopySize(columns, rows, first, next, two);
    if (size.cx == 0)
        return j::kRenderFailed;
    BYTE* bits = nullptr;
    DWORD length = 0;
    BITMAPINFOHEADER* bitmap = nullptr;
    DWORD bitmapLength = 0;
    const DCM_TOOLS_MESSAGE made =
        parser.MakeThumbNail(0, size, DTX_JPEG_BASELINE, 0, bits, length, bitmap, bitmapLength, 25);
    // Both buffers are taken over before the result is looked at, so they are released on the
    // failure paths as well.
    std::unique_ptr<BYTE[]> jpeg(bits);
    std::unique_ptr<BYTE[]> bitmapBytes(reinterpret_cast<BYTE*>(bitmap));
    if (made != DTM_SUCCESS || !jpeg || length == 0)
        return j::kRenderFailed;
    SetJpegDensity(jpeg.get(), static_cast<int>(length), j::kDensity, j::kDensity);
    std::FILE* file = std::fopen(j::JpegFsPath(destination).c_str(), "wb");
    if (file == nullptr)
        return j::kRenderFailed;
    const bool written = std::fwrite(jpeg.get(), 1, length, file) == length;
    // fclose can fail while flushing the last buffered bytes, so it counts as part of the write.
    // It stands first in the test so that the file is closed even when fwrite fell short; the
    // partial picture is then deleted.
    if (std::fclose(file) != 0 || !written) {
        std::error_code error;
        std::filesystem::remove(j::JpegFsPath(destination), error);
        return j::kRenderFailed;
    }
    return 0;
}

// Fetches the instance to a temporary file, writes the frame's window into it, renders it and
// deletes it, in that order. Returns 1 when the JPEG was written and 0 otherwise. The folder is
// joined to the name with no separator, so the caller passes it with its closing slash.
int CV2DView::ProcessConvertImage(CString folder, CString name, CString kind, CVDataInstanceInfo* instance)
{
    namespace j = v2dviewjpegcopy;
    ZeltoTraceEx(L"CVThumbnailContainer::ProcessConvertImage\n");
    if (instance == nullptr)
        return 0;
    CString base;
    base.Format(L"%s%s", static_cast<LPCWSTR>(folder), static_cast<LPCWSTR>(name));
    if (PathFileExists(base + L".jpg")) {
        CString numbered;
        // Existing pictures are kept: if "a.jpg" is there the copy becomes "a_0.jpg", then
        // "a_1.jpg", and so on.
        for (int n = 0;; ++n) {
            numbered.Format(L"%s_%d", static_cast<LPCWSTR>(base), n);
            if (!PathFileExists(numbered + L".jpg"))
                break;
        }
        base = numbered;
    }
    CString temporary;
    // The temporary file takes the chosen base name plus "~", so it lies beside the picture: base
    // "a_0" gives "a_0~".
    temporary.Format(L"%s~", static_cast<LPCWSTR>(base));
    if (!j::FetchInstance(kind, *instance, temporary))
        return 0;
    j::WriteFrameWindow(*instance, temporary);
    ZeltoTraceEx(L"ProcessConvertImage to jpg (%s)\n", static_cast<LPCWSTR>(base));
    const int result = ConvertImage(temporary, base + L".jpg");
    std::error_code error;
    std::filesystem::remove(j::JpegFsPath(temporary), error);
    return result == 0 ? 1 : 0;
}
