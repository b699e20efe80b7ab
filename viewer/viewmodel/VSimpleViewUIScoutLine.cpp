/*
 * Projects the planes of a source data unit onto one image and draws where they cut it. SetFrame
 * stores the image's position, axes, size and frame of reference; SetScoutSource then collects one
 * plane per instance, and needs SetFrame first because it compares frames of reference. Draw
 * computes the image's corners in patient space, and LineOf cuts each plane with that rectangle
 * and maps the two crossings through pixel to window coordinates. Setting a source clears the
 * chosen plane, so SetCurrentIndex belongs after it.
 */
#include "viewer/viewmodel/VSimpleViewUIScoutLine.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VPlane.h"
#include "api/framework/VPoint3D.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "gui/Ylvane/HostObjectIds.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/SimpleViewIds.h"
#include "viewer/viewmodel/VSimpleParamSet.h"

#include <cmath>

namespace simplescoutline {

constexpr COLORREF kGrey = RGB(127, 127, 127);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kShadow = RGB(0, 0, 0);
constexpr UINT kCaption = 1295;

CVVect4D Vector(const CVPoint3D<double>& point)
{
    return CVVect4D(point.x, point.y, point.z);
}

// Solves M v = d for the matrix of columns a, b, c; false when M is singular.
bool SolveColumns(const CVVect4D& a, const CVVect4D& b, const CVVect4D& c, const CVVect4D& d, double* v)
{
    // Cramer's rule, with each determinant written as a triple product. For columns (2,0,0),
    // (0,3,0), (0,0,6) and d = (4,9,0) the determinant is 36, and the results are 72/36 = 2,
    // 108/36 = 3 and 0.
    const double det = a.DotProduct(b.CrossProduct(c));
    if (std::fabs(det) < 1e-12)
        return false;
    v[0] = d.DotProduct(b.CrossProduct(c)) / det;
    v[1] = a.DotProduct(d.CrossProduct(c)) / det;
    v[2] = a.DotProduct(b.CrossProduct(d)) / det;
    return true;
}

void DrawSegment(CDC* dc, CPen& shadow, CPen& line, POINT from, POINT to)
{
    dc->SelectObject(&shadow);
    dc->MoveTo(from.x + 1, from.y + 1);
    dc->LineTo(to.x + 1, to.y + 1);
    dc->SelectObject(&line);
    dc->MoveTo(from.x, from.y);
    dc->LineTo(to.x, to.y);
}

// Without the site object the answer is true, so the stricter rule applies and a source with
// another frame of reference is turned down.
bool FramesOfReferenceCompared()
{
    auto* site = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    return site == nullptr || site->IsFrameOfReferenceCompared() != 0;
}

} // namespace simplescoutline

CVSimpleViewUIScoutLine::CVSimpleViewUIScoutLine() : CVUIComponent(0) {}

CVSimpleViewUIScoutLine::~CVSimpleViewUIScoutLine()
{
    m_planes.clear();
}

int CVSimpleViewUIScoutLine::Show(int show)
{
    m_visible = show;
    return 2;
}

// The sign plays no part: (0, -0.8, 0.6) gives 1, because 0.8 beats 0 and 0.6 does not beat 0.8.
// Planes and image are classed by this same rule, which lets LineOf compare the two numbers.
int CVSimpleViewUIScoutLine::ClassifyNormal(const CVVect4D& normal)
{
    const double n[3] = {normal.x, normal.y, normal.z};
    int k = 0;
    if (std::fabs(n[1]) >= std::fabs(n[0]))
        k = 1;
    if (std::fabs(n[2]) >= std::fabs(n[k]))
        k = 2;
    return k;
}

// A null frame keeps the earlier geometry. A frame without a parent instance changes position,
// axes and spacing but leaves the old width and height.
int CVSimpleViewUIScoutLine::SetFrame(CVDataFrameInfo* frame)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (frame == nullptr)
        return 2;
    m_origin = simplescoutline::Vector(frame->Get3DPosition());
    m_rowDirection = frame->GetOrientationX();
    m_columnDirection = frame->GetOrientationY();
    if (CVDataInstanceInfo* instance = frame->GetParentInstance()) {
        m_width = instance->GetImageSize().cx;
        m_height = instance->GetImageSize().cy;
    }
    m_spacing[0] = frame->GetPixelSpace().x;
    m_spacing[1] = frame->GetPixelSpace().y;
    CVDataSeriesInfo* series = frame->GetParentSeries();
    m_frameOfReference = series != nullptr ? series->GetFrameOfReferenceUID() : CString();
    return 2;
}

void CVSimpleViewUIScoutLine::SetScoutSource(CVDataUnit* unit)
{
    m_current = -1;
    if (unit == nullptr) {
        m_planes.clear();
        m_hasSource = 0;
        return;
    }
    CVDataSeriesInfo* series = unit->GetVolumeSeriesInfo();
    // A unit without a volume series is accepted unchecked. For the others the frame of reference
    // must equal the image's, since positions in different frames of reference cannot be compared.
    const bool accepted = series == nullptr || !simplescoutline::FramesOfReferenceCompared()
                          || series->GetFrameOfReferenceUID() == m_frameOfReference;
    m_planes.clear();
    m_hasSource = 0;
    if (!accepted)
        return;
    for (int i = 0; i < unit->GetNumOfInstance(); ++i) {
        CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(i));
        const CVDataFrameInfo* frame = instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
        // An instance without a first frame adds no plane, so the current index counts the planes
        // kept here and not the instances of the unit.
        if (frame == nullptr)
            continue;
        _SCOUT_INFO plane;
        plane.position = simplescoutline::Vector(frame->Get3DPosition());
        plane.normal = frame->GetOrientationX().CrossProduct(frame->GetOrientationY());
        plane.orientation = ClassifyNormal(plane.normal);
        m_planes.push_back(plane);
    }
    // Set even when no plane was collected; Draw then still writes the caption.
    m_hasSource = 1;
}

CVSimpleParamSet* CVSimpleViewUIScoutLine::ParamSet()
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    auto* root = dynamic_cast<CVView*>(GetRoot());
    return relations != nullptr && root != nullptr ? dynamic_cast<CVSimpleParamSet*>(relations->GetParamSet(root, 0))
                                                   : nullptr;
}

int CVSimpleViewUIScoutLine::ImageIndex(CVSimpleParamSet& set)
{
    CVComposite* parent = GetParent();
    return set.GetStartIndex() + (parent != nullptr ? parent->GetComponentID() : 0);
}

bool CVSimpleViewUIScoutLine::GetImageCorners(CVVect4D* corners, CVVect4D& normal)
{
    CVSimpleParamSet* set = ParamSet();
    if (set == nullptr)
        return false;
    double spacing[2] = {0.0, 0.0};
    set->GetParam(CVParamIDGen::GenID(CString(L"2D"), simpleview::kPixelSpacing, ImageIndex(*set)), spacing, nullptr);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    CVVect4D x = m_rowDirection;
    CVVect4D y = m_columnDirection;
    x.Normalize();
    y.Normalize();
    normal = x.CrossProduct(y);
    // The image position is the centre of the first pixel: the image's outline lies half a
    // pixel further out.
    const CVVect4D corner = m_origin - x * (spacing[0] / 2) - y * (spacing[1] / 2);
    // The corners run round the outline, 0 to 1 along the row and 0 to 3 down the column, with 2
    // opposite 0. With origin 0, spacing 0.5 and width 512 the row runs from -0.25 to 255.75,
    // which is pixel -0.5 to 511.5, and LineOf's half-pixel shift makes that 0 to 512.
    corners[0] = corner;
    corners[1] = corner + x * (m_width * spacing[0]);
    corners[3] = corner + y * (m_height * spacing[1]);
    corners[2] = corners[1] + corners[3] - corner;
    return true;
}

// Solves point = origin + column * x + row * y + rest * (x cross y); the rest, the distance off
// the image plane, is dropped. It fails when the axes are parallel or a spacing is 0, because the
// cross product then vanishes. It takes no lock itself: Draw holds m_lock around it.
bool CVSimpleViewUIScoutLine::PatientToPixel(const CVVect4D& point, double& column, double& row) const
{
    const CVVect4D x = m_rowDirection * m_spacing[0];
    const CVVect4D y = m_columnDirection * m_spacing[1];
    double v[3] = {0.0, 0.0, 0.0};
    if (!simplescoutline::SolveColumns(x, y, x.CrossProduct(y), point - m_origin, v))
        return false;
    column = v[0];
    row = v[1];
    return true;
}

bool CVSimpleViewUIScoutLine::LineOf(const _SCOUT_INFO& plane, int imageClass, const CVVect4D* corners, POINT& from,
                                     POINT& to, bool trace)
{
    // A plane facing the same main axis as the image is skipped, even when it is tilted enough to
    // cut the image.
    if (plane.orientation == imageClass)
        return false;
    const CVPlane cut(plane.normal, plane.position);
    CVVect4D crossing[2];
    // Only a cut with exactly two crossings gives a line to draw.
    if (cut.GetIntersectionRect(corners, crossing) != 2)
        return false;
    if (trace)
        ZeltoTraceEx(L"SV Scout : %f, %f, %f => %f, %f, %f\n", crossing[0].x, crossing[0].y, crossing[0].z,
                     crossing[1].x, crossing[1].y, crossing[1].z);
    CVSimpleParamSet* set = ParamSet();
    if (set == nullptr)
        return false;
    POINT* ends[2] = {&from, &to};
    for (int k = 0; k < 2; ++k) {
        double pixel[3] = {0.0, 0.0, 0.0};
        if (!PatientToPixel(crossing[k], pixel[0], pixel[1]))
            return false;
        // Pixel centres lie at whole numbers, while the view maps pixel k to [k, k + 1).
        pixel[0] += 0.5;
        pixel[1] += 0.5;
        set->ImageToViewAspect(*ends[k], pixel, ImageIndex(*set));
    }
    return true;
}

void CVSimpleViewUIScoutLine::DrawCaption(CDC* dc)
{
    // The caption is laid out in the parent's rectangle when the parent is a UI component,
    // otherwise in this component's own.
    CVComposite* parent = GetParent();
    auto* owner = dynamic_cast<CVUIComponent*>(parent);
    CRect rect = owner != nullptr ? owner->GetPosition() : m_position;
    const CString caption = CVViewerMLSupport::GetString(simplescoutline::kCaption);
    const COLORREF saved = dc->SetTextColor(RGB(0, 0, 0));
    static constexpr int kOffsets[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    // Four black copies, each one pixel off to a side, form an outline that keeps the white text
    // readable on bright images. Each works on a copy of the rectangle because OffsetRect changes
    // it in place.
    for (const auto& offset : kOffsets) {
        CRect moved = rect;
        moved.OffsetRect(offset[0], offset[1]);
        dc->DrawText(caption, &moved, DT_CENTER);
    }
    dc->SetTextColor(RGB(255, 255, 255));
    dc->DrawText(caption, &rect, DT_CENTER);
    dc->SetTextColor(saved);
}

int CVSimpleViewUIScoutLine::Draw(CDC* dc)
{
    if (dc == nullptr || m_hasSource == 0)
        return 0;
    CVVect4D corners[4];
    CVVect4D normal;
    // Takes and releases m_lock itself, before the loop below takes it again for the planes.
    if (!GetImageCorners(corners, normal))
        return 0;
    const int imageClass = ClassifyNormal(normal);
    CPen grey(PS_DOT, 1, simplescoutline::kGrey);
    CPen yellow(PS_DOT, 1, simplescoutline::kYellow);
    CPen shadow(PS_DOT, 1, simplescoutline::kShadow);
    CPen* oldPen = dc->SelectObject(&grey);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        POINT from{};
        POINT to{};
        for (const _SCOUT_INFO& plane : m_planes)
            if (m_allLines != 0 && LineOf(plane, imageClass, corners, from, to, true))
                simplescoutline::DrawSegment(dc, shadow, grey, from, to);
        // The chosen plane is drawn last so that yellow covers its grey line. The bounds check
        // covers -1, which means no choice, and an index beyond the planes kept.
        if (m_current >= 0 && m_current < static_cast<int>(m_planes.size())
            && LineOf(m_planes[static_cast<size_t>(m_current)], imageClass, corners, from, to, false))
            simplescoutline::DrawSegment(dc, shadow, yellow, from, to);
    }
    DrawCaption(dc);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldPen);
    return 2;
}
