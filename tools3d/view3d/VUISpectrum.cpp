/*
 * Keeps a ready-made image of the transfer function's colours and paints it under the graph.
 * Update rebuilds the image through MakeSpectrumImage when one of the listed parameter ids
 * changes, and Draw just copies it to the screen. A drag goes the other way: Dragging turns the
 * mouse step into a density shift and writes it to the parameter set found by CVOTFView.
 * m_dragging and m_last carry the drag from one mouse event to the next.
 */
#include "view3d/VUISpectrum.h"

#include "otf/OTFView.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/OTFParamIds.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VWnd.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace spectrum {

// Distances up from the graph's bottom. The 8 image rows run from 57 to 49, the white line lies at
// 59, and the mouse band from 59 to 49 takes in both.
constexpr int kStripTop = 57;
constexpr int kLineAbove = 59;
constexpr int kBandBottom = 49;

unsigned char Byte(double value)
{
    // Fractions are cut, not rounded, and the result is held to 0..255, so 127.5 gives 127 and 300
    // gives 255.
    return static_cast<unsigned char>(std::clamp(static_cast<int>(std::trunc(value)), 0, 255));
}

bool IsRebuildId(unsigned int id)
{
    static const unsigned int ids[] = {10227, 10202, 10206, 10207, 10208, 10209, 10210,
                                       10211, 10213, 10217, 10228, 10231, 10232, 10233};
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

} // namespace spectrum

CVUISpectrum::CVUISpectrum() : CVUIComponent(0)
{
    m_visible = 1;
}

CVUISpectrum::~CVUISpectrum() = default;

CRect CVUISpectrum::RootRect()
{
    return CVOTFView::GraphRect(this);
}

void CVUISpectrum::MakeSpectrumImage()
{
    IVParameter* params = CVOTFView::FindParamSet(this);
    const int w = RootRect().Width();
    // Leaving here keeps whatever image there was; the later returns leave a cleared one.
    if (params == nullptr || w <= 0)
        return;
    m_image = std::make_unique<CVDib>(CSize(w, kRows), 32);
    const std::size_t bpl = static_cast<std::size_t>(m_image->Bpl());
    unsigned char* pixels = m_image->GetBMPImage();
    // Columns skipped below keep these zeros.
    std::memset(pixels, 0, bpl * kRows);
    const int count = CVOTFView::ReadSetInt(params, corbant::kOTFSetHistogramLength, 0);
    if (count <= 1)
        return;
    std::vector<float> table(4 * static_cast<std::size_t>(count), 0.0f);
    // Each table entry is four floats, so the buffer must hold 4 * count of them before the read.
    if (params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFFinalTable), table.data(), nullptr) < 2)
        return;
    const int minD = CVOTFView::ReadSetInt(params, corbant::kOTFSetVolumeMin, 0);
    const int maxD = CVOTFView::ReadSetInt(params, corbant::kOTFSetVolumeMax, 0);
    const int lo = CVOTFView::ReadSetInt(params, corbant::kOTFSetRangeLow, 0);
    const int hi = CVOTFView::ReadSetInt(params, corbant::kOTFSetRangeHigh, 0);
    // Densities per column. With a range of 0 to 4000 on 800 columns it is 5, so column 100 shows
    // density 500; with a volume minimum of -1000 that is table entry 1500.
    const double scale = static_cast<double>(hi - lo) / w;
    for (int x = 0; x < w; ++x) {
        const long long d = static_cast<long long>(std::trunc(x * scale)) + lo;
        const long long entry = d - minD;
        // A density at or below the minimum is skipped, so the entry is at least 1 here, and the
        // last test keeps it inside the table.
        if (d <= minD || d >= maxD || entry >= count)
            continue;
        const float* e = &table[4 * static_cast<std::size_t>(entry)];
        unsigned char* p = pixels + 4 * static_cast<std::size_t>(x);
        // Floats 1 to 3 are scaled from 0..1 to bytes; float 0 goes to the fourth byte as it is.
        p[0] = spectrum::Byte(255.0 * e[1]);
        p[1] = spectrum::Byte(255.0 * e[2]);
        p[2] = spectrum::Byte(255.0 * e[3]);
        p[3] = spectrum::Byte(e[0]);
    }
    // Only the first row is computed, as a column has one colour; the copy uses the row length in
    // bytes, padding included.
    for (int row = 1; row < kRows; ++row)
        std::memcpy(pixels + row * bpl, pixels, bpl);
}

int CVUISpectrum::Draw(CDC* dc)
{
    const CRect r = RootRect();
    if (dc == nullptr || m_visible == 0 || m_image == nullptr || r.Width() == 0)
        return 0;
    m_image->Draw(dc, CPoint(r.left, r.bottom - spectrum::kStripTop), CSize(m_image->GetDimensions().cx, kRows));
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    dc->MoveTo(0, r.bottom - spectrum::kLineAbove);
    dc->LineTo(r.right, r.bottom - spectrum::kLineAbove);
    return 2;
}

int CVUISpectrum::IsInStrip(POINT point)
{
    const CRect r = RootRect();
    return m_visible != 0 && point.x >= r.left && point.x < r.right && point.y >= r.bottom - spectrum::kLineAbove &&
                   point.y < r.bottom - spectrum::kBandBottom
               ? 1
               : 0;
}

void CVUISpectrum::SetDragCursor()
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
    auto* root = dynamic_cast<CVView*>(GetRoot());
    CVWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    if (window != nullptr)
        window->ChangeMouseCursor(kDragCursor, GetLibraryModuleUI2());
}

int CVUISpectrum::StartDragging(unsigned int flags, POINT* point)
{
    // A second press during a drag is refused, so the reference point of the running drag stays.
    if (m_dragging != 0 || point == nullptr || (flags & MK_LBUTTON) == 0 || IsInStrip(*point) == 0)
        return 0;
    m_dragging = 1;
    m_last = *point;
    return 2;
}

int CVUISpectrum::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    // With no drag or no left button the move only tracks the mouse, and shows the drag cursor
    // over the band as a hint.
    if (m_dragging == 0 || (flags & MK_LBUTTON) == 0) {
        if (m_dragging == 0 && IsInStrip(*point) != 0)
            SetDragCursor();
        m_last = *point;
        return 0;
    }
    const int dx = point->x - m_last.x;
    const int dy = point->y - m_last.y;
    m_last = *point;
    if (dx == 0 && dy == 0)
        return 0;
    IVParameter* params = CVOTFView::FindParamSet(this);
    const int w = RootRect().Width();
    if (params != nullptr && w > 0) {
        const int lo = CVOTFView::ReadSetInt(params, corbant::kOTFSetRangeLow, 0);
        const int hi = CVOTFView::ReadSetInt(params, corbant::kOTFSetRangeHigh, 0);
        // The shift is relative to the last event, not to the drag's start. With a range of 4000
        // on 800 columns, 3 pixels shift by 15.
        int shift = static_cast<int>(std::trunc(static_cast<double>(hi - lo) / w * dx));
        params->SetParam(CVOTFView::CurrentId(params, corbant::kOTFMoveLinesAndColours), &shift, nullptr);
    }
    SetDragCursor();
    return 2;
}

int CVUISpectrum::EndDragging(unsigned int /*flags*/, POINT* point)
{
    if (m_dragging == 0)
        return 0;
    m_dragging = 0;
    // Gives 2 only when the button is released exactly where the last event left the mouse.
    return point != nullptr && point->x == m_last.x && point->y == m_last.y ? 2 : 0;
}

int CVUISpectrum::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    // Dropped first, because MakeSpectrumImage can leave early without replacing it and the old
    // colours would stay on screen.
    if (id == 10227)
        m_image.reset();
    if (!spectrum::IsRebuildId(id))
        return 0;
    MakeSpectrumImage();
    return 2;
}
