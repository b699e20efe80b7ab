/*
 * Blackens the cell around a polygon and keeps that polygon in step with the image's parameter.
 * Mouse events reach the polyline base while the polygon tool is active or an existing polygon has
 * been grabbed, and the base's answers decide when UpdateShutter commits the line. UpdateShutter
 * and UpdateParam rebuild m_mask, which Draw fills as long as m_shown is set. Update brings in
 * changes made elsewhere by reading the parameter again.
 */
#include "Fendrix/VUIShutterPolyline.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/ShutterTools.h"
#include "api/config/VProperties.h"
#include "api/framework/IVParameter.h"
#include "api/framework/ShutterParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/WinUserConst.h"

#include <vector>

namespace shutterpolyline {

constexpr unsigned int kPolygonTool = 10130;
constexpr unsigned int kDeleteKey = 46;
// Used as a property id of the "2D" set, not as a tool state, although the ellipse tool has the
// same number.
constexpr unsigned int kFitToShutter = 10128;
constexpr unsigned int kFitNotice = 10460;

} // namespace shutterpolyline

CVUIShutterPolyline::CVUIShutterPolyline(CVView* view) : CVUIPolyLine(view)
{
    SetLineColour(0xFFFFFF);
    m_selectedColour = 0xFF50FF;
    m_baseLineWidth = 1;
    SetFill(0, m_fillColour);
    SetDrawClosingSegment(1);
    SetLineHitTest(1);
    SetShowVertices(0);
    SetShowCentre(0);
    m_closed = 0;
    // The region needs a handle from the start, because RebuildMask reshapes it with SetRectRgn
    // and never creates it.
    m_mask.CreateRectRgn(0, 0, 0, 0);
}

CVUIShutterPolyline::~CVUIShutterPolyline() = default;

bool CVUIShutterPolyline::GateOpen()
{
    // m_editing keeps the gate open for a polygon grabbed under another tool, from Select until
    // EndDragging clears it.
    return fendrixshutter::ToolState(this) == shutterpolyline::kPolygonTool || m_editing != 0;
}

int CVUIShutterPolyline::Reset()
{
    CVUIPolyLine::Reset();
    return 0;
}

RECT CVUIShutterPolyline::MaskBox() const
{
    RECT box{0, 0, 0, 0};
    if (m_mask.m_hObject != nullptr)
        m_mask.GetRgnBox(&box);
    return box;
}

void CVUIShutterPolyline::RebuildMask()
{
    const CRect view = fendrixshutter::ParentRect(this);
    m_mask.SetRectRgn(&view);
    std::vector<POINT> points;
    for (int i = 0; i < m_line.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = m_line.GetPointAt(i);
        // The fraction is cut off, so a vertex at 12.9 masks from pixel 12.
        points.push_back(POINT{static_cast<int>(p.x), static_cast<int>(p.y)});
    }
    // Fewer than three points enclose no area, so nothing is cut out and the mask stays the whole
    // cell rectangle.
    if (points.size() < 3)
        return;
    CRgn polygon;
    // The cell minus the polygon is what gets painted. With WINDING the middle of a five-pointed
    // star drawn in one stroke belongs to the opening too.
    if (polygon.CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING))
        m_mask.CombineRgn(&m_mask, &polygon, RGN_DIFF);
}

int CVUIShutterPolyline::UpdateShutter()
{
    // Set before the commit, since the read-back after a refusal sets m_shown again from the
    // parameter.
    m_shown = 1;
    RebuildMask();
    IVParameter* param = fendrixshutter::RootParam(this);
    if (param == nullptr)
        return 2;
    const int index = fendrixshutter::ImageIndex(this, param);
    // A polygon the parameter refuses (too small in the image) must not stay drawn.
    if (param->SetParam(fendrixshutter::ShutterId(corbant::kShutterPolyline, index), &m_line, nullptr) != 2)
        UpdateParam(index);
    return 2;
}

void CVUIShutterPolyline::FitToShutter()
{
    auto* properties = static_cast<IVPropertyManager*>(GetViewerObjectUI1(corbant::kViewerPropertyManager));
    CVProperties* set = properties != nullptr ? properties->GetProperties(CString(L"2D")) : nullptr;
    int fit = 0;
    // A missing set, a failed read and a value of 0 all mean that no fit is requested.
    if (set == nullptr || set->GetProperty(shutterpolyline::kFitToShutter, &fit, nullptr) == 0 || fit == 0)
        return;
    if (IVParameter* param = fendrixshutter::RootParam(this))
        param->SetParam(fendrixshutter::ShutterId(shutterpolyline::kFitNotice, fendrixshutter::ImageIndex(this, param)),
                        nullptr, nullptr);
}

int CVUIShutterPolyline::UpdateParam(int paramIndex)
{
    IVParameter* param = fendrixshutter::RootParam(this);
    if (param == nullptr)
        return 0;
    const int index = fendrixshutter::ImageIndex(this, param);
    // Notices for other images are dropped here, because this component holds the polygon of its
    // own cell's image only.
    if (paramIndex != index && paramIndex != -1)
        return 0;
    m_shown = 0;
    CVFreehandLine read;
    int on = 0;
    param->GetParam(fendrixshutter::ShutterId(corbant::kShutterPolyline, index), &read, &on);
    m_shown = on != 0 ? 1 : 0;
    m_line = m_shown != 0 ? read : CVFreehandLine();
    // Hidden vertices also disarm the Delete key, which KeyDown accepts only while they show.
    SetShowVertices(0);
    if (m_shown != 0)
        RebuildMask();
    return 0;
}

int CVUIShutterPolyline::Update(CVSubject*, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (!fendrixshutter::IsGeometryNotice(id) && id != corbant::kShutterEllipse && id != corbant::kShutterRectangle)
        return 0;
    return UpdateParam(CVParamIDGen::FetchParamIndex(packedId));
}

int CVUIShutterPolyline::Select(POINT* point)
{
    if (point == nullptr)
        return 0;
    // Tested before the tool check, so that a press on an existing vertex or side opens the gate
    // under any tool.
    const int before = CVUIPolyLine::HitTest(point);
    if (before == kVertex || before == kBody)
        m_editing = 1;
    if (fendrixshutter::ToolState(this) != shutterpolyline::kPolygonTool && m_editing == 0)
        return 0;
    const int result = CVUIPolyLine::Select(point);
    if (m_hit == kBody)
        SetShowVertices(1);
    else if (m_hit == kDrawing)
        SetShowVertices(0);
    // Answers of 4 and above are reduced to 1, while 0 to 3 pass unchanged.
    return result >= 4 ? 1 : result;
}

int CVUIShutterPolyline::StartDragging(unsigned int flags, POINT* point)
{
    return GateOpen() ? CVUIPolyLine::StartDragging(flags, point) : 0;
}

int CVUIShutterPolyline::Dragging(unsigned int flags, POINT* point)
{
    int result = 0;
    if (GateOpen())
        result = CVUIPolyLine::Dragging(flags, point);
    else if (m_shown != 0 && point != nullptr)
        CVUIPolyLine::HitTest(point);
    if (m_shown != 0 && (m_hit == kVertex || m_hit == kBody))
        fendrixshutter::SetMoveCursor(this);
    return result;
}

int CVUIShutterPolyline::EndDragging(unsigned int flags, POINT* point)
{
    int result = GateOpen() ? CVUIPolyLine::EndDragging(flags, point) : 0;
    // Both answers commit the polygon, but only 7 also asks for the fit to the shutter.
    if (result == 7 || result == 2) {
        UpdateShutter();
        if (result == 7)
            FitToShutter();
    }
    if ((flags & MK_RBUTTON) != 0 && result == 0 && m_hit > 1)
        result = fendrixshutter::ShowOptionMenu(this);
    // Cleared last, because GateOpen above still depends on it.
    m_editing = 0;
    return result;
}

int CVUIShutterPolyline::DClick(unsigned int flags, CPoint point)
{
    // The tool alone counts here; a grabbed polygon under another tool does not accept the double
    // click.
    if (fendrixshutter::ToolState(this) != shutterpolyline::kPolygonTool)
        return 0;
    const int result = CVUIPolyLine::DClick(flags, point);
    if (result == 6) {
        UpdateShutter();
        FitToShutter();
    }
    return result;
}

int CVUIShutterPolyline::KeyDown(unsigned int key, unsigned int, unsigned int)
{
    if (key != shutterpolyline::kDeleteKey || m_showVertices == 0)
        return 0;
    // The local polygon goes first and the parameter is told through the separate "off" id, so the
    // cell is unmasked even without a parameter set.
    m_line.Reset();
    m_shown = 0;
    SetShowVertices(0);
    if (IVParameter* param = fendrixshutter::RootParam(this))
        param->SetParam(fendrixshutter::ShutterId(corbant::kShutterPolylineOff, fendrixshutter::ImageIndex(this, param)),
                        nullptr, nullptr);
    return 2;
}

int CVUIShutterPolyline::Draw(CDC* dc)
{
    IVParameter* param = fendrixshutter::RootParam(this);
    // Nothing is masked while the image's presentation state flag is set.
    if (dc == nullptr || param == nullptr ||
        fendrixshutter::PresentationStateFlag(param, fendrixshutter::ImageIndex(this, param)) != 0)
        return 0;
    if (m_shown != 0) {
        CBrush black(RGB(0, 0, 0));
        dc->FillRgn(&m_mask, &black);
    }
    return 2;
}

int CVUIShutterPolyline::ApplyToWholeSeries()
{
    if (m_shown == 0)
        return 0;
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVView* root = fendrixshutter::RootView(this);
    IVParameter* param = fendrixshutter::RootParam(this);
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0))
                                                         : nullptr;
    if (param == nullptr || unit == nullptr)
        return 0;
    const int count = static_cast<int>(unit->GetNumOfInstance());
    for (int i = 0; i < count; ++i) {
        // SetParam gets a pointer to a fresh copy for each image, so m_line itself is never
        // exposed to a change during the loop.
        CVFreehandLine line = m_line;
        param->SetParam(fendrixshutter::ShutterId(corbant::kShutterPolyline, i), &line, nullptr);
    }
    return 2;
}
