/*
 * Draws a vertical ruler in the parent cell from the zoom and pixel spacing it last received.
 * SetDibInfo delivers both along with a bitmap, and Update replaces the spacing when the parameter
 * of the cell's image changes. Draw looks up the view's parameters afresh, turns spacing, zoom and
 * magnification into screen pixels per unit, and has DrawRuler paint twice, shadow first. ParentId
 * ties the bar to its cell: added to the first-image parameter, it gives the index of the image
 * being measured. Nothing is drawn while the spacing still has its initial -1.
 */
#include "api/render2d/V2DUIDisplayScaleBar.h"

#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVRelationEntity.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <cmath>

namespace v2duidisplayscalebar {

constexpr unsigned int kPropOutlineWidth = 10203;

// Only an answer of 2 from GetProperty counts; otherwise the width is 0 and the ruler sits that
// much closer to the cell's right edge.
int ReadOutlineWidth()
{
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    CVProperties* properties = manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
    int value = 0;
    if (properties == nullptr || properties->GetProperty(kPropOutlineWidth, &value, nullptr) != 2)
        return 0;
    return value;
}

IVRelationManager* RelationsOfScaleBar()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

} // namespace v2duidisplayscalebar

CV2DUIDisplayScaleBar::CV2DUIDisplayScaleBar() : CVUIComponent(0)
{
    m_outlineWidth = v2duidisplayscalebar::ReadOutlineWidth();
}

CV2DUIDisplayScaleBar::~CV2DUIDisplayScaleBar() = default;

int CV2DUIDisplayScaleBar::SetDibInfo(const _DISPLAY_INFO& info)
{
    // A record without a bitmap leaves the last zoom and spacing in force.
    if (info.dib == nullptr)
        return 2;
    m_zoom = info.zoom;
    m_spacingX = info.spacingX;
    m_spacingY = info.spacingY;
    return 2;
}

// Takes only the font height from the rectangle, a fortieth of its width plus 1: 800 pixels give
// 21. DrawRuler places the ruler by the parent's rectangle.
int CV2DUIDisplayScaleBar::SetPosition(RECT* rect)
{
    if (rect != nullptr)
        m_fontHeight = static_cast<int>((rect->right - rect->left) / 40.0 + 1);
    return 2;
}

int CV2DUIDisplayScaleBar::ParentId()
{
    auto* parent = dynamic_cast<CVComposite*>(GetParent());
    return parent != nullptr ? parent->GetComponentID() : 0;
}

// The view's own parameter set comes first, then that of its first relation. Callers must expect
// null: Draw then paints nothing and Update skips the parameters.
IVParameter* CV2DUIDisplayScaleBar::HostParameter()
{
    IVRelationManager* relations = v2duidisplayscalebar::RelationsOfScaleBar();
    auto* view = dynamic_cast<CVView*>(GetRoot());
    if (relations == nullptr || view == nullptr)
        return nullptr;
    if (IVParameter* params = relations->GetParamSet(view, 0))
        return params;
    const int relation = relations->GetFirstRelationID(dynamic_cast<IVRelationEntity*>(view));
    return relation >= 0 ? relations->GetParamSet(relation, 0) : nullptr;
}

// The magnification of the cell's image (mammograms), 1 when anything is missing.
double CV2DUIDisplayScaleBar::Magnification(IVParameter* params)
{
    IVRelationManager* relations = v2duidisplayscalebar::RelationsOfScaleBar();
    auto* view = dynamic_cast<CVView*>(GetRoot());
    if (relations == nullptr || view == nullptr || params == nullptr)
        return 1.0;
    auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(view, 0));
    if (unit == nullptr) {
        const int relation = relations->GetFirstRelationID(dynamic_cast<IVRelationEntity*>(view));
        unit = relation >= 0 ? dynamic_cast<CVDataUnit*>(relations->GetData(relation, 0)) : nullptr;
    }
    CString fuName;
    view->GetFUName(fuName);
    int first = 0;
    params->GetParam(CVParamIDGen::GenID(fuName, 0, corbant::kView2DFirstImage, -1), &first, nullptr);
    // With a first image of 4 and a parent ID of 2, the cell shows image 6.
    const int index = first + ParentId();
    CVDataInstanceInfo* instance =
        unit != nullptr && first >= 0 && index >= 0 ? unit->GetInstanceInfo(static_cast<unsigned int>(index)) : nullptr;
    return instance != nullptr ? instance->GetMagFactor() : 1.0;
}

// Counts the whole units that fit in half the height and returns half that count, so a ruler of
// two or more units spans at most half the view. Height 800 at 150 pixels per unit: 400 / 150
// gives 2, returned as 1.0. The least answer is 0.5, a ruler of one unit, even where that unit
// does not fit.
double CV2DUIDisplayScaleBar::FindIdealHalfGridNo(int height, double pixelsPerUnit)
{
    const int n = pixelsPerUnit > 0.0 ? static_cast<int>(std::trunc((height / 2) / pixelsPerUnit)) : 0;
    return n < 1 ? 0.5 : n * 0.5;
}

void CV2DUIDisplayScaleBar::DrawRuler(CDC* dc, double u, const wchar_t* format, int unitScale, COLORREF colour, int dx,
                                      int dy)
{
    auto* parent = dynamic_cast<CVUIComponent*>(GetParent());
    const CRect view = parent != nullptr ? parent->GetPosition() : m_position;
    const int x0 = view.left + view.Width() + dx - m_outlineWidth - 5;
    const int yc = view.top + view.Height() / 2 + dy;
    m_halfLength = FindIdealHalfGridNo(view.Height(), u);
    const int length = static_cast<int>(2 * m_halfLength);
    const int reach = static_cast<int>(std::trunc(m_halfLength * u));
    CPen pen(PS_SOLID, 1, colour);
    {
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        dc->MoveTo(x0 + 1, yc - reach);
        // LineTo leaves out its end point; the extra 1 makes the line cover yc + reach.
        dc->LineTo(x0 + 1, yc + reach + 1);
        auto tick = [&](int y) {
            dc->MoveTo(x0 + 1, y);
            dc->LineTo(x0 - 6, y);
        };
        const int steps = static_cast<int>(std::trunc(m_halfLength + 0.5));
        // An even length has a tick at the centre and the rest at whole units; an odd one starts
        // half a unit out. Length 4 puts ticks at 0, u and 2u on either side, length 3 at u/2 and
        // 3u/2.
        const double first = length % 2 == 0 ? u : u / 2;
        if (length % 2 == 0)
            tick(yc);
        for (int k = 0; k < steps; ++k) {
            // Each offset is worked out from k and then rounded, so rounding errors do not add up
            // along the ruler.
            const int off = static_cast<int>(std::trunc(k * u + first + 0.5));
            tick(yc - off);
            tick(yc + off);
        }
    }
    CString label;
    label.Format(format, length * unitScale);
    const CSize size = dc->GetTextExtent(label);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(colour);
    const int top = yc + reach + static_cast<int>(size.cy);
    dc->TextOut(x0 - static_cast<int>(size.cx), top, label);
}

int CV2DUIDisplayScaleBar::Draw(CDC* dc)
{
    if (dc == nullptr || m_enabled == 0)
        return 0;
    IVParameter* params = HostParameter();
    int shown = 0;
    if (params == nullptr ||
        params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DShowScaleBar, ParentId()), &shown,
                         nullptr) == -1 ||
        shown == 0 || m_spacingX == -1.0)
        return 0;
    CFont font;
    font.CreateFont(m_fontHeight, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                    CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, L"Tahoma");
    const CSelectedObject fontScope(dc->GetSafeHdc(), font.GetSafeHandle());
    const COLORREF oldColour = dc->GetTextColor();
    const bool pixels = m_spacingX == 0.0 || m_spacingY == 0.0;
    // Screen pixels per ruler unit, which is 10 mm or 30 image pixels; left at 0, no ruler is
    // drawn. Spacing 0.5 at zoom 2 and magnification 1 makes a screen pixel 0.25 mm, so u is 40.
    double u = 0.0;
    if (pixels) {
        u = 30.0 * m_zoom;
    } else {
        // A zero scale or magnification would give an endless ruler: nothing is drawn then.
        const double scale = Magnification(params) * m_zoom;
        // The picture keeps each pixel's shape: a column is zoom screen pixels wide and a row
        // zoom x (row spacing / column spacing) high, so a screen pixel is the column spacing
        // over the zoom on both axes, turned or not.
        if (scale > 0.0)
            u = 10.0 / (m_spacingX / scale);
    }
    int result = 0;
    if (u > 0.0 && std::isfinite(u)) {
        // The black pass goes first, one pixel right and down, so that the white one lies on top
        // of it.
        for (int pass = 0; pass < 2; ++pass)
            DrawRuler(dc, u, pixels ? L"%dPT" : L"%dcm", pixels ? 30 : 1, pass == 0 ? 0x000000 : 0xFFFFFF,
                      pass == 0 ? 1 : 0, pass == 0 ? 1 : 0);
        result = 2;
    }
    dc->SetTextColor(oldColour);
    return result;
}

int CV2DUIDisplayScaleBar::Update(CVSubject* subject, std::uint64_t packedId)
{
    int result = 0;
    if (subject != nullptr && subject->GetSubjectType() == corbant::kPropertiesSubjectType) {
        m_outlineWidth = v2duidisplayscalebar::ReadOutlineWidth();
        result = 1;
    }
    IVParameter* params = HostParameter();
    if (params == nullptr)
        return result;
    int angle = 0;
    params->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DRotation, ParentId()), &angle, nullptr);
    m_turned = angle == 90 || angle == 270 ? 1 : 0;
    if (CVParamIDGen::FetchID(packedId) != 10800)
        return result;
    int first = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFirstImage, -1), &first, nullptr);
    const int index = CVParamIDGen::FetchParamIndex(packedId);
    // The parameter's index is an image number, so a change to an image outside this cell is
    // ignored.
    if (ParentId() + first != index)
        return 0;
    // Seeded with the present values, so a read that writes nothing keeps the spacing.
    double spacing[2] = {m_spacingX, m_spacingY};
    params->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DPixelSpacing, index), spacing, nullptr);
    m_spacingX = spacing[0];
    m_spacingY = spacing[1];
    return 1;
}
