/*
 * Keeps the settings of an image batch and places, scales and draws its scout picture. The
 * increase, decrease and offset methods test a change before storing it, so a refused one leaves
 * the batch as it was. CalcScoutView or MoveScoutView sets m_scoutRect; ResizeScoutDib scales to
 * it, HitTestScoutView tests the pointer against it, and DrawScoutImage draws into it, with the
 * frame colour taken from the last hit test. The helpers in vuibatch scale a 32-bit picture in two
 * passes, across and then down.
 */
#include "api/render2d/VUIBatch.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

CVUIBatch::CVUIBatch() = default;

CVUIBatch::CVUIBatch(const CVUIBatch& other)
{
    *this = other;
}

CVUIBatch& CVUIBatch::operator=(const CVUIBatch& other)
{
    if (this == &other)
        return *this;
    // The picture is owned through a unique_ptr, so a copy needs a CVDib of its own. The list
    // below is written by hand: a field added to the class must be added here too, or copies lose
    // it.
    m_scoutDib = other.m_scoutDib != nullptr ? std::make_unique<CVDib>(*other.m_scoutDib) : nullptr;
    m_nBatchNumber = other.m_nBatchNumber;
    m_dThickness = other.m_dThickness;
    m_nBatchState = other.m_nBatchState;
    m_nBatchViewType = other.m_nBatchViewType;
    m_nValidBatchNumber = other.m_nValidBatchNumber;
    m_axisFlag = other.m_axisFlag;
    m_slabFlag = other.m_slabFlag;
    m_scoutCorner = other.m_scoutCorner;
    m_scoutScale = other.m_scoutScale;
    m_scoutRect = other.m_scoutRect;
    m_pointerInScout = other.m_pointerInScout;
    m_interval = other.m_interval;
    m_angle = other.m_angle;
    m_flag = other.m_flag;
    m_mode = other.m_mode;
    m_kind = other.m_kind;
    m_projection = other.m_projection;
    m_hasModes = other.m_hasModes;
    return *this;
}

CVUIBatch::~CVUIBatch() = default;

int CVUIBatch::IncreaseBatchNumber()
{
    // Reaching the span exactly is allowed: with the default 10 degrees, 36 images make 360 and
    // pass, while a 37th would make 370 and is refused. View type 2 stops at 18.
    if ((m_nBatchNumber + 1) * m_angle > SpanOfViewType())
        return 0;
    ++m_nBatchNumber;
    return 1;
}

int CVUIBatch::DecreaseBatchNumber()
{
    if (m_nBatchNumber < 2)
        return 0;
    --m_nBatchNumber;
    return 1;
}

int CVUIBatch::OffsetBatchParallelInterval(double offset)
{
    if (m_interval + offset < 1.0)
        return 0;
    m_interval += offset;
    return 1;
}

int CVUIBatch::OffsetBatchRotatingInterval(double offset)
{
    // Works on the size of the angle and puts the sign back after, so a positive offset widens the
    // step in either direction: -10 with offset 2 becomes -12. An angle of 0 counts as positive.
    const double magnitude = std::fabs(m_angle) + offset;
    const double interval = m_angle < 0.0 ? -magnitude : magnitude;
    if (magnitude < 1.0 || m_nBatchNumber * std::fabs(interval) > SpanOfViewType())
        return 0;
    m_angle = interval;
    return 1;
}

int CVUIBatch::HideBatchScoutUI()
{
    m_nBatchState = 0;
    return 0;
}

CVPoint3D<double> CVUIBatch::CalcCenterOffset(double distance, double theta)
{
    constexpr double kPi = 3.14159265358979323846;
    // For theta up to 540 this folds the line's angle into the range from 0 to below 180,
    // mirrored: 30 degrees gives 150, 210 gives 150 too, and 90 stays 90.
    const double a = -std::fmod(theta - 540.0, 180.0);
    // For a within 0 to 180, the split at 45 and 135 keeps the cosine in either division at about
    // 0.707 or more in size, so the offset stays within about 1.41 times the distance. At theta
    // 60, a is 120 and the offset is distance / cos(-30), about 1.155 times the distance along x.
    if (a < 45.0 || a > 135.0)
        return CVPoint3D<double>(0.0, distance / std::cos(a * kPi / 180.0), 0.0);
    return CVPoint3D<double>(distance / std::cos((90.0 - a) * kPi / 180.0), 0.0, 0.0);
}

void CVUIBatch::CalcScoutView(const CRect& view, int mode)
{
    int width, height;
    if (mode == 1) {
        // The cast drops the fraction before the division rounds down to a multiple of 4: at scale
        // 0.3 a view 512 wide gives 153.6, then 153, then 152.
        width = static_cast<int>(m_scoutScale * view.Width()) / 4 * 4;
        height = static_cast<int>(m_scoutScale * view.Height());
    } else {
        width = static_cast<int>(m_scoutScale * std::min(view.Width(), view.Height())) / 4 * 4;
        height = width;
    }
    const bool left = m_scoutCorner == 1 || m_scoutCorner == 2;
    const bool top = m_scoutCorner == 1 || m_scoutCorner == 4;
    const int x = left ? view.left : view.right - width;
    const int y = top ? view.top : view.bottom - height;
    m_scoutRect = CRect(x, y, x + width, y + height);
}

int CVUIBatch::HitTestScoutView(CPoint point)
{
    const int inside = m_scoutRect.PtInRect(point) ? 1 : 0;
    const int changed = inside != m_pointerInScout;
    m_pointerInScout = inside;
    return changed ? 2 : 0;
}

int CVUIBatch::MoveScoutView(CPoint offset, const CRect& view)
{
    CRect moved = m_scoutRect;
    moved.OffsetRect(-offset.x, -offset.y);
    // Left is corrected before right and top before bottom, so a scout larger than the view ends
    // flush with the right and bottom edges: 120 wide in a view from 0 to 100, it lies from -20 to
    // 100.
    if (moved.left < view.left)
        moved.OffsetRect(view.left - moved.left, 0);
    if (moved.right > view.right)
        moved.OffsetRect(view.right - moved.right, 0);
    if (moved.top < view.top)
        moved.OffsetRect(0, view.top - moved.top);
    if (moved.bottom > view.bottom)
        moved.OffsetRect(0, view.bottom - moved.bottom);
    m_scoutRect = moved;
    return 2;
}

namespace vuibatch {

constexpr unsigned int kCurrentImage = 10419;
constexpr unsigned int kScoutPicture = 45001;

bool ToThirtyTwoBits(CVDib& dib)
{
    switch (dib.GetBitCount()) {
    case 32: return true;
    case 24: return dib.Convert24To32() != 0;
    case 16: return dib.Convert16To32() != 0;
    case 8: return dib.Convert8To32() != 0;
    default: return false;
    }
}

// Weights of a triangle filter for scaling n samples to m: each output sample averages the input
// under a tent as wide as the larger of one input and one output spacing, centred on the
// output sample's middle.
struct Taps {
    std::vector<int> first;
    std::vector<std::vector<double>> weights;
};

// Both counts must be positive, as scale divides by n and is itself a divisor. From 4 samples to
// 2, scale is 0.5 and support 2; output 0 has its centre at 0.5, takes inputs 0 to 3 with raw
// weights 0.75, 0.75, 0.25 and 0, and ends with 3/7, 3/7, 1/7 and 0.
Taps TriangleTaps(int n, int m)
{
    Taps taps;
    const double scale = static_cast<double>(m) / n;
    const double support = scale < 1.0 ? 1.0 / scale : 1.0;
    for (int o = 0; o < m; ++o) {
        const double centre = (o + 0.5) / scale - 0.5;
        const int lo = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int hi = std::min(n - 1, static_cast<int>(std::ceil(centre + support)));
        std::vector<double> w;
        double sum = 0.0;
        for (int i = lo; i <= hi; ++i) {
            const double v = std::max(0.0, 1.0 - std::fabs(i - centre) / support);
            w.push_back(v);
            sum += v;
        }
        // At the borders the tent is cut off, so the weights are divided by their sum; otherwise
        // the edge pixels would come out darker.
        for (double& v : w)
            v = sum > 0.0 ? v / sum : 0.0;
        taps.first.push_back(lo);
        taps.weights.push_back(std::move(w));
    }
    return taps;
}

// One pass of the filter: count outputs of four channels, each the taps' weighted sum of the
// inputs (strided by step doubles), added up tap by tap from 0 so both passes round alike.
void FilterPass(const Taps& taps, const double* in, std::size_t step, int count, double* out)
{
    for (std::size_t o = 0; o < static_cast<std::size_t>(count); ++o) {
        double sum[4] = {0.0, 0.0, 0.0, 0.0};
        const std::vector<double>& weights = taps.weights[o];
        const double* tap = in + static_cast<std::size_t>(taps.first[o]) * step;
        for (std::size_t t = 0; t < weights.size(); ++t, tap += step)
            for (int c = 0; c < 4; ++c)
                sum[c] += weights[t] * tap[c];
        for (int c = 0; c < 4; ++c)
            out[4 * o + c] = sum[c];
    }
}

// A 32-bit picture scaled to the size by the triangle filter, rows and then columns.
std::unique_ptr<CVDib> ScaleByTriangle(const CVDib& source, CSize to)
{
    const CSize from = source.GetDimensions();
    const Taps across = TriangleTaps(from.cx, to.cx);
    const Taps down = TriangleTaps(from.cy, to.cy);
    const std::size_t rowWidth = static_cast<std::size_t>(to.cx) * 4;
    // Holds the picture after the first pass: already to.cx wide but still from.cy rows high, four
    // doubles a pixel. Values stay unrounded until the last step.
    std::vector<double> rows(static_cast<std::size_t>(from.cy) * rowWidth, 0.0);
    std::vector<double> line(static_cast<std::size_t>(from.cx) * 4);
    for (int y = 0; y < from.cy; ++y) {
        const unsigned char* in = source.GetBMPImage() + static_cast<std::size_t>(y) * source.Bpl();
        std::copy(in, in + line.size(), line.begin());
        FilterPass(across, line.data(), 4, to.cx, rows.data() + static_cast<std::size_t>(y) * rowWidth);
    }
    // Down the columns one output row at a time: the taps' input rows are weighted whole.
    auto out = std::make_unique<CVDib>(to, 32);
    std::vector<double> sum(rowWidth);
    for (int y = 0; y < to.cy; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0);
        const std::vector<double>& weights = down.weights[y];
        for (std::size_t t = 0; t < weights.size(); ++t) {
            const double* in = rows.data() + (static_cast<std::size_t>(down.first[y]) + t) * rowWidth;
            for (std::size_t i = 0; i < rowWidth; ++i)
                sum[i] += weights[t] * in[i];
        }
        unsigned char* row = out->GetBMPImage() + static_cast<std::size_t>(y) * out->Bpl();
        for (std::size_t i = 0; i < rowWidth; ++i)
            row[i] = static_cast<unsigned char>(std::clamp(std::lround(sum[i]), 0L, 255L));
    }
    return out;
}

} // namespace vuibatch

CVDib* CVUIBatch::ResizeScoutDib(const CVDib& picture, CSize view, CPoint pan) const
{
    CVDib source(picture);
    const CSize size = source.GetDimensions();
    if (size.cx <= 0 || size.cy <= 0 || view.cx <= 0 || view.cy <= 0 || !vuibatch::ToThirtyTwoBits(source))
        return nullptr;
    auto canvas = std::make_unique<CVDib>(view, 32);
    std::memset(canvas->GetBMPImage(), 0, static_cast<std::size_t>(canvas->GetImageBitSize()));
    // Rows are stored bottom first; placement is counted from the top.
    const int left = (view.cx - size.cx) / 2 + pan.x;
    const int top = (view.cy - size.cy) / 2 + pan.y;
    for (int row = 0; row < size.cy; ++row) {
        const int y = top + row;
        if (y < 0 || y >= view.cy)
            continue;
        // Clips the row to the canvas. A picture 512 wide in a view 256 wide without pan has left
        // at -128, so columns 128 to 383 are copied to canvas columns 0 to 255.
        const int from = std::max(0, -left);
        const int to = std::min<int>(size.cx, view.cx - left);
        if (from >= to)
            continue;
        const unsigned char* in = source.GetBMPImage() + static_cast<std::size_t>(size.cy - 1 - row) * source.Bpl();
        unsigned char* out = canvas->GetBMPImage() + static_cast<std::size_t>(view.cy - 1 - y) * canvas->Bpl();
        std::memcpy(out + 4 * (left + from), in + 4 * from, static_cast<std::size_t>(4 * (to - from)));
    }
    // Ownership of the picture passes to the caller.
    if (m_scoutRect.Width() <= 0 || m_scoutRect.Height() <= 0)
        return canvas.release();
    return vuibatch::ScaleByTriangle(*canvas, CSize(m_scoutRect.Width(), m_scoutRect.Height())).release();
}

int CVUIBatch::DrawScoutImage(CDC* dc, CVView* view)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    CVParameter* params = relations != nullptr && view != nullptr ? relations->GetParamSet(view, 0) : nullptr;
    if (dc == nullptr || params == nullptr)
        return 0;
    int image = 0;
    // Two reads are needed: the first gives the index of the current image, the second uses it to
    // address the scout picture.
    params->GetParam(CVParamIDGen::GenID(CString(), view->GetFUIndex(), vuibatch::kCurrentImage, -1), &image, nullptr);
    CVDib picture;
    params->GetParam(CVParamIDGen::GenID(CString(), view->GetFUIndex(), vuibatch::kScoutPicture, image), &picture,
                     nullptr);
    const CSize size = picture.GetDimensions();
    if (size.cx <= 0 || size.cy <= 0)
        return 0;
    const CSize target(m_scoutRect.Width(), m_scoutRect.Height());
    if (size.cx != target.cx || size.cy != target.cy)
        picture.DrawStretched(dc, m_scoutRect.TopLeft(), target);
    else
        picture.Draw(dc, m_scoutRect.TopLeft(), size);
    CPen pen(PS_SOLID, 1, m_pointerInScout != 0 ? RGB(255, 0, 0) : RGB(0, 0, 255));
    // Locals are destroyed in reverse order, so both scopes end before the pen is deleted; GDI
    // does not allow deleting a pen that is still selected into a DC.
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    // The null brush leaves the inside unfilled, so the frame does not cover the picture just
    // drawn.
    const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    dc->Rectangle(&m_scoutRect);
    return 2;
}
