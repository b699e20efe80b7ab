// The outline of a polygonal shutter while the user draws or reshapes it (tool 10130).
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIPolyLine.h"

class CVView;

class FENDRIX_EXPORT CVUIShutterPolylineEdge : public CVUIPolyLine {
public:
    explicit CVUIShutterPolylineEdge(CVView* view);
    ~CVUIShutterPolylineEdge() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Select(POINT* point) override;
    int Reset() override;
    // Does nothing, since the polygon comes from the parameter and the mouse.
    int SetPosition(RECT* /*rect*/) override { return 0; }
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // Replaces the line by the stored polygon, or an empty one, and hides the outline.
    int UpdateParam();
    int IsEditing() const { return m_editing; }

private:
    // True under the polygon tool or while m_editing is set.
    bool GateOpen();

    // Set by Select on a vertex or side, cleared by EndDragging.
    int m_editing = 0;
};
