// The crop box of a 3D view under the crop tool: the whole volume dotted and the box the volume
// is cropped to solid, the face or edge under the mouse highlighted; a left drag on a face moves
// it (near an edge, the neighbouring face) and writes the box into the view's parameter.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

class CRgn;
class CVVect4D;
class CVMatrix4D;

namespace gorvane {
constexpr DWORD kCropTool = 10114;
constexpr UINT kOptionCropColour = 12091;
constexpr COLORREF kCropColour = 0x118AED;     // RGB(237, 138, 17)
constexpr COLORREF kCropHighlight = 0x32C8FA;  // RGB(250, 200, 50)
constexpr WORD kCursorMoveNeighbour = 317;
constexpr WORD kCursorMoveFace = 319;
} // namespace gorvane

class GORVANE_EXPORT CVUI3DCrop : public CVUIComponent {
public:
    // Face ids.
    enum Face { kNone = 0, kXMin = 1, kXMax = 2, kYMin = 3, kYMax = 4, kZMin = 5, kZMax = 6 };

    CVUI3DCrop();
    CVUI3DCrop(const CVUI3DCrop& other);
    CVUI3DCrop& operator=(const CVUI3DCrop& other);
    ~CVUI3DCrop() override;

    int Draw(CDC* dc) override;
    // Sets the visible flag; returns it.
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Reset() override { return 0; }
    // 2 for a change of the crop line colour option.
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // The group id of the root view's state group, the state id into state; 0 without a group.
    int GetState(int* state);
    // 1 while the crop tool is the active tool.
    int GetCropState();
    // The option's crop line colour; 0 when it does not answer.
    int GetLineColor(DWORD* colour);
    // The face under the point (its id), 0 for none; keeps it hovered and the edge it is near.
    int PtInAnyPlane(CPoint point);
    // The first edge of the four apexes whose line passes within 10 pixels; -1 for none.
    static int CheckLinePosition(CPoint point, const CVVect4D apex[4]);
    static void CreatePolygonRgnMacro(CRgn* region, const CVVect4D apex[4]);
    static void DrawOnePlane(CDC* dc, const CVVect4D apex[4]);
    // Moves the grabbed face by a mouse offset along its own axis; 2 after writing the box.
    int DoCropVolume(CPoint offset, int unused);
    static void GetAptApex(const CVVect4D& min, const CVVect4D& max, const CVMatrix4D& matrix, CVVect4D apex[8]);

    int GetHoveredFace() const { return m_hoveredFace; }
    int GetTargetedEdge() const { return m_targetedEdge; }

private:
    // The face that shares edge (0 to 3) of a face, 0 for none.
    static int NeighbourOf(int face, int edge);
    void SetMoveCursor();

    int m_hoveredFace = kNone;
    int m_targetedEdge = kNone;
    CPoint m_last{0, 0};
    COLORREF m_highlightColour = gorvane::kCropHighlight;
    int m_cropLineWidth = 1;
    int m_highlightLineWidth = 3;
};
