// Excavates under a closed freehand outline: the left button draws it (the base closes it),
// the inside is hatched while the pointer is in it, and a right press there digs.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VFreehandLine.h"
#include "api/framework/VVect4D.h"
#include "api/render2d/VUIFreehand.h"
#include "base/CriticalSection.h"
#include "base/PtrArray.h"
#include "sculpt/SculptOutlineTool.h"

#include <memory>

class CRgn;
class CVView;

class GORVANE_EXPORT CVUISculptExcavatingFreehand : public CVSculptOutlineTool<CVUISculptExcavatingFreehand, CVUIFreehand> {
public:
    static constexpr unsigned int kAttribute = 10308;

    explicit CVUISculptExcavatingFreehand(CVView* view);
    ~CVUISculptExcavatingFreehand() override;
    CVUISculptExcavatingFreehand(const CVUISculptExcavatingFreehand&) = delete;
    CVUISculptExcavatingFreehand& operator=(const CVUISculptExcavatingFreehand&) = delete;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    void UpdateMouseCursor();
    int UpdateVolFreehand();
    int UpdateImgFreehand();
    // The polygon of the closed outline; 0, keeping the old one, when the outline is not closed.
    int MakeFreehandRgn();
    CVVect4D FindSurface(CVPoint2D<double> point);
    int StartSculpt();

    const CVFreehandLine& GetOutline() const { return m_line; }
    int GetState() const { return m_mode; }
    int IsInside() const { return m_inside; }
    const CPtrArray& GetSurfacePoints() const { return m_surface; }

private:
    bool RegionContains(int x, int y);

    CCriticalSection m_regionLock;
    CVFreehandLine m_anchor;
    std::unique_ptr<CRgn> m_region;
    int m_inside = 0;
    CPtrArray m_surface; // CVVect4D*, owned
};
