// What the region ellipse and rectangle share: a shape dragged out with the left button and
// changed by its handles or its border band; once it is complete the view is divided along it,
// the side under the pointer is picked and hatched, and a right press cuts the volume behind
// the picked side.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VVect4D.h"
#include "api/render2d/VUIComponent.h"
#include "sculpt/SculptDivision.h"
#include "sculpt/SculptFrame.h"

#include <memory>

class CRgn;
class CVView;

class GORVANE_EXPORT CVUISculptRegionShape : public CVUIComponent {
public:
    // Outline states.
    enum { kNone = 0, kDraggingOut = 3, kDivided = 4, kCut = 5 };

    ~CVUISculptRegionShape() override;
    CVUISculptRegionShape(const CVUISculptRegionShape&) = delete;
    CVUISculptRegionShape& operator=(const CVUISculptRegionShape&) = delete;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int Enable(int enable) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int IsSelected() override;
    int Select(POINT*) override { return 0; }
    int UnSelectAll() override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int IsValidToolAttribute() const { return m_frame.IsValidToolAttribute(); }
    void UpdateMouseCursor();
    int ChangeMaskPlane(CPoint point) { return m_division.ChangeMaskPlane(point); }
    void DrawSlantingLine(CDC* dc) const { m_division.DrawSlantingLine(dc); }
    int StartSculpt(CPoint point) { return m_division.StartSculpt(m_frame, point); }
    int DivideTwoRegion();
    int UpdateVolPt();
    int UpdateImgPt();

    int GetState() const { return m_state; }
    // left, top (where the drag began), right, bottom; left may exceed right, top bottom.
    CRect GetOutline() const { return CRect(m_left, m_top, m_right, m_bottom); }
    const CVSculptDivision& GetDivision() const { return m_division; }

protected:
    enum class Shape { Ellipse, Rectangle };
    CVUISculptRegionShape(CVView* view, unsigned int attribute, Shape shape);

private:
    bool Active() const { return IsValidToolAttribute() && m_enabled; }
    // The shape's region grown (or, negative, shrunk) by that many pixels on every side.
    std::unique_ptr<CRgn> MakeShape(int grow) const;
    int HandleAt(POINT point) const;
    void ChangeOutline(POINT point);
    void DrawHandles(CDC* dc) const;

    CVView* m_view;
    CVSculptFrame m_frame;
    Shape m_shape;
    CVSculptDivision m_division;
    int m_hit = 0; // 0 none, 3 to 6 a handle, 7 the border band
    int m_cutSent = 0;
    int m_state = kNone;
    CVVect4D m_corners[2]; // the two defining corners in the volume
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    POINT m_last{0, 0};
    COLORREF m_colour;
    int m_penWidth = 1;
};
