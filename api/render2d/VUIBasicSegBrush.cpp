/*
 * Collects a brush stroke as a list of view-pixel points, paints it over the image and hands it on
 * as a segmentation request on release. The mouse calls drive m_state from empty through drawing
 * to finished: the press stores the first point and fixes whether the stroke erases, accepted
 * moves add points, and the release adds the last one and calls SaveToParam. Draw reads the same
 * list in any state, so a finished stroke can still be drawn until Reset frees it and makes the
 * object ready for another.
 */
#include "api/render2d/VUIBasicSegBrush.h"

#include "api/framework/VPoint3D.h"
#include "api/render2d/VUIBasicSegmentManager.h"
#include "api/render2d/VView.h"
#include "api/segmentation/VSegmentInfo.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"

#include <vector>

namespace {
constexpr unsigned int kBrushLeftButton = 0x0001;
constexpr unsigned int kBrushButtons = 0x0003;
// A COLORREF holds red in its low byte, so this is pure red and the erase colour pure green. Draw
// combines them with the image by AND, which keeps one channel: grey (100, 100, 100) under red
// becomes (100, 0, 0).
constexpr COLORREF kBrushPaintColour = 0x0000FF;
constexpr COLORREF kBrushEraseColour = 0x00FF00;
} // namespace

CVUIBasicSegBrush::CVUIBasicSegBrush(CVUIBasicSegmentManager* component, int width)
    : CVUIComponent(0), m_component(component), m_width(width)
{
    SetDrawType(SEG_TOOL_BRUSH);
}

CVUIBasicSegBrush::~CVUIBasicSegBrush() { FreeStroke(); }

void CVUIBasicSegBrush::FreeStroke() { SegFreePoints(m_points); }

void CVUIBasicSegBrush::AddStrokePoint(const POINT& point) { m_points.Add(new CVPoint3D<double>(point.x, point.y, 0)); }

int CVUIBasicSegBrush::SaveToParam(int isNew)
{
    if (m_component == nullptr)
        return 0;
    CPtrArray points;
    // IP2VP converts the array in place, so it is given copies; m_points must stay in view pixels
    // for Draw. The copies belong to this method and are freed after the request.
    for (INT_PTR i = 0; i < m_points.GetSize(); ++i)
        points.Add(new CVPoint3D<double>(*static_cast<const CVPoint3D<double>*>(m_points.GetAt(i))));
    m_component->IP2VP(&points);
    m_component->SavePoint2Param(isNew, 1, m_erase, GetID(), GetCommand(), GetDrawType(), &points, nullptr, 0, nullptr);
    SegFreePoints(points);
    return 0;
}

int CVUIBasicSegBrush::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    if (m_state == kEmpty) {
        // Only the press that starts the stroke decides: flags 0x0001 paints, 0x0002 lacks the
        // left bit and erases.
        m_erase = (flags & kBrushLeftButton) == 0 ? 1 : 0;
        AddStrokePoint(*point);
        m_result = 3;
        m_state = kDrawing;
    } else {
        if ((flags & kBrushLeftButton) == 0)
            return 0;
        // A finished stroke does not start again.
        m_result = 0;
        m_state = kFinished;
    }
    m_lastMouse[0] = point->x;
    m_lastMouse[1] = point->y;
    m_dragging = 1;
    return m_result;
}

int CVUIBasicSegBrush::Dragging(unsigned int flags, POINT* point)
{
    if (m_state != kDrawing || point == nullptr || (flags & kBrushButtons) == 0)
        return 0;
    AddStrokePoint(*point);
    return 2;
}

int CVUIBasicSegBrush::EndDragging(unsigned int flags, POINT* point)
{
    if (m_state == kEmpty)
        return 0;
    m_dragging = 0;
    if (m_state != kDrawing || point == nullptr || (flags & kBrushButtons) == 0)
        return 0;
    // The release point has to be in the list before SaveToParam copies it; the 1 marks the stroke
    // as new.
    AddStrokePoint(*point);
    m_state = kFinished;
    SaveToParam(1);
    return 2;
}

int CVUIBasicSegBrush::Show(int show)
{
    m_show = show;
    return 0;
}

int CVUIBasicSegBrush::Enable(int enable)
{
    m_enabled = enable;
    return 0;
}

int CVUIBasicSegBrush::Reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    FreeStroke();
    m_state = kEmpty;
    m_lastMouse[0] = -1;
    m_lastMouse[1] = -1;
    m_dragging = 0;
    m_result = 0;
    m_erase = 0;
    m_show = 1;
    return 0;
}

int CVUIBasicSegBrush::Draw(CDC* dc)
{
    if (dc == nullptr || m_show == 0 || m_points.IsEmpty())
        return 0;
    CRect view(0, 0, 0, 0);
    if (m_component != nullptr && m_component->GetView() != nullptr)
        view = m_component->GetView()->GetPosition();
    // The bitmap starts at 0, so it must reach the view's right edge and not just span its width:
    // a view from 100 to 500 needs 500 columns, not 400.
    const int width = view.right > 0 ? view.right : view.Width();
    const int height = view.bottom > 0 ? view.bottom : view.Height();
    if (width <= 0 || height <= 0)
        return 0;
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, width, height))
        return 0;
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    std::vector<POINT> line;
    line.reserve(static_cast<std::size_t>(m_points.GetSize()));
    for (INT_PTR i = 0; i < m_points.GetSize(); ++i) {
        const auto* p = static_cast<const CVPoint3D<double>*>(m_points.GetAt(i));
        line.push_back(POINT{static_cast<LONG>(p->x), static_cast<LONG>(p->y)});
    }
    {
        CPen pen(PS_SOLID, m_width, m_erase != 0 ? kBrushEraseColour : kBrushPaintColour);
        CPen* oldPen = memory.SelectObject(&pen);
        // Polyline needs two points, so a lone one is doubled to show as a dot.
        if (line.size() == 1)
            line.push_back(line.front());
        memory.Polyline(line.data(), static_cast<int>(line.size()));
        // The pen must leave the DC before its destructor runs at the end of this block.
        memory.SelectObject(oldPen);
    }
    // White leaves the image as it is.
    dc->BitBlt(0, 0, width, height, &memory, 0, 0, SRCAND);
    memory.SelectObject(oldBitmap);
    return 2;
}
