// The statistics of the current object (bit 0x02, not protected 0x08) in the shown slice.
#include "api/render2d/VUIBasicSegmentManager.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/ZeltoTrace.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/VView.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/VDataUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {
constexpr unsigned char kAnalysisObjectBit = 0x02;
constexpr unsigned char kAnalysisProtectedBit = 0x08;

struct AnalysisSums {
    double count = 0.0;
    double sum = 0.0;
    double squares = 0.0;
    int minimum = 0;
    int maximum = 0;
};

template <typename Pixel>
AnalysisSums SumObjectPixels(const Pixel* pixels, const unsigned char* mask, std::size_t count, int lower, int upper)
{
    AnalysisSums sums;
    sums.minimum = upper;
    sums.maximum = lower;
    for (std::size_t i = 0; i < count; ++i) {
        if ((mask[i] & kAnalysisObjectBit) == 0 || (mask[i] & kAnalysisProtectedBit) != 0)
            continue;
        const int value = pixels[i];
        if (value < lower)
            continue;
        sums.count += 1.0;
        sums.sum += value;
        sums.squares += static_cast<double>(static_cast<std::int64_t>(value) * value);
        sums.minimum = std::min(sums.minimum, value);
        sums.maximum = std::max(sums.maximum, value);
    }
    return sums;
}
} // namespace

void CVUIBasicSegmentManager::CallAnalysisCalculator()
{
    std::fill(std::begin(m_statistics), std::end(m_statistics), 0.0);
    IVParameter* param = GetViewParam();
    if (param == nullptr)
        return;
    const int slot = GetSlot();
    _IMAGE_2D image;
    GetImage(&image, GetFUIndex(), slot);
    const std::unique_ptr<unsigned char[]> pixels(static_cast<unsigned char*>(image.pixels));
    if (!pixels)
        return;
    ZeltoTraceEx(L"[SEG_LOCK] CVUIBasicSegmentManager::CallAnalysisCalculator");
    unsigned char* mask = nullptr;
    int size[2] = {0, 0};
    param->GetParam(ViewSlotId(10470), &mask, size);
    if (mask == nullptr) {
        ZeltoTraceEx(L"[SEG_UNLOCK] NULL");
        return;
    }
    CVDataUnit* unit = GetDataUnit();
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    if (size[0] == image.width && size[1] == image.height && image.width > 0 && image.height > 0 && volume != nullptr &&
        (image.bytesPerPixel == 1 || image.bytesPerPixel == 2)) {
        const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
        const int lower = volume->GetMinValue();
        const int upper = volume->GetMaxValue();
        const AnalysisSums sums =
            image.bytesPerPixel == 1
                ? SumObjectPixels(pixels.get(), mask, count, lower, upper)
                : SumObjectPixels(reinterpret_cast<const std::int16_t*>(pixels.get()), mask, count, lower, upper);
        const double spacing = volume->GetPixelSpace();
        m_statistics[kMinimum] = sums.minimum;
        m_statistics[kMaximum] = sums.maximum;
        if (sums.count > 0.0) {
            const double mean = sums.sum / sums.count;
            m_statistics[kMean] = mean;
            m_statistics[kDeviation] = std::sqrt(std::max(0.0, sums.squares / sums.count - mean * mean));
            m_statistics[kArea] = sums.count * spacing * spacing;
        }
    }
    ZeltoTraceEx(L"[SEG_UNLOCK] CVUIBasicSegmentManager::CallAnalysisCalculator");
    param->SetParam(ViewSlotId(10471), nullptr, nullptr);
}

CString CVUIBasicSegmentManager::MakeAnalysis2Text()
{
    CString name;
    if (GetView() != nullptr)
        GetView()->GetFUName(name);
    CString text;
    // A reformatted slice's area uses the volume's pixel spacing.
    if (name != L"2D")
        text = L"(Approximated)\r\n";
    CString line;
    line.Format(L"Area : %.2f mm\u00B2\r\n", m_statistics[kArea]);
    text += line;
    line.Format(L"Min : %.2f\r\n", m_statistics[kMinimum]);
    text += line;
    line.Format(L"Max : %.2f\r\n", m_statistics[kMaximum]);
    text += line;
    line.Format(L"Avg : %.2f\r\n", m_statistics[kMean]);
    text += line;
    line.Format(L"SD : %.2f\r\n", m_statistics[kDeviation]);
    text += line;
    return text;
}
