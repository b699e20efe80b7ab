/*
 * Renders one DICOM frame through the parser and turns the result into file bytes or a saved
 * picture. Make fills a Picture; BmpFile and SaveTiff then read it and need the same size that
 * Make was given, because the Picture does not carry its width and height. Both tell colour from
 * grey by comparing the byte count with the pixel count. WriteFresh and SaveTiff take their names
 * from CVExportFileName, and ReportExport passes the outcome of an export to the study list as a
 * module message.
 */
#include "viewer/thumbnail/VExportPicture.h"

#include "Ostrel/xDcmParser.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "base/FileSystem.h"
#include "base/NewFile.h"
#include "ui/GdiPlusImage.h"
#include "viewer/thumbnail/VExportFileName.h"
#include "viewer/thumbnail/VThumbnaillist4Capture.h"

namespace exportpicture {

constexpr UINT kExportReport = 1732;
// "BM", the type word that opens a bitmap file.
constexpr unsigned kBitmapFileType = 19778;
// Exported pictures are the user's to change and everyone's to read.
constexpr int kExportFileMode = 0644;

// The record of module message 1732: study keys separated by "|", what was exported, an
// empty text and how it ended.
struct ExportReportRecord {
    CString studyKeys;
    CString action;
    CString second;
    CString result;
};

void Put16(std::vector<BYTE>& out, unsigned value)
{
    // Low byte first on any machine: 19778 is 0x4D42 and goes out as 0x42, 0x4D, the letters B and
    // M.
    out.push_back(static_cast<BYTE>(value & 0xFF));
    out.push_back(static_cast<BYTE>((value >> 8) & 0xFF));
}

void Put32(std::vector<BYTE>& out, DWORD value)
{
    // The low half goes first, and Put16 writes each half low byte first: 54 becomes 36 00 00 00
    // in hexadecimal.
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

} // namespace exportpicture

bool CVExportPicture::Make(CxDcmParser& parser, CSize size, Kind kind, int quality, int frame, Picture& picture)
{
    // A size that is too small is refused before the parser is asked, and the picture stays as it
    // was passed in.
    if (size.cx < 4 || size.cy < 1)
        return false;
    const int frames = parser.GetFrameCount();
    // Any negative frame means the middle one, rounded down: 10 frames give frame 5, 5 frames give
    // frame 2, and one frame or none gives 0.
    if (frame < 0)
        frame = frames <= 1 ? 0 : static_cast<int>(frames * 0.5);
    BYTE* bits = nullptr;
    BITMAPINFOHEADER* header = nullptr;
    const DCM_TOOLS_XFERSYNTAX format = kind == Kind::Jpeg ? DTX_JPEG_BASELINE : DTX_RAW;
    const DCM_TOOLS_MESSAGE made = parser.MakeThumbNail(frame, size, format, 0, bits, picture.length, header,
                                                        picture.headerLength, static_cast<WORD>(quality));
    // The picture takes both buffers before the result is checked, so whatever a failing call
    // handed out is freed with it.
    picture.bits.reset(bits);
    picture.header.reset(reinterpret_cast<BYTE*>(header));
    return made == DTM_SUCCESS && bits != nullptr && picture.length > 0;
}

std::vector<BYTE> CVExportPicture::BmpFile(const Picture& picture, CSize size)
{
    const size_t pixels = static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy);
    // Colour is recognised only by an exact match: at 100 x 80 a length of 24000 means three bytes
    // a pixel, and any other length, 8000 included, is read as one grey byte a pixel.
    const size_t samples = picture.length == pixels * 3 ? 3 : 1;
    const size_t rowBytes = static_cast<size_t>(size.cx) * samples;
    std::vector<BYTE> out;
    out.reserve(14 + picture.headerLength + picture.length);
    exportpicture::Put16(out, exportpicture::kBitmapFileType);
    // The 14 bytes are the file header written here. With a 40-byte info header and 24000 bytes of
    // pixels the file size is 24054 and the pixel offset, written below, is 54.
    exportpicture::Put32(out, picture.headerLength + picture.length + 14);
    exportpicture::Put16(out, 0);
    exportpicture::Put16(out, 0);
    exportpicture::Put32(out, picture.headerLength + 14);
    out.insert(out.end(), picture.header.get(), picture.header.get() + picture.headerLength);
    // The rendered rows run from the top and the file wants the bottom one first. The counter is
    // signed because the loop ends when it reaches -1.
    for (long y = size.cy - 1; y >= 0; --y) {
        const BYTE* row = picture.bits.get() + static_cast<size_t>(y) * rowBytes;
        if (samples == 1) {
            out.insert(out.end(), row, row + rowBytes);
            continue;
        }
        for (size_t x = 0; x < rowBytes; x += 3) {
            out.push_back(row[x + 2]);
            out.push_back(row[x + 1]);
            out.push_back(row[x]);
        }
    }
    return out;
}

// Saves the picture as a 24-bit TIFF under the first free name of the target.
bool CVExportPicture::SaveTiff(const Picture& picture, CSize size, const CString& target)
{
    const size_t pixels = static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy);
    const size_t samples = picture.length == pixels * 3 ? 3 : 1;
    Gdiplus::Bitmap bitmap(size.cx, size.cy, Gdiplus::PixelFormat24bppRGB);
    Gdiplus::BitmapData data{};
    const Gdiplus::Rect all(0, 0, size.cx, size.cy);
    if (bitmap.GetLastStatus() != Gdiplus::Ok ||
        bitmap.LockBits(&all, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat24bppRGB, &data) != Gdiplus::Ok)
        return false;
    // The lock takes blue, green, red; the picture gives red, green, blue or grey.
    for (long y = 0; y < size.cy; ++y) {
        const BYTE* from = picture.bits.get() + static_cast<size_t>(y) * size.cx * samples;
        // Stride can be larger than three times the width, since GDI+ pads rows to four bytes: 5
        // pixels take 15 bytes but the next row starts after 16. It is also signed, so the offset
        // is computed as a signed value.
        BYTE* to = static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
        for (long x = 0; x < size.cx; ++x, from += samples, to += 3) {
            // With one sample each index is 0, so the grey byte fills blue, green and red alike.
            to[0] = from[samples == 3 ? 2 : 0];
            to[1] = from[samples == 3 ? 1 : 0];
            to[2] = from[0];
        }
    }
    // The lock has to end before Save, which GDI+ refuses on locked bits.
    bitmap.UnlockBits(&data);
    GUID encoder{};
    const CString name = CVExportFileName::FirstFree(target);
    // An empty name means that all candidates are taken; a negative index means that no TIFF
    // encoder was found.
    if (name.IsEmpty() || CVThumbnaillist4Capture::GetEncoderClsid(L"image/tiff", &encoder) < 0)
        return false;
    ULONG quality = 100;
    Gdiplus::EncoderParameters parameters{};
    parameters.Count = 1;
    parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
    parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    parameters.Parameter[0].NumberOfValues = 1;
    // GDI+ gets only the address, so quality has to live until Save returns.
    parameters.Parameter[0].Value = &quality;
    if (bitmap.Save(name.GetString(), &encoder, &parameters) == Gdiplus::Ok)
        return true;
    // A failed save can leave a partial file, which would also keep the name taken.
    DeleteFile(name);
    return false;
}

CString CVExportPicture::WriteFresh(const CString& target, const void* data, std::size_t length)
{
    // Starting at -1 tries the bare target first, then base_0 to base_9999.
    for (int n = -1; n < CVExportFileName::kMaxFreeNames; ++n) {
        const CString candidate = CVExportFileName::Numbered(target, n);
        if (PathFileExists(candidate))
            continue;
        // Only the first free candidate is tried: a failed write, on a full disk for example, ends
        // the search instead of moving on to the next number.
        return WriteNewFile(candidate, data, length, exportpicture::kExportFileMode) ? candidate : CString();
    }
    return CString();
}

int CVExportPicture::ReportExport(CVDataStudyInfo* study, bool dicom, int success)
{
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    // Nothing is sent for open types 3 and 4. A result of 1 says that the message was sent, not
    // what the study list made of it.
    if (study == nullptr || study->GetOpenType() == 3 || study->GetOpenType() == 4 || studyList == nullptr)
        return 0;
    exportpicture::ExportReportRecord record;
    record.studyKeys = study->GetStudyKey();
    record.action = dicom ? L"DICOM exported" : L"Image exported";
    record.result = success != 0 ? L"Success" : L"Failed";
    studyList->Send(exportpicture::kExportReport, nullptr, &record);
    return 1;
}
