// The polygonal shutter a user draws on a view (tool 10130): everything of the cell outside
// the closed polygon is black. The vertices are edited by the polyline base; the polygon lives
// in the image's shutter parameter in view coordinates.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIPolyLine.h"
#include "ui/Rgn.h"

class CVView;

class FENDRIX_EXPORT CVUIShutterPolyline : public CVUIPolyLine {
public:
    explicit CVUIShutterPolyline(CVView* view);
    ~CVUIShutterPolyline() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Select(POINT* point) override;
    int Reset() override;
    int SetPosition(RECT* /*rect*/) override { return 0; }
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int ApplyToWholeSeries();
    int UpdateShutter();
    // Re-reads the polygon when the notice is for this image (or every image, -1).
    int UpdateParam(int paramIndex);
    int IsShown() const { return m_shown; }
    int IsEditing() const { return m_editing; }
    // The masked region's box, empty when nothing is masked.
    RECT MaskBox() const;

private:
    bool GateOpen();
    void RebuildMask();
    void FitToShutter();

    int m_shown = 0;
    CRgn m_mask;
    int m_editing = 0;
};
