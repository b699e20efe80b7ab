// A display shutter bounded by a box the user draws: everything of the cell outside the box
// (or the ellipse inscribed in it) is black. The shape lives in the image's shutter parameter,
// exchanged in view coordinates; the component draws the mask and edits the shape by its ring
// and its four edge handles.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUIShutterBox : public CVUIComponent {
public:
    enum HitPart { kNoHit = 0, kRing = 1, kLeft = 2, kTop = 3, kRight = 4, kBottom = 5 };

    ~CVUIShutterBox() override;

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int Reset() override { return 0; }
    int SetPosition(RECT* /*rect*/) override { return 0; }
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // Writes the applied shape into every image of the series.
    int ApplyToWholeSeries();
    // Commits the edit shape to the parameter; a refused shape is read back.
    int UpdateShutter();
    // Reads the shape back from the parameter.
    int UpdateParam();
    // Left <= right and top <= bottom.
    void AdjustPoint();
    // The handle under the point, 0 for none.
    int HitTestPoint(POINT* point) const;

    RECT GetEditRect() const { return m_edit; }
    RECT GetAppliedRect() const { return m_applied; }
    int IsShown() const { return m_shown; }
    int GetState() const { return m_state; }
    int GetHitPart() const { return m_hit; }

protected:
    // tool: the tool state that draws new shapes; shapeId and offId: the parameter ids.
    CVUIShutterBox(bool ellipse, unsigned int tool, unsigned int shapeId, unsigned int offId);

    // Paints the mask area minus the applied shape black.
    void DrawShutter(CDC* dc);
    // The dotted outline and the handles of the edit shape.
    void DrawOutline(CDC* dc);
    void DrawPoint(CDC* dc);

private:
    void MoveByHit(const POINT& point);

    bool m_ellipse;
    unsigned int m_tool;
    unsigned int m_shapeId;
    unsigned int m_offId;
    RECT m_edit{-1, -1, -1, -1};
    POINT m_last{-1, -1};
    POINT m_anchor{-1, -1};
    int m_shown = 0;
    int m_hit = kNoHit;
    int m_state = 0;
    RECT m_maskArea{-1, -1, -1, -1};
    RECT m_applied{-1, -1, -1, -1};
};
