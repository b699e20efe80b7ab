// The orientation presets of the rendering and the projection: the patient seen from one side,
// head up from the front, back and sides, front up from the head and feet. Screen right is the
// viewing direction crossed with the screen's up, so the projection from the front is the
// coronal one and from the feet the axial one, as radiologists read them.
#include "units3d/view/V3DUnitView.h"

#include "api/framework/ZeltoTrace.h"

namespace v3dunitviewpresets {

struct Side {
    CVVect4D forward;
    CVVect4D up;
};

// Anterior, posterior, left, right, head, feet: where the viewer stands, in patient axes (x to
// the patient's left, y to the back, z to the head).
const Side kSides[6] = {
    {CVVect4D(0, 1, 0, 0), CVVect4D(0, 0, 1, 0)},  {CVVect4D(0, -1, 0, 0), CVVect4D(0, 0, 1, 0)},
    {CVVect4D(-1, 0, 0, 0), CVVect4D(0, 0, 1, 0)}, {CVVect4D(1, 0, 0, 0), CVVect4D(0, 0, 1, 0)},
    {CVVect4D(0, 0, -1, 0), CVVect4D(0, -1, 0, 0)}, {CVVect4D(0, 0, 1, 0), CVVect4D(0, -1, 0, 0)},
};

} // namespace v3dunitviewpresets

int CV3DUnitView::ShowFromSide(int preset)
{
    if (preset < 0 || preset > 5 || (m_unitName != L"VR" && m_unitName != L"MIP") || !AttachVolume())
        return 0;
    const v3dunitviewpresets::Side& side = v3dunitviewpresets::kSides[preset];
    CVVect4D right = side.forward.CrossProduct(side.up);
    right.w = 0.0;
    const CVVect4D down(-side.up.x, -side.up.y, -side.up.z, 0.0);
    ZeltoTraceEx(L"units3d preset %s %d\n", m_unitName.GetString(), preset);
    for (Cell& cell : m_cells) {
        if (cell.kind == CV3DCellView::kProjection) {
            cell.plane.right = right;
            cell.plane.down = down;
            cell.dirty = true;
        } else if (cell.kind == CV3DCellView::kRendering) {
            PlaceCamera(side.forward, side.up);
            RequestRendering(true);
        }
    }
    Redraw();
    return 2;
}
