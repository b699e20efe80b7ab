// Captures of the image on show alone: the frame's decoded pixels (or the instance file,
// fetched when they are not in memory) handed to a capture set of the host's capture manager,
// and read back from there as a JPEG file or a bitmap.
#include "api/render2d/VParam2D.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmMaker.h"
#include "Ostrel/xDcmParser.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVMemoryManager.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/IXSystemInfo.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/video/VFileDownloader.h"
#include "base/File.h"
#include "base/FileStatus.h"
#include "base/FileSystem.h"
#include "base/PrivateFolder.h"
#include "api/framework/Param2DIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/framework/WindowingParamIds.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace vparam2dcapture {

// Frame data in any other state is passed over even when it holds pixels: CaptureFrame then takes
// the instance file instead.
constexpr int kFinalFrameState = 6;
// DICOM tags, with the group in the upper sixteen bits and the element in the lower, so 0x00280010
// is (0028,0010).
constexpr unsigned long kModality = 0x00080060;
constexpr unsigned long kRows = 0x00280010;
constexpr unsigned long kColumns = 0x00280011;
constexpr unsigned long kSamplesPerPixel = 0x00280002;
constexpr unsigned long kPixelSpacing = 0x00280030;

// Empty without a unit or a study. CaptureFrame refuses to go on with an empty UID, because the
// UID is the key under which it asks for the capture set.
CString CaptureStudyUID(CVDataUnit* unit)
{
    const CVDataStudyInfo* study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    return study != nullptr ? study->GetStudyUID() : CString();
}

// The instance's frame lock, its use mark and the store's lock, released in that order.
class LockedCaptureFrame {
public:
    // Each step may end the construction early, and the destructor undoes just what was reached. A
    // constructed object is therefore no proof of a locked frame: ask HasHeader and test Data
    // before using either.
    LockedCaptureFrame(CVDataInstanceInfo* instance, int frame) : m_instance(instance), m_frame(frame)
    {
        m_image = instance->GetImageData();
        // A frame number outside the image leaves the object unlocked with null data but a valid
        // header. CaptureFrame reads that combination as pixels not in memory and fetches the
        // file.
        if (m_image == nullptr || m_image->GetDcmObject() == nullptr || frame < 0 ||
            frame >= m_image->GetFrameDataCount())
            return;
        m_data = m_image->LockFrameData(frame);
        // Set before the null test, since a lock that yields no data still has to be given back.
        m_locked = true;
        if (m_data == nullptr)
            return;
        // The use mark is set and cleared while the frame lock is held. Swapped-out pixels are
        // asked back here, before CaptureFrame looks at the pixel pointer to choose between memory
        // and file.
        m_data->m_nInUse = 1;
        if (m_data->m_bSwappedOut != 0)
            if (auto* manager = GetViewerObject<IVMemoryManager>(corbant::kViewerMemoryManager))
                manager->Restore(m_data);
    }
    ~LockedCaptureFrame()
    {
        if (m_data != nullptr)
            m_data->m_nInUse = 0;
        if (m_locked)
            m_image->UnlockFrameData(m_frame);
        // Pairs with GetImageData in the constructor, so it runs whatever became of the frame. It
        // must come last: the unlock above still goes through the image that this gives back.
        m_instance->ReleaseImageData();
    }
    // A copy would unlock the frame and release the image store a second time.
    LockedCaptureFrame(const LockedCaptureFrame&) = delete;
    LockedCaptureFrame& operator=(const LockedCaptureFrame&) = delete;

    CLImage* Image() const { return m_image; }
    CLData* Data() const { return m_data; }
    bool HasHeader() const { return m_image != nullptr && m_image->GetDcmObject() != nullptr; }

private:
    CVDataInstanceInfo* m_instance;
    int m_frame;
    CLImage* m_image = nullptr;
    CLData* m_data = nullptr;
    bool m_locked = false;
};

// Rows upside down with red and blue exchanged: the bitmap order of a colour-flipped view.
void CopyFlippedRows(unsigned char* to, const unsigned char* from, int rows, size_t rowBytes, int bytesPerPixel)
{
    // With three rows, row 0 lands in row 2, row 1 stays and row 2 lands in row 0. The buffers
    // must not overlap, as each row is written before later source rows are read.
    for (int r = 0; r < rows; ++r) {
        unsigned char* target = to + static_cast<size_t>(rows - 1 - r) * rowBytes;
        std::memcpy(target, from + static_cast<size_t>(r) * rowBytes, rowBytes);
        // Exchanges bytes 0 and 2 of each triple; a row of six bytes swaps 0 with 2 and 3 with 5.
        // Other pixel sizes, such as grey or three samples of 16 bits (six bytes), are only turned
        // upside down.
        if (bytesPerPixel == 3)
            for (size_t i = 0; i + 2 < rowBytes; i += 3)
                std::swap(target[i], target[i + 2]);
    }
}

CString CaptureTempFolder()
{
    // The host's folder goes first and the user's temporary folder stands in when the host gives
    // none. A result that is not empty ends in a separator, so that names can be appended
    // directly; an empty one makes CaptureFetchedFile give up.
    CString folder;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(corbant::kSystemInfoTempFolder, &folder, nullptr);
    if (folder.IsEmpty())
        folder = UserTempFolder();
    if (!folder.IsEmpty() && folder.Right(1) != L"/" && folder.Right(1) != L"\\")
        folder += L"/";
    return folder;
}

// The image of a capture set decoded by the pixel tools, as an 8-bit picture of the size.
DCM_TOOLS_MESSAGE DecodeCapturedImage(IXCaptureSet* set, int index, bool wholeWidth, CSize size,
                                      DCM_TOOLS_XFERSYNTAX format, const wchar_t* caller, BYTE*& bits, DWORD& length,
                                      int& samples)
{
    // On success the caller owns bits and must free it with delete[]. Callers pass it in as null,
    // because the early return for a missing application, path or header leaves it untouched.
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    const CString path = set->GetImageFilePath(index);
    CxDcmParser parser;
    if (app == nullptr || path.IsEmpty() || parser.Initialize(app, path, 1) != DTM_SUCCESS ||
        parser.GetHeader() == nullptr) {
        ZeltoTraceEx(L"[CVParam2D::%s] initialize failed (by ostrel)\n", caller);
        return DTM_ERROR_NO_SOURCE_OBJECT;
    }
    unsigned short columns = 0, rows = 0, spp = 1;
    parser.GetHeader()->GetValue(kColumns, &columns);
    parser.GetHeader()->GetValue(kRows, &rows);
    parser.GetHeader()->GetValue(kSamplesPerPixel, &spp);
    // A header without Samples per Pixel, or with zero, counts as one sample, which keeps the
    // callers' size calculations from coming out as zero.
    samples = std::max<int>(spp, 1);
    const CSize picture = wholeWidth ? CSize(columns, rows) : size;
    BITMAPINFOHEADER* header = nullptr;
    DWORD headerLength = 0;
    // The width is rounded up to a multiple of four: 510 becomes 512 and 512 stays. A caller that
    // copies the rows out must round in the same way, or they shift against each other.
    const DCM_TOOLS_MESSAGE made = parser.MakeThumbNail(0, CSize((picture.cx + 3) & ~3, picture.cy), format, 0, bits,
                                                        length, header, headerLength, 100);
    const std::unique_ptr<BYTE[]> headerBytes(reinterpret_cast<BYTE*>(header)); // not used here
    if (made != DTM_SUCCESS) {
        // A failed call may have allocated already. Freeing and clearing here means that callers
        // need to take ownership only after success.
        delete[] bits;
        bits = nullptr;
        ZeltoTraceEx(L"[CVParam2D::%s] Make ThumbNail Failed (by ostrel)\n", caller);
    }
    return made;
}

} // namespace vparam2dcapture

// Describes the pixels in the form CaptureFramePixels hands over, which for palette images is not
// the stored form: they go out as RGB with three samples of 8 bits. The caller has already checked
// the header and the parent instance, both used here without a test.
void CVParam2D::FillCaptureRecord(_FRAME_INFO& record, CaptureKind kind, CLImage* image, CVDataFrameInfo* frame,
                                  bool palette)
{
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    CDcmObject* header = image->GetDcmObject();
    CString modality;
    header->GetValue(vparam2dcapture::kModality, modality);
    const CString photometric = instance->GetPhotometric();
    int invert = 0;
    // A JPEG capture does not ask for the view's inversion, so invert stays 0 and its photometric
    // interpretation is the image's own.
    if (kind != CaptureKind::Jpeg && m_windowing)
        m_windowing->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kWindowInvert, GetComponentID()), &invert,
                              nullptr);
    // Inversion is expressed by exchanging the two monochrome names, while the pixel values stay
    // as they are: an inverted MONOCHROME2 image is recorded as MONOCHROME1. When the instance
    // names no interpretation, the modality decides, and inversion is not applied to that choice.
    if (palette)
        record.strPhotometric = L"RGB";
    else if (photometric.IsEmpty())
        record.strPhotometric =
            modality.CompareNoCase(L"CR") == 0 || modality.CompareNoCase(L"DX") == 0 ? L"MONOCHROME1" : L"MONOCHROME2";
    else if (invert != 0 && photometric == L"MONOCHROME1")
        record.strPhotometric = L"MONOCHROME2";
    else if (invert != 0 && photometric == L"MONOCHROME2")
        record.strPhotometric = L"MONOCHROME1";
    else
        record.strPhotometric = photometric;
    const SIZE size = instance->GetImageSize();
    record.nSamplesPerPixel = static_cast<short>(palette ? 3 : std::max(instance->GetSamplePerPixel(), 1));
    record.nRows = static_cast<WORD>(size.cy);
    record.nColumns = static_cast<WORD>(size.cx);
    record.nBitsAllocated = static_cast<short>(palette ? 8 : instance->GetBitsAllocated());
    record.nBitsStored = static_cast<short>(palette ? 8 : instance->GetBitsStored());
    // Signedness follows the smallest pixel value of the image, not the header: a minimum of -1024
    // gives 1, a minimum of 0 gives 0.
    record.nPixelRepresentation = static_cast<short>(image->GetMinValue() < 0 ? 1 : 0);
    int center = frame->GetWindowingCenter();
    int width = frame->GetWindowingWidth();
    // A width of zero means the frame brings no window of its own. Centre and width are then both
    // replaced by the view's, so the pair always comes from one source.
    if (width == 0 && m_windowing) {
        m_windowing->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kWindowCentre, GetComponentID()), &center,
                              nullptr);
        m_windowing->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kWindowWidth, GetComponentID()), &width, nullptr);
    }
    record.strWindowCenter.Format(L"%d", center);
    record.strWindowWidth.Format(L"%d", width);
    const CVPoint2D<double> spacing = frame->GetPixelSpace();
    // DICOM Pixel Spacing gives the distance between rows first, which is the vertical one, hence
    // y for the row and x for the column.
    record.strPixelSpacingRow.Format(L"%f", spacing.y);
    record.strPixelSpacingColumn.Format(L"%f", spacing.x);
}

// Copies the frame into a buffer of its own, adds it to the set and, for a Set capture, finishes
// the entry. It runs under the frame lock held by CaptureFrame, which keeps the source pixels in
// place during the copy.
int CVParam2D::CaptureFramePixels(const CString& label, int presentation, CaptureKind kind, int value, CLImage* image,
                                  CLData* data, CVDataFrameInfo* record, IXCaptureSet* set)
{
    CVDataInstanceInfo* instance = record->GetParentInstance();
    CDcmObject* header = image->GetDcmObject();
    const bool palette = instance->GetPhotometric().Find(L"PALETTE") >= 0;
    _FRAME_INFO capture;
    FillCaptureRecord(capture, kind, image, record, palette);
    // For 512 columns, one sample and 16 bits allocated, a row takes 512 * 1 * 2 = 1024 bytes.
    // Fewer than 8 bits allocated would divide to zero, so at least one byte per sample is
    // counted.
    const size_t rowBytes = static_cast<size_t>(capture.nColumns) * static_cast<size_t>(capture.nSamplesPerPixel) *
                            static_cast<size_t>(std::max(capture.nBitsAllocated / 8, 1));
    const size_t bytes = rowBytes * capture.nRows;
    SharedBytes source = palette ? MakePaletteRGB(header, data) : nullptr;
    const unsigned char* from = palette ? source.get() : data->m_pPixels;
    // Pixels shorter than the image they describe would be read past their end.
    if (from == nullptr || bytes == 0 || (!palette && data->m_nPixelLength < bytes))
        return 0;
    std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[bytes]);
    if (!pixels)
        return 0;
    // Stays -1 when there is no windowing to ask, and -1 passes the test below, so a
    // colour-flipped view without windowing still gets its rows turned. Shapes 0 and 1 are copied
    // straight, and so is each JPEG capture.
    int shape = -1;
    if (m_windowing)
        m_windowing->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kWindowPresentationShape, GetComponentID()),
                              &shape, nullptr);
    if (kind != CaptureKind::Jpeg && m_colourFlip != 0 && shape != 0 && shape != 1)
        vparam2dcapture::CopyFlippedRows(pixels.get(), from, capture.nRows, rowBytes,
                                         capture.nSamplesPerPixel * std::max(capture.nBitsAllocated / 8, 1));
    else
        std::memcpy(pixels.get(), from, bytes);
    const int applyLut = instance->GetPostProcessMLUTImage() != 0 ? 0 : 1;
    if (set->AddCapturedImage(label, header, nullptr, &capture, pixels.get(), kind == CaptureKind::Bitmap ? value : 1,
                              0, -1, -1, 0, applyLut) == 0)
        return 0;
    // JPEG and bitmap captures are read back and removed by their callers, so they neither get a
    // data unit nor bring a study tab forward.
    if (kind != CaptureKind::Set)
        return 1;
    if (presentation != 0) {
        auto* manager = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
        CVDataUnit* unit = manager != nullptr ? manager->CreateCaptureDataUnit(instance, 1) : nullptr;
        // The image just added is the last one in the set, hence the count minus one.
        set->SetImageValues(set->GetImageCount() - 1, unit, 0);
    } else if (auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager)) {
        int one = 1;
        CString uid = vparam2dcapture::CaptureStudyUID(GetDataUnit());
        layout->DoCommand(corbant::kLayoutSelectStudyTab, &one, &uid, nullptr);
    }
    return 1;
}

// Used when the frame's final pixels are not in memory. The whole instance file goes into the set
// as a DICOM object, so neither the view's inversion nor its windowing reaches this capture.
int CVParam2D::CaptureFetchedFile(const CString& label, CaptureKind kind, CVDataInstanceInfo* instance,
                                  IXCaptureSet* set)
{
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    const CString parent = vparam2dcapture::CaptureTempFolder();
    // A folder of the program's own, so no name from the server decides where the file goes.
    const CString folder = app != nullptr && !parent.IsEmpty() ? CreatePrivateFolder(parent, L"capture") : CString();
    if (folder.IsEmpty())
        return 0;
    const CString file = folder + L"instance.dcm";
    CVFileDownloader downloader;
    int added = 0;
    if (downloader.Download(instance->GetXMLFileLocation(), instance->GetXMLLoginInfo(), file, 0, 0, 0) != 0) {
        // Declared inside this block so that the object is gone before the file it opened is
        // deleted below.
        CDcmObject object;
        _FRAME_INFO none;
        if (object.Open(file) == DCM_SUCCESS && object.ReadFile(*app) == DCM_SUCCESS)
            added = set->AddCapturedDicom(label, &object, nullptr, &none, 0, 1, 0, -1, -1, 0);
    }
    // The file goes first, because a directory can be removed only when it is empty. Both calls
    // run after a failed download or read too, so no copy of the image is meant to stay behind.
    DeleteFile(file);
    RemoveDirectoryW(folder);
    if (added != 0 && kind == CaptureKind::Set)
        if (auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager)) {
            int one = 1;
            CString uid = vparam2dcapture::CaptureStudyUID(GetDataUnit());
            layout->DoCommand(corbant::kLayoutSelectStudyTab, &one, &uid, nullptr);
        }
    return added != 0 ? 1 : 0;
}

// The common path of the three public captures: find the set, find the frame record, lock the
// frame, add from memory or from the file, then check the count. On success target tells the
// caller where the image went, which the JPEG and bitmap captures need to read it back and remove
// it.
int CVParam2D::CaptureFrame(const CString& label, int presentation, CaptureKind kind, int value, CaptureTarget& target)
{
    auto* captures = GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
    CVDataUnit* unit = GetDataUnit();
    const CString uid = vparam2dcapture::CaptureStudyUID(unit);
    if (captures == nullptr || GetViewerObject<void>(corbant::kViewerRelationManager) == nullptr || unit == nullptr ||
        uid.IsEmpty() || GetComponentID() < 0)
        return 0;
    // Only a Set capture can go to the presentation's set. JPEG and bitmap captures pass through
    // the study's set whatever the flag says.
    const CString key = kind == CaptureKind::Set && presentation != 0 ? CString(L"Presentation") : uid;
    IXCaptureSet* set = captures->GetCaptureSet(key);
    if (set == nullptr)
        return 0;
    int frameNumber = 0;
    if (auto* root = dynamic_cast<IVParameter*>(GetRoot()))
        root->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DFrameIndex, GetComponentID()), &frameNumber,
                       nullptr);
    // Negative ids were refused above, so the conversion cannot wrap round to a huge row number.
    const unsigned int index = static_cast<unsigned int>(GetComponentID());
    // In multi-frame data one component id covers several frames, so the frame number read from
    // the root picks the record. A JPEG capture and single-frame data go by the row alone.
    CVDataFrameInfo* record = kind != CaptureKind::Jpeg && unit->IsDataMultiFrame() != 0
                                  ? unit->GetFrameInfo(GetComponentID(), frameNumber)
                                  : unit->GetFrameInfo(index);
    CVDataInstanceInfo* instance = record != nullptr ? record->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return 0;
    // Taken before anything is added: it serves both as the index of the new image and as the mark
    // to which a wrong count is rolled back.
    const int before = set->GetImageCount();
    int made = 0;
    {
        // The block bounds the lock: the frame stays locked while its pixels are copied or its
        // file is fetched, and is released before the set is counted.
        const vparam2dcapture::LockedCaptureFrame frame(instance, record->GetFrameIndex());
        if (!frame.HasHeader())
            return 0;
        CLData* data = frame.Data();
        if (data != nullptr && data->m_pPixels != nullptr && data->m_nState == vparam2dcapture::kFinalFrameState)
            made = CaptureFramePixels(label, presentation, kind, value, frame.Image(), data, record, set);
        else
            made = CaptureFetchedFile(label, kind, instance, set);
    }
    if (made == 0)
        return 0;
    // Exactly one image more, or the capture is taken out again.
    if (set->GetImageCount() != before + 1) {
        // Removes from the end, so the images that were there before keep their indices.
        while (set->GetImageCount() > before)
            set->RemoveImage(set->GetImageCount() - 1);
        return 0;
    }
    target.set = set;
    target.index = before;
    return 1;
}

int CVParam2D::CaptureImageOnly(CString label, int presentation)
{
    CaptureTarget target;
    return CaptureFrame(label, presentation, CaptureKind::Set, 1, target);
}

int CVParam2D::CaptureImageOnlyJPG(CString label, int presentation, CString jpegPath)
{
    CaptureTarget target;
    // Nothing has to be removed when this fails, because CaptureFrame hands out a target only on
    // success.
    if (CaptureFrame(label, presentation, CaptureKind::Jpeg, 1, target) == 0)
        return 0;
    // The capture only carries the picture to the file: it leaves the set on every path.
    const int written = MakeJPGFromSet(target.set, target.index, jpegPath);
    target.set->RemoveImage(target.index);
    return written == 2 ? 1 : 0;
}

int CVParam2D::CaptureImageOnlyDIB(CString label, CVDib* out, int presentation, int value)
{
    CaptureTarget target;
    if (out == nullptr || CaptureFrame(label, presentation, CaptureKind::Bitmap, value, target) == 0)
        return 0;
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    CxDcmParser parser;
    unsigned short columns = 0, rows = 0, samples = 1;
    CString photometric;
    double spacing[2] = {0.0, 0.0};
    if (app != nullptr && parser.Initialize(app, target.set->GetImageFilePath(target.index), 0) == DTM_SUCCESS &&
        parser.GetHeader() != nullptr) {
        CDcmObject* header = parser.GetHeader();
        header->GetValue(vparam2dcapture::kColumns, &columns);
        header->GetValue(vparam2dcapture::kRows, &rows);
        header->GetValue(vparam2dcapture::kSamplesPerPixel, &samples);
        if (header->GetValue(vparam2dcapture::kPixelSpacing, &spacing[0]) == DCM_SUCCESS)
            header->GetNextValue(vparam2dcapture::kPixelSpacing, &spacing[1]);
    }
    // Rows are stretched so that the bitmap's pixels are square: 256 rows with spacing 1.0 between
    // rows and 0.5 between columns become 512. If either spacing is missing or zero, the row count
    // is kept, which also avoids a division by zero.
    const int height = spacing[0] != 0.0 && spacing[1] != 0.0 ? static_cast<int>(rows * spacing[0] / spacing[1]) : rows;
    // The same rounding as in DecodeCapturedImage, so the bitmap has room for the rows it
    // delivers. It also makes each row a multiple of four bytes, as bitmaps require, so no padding
    // comes between the rows.
    const int width = (columns + 3) & ~3;
    if (width <= 0 || height <= 0) {
        target.set->RemoveImage(target.index);
        return 0;
    }
    auto dib = std::make_unique<CVDib>(CSize(width, height), 8 * std::max<int>(samples, 1));
    // The columns go in unrounded, since the decoding rounds them itself; 510 gives 512 on both
    // sides.
    if (MakeRawFromSet(target.set, target.index, CSize(columns, height), dib->GetBMPImage(), nullptr) != 2) {
        target.set->RemoveImage(target.index);
        return 0;
    }
    // The decoded colours are red first while bitmaps keep blue first, so the first and third byte
    // of each pixel change places. A fourth byte stays where it is.
    if (samples == 3 || samples == 4) {
        unsigned char* p = dib->GetBMPImage();
        for (int i = 0; i + samples <= dib->GetImageBitSize(); i += samples)
            std::swap(p[i], p[i + 2]);
    }
    const int flipped = dib->HorizontalFlipImage();
    *out = *dib;
    target.set->RemoveImage(target.index);
    return flipped == 2 ? 1 : 0;
}

// Answers 2 when the file is written, 0 without a set and -1 when decoding or opening the file
// fails. The picture keeps its own rows, with the width rounded up to a multiple of four.
int CVParam2D::MakeJPGFromSet(IXCaptureSet* set, int index, const CString& jpegPath)
{
    if (set == nullptr)
        return 0;
    BYTE* bits = nullptr;
    DWORD length = 0;
    int samples = 1;
    if (vparam2dcapture::DecodeCapturedImage(set, index, true, CSize(256, 256), DTX_JPEG_BASELINE,
                                             L"CaptureImageOnlyJPG", bits, length, samples) != DTM_SUCCESS)
        return -1;
    const std::unique_ptr<BYTE[]> owned(bits);
    CFile file;
    if (!file.Open(jpegPath, CFile::modeCreate | CFile::modeReadWrite))
        return -1;
    file.Write(owned.get(), length);
    file.Close();
    return 2;
}

// The caller's buffer must hold the rounded width times the height times the image's samples: for
// 510 x 100 in RGB that is 512 * 100 * 3 = 153600 bytes. The samples come from the captured image,
// so a caller has to know them before it allocates.
int CVParam2D::MakeRawFromSet(IXCaptureSet* set, int index, CSize size, unsigned char* out, CSize* outSize)
{
    if (set == nullptr)
        return 0;
    BYTE* bits = nullptr;
    DWORD length = 0;
    int samples = 1;
    if (out == nullptr ||
        vparam2dcapture::DecodeCapturedImage(set, index, false, size, DTX_RAW, L"MakeRawImageFromCapture", bits, length,
                                             samples) != DTM_SUCCESS)
        return -1;
    const std::unique_ptr<BYTE[]> owned(bits);
    const int aligned = (size.cx + 3) & ~3;
    const size_t bytes =
        static_cast<size_t>(aligned) * static_cast<size_t>(std::max<LONG>(size.cy, 0)) * static_cast<size_t>(samples);
    // Copies the smaller of the expected and the decoded length, so a short result is not read
    // past its end and a long one does not overrun the size asked for. Bytes of out beyond a short
    // result keep their old content.
    std::memcpy(out, owned.get(), std::min<size_t>(bytes, length));
    if (outSize != nullptr)
        *outSize = CSize(aligned, size.cy);
    return 2;
}

int CVParam2D::MakeJPGFromCapture(int index, CSize size, CString jpegPath)
{
    auto* captures = GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
    return MakeJPGFromSet(captures != nullptr ? captures->GetCurrentCaptureSet() : nullptr, index, jpegPath);
}

// Works on the host's current capture set, which need not be the one this view last captured into.
// Without a capture manager the set is null and the answer is 0.
int CVParam2D::MakeRawImageFromCapture(int index, CSize size, unsigned char* out, CSize* outSize)
{
    auto* captures = GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
    return MakeRawFromSet(captures != nullptr ? captures->GetCurrentCaptureSet() : nullptr, index, size, out, outSize);
}
