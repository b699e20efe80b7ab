// The outlines of the whole volume (dotted grey) and of the box it is cropped to (solid light)
// over a 3D view while it is turned: shown by the drags it accepts, hidden when they end. It
// only reads the view's parameter.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

class CVMatrix4D;
class CVVect4D;

namespace gorvane {
constexpr COLORREF kWholeVolumeColour = 0x7F7F7F;
constexpr COLORREF kVolumeBoxColour = 0xC8C8DC; // RGB(220, 200, 200)
} // namespace gorvane

class GORVANE_EXPORT CVUI3DBoundingBox : public CVUIComponent {
public:
    CVUI3DBoundingBox();
    CVUI3DBoundingBox(const CVUI3DBoundingBox& other);
    CVUI3DBoundingBox& operator=(const CVUI3DBoundingBox& other);
    ~CVUI3DBoundingBox() override;

    int Draw(CDC* dc) override;
    // Sets the visible flag; 1.
    int Show(int show) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    // 1 when the drag is one that turns the volume (and the boxes show), else 0.
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int DrawBoundingBox(CDC* dc);
    int DrawWholeBoundary(CDC* dc, const CVMatrix4D& matrix);
    static void GetAptApex(const CVVect4D& min, const CVVect4D& max, const CVMatrix4D& matrix, CVVect4D apex[8]);
    static void DrawOnePlane(CDC* dc, const double* p0, const double* p1, const double* p2, const double* p3);
    // The tool that is active in the root view's unit; 0 without its state group.
    int GetToolAttribute();
    // The 3D-view property of the root view's state; 1 when it is not there.
    int IsEnableFromProperty(UINT id);
};
