/*
 * Shows one path as a curve in view pixels and turns mouse edits on it into volume coordinates for
 * the shared parameters. SetPathInfo and UpdateData read the path record and the view matrix and
 * refill m_curve through RebuildFrom; Select, EndDragging and CutAtSelected send edits back
 * through SendPoint or SetParamCurve. HitTest leaves its finding in m_hitPart, which the cut,
 * cursor, menu and drawing code reads, so it has to run before them. IsValidToolAttribute caches
 * the tool action in m_action, and Draw works from that cached value.
 */
#include "colon/VUIColonCurvePath3D.h"

#include "colon/ColonViewMapping.h"
#include "colon/VColonPathMenu.h"
#include "colon/VUIColonMultiPath3D.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/framework/ActionGroupIds.h"
#include "api/framework/ColonPathIds.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/render3d/VolumeNoticeIds.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/WinUserConst.h"
#include "ui/SelectedObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace coloncurvepath {

constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

std::uint64_t Id(unsigned int id)
{
    return CVParamIDGen::GenID(CString(), id);
}

// 12925 and 12926 fall in the gap and are refused, so IsActive is false under them.
bool IsPathAction(DWORD action)
{
    return (action >= 12916 && action <= 12924) || action == 12927;
}

} // namespace coloncurvepath

CVUIColonCurvePath3D::CVUIColonCurvePath3D(CVView* view) : CVUICurve(view)
{
    m_showCentre = 0;
    m_showControlPoints = 0;
    m_curveColour = RGB(255, 255, 0);
    m_lineWidth = 1;
    m_curveMode = 0;
    // A new path neither draws nor takes the mouse; SetPathInfo enables it and takes its
    // visibility from the record.
    m_visible = 0;
    m_enabled = 0;
}

CVUIColonCurvePath3D::~CVUIColonCurvePath3D()
{
    // The qualified name is needed: this class's own Reset just answers 2 and clears nothing.
    CVUICurve::Reset();
}

IVParameter* CVUIColonCurvePath3D::Params()
{
    return CVUIColonMultiPath3D::RelatedParams(this);
}

CVUIColonMultiPath3D* CVUIColonCurvePath3D::PathSet()
{
    return dynamic_cast<CVUIColonMultiPath3D*>(GetParent());
}

// Refreshes m_action as a side effect. When the action cannot be read, m_action keeps its last
// value and the path counts as inactive.
int CVUIColonCurvePath3D::IsValidToolAttribute()
{
    DWORD action = 0;
    if (!CVUIColonMultiPath3D::MouseAction(this, action))
        return 0;
    m_action = static_cast<int>(action);
    return coloncurvepath::IsPathAction(action) ? 1 : 0;
}

bool CVUIColonCurvePath3D::IsActive()
{
    // The flags are tested first, so a disabled or deleted path does not refresh m_action here.
    return m_enabled != 0 && m_deleted == 0 && IsValidToolAttribute() != 0;
}

int CVUIColonCurvePath3D::Show(int show)
{
    m_visible = show;
    return 2;
}

int CVUIColonCurvePath3D::Enable(int enable)
{
    m_enabled = enable;
    return 2;
}

int CVUIColonCurvePath3D::IsSelected()
{
    return IsActive() ? m_hitPart : 0;
}

int CVUIColonCurvePath3D::UnSelectAll()
{
    if (m_hitPart == kHitNone)
        return 0;
    m_hitPart = kHitNone;
    return 2;
}

int CVUIColonCurvePath3D::SetPosition(RECT* /*rect*/)
{
    // With the matrix id as trigger the echo check in UpdateData cannot match, so the points are
    // mapped afresh even when the record came from an edit made here.
    UpdateData(corbant::kViewing3DMatrix);
    return 0;
}

int CVUIColonCurvePath3D::HitTest(POINT* point)
{
    if (point == nullptr || !IsActive())
        return 0;
    int hit = kHitNone;
    if (m_curveMode == kModeDrawing) {
        hit = kHitDrawing;
    } else if (m_curveMode >= kModeEditable && m_curveMode <= 4) {
        // Points are tried before the line, since a spot on a control point is normally on the
        // line too and would be reported as a line hit. Under 12918 the points are skipped and
        // only the line can be hit.
        if (m_action != 12918)
            hit = HitTestPoint(point);
        if (hit == kHitNone && m_lineHit == 0)
            hit = HitTestLine(point);
    }
    // Stored even when nothing was hit, which clears the finding of an earlier test.
    m_hitPart = hit;
    return hit;
}

int CVUIColonCurvePath3D::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || !IsActive())
        return 0;
    // The cursor is left alone while the left or right button is held, so it does not change in
    // the middle of a drag.
    if ((flags & (MK_LBUTTON | MK_RBUTTON)) == 0)
        UpdateMouseCursor();
    return CVUICurve::Dragging(flags, point);
}

void CVUIColonCurvePath3D::SendPoint(unsigned int id, const CVPoint3D<double>& volumePoint, int index)
{
    IVParameter* params = Params();
    if (params == nullptr)
        return;
    double value[3] = {volumePoint.x, volumePoint.y, volumePoint.z};
    int extra[2] = {m_id, index};
    // The point is stored first, with the path id and index beside it. The valueless parameter
    // follows, so whoever reacts to it finds the point already there.
    params->SetParam(coloncurvepath::Id(id), value, extra);
    params->SetParam(coloncurvepath::Id(corbant::kColonPointEditSent), nullptr, nullptr);
}

int CVUIColonCurvePath3D::Select(POINT* point)
{
    if (point == nullptr || !IsActive())
        return 0;
    // The cut action must not add points, so the base class is not asked.
    if (m_action == 12919)
        return 3;
    const int result = CVUICurve::Select(point);
    // Answer 12 is handled as a point newly inserted at m_selected; other answers pass straight
    // through.
    if (result != 12)
        return result;
    m_curve.MakeSamplePoint(kSampleSpacing);
    IVParameter* params = Params();
    const int i = m_selected;
    if (params == nullptr || i < 0 || i >= m_curve.GetNumPoint())
        return result;
    CVMatrix4D toView;
    params->GetParam(coloncurvepath::Id(corbant::kViewing3DMatrix), &toView, nullptr);
    // m_curve holds view pixels, so the inverse matrix takes the point back to volume coordinates
    // before it is sent.
    SendPoint(corbant::kColonPointInserted, colonview::Map(toView.Inverse(), m_curve.GetPointAt(i)), i);
    return result;
}

int CVUIColonCurvePath3D::CutAtSelected()
{
    const int n = m_curve.GetNumPoint();
    const int b = m_selected;
    if (m_hitPart != kHitPoint || b < 0 || b >= n)
        return 0;
    // The selected point stays and becomes an end of the path. With n = 9, b = 6 exceeds 4, so
    // points 7 and 8 go; b = 4 does not, so points 0 to 3 go.
    if (b > n / 2)
        m_curve.DeletePoints(b + 1, n - 1);
    else
        m_curve.DeletePoints(0, b - 1);
    m_curve.MakeSamplePoint(kSampleSpacing);
    // -1 is no valid index, so the whole shortened path is sent instead of a single point.
    SetParamCurve(-1);
    m_hitPart = kHitNone;
    return 2;
}

int CVUIColonCurvePath3D::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || !IsActive())
        return 0;
    if ((flags & MK_LBUTTON) != 0 && m_action == 12919)
        return CutAtSelected();
    if ((flags & MK_RBUTTON) != 0) {
        m_rightPress = *point;
        // A right press on a point stops here and does not reach the base class; its menu comes
        // from EndDragging.
        if (m_hitPart == kHitPoint)
            return 2;
    }
    return CVUICurve::StartDragging(flags, point);
}

int CVUIColonCurvePath3D::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_enabled == 0 || IsValidToolAttribute() == 0)
        return 0;
    // Read before the base call, so the steps below use the index held at the release, whatever
    // the base class does to m_selected.
    const int s = m_selected;
    const int r = CVUICurve::EndDragging(flags, point);
    if (r == 14) {
        m_curve.MakeSamplePoint(kSampleSpacing);
        // With an invalid s this sends the whole path, and the return below then skips the
        // recentring.
        SetParamCurve(s);
        if (s < 0 || s >= m_curve.GetNumPoint())
            return 14;
        CVPoint3D<double> moved;
        {
            // The lock covers just the read of the point, which SetParamCurve may have snapped,
            // and is released before the path set is called.
            CSingleLock hold(&m_lock, TRUE);
            moved = m_curve.GetPointAt(s);
        }
        if (CVUIColonMultiPath3D* set = PathSet())
            set->ChangeObliqueCenter(moved);
        return 1;
    }
    if (r == 11) {
        // The point and line popups are the unit window's; the path names what they act on.
        CVUIColonMultiPath3D* set = PathSet();
        IVParameter* params = Params();
        CVWnd* window = RelatedWnd();
        if (set == nullptr || params == nullptr || window == nullptr)
            return 0;
        if (m_hitPart == kHitPoint)
            return ShowPointMenu(*set, *params, *window, s);
        if (m_hitPart == kHitLine)
            return ShowLineMenu(*set, *window);
        return 0;
    }
    return r;
}

int CVUIColonCurvePath3D::ShowPointMenu(CVUIColonMultiPath3D& set, IVParameter& params, CVWnd& window, int s)
{
    set.SetPopupTriggerInfo(m_id, s);
    CVColonPathMenu menu(CVColonPathMenu::kPointMenu);
    if (menu.GetPopup() == nullptr)
        return 0;
    int where[2] = {m_id, s};
    params.SetParam(coloncurvepath::Id(corbant::kColonPointMenu), where, nullptr);
    // Stays 0 if no count is delivered, and GreyPointItems then greys Link as it does for a single
    // path.
    int paths = 0;
    params.GetParam(coloncurvepath::Id(corbant::kColonPathCount), &paths, nullptr);
    menu.GreyPointItems(s, m_curve.GetNumPoint(), paths);
    menu.Track(&window);
    return 2;
}

int CVUIColonCurvePath3D::ShowLineMenu(CVUIColonMultiPath3D& set, CVWnd& window)
{
    // -1 stands for the line as a whole, as no control point was hit.
    set.SetPopupTriggerInfo(m_id, -1);
    CVColonPathMenu menu(CVColonPathMenu::kLineMenu);
    if (menu.GetPopup() == nullptr)
        return 0;
    menu.GreyLineItems(GetPathGroupID());
    menu.Track(&window);
    return 2;
}

CVWnd* CVUIColonCurvePath3D::RelatedWnd()
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
    auto* root = dynamic_cast<CVView*>(GetRoot());
    return relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
}

int CVUIColonCurvePath3D::DClick(unsigned int flags, CPoint point)
{
    if (!IsActive())
        return 0;
    POINT p = point;
    (void)flags;
    // This is a fresh hit test, so a double click also updates m_hitPart.
    return HitTest(&p) != kHitNone ? 2 : 0;
}

void CVUIColonCurvePath3D::RebuildFrom(_COLON_PATH_INFO& info, const CVMatrix4D& toView)
{
    CVCurve* points = info.GetCurve();
    if (points == nullptr)
        return;
    std::vector<CVPoint3D<double>> mapped;
    for (int i = 0; i < points->GetNumPoint(); ++i)
        mapped.push_back(colonview::Map(toView, points->GetPointAt(i)));
    // The mapping is finished before the lock is taken, so the lock is held only while the curve
    // is refilled.
    CSingleLock hold(&m_lock, TRUE);
    m_curve.Reset();
    for (const CVPoint3D<double>& p : mapped)
        m_curve.AddPoint(p);
    m_curve.MakeSamplePoint(kSampleSpacing);
    // 4 is the top of the range HitTest accepts for editing, so a rebuilt path can be hit on its
    // points and its line.
    m_curveMode = 4;
}

void CVUIColonCurvePath3D::SetPathInfo(_COLON_PATH_INFO* info)
{
    CVUIColonPathBase::SetPathInfo(info);
    IVParameter* params = Params();
    if (info == nullptr || params == nullptr)
        return;
    m_visible = info->shown;
    m_deleted = info->deleted;
    m_enabled = 1;
    // The colour is set here; UpdateData refreshes visibility and deletion but not the colour.
    m_curveColour = info->colour;
    CVMatrix4D toView;
    params->GetParam(coloncurvepath::Id(corbant::kViewing3DMatrix), &toView, nullptr);
    RebuildFrom(*info, toView);
}

// Reads this path's record again and answers 1 when the points were rebuilt. Visibility and
// deletion are taken over even when the echo check then leaves the points alone. A record without
// a curve changes nothing.
int CVUIColonCurvePath3D::UpdateData(unsigned int triggerId)
{
    IVParameter* params = Params();
    if (params == nullptr)
        return 0;
    CVMatrix4D toView;
    params->GetParam(coloncurvepath::Id(corbant::kViewing3DMatrix), &toView, nullptr);
    _COLON_PATH_INFO info;
    // The id goes in before the read, so that the request names the path it wants.
    info.pathId = m_id;
    params->GetParam(coloncurvepath::Id(corbant::kColonPath), &info, nullptr);
    if (info.GetCurve() == nullptr)
        return 0;
    m_visible = info.shown;
    m_deleted = info.deleted;
    // The unit's echo of this path's own edit keeps the points shown (a snapped point stays).
    if (triggerId == corbant::kColonPath && CVParamIDGen::FetchFUName(info.sourceId) == L"VR")
        return 0;
    RebuildFrom(info, toView);
    return 1;
}

// Sends either the whole path or one point. An index outside the curve, such as -1, maps all
// points back to volume coordinates and sends a full record; a valid index sends that point alone,
// snapped to the lumen centre when one is near. Nothing is sent without parameters or a path set.
int CVUIColonCurvePath3D::SetParamCurve(int index)
{
    IVParameter* params = Params();
    CVUIColonMultiPath3D* set = PathSet();
    if (params == nullptr || set == nullptr)
        return 0;
    CVMatrix4D toView;
    const auto matrixId = CVParamIDGen::GenID(CString(), 0, corbant::kViewing3DMatrix, GetComponentID());
    params->GetParam(matrixId, &toView, nullptr);
    const CVMatrix4D toVolume = toView.Inverse();
    if (index < 0 || index >= m_curve.GetNumPoint()) {
        _COLON_PATH_INFO info;
        info.pathId = m_id;
        info.groupId = m_groupId;
        info.links = m_links;
        // UpdateData looks for this VR source name to recognise the record when it comes back.
        info.sourceId = CVParamIDGen::GenID(CString(L"VR"), 0, 0, 0);
        auto* points = new CVCurve();
        for (int i = 0; i < m_curve.GetNumPoint(); ++i)
            points->AddPoint(colonview::Map(toVolume, m_curve.GetPointAt(i)));
        info.SetCurve(points);
        params->SetParam(coloncurvepath::Id(corbant::kColonPath), &info, nullptr);
        return 1;
    }
    const CVPoint3D<double> p = m_curve.GetPointAt(index);
    CVPoint3D<double> v = colonview::Map(toVolume, p);
    CVPoint3D<double> centre;
    if (set->FindLumenCenter(CPoint(static_cast<int>(p.x), static_cast<int>(p.y)), centre) != 0) {
        const CVPoint3D<double> q = colonview::Map(toView, centre);
        // The test is a box on screen, 3 pixels each way. A point at (100, 100) snaps to a centre
        // at (102.5, 98), while a centre at (104, 100) leaves it where it is. After a snap the
        // centre's own volume coordinates are sent, with no round trip through the matrix.
        if (std::abs(q.x - p.x) <= 3.0 && std::abs(q.y - p.y) <= 3.0) {
            CSingleLock hold(&m_lock, TRUE);
            m_curve.ModifyPoint(index, q);
            m_curve.MakeSamplePoint(kSampleSpacing);
            v = centre;
        }
    }
    SendPoint(corbant::kColonPointMoved, v, index);
    return 1;
}

CPoint CVUIColonCurvePath3D::GetStartPoint()
{
    if (m_curve.GetNumPoint() == 0)
        return CPoint(0, 0);
    const CVPoint3D<double> p = m_curve.GetPointAt(0);
    return CPoint(static_cast<int>(p.x), static_cast<int>(p.y));
}

CPoint CVUIColonCurvePath3D::GetEndPoint()
{
    const int n = m_curve.GetNumPoint();
    if (n == 0)
        return CPoint(0, 0);
    const CVPoint3D<double> p = m_curve.GetPointAt(n - 1);
    return CPoint(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Both ends are refused, so a path of two points cannot be cut. The point itself stays: with n = 5
// and pointIndex 2, side 0 drops points 0 and 1 and makes it the new start, another side drops 3
// and 4 and makes it the new end. Only the displayed curve changes; nothing is sent from here.
int CVUIColonCurvePath3D::CutPath(int side, int pointIndex)
{
    const int n = m_curve.GetNumPoint();
    if (pointIndex <= 0 || pointIndex >= n - 1)
        return 0;
    if (side == 0)
        m_curve.DeletePoints(0, pointIndex - 1);
    else
        m_curve.DeletePoints(pointIndex + 1, n - 1);
    m_curve.MakeSamplePoint(kSampleSpacing);
    m_hitPart = kHitNone;
    return 2;
}

void CVUIColonCurvePath3D::UpdateMouseCursor()
{
    CVWnd* window = RelatedWnd();
    if (window == nullptr)
        return;
    WORD cursor = 0;
    switch (m_hitPart) {
    case kHitDrawing: cursor = 325; break;
    case kHitCentre: cursor = 319; break;
    case kHitPoint: cursor = 317; break;
    case kHitLine: cursor = m_action == 12927 ? 7046 : m_action == 12918 ? 319 : 318; break;
    // Off the path only action 12927 picks a cursor; 0 leaves the window's cursor as it is.
    default: cursor = m_action == 12927 ? 7046 : 0; break;
    }
    if (cursor == 0)
        return;
    if (auto* root = dynamic_cast<CVView*>(GetRoot()))
        root->SetCursorFlag(1);
    window->ChangeMouseCursor(cursor, GetLibraryModuleUI2());
}

std::vector<POINT> CVUIColonCurvePath3D::CurvePoints()
{
    // The sparse points but the last (the curve does not answer it), then the last control point.
    std::vector<POINT> line;
    const int sparse = m_curve.GetSparsePointCount();
    for (int i = 0; i + 1 < sparse; ++i) {
        const CVPoint3D<double> p = m_curve.GetSparsePointAt(i);
        line.push_back({static_cast<LONG>(p.x), static_cast<LONG>(p.y)});
    }
    // With fewer than two control points nothing is added here, and the drawing methods refuse a
    // list shorter than two.
    if (m_curve.GetNumPoint() >= 2) {
        const CVPoint3D<double> p = m_curve.GetPointAt(m_curve.GetNumPoint() - 1);
        line.push_back({static_cast<LONG>(p.x), static_cast<LONG>(p.y)});
    }
    return line;
}

void CVUIColonCurvePath3D::DrawBackWhiteLine(CDC* dc)
{
    const std::vector<POINT> line = CurvePoints();
    if (line.size() < 2)
        return;
    // The product is truncated before it is tripled: 2.5 gives a main pen of 2 and a halo of 6, so
    // 2 pixels of white show on either side.
    CPen halo(m_penStyle, 3 * static_cast<int>(m_lineWidth * m_zoom), coloncurvepath::kWhite);
    const CSelectedObject penScope(dc->GetSafeHdc(), halo.GetSafeHandle());
    dc->Polyline(line.data(), static_cast<int>(line.size()));
}

void CVUIColonCurvePath3D::DrawCurvePoints(CDC* dc, CPen& main, CPen& dotted)
{
    const std::vector<POINT> line = CurvePoints();
    const int m = static_cast<int>(line.size());
    // Draws the points from and to inclusive. Polyline takes a count, hence the + 1, and a run of
    // one point is skipped.
    const auto run = [&](int from, int to, CPen& pen) {
        if (to <= from)
            return;
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        dc->Polyline(line.data() + from, to - from + 1);
    };
    if (m < 2)
        return;
    if (m_action == 12919 && m_hitPart == kHitPoint && m_selected >= 0) {
        // Cut preview: the part a cut would remove is dotted.
        const int k = std::clamp(m_selected * m_curve.GetDense(), 0, m - 1);
        const bool keepFirst = k > m / 2;
        run(0, k, keepFirst ? main : dotted);
        run(k, m - 1, keepFirst ? dotted : main);
        return;
    }
    run(0, m - 1, main);
}

void CVUIColonCurvePath3D::DrawMarks(CDC* dc)
{
    CVUIColonMultiPath3D* set = PathSet();
    const int n = m_curve.GetNumPoint();
    const auto mark = [&](int i) {
        const CVPoint3D<double> p = m_curve.GetPointAt(i);
        // A 4 by 4 square round the point: (100, 50) fills 98 to 101 across and 48 to 51 down.
        dc->FillSolidRect(static_cast<int>(p.x) - 2, static_cast<int>(p.y) - 2, 4, 4, coloncurvepath::kWhite);
    };
    if (m_hitPart != kHitNone && (m_action == 12916 || m_action == 12919)) {
        for (int i = 0; i < n; ++i)
            mark(i);
        return;
    }
    const bool endsMarked = m_action == 12917 || m_action == 12922 || m_action == 12923 || m_action == 12924;
    if (set != nullptr && set->GetStatus() != 0 && endsMarked && n >= 2) {
        mark(0);
        mark(n - 1);
    }
}

int CVUIColonCurvePath3D::Draw(CDC* dc)
{
    auto* root = dynamic_cast<CVView*>(GetRoot());
    CVUIColonMultiPath3D* set = PathSet();
    if (dc == nullptr || m_visible == 0 || m_deleted != 0 || set == nullptr ||
        (root != nullptr && root->GetBatchMode() != 0) || m_curve.GetSparsePointCount() == 0)
        return 0;
    // Transparent mode keeps the gaps of the dotted pen unpainted. It is set after the early
    // return, so the old mode is restored on the one path that changes it.
    const int mode = dc->SetBkMode(TRANSPARENT);
    const int width = static_cast<int>(m_lineWidth * m_zoom);
    CPen main(m_penStyle, width, m_curveColour);
    // Width 1 whatever the zoom, since GDI draws wider pens of this style solid.
    CPen dotted(PS_DOT, 1, m_curveColour);
    CPen cyan(m_penStyle, width, coloncurvepath::kCyan);
    CPen* pen = &main;
    const int g = m_groupId;
    // Cyan is used while the set's status is 0 or the path's group is 0. In the selected group,
    // status 5 dots the selected path; otherwise action 12918 puts a halo behind the line. Another
    // group above 0 gets the halo unless a point is hit, and a negative one outside the selection
    // gets the plain pen.
    if (set->GetStatus() == 0 || g == 0) {
        pen = &cyan;
    } else if (g == set->GetSelectedPathGroupID()) {
        if (set->GetStatus() == 5 && set->GetSelectedPathID() == m_id) {
            pen = &dotted;
        } else if (m_action == 12918) {
            DrawBackWhiteLine(dc);
        }
    } else if (g > 0 && m_hitPart != kHitPoint) {
        DrawBackWhiteLine(dc);
    }
    // The order matters: the halo is already down, the curve goes over it and the marks go on top.
    DrawCurvePoints(dc, *pen, dotted);
    DrawMarks(dc);
    dc->SetBkMode(mode);
    return 2;
}

int CVUIColonCurvePath3D::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    IVParameter* params = Params();
    if (params == nullptr)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    switch (id) {
    case corbant::kActionGroupColon:
        // Called for its side effect on m_action, which Draw reads; the answer is 2 whether or not
        // the action is one of the path's.
        IsValidToolAttribute();
        return 2;
    case corbant::kColonUnitNotice:
        return 2;
    case corbant::kColonPath: {
        // The id alone does not tell which path changed, so the last changed one is read and the
        // other paths ignore the notice.
        int last = -1;
        params->GetParam(coloncurvepath::Id(corbant::kColonPathLastChanged), &last, nullptr);
        if (last != m_id)
            return 0;
        UpdateData(corbant::kColonPath);
        return 2;
    }
    case corbant::kColonPointInserted: case corbant::kColonPointMoved: case corbant::kColonPathRefresh: case corbant::kColonPathsUpdated:
    case corbant::kViewing3DRotation: case corbant::kViewing3DOrientationPreset: case corbant::kViewing3DZoom:
    case corbant::kViewing3DPan: case corbant::kViewing3DRotateAxis: case corbant::kViewing3DZoomAbsolute:
    case corbant::kViewing3DPanAbsolute: case corbant::kVolumeNoticeReset:
        // The notice's own id is passed on, so the echo check does not apply and the points are
        // rebuilt.
        UpdateData(id);
        return 2;
    default:
        return 0;
    }
}
