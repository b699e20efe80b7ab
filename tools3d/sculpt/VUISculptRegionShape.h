// What the region ellipse and rectangle share: components of the view that will divide it
// along a dragged-out shape and cut one side. Here they take the common frame: they follow the
// tool notices and the reset request and answer the mouse only while their tool is current;
// the shape, its division and the cut are not built yet, so nothing is cut.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"
#include "sculpt/SculptFrame.h"

class CVView;

class GORVANE_EXPORT CVUISculptRegionShape : public CVUIComponent {
public:
    ~CVUISculptRegionShape() override;
    CVUISculptRegionShape(const CVUISculptRegionShape&) = delete;
    CVUISculptRegionShape& operator=(const CVUISculptRegionShape&) = delete;

    int Show(int show) override;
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
    void UpdateMouseCursor() {}

protected:
    CVUISculptRegionShape(CVView* view, unsigned int attribute);

private:
    CVSculptFrame m_frame;
    int m_state = 0;
    int m_hit = 0;
};
