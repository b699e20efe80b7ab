/*
 * Lets the user crop the volume by dragging the faces of its box in a 3D view while the crop tool
 * is active. Moving the pointer runs a hit test that stores the hovered face and, near an edge,
 * the face across that edge; Draw highlights them. StartDragging fixes the choice, and each
 * Dragging step turns the pixel offset into volume coordinates and writes the changed box to the
 * root view's parameter. That parameter holds the box, so hit test, drag and drawing each read it
 * again.
 */
#include "Gorvane/VUI3DCrop.h"

#include "Gorvane/GorvaneEntry.h"
#include "Gorvane/V3DView.h"
#include "Gorvane/View3DOverlayLookups.h"
#include "Gorvane/VolumeBoxFaces.h"
#include "api/config/VProperties.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VUIBatch.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/Rgn.h"
#include "ui/SelectedObject.h"

#include <cmath>

namespace crop3d {

// The face id of each face of the shared face order (z-, z+, x+, x-, y-, y+).
constexpr int kFaceIdOf[volumebox::kFaceCount] = {CVUI3DCrop::kZMin, CVUI3DCrop::kZMax, CVUI3DCrop::kXMax,
                                                  CVUI3DCrop::kXMin, CVUI3DCrop::kYMin, CVUI3DCrop::kYMax};
// The face that shares each edge of a face, by face id.
constexpr int kNeighbours[7][4] = {{0, 0, 0, 0}, {3, 6, 4, 5}, {3, 6, 4, 5}, {5, 2, 6, 1},
                                   {5, 2, 6, 1}, {3, 2, 4, 1}, {3, 2, 4, 1}};
// In pixels, measured from the pointer to the line through an edge.
constexpr double kNearEdge = 10.0;
constexpr double kMinimumSize = 0.1;

// The inverse of kFaceIdOf. An id that no face has gives -1, which Draw takes as nothing to
// highlight.
int OrderOf(int faceId)
{
    for (int i = 0; i < volumebox::kFaceCount; ++i)
        if (kFaceIdOf[i] == faceId)
            return i;
    return -1;
}

// Reads the viewing matrix, its depth axis and the volume box's apexes; false when the matrix
// gives no finite place on the screen.
bool ReadBox(CVParameter* parameter, CVMatrix4D& m, CVVect4D& d, double box[6], CVVect4D apex[8])
{
    if (parameter->GetParam(corbant::kViewing3DMatrix, &m, nullptr) != 2 || !volumebox::DepthDirection(m, d))
        return false;
    // The result is not checked, so callers fill box before the call.
    parameter->GetParam(gorvane::kParamVolumeBox, box, nullptr);
    volumebox::Apexes(CVVect4D(box[0], box[2], box[4], 1.0), CVVect4D(box[1], box[3], box[5], 1.0), m, apex);
    return volumebox::AreDrawable(apex);
}

// Copies the corners in the order of kFaces. Corner k and the next one form edge k, and
// kNeighbours relies on that numbering.
void FaceApexes(const CVVect4D apex[8], int order, CVVect4D out[4])
{
    for (int k = 0; k < 4; ++k)
        out[k] = apex[volumebox::kFaces[order][k]];
}

// Moves one side of an axis by the offset, keeping 0.1 from the other side and the volume's limits.
void MoveSide(double& low, double& high, double offset, bool lowSide)
{
    if (lowSide) {
        // With low 0.2, high 0.5 and an offset of 0.4 the sum 0.6 is cut back to 0.4. The volume's
        // limit is applied last, so it wins over the minimum size.
        low += offset;
        if (low >= high - kMinimumSize)
            low = high - kMinimumSize;
        if (low <= 0)
            low = 0;
    } else {
        high += offset;
        if (high <= low + kMinimumSize)
            high = low + kMinimumSize;
        if (high >= 1)
            high = 1;
    }
}

} // namespace crop3d

CVUI3DCrop::CVUI3DCrop() : CVUIComponent(0) {}

CVUI3DCrop::CVUI3DCrop(const CVUI3DCrop& other) : CVUIComponent(const_cast<CVUI3DCrop&>(other).GetComponentID())
{
    *this = other;
}

CVUI3DCrop& CVUI3DCrop::operator=(const CVUI3DCrop& other)
{
    if (this != &other) {
        m_position = other.m_position;
        m_visible = other.m_visible;
        m_enabled = other.m_enabled;
        m_dragging = other.m_dragging;
        m_hoveredFace = other.m_hoveredFace;
        m_targetedEdge = other.m_targetedEdge;
        m_last = other.m_last;
        m_highlightColour = other.m_highlightColour;
        m_cropLineWidth = other.m_cropLineWidth;
        m_highlightLineWidth = other.m_highlightLineWidth;
    }
    return *this;
}

CVUI3DCrop::~CVUI3DCrop() = default;

int CVUI3DCrop::Show(int show)
{
    m_visible = show;
    return show;
}

int CVUI3DCrop::Update(CVSubject* subject, std::uint64_t packedId)
{
    // A change of the crop colour option is the one event that yields 2; others are ignored.
    return subject != nullptr && CVParamIDGen::FetchID(packedId) == gorvane::kOptionCropColour ? 2 : 0;
}

// Two results: the group is returned, and the state goes through the pointer, which may be null. 0
// means that no state could be read.
int CVUI3DCrop::GetState(int* state)
{
    DWORD group = 0;
    DWORD current = 0;
    if (!overlay3d::ReadState(overlay3d::RootViewOf(this), group, current))
        return 0;
    if (state != nullptr)
        *state = static_cast<int>(current);
    return static_cast<int>(group);
}

// The gate for hit test, drag and drawing: each of them gives up unless the crop tool is the
// current state.
int CVUI3DCrop::GetCropState()
{
    DWORD group = 0;
    DWORD current = 0;
    return overlay3d::ReadState(overlay3d::RootViewOf(this), group, current) && current == gorvane::kCropTool ? 1 : 0;
}

int CVUI3DCrop::GetLineColor(DWORD* colour)
{
    auto* manager = static_cast<IVPropertyManager*>(GetViewerObjectUI2(corbant::kViewerPropertyManager));
    CVProperties* options = manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
    DWORD value = 0;
    // On 0 the caller's colour is untouched, so a default set beforehand survives.
    if (options == nullptr || colour == nullptr || options->GetProperty(gorvane::kOptionCropColour, &value, nullptr) != 2)
        return 0;
    *colour = value;
    return 1;
}

int CVUI3DCrop::HitTest(POINT* point)
{
    if (point == nullptr || GetCropState() == 0)
        return 0;
    return PtInAnyPlane(CPoint(point->x, point->y));
}

// An edge of -1, the answer of CheckLinePosition far from any edge, gives 0 here, which means no
// neighbour.
int CVUI3DCrop::NeighbourOf(int face, int edge)
{
    return face >= 1 && face <= 6 && edge >= 0 && edge < 4 ? crop3d::kNeighbours[face][edge] : 0;
}

// Finds the picked face under the point and stores it. m_targetedEdge is written on a hit alone,
// so it has a meaning only together with a hovered face.
int CVUI3DCrop::PtInAnyPlane(CPoint point)
{
    CVParameter* parameter = overlay3d::ParameterOf(overlay3d::RootViewOf(this));
    if (parameter == nullptr)
        return 0;
    CVMatrix4D m;
    CVVect4D d;
    double box[6] = {0, 0, 0, 0, 0, 0};
    CVVect4D apex[8];
    const bool placed = crop3d::ReadBox(parameter, m, d, box, apex);
    m_hoveredFace = kNone;
    if (!placed)
        return kNone;
    int result = kNone;
    for (int order = 0; order < volumebox::kFaceCount; ++order) {
        // Tests the same faces that the drawing shows, as both choose them by the depth direction
        // d.
        if (!volumebox::IsFacePicked(order, d))
            continue;
        CVVect4D face[4];
        crop3d::FaceApexes(apex, order, face);
        CRgn region;
        CreatePolygonRgnMacro(&region, face);
        // The loop runs on after a hit, so if two faces contain the point, the later one in the
        // shared order wins.
        if (region.GetSafeHandle() != nullptr && region.PtInRegion(point)) {
            result = crop3d::kFaceIdOf[order];
            // Despite its name the member holds a face id: that of the face beyond the nearby
            // edge, or 0 in the middle of a face.
            m_targetedEdge = NeighbourOf(result, CheckLinePosition(point, face));
        }
    }
    m_hoveredFace = result;
    return result;
}

// Gives the first edge whose line passes within 10 pixels, or -1. Near a corner two edges may
// qualify and the lower index wins.
int CVUI3DCrop::CheckLinePosition(CPoint point, const CVVect4D apex[4])
{
    for (int i = 0; i < 4; ++i) {
        const CVVect4D& a = apex[i];
        const CVVect4D& b = apex[(i + 1) % 4];
        double distance = 0.0;
        if (b.x - a.x != 0) {
            const double k = (b.y - a.y) / (b.x - a.x);
            // Distance from a point to the line with slope k through a. For a = (0, 0), b = (100,
            // 0) and the point (50, 7), k is 0 and the distance 7, so the edge is near.
            distance = std::fabs(a.y + k * (point.x - a.x) - point.y) / std::sqrt(k * k + 1);
        } else {
            // A vertical edge has no slope, and its distance is simply the difference in x.
            distance = std::fabs(point.x - b.x);
        }
        if (distance < crop3d::kNearEdge)
            return i;
    }
    return -1;
}

void CVUI3DCrop::CreatePolygonRgnMacro(CRgn* region, const CVVect4D apex[4])
{
    if (region == nullptr)
        return;
    POINT points[4];
    for (int k = 0; k < 4; ++k)
        points[k] = volumebox::ToPixel(apex[k]);
    region->CreatePolygonRgn(points, 4, WINDING);
}

void CVUI3DCrop::DrawOnePlane(CDC* dc, const CVVect4D apex[4])
{
    if (dc != nullptr)
        volumebox::DrawQuad(dc, apex[0], apex[1], apex[2], apex[3]);
}

void CVUI3DCrop::GetAptApex(const CVVect4D& min, const CVVect4D& max, const CVMatrix4D& matrix, CVVect4D apex[8])
{
    volumebox::Apexes(min, max, matrix, apex);
}

// Moves one side of the box by a pixel offset taken back through the inverse of the viewing
// matrix. Returns 0 with the box unchanged when the offset is zero or the matrix or box is
// unusable.
int CVUI3DCrop::DoCropVolume(CPoint offset, int)
{
    if (offset.x == 0 && offset.y == 0)
        return 0;
    CVParameter* parameter = overlay3d::ParameterOf(overlay3d::RootViewOf(this));
    if (parameter == nullptr)
        return 0;
    CVMatrix4D m;
    if (parameter->GetParam(corbant::kViewing3DMatrix, &m, nullptr) != 2)
        return 0;
    double box[6] = {0, 0, 0, 0, 0, 0};
    parameter->GetParam(gorvane::kParamVolumeBox, box, nullptr);
    CVVect4D v;
    // No inverse, or a box that is not one: nothing to move, and the box stays as it is.
    if (!volumebox::InverseDirection(m, CVVect4D(offset.x, offset.y, 0, 0), v))
        return 0;
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(box[2 * k]) || !std::isfinite(box[2 * k + 1]) || box[2 * k] > box[2 * k + 1])
            return 0;
    // Near an edge the face beyond it moves; elsewhere the hovered face itself does.
    const int face = m_targetedEdge > 0 ? m_targetedEdge : m_hoveredFace;
    const double along[3] = {v.x, v.y, v.z};
    if (face >= kXMin && face <= kZMax) {
        // Ids run in pairs for each axis, the low side odd. Id 4 gives axis 1 and the high side,
        // so box[3] moves by v.y.
        const int axis = (face - 1) / 2;
        crop3d::MoveSide(box[2 * axis], box[2 * axis + 1], along[axis], face % 2 == 1);
    }
    parameter->SetParam(gorvane::kParamVolumeBox, box, nullptr);
    return 2;
}

void CVUI3DCrop::SetMoveCursor()
{
    CVView* root = overlay3d::RootViewOf(this);
    IVRelationManager* relations = overlay3d::Relations();
    CVWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    if (window == nullptr)
        return;
    root->SetCursorFlag(1);
    // The cursor tells which face a drag will move, so the hit test must have set m_targetedEdge
    // before.
    window->ChangeMouseCursor(m_targetedEdge > 0 ? gorvane::kCursorMoveNeighbour : gorvane::kCursorMoveFace,
                              GetLibraryModuleUI2());
}

int CVUI3DCrop::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || GetCropState() == 0 || (flags & 1) == 0)
        return 0;
    // The hit test also stores the targeted edge, which the whole drag then uses.
    const int face = HitTest(point);
    m_hoveredFace = face;
    if (face != kNone) {
        m_dragging = 1;
        // The first step of the drag is measured from here.
        m_last = CPoint(point->x, point->y);
    }
    return face;
}

int CVUI3DCrop::Dragging(unsigned int flags, POINT* point)
{
    // A held right button ends the matter at once, so such drags are left to others.
    if (point == nullptr || GetCropState() == 0 || (flags & 2) != 0)
        return 0;
    CVView* root = overlay3d::RootViewOf(this);
    IVRelationManager* relations = overlay3d::Relations();
    if (relations == nullptr || root == nullptr || relations->GetWnd(root, 0) == nullptr)
        return 0;
    const CPoint p(point->x, point->y);
    if (m_dragging != 0 && (flags & 1) != 0) {
        // No hit test runs in this branch: face and edge stay those of the start, even when the
        // box slides away from under the pointer.
        SetMoveCursor();
        DoCropVolume(CPoint(p.x - m_last.x, p.y - m_last.y), 0);
        // Offsets are taken from step to step, because DoCropVolume adds each one to the box as it
        // already stands.
        m_last = p;
        return 1;
    }
    // Must be read before HitTest, which overwrites the member. The old face makes the step on
    // which the pointer leaves the box return 1 too.
    const int old = m_hoveredFace;
    const int face = HitTest(point);
    if (face != kNone)
        SetMoveCursor();
    m_hoveredFace = face;
    return face != kNone || old != kNone ? 1 : 0;
}

int CVUI3DCrop::EndDragging(unsigned int, POINT*)
{
    if (GetCropState() != 0 && m_dragging != 0)
        m_dragging = 0;
    return 0;
}

int CVUI3DCrop::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || GetCropState() == 0)
        return 0;
    CVView* root = overlay3d::RootViewOf(this);
    // While the batch or cine control is shown, the crop box is drawn only if there is a batch
    // whose state is 1.
    if (root != nullptr && (root->IsShowBatchControl() != 0 || root->IsShowCineControl() != 0)) {
        CVUIBatch* batch = root->GetUIBatch();
        if (batch == nullptr || batch->GetBatchState() != 1)
            return 0;
    }
    CVParameter* parameter = overlay3d::ParameterOf(root);
    if (parameter == nullptr)
        return 0;
    CVMatrix4D m;
    CVVect4D d;
    double box[6] = {0, 0, 0, 0, 0, 0};
    CVVect4D apex[8];
    CVVect4D cube[8];
    if (!crop3d::ReadBox(parameter, m, d, box, apex))
        return 2;
    // The unit cube is the whole volume in normalised coordinates, drawn dotted behind the cropped
    // box.
    volumebox::Apexes(CVVect4D(0, 0, 0, 1), CVVect4D(1, 1, 1, 1), m, cube);
    if (!volumebox::AreDrawable(cube))
        return 2;
    DWORD colour = gorvane::kCropColour;
    if (GetLineColor(&colour) == 0)
        colour = gorvane::kCropColour;
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    // The pens are declared outside the block below, so they outlive the selections made in it.
    CPen dotted(PS_DOT, 1, colour);
    CPen solid(PS_SOLID, m_cropLineWidth, colour);
    CPen highlight(PS_SOLID, m_highlightLineWidth, m_highlightColour);
    {
        const CSelectedObject scope(dc->GetSafeHdc(), dotted.GetSafeHandle());
        volumebox::DrawPickedFaces(dc, cube, d);
        // Each later pen draws over the earlier lines: dotted cube, solid box, then the highlight.
        dc->SelectObject(&solid);
        volumebox::DrawPickedFaces(dc, apex, d);
        const int order = crop3d::OrderOf(m_hoveredFace);
        if (order >= 0) {
            CVVect4D face[4];
            crop3d::FaceApexes(apex, order, face);
            // With an edge targeted the hovered face stays in the solid pen and just the shared
            // edge is highlighted; otherwise the whole face is.
            dc->SelectObject(m_targetedEdge > 0 ? &solid : &highlight);
            DrawOnePlane(dc, face);
            // Looks for the edge whose neighbour is the targeted face, the reverse of the lookup
            // made in PtInAnyPlane.
            for (int edge = 0; m_targetedEdge > 0 && edge < 4; ++edge)
                if (NeighbourOf(m_hoveredFace, edge) == m_targetedEdge) {
                    dc->SelectObject(&highlight);
                    dc->MoveTo(volumebox::ToPixel(face[edge]));
                    // The modulo closes the outline: edge 3 runs from corner 3 back to corner 0.
                    dc->LineTo(volumebox::ToPixel(face[(edge + 1) % 4]));
                    break;
                }
        }
    }
    dc->SetBkMode(previousMode);
    return 2;
}
