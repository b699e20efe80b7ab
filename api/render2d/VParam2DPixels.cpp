// The pixels of a decoded frame in the form the 2D view draws: grey and colour samples
// borrowed from the image store, overlay images copied when their size disagrees, and palette
// colour turned into RGB.
#include "api/render2d/VParam2D.h"

#include "Ambrel/DcmObject.h"
#include "Ostrel/DcmToolsTypes.h"
#include "Ostrel/XDIPP.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVMemoryManager.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace vparam2dpixels {

constexpr int kFinalFrameData = 6;

// Pixels borrowed from the image store stay in use with the memory manager for as long as
// any holder of the buffer (the parameter or a duplicate a renderer keeps) has them, so a
// memory sweep cannot free them underneath.
struct FrameUseRelease {
    IVMemoryManager* manager;
    unsigned int key;
    void operator()(unsigned char*) const
    {
        if (manager != nullptr)
            manager->ReleaseFrameUse(key);
    }
};

CVParam2D::SharedBytes NewZeroedBytes(size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    CVParam2D::SharedBytes buffer(new (std::nothrow) unsigned char[bytes]);
    if (buffer)
        std::memset(buffer.get(), 0, bytes);
    return buffer;
}

// A buffer of the given size holding what the frame has of it; the rest stays black.
CVParam2D::SharedBytes CopyFramePixels(const CLData* data, size_t bytes)
{
    if (data->m_pPixels == nullptr || data->m_nPixelLength == 0)
        return nullptr;
    CVParam2D::SharedBytes copy = NewZeroedBytes(bytes);
    if (copy)
        std::memcpy(copy.get(), data->m_pPixels, std::min<size_t>(bytes, data->m_nPixelLength));
    return copy;
}

// The palette tools read the image's size from the header: the frame must hold that many
// samples.
bool HoldsHeaderImage(CDcmObject* header, const CLData* data)
{
    unsigned short rows = 0;
    unsigned short columns = 0;
    unsigned short bitsAllocated = 0;
    unsigned short samples = 1;
    header->GetValue(0x00280010, &rows);
    header->GetValue(0x00280011, &columns);
    header->GetValue(0x00280100, &bitsAllocated);
    header->GetValue(0x00280002, &samples);
    const size_t bytes = static_cast<size_t>(rows) * columns * std::max<unsigned short>(samples, 1) *
                         std::max(bitsAllocated / 8, 1);
    return data->m_pPixels != nullptr && bytes != 0 && data->m_nPixelLength >= bytes;
}

CVParam2D::SharedBytes PaletteToRGB(CDcmObject* header, CLData* data)
{
    if (header == nullptr || !HoldsHeaderImage(header, data))
        return nullptr;
    unsigned char* rgb = nullptr;
    unsigned long length = 0;
    unsigned short paddedWidth = 0;
    const int made = CXDIPP::MakePaletteColorImage(header, data->m_pPixels, rgb, length, paddedWidth);
    CVParam2D::SharedBytes taken(rgb);
    return made == DTM_SUCCESS ? taken : nullptr;
}

} // namespace vparam2dpixels

CVParam2D::SharedBytes CVParam2D::BorrowFramePixels(CLData* data, CVDataFrameInfo* record)
{
    auto* manager = GetViewerObject<IVMemoryManager>(corbant::kViewerMemoryManager);
    if (manager != nullptr && record != nullptr && manager->AddFrameUse(record) != 0)
        return SharedBytes(data->m_pPixels, vparam2dpixels::FrameUseRelease{manager, record->GetMemoryKey()});
    return SharedBytes(data->m_pPixels, vparam2dpixels::FrameUseRelease{nullptr, 0});
}

CVParam2D::SharedBytes CVParam2D::MakePaletteRGB(CDcmObject* header, CLData* data)
{
    return vparam2dpixels::PaletteToRGB(header, data);
}

bool CVParam2D::MakeNewPixels(CLImage* image, CLData* data, CVDataFrameInfo* record, int width, int height,
                              int bytesPerPixel, NewPixels& out)
{
    using namespace vparam2dpixels;
    CDcmObject* header = image->GetDcmObject();
    const size_t count = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    const size_t length = count * static_cast<size_t>(std::max(bytesPerPixel, 0));
    out = NewPixels{};
    out.bytesPerPixel = bytesPerPixel;
    const unsigned int kind = image->GetImageKind();
    if (kind == CLImage::kKindOverlay && header != nullptr) {
        out.kind = data->m_nState == kFinalFrameData ? 3 : 0;
        if (data->m_pPixels != nullptr && data->m_nPixelLength == length) {
            out.pixels = BorrowFramePixels(data, record);
            out.borrowed = 1;
        } else {
            out.pixels = CopyFramePixels(data, length);
        }
    } else if (kind == CLImage::kKindPaletteColor && header != nullptr) {
        out.kind = 1;
        out.bytesPerPixel = 3;
        out.pixels = PaletteToRGB(header, data);
    } else if (kind == CLImage::kKindMonochromeWithPalette && header != nullptr) {
        out.kind = 2;
        {
            const std::lock_guard<std::recursive_mutex> guard(m_pixelLock);
            m_overlay.reset();
        }
        unsigned char* layer = nullptr;
        unsigned long layerLength = 0;
        const bool made = HoldsHeaderImage(header, data) &&
                          CXDIPP::MakeSPCOverlay(header, data->m_pPixels, layer, layerLength) == DTM_SUCCESS;
        std::unique_ptr<unsigned char[]> taken(layer);
        if (made && taken != nullptr) {
            {
                const std::lock_guard<std::recursive_mutex> guard(m_pixelLock);
                m_overlay = std::move(taken);
            }
            out.pixels = NewZeroedBytes(length);
            if (out.pixels &&
                image->CopyFrameThroughLut(data, reinterpret_cast<WORD*>(out.pixels.get()), static_cast<DWORD>(length),
                                           nullptr, nullptr) == 0)
                out.pixels.reset();
        } else {
            out.kind = 0;
            if (data->m_nPixelLength >= length)
                out.pixels = CopyFramePixels(data, length);
        }
    } else if (data->m_pPixels != nullptr && length != 0 && data->m_nPixelLength >= length) {
        // Pixels shorter than the image would be read past their end.
        out.pixels = BorrowFramePixels(data, record);
        out.borrowed = 1;
    }
    if (!out.pixels)
        ZeltoTraceEx(L"2D : Memory Allocation or copy failed.\n");
    return static_cast<bool>(out.pixels);
}
