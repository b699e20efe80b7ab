#include "view2d/V2DThicknessParam.h"

#include "Ostrel/LData.h"
#include "Ostrel/XGSPSInfo.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "view2d/V2DParamLock.h"
#include "view2d/V2DParamSet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>

namespace v2dthicknessparam {

constexpr unsigned int kNewSlice = 10412;

// The frame's samples as floats: 8-bit unsigned or 16-bit signed or unsigned by the pixel
// representation; other sizes stay zero.
void ReadSamples(const CLData& data, int bytesPerPixel, float* out, size_t count)
{
    std::fill(out, out + count, 0.0F);
    const size_t available = bytesPerPixel > 0 ? data.m_nPixelLength / static_cast<size_t>(bytesPerPixel) : 0;
    const size_t n = data.m_pPixels != nullptr ? std::min(count, available) : 0;
    if (bytesPerPixel == 1) {
        for (size_t i = 0; i < n; ++i)
            out[i] = static_cast<float>(data.m_pPixels[i]);
    } else if (bytesPerPixel == 2) {
        const bool signedSamples = data.m_nPixelRepresentation != 0;
        for (size_t i = 0; i < n; ++i) {
            std::uint16_t sample = 0;
            std::memcpy(&sample, data.m_pPixels + i * 2, sizeof sample);
            out[i] = signedSamples ? static_cast<float>(static_cast<std::int16_t>(sample)) : static_cast<float>(sample);
        }
    }
}

template <typename Sample>
void WriteAverage(const float* sum, size_t count, int summed, unsigned char* out)
{
    for (size_t i = 0; i < count; ++i) {
        const float mean = std::nearbyint(sum[i] / static_cast<float>(summed));
        const float low = static_cast<float>(std::numeric_limits<Sample>::min());
        const float high = static_cast<float>(std::numeric_limits<Sample>::max());
        const auto sample = static_cast<Sample>(std::clamp(mean, low, high));
        std::memcpy(out + i * sizeof(Sample), &sample, sizeof sample);
    }
}

} // namespace v2dthicknessparam

CV2DThicknessParam::CV2DThicknessParam(int thickness, int slices, int slab) : CV2DParam(slab)
{
    const int half = thickness / 2;
    m_centre = half * (2 * slab + 1);
    m_first = m_centre - half;
    m_last = std::min(m_centre + half, slices - 1);
}

CV2DThicknessParam::~CV2DThicknessParam() = default;

int CV2DThicknessParam::GetParam(std::uint64_t id, void* value, void* extra)
{
    if (m_valid == 0)
        return -1;
    const unsigned int param = CVParamIDGen::FetchID(id);
    if (value != nullptr && (param == corbant::kImage2DSliceIndex || param == corbant::kView2DSlabRange)) {
        CV2DParamLock lock(*this);
        auto* out = static_cast<int*>(value);
        if (param == corbant::kImage2DSliceIndex) {
            out[0] = m_centre;
        } else {
            out[0] = m_first;
            out[1] = m_last;
        }
        return 2;
    }
    return CV2DParam::GetParam(id, value, extra);
}

int CV2DThicknessParam::SetParam(std::uint64_t id, void* value, void* extra)
{
    if (CVParamIDGen::FetchID(id) != v2dthicknessparam::kNewSlice)
        return CV2DParam::SetParam(id, value, extra);
    const int* where = static_cast<const int*>(extra);
    if (where == nullptr)
        return -1;
    int result = 0;
    {
        CV2DParamLock lock(*this);
        result = AccumulateSlice(static_cast<CLImage*>(value), where[0], where[1]);
    }
    CV2DParamSet* set = dynamic_cast<CV2DParamSet*>(GetRoot());
    if (result == 2 && m_valid != 0 && set != nullptr && set->IsVisibleIndex(GetComponentID()))
        set->Notify(id);
    return result;
}

int CV2DThicknessParam::Refresh(std::uint64_t packedId)
{
    CV2DParam::Refresh(packedId);
    return 2;
}

int CV2DThicknessParam::Reset(int notify, int kind)
{
    {
        CV2DParamLock lock(*this);
        m_sum.reset();
        m_summed = 0;
        m_sumSlices.clear();
    }
    // An empty slab collects its slices again when they are next delivered.
    FlushImage();
    CV2DParam::Reset(notify, kind);
    return 2;
}

int CV2DThicknessParam::AccumulateSlice(CLImage* store, int slice, int frame)
{
    if (m_pixels)
        return slice == m_centre ? 2 : -1;
    if (store == nullptr || frame < 0 || frame >= store->GetFrameDataCount())
        return -1;
    // A slice delivered again (the loader may tell a frame twice) is summed once.
    if (std::find(m_sumSlices.begin(), m_sumSlices.end(), slice) != m_sumSlices.end())
        return -1;
    CLData* data = store->LockFrameData(frame);
    if (data == nullptr) {
        store->UnlockFrameData(frame);
        return -1;
    }
    const int width = data->m_nColumns;
    const int height = data->m_nRows;
    const int bytes = data->m_nSamplesPerPixel * data->m_nBitsAllocated / 8;
    const size_t count = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    if (m_summed == 0) {
        m_sum = std::make_unique<float[]>(count);
        std::fill(m_sum.get(), m_sum.get() + count, 0.0F);
        m_sumWidth = width;
        m_sumHeight = height;
        m_sumSigned = data->m_nPixelRepresentation != 0;
        m_sumSlices.clear();
    }
    m_sumSlices.push_back(slice);
    // A slice of another size than the first would run past the sum: it counts and adds
    // nothing, as a slice of an unknown sample size does.
    if (width == m_sumWidth && height == m_sumHeight) {
        std::unique_ptr<float[]> samples = std::make_unique<float[]>(count);
        v2dthicknessparam::ReadSamples(*data, bytes, samples.get(), count);
        for (size_t i = 0; i < count; ++i)
            m_sum[i] += samples[i];
    }
    if (slice == m_centre) {
        m_bitsStoredSamples = data->m_nBitsStored * data->m_nSamplesPerPixel;
        m_pixelRepresentation = data->m_nPixelRepresentation;
    }
    store->UnlockFrameData(frame);
    ++m_summed;
    if (m_summed < m_last - m_first + 1)
        return -1;
    StoreAverage(m_sumWidth, m_sumHeight, bytes == 1 ? 1 : 2, m_sumSigned);
    m_windowingMin = store->GetMinValue();
    m_windowingMax = store->GetMaxValue();
    if (!m_gsps && MakeSlabGSPSInfo() == 2)
        UpdateWindowing();
    m_sum.reset();
    m_summed = 0;
    m_sumSlices.clear();
    return 2;
}

void CV2DThicknessParam::StoreAverage(int width, int height, int bytesPerPixel, bool signedSamples)
{
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    SharedBytes pixels = std::make_shared_for_overwrite<unsigned char[]>(count * static_cast<size_t>(bytesPerPixel));
    if (bytesPerPixel == 1)
        v2dthicknessparam::WriteAverage<std::uint8_t>(m_sum.get(), count, m_summed, pixels.get());
    else if (signedSamples)
        v2dthicknessparam::WriteAverage<std::int16_t>(m_sum.get(), count, m_summed, pixels.get());
    else
        v2dthicknessparam::WriteAverage<std::uint16_t>(m_sum.get(), count, m_summed, pixels.get());
    const std::lock_guard<std::recursive_mutex> guard(m_pixelLock);
    m_pixels = std::move(pixels);
    m_borrowedPixels = 0;
    m_width = width;
    m_height = height;
    m_bytesPerPixel = bytesPerPixel;
    m_loadFailed = 0;
}

int CV2DThicknessParam::MakeSlabGSPSInfo()
{
    CV2DParamSet* set = dynamic_cast<CV2DParamSet*>(GetRoot());
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    CVDataFrameInfo* frame = unit != nullptr ? unit->GetFrameInfo(static_cast<unsigned int>(m_first)) : nullptr;
    const CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    // Without the first slice's records the slab keeps the window it has.
    if (instance == nullptr)
        return -1;
    m_gsps = std::make_unique<CXGSPSInfo>();
    CXGSPSInfo& record = *m_gsps;
    int display[12] = {};
    set->GetDisplayRecord(display);
    // The display record's second and third values are the protocol's window centre and width.
    const bool protocolWindow = display[2] != 0;
    record.m_nWindowCenter = protocolWindow ? display[1] : frame->GetWindowingCenter();
    record.m_nWindowWidth = protocolWindow ? display[2] : frame->GetWindowingWidth();
    const CString photometric = instance->GetPhotometric();
    const bool monochrome = photometric.Find(L"MONOCHROME1") >= 0 || photometric.Find(L"MONOCHROME2") >= 0;
    record.m_nPresentationShape = photometric == L"MONOCHROME1" ? 1 : (monochrome ? 0 : 2);
    if (display[0] != 0) {
        record.m_dMagnification = display[0] / 100.0;
        record.m_nSizeMode = 2;
    } else {
        record.m_nSizeMode = 0;
    }
    record.m_nDisplayedTLHCColumn = record.m_nDisplayedTLHCRow = 0;
    record.m_nDisplayedBRHCColumn = record.m_nDisplayedBRHCRow = 0;
    const CVPoint2D<double> spacing = frame->GetPixelSpace();
    record.m_dColumnSpacing = spacing.x;
    record.m_dRowSpacing = spacing.y;
    instance->Identity().GetAspectRatio(record.m_dAspectHorizontal, record.m_dAspectVertical);
    record.m_nBitDepth = m_bitsStoredSamples;
    return 2;
}
