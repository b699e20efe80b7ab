/*
 * Keeps a ready-made histogram picture and paints it with a density axis on top. Update reacts to
 * three parameter ids by calling MakeHistogramImage, where ColumnHeights turns the counts into one
 * bar height per pixel column and FillColumns writes those bars into m_image. Draw reuses that
 * picture and reads the parameters again for the axis. Bars and ticks line up because both derive
 * their horizontal scale from the visible range and the graph's width, so a change to one mapping
 * needs the same change in the other.
 */
#include "view3d/VUIDensityHistogram.h"

#include "otf/OTFView.h"

#include "api/framework/IVParameter.h"
#include "api/framework/OTFParamIds.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "base/CodePage.h"
#include "base/UiLanguage.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace densityhistogram {

constexpr COLORREF kAxisColour = RGB(110, 135, 240);
constexpr unsigned char kColumnPixel[4] = {119, 119, 119, 255}; // blue, green, red, fourth

// The log column value of a count; 0 (no column) for an empty density.
int LogValue(int plotHeight, int count)
{
    // Past this test the product is at least 1 for a plot height of at least 1, so the logarithm
    // is never negative.
    if (count <= 0)
        return 0;
    return static_cast<int>(std::trunc(std::log(static_cast<double>(plotHeight) * count)));
}

BYTE AxisCharset()
{
    return ::GetACP() == 932 || ::GetUserDefaultLangID() == 1041 ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
}

} // namespace densityhistogram

CVUIDensityHistogram::CVUIDensityHistogram() : CVUIComponent(0)
{
    m_visible = 1;
}

CVUIDensityHistogram::~CVUIDensityHistogram() = default;

void CVUIDensityHistogram::MakeHistogramImage()
{
    IVParameter* params = CVOTFView::FindParamSet(this);
    const CRect r = CVOTFView::GraphRect(this);
    const int w = r.Width();
    const int h = r.Height() - CVOTFView::kPlotMargin;
    // A view too small for a plot area makes no picture.
    if (params == nullptr || w <= 0 || h <= 0) {
        m_image.reset();
        return;
    }
    // Every byte is written below: a picture of the same size is used again (a drag rebuilds it
    // at each step).
    if (m_image == nullptr || m_image->GetDimensions() != CSize(w, h))
        m_image = std::make_unique<CVDib>(CSize(w, h), 32);
    // A non-empty result has exactly w entries, each from 0 to h. FillColumns relies on both: the
    // entries index its tables and their number sets the row length.
    const std::vector<int> bars = ColumnHeights(*params, w, h);
    if (bars.empty())
        std::memset(m_image->GetBMPImage(), 0, static_cast<std::size_t>(m_image->Bpl()) * static_cast<std::size_t>(h));
    else
        FillColumns(bars, h);
}

std::vector<int> CVUIDensityHistogram::ColumnHeights(IVParameter& params, int w, int h)
{
    using densityhistogram::LogValue;
    const int count = CVOTFView::ReadSetInt(&params, corbant::kOTFSetHistogramLength, 0);
    if (count <= 1)
        return {};
    std::vector<int> counts(static_cast<std::size_t>(count), 0);
    // The parameter is written straight into the vector, so counts must already hold the full
    // histogram length. A result below 2 is treated as no histogram.
    if (params.GetParam(CVParamIDGen::GenID(CString(), corbant::kOTFSetHistogram), counts.data(), nullptr) < 2)
        return {};
    // The two lowest bins take the third one's count, so a peak there can neither set the top of
    // the scale nor flatten the other bars.
    if (count >= 3)
        counts[0] = counts[1] = counts[2];
    // The log value rises with the count: the highest is the highest count's, and only the
    // densities under a column need theirs.
    const int top = LogValue(h, *std::max_element(counts.begin(), counts.end()));
    // Nothing above the log floor (a single voxel, an empty volume): a clear picture.
    if (top <= 0)
        return {};
    const int lo = CVOTFView::ReadSetInt(&params, corbant::kOTFSetRangeLow, 0);
    const int hi = CVOTFView::ReadSetInt(&params, corbant::kOTFSetRangeHigh, 0);
    const int offset = CVOTFView::ReadSetInt(&params, corbant::kOTFSetVolumeMin, 0);
    // Densities per pixel column, kept as a fraction so that a range narrower than the plot
    // repeats bins instead of dividing by zero.
    const double scale = static_cast<double>(hi - lo) / w;
    std::vector<int> bars(static_cast<std::size_t>(w), 0);
    for (int x = 0; x < w; ++x) {
        // The column's density is made relative to the volume's minimum to give a bin. With a
        // range of -1000 to 1000, w = 500 and a minimum of -1024, the scale is 4 and column 100
        // shows density -600, which is bin 424.
        const long long i = static_cast<long long>(std::trunc(x * scale)) - offset + lo;
        // The visible range may reach beyond the volume's densities; such columns keep height 0.
        // As an example of a height, with h = 200 and a highest count of 100000 top is 16, a count
        // of 50 has log value 9, and its bar is 9 / 16 * 200, cut to 112.
        if (i >= 0 && i < count)
            bars[static_cast<std::size_t>(x)] =
                std::min(h, static_cast<int>(std::trunc(static_cast<double>(LogValue(h, counts[i])) / top * h)));
    }
    return bars;
}

void CVUIDensityHistogram::FillColumns(const std::vector<int>& bars, int h)
{
    std::uint32_t grey = 0;
    // Copying the bytes keeps their order in memory as listed, whatever the processor's byte
    // order.
    std::memcpy(&grey, densityhistogram::kColumnPixel, 4);
    // The picture is bottom-up and a column's bar fills its lowest rows: each row is the one
    // below it less the columns whose bar ends there, so the columns are sorted by height.
    std::vector<int> start(static_cast<std::size_t>(h) + 2, 0);
    for (const int b : bars)
        ++start[static_cast<std::size_t>(b) + 1];
    // After the running sum, start[k] is the number of columns lower than k, so the columns of
    // height k occupy start[k] up to start[k + 1] in byHeight. Bars {2, 0, 2, 1} with h = 2 give
    // start {0, 1, 2, 4} and byHeight {1, 3, 0, 2}.
    for (std::size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    std::vector<int> byHeight(bars.size());
    std::vector<int> next(start.begin(), start.end() - 1);
    for (std::size_t x = 0; x < bars.size(); ++x)
        byHeight[static_cast<std::size_t>(next[static_cast<std::size_t>(bars[x])]++)] = static_cast<int>(x);
    std::vector<std::uint32_t> row(bars.size());
    for (std::size_t x = 0; x < bars.size(); ++x)
        row[x] = bars[x] > 0 ? grey : 0u;
    unsigned char* pixels = m_image->GetBMPImage();
    const std::size_t bpl = static_cast<std::size_t>(m_image->Bpl());
    const std::size_t used = row.size() * 4;
    for (int y = 0; y < h; ++y) {
        // Row 0 already leaves out the columns of height 0. A column of height y fills rows 0 to y
        // - 1 and is cleared here on reaching row y; one of height h is never cleared.
        if (y > 0)
            for (int k = start[static_cast<std::size_t>(y)]; k < start[static_cast<std::size_t>(y) + 1]; ++k)
                row[static_cast<std::size_t>(byHeight[static_cast<std::size_t>(k)])] = 0u;
        unsigned char* line = pixels + static_cast<std::size_t>(y) * bpl;
        std::memcpy(line, row.data(), used);
        // Any bytes after the last pixel are cleared too, since a reused or new picture is not
        // wiped beforehand.
        std::memset(line + used, 0, bpl - used);
    }
}

std::vector<int> CVUIDensityHistogram::TickDensities(int low, int high)
{
    std::vector<int> ticks;
    if (high <= low)
        return ticks;
    // The step doubles from 25 until it exceeds a sixth of the range, which limits the scale to
    // six ticks. For -1000 to 1000, n is 333 and the step 400, giving -800, -400, 0, 400 and 800.
    const long long n = (static_cast<long long>(high) - low + 1) / 6;
    long long e = 25;
    while (n >= e)
        e *= 2;
    // Starts at the first multiple strictly above low and stops before high, so neither end of the
    // range gets a tick. Rounding down with floor keeps this true for negative densities.
    for (long long f = (static_cast<long long>(std::floor(static_cast<double>(low) / e)) + 1) * e; f < high; f += e)
        ticks.push_back(static_cast<int>(f));
    return ticks;
}

void CVUIDensityHistogram::DrawDensityAxis(CDC* dc)
{
    using namespace densityhistogram;
    IVParameter* params = CVOTFView::FindParamSet(this);
    const CRect r = CVOTFView::GraphRect(this);
    if (params == nullptr || r.Width() <= 0)
        return;
    const int lo = CVOTFView::ReadSetInt(params, corbant::kOTFSetRangeLow, 0);
    const int hi = CVOTFView::ReadSetInt(params, corbant::kOTFSetRangeHigh, 0);
    const double scale = static_cast<double>(hi - lo) / r.Width();
    CPen pen(PS_SOLID, 1, kAxisColour);
    CBrush brush(kAxisColour);
    CFont font;
    font.CreateFont(13, 0, 0, 0, 400, 0, 0, 0, AxisCharset(), OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    // The scopes are declared after the pen, brush and font, so they end before those objects are
    // destroyed.
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    const CSelectedObject brushScope(dc->GetSafeHdc(), brush.GetSafeHandle());
    const CSelectedObject fontScope(dc->GetSafeHdc(), font.GetSafeHandle());
    const COLORREF oldText = dc->SetTextColor(kAxisColour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (const int f : TickDensities(lo, hi)) {
        // An empty range would make the scale 0, but TickDensities then returns no ticks and this
        // division is not reached.
        const int x = static_cast<int>(std::trunc((f - lo) / scale));
        dc->MoveTo(x, r.top + CVOTFView::kPlotTop);
        dc->LineTo(x, r.bottom - CVOTFView::kPlotBottom);
        CString text;
        text.Format(L"%d", f);
        CRect box(x - 20, r.top + 19, x + 20, r.top + CVOTFView::kPlotTop);
        dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}

int CVUIDensityHistogram::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || m_image == nullptr)
        return 0;
    IVParameter* params = CVOTFView::FindParamSet(this);
    const CRect r = CVOTFView::GraphRect(this);
    const int h = r.Height() - CVOTFView::kPlotMargin;
    // The geometry and histogram length are checked again because they may have changed since the
    // picture was built.
    if (params == nullptr || r.Width() <= 0 || h <= 0 ||
        CVOTFView::ReadSetInt(params, corbant::kOTFSetHistogramLength, 0) <= 1)
        return 0;
    m_image->Draw(dc, CPoint(r.left, r.top + CVOTFView::kPlotTop), CSize(r.Width(), h));
    DrawDensityAxis(dc);
    return 2;
}

int CVUIDensityHistogram::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (id != 10217 && id != 10218 && id != 10227)
        return 0;
    MakeHistogramImage();
    return 2;
}
