// The outline companion of a box shutter: the dotted rubber band while a new shape is dragged
// out. It follows the shutter's shape from the same parameter, never writes it and never
// stops an event from reaching the shutter.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUIShutterBoxEdge : public CVUIComponent {
public:
    ~CVUIShutterBoxEdge() override;

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Reset() override { return 0; }
    int SetPosition(RECT* /*rect*/) override { return 0; }
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int UpdateParam();
    void AdjustPoint();
    int HitTestPoint(POINT* point) const;

    RECT GetShape() const { return m_shape; }
    int IsOutlined() const { return m_outline; }

protected:
    CVUIShutterBoxEdge(bool ellipse, unsigned int tool, unsigned int shapeId);

private:
    void MoveByHit(const POINT& point);
    // Completes a shape being dragged out: true when the point made its corner.
    bool Stretch(const POINT& point);

    bool m_ellipse;
    unsigned int m_tool;
    unsigned int m_shapeId;
    RECT m_shape{-1, -1, -1, -1};
    POINT m_last{-1, -1};
    POINT m_anchor{-1, -1};
    int m_hit = 0;
    int m_outline = 0;
};
