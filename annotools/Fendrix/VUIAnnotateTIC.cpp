/*
 * Overlays one image cell of a view with the regions whose time-intensity curves are current. Draw
 * works out the cell's image index, compares the cell's curve key with the curve manager's current
 * one, fetches the matching curves and turns their image points into window points before drawing
 * them. The key lookups go through ImageIndex and a CVROICellData built anew at each call, so they
 * keep nothing between calls. The zoom read at construction is the one value kept; it scales the
 * pen width and the circle size.
 */
#include "Fendrix/VUIAnnotateTIC.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VROICellData.h"
#include "Wendril/EXResMngr.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VTICManager.h"
#include "api/render2d/VView.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <cmath>

namespace vuiannotatetic {

float ReadZoom()
{
    // Without a resource manager the zoom is 1, which leaves the pixel sizes unscaled.
    auto* resources = static_cast<CEXResMngr*>(GetGlobalObjectUI1(corbant::kGlobalResMngrOrdinary));
    return resources != nullptr ? resources->GetZoom() : 1.0F;
}

// A data point of the image at index into a window point (view parameter 11115).
POINT ToWindow(IVParameter* params, int index, double x, double y)
{
    // The image point goes in with z 0, and the result is cut to whole pixels, so 12.9 becomes 12.
    double in[3] = {x, y, 0};
    double out[3] = {0, 0, 0};
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DImageToView, index), out, in);
    return POINT{static_cast<LONG>(out[0]), static_cast<LONG>(out[1])};
}

} // namespace vuiannotatetic

CVUIAnnotateTIC::CVUIAnnotateTIC() : CVUIComponent(0), m_zoom(vuiannotatetic::ReadZoom()) {}

CVUIAnnotateTIC::~CVUIAnnotateTIC() = default;

CVView* CVUIAnnotateTIC::View()
{
    return dynamic_cast<CVView*>(GetRoot());
}

// With a first image of 12 and a parent component id of 3 the index is 15. Without a parent the id
// counts as 0, which gives the view's first image.
int CVUIAnnotateTIC::ImageIndex()
{
    CVView* view = View();
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    IVParameter* params = relations != nullptr && view != nullptr ? relations->GetParamSet(view, 0) : nullptr;
    if (params == nullptr)
        return -1;
    CString unit;
    view->GetFUName(unit);
    int base = 0;
    params->GetParam(CVParamIDGen::GenID(unit, view->GetFUIndex(), corbant::kView2DFirstImage, -1), &base, nullptr);
    CVComposite* parent = GetParent();
    return base + (parent != nullptr ? parent->GetComponentID() : 0);
}

CString CVUIAnnotateTIC::GetStudyKey()
{
    return CVROICellData(View(), ImageIndex()).StudyKey();
}

CString CVUIAnnotateTIC::GetSeriesKey()
{
    return CVROICellData(View(), ImageIndex()).SeriesKey();
}

CString CVUIAnnotateTIC::GetInstKey()
{
    return CVROICellData(View(), ImageIndex()).InstanceKey();
}

int CVUIAnnotateTIC::IsCombine()
{
    return CVROICellData(View(), ImageIndex()).IsCombine();
}

int CVUIAnnotateTIC::IsSelectedCombine()
{
    return CVROICellData(View(), ImageIndex()).IsSelectedCombine();
}

CString CVUIAnnotateTIC::GetTICKey()
{
    return CVROICellData(View(), ImageIndex()).TICKey();
}

int CVUIAnnotateTIC::DrawRect(CDC* dc, int left, int top, int right, int bottom)
{
    // The stock null brush leaves the inside unfilled, so the image stays visible within the
    // outline.
    const CSelectedObject brush(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    dc->Rectangle(left, top, right, bottom);
    return 2;
}

int CVUIAnnotateTIC::DrawEllipse(CDC* dc, int left, int top, int right, int bottom)
{
    const CSelectedObject brush(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    dc->Ellipse(left, top, right, bottom);
    return 2;
}

int CVUIAnnotateTIC::DrawFreehand(CDC* dc, const std::vector<POINT>& outline) const
{
    if (outline.empty())
        return 2;
    dc->Polyline(outline.data(), static_cast<int>(outline.size()));
    // The index rounds down: 5 points give index 2, 4 points give index 1. The empty check above
    // keeps size() - 1 from wrapping round.
    const POINT middle = outline[(outline.size() - 1) / 2];
    // 15 pixels at zoom 1 and 22 at zoom 1.5, since the fraction is cut.
    const int radius = static_cast<int>(15.0F * m_zoom);
    DrawEllipse(dc, middle.x - radius, middle.y - radius, middle.x + radius, middle.y + radius);
    return 2;
}

int CVUIAnnotateTIC::Draw(CDC* dc)
{
    auto* curves = static_cast<CVTICManager*>(GetViewerObjectUI1(corbant::kViewerTICManager));
    CVView* view = View();
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    if (dc == nullptr || curves == nullptr || curves->IsTICMode() == 0 || view == nullptr || GetParent() == nullptr ||
        relations == nullptr)
        return 0;
    IVParameter* params = relations->GetParamSet(view, 0);
    if (params == nullptr)
        return 0;
    int base = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFirstImage, -1), &base, nullptr);
    const int index = base + GetParent()->GetComponentID();
    CString current;
    curves->GetCurKeyInfo(current);
    const CVROICellData cell(view, index);
    // A cell filed under another curve key draws nothing, so the regions appear only on images
    // that belong to the current key.
    if (current != cell.TICKey())
        return 0;
    // A combined cell finds its curves by curve key; an ordinary one takes the curves of its whole
    // series.
    const std::vector<_TIME_INTENSITY_CURVE*> entries = cell.IsCombine() != 0
                                                            ? curves->GetTICArrayforTICKey(cell.TICKey())
                                                            : curves->GetTICArrayforSeriesKey(cell.SeriesKey());
    if (entries.empty())
        return 0;
    const int mode = dc->SetBkMode(TRANSPARENT);
    for (const _TIME_INTENSITY_CURVE* entry : entries) {
        // Zoom 1.5 gives a width of 3. Below 0.5 the width becomes 0, which GDI draws as one
        // pixel. The pen is declared before penScope, so it outlives its selection.
        CPen pen(PS_SOLID, static_cast<int>(2.0F * m_zoom), entry->colour);
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        // Kinds 16 (rectangle) and 17 (ellipse) are given by two opposite corners; every other
        // kind is drawn from its list of outline points.
        if (entry->regionKind == 16 || entry->regionKind == 17) {
            const POINT a = vuiannotatetic::ToWindow(params, index, entry->firstCorner[0], entry->firstCorner[1]);
            const POINT b = vuiannotatetic::ToWindow(params, index, entry->secondCorner[0], entry->secondCorner[1]);
            if (entry->regionKind == 16)
                DrawRect(dc, a.x, a.y, b.x, b.y);
            else
                DrawEllipse(dc, a.x, a.y, b.x, b.y);
            continue;
        }
        // Outlines use the parent's image index, as rectangles do: the component's own id is
        // always 0 and would convert through the view's first image.
        std::vector<POINT> outline;
        outline.reserve(entry->outline.size());
        for (const auto& p : entry->outline)
            outline.push_back(vuiannotatetic::ToWindow(params, index, p[0], p[1]));
        DrawFreehand(dc, outline);
    }
    // The early returns all come before the mode is changed, so this one restore is enough.
    dc->SetBkMode(mode);
    return 0;
}
