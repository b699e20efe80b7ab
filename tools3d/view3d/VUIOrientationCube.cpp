/*
 * Draws a small labelled wireframe cube in the lower right corner of a view, turned by the
 * rotation of the view's unit. Draw decides whether the cube is wanted, and DrawOrientationCube
 * then projects the corners and draws the faces turned towards the viewer. Parameters and
 * properties come from the root view, while the position and unit index come from the parent view.
 * Update filters the notifications that concern the cube.
 */
#include "view3d/VUIOrientationCube.h"

#include "Gorvane/V3DProperties.h"
#include "Gorvane/View3DOverlayLookups.h"
#include "Gorvane/VolumeBoxFaces.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VVect4D.h"
#include "api/render2d/VView.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

namespace orientationcube {

constexpr unsigned int kCellOffset = 10419;
constexpr unsigned int kRotation = 10055;
constexpr unsigned int kEndoShown = 10482;
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Slightly below zero, so that rounding does not drop a face seen exactly edge-on.
constexpr double kFacing = -1e-5;

struct CubeFace {
    double normal[3];
    int corners[4];
    LPCWSTR label;
};
// The corner numbers index the array filled by GetAptApex: 0 to 3 lie on the low z side and 4 to 7
// on the high one. Each list goes round its face, so neighbouring entries share an edge.
// Reordering the corners there would break this table.
constexpr CubeFace kFaces[6] = {
    {{0, 0, -1}, {0, 1, 2, 3}, L"F"}, {{0, 0, 1}, {4, 5, 6, 7}, L"H"}, {{1, 0, 0}, {1, 5, 6, 2}, L"L"},
    {{-1, 0, 0}, {0, 4, 7, 3}, L"R"}, {{0, -1, 0}, {0, 1, 5, 4}, L"A"}, {{0, 1, 0}, {3, 2, 6, 7}, L"P"},
};

CVView* CubeParentView(CVComposite* component)
{
    // A parent that is not a view, or no parent at all, leads to the root view instead.
    auto* parent = dynamic_cast<CVView*>(component->GetParent());
    return parent != nullptr ? parent : overlay3d::RootViewOf(component);
}

} // namespace orientationcube

CVUIOrientationCube::CVUIOrientationCube() : CVUIComponent(0) {}

CVUIOrientationCube::~CVUIOrientationCube() = default;

int CVUIOrientationCube::Show(int show)
{
    // Only the flag changes here; Draw looks at it the next time it runs.
    m_bShown = show;
    return 2;
}

int CVUIOrientationCube::IsEnableFromProperty(UINT id)
{
    return overlay3d::PropertyOf(overlay3d::RootViewOf(this), id);
}

int CVUIOrientationCube::Draw(CDC* dc)
{
    if (m_bShown == 0 || IsEnableFromProperty(gorvane::kPropOrientationCube) == 0)
        return 0;
    CVView* root = overlay3d::RootViewOf(this);
    CString unit;
    if (root != nullptr)
        root->GetFUName(unit);
    if (unit == L"Endo") {
        CVParameter* parameter = overlay3d::ParameterOf(root);
        if (parameter == nullptr)
            return 0;
        // Both flags must be set for the cube to appear in this unit. Starting from zero keeps it
        // hidden if the parameter is not delivered.
        int shown[2] = {0, 0};
        parameter->GetParam(orientationcube::kEndoShown, shown, nullptr);
        if (shown[0] * shown[1] < 1)
            return 0;
    }
    DrawOrientationCube(dc);
    return 2;
}

void CVUIOrientationCube::DrawOrientationCube(CDC* dc)
{
    namespace oc = orientationcube;
    CVParameter* parameter = overlay3d::ParameterOf(overlay3d::RootViewOf(this));
    CVView* parent = oc::CubeParentView(this);
    if (parameter == nullptr || parent == nullptr || dc == nullptr)
        return;
    const int fu = parent->GetFUIndex();
    int first = 0;
    // The value read here is the last part of the rotation's id below, so it has to be fetched
    // first; it stays 0 if nothing is written.
    parameter->GetParam(CVParamIDGen::GenID(CString(), fu, oc::kCellOffset, -1), &first, nullptr);
    CVMatrix4D rotation;
    parameter->GetParam(CVParamIDGen::GenID(CString(), fu, oc::kRotation, first), &rotation, nullptr);
    // Subtracting the negative half adds it: a size of 50 gives 50 + 25 = 75, the distance of the
    // cube's centre from the right and bottom edges.
    const int margin = m_nSize - static_cast<int>(m_nSize * -0.5);
    const CRect rect = parent->GetPosition();
    CVMatrix4D place;
    place.Translate(rect.Width() - margin, rect.Height() - margin, 0);
    // The rotation acts first, about the cube's own centre, and the translation then moves the
    // result to the corner. The other order would swing the cube around the view's origin.
    const CVMatrix4D m = place * rotation;
    CVMatrix4D inverse;
    // A singular rotation gives no viewing direction, so nothing is drawn; this return comes
    // before the device context is changed.
    if (rotation.TryInverse(inverse) == 0)
        return;
    // Brings the direction to the viewer into the cube's own axes, where the face normals are
    // fixed. The fourth component 0 marks a direction, not a point.
    const CVVect4D toViewer = inverse * CVVect4D(0, 0, -1, 0);
    const double h = m_nSize / 2;
    CVVect4D apex[8];
    GetAptApex(CVVect4D(-h, -h, -h, 1), CVVect4D(h, h, h, 1), m, apex);
    if (!volumebox::AreDrawable(apex))
        return;
    CPen pen(PS_SOLID, 1, oc::kWhite);
    const CSelectedObject scope(dc->GetSafeHdc(), pen.GetSafeHandle());
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    const UINT previousAlign = dc->SetTextAlign(TA_CENTER);
    const COLORREF previousColour = dc->SetTextColor(oc::kWhite);
    for (const oc::CubeFace& face : oc::kFaces) {
        // With no rotation toViewer is (0, 0, -1): face "F" gives 1 and is drawn, "H" gives -1 and
        // is skipped, and the four side faces give 0 and are drawn as lines.
        const double facing = face.normal[0] * toViewer.x + face.normal[1] * toViewer.y + face.normal[2] * toViewer.z;
        if (facing < oc::kFacing)
            continue;
        const CVVect4D& a = apex[face.corners[0]];
        const CVVect4D& b = apex[face.corners[1]];
        const CVVect4D& c = apex[face.corners[2]];
        const CVVect4D& d = apex[face.corners[3]];
        const double p0[2] = {a.x, a.y}, p1[2] = {b.x, b.y}, p2[2] = {c.x, c.y}, p3[2] = {d.x, d.y};
        DrawOnePlane(dc, p0, p1, p2, p3);
        // The label sits 10 units outside the face along its normal, so it turns with the cube
        // while its text stays upright.
        const CVVect4D at = m * CVVect4D(face.normal[0] * (h + 10), face.normal[1] * (h + 10),
                                         face.normal[2] * (h + 10), 1);
        dc->TextOut(static_cast<int>(at.x), static_cast<int>(at.y) - 10, CString(face.label));
    }
    dc->SetTextColor(previousColour);
    dc->SetTextAlign(previousAlign);
    dc->SetBkMode(previousMode);
}

void CVUIOrientationCube::GetAptApex(const CVVect4D& min, const CVVect4D& max, const CVMatrix4D& matrix,
                                     CVVect4D apex[8])
{
    volumebox::Apexes(min, max, matrix, apex);
}

void CVUIOrientationCube::DrawOnePlane(CDC* dc, const double* p0, const double* p1, const double* p2,
                                       const double* p3)
{
    if (dc == nullptr)
        return;
    const auto at = [](const double* p) { return CVVect4D(p[0], p[1], 0.0, 1.0); };
    volumebox::DrawQuad(dc, at(p0), at(p1), at(p2), at(p3));
}

int CVUIOrientationCube::Update(CVSubject*, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (id != 10101 && id != 10103 && id != 34009)
        return 0;
    CVView* parent = orientationcube::CubeParentView(this);
    CString unit;
    if (parent != nullptr)
        parent->GetFUName(unit);
    // Only an MPR unit compares the index, ignoring changes meant for another one; other units
    // accept the three ids from any index.
    if (unit == L"MPR" && parent != nullptr && CVParamIDGen::FetchFUIndex(packedId) != parent->GetFUIndex())
        return 0;
    return 1;
}
