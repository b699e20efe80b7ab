/*
 * Holds the state of one 2D image: its pixels, masks, palette, geometry and the windowing,
 * annotation and shutter sub-parameters. Windowing exists from construction on, while annotations
 * and shutter are made when first asked for and belong to this object. There are two ways to copy:
 * Duplicate makes a new object that shares the pixel and mask buffers, while assignment goes
 * through AssignFrom and gives the target its own pixels unless they are borrowed. Pixels, mask
 * and byte mask each have their own lock.
 */
#include "api/render2d/VParam2D.h"

#include "Ostrel/XGSPSInfo.h"
#include "api/framework/ShutterParamIds.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VParamShutter.h"

#include <cstring>

namespace vparam2d {
// Null for a missing source or a size of 0. The source must hold at least the given number of
// bytes, as its real size is not known here.
std::unique_ptr<unsigned char[]> CopyBytes(const std::unique_ptr<unsigned char[]>& source, size_t bytes)
{
    if (!source || bytes == 0)
        return nullptr;
    auto copy = std::make_unique<unsigned char[]>(bytes);
    std::memcpy(copy.get(), source.get(), bytes);
    return copy;
}

size_t PixelBytes(int width, int height, int bytesPerPixel)
{
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return 0;
    // Widened before multiplying: 50000 x 50000 x 2 is 5,000,000,000, more than an int can hold.
    return static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bytesPerPixel);
}
} // namespace vparam2d

CVParam2D::CVParam2D(int index) : CVParameter(index), m_windowing(std::make_unique<CV2DParamWindowing>()) {}

// Delegates first, so that m_windowing exists when the assignment copies into it. The index is 0,
// not the source's.
CVParam2D::CVParam2D(const CVParam2D& source) : CVParam2D(0)
{
    *this = source;
}

// Buffers are released by their owners' reference counts; the duplicate flag no longer
// decides who frees, so a duplicate and its source may go in either order.
CVParam2D::~CVParam2D()
{
    {
        const std::lock_guard<std::recursive_mutex> guard(m_pixelLock);
        m_pixels.reset();
    }
    {
        const std::lock_guard<std::recursive_mutex> guard(m_maskLock);
        m_mask.pixels.reset();
    }
    {
        const std::lock_guard<std::recursive_mutex> guard(m_byteMaskLock);
        m_byteMaskLocked = 1;
        m_byteMask.reset();
        m_byteMaskLocked = 0;
    }
    // The atomics hold plain owning pointers, so they are deleted by hand; one never made is null,
    // which delete accepts.
    delete m_annotate.load(std::memory_order_acquire);
    delete m_shutter.load(std::memory_order_acquire);
}

namespace vparam2d {

// The sub-parameter in slot, made now when nothing has made it: two threads asking first both
// make one, the first stored stands and the other goes.
template <typename Sub>
Sub* MadeOnce(std::atomic<Sub*>& slot, CVParam2D* owner)
{
    Sub* sub = slot.load(std::memory_order_acquire);
    if (sub != nullptr)
        return sub;
    auto made = std::make_unique<Sub>(owner);
    // If another thread stored first, the exchange fails and puts that thread's pointer into sub,
    // while made deletes the spare on return. Sub's constructor may therefore run for an object
    // nobody ever sees.
    if (slot.compare_exchange_strong(sub, made.get(), std::memory_order_acq_rel, std::memory_order_acquire))
        return made.release();
    return sub;
}

} // namespace vparam2d

CVParamAnnotate2D* CVParam2D::GetAnnotate()
{
    return vparam2d::MadeOnce(m_annotate, this);
}

CVParamShutter* CVParam2D::GetShutter()
{
    return vparam2d::MadeOnce(m_shutter, this);
}

void CVParam2D::ResetAnnotate()
{
    // Annotations that were never made have nothing to reset, and are not made just for that.
    if (CVParamAnnotate2D* annotate = MadeAnnotate())
        annotate->Reset(0);
}

void CVParam2D::ReadAnnotationText(const CString& text)
{
    // An empty text reads no record, which annotations not yet made have none of.
    if (text.IsEmpty() && MadeAnnotate() == nullptr)
        return;
    GetAnnotate()->PrepareCLOBDataProcessing(text);
}

void CVParam2D::ResetShutter()
{
    if (CVParamShutter* shutter = MadeShutter())
        shutter->Reset(0);
}

void CVParam2D::ReadShutterText(const CString& text)
{
    // A short text only clears the bounds, which a shutter not yet made has clear.
    if (text.GetLength() < CVParamShutter::kShortestRecordText && MadeShutter() == nullptr)
        return;
    GetShutter()->PrepareCLOBDataProcessing(text);
}

RECT CVParam2D::ShutterBounds()
{
    // All zeros is the answer while no shutter has been made.
    RECT bounds = {0, 0, 0, 0};
    if (CVParamShutter* shutter = MadeShutter())
        shutter->GetParam(corbant::kShutterBounds, &bounds, nullptr);
    return bounds;
}

int CVParam2D::SetDuplicateFlag(int flag)
{
    m_duplicate = flag;
    return 2;
}

int CVParam2D::Refresh(std::uint64_t packedId)
{
    // A root that is not a CVSubject gives null here: nobody is notified, and the answer is still
    // 2.
    if (auto* subject = dynamic_cast<CVSubject*>(GetRoot()))
        subject->Notify(packedId);
    return 2;
}

// The caller owns the returned object. The parameter lock is held over the whole copy so that its
// fields belong together.
IVParameter* CVParam2D::Duplicate()
{
    LockParam();
    auto* copy = new CVParam2D(0);
    DuplicateInto(*copy);
    UnlockParam();
    return copy;
}

unsigned char* CVParam2D::PaletteForWrite()
{
    if (!m_palette)
        m_palette = std::make_unique<unsigned char[]>(kPaletteBytes);
    return m_palette.get();
}

// Never null: without a palette of its own the object answers a shared block of zeros, so callers
// can read kPaletteBytes either way.
const unsigned char* CVParam2D::Palette() const
{
    static const unsigned char none[kPaletteBytes] = {};
    return m_palette ? m_palette.get() : none;
}

void CVParam2D::DuplicateInto(CVParam2D& target)
{
    CVParam2D* copy = &target;
    copy->m_duplicate = 1;
    // Takes over the duplicate and frees the one the copy's constructor made. The annotation and
    // shutter objects are not copied; the copy makes its own on demand.
    copy->m_windowing.reset(static_cast<CV2DParamWindowing*>(m_windowing->Duplicate()));
    copy->m_held9[0] = m_held9[0];
    copy->m_held9[1] = m_held9[1];
    copy->m_held10 = m_held10;
    copy->m_active = m_active;
    copy->m_loadFailed = m_loadFailed;
    copy->m_selected = m_selected;
    copy->m_held1 = m_held1;
    copy->m_zoom = m_zoom;
    copy->m_panX = m_panX;
    copy->m_panY = m_panY;
    copy->m_spacingX = m_spacingX;
    copy->m_spacingY = m_spacingY;
    copy->m_pixelKind = m_pixelKind;
    copy->m_displayedArea = m_displayedArea;
    copy->m_aspectX = m_aspectX;
    copy->m_aspectY = m_aspectY;
    copy->m_rotation = m_rotation;
    copy->m_mirror = m_mirror;
    copy->m_bytesPerPixel = m_bytesPerPixel;
    copy->m_width = m_width;
    copy->m_height = m_height;
    copy->m_gspsByte = m_gspsByte;
    copy->m_filterType = m_filterType;
    copy->m_filterLevel = m_filterLevel;
    copy->m_palettePresent = m_palettePresent;
    // PaletteForWrite allocates the copy's buffer, so a source without a palette costs the copy
    // none.
    if (m_palettePresent != 0)
        std::memcpy(copy->PaletteForWrite(), Palette(), kPaletteBytes);
    copy->m_colourFlip = m_colourFlip;
    std::memcpy(copy->m_rect, m_rect, sizeof m_rect);
    copy->m_borrowedPixels = m_borrowedPixels;
    copy->m_shutterBounds = m_shutterBounds;
    {
        // Only the pointer is copied, so both objects see the same pixels, and a write through one
        // shows in the other. The frame and the subtraction flag are read under the same lock so
        // that they match the buffer.
        const std::lock_guard<std::recursive_mutex> guard(m_pixelLock);
        copy->m_pixels = m_pixels;
        copy->m_pixelsFrame = m_pixelsFrame;
        copy->m_pixelsSubtracted = m_pixelsSubtracted;
    }
    {
        const std::lock_guard<std::recursive_mutex> guard(m_maskLock);
        if (m_mask.pixels) {
            copy->m_mask.pixels = m_mask.pixels;
            copy->m_mask.bytesPerPixel = m_mask.bytesPerPixel;
            copy->m_mask.width = m_mask.width;
            copy->m_mask.height = m_mask.height;
        }
    }
    {
        const std::lock_guard<std::recursive_mutex> guard(m_byteMaskLock);
        copy->m_byteMask = m_byteMask;
    }
    // These two get buffers of their own, at 1 and 3 bytes per pixel: a 100 x 50 image takes 5,000
    // and 15,000 bytes.
    copy->m_gspsShutter = vparam2d::CopyBytes(m_gspsShutter, vparam2d::PixelBytes(m_width, m_height, 1));
    copy->m_overlay = vparam2d::CopyBytes(m_overlay, vparam2d::PixelBytes(m_width, m_height, 3));
}

CVParameter& CVParam2D::operator=(const CVParameter& source)
{
    // A source of another parameter class gives null, and then only the base class part is
    // assigned.
    if (const auto* other = dynamic_cast<const CVParam2D*>(&source))
        AssignFrom(*other);
    return CVParameter::operator=(source);
}

// The cast selects the CVParameter overload above; without it this operator would call itself
// without end.
CVParam2D& CVParam2D::operator=(const CVParam2D& source)
{
    *this = static_cast<const CVParameter&>(source);
    return *this;
}

void CVParam2D::AssignFrom(const CVParam2D& source)
{
    // Needed for more than speed: on self-assignment the new buffer below would replace the
    // source's pixels before they were copied.
    if (&source == this)
        return;
    m_active = source.m_active;
    m_loadFailed = source.m_loadFailed;
    m_selected = source.m_selected;
    m_held1 = source.m_held1;
    m_zoom = source.m_zoom;
    m_panX = source.m_panX;
    m_panY = source.m_panY;
    m_spacingX = source.m_spacingX;
    m_spacingY = source.m_spacingY;
    std::memcpy(m_dib2Pair1, source.m_dib2Pair1, sizeof m_dib2Pair1);
    std::memcpy(m_dib2Pair2, source.m_dib2Pair2, sizeof m_dib2Pair2);
    std::memcpy(m_rect, source.m_rect, sizeof m_rect);
    std::memcpy(m_held5, source.m_held5, sizeof m_held5);
    m_held6 = source.m_held6;
    m_shutterBounds = source.m_shutterBounds;
    // Each parameter keeps its own windowing sub-parameter.
    static_cast<CVParameter&>(*m_windowing) = *source.m_windowing;

    // Size, frame and buffer change under one lock, so a reader holding it never meets the new
    // size with the old pixels.
    const std::lock_guard<std::recursive_mutex> guard(m_pixelLock);
    m_bytesPerPixel = source.m_bytesPerPixel;
    m_width = source.m_width;
    m_height = source.m_height;
    m_borrowedPixels = source.m_borrowedPixels;
    m_pixelsFrame = source.m_pixelsFrame;
    m_pixelsSubtracted = source.m_pixelsSubtracted;
    // Borrowed pixels are shared, not copied, and a source without pixels leaves the target with
    // none.
    if (source.m_borrowedPixels != 0 || !source.m_pixels) {
        m_pixels = source.m_pixels;
        return;
    }
    const size_t bytes = vparam2d::PixelBytes(m_width, m_height, m_bytesPerPixel);
    // Left uninitialised because the copy fills all of it: 512 x 512 at 2 bytes is 524,288 bytes.
    // A size of 0 gives no buffer.
    m_pixels = bytes != 0 ? std::make_shared_for_overwrite<unsigned char[]>(bytes) : nullptr;
    if (m_pixels)
        std::memcpy(m_pixels.get(), source.m_pixels.get(), bytes);
}
