/*
 * Turns the pixels of a thumbnail into an 8-bit windowed bitmap and hands it to the view. Update
 * answers parameter notifications by requesting a raw image or queuing an index with its cell.
 * Render fills m_job through PrepareRender, applies the window table, and lets ArrangeRendering
 * give the pixels back and post the bitmap. Changes to the view run on the UI thread through
 * PostToUiThread, which drops work posted before a Stop. PrepareRender leaves the pixels locked on
 * success, so each path after it must reach ReleasePixels.
 */
#include "viewer/thumbnail/VThumbnailRenderer.h"

#include "api/framework/Param2DIds.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VSubject.h"
#include "api/framework/WindowingParamIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/CallerID.h"
#include "ui/UiThread.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailParamWindowing.h"
#include "viewer/thumbnail/VThumbnailParameter.h"
#include "viewer/thumbnail/VThumbnailRelation.h"
#include "viewer/thumbnail/VThumbnailView.h"

#include <algorithm>

namespace thumbnailrenderer {

std::uint64_t ThumbnailId(const wchar_t* name, unsigned int id, int index)
{
    return CVParamIDGen::GenID(name, 0, id, index);
}

} // namespace thumbnailrenderer

CVThumbnailRenderer::CVThumbnailRenderer(unsigned int engineId, int threads)
    : CVMultiThreadedRenderer(engineId, threads)
{
}

// Stopping here matters because m_job and the other members of this class are already gone when
// the base destructor runs.
CVThumbnailRenderer::~CVThumbnailRenderer()
{
    CleanUp();
    Stop();
}

int CVThumbnailRenderer::Stop()
{
    const int result = CVMultiThreadedRenderer::Stop();
    // Replacing the pointer releases the old token, so work still waiting on the UI thread finds
    // its weak pointer expired and does nothing. It follows the base Stop, so posts made during
    // the stop are dropped as well, and the new token serves a later start.
    m_running = std::make_shared<const bool>(true);
    return result;
}

void CVThumbnailRenderer::PostToUiThread(std::function<void()> work)
{
    // Only the lifetime of the token counts, its value is never read. The weak pointer doesn't
    // prolong it, so Stop can cancel the work without knowing what is queued.
    std::weak_ptr<const bool> running = m_running;
    RunOnUiThread([running, work = std::move(work)]() {
        if (running.lock())
            work();
    });
}

CVThumbnailParamSet* CVThumbnailRenderer::ParamSet()
{
    return dynamic_cast<CVThumbnailParamSet*>(CVThumbnailRelation::ParamSetOf(this));
}

// Threads are set up only when the relation already holds a data unit.
void CVThumbnailRenderer::InitThread()
{
    if (CVThumbnailRelation::DataUnitOf(this) != nullptr)
        CVMultiThreadedRenderer::InitThread();
}

// Returns 2 in every case, also without a data unit or after an exception, so the result doesn't
// tell whether an image was requested.
int CVThumbnailRenderer::PrepareRawImage(int index, int viewId)
{
    try {
        CVDataUnit* unit = CVThumbnailRelation::DataUnitOf(this);
        if (unit == nullptr)
            return 2;
        _CALLERID caller;
        caller.row = index;
        caller.viewId = viewId;
        caller.imageIndex = index;
        caller.relationId = GetRelationID();
        unit->GetRawImage(index, caller, 1, true, true);
    } catch (...) {
        ZeltoTraceEx(L"\r\nCVThumbnailRenderer::PrepareRawImage Failed, Error : %d", 0);
    }
    return 2;
}

// The index names the image and the cell its place in the view. Render reads both back from
// m_current.
void CVThumbnailRenderer::Queue(int index, int cell, int synchronised)
{
    _THREAD_QUEUE entry;
    entry.index = index;
    entry.subIndex = cell;
    entry.aux1 = synchronised;
    entry.async = 1;
    entry.keep = 1;
    InsertQueue(entry);
}

// Returns 2 for a notification it handled and 0 for one it ignored. The cell usually follows from
// the scroll position: with first index 12, image 15 belongs in cell 3.
int CVThumbnailRenderer::Update(CVSubject* subject, std::uint64_t packedId)
{
    CVThumbnailParamSet* set = ParamSet();
    if (subject == nullptr || set == nullptr || CVThumbnailRelation::ViewOf(this) == nullptr ||
        CVThumbnailRelation::WndOf(this) == nullptr || subject->GetSubjectType() != CVParameter::kSubjectType)
        return 0;
    const int first = set->GetFirstIndex();
    const int index = CVParamIDGen::FetchParamIndex(packedId);
    switch (CVParamIDGen::FetchID(packedId)) {
    // Scrolling only requests the raw image; no rendering is queued in this case.
    case CVThumbnailParamSet::kScroll:
        PrepareRawImage(index, CVParamIDGen::FetchViewID(packedId));
        return 2;
    case corbant::kImage2DZoom: case corbant::kImage2DPan: case corbant::kView2DViewRect:
    case corbant::kImage2DZoomTo: case corbant::kImage2DPanTo: case corbant::kImage2DFlip:
    case corbant::kImage2DRotation: case corbant::kWindowInvert:
    case corbant::kWindowWidth: case corbant::kWindowCentre: case corbant::kWindowWidthAndCentre:
        Queue(index, index - first, CVParamIDGen::FetchSync(packedId));
        return 2;
    // The cell comes from the view id in the packed id here, not from the current first index.
    case CVThumbnailParameter::kNewImage:
        Queue(index, CVParamIDGen::FetchViewID(packedId), 1);
        return 2;
    // Queued like a normal image, because PrepareRender is what empties the cell of a failed one.
    case CVThumbnailParameter::kErrorImage:
        Queue(index, index - first, 1);
        return 2;
    case corbant::kView2DLastPageReached:
        CleanUp();
        return 2;
    default:
        return 0;
    }
}

void CVThumbnailRenderer::ReleasePixels(Job& job, const wchar_t* trace)
{
    // Makes a repeated call harmless: the lock is given back once, and job.pixels is cleared so
    // the buffer isn't read afterwards.
    if (!job.locked)
        return;
    if (CVThumbnailParameter* thumbnail = ParamSet() != nullptr ? ParamSet()->GetThumbnail(job.index) : nullptr)
        thumbnail->SetParam(thumbnailrenderer::ThumbnailId(L"2D", CVThumbnailParameter::kImageRelease, job.index), nullptr,
                            nullptr);
    ZeltoTraceEx(trace, job.index);
    job.locked = false;
    job.pixels = nullptr;
}

// Gathers everything the windowing needs into the job. A return of 2 means the pixels are held and
// the caller must release them; on 0 a lock that was taken has already been given back.
int CVThumbnailRenderer::PrepareRender(Job& job)
{
    using thumbnailrenderer::ThumbnailId;
    CVThumbnailParamSet* set = ParamSet();
    CVDataUnit* unit = CVThumbnailRelation::DataUnitOf(this);
    CVThumbnailParameter* thumbnail = set != nullptr ? set->GetThumbnail(job.index) : nullptr;
    if (set == nullptr || unit == nullptr || thumbnail == nullptr)
        return 0;
    const int index = job.index;
    const int cell = job.cell;
    CVView* view = CVThumbnailRelation::ViewOf(this);
    // Posted before the error checks, so it is also sent for a thumbnail that then can't be
    // rendered.
    PostToUiThread([set, index]() { set->SetParam(ThumbnailId(L"THUMBNAIL", CVThumbnailParamSet::kRedrawAfter, index), nullptr, nullptr); });
    int error = 0;
    thumbnail->GetParam(ThumbnailId(L"2D", CVThumbnailParameter::kErrorImage, index), &error, nullptr);
    if (error != 0) {
        PostToUiThread([view, cell]() {
            if (view == nullptr)
                return;
            // A default display info replaces the cell's previous picture.
            view->SetDibInfo(cell, _DISPLAY_INFO());
            view->ReDrawView(cell);
        });
        ZeltoTraceEx(L"Safe Exception : Try to make thumbnail with error image\n");
        return 0;
    }
    if (CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(index))) {
        job.rotation = instance->ViewState().GetRotate4Thumb();
        job.flip = instance->ViewState().GetFlip4Thumb();
        thumbnail->SetParam(ThumbnailId(CString(), CVThumbnailParameter::kRotation, index), &job.rotation, nullptr);
        thumbnail->SetParam(ThumbnailId(CString(), CVThumbnailParameter::kFlip, index), &job.flip, nullptr);
        job.bitsStored = instance->GetBitsStored();
    }
    _THUMBNAIL_IMAGE image;
    // The lock is recorded from the result, apart from whether the image is usable, so the check
    // below can release it even when the pointer or the size is bad.
    if (thumbnail->GetParam(ThumbnailId(L"2D", CVThumbnailParameter::kImagePointer, index), &image, nullptr) == 2)
        job.locked = true;
    ZeltoTraceEx(L"[CVThumbnailRenderer::PrepareRender] Lock - MV_IMAGE_POINTER_GET ParamID[%d]\n", index);
    if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) {
        ZeltoTraceEx(L"Safe Exception : Can't allocate memory for thumbail Image.\n");
        ReleasePixels(job, L"[CVThumbnailRenderer::PrepareRender] Unlock - MV_IMAGE_POINTER_RELEASE 1 ParamID[%d]\n");
        return 0;
    }
    job.bytesPerPixel = image.bytesPerPixel;
    job.pixels = image.pixels;
    job.width = image.width;
    job.height = image.height;
    thumbnail->GetParam(ThumbnailId(L"2D", CVThumbnailParameter::kImageKind, index), &job.imageKind, nullptr);
    thumbnail->GetParam(ThumbnailId(L"2D", CVThumbnailParameter::kPhotometric, index), &job.photometric, nullptr);
    thumbnail->GetParam(ThumbnailId(L"2D", CVThumbnailParameter::kColorFlip, index), &job.colorFlip, nullptr);
    job.channels = job.bytesPerPixel > 2 ? 3 : 1;
    try {
        // One byte per channel: 200 by 100 pixels take 20000 bytes in grey and 60000 in colour.
        // The casts widen before multiplying, and the zero fill is what shows wherever the grey
        // path skips columns or rows outside the image rectangle.
        job.window.assign(static_cast<size_t>(job.channels) * static_cast<size_t>(job.width) * static_cast<size_t>(job.height), 0);
    } catch (...) {
        ZeltoTraceEx(L"Safe Exception : Can't alloc memory for thumbnail render image.\n");
        ReleasePixels(job, L"[CVThumbnailRenderer::PrepareRender] Unlock - MV_IMAGE_POINTER_RELEASE 2 ParamID[%d]\n");
        return 0;
    }
    thumbnail->GetParam(ThumbnailId(L"2D", CVThumbnailParamWindowing::kTableSize, index), &job.tableSize, &job.tableOffset);
    thumbnail->GetParam(ThumbnailId(L"2D", CVThumbnailParamWindowing::kPaddingFlag, index), &job.paddingFlag, nullptr);
    short padding[2] = {0, 0};
    thumbnail->GetParam(ThumbnailId(L"2D", CVThumbnailParamWindowing::kPaddingRange, index), &padding[0], &padding[1]);
    // The signed limits are kept as raw 16-bit patterns; WindowRows turns them back to signed when
    // the pixels are read that way.
    job.paddingValue = static_cast<unsigned short>(padding[0]);
    job.paddingLimit = static_cast<unsigned short>(padding[1]);
    try {
        // The table can grow between the two reads: the copy gets room for the largest one.
        job.table.assign(CVThumbnailParamWindowing::kMaxTableSize, 0);
        thumbnail->GetParam(ThumbnailId(L"2D", CVThumbnailParamWindowing::kTable, index), job.table.data(), nullptr);
        // At least 1 keeps the index clamps in the windowing loops valid, and the upper limit
        // keeps them inside the copy.
        job.tableSize = std::clamp(job.tableSize, 1, CVThumbnailParamWindowing::kMaxTableSize);
    } catch (...) {
        ZeltoTraceEx(L"Safe Exception : Can't alloc memory for thumbnail windowing.\n");
        job.window.clear();
        ReleasePixels(job, L"[CVThumbnailRenderer::PrepareRender] Unlock - MV_IMAGE_POINTER_RELEASE 4 ParamID[%d]\n");
        return 0;
    }
    // The window buffer was already sized from the bytes per pixel, so this changes the channel
    // count but not the buffer.
    if (job.imageKind == 2)
        job.channels = 1;
    if (job.imageKind == 3) {
        BYTE* overlay = nullptr;
        thumbnail->GetParam(ThumbnailId(L"2D", CVThumbnailParameter::kOverlayImage, index), &overlay, nullptr);
        job.overlay = overlay;
    }
    int rect[4] = {0, 0, 0, 0};
    thumbnail->GetParam(ThumbnailId(CString(), CVThumbnailParameter::kImageRect, index), rect, nullptr);
    // Keeps the rectangle inside the image. A right or bottom edge that doesn't lie beyond its
    // left or top one becomes the full size: at width 100, edges 0 and 0 give 0 to 100, and 10 and
    // 150 give 10 to 100.
    job.rect[0] = std::clamp(rect[0], 0, job.width);
    job.rect[1] = std::clamp(rect[1], 0, job.height);
    job.rect[2] = rect[2] > job.rect[0] ? std::min(rect[2], job.width) : job.width;
    job.rect[3] = rect[3] > job.rect[1] ? std::min(rect[3], job.height) : job.height;
    thumbnail->GetParam(ThumbnailId(CString(), CVThumbnailParameter::kFitZoom, index), &job.zoom, nullptr);
    double aspect[2] = {1.0, 1.0};
    thumbnail->GetParam(ThumbnailId(CString(), CVThumbnailParameter::kAspect, index), aspect, nullptr);
    job.rowAspect = aspect[1] > 0.0 ? aspect[1] : 1.0;
    return 2;
}

// Windows a range of output rows of a grey image, one or two bytes per pixel. It writes only those
// rows and merely reads the rest of the job, so separate ranges can run at the same time.
void CVThumbnailRenderer::WindowRows(Job& job, int firstRow, int lastRow)
{
    const int width = job.width;
    const int size = job.tableSize;
    const unsigned char* table = job.table.data();
    const bool wide = job.bytesPerPixel == 2;
    // A table that starts below zero means signed pixels. The bytes FF FF then read as -1,
    // otherwise as 65535.
    const bool signedRead = job.tableOffset < 0;
    for (int y = firstRow; y < lastRow; ++y) {
        // The output is bottom-up: at height 100, output row 0 takes source row 99.
        const int source = job.height - 1 - y;
        unsigned char* out = job.window.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        const unsigned char* row = job.pixels + static_cast<size_t>(source) * static_cast<size_t>(width) * (wide ? 2 : 1);
        for (int x = job.rect[0]; x < job.rect[2]; ++x) {
            int v = 0;
            if (!wide)
                v = row[x];
            else if (signedRead)
                v = static_cast<std::int16_t>(row[2 * x] | (row[2 * x + 1] << 8));
            else
                v = static_cast<std::uint16_t>(row[2 * x] | (row[2 * x + 1] << 8));
            // The limits need the same signedness as v, or a negative padding value would never
            // match. Both ends count as padding, which is drawn as 0 without consulting the table.
            const int low = signedRead ? static_cast<std::int16_t>(job.paddingValue) : job.paddingValue;
            const int high = signedRead ? static_cast<std::int16_t>(job.paddingLimit) : job.paddingLimit;
            if (job.paddingFlag != 0 && low <= v && v <= high) {
                out[x] = 0;
                continue;
            }
            // The offset is the pixel value of the first table entry: with -1024, a value of -1000
            // reads entry 24. Values beyond the table take its first or last entry.
            out[x] = table[std::clamp(v - job.tableOffset, 0, size - 1)];
        }
    }
}

int CVThumbnailRenderer::RenderOneSegment(int segment, int count)
{
    Job& job = m_job;
    ZeltoTraceEx(L"%d segment start: %x\n\n", segment, segment);
    // The extra row covers the remainder of the division. 100 rows in 3 segments give 34 each: 0
    // to 34, 34 to 68 and 68 to 100, the last cut at the image height. With few rows, later
    // segments can start past the end and do nothing.
    const int rows = (job.rect[3] - job.rect[1]) / std::max(count, 1) + 1;
    const int first = job.rect[1] + segment * rows;
    const int last = std::min(first + rows, job.height);
    if (first < last)
        WindowRows(job, first, last);
    ZeltoTraceEx(L"%d segment end:%x *******\n\n", segment, segment);
    return 1;
}

// Covers the whole image in one pass, without image rectangle, padding or table offset. When
// colorFlip is 0, both the row order and the channel order are reversed, so bytes 10, 20, 30 are
// looked up as 30, 20, 10; otherwise both stay as stored.
void CVThumbnailRenderer::WindowColour(Job& job)
{
    const int width = job.width;
    const int size = job.tableSize;
    for (int y = 0; y < job.height; ++y) {
        const int source = job.colorFlip == 0 ? job.height - 1 - y : y;
        const unsigned char* row = job.pixels + static_cast<size_t>(source) * static_cast<size_t>(width) * 3;
        unsigned char* out = job.window.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int from = job.colorFlip == 0 ? 2 - c : c;
                // The clamp matters when the table has fewer than 256 entries, since a sample can
                // be up to 255.
                out[3 * x + c] = job.table[std::clamp<int>(row[3 * x + from], 0, size - 1)];
            }
        }
    }
}

int CVThumbnailRenderer::Render()
{
    Job& job = m_job;
    // Starts from an empty job, so nothing of the previous thumbnail carries over. The job must be
    // complete before the grey rendering starts, because RenderOneSegment works on m_job.
    job = Job{};
    job.index = m_current.index;
    job.cell = m_current.subIndex;
    if (PrepareRender(job) != 2)
        return 0;
    if (job.photometric == 0 || job.photometric == 1)
        CVMultiThreadedRenderer::Render();
    else
        WindowColour(job);
    ArrangeRendering(job);
    // Frees the window and table buffers now instead of holding them until the next thumbnail.
    job = Job{};
    return 0;
}

// Does the windowing into the caller's job on the calling thread, without m_job, segments or a
// bitmap. On true, job.window holds the result while job.pixels is already null.
bool CVThumbnailRenderer::MakeWindowBuffer(int index, Job& job)
{
    job = Job{};
    job.index = index;
    job.cell = 0;
    if (PrepareRender(job) != 2)
        return false;
    if (job.photometric == 0 || job.photometric == 1)
        WindowRows(job, job.rect[1], job.height);
    else
        WindowColour(job);
    ReleasePixels(job, L"[CVThumbnailRenderer::MakeWindowBuffer] Unlock ParamID[%d]\n");
    return true;
}

int CVThumbnailRenderer::ArrangeRendering(Job& job)
{
    // The pixels are given back before the bitmap is built, which keeps the lock short. MakeBitmap
    // therefore sees a null job.pixels and has to work from the windowed copy.
    ReleasePixels(job, L"[CVThumbnailRenderer::ArrangeRendering] Unlock - MV_IMAGE_POINTER_RELEASE ParamID[%d]");
    int shownWidth = 0;
    int shownHeight = 0;
    std::unique_ptr<CVDib> dib;
    try {
        dib = MakeBitmap(job, shownWidth, shownHeight);
    } catch (...) {
        // An exception ends like a null bitmap: it is logged, and the cell keeps what it shows.
        dib.reset();
    }
    if (!dib) {
        ZeltoTraceEx(L"[CV2DRenderer::ArrangeRender] DIB Create Failed. Exception!!!");
        return 0;
    }
    _DISPLAY_INFO info;
    info.width = shownWidth;
    info.height = shownHeight;
    info.zoom = job.zoom;
    // The posted work is stored in a std::function, which needs a copyable target, so a lambda
    // holding the unique pointer wouldn't fit.
    std::shared_ptr<CVDib> shared(std::move(dib));
    CVView* view = CVThumbnailRelation::ViewOf(this);
    const int cell = job.cell;
    PostToUiThread([view, info, shared, cell]() mutable {
        if (view == nullptr)
            return;
        // The raw pointer must be taken before the move empties shared. The owner field then keeps
        // the bitmap alive with the display info, and if the work is dropped, the bitmap goes with
        // it.
        info.dib = shared.get();
        info.owner = std::move(shared);
        view->SetDibInfo(cell, info);
        view->ReDrawView(cell);
    });
    return 1;
}
