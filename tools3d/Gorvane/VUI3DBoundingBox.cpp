/*
 * Outlines the whole volume and its cropped box over a 3D view while a drag turns it. Dragging
 * decides from the buttons, the active tool and the view's properties whether a drag counts and
 * sets the visible flag; EndDragging clears it, and Draw does nothing without it. Drawing reads
 * the matrix and the box afresh from the root view's parameter each time, so no geometry is kept
 * here.
 */
#include "Gorvane/VUI3DBoundingBox.h"

#include "Gorvane/V3DProperties.h"
#include "Gorvane/V3DView.h"
#include "Gorvane/View3DOverlayLookups.h"
#include "Gorvane/VolumeBoxFaces.h"
#include "api/framework/VParameter.h"
#include "api/render2d/VView.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

namespace boundingbox {

// Tools under which a left drag turns the volume whatever the left-button mode.
bool TurnsAlways(int tool) { return tool == 10102 || tool == 10103 || tool == 10111; }
// Under this tool a left drag counts only if the left-button property is on as well.
constexpr int kModeTool = 10101;

} // namespace boundingbox

// Hidden until Dragging accepts a drag.
CVUI3DBoundingBox::CVUI3DBoundingBox() : CVUIComponent(0)
{
    m_visible = 0;
    m_enabled = 1;
}

CVUI3DBoundingBox::CVUI3DBoundingBox(const CVUI3DBoundingBox& other) : CVUIComponent(const_cast<CVUI3DBoundingBox&>(other).GetComponentID())
{
    *this = other;
}

CVUI3DBoundingBox& CVUI3DBoundingBox::operator=(const CVUI3DBoundingBox& other)
{
    if (this != &other) {
        m_position = other.m_position;
        m_visible = other.m_visible;
        m_enabled = other.m_enabled;
        m_dragging = other.m_dragging;
    }
    return *this;
}

CVUI3DBoundingBox::~CVUI3DBoundingBox() = default;

int CVUI3DBoundingBox::Show(int show)
{
    m_visible = show;
    return 1;
}

int CVUI3DBoundingBox::Update(CVSubject*, std::uint64_t) { return 0; }

int CVUI3DBoundingBox::StartDragging(unsigned int, POINT*) { return 0; }

int CVUI3DBoundingBox::Dragging(unsigned int flags, POINT*)
{
    if (m_enabled == 0)
        return 0;
    // While the batch or cine control is shown the drag is refused, whichever button is held.
    if (CVView* root = overlay3d::RootViewOf(this))
        if (root->IsShowBatchControl() != 0 || root->IsShowCineControl() != 0)
            return 0;
    const int tool = GetToolAttribute();
    const int right = IsEnableFromProperty(gorvane::kPropRButtonMode);
    const int left = IsEnableFromProperty(gorvane::kPropLButtonMode);
    const bool leftHeld = (flags & 1) != 0;
    // Bit 1 of flags is the left button and bit 2 the right. The right button depends on its
    // property alone, whatever the tool; the left one depends on the tool.
    const bool accepted = ((flags & 2) != 0 && right != 0) ||
                          (leftHeld && tool == boundingbox::kModeTool && left != 0) ||
                          (leftHeld && boundingbox::TurnsAlways(tool));
    if (!accepted)
        return 0;
    m_visible = 1;
    return 1;
}

int CVUI3DBoundingBox::EndDragging(unsigned int, POINT*)
{
    if (m_enabled == 0)
        return 0;
    m_visible = 0;
    return 1;
}

int CVUI3DBoundingBox::Draw(CDC* dc)
{
    // The property can switch the boxes off even during an accepted drag.
    if (m_visible == 0 || IsEnableFromProperty(gorvane::kPropBoundingBox) == 0)
        return 0;
    DrawBoundingBox(dc);
    return 2;
}

int CVUI3DBoundingBox::DrawBoundingBox(CDC* dc)
{
    CVParameter* parameter = overlay3d::ParameterOf(overlay3d::RootViewOf(this));
    if (parameter == nullptr || dc == nullptr)
        return 0;
    CVMatrix4D m;
    if (parameter->GetParam(corbant::kViewing3DMatrix, &m, nullptr) != 2)
        return 1;
    CVVect4D d;
    // A matrix whose 3 x 3 part has no inverse puts no face anywhere: draw nothing then.
    if (!volumebox::DepthDirection(m, d))
        return 1;
    // The dotted cube goes first, so that the solid lines of the box cover it where the two
    // coincide.
    DrawWholeBoundary(dc, m);
    double box[6] = {0, 0, 0, 0, 0, 0};
    parameter->GetParam(gorvane::kParamVolumeBox, box, nullptr);
    CVVect4D apex[8];
    // The box is stored as low and high of x, y and z in turn, so the even entries make the low
    // corner and the odd ones the high corner.
    GetAptApex(CVVect4D(box[0], box[2], box[4], 1.0), CVVect4D(box[1], box[3], box[5], 1.0), m, apex);
    if (!volumebox::AreDrawable(apex))
        return 1;
    CPen pen(PS_SOLID, 1, gorvane::kVolumeBoxColour);
    // Declared after the pen and therefore destroyed before it, so the pen outlives its selection.
    const CSelectedObject scope(dc->GetSafeHdc(), pen.GetSafeHandle());
    volumebox::DrawPickedFaces(dc, apex, d);
    return 1;
}

int CVUI3DBoundingBox::DrawWholeBoundary(CDC* dc, const CVMatrix4D& matrix)
{
    CVVect4D d;
    CVVect4D apex[8];
    GetAptApex(CVVect4D(0, 0, 0, 1), CVVect4D(1, 1, 1, 1), matrix, apex);
    if (dc == nullptr || !volumebox::DepthDirection(matrix, d) || !volumebox::AreDrawable(apex))
        return 1;
    // With an opaque background GDI would fill the gaps of the dotted pen; the former mode is put
    // back below.
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    {
        CPen pen(PS_DOT, 1, gorvane::kWholeVolumeColour);
        const CSelectedObject scope(dc->GetSafeHdc(), pen.GetSafeHandle());
        volumebox::DrawPickedFaces(dc, apex, d);
    }
    dc->SetBkMode(previousMode);
    return 1;
}

void CVUI3DBoundingBox::GetAptApex(const CVVect4D& min, const CVVect4D& max, const CVMatrix4D& matrix,
                                   CVVect4D apex[8])
{
    volumebox::Apexes(min, max, matrix, apex);
}

void CVUI3DBoundingBox::DrawOnePlane(CDC* dc, const double* p0, const double* p1, const double* p2, const double* p3)
{
    if (dc == nullptr)
        return;
    // Just x and y are taken from each point; depth is set to 0.
    const auto at = [](const double* p) { return CVVect4D(p[0], p[1], 0.0, 1.0); };
    volumebox::DrawQuad(dc, at(p0), at(p1), at(p2), at(p3));
}

int CVUI3DBoundingBox::GetToolAttribute()
{
    DWORD group = 0;
    DWORD state = 0;
    // Without a state group the tool is 0, which none of the tests in Dragging accepts.
    return overlay3d::ReadState(overlay3d::RootViewOf(this), group, state) ? static_cast<int>(state) : 0;
}

int CVUI3DBoundingBox::IsEnableFromProperty(UINT id) { return overlay3d::PropertyOf(overlay3d::RootViewOf(this), id); }
