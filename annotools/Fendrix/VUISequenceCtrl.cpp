/*
 * Keeps a row of sequence boxes in step with the view's data unit and turns clicks on them into
 * display commands. Update passes a matching refresh notice to Reset, which sets the count, the
 * current index and the scroll position. Draw lays the boxes out and stores their rectangles in
 * m_boxes through DrawSeqText; Dragging and EndDragging test the pointer against those, so a box
 * can be hit only after it has been drawn. Clicks and both stepping methods end in
 * ChangeDataSequence. m_current is -1 for all images.
 */
#include "Fendrix/VUISequenceCtrl.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/ViewPropertyIds.h"
#include "api/config/DemographicFontInfo.h"
#include "api/config/OptionIds.h"
#include "api/config/VProperties.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VDisplay.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "ui/ClientDC.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <cstdlib>

namespace vuisequencectrl {

constexpr COLORREF kBoxColour = RGB(180, 180, 100);
constexpr unsigned short kBoxCursor = 317;
// Exclusive limit: a release 2 pixels from the press is a click, 3 pixels on either axis is not.
constexpr int kClickTolerance = 3;

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
}

IVLayoutManager* Layout()
{
    return static_cast<IVLayoutManager*>(GetViewerObjectUI1(corbant::kViewerLayoutManager));
}

IVPropertyManager* Properties()
{
    return static_cast<IVPropertyManager*>(GetViewerObjectUI1(corbant::kViewerPropertyManager));
}

CVDataUnit* DataUnitOf(CVView* view)
{
    IVRelationManager* relations = Relations();
    return relations != nullptr && view != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(view, 0)) : nullptr;
}

// Fewer than nine boxes take the wider font and row; more take half the font and half the view.
bool Few(unsigned int n)
{
    return n < 9;
}

// The face of the overlay font option (12120), "Tahoma" without the option set.
CString FaceName()
{
    IVPropertyManager* manager = Properties();
    CVProperties* options = manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
    _DEMOGRAPHIC_FONTINFO font;
    if (options == nullptr || options->GetProperty(corbant::kOptionOverlayFont, &font, nullptr) != 2 ||
        font.Face.IsEmpty())
        return L"Tahoma";
    return font.Face;
}

} // namespace vuisequencectrl

CVUISequenceCtrl::CVUISequenceCtrl() : CVUIComponent(0) {}

CVUISequenceCtrl::~CVUISequenceCtrl()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_boxes.clear();
}

// ---- reading the sequences ----

int CVUISequenceCtrl::Reset()
{
    IVLayoutManager* layout = vuisequencectrl::Layout();
    auto* view = dynamic_cast<CVView*>(GetRoot());
    if (layout == nullptr || view == nullptr || vuisequencectrl::Relations() == nullptr)
        return 0;
    CVDataUnit* unit = vuisequencectrl::DataUnitOf(view);
    if (unit == nullptr)
        return 0;
    const CString uid = unit->GetSequenceUID();
    const int count = unit->GetSequenceCount();
    const int index = unit->GetSequenceIndex(uid);
    const int stored = static_cast<int>(m_count);
    // The number of boxes is unchanged, so their rectangles stay and just the current index and
    // the scroll position are updated.
    if (count == stored || (count < 2 && stored < 2)) {
        const int before = m_current;
        m_current = index;
        const int last = m_firstShown + m_visibleCount - 1;
        // Scrolls when the current box is outside the window. With 5 visible from 2 the last is 6:
        // moving to 7 starts the window at 6, so the previous box stays in sight, while a jump to
        // 9 of 20 starts it at 9.
        if (m_current < m_firstShown || m_current > last)
            m_firstShown = m_current == count - 1 || m_current == last + 1 ? m_current - 1 : m_current;
        return m_current != before ? 1 : 0;
    }
    m_current = -1;
    CVDataInstanceInfo* first = unit->GetInstanceInfo(0U);
    CVDataSeriesInfo* series = first != nullptr ? first->GetParentSeries() : nullptr;
    CString option;
    layout->GetDefaultLayoutOption(option, series != nullptr ? series->GetModality() : CString(), 2);
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // An option that is empty, 0 or not a number turns the boxes off. The count then stays 0,
        // so the next Reset with two or more sequences comes here again and asks the option anew.
        if (!option.IsEmpty() && std::wcstol(option.GetString(), nullptr, 10) != 0 && count >= 2) {
            m_current = index;
            m_count = static_cast<unsigned int>(count);
            // One slot more than there are sequences, for the "A" box.
            m_boxes.assign(static_cast<size_t>(count) + 1, CRect());
        } else {
            m_boxes.clear();
            m_count = 0;
        }
    }
    // The last sequence starts one box earlier: index 11 of 12 gives 10, index 4 gives 4. A
    // negative result is raised to 0 in OverflowRange.
    m_firstShown = m_current == static_cast<int>(m_count) - 1 ? m_current - 1 : m_current;
    return 2;
}

int CVUISequenceCtrl::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    if (CVParamIDGen::FetchID(packedId) != 10412)
        return 0;
    auto* view = dynamic_cast<CVView*>(GetRoot());
    IVRelationManager* relations = vuisequencectrl::Relations();
    CVParameter* params = relations != nullptr && view != nullptr ? relations->GetParamSet(view, 0) : nullptr;
    if (params == nullptr)
        return 0;
    // Added to the component ID, this gives the index a notice must carry: with 20 and component 3
    // just index 23 leads to Reset.
    int first = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFirstImage, -1), &first, nullptr);
    // Only the refresh of this view's own cell reads the sequences again.
    if (CVParamIDGen::FetchParamIndex(packedId) == first + view->GetComponentID())
        Reset();
    return 0;
}

// ---- switching ----

int CVUISequenceCtrl::ChangeSequence(int delta)
{
    if (m_count < 2)
        return 0;
    // The target stays among the numbered boxes, so stepping does not reach "A". From "A" at -1, a
    // step of +1 gives 0 and -1 gives the last. An overshoot lands on the end, not on a remainder:
    // at 1 of 5 a delta of 6 gives 0.
    int target = m_current + delta;
    if (target <= -1)
        target = static_cast<int>(m_count) - 1;
    else if (target >= static_cast<int>(m_count))
        target = 0;
    ChangeDataSequence(target);
    return 1;
}

int CVUISequenceCtrl::ChangeSequenceMode()
{
    if (m_count < 2)
        return 0;
    // Passing the current index is what selects the mode switch in ChangeDataSequence.
    ChangeDataSequence(m_current);
    return 1;
}

int CVUISequenceCtrl::PositionInSequence(const CString& uid, int position, int cellsPerPage)
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    CVDataUnit* unit = vuisequencectrl::DataUnitOf(view);
    if (unit == nullptr)
        return position;
    int count = 0;
    unit->GetSequenceRefArr(uid, count);
    // Past the sequence's end: the last image of its last whole page.
    if (position >= count)
        position = count - (cellsPerPage > 0 ? count % cellsPerPage : 0) - 1;
    // With 10 images and 4 cells, position 12 becomes 10 - 2 - 1 = 7. A sequence shorter than a
    // page, such as 3 images, gives 3 - 3 - 1 = -1, and a mode switch then finds no frame and
    // stops.
    return position;
}

// Serves two requests: an index other than m_current shows that sequence, or all images for -1,
// while the same index keeps the image and changes the mode. For both, the position is first
// limited to the requested sequence.
void CVUISequenceCtrl::ChangeDataSequence(int index)
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    IVLayoutManager* layout = vuisequencectrl::Layout();
    if (view == nullptr || layout == nullptr || vuisequencectrl::Relations() == nullptr)
        return;
    CVFunctionUnit* unit = layout->FindFUOfEntity(view);
    CVDisplay* display = unit != nullptr ? unit->GetDS() : nullptr;
    CVDataUnit* data = vuisequencectrl::DataUnitOf(view);
    if (display == nullptr || data == nullptr || data->GetBaseStudy() == nullptr)
        return;
    int position = -1;
    unit->GetValue(corbant::kUnitFirstImage, &position, nullptr);
    CString newUID = index >= 0 && index < data->GetSequenceCount() ? data->GetSequenceUID(index) : CString();
    const CString oldUID = data->GetSequenceUID();
    const CSize rowsColumns = view->GetViewLayout();
    const int cells = rowsColumns.cx * rowsColumns.cy;
    const UINT command =
        data->GetVolumeSeriesInfo() != nullptr ? corbant::kLayoutShowSequence : corbant::kLayoutShowSequenceOnly;
    position = PositionInSequence(newUID, position, cells);
    if (index != m_current) {
        m_current = index;
        // Between all images and a single sequence the position does not carry over, so -1 goes
        // out instead.
        if (oldUID.IsEmpty() || newUID.IsEmpty())
            position = -1;
        display->SetValue(command, &newUID, &position);
        return;
    }
    // The current box again: the other mode's sequence that holds the shown image.
    CVDataFrameInfo* frame =
        position >= 0 ? data->GetFrameInfo(static_cast<unsigned int>(view->GetComponentID() + position)) : nullptr;
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return;
    // Stays -1 when "A" is current: there is no sequence to match, and the UID stays empty too.
    int alternate = -1;
    if (!newUID.IsEmpty() && !oldUID.IsEmpty())
        newUID = data->FindAlternateSequenceWithInstance(instance->GetSOPInstanceUID(), &alternate);
    // The search above has to come first: it asks for the alternate of the mode in force, and this
    // call changes that mode.
    data->ChangeSequenceMode();
    display->SetValue(command, &newUID, &alternate);
    // Fetched again after the display change, so the index comes from the unit the view holds now.
    CVDataUnit* now = vuisequencectrl::DataUnitOf(view);
    m_current = now != nullptr ? now->GetSequenceIndex(newUID) : -1;
}

// ---- fitting and drawing ----

bool CVUISequenceCtrl::MakeFont(CFont& font, int w, unsigned int n)
{
    // The height follows the width: 800 pixels give 21 for up to 8 boxes, and 17 halved to 8 from
    // 9 boxes on. A width of 0 still gives 1, so only a negative width can fail the test below.
    const int h = w / (vuisequencectrl::Few(n) ? 40 : 50) + 1;
    if (h < 1)
        return false;
    font.CreateFont(vuisequencectrl::Few(n) ? h : h / 2, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                    vuisequencectrl::FaceName());
    return true;
}

// Besides answering, this sets m_visibleCount on overflow, so it has to run before OverflowRange.
// It also returns 0 when there is nothing to measure with.
int CVUISequenceCtrl::IsOverCount(CDC* dc)
{
    auto* parent = dynamic_cast<CVUIComponent*>(GetParent());
    if (m_count < 2 || parent == nullptr || dc == nullptr || vuisequencectrl::Properties() == nullptr)
        return 0;
    const int w = parent->GetPosition().Width();
    CFont font;
    if (!MakeFont(font, w, m_count))
        return 0;
    int cx = 0;
    {
        const CSelectedObject scope(dc->GetSafeHdc(), font.GetSafeHandle());
        cx = dc->GetTextExtent(CString(vuisequencectrl::Few(m_count) ? L"0" : L"00")).cx;
    }
    const int count = static_cast<int>(m_count);
    const int row = w / (vuisequencectrl::Few(m_count) ? 4 : 2);
    const int gap = (row / count - cx) / 4;
    // Take a width of 800, 40 boxes and a label 10 wide: the row is 400, the pitch 10 and the gap
    // 0. The first count that fails is 29 (400 / 29 = 13, gap 0), and 29 * 0.7 gives 20 visible
    // boxes. If not even one box has a gap, the old visible count stays.
    if (gap < 1 && (row - cx) / 4 >= 1) {
        // How many boxes would fit: seven tenths of the first count that no longer does.
        for (int i = 2; i <= row + 2; ++i)
            if ((row / i - cx) / 4 < 1) {
                // The loop is sure to get here, as past i = row the pitch is 0. The full count
                // fails as well, so the result is below it and OverflowRange cannot get a negative
                // start.
                m_visibleCount = static_cast<int>(i * 0.7);
                break;
            }
    }
    return gap < 1 ? 1 : 0;
}

void CVUISequenceCtrl::OverflowRange(int& start, int& end) const
{
    // With 40 boxes, 20 visible and a first of 30, the end would be 50, so the window slides back
    // to 20 to 40. Slot end also holds "A".
    const int count = static_cast<int>(m_count);
    start = m_current == -1 ? 0 : std::max(m_firstShown, 0);
    end = start + m_visibleCount;
    if (end > count) {
        start = count - m_visibleCount;
        end = count;
    }
}

int CVUISequenceCtrl::Draw(CDC* dc)
{
    auto* parent = dynamic_cast<CVUIComponent*>(GetParent());
    if (m_count < 2 || dc == nullptr || parent == nullptr)
        return 0;
    const CRect r = parent->GetPosition();
    const bool overflow = IsOverCount(dc) != 0;
    // Without overflow the visible count must follow the full count: the font, the pitch and the
    // scroll test in Reset depend on it.
    if (!overflow)
        m_visibleCount = static_cast<int>(m_count);
    const unsigned int n = static_cast<unsigned int>(m_visibleCount);
    CFont font;
    if (n == 0 || !MakeFont(font, r.Width(), n))
        return 2;
    int top = 2;
    auto* view = dynamic_cast<CVView*>(GetRoot());
    IVPropertyManager* manager = vuisequencectrl::Properties();
    if (view != nullptr && manager != nullptr) {
        CString unitName;
        view->GetFUName(unitName);
        if (CVProperties* set = manager->GetProperties(unitName)) {
            int given = 0;
            if (set->GetProperty(fendrixview::kProp2DOutlineWidth, &given, nullptr) == 2)
                top = given;
        }
    }
    const CSelectedObject scope(dc->GetSafeHdc(), font.GetSafeHandle());
    const CSize letter = dc->GetTextExtent(CString(vuisequencectrl::Few(n) ? L"0" : L"00"));
    const int row = r.Width() / (vuisequencectrl::Few(n) ? 4 : 2);
    // Centres the numbered boxes, with "A" one pitch past them. For a width of 800 from 0 and 5
    // boxes, the row is 200 and the pitch 40; the numbers start at 300 to 460 and "A" at 500.
    int x = (r.left + r.right) / 2 - row / 2;
    const int pitch = row / static_cast<int>(n);
    const int gap = (pitch - letter.cx) / 4;
    // n is the visible count, so font and row may be the wider kind although IsOverCount measured
    // the narrower one. The gap therefore needs its own test here.
    if (gap < 1)
        return 2;
    const int boxWidth = pitch - 2 * gap;
    // Half a letter height is kept free for the upper tip of the current box, whose f in
    // DrawSeqText comes to the same cy / 2.
    const int boxTop = letter.cy / 2 + top + 5;
    const int boxBottom = boxTop + 2 * letter.cy;
    int start = 0;
    int end = static_cast<int>(m_count);
    if (overflow) {
        if (m_current == -1)
            m_firstShown = 0;
        OverflowRange(start, end);
    }
    // Includes end: the last round draws "A" into that slot, even if a sequence further on has the
    // same index.
    for (int i = start; i <= end; ++i) {
        const bool all = i == end;
        CString label = L"A";
        if (!all)
            label.Format(L"%d", i + 1);
        DrawSeqText(dc, i, label, CRect(x, boxTop, x + boxWidth, boxBottom), all ? m_current < 0 : i == m_current);
        x += pitch;
    }
    return 2;
}

void CVUISequenceCtrl::DrawSeqText(CDC* dc, int index, const CString& label, const CRect& rect, bool current)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // Tested under the lock, because Reset may have emptied or resized m_boxes since the
        // drawing began.
        if (index >= 0 && static_cast<size_t>(index) < m_boxes.size())
            m_boxes[static_cast<size_t>(index)] = rect;
    }
    const COLORREF colour = current ? RGB(255, 255, 255) : vuisequencectrl::kBoxColour;
    CPen pen(PS_SOLID, 1, colour);
    const int saved = dc->SaveDC();
    dc->SelectObject(&pen);
    if (current) {
        // The current box is a hexagon pointing up and down, outlined in black one pixel out.
        const int f = (rect.bottom - rect.top) / 4;
        const int mid = (rect.left + rect.right) / 2;
        const POINT inner[] = {{mid, rect.top - f},    {rect.right, rect.top},   {rect.right, rect.bottom},
                               {mid, rect.bottom + f}, {rect.left, rect.bottom}, {rect.left, rect.top},
                               {mid, rect.top - f}};
        dc->Polyline(inner, 7);
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        dc->SelectObject(&black);
        const POINT outer[] = {
            {mid, rect.top - 1 - f},    {rect.right + 1, rect.top - 1},   {rect.right + 1, rect.bottom + 1},
            {mid, rect.bottom + 1 + f}, {rect.left - 1, rect.bottom + 1}, {rect.left - 1, rect.top - 1},
            {mid, rect.top - 1 - f}};
        dc->Polyline(outer, 7);
        // The black pen ends with this block, so the other one must be selected before that.
        dc->SelectObject(&pen);
    } else {
        const POINT frame[] = {{rect.left, rect.top},
                               {rect.right, rect.top},
                               {rect.right, rect.bottom},
                               {rect.left, rect.bottom},
                               {rect.left, rect.top}};
        dc->Polyline(frame, 5);
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    // Four black copies, each shifted by one pixel, form a rim that sets the label off from a
    // bright image.
    for (const POINT& d : {POINT{-1, 0}, POINT{1, 0}, POINT{0, -1}, POINT{0, 1}}) {
        CRect shadow = rect;
        shadow.OffsetRect(d.x, d.y);
        dc->DrawText(label, &shadow, format);
    }
    dc->SetTextColor(colour);
    CRect face = rect;
    dc->DrawText(label, &face, format);
    dc->RestoreDC(saved);
}

// ---- the mouse ----

int CVUISequenceCtrl::StartDragging(unsigned int flags, POINT* point)
{
    if (m_count < 2)
        return 0;
    // The point (0, 0) stands for no press; EndDragging returns at once on it.
    if (point != nullptr && (flags & (MK_LBUTTON | MK_RBUTTON)) != 0)
        m_press = *point;
    else
        m_press = POINT{0, 0};
    return 0;
}

int CVUISequenceCtrl::Dragging(unsigned int flags, POINT* point)
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    IVRelationManager* relations = vuisequencectrl::Relations();
    CVWnd* window = relations != nullptr && view != nullptr ? relations->GetWnd(view, 0) : nullptr;
    if (m_count < 2 || point == nullptr || window == nullptr ||
        ((flags & MK_LBUTTON) != 0 && (flags & MK_RBUTTON) != 0))
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (const CRect& box : m_boxes)
        if (box.PtInRect(*point)) {
            view->SetCursorFlag(1);
            window->ChangeMouseCursor(vuisequencectrl::kBoxCursor, GetFendrixInstance());
            return 2;
        }
    return 0;
}

int CVUISequenceCtrl::EndDragging(unsigned int flags, POINT* point)
{
    if (m_count < 2 || point == nullptr)
        return 0;
    if (m_press.x == 0 && m_press.y == 0)
        return 0;
    std::unique_lock<std::recursive_mutex> lock(m_lock);
    const int before = m_current;
    auto* view = dynamic_cast<CVView*>(GetRoot());
    IVRelationManager* relations = vuisequencectrl::Relations();
    CVWnd* window = relations != nullptr && view != nullptr ? relations->GetWnd(view, 0) : nullptr;
    int overflow = 0;
    // Measured again so that m_visibleCount suits the present width before OverflowRange reads it.
    if (window != nullptr) {
        CClientDC dc(window);
        overflow = IsOverCount(&dc);
    }
    const bool click = std::abs(point->x - m_press.x) < vuisequencectrl::kClickTolerance &&
                       std::abs(point->y - m_press.y) < vuisequencectrl::kClickTolerance;
    if ((flags & MK_LBUTTON) != 0 && !m_boxes.empty() && click) {
        int start = 0;
        int end = static_cast<int>(m_count);
        if (overflow != 0)
            OverflowRange(start, end);
        // Limited to the drawn range, as slots outside it can hold rectangles from an earlier
        // scroll position.
        for (int i = start; i <= end && static_cast<size_t>(i) < m_boxes.size(); ++i)
            if (m_boxes[static_cast<size_t>(i)].PtInRect(*point)) {
                // The switch redraws, which takes the lock again from the drawing.
                lock.unlock();
                // Slot end is "A" and becomes -1. The boxes may be refilled during the switch, so
                // the loop breaks afterwards instead of going on with its old limits.
                ChangeDataSequence(i == end ? -1 : i);
                lock.lock();
                break;
            }
    }
    lock.unlock();
    m_press = POINT{0, 0};
    // Compares indices, so a mode switch that ends on the same box number returns 0.
    return m_current != before ? 2 : 0;
}
