/*
 * Takes a line profile from the first press of the mouse to its stored record. A new line is drawn
 * straight into m_points with m_working kept equal, while an edit moves m_working alone until the
 * release copies it over. CalculateProfile reads m_points, so it has to run after that copy and
 * before the line is committed. The right button goes its own way: a press and release on the same
 * pixel opens the menu, and Update later carries out the command only for the line marked as the
 * menu's owner.
 */
#include "Fendrix/VUIMeasureProfile.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VDlgMeasureProfile.h"
#include "Fendrix/VROICellData.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "Fendrix/VUIAnnotatePopupMenu.h"
#include "Fendrix_MLSupport/FendrixTextIds.h"
#include "Fendrix_MLSupport/VFendrixMLSupport.h"
#include "Ylvane/XMsgBox.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/framework/IVParameter.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/Pen.h"
#include "ui/User.h"
#include "api/config/OptionIds.h"

#include <cmath>

namespace vuimeasureprofile {

using Point = CVPoint3D<double>;

bool SamePlace(const Point& a, const Point& b)
{
    // Exact comparison without a tolerance, so a drag that returns to where it began counts as no
    // move; z takes no part.
    return a.x == b.x && a.y == b.y;
}

} // namespace vuimeasureprofile

CVUIMeasureProfile::CVUIMeasureProfile(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureTool(manager, id, annotatekind::kProfile, 2, corbant::kOptionMeasurementHistogram, true)
{
    // The profile draws no text beside its line, the figures go to the dialog, so neither a font
    // nor a text box applies.
    m_font.applicable = 0;
    m_textBox.applicable = 0;
    // The base constructor cannot reach this class's override, so the profile's own fields get
    // their starting values here.
    CVUIMeasureProfile::Reset();
}

CVUIMeasureProfile::~CVUIMeasureProfile() = default;

std::unique_ptr<CVUIMeasureTool> CVUIMeasureProfile::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureProfile>(m_manager, id);
}

ANNOTATE_BASIC* CVUIMeasureProfile::MakeRecord(const std::vector<Point>& points, const Point* /*box*/,
                                               const CString& /*text*/, int status)
{
    auto* record = new ANNOTATE_MEASURE_PROFILE();
    record->p[0] = points[0];
    record->p[1] = points[1];
    // Being selected is a passing state: a selected line is recorded as done, any other status as
    // it is.
    record->status = status == kSelected ? kDone : status;
    return record;
}

bool CVUIMeasureProfile::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2],
                                    CString& text)
{
    // The cast gives null for a null record as well as for one of another kind, so both are
    // refused before the outputs are touched.
    const auto* profile = dynamic_cast<const ANNOTATE_MEASURE_PROFILE*>(record);
    if (profile == nullptr)
        return false;
    points = {profile->p[0], profile->p[1]};
    // A profile has neither box nor text; clearing them keeps the caller from reading values left
    // by an earlier record.
    box[0] = box[1] = Point(0, 0, 0);
    text.Empty();
    return true;
}

int CVUIMeasureProfile::SelectionCode(int hit) const
{
    if (hit == kHitStart || hit == kHitEnd)
        return 3;
    return hit == kHitLine ? 4 : 0;
}

int CVUIMeasureProfile::Reset()
{
    CVUIMeasureTool::Reset();
    m_distance.Empty();
    m_startText.Empty();
    m_endText.Empty();
    // Placeholder figures until the first calculation; the count of 0 tells that no sample stands
    // behind them.
    m_stats = Statistics{-1000, 1000, 200, 0};
    m_selected = -1;
    m_popupMenuOwner = 0;
    m_rightX = m_rightY = -1;
    return 2;
}

void CVUIMeasureProfile::UpdateAnnotateValue()
{
    CalculateProfile(1);
}

int CVUIMeasureProfile::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew || vuimeasureprofile::SamePlace(m_points[0], m_points[1]))
        return 0;
    // The ends come before the line, whose own test would otherwise claim them, and the start wins
    // where both are in reach. The bounds are strict: at ratio 1 an offset of 9 pixels hits and
    // one of 10 misses.
    const int t = static_cast<int>(10 * m_ratio);
    for (int end = 0; end < 2; ++end)
        if (std::fabs(point->x - m_points[static_cast<size_t>(end)].x) < t &&
            std::fabs(point->y - m_points[static_cast<size_t>(end)].y) < t)
            return end == 0 ? kHitStart : kHitEnd;
    const Point ends[2] = {m_points[0], m_points[1]};
    return m_manager != nullptr && m_manager->HitTestLine(*point, ends) != 0 ? kHitLine : 0;
}

// ---- mouse ----

int CVUIMeasureProfile::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr)
        return 0;
    // A right press is only remembered for the comparison in EndDragging; it never reaches the
    // base class, so it starts no drag.
    if ((flags & MK_RBUTTON) != 0) {
        m_rightX = point->x;
        m_rightY = point->y;
        m_hitCode = HitTest(point);
        return 1;
    }
    if ((flags & MK_LBUTTON) != 0) {
        m_rightX = m_rightY = -1;
    }
    return CVUIMeasureTool::StartDragging(flags, point);
}

int CVUIMeasureProfile::BeginCreate(const POINT& point)
{
    const Point at(point.x, point.y, 0);
    m_points = m_working = {at, at};
    m_status = kCreating;
    m_hitCode = kHitCreating;
    LookUpRegion(at);
    return 2;
}

int CVUIMeasureProfile::MoveWhileCreating(unsigned int flags, const POINT& point)
{
    // Without the left button the line keeps its end and only the hit code follows the pointer.
    if ((flags & MK_LBUTTON) == 0) {
        POINT at = point;
        m_hitCode = SelectStatus() != 0 ? HitTest(&at) : 0;
        return 0;
    }
    m_points[1] = m_working[1] = Point(point.x, point.y, 0);
    UpdateVolData();
    return 2;
}

int CVUIMeasureProfile::EditDrag(const POINT& point)
{
    const Point at(point.x, point.y, 0);
    if (m_hitCode == kHitStart) {
        // Only the working copy moves. m_points keeps the old line until the release, which lets
        // DrawByStatus show both and EndDragging tell whether anything changed.
        m_working[0] = at;
    } else if (m_hitCode == kHitEnd) {
        m_working[1] = at;
    } else if (m_hitCode == kHitLine) {
        // The shift is taken from the previous pointer position, not from the press: from x 100 to
        // 103 both ends move by 3, then 103 becomes the new reference. Without that update the
        // next move would add the same 3 again.
        const double dx = point.x - m_lastX;
        const double dy = point.y - m_lastY;
        for (Point& p : m_working)
            p = Point(p.x + dx, p.y + dy, p.z);
        m_lastX = point.x;
        m_lastY = point.y;
    } else {
        return 2;
    }
    UpdateVolData();
    return 2;
}

int CVUIMeasureProfile::ReleaseWhileCreating(const POINT& point)
{
    m_points[1] = m_working[1] = Point(point.x, point.y, 0);
    // A click without a move leaves the line to be drawn again from the next press.
    if (vuimeasureprofile::SamePlace(m_points[0], m_points[1]))
        return 0;
    // The status changes before the calculation because the profile dialog is modal: a repaint
    // behind it already shows a finished line, and the commit waits until it is closed.
    m_status = kDone;
    m_hitCode = 0;
    CalculateProfile(1);
    return Commit();
}

int CVUIMeasureProfile::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    m_dragStarted = 0;
    if ((flags & MK_RBUTTON) != 0) {
        // Only a release on the very pixel of the press counts as a click; one pixel of movement
        // gives no menu.
        if (point->x == m_rightX && point->y == m_rightY && (m_status == kSelected || m_hitCode != 0)) {
            if (m_status == kCreating)
                return 100;
            return ShowMenu();
        }
        m_hitCode = HitTest(point);
        TakeWorkingPoints();
        return 0;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    if (m_status == kSelected) {
        // A click that moved nothing skips the calculation, and with it the dialog, but is still
        // committed.
        if (!vuimeasureprofile::SamePlace(m_working[0], m_points[0]) ||
            !vuimeasureprofile::SamePlace(m_working[1], m_points[1])) {
            m_points = m_working;
            // Asked for before the calculation, which can hold this call in the modal dialog.
            if (CVView* root = RootView())
                root->ReDrawView(-1);
            CalculateProfile(1);
        }
        return Commit();
    }
    return m_status == kCreating ? ReleaseWhileCreating(*point) : 0;
}

int CVUIMeasureProfile::ShowMenu()
{
    CWnd* window = m_manager != nullptr ? fendrixpopup::ViewWindowOf(*m_manager) : nullptr;
    fendrixpopup::OwnedMenu menu(fendrixpopup::LoadAnnotateMenu());
    if (window == nullptr || menu.Get() == nullptr)
        return 0;
    // The owner marks are set before the menu opens, since Update ignores a command for a line
    // that does not carry one.
    SetPopupMenuOwner();
    if (CVView* root = RootView())
        root->SetPopupComponentID(m_manager->GetComponentID());
    m_manager->SetPopupMenuOwner();
    m_manager->SetSelectedIndex(m_id);
    // The popup is part of the loaded menu, so that menu has to live until the tracking has ended.
    HMENU popup = ::GetSubMenu(menu.Get(), 0);
    ::InsertMenuW(popup, 0, MF_BYPOSITION | MF_STRING, kMenuViewInfo, L"View Info");
    ::InsertMenuW(popup, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(popup, MF_STRING, kMenuExport, CVFendrixMLSupport::GetString(fendrixtext::kTextExportToCsv));
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window->GetSafeHwnd(), nullptr);
    return 2;
}

int CVUIMeasureProfile::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    if (RootView() == nullptr || m_manager == nullptr || m_manager->ViewParameter() == nullptr)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    // Recalculates samples and texts without opening the dialog; a line not yet begun has nothing
    // to compute.
    if (id == 10800) {
        if (m_status != kNew)
            CalculateProfile(0);
        return 2;
    }
    if (id != corbant::kAnnotate2DToolValue && id != corbant::kAnnotateExportCSV)
        return 0;
    if (m_status > kSelected || GetPopupMenuOwner() == 0)
        return 2;
    // The mark is used up by the first command, so a later one from another line's menu is not
    // answered here too.
    m_popupMenuOwner = 0;
    if (m_hitCode == 0)
        return 2;
    if (id == corbant::kAnnotate2DToolValue) {
        // ExportProfile gives 0 when the user cancels, so only a failed write brings up the
        // message.
        CalculateProfile(1);
    } else if (ExportProfile() == -1) {
        CXMsgBox box(L"Failed to save.", 2, nullptr);
        box.DoModal();
    }
    return 2;
}

int CVUIMeasureProfile::SelectPoint(int index, int* value)
{
    // An index outside the samples takes the mark away and leaves the caller's value untouched.
    if (index < 0 || index >= static_cast<int>(m_samples.size())) {
        m_selected = -1;
        return 0;
    }
    m_selected = index;
    if (value != nullptr)
        *value = m_samples[static_cast<size_t>(index)].value;
    if (CVView* root = RootView())
        root->ReDrawView(-1);
    return 1;
}
