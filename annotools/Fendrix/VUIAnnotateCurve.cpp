/*
 * Keeps a clicked curve on screen in step with its stored record and turns mouse input into
 * changes of both. The points in m_curve are screen positions; the manager converts them whenever
 * a record is made or read back. Base class calls do the picking and dragging, and their result
 * codes are translated here before they go back to the caller. Edits finished by the mouse or the
 * style menu end in SetParamAnnotate, which writes the record. Drawing works from the sampled
 * points, so code that changes m_curve directly has to rebuild the samples before the next paint.
 */
#include "Fendrix/VUIAnnotateCurve.h"

#include "Fendrix/ShapePaint.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "Fendrix/VUIAnnotatePopupMenu.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "Fendrix/FendrixEntry.h"
#include "ui/GdiConst.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"
#include "api/config/OptionIds.h"

#include <cmath>
#include <utility>
#include <vector>

namespace vuiannotatecurve {

// The fraction is cut off before the offset is added, so (10.7, 4.2) with offset 1 gives (11, 5).
// Offset 1 places the shadow and offset 0 the line itself.
POINT Shifted(const CVPoint3D<double>& p, int offset)
{
    return POINT{static_cast<LONG>(p.x) + offset, static_cast<LONG>(p.y) + offset};
}

} // namespace vuiannotatecurve

// Replaces the target's points rather than appending to them. Only the defined points go across,
// not the samples interpolated between them.
void CVUIAnnotateCurve::CopyPoints(const CVCurve& from, CVCurve& to)
{
    to.Reset();
    for (int i = 0; i < from.GetNumPoint(); ++i)
        to.AddPoint(from.GetPointAt(i));
}

// A null manager is accepted: the curve then has no parent view and keeps its default line, ratio
// and calibration flag. The mode is assigned after the base Reset, so the value set here is the
// one that stands.
CVUIAnnotateCurve::CVUIAnnotateCurve(CVUIAnnotateManager* manager, int id)
    : CVUICurve(manager != nullptr ? manager->GetParentView() : nullptr), m_manager(manager)
{
    m_id = id;
    m_type = annotatekind::kAnnotationCurve;
    m_multiSelected = 0;
    m_fill.applicable = 0;
    m_font.applicable = 1;
    m_textBox.applicable = 1;
    m_editable = 0;
    m_showControlPoints = 0;
    CVUICurve::Show(1);
    CVUICurve::Reset();
    m_curveMode = kModeEditable;
    m_status = m_curveMode;
    if (m_manager != nullptr) {
        // The option is read into a copy, so m_line changes only when the manager reports that it
        // found one.
        _ANNOTATE_PROPERTY_LINE line = m_line;
        if (m_manager->GetOptionProperty(corbant::kOptionAnnotationLine2D, &line) != 0)
            m_line = line;
        m_ratio = m_manager->GetMoniterRatio();
        m_caliFlag = m_manager->InitializeUSCalibration();
    }
}

CVUIAnnotateCurve::~CVUIAnnotateCurve() = default;

// CopyThis makes its copy through this, so a derived curve overrides it to be copied as its own
// type. The new object is not yet a child of the manager; the caller has to add it.
CVUIAnnotateCurve* CVUIAnnotateCurve::MakeSibling(int id)
{
    return new CVUIAnnotateCurve(m_manager, id);
}

// ---- records ----

ANNOTATE_BASIC* CVUIAnnotateCurve::MakeRecord(const CVCurve& dataCurve)
{
    // Expects points already converted by the manager, not screen points. The caller takes
    // ownership of the record.
    auto* record = new ANNOTATE_ANNOTATION_CURVE();
    CopyPoints(dataCurve, record->curve);
    record->curveState = m_curveMode;
    record->headStyle = m_headStyle;
    return record;
}

// Returns false for a record of another type before anything is changed. The stored mode is taken
// over only on a refresh and only when it lies between kModeEditable and kModePlaced; otherwise
// the present mode stays.
bool CVUIAnnotateCurve::ReadRecord(const ANNOTATE_BASIC& basic, CVCurve& dataCurve, bool refresh)
{
    const auto* record = dynamic_cast<const ANNOTATE_ANNOTATION_CURVE*>(&basic);
    if (record == nullptr)
        return false;
    CopyPoints(record->curve, dataCurve);
    const int style = record->headStyle;
    // A style outside 100 to 103 falls back to kPlain, so a stored 0 or 250 shows no arrow head
    // instead of reaching the drawing code.
    m_headStyle = style >= kPlain && style <= kBoth ? style : kPlain;
    if (refresh && record->curveState >= kModeEditable && record->curveState <= kModePlaced)
        m_curveMode = record->curveState;
    return true;
}

// Builds a full record from the current points, converting them one by one. Without a manager
// there is no conversion and the record holds an empty curve. It takes no lock itself, so
// GetAnnotateInfo and CopyThis hold m_lock around it. The caller owns the result.
ANNOTATE_INFO* CVUIAnnotateCurve::MakeInfo()
{
    auto info = std::make_unique<ANNOTATE_INFO>();
    CVCurve data;
    if (m_manager != nullptr)
        for (int i = 0; i < m_curve.GetNumPoint(); ++i)
            data.AddPoint(m_manager->IP2VP(m_curve.GetPointAt(i)));
    info->record = MakeRecord(data);
    info->kind = m_type;
    info->id = m_id;
    GetProperty(&info->property);
    return info.release();
}

// Returns 2 when the record was taken and 0 when it was refused. The record is read into a local
// curve first, so a refusal leaves m_curve as it was.
int CVUIAnnotateCurve::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    if (info == nullptr || info->record == nullptr || m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    CVCurve data;
    if (!ReadRecord(*info->record, data, false))
        return 0;
    m_manager->VCurve2ICurve(data, m_curve);
    // A curve loaded this way starts placed, whatever mode the record holds, with no part hit and
    // no region outline.
    m_curveMode = kModePlaced;
    m_status = m_curveMode;
    m_hitPart = kHitNone;
    m_regionOutline = 0;
    SetProperty(&info->property);
    return 2;
}

// The two type outputs are filled even when info is null, so a caller can ask for the types alone.
void CVUIAnnotateCurve::GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info)
{
    type = m_type;
    graphicType = m_graphicType;
    if (info == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    CVParamAnnotate2D::TakeMadeRecord(info, MakeInfo());
}

CVUIAnnotate* CVUIAnnotateCurve::CopyThis(int id)
{
    if (m_manager == nullptr)
        return nullptr;
    // The deleter frees the record together with its info once the copy has read it, on every way
    // out of the method.
    std::unique_ptr<ANNOTATE_INFO, void (*)(ANNOTATE_INFO*)> info(nullptr, &CVParamAnnotate2D::ReleaseElement);
    {
        // The lock covers only the reading of this curve; it is released before the manager and
        // the copy are called.
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        info.reset(MakeInfo());
    }
    CVUIAnnotateCurve* copy = MakeSibling(id);
    // The copy has to be a child before SetParamAnnotate runs on it, because that method stores
    // nothing for an object without a parent.
    m_manager->AddComponent(copy);
    copy->SetPriority(0);
    copy->SetAnnotateInfo(info.get(), 0);
    copy->SetParamAnnotate(0);
    return copy;
}

// Writes the curve to the view's parameters. It returns 0 and stores nothing unless the root is a
// CVView and the manager, the parent and the view parameter all exist. A nonzero flag stores under
// the component whose popup menu was opened, zero under the manager's own component.
int CVUIAnnotateCurve::SetParamAnnotate(int flag)
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    if (view == nullptr || m_manager == nullptr || GetParent() == nullptr || m_manager->ViewParameter() == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The samples are rebuilt from the current points before the curve is converted, so what is
    // stored and what is drawn next both follow the latest edit.
    m_curve.MakeSamplePoint(1.0);
    CVCurve data;
    m_manager->ICurve2VCurve(m_curve, data);
    auto info = std::make_unique<ANNOTATE_INFO>();
    info->record = MakeRecord(data);
    info->kind = m_type;
    info->id = m_id;
    GetProperty(&info->property);
    const int cell = flag != 0 ? view->GetPopupComponentID() : m_manager->GetComponentID();
    // Ownership of the info passes on with release, so it must not be used after this call.
    return m_manager->StoreElement(view, cell, info.release());
}

// Reads the object's own element back: the view's image moved under it.
int CVUIAnnotateCurve::UpdateImgData(int /*force*/)
{
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (params == nullptr)
        return 0;
    // The id and kind filled in here tell the query which element is wanted. The record it brings
    // back is freed by ReleaseRecord below, whether or not it could be used.
    ANNOTATE_INFO element;
    element.id = m_id;
    element.kind = m_type;
    const int index = m_manager->ImageIndex();
    int result = 0;
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kAnnotate2DElement, index), &element, nullptr) >
            0 &&
        element.record != nullptr) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        CVCurve data;
        // Refresh is true here, so the stored mode is taken over too, unlike in SetAnnotateInfo.
        if (ReadRecord(*element.record, data, true)) {
            m_manager->VCurve2ICurve(data, m_curve);
            m_status = m_curveMode;
            result = 2;
        }
    }
    CVParamAnnotate2D::ReleaseRecord(&element);
    return result;
}

// Returns 2 even when nothing could be stored.
int CVUIAnnotateCurve::UpdateVolData()
{
    SetParamAnnotate(0);
    return 2;
}

void CVUIAnnotateCurve::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                        const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    // The base applies the new properties first, since SetParamAnnotate stores whatever is current
    // at that moment.
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    SetParamAnnotate(0);
}

// ---- selection ----

int CVUIAnnotateCurve::IsRemovable()
{
    // A multi-selected curve is removable in any mode; a single one only when it is past drawing
    // and the mouse has hit a part of it.
    return (m_curveMode > kModeDrawing && m_hitPart != kHitNone) || m_multiSelected != 0 ? 1 : 0;
}

// Tests the defined points only, so a curve counts as inside even if the line between two points
// bulges out of the rectangle. PtInRect leaves out the right and bottom edges: with right at 100,
// a point at x = 100 is outside. One point outside is enough to fail.
int CVUIAnnotateCurve::IsThisInRect(CRect rect)
{
    if (m_curveMode <= kModeDrawing || m_curve.GetNumPoint() == 0)
        return 0;
    for (int i = 0; i < m_curve.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = m_curve.GetPointAt(i);
        if (!rect.PtInRect(CPoint(static_cast<int>(p.x), static_cast<int>(p.y))))
            return 0;
    }
    return 1;
}

// Answers only for a multi-selected curve. The base hit test is called by name to bypass the
// selection tool check in this class's own HitTest.
int CVUIAnnotateCurve::HitTestThis(CPoint point)
{
    POINT p{point.x, point.y};
    return m_multiSelected != 0 && CVUICurve::HitTest(&p) != kHitNone ? 4 : 0;
}

// Selecting forces the curve into placed mode; clearing the flag leaves the mode alone.
int CVUIAnnotateCurve::SetMultiSelected(int flag)
{
    m_multiSelected = flag;
    if (flag != 0)
        m_curveMode = m_status = kModePlaced;
    return 0;
}

// The offset is subtracted: an offset of (5, -3) moves the points by (-5, 3). The samples are
// rebuilt because drawing reads them, but the new position is not stored here.
int CVUIAnnotateCurve::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0)
        return 0;
    m_curve.Move(-offset.x, -offset.y, 0);
    m_curve.MakeSamplePoint(1.0);
    return 2;
}

// Status 4 asks for placed and 5 for editable. The result is 1 after a change and also for any
// other status, and 0 while the curve is still being drawn or already has the mode asked for.
int CVUIAnnotateCurve::ChangeStatusOnly(int status)
{
    if (m_curveMode <= kModeDrawing)
        return 0;
    const int target = status == 4 ? kModePlaced : status == 5 ? kModeEditable : 0;
    if (target == 0)
        return 1;
    if (m_curveMode == target)
        return 0;
    m_curveMode = m_status = target;
    return 1;
}

// Translates the part under the mouse into the caller's codes: 4 for the centre, 3 for a point, 5
// for the line, 0 for no hit or a curve not yet finished.
int CVUIAnnotateCurve::IsSelected()
{
    if (m_curveMode != kModeEditable && m_curveMode != kModePlaced)
        return 0;
    return m_hitPart == kHitCentre ? 4 : m_hitPart == kHitPoint ? 3 : m_hitPart == kHitLine ? 5 : 0;
}

int CVUIAnnotateCurve::UnSelectAll()
{
    m_multiSelected = 0;
    return CVUICurve::UnSelectAll();
}

int CVUIAnnotateCurve::Reset()
{
    return CVUICurve::Reset();
}

// ---- mouse ----

void CVUIAnnotateCurve::FetchCalibration(const POINT& point)
{
    // Fills the units, scales and region rectangle for the given position. Draw uses the rectangle
    // for the region outline.
    if (m_caliFlag != 0 && m_manager != nullptr)
        m_manager->GetCaliInfo(CPoint(point.x, point.y), m_unitX, m_unitY, m_scaleX, m_scaleY, m_caliRect);
}

int CVUIAnnotateCurve::Select(POINT* point)
{
    if (m_enabled == 0 || point == nullptr || m_curveMode == 0)
        return 0;
    const int result = CVUICurve::Select(point);
    // The base works on m_curveMode, so m_status is brought level after the call. A base result of
    // 5 is reported to the caller as 0.
    m_status = m_curveMode;
    if (result == 4 || result == 12)
        FetchCalibration(*point);
    return result == 5 ? 0 : result;
}

int CVUIAnnotateCurve::HitTest(POINT* point)
{
    // A placed curve is picked only with the selection tool.
    if (m_curveMode != kModeDrawing && m_manager != nullptr && m_manager->IsSelectStatus() == 0)
        return m_hitPart = kHitNone;
    return CVUICurve::HitTest(point);
}

// While drawing, the press goes to the base and any result above 1 becomes 2. Afterwards a drag
// starts only with the left button on a part that was hit.
int CVUIAnnotateCurve::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr)
        return 0;
    if (m_curveMode == kModeDrawing)
        return CVUICurve::StartDragging(flags, point) > 1 ? 2 : 0;
    if ((flags & MK_LBUTTON) == 0 || m_hitPart == kHitNone)
        return 0;
    // With Ctrl held the press changes the selection and starts no drag. The status is handed over
    // as a local copy, so m_status itself stays unchanged.
    if ((flags & MK_CONTROL) != 0) {
        int status = m_status;
        m_manager->SelectByPress(flags, m_id, m_multiSelected, status);
        return 2;
    }
    if (m_multiSelected == 0)
        m_manager->ConfirmModifyStatus(m_id);
    m_showControlPoints = 1;
    CVUICurve::StartDragging(flags, point);
    return 2;
}

int CVUIAnnotateCurve::Dragging(unsigned int flags, POINT* point)
{
    // The base moves first, so the tests below see the mode and hit part it leaves. With no left
    // button down, the control points appear and vanish with the hit; during a drag they stay as
    // StartDragging set them.
    const int result = CVUICurve::Dragging(flags, point);
    if (m_curveMode == kModeDrawing && point != nullptr && (flags & MK_LBUTTON) == 0)
        FetchCalibration(*point);
    if ((flags & MK_LBUTTON) == 0)
        m_showControlPoints = m_hitPart != kHitNone ? 1 : 0;
    return result == 14 || result == 15 ? 2 : result;
}

// Shared end of every finished edit: the mode is copied to the status, the record is written, and
// the caller's own code is returned even if storing failed.
int CVUIAnnotateCurve::StoreAfter(int result)
{
    m_status = m_curveMode;
    SetParamAnnotate(0);
    return result;
}

int CVUIAnnotateCurve::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    const bool drawing = m_curveMode == kModeDrawing;
    // A right click opens the style menu only on a finished curve; during drawing it goes on to
    // the base.
    if ((flags & MK_RBUTTON) != 0 && !drawing) {
        if (m_hitPart == kHitNone || m_hitPart == kHitDrawing)
            return 0;
        return ShowStyleMenu();
    }
    const int result = CVUICurve::EndDragging(flags, point);
    // Result 8 ends the drawing. With fewer than two points there is no line to keep, so 100 is
    // returned and nothing is stored.
    if (result == 8) {
        m_regionOutline = 0;
        if (m_curve.GetNumPoint() < 2)
            return 100;
        return StoreAfter(2);
    }
    if (result == 14 || result == 15)
        return StoreAfter(2);
    return result;
}

int CVUIAnnotateCurve::DClick(unsigned int flags, CPoint point)
{
    // Read before the base call, so the answer depends on the mode the curve had when the double
    // click arrived. For a finished curve the base result is ignored and only a hit counts.
    const bool drawing = m_curveMode == kModeDrawing;
    const int result = CVUICurve::DClick(flags, point);
    if (drawing) {
        if (result == 9)
            return 101;
        if (result == 7) {
            m_regionOutline = 0;
            return StoreAfter(2);
        }
        return result;
    }
    return m_hitPart != kHitNone ? 100 : 0;
}

// Handles the style menu's commands and returns 0 for ids it does not know. A known style returns
// 2 even when this curve did not open the menu.
int CVUIAnnotateCurve::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (id == 10800)
        return 2;
    int style = 0;
    switch (id) {
    case corbant::kAnnotateLineEndPlain:
        style = kPlain;
        break;
    case corbant::kAnnotateLineEndStart:
        style = kStart;
        break;
    case corbant::kAnnotateLineEndEnd:
        style = kEnd;
        break;
    case corbant::kAnnotateLineEndBoth:
        style = kBoth;
        break;
    default:
        return 0;
    }
    // Only the curve whose menu was opened takes the style.
    if (m_popupMenuOwner != 0) {
        m_headStyle = style;
        // Clearing the mark keeps a later command, meant for another curve's menu, from changing
        // this one.
        m_popupMenuOwner = 0;
        SetParamAnnotate(0);
    }
    return 2;
}

// ---- the style menu ----

CString CVUIAnnotateCurve::StyleItemText(int item, int style)
{
    // The texts, the styles and the command ids in MakeStyleMenu are matched by position, so all
    // three must keep the same order. With style kBoth, item 2 gets the check mark and the others
    // two spaces.
    static const wchar_t* const kTexts[] = {L"Start (\u2190)", L"End (\u2192)", L"Both (\u2194)", L"default (\u2500)"};
    static const int kStyles[] = {kStart, kEnd, kBoth, kPlain};
    if (item < 0 || item > 3)
        return CString();
    CString text = style == kStyles[item] ? CString(L"\u221A ") : CString(L"  ");
    text += kTexts[item];
    return text;
}

HMENU CVUIAnnotateCurve::MakeStyleMenu(int style)
{
    // The current style is marked inside the item text, not by the menu's check state, so the menu
    // has to be built anew each time it opens.
    HMENU styles = ::CreatePopupMenu();
    const UINT ids[] = {kMenuStart, kMenuEnd, kMenuBoth, kMenuPlain};
    for (int i = 0; i < 4; ++i)
        ::AppendMenuW(styles, MF_STRING, ids[i], StyleItemText(i, style).GetString());
    return styles;
}

int CVUIAnnotateCurve::ShowStyleMenu()
{
    auto* root = m_manager != nullptr ? dynamic_cast<CVView*>(m_manager->GetParentView()->GetRoot()) : nullptr;
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    if (window == nullptr)
        return 0;
    // The style popup is built only after these checks have passed; once inserted with MF_POPUP it
    // belongs to this menu and is destroyed along with it.
    fendrixpopup::OwnedMenu menu(fendrixpopup::LoadAnnotateMenu());
    HMENU popup = menu.Get() != nullptr ? ::GetSubMenu(menu.Get(), 0) : nullptr;
    if (popup == nullptr)
        return 0;
    ::InsertMenuW(popup, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(MakeStyleMenu(m_headStyle)),
                  L"Line End Style (Arrow)");
    ::InsertMenuW(popup, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    // The choice arrives as a command to the window, not as a result of TrackPopupMenu. The owner
    // marks, component id and selected index must therefore be set before the menu is shown, so
    // that Update can tell whose menu it was.
    SetPopupMenuOwner();
    root->SetPopupComponentID(m_manager->GetComponentID());
    m_manager->SetPopupMenuOwner();
    m_manager->SetSelectedIndex(m_id);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window->GetSafeHwnd(), nullptr);
    return 2;
}

// ---- drawing ----

bool CVUIAnnotateCurve::HeadCorners(const CVPoint3D<double>& from, const CVPoint3D<double>& tip, int length,
                                    POINT* corners)
{
    // The head is a triangle whose base lies length behind the tip and is length wide. From (60,
    // 50) to the tip (100, 50) with length 10, the unit vector is (-1, 0), the base centre (90,
    // 50) and the corners (100, 50), (90, 45) and (90, 55).
    double dx = from.x - tip.x;
    double dy = from.y - tip.y;
    const double size = std::hypot(dx, dy);
    // Also prevents a division by zero when both points coincide. The corners are left unset, so
    // the caller must check the result.
    if (size < 1.0)
        return false;
    dx /= size;
    dy /= size;
    const double bx = tip.x + length * dx;
    const double by = tip.y + length * dy;
    // d x (0, 0, -1) = (-dy, dx).
    const double nx = -dy;
    const double ny = dx;
    corners[0] = POINT{static_cast<LONG>(tip.x), static_cast<LONG>(tip.y)};
    corners[1] = POINT{static_cast<LONG>(bx + nx * length / 2), static_cast<LONG>(by + ny * length / 2)};
    corners[2] = POINT{static_cast<LONG>(bx - nx * length / 2), static_cast<LONG>(by - ny * length / 2)};
    return true;
}

void CVUIAnnotateCurve::DrawHeads(CDC* dc)
{
    const int count = m_curve.GetNumPoint();
    const int drawn = m_curve.GetSparsePointCount();
    // Index 2 and index drawn - 3 are read below, so three samples are the least that keep both in
    // range.
    if (count < 2 || drawn < 3 || m_headStyle == kPlain)
        return;
    // Only the fixed part grows with the ratio: a width of 2 at ratio 1.5 gives 2 + 15 = 17.
    const int length = m_line.width + static_cast<int>(10 * m_ratio);
    std::vector<std::pair<CVPoint3D<double>, CVPoint3D<double>>> heads;
    if (m_headStyle == kStart || m_headStyle == kBoth)
        heads.emplace_back(m_curve.GetSparsePointAt(2), m_curve.GetPointAt(0));
    if (m_headStyle == kEnd || m_headStyle == kBoth)
        heads.emplace_back(m_curve.GetSparsePointAt(drawn - 3), m_curve.GetPointAt(count - 1));
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    for (const auto& head : heads) {
        POINT corners[3];
        if (!HeadCorners(head.first, head.second, length, corners))
            continue;
        // Colour is painted after black, so the shadow shows only as a rim one pixel to the right
        // and below.
        for (int offset = 1; offset >= 0; --offset) {
            POINT shadow[3];
            for (int i = 0; i < 3; ++i)
                shadow[i] = POINT{corners[i].x + offset, corners[i].y + offset};
            shapepaint::WithPen(dc, PS_SOLID, 1, RGB(0, 0, 0), true, RGB(0, 0, 0), [&] { dc->Polygon(shadow, 3); });
            shapepaint::WithPen(dc, PS_SOLID, 1, colour, true, colour, [&] { dc->Polygon(corners, 3); });
        }
    }
}

// The scaled width is cut to whole pixels: 3 at ratio 1.5 gives 4. A derived curve can override
// this to use another pen for both passes.
void CVUIAnnotateCurve::PassPen(int& style, int& width, COLORREF& colour) const
{
    style = m_line.style;
    width = static_cast<int>(m_line.width * m_ratio);
    colour = static_cast<COLORREF>(m_line.colour);
}

void CVUIAnnotateCurve::DrawPasses(CDC* dc, bool fill)
{
    // The last sample is left out and the last defined point put in its place, so the line ends
    // exactly where the arrow head has its tip. With five samples, samples 0 to 3 are used and
    // then that point.
    const int sparse = m_curve.GetSparsePointCount();
    std::vector<CVPoint3D<double>> points;
    for (int i = 0; i + 1 < sparse; ++i)
        points.push_back(m_curve.GetSparsePointAt(i));
    if (m_curve.GetNumPoint() >= 2)
        points.push_back(m_curve.GetPointAt(m_curve.GetNumPoint() - 1));
    if (points.size() < 2)
        return;
    int style = 0;
    int width = 1;
    COLORREF colour = 0;
    PassPen(style, width, colour);
    // The black shadow, one pixel right and down, has to come first so that the coloured line
    // covers it.
    for (int offset = 1; offset >= 0; --offset) {
        std::vector<POINT> line;
        for (const CVPoint3D<double>& p : points)
            line.push_back(vuiannotatecurve::Shifted(p, offset));
        // The fill belongs to the second pass: it lies over the shadow and under the line. Polygon
        // joins the last point to the first by itself, and the null pen keeps that closing edge
        // from showing.
        const bool filled = offset == 0 && fill;
        const COLORREF fillColour = static_cast<COLORREF>(m_fill.colour);
        if (filled)
            shapepaint::WithPen(dc, PS_NULL, 1, fillColour, true, fillColour,
                                [&] { dc->Polygon(line.data(), static_cast<int>(line.size())); });
        shapepaint::WithPen(dc, style, width, offset != 0 ? RGB(0, 0, 0) : colour, false, 0,
                            [&] { dc->Polyline(line.data(), static_cast<int>(line.size())); });
    }
}

// Returns 0 when there is nothing to paint. The heads come after the line so that they cover its
// ends. The region outline shows only until the drawing is finished or a record is loaded.
int CVUIAnnotateCurve::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || m_curve.GetNumPoint() < 1)
        return 0;
    DrawPasses(dc, false);
    DrawHeads(dc);
    if (m_showControlPoints != 0 && m_hitPart != kHitNone && m_manager != nullptr)
        for (int i = 0; i < m_curve.GetNumPoint(); ++i)
            m_manager->DrawModifyPoint(dc, m_curve.GetPointAt(i));
    if (m_regionOutline != 0 && m_caliFlag != 0 && m_manager != nullptr && !m_caliRect.IsRectEmpty())
        m_manager->DrawRegionLine(dc, m_caliRect);
    return 2;
}
