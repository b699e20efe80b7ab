// The pixel buffer, the byte mask and the subtraction mask of the image parameter, which
// renderer threads and tools reach while the user interface changes the display state.
#include "view2d/V2DParam.h"

#include "api/framework/ApiHelpers.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DParamWindowing.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace v2dparampixels {

// The pixel-format record: bytes per pixel, the pixel pointer, width, height.
struct PixelFormat {
    // The record arrives as a void pointer and is cast, so the caller's structure must have the
    // same order and types, including the padding before the pointer on a 64-bit build.
    std::int32_t bytesPerPixel;
    void* pixels;
    std::int32_t width;
    std::int32_t height;
};

// A width or height of zero or less gives 0, which callers take as nothing to allocate. The
// factors are widened before they are multiplied, so a large image does not overflow int.
size_t SampleCount(int width, int height)
{
    return width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
}

template <typename Sample>
void AverageInto(Sample* mask, const Sample* frame, size_t count, long long framesInMask)
{
    // The old mean is weighted by the frames already in it: a mask value of 100 from 3 frames and
    // a new sample of 120 give (300 + 120) / 4 = 105. The sum is formed in long long because it
    // does not fit the sample type.
    for (size_t i = 0; i < count; ++i)
        mask[i] = static_cast<Sample>((static_cast<long long>(mask[i]) * framesInMask + frame[i]) / (framesInMask + 1));
}

template <typename Sample>
int MeanOf(const Sample* samples, size_t count)
{
    if (count == 0)
        return 0;
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i)
        sum += samples[i];
    return static_cast<int>(sum / static_cast<double>(count) + 0.5);
}

} // namespace v2dparampixels

// Serves three requests: 10441 lends the live pixels and keeps the lock, 10411 hands out a copy
// and keeps none, and any other id is taken as a request for the byte mask.
int CV2DParam::GetPixels(unsigned int id, void* value, void* extra)
{
    using v2dparampixels::PixelFormat;
    if (id == 10441) {
        // The lock stays held on return, and the same thread must give it back through
        // ReleasePixels. A thread may ask again while it holds the pixels; m_pixelDepth counts how
        // many releases are then due.
        m_pixelLock.lock();
        m_pixelHolder = std::this_thread::get_id();
        ++m_pixelDepth;
        auto* format = static_cast<PixelFormat*>(value);
        format->bytesPerPixel = m_bytesPerPixel;
        format->width = m_width;
        format->height = m_height;
        // A hidden image reaches the renderer only with the privilege to show it.
        format->pixels = m_hidden > 0 && CheckPrivilege(corbant::kPrivilegeShowHidden) == 0 ? nullptr : m_pixels.get();
        // A null pixel pointer does not mean the lock was refused: it is held here as well and
        // needs its release.
        return 2;
    }
    if (id == 10411) {
        const std::lock_guard<std::recursive_mutex> guard(m_pixelLock);
        auto* format = static_cast<PixelFormat*>(value);
        // Cleared first, because the answer is 2 even when no copy could be made. The caller has
        // to test the pointer; without an instance the other fields are not filled in either.
        format->pixels = nullptr;
        // The copy is of an image the records know; the hide flag is the instance's.
        const CVDataFrameInfo* frame = GetFrameRecord(GetDataUnit());
        const CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
        if (instance == nullptr)
            return 2;
        format->bytesPerPixel = m_bytesPerPixel;
        format->width = m_width;
        format->height = m_height;
        const size_t bytes = v2dparampixels::SampleCount(m_width, m_height) * static_cast<size_t>(m_bytesPerPixel > 0 ? m_bytesPerPixel : 0);
        if (m_pixels && bytes != 0) {
            // The buffer comes from new[] and is not remembered here, so it belongs to the caller.
            auto* copy = new (std::nothrow) unsigned char[bytes];
            if (copy != nullptr) {
                if (instance->GetOldHide() > 0 && CheckPrivilege(corbant::kPrivilegeShowHidden) == 0)
                    std::memset(copy, 0, bytes);
                else
                    std::memcpy(copy, m_pixels.get(), bytes);
            }
            format->pixels = copy;
        }
        return 2;
    }
    ZeltoTraceEx(L"\nMV_BYTE_MASK try\n");
    m_byteMaskLock.lock();
    m_maskHolder = std::this_thread::get_id();
    ++m_maskDepth;
    m_byteMaskLocked = 1;
    ZeltoTraceEx(L"\nMV_BYTE_MASK locked\n");
    const size_t count = v2dparampixels::SampleCount(m_width, m_height);
    // The mask is made at the first request, one byte per pixel and all zero, and is kept for
    // later ones. An image without pixels gets none.
    if (!m_byteMask && m_pixels && count != 0)
        m_byteMask = SharedBytes(new (std::nothrow) unsigned char[count]());
    auto** mask = static_cast<unsigned char**>(value);
    *mask = m_byteMask.get();
    if (extra != nullptr) {
        static_cast<int*>(extra)[0] = m_width;
        static_cast<int*>(extra)[1] = m_height;
    }
    // With no mask to lend, the lock goes back at once. The caller sees a null pointer and must
    // not release it a second time; CV2DParamSet::LendPixels relies on this.
    if (!m_byteMask)
        ReleaseByteMask();
    return 2;
}

int CV2DParam::ReleasePixels()
{
    // A release from a thread that does not hold the lock is ignored, since unlocking a recursive
    // mutex from another thread is undefined.
    if (m_pixelHolder.load() != std::this_thread::get_id() || m_pixelDepth == 0)
        return 0;
    // The holder is cleared before the unlock. Afterwards another thread may already have entered
    // its own id, which a late clear would wipe out.
    if (--m_pixelDepth == 0)
        m_pixelHolder = std::thread::id();
    m_pixelLock.unlock();
    return 0;
}

int CV2DParam::ReleaseByteMask()
{
    if (m_maskHolder.load() != std::this_thread::get_id() || m_maskDepth == 0)
        return 0;
    if (--m_maskDepth == 0) {
        m_maskHolder = std::thread::id();
        m_byteMaskLocked = 0;
    }
    ZeltoTraceEx(m_byteMask ? L"\nMV_BYTE_MASK released\n" : L"\nMV_BYTE_MASK unlocked\n");
    m_byteMaskLock.unlock();
    return 0;
}

// The running average of the frames chosen as the subtraction mask, one frame at a time.
int CV2DParam::SetSubtractionMask(const int* on, const int* framesInMask)
{
    if (on == nullptr || *on == 0) {
        {
            const std::lock_guard<std::recursive_mutex> guard(m_maskLock);
            m_mask.pixels.reset();
        }
        m_mask.width = 0;
        m_mask.height = 0;
        m_mask.bytesPerPixel = 0;
        m_mask.shiftX = 0;
        m_mask.shiftY = 0;
        m_mask.isSigned = 0;
        m_mask.offset = 0;
        m_mask.invert = 0;
        // Switching subtraction off hands the windowing the image's own inverse flag in place of
        // the mask's.
        int invert = m_inverse;
        m_windowing->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DDSAMask, GetComponentID()), &invert,
                              nullptr);
        return 0;
    }
    // Pixels are locked before the mask. Code that holds both one after the other must keep this
    // order, or two threads can block each other.
    const std::lock_guard<std::recursive_mutex> pixels(m_pixelLock);
    const std::lock_guard<std::recursive_mutex> guard(m_maskLock);
    // The average runs sample by sample, so a mask of another size or depth cannot be continued
    // and is dropped.
    if (m_mask.pixels &&
        (m_mask.bytesPerPixel != m_bytesPerPixel || m_mask.width != m_width || m_mask.height != m_height))
        m_mask.pixels.reset();
    const size_t count = v2dparampixels::SampleCount(m_width, m_height);
    const size_t bytes = count * static_cast<size_t>(m_bytesPerPixel > 0 ? m_bytesPerPixel : 0);
    if (!m_mask.pixels && m_pixels && bytes != 0) {
        m_mask.pixels = SharedBytes(new (std::nothrow) unsigned char[bytes]());
        m_mask.bytesPerPixel = m_bytesPerPixel;
        m_mask.width = m_width;
        m_mask.height = m_height;
    }
    if (!m_mask.pixels || !m_pixels) {
        ZeltoTraceEx(L"[CV2DParam::SET MV_DSA_SET] Memory Allocation Failed.\n");
        return 0;
    }
    m_mask.isSigned = m_pixelRepresentation != 0 ? 1 : 0;
    const long long k = framesInMask != nullptr ? *framesInMask : 0;
    unsigned char* mask = m_mask.pixels.get();
    const unsigned char* frame = m_pixels.get();
    // The caller does the counting: frames with the values 90, 100 and 140, sent with 0, 1 and 2,
    // leave 90, then 95, then 110 in the mask. A count of 0 or a null pointer starts a new mask as
    // a plain copy.
    if (k <= 0) {
        std::memcpy(mask, frame, bytes);
    } else if (m_bytesPerPixel == 2 && m_mask.isSigned != 0) {
        v2dparampixels::AverageInto(reinterpret_cast<std::int16_t*>(mask), reinterpret_cast<const std::int16_t*>(frame), count, k);
    } else if (m_bytesPerPixel == 2) {
        v2dparampixels::AverageInto(reinterpret_cast<std::uint16_t*>(mask), reinterpret_cast<const std::uint16_t*>(frame), count, k);
    } else {
        // Depths other than two bytes are averaged byte by byte, so the length is bytes and not
        // count.
        v2dparampixels::AverageInto(mask, frame, bytes, k);
    }
    // The offset is the mean level of the finished mask. Signedness decides how a sample is read:
    // the bits 0xFFFF are -1 in one case and 65535 in the other.
    if (m_bytesPerPixel == 2 && m_mask.isSigned != 0)
        m_mask.offset = v2dparampixels::MeanOf(reinterpret_cast<const std::int16_t*>(mask), count);
    else if (m_bytesPerPixel == 2)
        m_mask.offset = v2dparampixels::MeanOf(reinterpret_cast<const std::uint16_t*>(mask), count);
    else
        m_mask.offset = v2dparampixels::MeanOf(mask, bytes);
    return 0;
}
