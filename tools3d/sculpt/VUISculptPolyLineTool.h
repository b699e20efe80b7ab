// What the line and region freehand tools share: a clicked and traced line on the view that
// will cut along itself or divide the view. Here they take the common frame: the line is drawn
// while their tool is current, they follow the tool notices and the reset request, and Escape
// clears the line; the cut along it is not built yet, so nothing is cut.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIFreehandPolyLine.h"
#include "sculpt/SculptFrame.h"

class CVView;

class GORVANE_EXPORT CVUISculptPolyLineTool : public CVUIFreehandPolyLine {
public:
    ~CVUISculptPolyLineTool() override;
    CVUISculptPolyLineTool(const CVUISculptPolyLineTool&) = delete;
    CVUISculptPolyLineTool& operator=(const CVUISculptPolyLineTool&) = delete;

    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Select(POINT* point) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int IsValidToolAttribute() const { return m_frame.IsValidToolAttribute(); }
    void UpdateMouseCursor() {}
    const CVFreehandLine& GetLine() const { return m_line; }

protected:
    CVUISculptPolyLineTool(CVView* view, unsigned int attribute, int showCentre);

private:
    bool Active() const { return IsValidToolAttribute() && m_enabled; }

    CVSculptFrame m_frame;
};
