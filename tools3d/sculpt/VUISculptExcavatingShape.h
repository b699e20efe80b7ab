// What the excavating circle and square share: a shape of the sculpt manager's size at the
// centre of the view that follows left drags started on it; a right press on it hands the
// surface points under it to the sculpt manager, which digs from each along the view.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VComposite.h"
#include "api/framework/VPoint3D.h"
#include "api/framework/VVect4D.h"
#include "api/render2d/VUIComponent.h"
#include "base/PtrArray.h"
#include "sculpt/SculptFrame.h"

class CRgn;
class CVView;

class GORVANE_EXPORT CVUISculptExcavatingShape : public CVUIComponent {
public:
    ~CVUISculptExcavatingShape() override;
    CVUISculptExcavatingShape(const CVUISculptExcavatingShape&) = delete;
    CVUISculptExcavatingShape& operator=(const CVUISculptExcavatingShape&) = delete;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int Enable(int enable) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int IsValidToolAttribute() const { return m_frame.IsValidToolAttribute(); }
    void UpdateMouseCursor();
    // The centre into the volume, and back into the view.
    int UpdateVolPt();
    int UpdateImgPt();
    // The surface points under the shape, a sample per zoom step; 0 without the view's services.
    int StartSculpt();
    CVVect4D FindSurface(CVPoint2D<double> point);

    CPoint GetCentre() const { return m_centre; }
    int GetSize() const { return m_size; }
    int GetHit() const { return m_hit; }
    int IsReady() const { return m_ready; }
    const CPtrArray& GetSurfacePoints() const { return m_surface; }

protected:
    CVUISculptExcavatingShape(CVView* view, unsigned int attribute, unsigned short cursor);
    // The shape's outline in the bounding square; 2.
    virtual int DrawShape(CDC* dc, const CRect& box) = 0;
    // Whether a sample of the bounding square lies under the shape.
    virtual bool Samples(const CRgn* shape, double x, double y) const = 0;
    virtual bool MakesRegion() const = 0;
    // Whether a surface point is taken only when it projects back next to its sample.
    virtual bool NearSurfaceOnly() const = 0;
    CRect Box() const;

    int m_hit = 0;

private:
    void ClearSurface();

    CVView* m_view;
    CVSculptFrame m_frame;
    unsigned short m_idleCursor;
    CPoint m_last{0, 0};
    int m_cutSent = 0;
    int m_ready = 1;
    int m_size = 10;
    CPoint m_centre{0, 0};
    CVVect4D m_anchor;
    CPtrArray m_surface; // CVVect4D*, owned
    int m_unmoved = 1;
    COLORREF m_penColour = RGB(0, 255, 0);
    COLORREF m_hoverColour = RGB(255, 80, 255);
    int m_penWidth = 2;
};
