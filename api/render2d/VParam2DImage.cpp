// A decoded frame onto the 2D view: pixels from the image store, the presentation-state
// record set up from the image records, and the subtraction of a mask.
#include "api/render2d/VParam2D.h"

#include "Ambrel/DcmObject.h"
#include "Ostrel/XDIPP.h"
#include "Ostrel/XGSPSInfo.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/annotation/VVolumeMeasureManager.h"
#include "api/config/Property2DSettingIds.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VParamShutter.h"
#include "api/framework/ZeltoTrace.h"
#include "api/config/VProperties.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVLoader.h"
#include "api/host/IVMemoryManager.h"
#include "api/host/IVPropertyManager.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/framework/ShutterParamIds.h"
#include "api/framework/WindowingParamIds.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace vparam2dimage {

// Turns a stored frame into the buffer and presentation state that the 2D view draws.
// PrepareGSPSInfo fills a fresh record from the instance and frame records, and UpdateGSPSInfo
// passes its content on to shutter, annotation, display area and windowing, so the record has to
// exist first. ProcessNewImg brings in the pixels: with the frame locked in the image store it
// either rebuilds everything through PrepareNewPixels or just exchanges the buffer through
// SwapInFramePixels, and then subtracts the mask if one applies. The buffer, its depth, its frame
// number and its subtracted flag are changed under m_pixelLock.
constexpr int kFinalData = 6;

// Gives 1 for MONOCHROME1, 0 for MONOCHROME2 and 2 for the rest, colour included. The match is
// exact, whereas UpdateGSPSInfo looks for the names anywhere in the text.
int PresentationShape(const CString& photometric)
{
    if (photometric == L"MONOCHROME1")
        return 1;
    return photometric == L"MONOCHROME2" ? 0 : 2;
}

// Works in place: the image sample at (row, column) loses the mask sample at (row - dy, column -
// dx). With image 1000, mask 900 and offset 512 the result is 612 for sign 1 and 412 for sign -1,
// before the clamp to lo and hi.
template <typename Sample>
void Subtract(Sample* image, const Sample* mask, int width, int height, int dx, int dy, int sign, int offset, int lo,
              int hi)
{
    // A store that never saw its samples, or read them without a header, has no range
    // (inverted, or -1 to -1): the sample type's own holds.
    if (lo > hi || (lo == -1 && hi == -1)) {
        lo = std::numeric_limits<Sample>::min();
        hi = std::numeric_limits<Sample>::max();
    }
    // Visits just the overlap of image and shifted mask, which keeps both indices inside their
    // buffers. With height 4 and dy 1, rows 1 to 3 read mask rows 0 to 2; with dy -1, rows 0 to 2
    // read mask rows 1 to 3. Image samples without a mask partner keep their value.
    for (int row = std::max(dy, 0); row < height + std::min(dy, 0); ++row)
        for (int column = std::max(dx, 0); column < width + std::min(dx, 0); ++column) {
            const size_t at = static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
            const size_t from =
                static_cast<size_t>(row - dy) * static_cast<size_t>(width) + static_cast<size_t>(column - dx);
            // Computed as int and clamped before the cast, because an unsigned sample cannot hold
            // a negative difference: 10 - 50 gives -40, which becomes lo rather than wrapping to
            // 65496.
            const int value = (static_cast<int>(image[at]) - static_cast<int>(mask[from])) * sign + offset;
            image[at] = static_cast<Sample>(std::clamp(value, lo, hi));
        }
}

// Widens each factor before multiplying so the product is not formed in int. Zero stands for an
// unusable size, and SubtractMask then allocates nothing and gives up.
size_t SampleBytes(int width, int height, int bytesPerPixel)
{
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return 0;
    return static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bytesPerPixel);
}

} // namespace vparam2dimage

// With m_frameIndexFlag set, the component ID and m_frameNumber together select the record;
// otherwise the component ID alone is the index. The result can be null, also for a negative
// component ID, so callers test it.
CVDataFrameInfo* CVParam2D::GetFrameRecord(CVDataUnit* unit)
{
    if (unit == nullptr || GetComponentID() < 0)
        return nullptr;
    if (m_frameIndexFlag != 0)
        return unit->GetFrameInfo(GetComponentID(), m_frameNumber);
    return unit->GetFrameInfo(static_cast<unsigned int>(GetComponentID()));
}

// Two-step lookup: the study's AE title is the key to a preset number, and that number is the key
// to the preset's function, curvature and windowing kind. Without a study, a title or a matching
// preset the windowing parameters stay as they are.
void CVParam2D::ApplyAETitlePreset(CVDataUnit* unit)
{
    const CVDataStudyInfo* study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    CVProperties* properties = manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
    if (study == nullptr || properties == nullptr)
        return;
    CString aeTitle = study->Record().GetAETitle();
    int preset = -1;
    if (aeTitle.IsEmpty() || properties->GetProperty(corbant::kProp2DIntensityKey, &preset, &aeTitle) != 2 ||
        preset < 0)
        return;
    CString function;
    float curvature = 1.0F;
    CString kind;
    properties->GetProperty(corbant::kProp2DIntensityFunction, &function, &preset);
    // The curvature is put back to 1.0 unless the lookup reports 2, so a preset without one sets a
    // strength of 1.0.
    if (properties->GetProperty(corbant::kProp2DIntensityCurvature, &curvature, &preset) != 2)
        curvature = 1.0F;
    properties->GetProperty(corbant::kProp2DIntensityWindowing, &kind, &preset);
    m_windowing->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kWindowLUTFunction, GetComponentID()), &function,
                          nullptr);
    m_windowing->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kWindowLUTStrength, GetComponentID()), &curvature,
                          nullptr);
    m_windowing->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kWindowDescription, GetComponentID()), &kind, nullptr);
}

// Returns -1 before touching any member when the frame has no record or no instance. Otherwise the
// size, depth and a new presentation record are set before the Prepare methods run.
int CVParam2D::PrepareGSPSInfo()
{
    CVDataFrameInfo* frame = GetFrameRecord(GetDataUnit());
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return -1;
    const SIZE size = instance->GetImageSize();
    m_width = static_cast<std::uint16_t>(size.cx);
    m_height = static_cast<std::uint16_t>(size.cy);
    // Counts the stored bits of a whole pixel, not of one sample: three samples of 8 bits give 24.
    // The same number becomes the record's bit depth below.
    m_bitsStoredSamples = instance->GetBitsStored() * instance->GetSamplePerPixel();
    m_pixelRepresentation = instance->Attributes().GetPixelRepresentation();
    // Replaces any earlier record, and must come before PrepareWindowing, which returns -1 when
    // there is none.
    m_gsps = std::make_unique<CXGSPSInfo>();
    m_hidden = instance->GetOldHide() != 0 ? 1 : 0;
    PrepareWindowing(frame, m_hp);
    PrepareDisplayArea(frame, m_hp);
    PrepareFilter(frame, m_hp);
    PrepareAnnotation(frame, m_hp);
    PrepareShutter(frame, m_hp);
    m_gsps->m_nBitDepth = m_bitsStoredSamples;
    return 2;
}

int CVParam2D::PrepareWindowing(CVDataFrameInfo* frame, _HP_2D hp)
{
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (!m_gsps || instance == nullptr)
        return -1;
    // Cleared first, so that what is set below does not mix with the windowing of the image shown
    // before.
    m_windowing->Reset(0);
    m_gsps->m_nPresentationShape = vparam2dimage::PresentationShape(instance->GetPhotometric());
    m_inverse = instance->ViewState().GetOldInverse() != 0 ? 1 : 0;
    if (instance->GetPostProcessMLUTImage() != 0)
        m_windowing->SetRescale(1, frame->GetRescaleSlope(), frame->GetRescaleIntercept());
    // The study list has no preferred window to offer, so the header's stands.
    m_gsps->m_nWindowCenter = frame->GetOriginalWindowingCenter();
    m_gsps->m_nWindowWidth = frame->GetOriginalWindowingWidth();
    return 2;
}

// The text kept here decides the source for later steps: when it is not empty, UpdateShutter and
// UpdateAnnotation read from it instead of from the presentation record. Without an instance the
// previous text stays.
int CVParam2D::PrepareAnnotation(CVDataFrameInfo* frame, _HP_2D hp)
{
    ResetAnnotate();
    if (const CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr)
        m_annotationText = instance->GetAnnotation();
    return 2;
}

int CVParam2D::PrepareShutter(CVDataFrameInfo* frame, _HP_2D hp)
{
    ResetShutter();
    return 2;
}

int CVParam2D::PrepareFilter(CVDataFrameInfo* frame, _HP_2D hp)
{
    m_filterType = hp.filterType;
    m_filterLevel = hp.filterLevel;
    return 2;
}

// Shutter, annotation and display area are updated in any case. A return of 0 means that the
// volume manager, the instance or the record was absent and that the windowing did not receive the
// record.
int CVParam2D::UpdateGSPSInfo()
{
    UpdateShutter();
    UpdateAnnotation();
    UpdateDisplayArea();
    auto* volumes = GetViewerObject<CVVolumeMeasureManager>(corbant::kViewerVolumeMeasureManager);
    if (volumes == nullptr)
        return 0;
    if (!m_annotationText.IsEmpty())
        volumes->AddVolumeMeasureValueFromServer(m_annotationText);
    CVDataFrameInfo* frame = GetFrameRecord(GetDataUnit());
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr || !m_gsps)
        return 0;
    const CString photometric = instance->GetPhotometric();
    const bool colour = photometric.Find(L"MONOCHROME1") < 0 && photometric.Find(L"MONOCHROME2") < 0;
    const CXGSPSInfo& ps = *m_gsps;
    const CVDataSeriesInfo* series = instance->GetParentSeries();
    // Set for modality NM in any letter case, and for colour images whose window lies in a narrow
    // range. Colour with centre 128 and width 256 qualifies; with centre 2000 it does not. A grey
    // image qualifies through its modality alone.
    const bool strict = (series != nullptr && series->GetModality().CompareNoCase(L"NM") == 0) ||
                        (colour && ps.m_nWindowCenter >= -255 && ps.m_nWindowCenter <= 511 && ps.m_nWindowWidth >= 1 &&
                         ps.m_nWindowWidth <= 1023);
    m_windowing->SetGSPSInfo(m_gsps.get(), colour ? 1 : 0, strict ? 1 : 0);
    return 2;
}

// Without annotation text the mask is a copy of the record's, and m_shutterBounds is not touched.
// With text the old mask is dropped, the shutter is read from the text and the bounds are worked
// out anew. Bitmap shutters from the header are laid in both cases, after the old mask has gone,
// since they are added to whatever mask is there.
int CVParam2D::UpdateShutter()
{
    if (m_annotationText.IsEmpty()) {
        m_gspsShutter.reset();
        if (m_gsps && !m_gsps->m_shutterMask.empty()) {
            // Allocated without zeroing, which is sound because the copy below fills the whole
            // buffer.
            m_gspsShutter = std::make_unique_for_overwrite<unsigned char[]>(m_gsps->m_shutterMask.size());
            std::copy(m_gsps->m_shutterMask.begin(), m_gsps->m_shutterMask.end(), m_gspsShutter.get());
        }
        m_gspsByte = m_gsps ? m_gsps->m_nShutterPresentationValue : 0;
        LayBitmapShutter();
        return 2;
    }
    m_gspsShutter.reset();
    LayBitmapShutter();
    ReadShutterText(m_annotationText);
    // The full image is the starting point and the fallback. A fitted area under 3 pixels in
    // either direction is rejected: left 100 and right 102 span 2, so the whole image is used
    // again.
    m_shutterBounds = RECT{0, 0, m_width, m_height};
    if (Get2DPropertyFitToShutter() != 0) {
        m_shutterBounds = ShutterBounds();
        if (m_shutterBounds.right - m_shutterBounds.left < 3 || m_shutterBounds.bottom - m_shutterBounds.top < 3)
            m_shutterBounds = RECT{0, 0, m_width, m_height};
    }
    return 2;
}

int CVParam2D::UpdateAnnotation()
{
    if (!m_annotationText.IsEmpty()) {
        GetAnnotate()->PrepareCLOBDataProcessing(m_annotationText);
        return 2;
    }
    // A state without graphics or texts adds none: annotations not yet made stay so (the image
    // size they take is read only while graphics are converted).
    const bool objects = m_gsps && (!m_gsps->m_textObjects.empty() || !m_gsps->m_graphicObjects.empty());
    if (objects || MadeAnnotate() != nullptr)
        GetAnnotate()->PrepareGSPSProcessing(m_gsps.get(), m_width, m_height);
    return 2;
}

// The depth of the current buffer picks the path: 0 means no pixels and returns 0, more than 2
// bytes is handled as colour, and 1 or 2 bytes go through the grey path with the presentation
// record.
int CVParam2D::UpdateWindowing()
{
    CVDataUnit* unit = GetDataUnit();
    const CVDataFrameInfo* frame = GetFrameRecord(unit);
    const CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    const int multiFrame = instance != nullptr && instance->GetFrameCount() > 1 ? 1 : 0;
    if (m_bytesPerPixel == 0)
        return 0;
    if (m_bytesPerPixel > 2) {
        m_windowing->PrepareColorProcessing(m_inverse);
        return 2;
    }
    // Carries a raw pointer to m_pixels and owns nothing, so buffer, size and depth must be in
    // place before this method is called.
    _IMAGE_2D image;
    image.bytesPerPixel = m_bytesPerPixel;
    image.pixels = m_pixels.get();
    image.width = m_width;
    image.height = m_height;
    m_windowing->PrepareGSPSProcessing(m_gsps.get(), &image, m_windowingMin, m_windowingMax, m_inverse, multiFrame);
    // The window is read back from the windowing object after it has processed the record, so the
    // frame record receives the values in effect, not those of the header.
    int centre = 0;
    int width = 0;
    m_windowing->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kWindowCentre, GetComponentID()), &centre, nullptr);
    m_windowing->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kWindowWidth, GetComponentID()), &width, nullptr);
    // The window is kept at the parameter's row whatever the frame-index flag says.
    if (CVDataFrameInfo* row = unit != nullptr && GetComponentID() >= 0
                                   ? unit->GetFrameInfo(static_cast<unsigned int>(GetComponentID()))
                                   : nullptr)
        row->SetWindowing(centre, width);
    return 2;
}

// The annotations and the windowing were handed a raw pointer to the record, so both are told to
// remove its data before it is destroyed. Calling this without a record is harmless and also
// returns 2.
int CVParam2D::RemoveGSPSInfo()
{
    if (!m_gsps)
        return 2;
    m_gsps->DeleteAnnotations();
    if (CVParamAnnotate2D* annotate = MadeAnnotate())
        annotate->RemoveGSPSData();
    m_windowing->RemoveGSPSInfo();
    m_gsps.reset();
    return 2;
}

// Drops this parameter's share of the pixels. Setting m_pixelsFrame to -1 matches no valid frame,
// so the next ProcessNewImg that gets its data rebuilds through PrepareNewPixels.
int CVParam2D::FlushImage()
{
    {
        const std::lock_guard<std::recursive_mutex> guard(m_pixelLock);
        m_pixels.reset();
        m_bytesPerPixel = 0;
        m_storeValue2 = 0;
        m_pixelsFrame = -1;
        m_pixelsSubtracted = 0;
    }
    m_borrowedPixels = 0;
    if (m_memoryKey == 0)
        if (const CVDataFrameInfo* frame = GetFrameRecord(GetDataUnit()))
            m_memoryKey = static_cast<int>(frame->GetMemoryKey());
    return 2;
}

// Expects the parameter lock to be held and returns with it held, but gives it up on the way while
// pixels are exchanged or subtracted, so other threads may run in between. After LockFrameData
// each path unlocks the frame, here or in the helper it calls. Returns 2 on success and -1 when
// there is nothing to show.
int CVParam2D::ProcessNewImg(CLImage* image, int frame)
{
    CVDataUnit* unit = GetDataUnit();
    if (unit == nullptr) {
        ZeltoTraceEx(L"2dparam : DataUnit null");
        return -1;
    }
    CVDataInstanceInfo* instance =
        GetComponentID() >= 0 ? unit->GetInstanceInfo(static_cast<unsigned int>(GetComponentID())) : nullptr;
    if (instance == nullptr || image == nullptr) {
        ZeltoTraceEx(L"2dparam : Instanceinfo null");
        return -1;
    }
    const SIZE size = instance->GetImageSize();
    const int width = size.cx;
    const int height = size.cy;
    // Bytes of a whole pixel as the header describes it: three samples of 8 bits give 3, one
    // sample of 16 bits gives 2.
    const int bytes = instance->GetSamplePerPixel() * instance->GetBitsAllocated() / 8;
    bool changed = false;
    // Size and bounds are taken over at once, but m_bytesPerPixel still describes the old buffer
    // and changes only together with it. For a palette frame the buffer holds 3 bytes a pixel
    // whatever the header says.
    if (width != m_width || height != m_height || bytes != m_bytesPerPixel) {
        m_shutterBounds = RECT{0, 0, width, height};
        m_width = width;
        m_height = height;
        changed = true;
    }
    m_windowing->SetPostIntercept(image->GetPostLutIntercept());
    if (!m_pixels)
        changed = true;
    CVDataFrameInfo* record = GetFrameRecord(unit);
    if (record != nullptr)
        m_memoryKey = static_cast<int>(record->GetMemoryKey());
    // The store throws for a frame it does not hold; such a frame has no data to show.
    if (frame < 0 || frame >= image->GetFrameDataCount()) {
        ZeltoTraceEx(L"2dparam : cldata null");
        return -1;
    }
    CLData* data = image->LockFrameData(frame);
    if (data == nullptr) {
        image->UnlockFrameData(frame);
        ZeltoTraceEx(L"2dparam : cldata null");
        return -1;
    }
    // A frame that was swapped out is restored before any of the paths below read its samples.
    if (data->m_bSwappedOut != 0)
        if (auto* manager = GetViewerObject<IVMemoryManager>(corbant::kViewerMemoryManager))
            manager->Restore(data);
    const bool final = data->m_nState == vparam2dimage::kFinalData;
    // Both ends at -1 mean every frame; otherwise the range includes its ends. With 3 to 10,
    // frames 3 and 10 are subtracted and frame 11 is not.
    const bool inRange = (m_mask.firstFrame == -1 && m_mask.lastFrame == -1) ||
                         (m_mask.firstFrame <= m_frameNumber && m_frameNumber <= m_mask.lastFrame);
    const bool subtract = m_mask.off == 0 && m_mask.pixels && inRange;
    // Subtracted pixels that should no longer be (subtraction off, a mask being built, a
    // frame outside the range) are taken again from the store.
    const bool stale = m_pixelsSubtracted != 0 && !subtract;
    int result = 2;
    // m_processingState is 0 before any processing, 1 after work on data that was not final and 2
    // after final data. Hence a frame first shown from partial data is rebuilt once when its final
    // data arrives. The same frame in state 2 with nothing changed needs no work beyond the
    // unlock. The last branch takes what remains: data that is still partial, or a finished frame
    // whose layout changed or whose buffer is missing.
    if (m_force == 1 || stale || m_processingState == 0 || (final && m_processingState == 1) || frame != m_pixelsFrame)
        result = PrepareNewPixels(image, frame, data, instance, record, width, height, bytes);
    else if (m_processingState == 2 && !changed) {
        if (final)
            data->m_nInUse = 0;
        image->UnlockFrameData(frame);
    } else
        result = SwapInFramePixels(image, frame, data, record, width, height, bytes, changed);
    // The flag keeps the mask from being subtracted twice from the same buffer when this runs
    // again for an unchanged frame.
    if (result == 2 && subtract && m_pixelsSubtracted == 0) {
        // The subtraction waits for the pixels, which a render thread may hold while it asks
        // for this image's values: as for new pixels, not under the parameter lock.
        UnlockParam();
        const int done = SubtractMask(image);
        LockParam();
        if (done != 0)
            if (CVDataFrameInfo* subtracted = GetFrameRecord(unit))
                subtracted->SetSubtract(1);
    }
    return result;
}

// The frame must be locked on entry and is locked again on return, so the caller's single unlock
// still balances. May return null after tracing it; the header readers in PrepareNewPixels accept
// that.
CDcmObject* CVParam2D::EnsureFrameHeader(CLImage* image, int frame, CVDataInstanceInfo* instance)
{
    CDcmObject* header = image->GetDcmObject();
    if (header == nullptr && image->GetHeaderData() != nullptr) {
        // The loader is asked with the frame unlocked, as it puts what it reads into the same
        // store.
        image->UnlockFrameData(frame);
        ZeltoTraceEx(L"Try To GetAFrame_ItMustBeReleasedLater from 2D ProcessNewImage\n");
        CDcmObject* delivered = instance->Readers().RequestHeaderFromLoader(corbant::kLoaderRequestHeader);
        image->LockFrameData(frame);
        ZeltoTraceEx(L"\tSuccess To GetAFrame_ItMustBeReleasedLater from 2D ProcessNewImage\n");
        // The loader keeps what it read in the store; the object it hands back stands in when
        // the store still has none.
        header = image->GetDcmObject() != nullptr ? image->GetDcmObject() : delivered;
    }
    if (header == nullptr)
        ZeltoTraceEx(image->GetImageKind() == 0 ? L"[ CVParam2D ] Error - Header is NULL!\n"
                                                : L"[ CVParam2D ] Error - Header is NULL! Overlay ignored!\n");
    return header;
}

// Mammography type 1 reads the choices for the frame itself. Other images read them from the
// header, and only if load flag 0x02 or 0x20 is set: 0x22 and 0x20 pass, 0x04 does not.
void CVParam2D::ReadFrameVOIChoices(CDcmObject* header, CLData* data, CVDataInstanceInfo* instance,
                                    CVDataFrameInfo* record)
{
    if (header == nullptr || !m_gsps)
        return;
    if (instance->GetMammoMGType() == 1)
        ReadFrameVOI(header, record);
    else if ((data->m_nLoadFlags & (0x02 | 0x20)) != 0)
        ReadVOIFromHeader(header);
}

// Does the full work for a frame: header, padding, shutters, window choices and preset, then the
// pixels. What depends on the frame data happens before the frame is unlocked, and the exchange of
// m_pixels after the parameter lock is released. If no pixels could be made, the old ones are gone
// all the same and the result is -1.
int CVParam2D::PrepareNewPixels(CLImage* image, int frame, CLData* data, CVDataInstanceInfo* instance,
                                CVDataFrameInfo* record, int width, int height, int bytes)
{
    const bool final = data->m_nState == vparam2dimage::kFinalData;
    CDcmObject* header = EnsureFrameHeader(image, frame, instance);
    int flag = 0;
    unsigned short padding = 0;
    unsigned short limit = 0;
    image->GetPixelPadding(&flag, &padding, &limit);
    m_windowing->SetPixelPaddingInfo(flag, padding, limit);
    ReadDCMShutters(header, instance);
    ReadFrameVOIChoices(header, data, instance, record);
    ApplyAETitlePreset(GetDataUnit());
    NewPixels made;
    const bool ready = MakeNewPixels(image, data, record, width, height, bytes, made);
    data->m_nInUse = 0;
    image->UnlockFrameData(frame);
    // Released before m_pixelLock is taken: a render thread may hold the pixels while it waits for
    // this parameter, and holding both here would leave each waiting for the other.
    UnlockParam();
    {
        const std::lock_guard<std::recursive_mutex> guard(m_pixelLock);
        m_pixels.reset();
        m_bytesPerPixel = 0;
        m_pixelsSubtracted = 0;
    }
    // Images with 8 allocated bits use the full range of a byte; others use the smallest and
    // largest value the image store reports.
    if (instance->GetBitsAllocated() == 8) {
        m_windowingMin = 0;
        m_windowingMax = 255;
    } else {
        m_windowingMin = image->GetMinValue();
        m_windowingMax = image->GetMaxValue();
    }
    int result = 2;
    if (!ready) {
        m_loadFailed = 1;
        m_borrowedPixels = 0;
        result = -1;
    } else {
        // Size, depth, kind, frame number and buffer change under one lock, so a reader holding
        // m_pixelLock does not meet new pixels with an old size.
        m_borrowedPixels = made.borrowed;
        {
            const std::lock_guard<std::recursive_mutex> guard(m_pixelLock);
            m_width = width;
            m_height = height;
            m_bytesPerPixel = made.bytesPerPixel;
            m_pixels = std::move(made.pixels);
            m_pixelKind = made.kind;
            m_pixelsFrame = frame;
            m_pixelsSubtracted = 0;
        }
        m_loadFailed = 0;
        if (instance->GetPostProcessMLUTImage() != 0 && record != nullptr)
            m_windowing->SetRescale(1, record->GetRescaleSlope(), record->GetRescaleIntercept());
        // Has to follow the exchange above, since it chooses its path from m_bytesPerPixel and
        // passes m_pixels on.
        UpdateWindowing();
        LayBitmapShutter();
    }
    LockParam();
    // State 1 leaves room for one more rebuild when final data arrives. m_force is used up by a
    // single pass, whether or not it succeeded.
    m_processingState = final ? 2 : 1;
    m_force = 0;
    return result;
}

// Exchanges the buffer without reading header, shutters, window choices or preset again. The
// window is recomputed only if the layout changed. Missing pixels set m_loadFailed in any case,
// but give -1 for a palette frame only.
int CVParam2D::SwapInFramePixels(CLImage* image, int frame, CLData* data, CVDataFrameInfo* record, int width,
                                 int height, int bytes, bool changed)
{
    ZeltoTraceEx(L"[ #@#@#@ ] 2D : Skip processing\n");
    const size_t count = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    const size_t length = count * static_cast<size_t>(std::max(bytes, 0));
    const bool palette = image->GetImageKind() == CLImage::kKindPaletteColor;
    SharedBytes pixels;
    if (palette)
        pixels = MakePaletteRGB(image->GetDcmObject(), data);
    else if (data->m_pPixels != nullptr && length != 0 && data->m_nPixelLength >= length)
        pixels = BorrowFramePixels(data, record);
    data->m_nInUse = 0;
    image->UnlockFrameData(frame);
    UnlockParam();
    {
        const std::lock_guard<std::recursive_mutex> guard(m_pixelLock);
        m_bytesPerPixel = palette ? 3 : bytes;
        m_width = width;
        m_height = height;
        if (palette)
            m_pixelKind = 1;
        m_pixels = std::move(pixels);
        // Palette pixels were newly made as RGB and belong to this parameter. Others still lie in
        // the image store, and the flag tells SubtractMask to copy them before writing.
        m_borrowedPixels = m_pixels && !palette ? 1 : 0;
        m_pixelsFrame = frame;
        m_pixelsSubtracted = 0;
    }
    const bool shown = static_cast<bool>(m_pixels);
    if (!shown)
        m_loadFailed = 1;
    else if (changed) {
        m_loadFailed = 0;
        UpdateWindowing();
    }
    LockParam();
    // A palette frame without pixels to colour has nothing to show.
    return palette && !shown ? -1 : 2;
}

// Returns 1 once the mask has been subtracted and 0 when nothing was changed, for example because
// mask and image differ in size or depth, or the copy could not be allocated.
int CVParam2D::SubtractMask(CLImage* image)
{
    // Pixels before the mask, as everywhere both are held.
    const std::lock_guard<std::recursive_mutex> pixels(m_pixelLock);
    const std::lock_guard<std::recursive_mutex> guard(m_maskLock);
    if (image == nullptr || !m_pixels || !m_mask.pixels || m_bytesPerPixel != m_mask.bytesPerPixel ||
        m_width != m_mask.width || m_height != m_mask.height)
        return 0;
    // Borrowed samples are the store's own, so writing to them would alter the stored frame for
    // its other users. A private copy takes their place first; a 512 by 512 image of 2 bytes needs
    // 524288 bytes.
    if (m_borrowedPixels != 0) {
        const size_t bytes = vparam2dimage::SampleBytes(m_width, m_height, m_bytesPerPixel);
        SharedBytes own(bytes != 0 ? new (std::nothrow) unsigned char[bytes] : nullptr);
        if (!own)
            return 0;
        std::memcpy(own.get(), m_pixels.get(), bytes);
        m_pixels = std::move(own);
        m_borrowedPixels = 0;
    }
    const int sign = m_mask.invert != 0 ? -1 : 1;
    const int lo = image->GetMinValue();
    const int hi = image->GetMaxValue();
    // The shift counts pixels. The byte-wise branches treat a row as m_width * m_bytesPerPixel
    // samples, so a shift of 2 pixels at 3 bytes each becomes 6, which keeps every colour channel
    // over its own.
    const int dx = m_mask.shiftX;
    const int dy = m_mask.shiftY;
    // The sample type has to match the sign: the bits of -100 read as unsigned would count as
    // 65436 and spoil both difference and clamp.
    if (m_bytesPerPixel == 2 && m_mask.isSigned != 0)
        vparam2dimage::Subtract(reinterpret_cast<std::int16_t*>(m_pixels.get()),
                                reinterpret_cast<const std::int16_t*>(m_mask.pixels.get()), m_width, m_height, dx, dy,
                                sign, m_mask.offset, lo, hi);
    else if (m_bytesPerPixel == 2)
        vparam2dimage::Subtract(reinterpret_cast<std::uint16_t*>(m_pixels.get()),
                                reinterpret_cast<const std::uint16_t*>(m_mask.pixels.get()), m_width, m_height, dx, dy,
                                sign, m_mask.offset, lo, hi);
    else if (dx == 0 && dy == 0)
        vparam2dimage::Subtract(m_pixels.get(), m_mask.pixels.get(), m_width * m_bytesPerPixel, m_height, 0, 0, sign,
                                m_mask.offset, 0, 255);
    else
        vparam2dimage::Subtract(m_pixels.get(), m_mask.pixels.get(), m_width * m_bytesPerPixel, m_height,
                                dx * m_bytesPerPixel, dy, sign, m_mask.offset, lo, hi);
    // Tells ProcessNewImg not to subtract again, and to fetch the pixels anew once the subtraction
    // no longer applies.
    m_pixelsSubtracted = 1;
    return 1;
}
