/*
 * Holds the layout as an ordered list of image sets, whose boxes are placed in per cent of a
 * monitor, and answers lookups on it. The selection is no separate pointer but a record's Selected
 * flag with its SelectedBox index, so code that moves it must clear the old pair as well as set
 * the new one. Pointers handed out belong to the list and become invalid when their entry is
 * replaced or erased. SelectImageBoxAt and SelectAdjacentDisplaySet send one event before the
 * selection moves and another after it.
 */
#include "viewer/protocol/VHPUIParam.h"

#include <algorithm>

namespace vhpuiparam {

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A strict order, higher first and then further left; of two equal rectangles neither reads before
// the other.
bool ReadsBefore(const RECT& a, const RECT& b)
{
    return a.top < b.top || (a.top == b.top && a.left < b.left);
}

int ToPercent(int value, int extent)
{
    // Rounds values from zero up to the nearest whole per cent: 150 of 400 pixels is 37.5, which
    // becomes 38. An extent of zero gives 0 instead of a division by zero.
    return extent > 0 ? static_cast<int>(value * 100.0 / extent + 0.5) : 0;
}

bool BoxHolds(const RECT& rect, int x, int y)
{
    // Right and bottom edges are outside, so where boxes 0 to 50 and 50 to 100 meet, 50 belongs to
    // the second alone.
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

} // namespace vhpuiparam

_HPUIVMINFO* CVHPUIParam::GetSelectedVirtualMonitor() const
{
    for (const auto& record : m_virtualMonitors)
        if (record != nullptr && record->Selected == 1)
            return record.get();
    return nullptr;
}

_HPUIIBINFO* CVHPUIParam::GetSelectedImageBox() const
{
    for (const auto& record : m_virtualMonitors) {
        if (record == nullptr || record->Selected != 1)
            continue;
        // A selected record with an index out of range is passed over and the search goes on.
        // Callers must be ready for null.
        if (record->SelectedBox >= 0 && record->SelectedBox < static_cast<int>(record->Boxes.size()))
            return record->Boxes[static_cast<size_t>(record->SelectedBox)].get();
    }
    return nullptr;
}

// A nonzero firstBox asks for the selected set's first box instead of its selected one. Without a
// usable box the result is 0, which is also a monitor number; GetSelectedDisplaySet returns -1
// when no box is selected.
int CVHPUIParam::GetSelectedMonitor(int firstBox) const
{
    const _HPUIVMINFO* record = GetSelectedVirtualMonitor();
    if (record == nullptr)
        return 0;
    const int index = firstBox != 0 ? 0 : record->SelectedBox;
    if (index < 0 || index >= static_cast<int>(record->Boxes.size()) || record->Boxes[static_cast<size_t>(index)] == nullptr)
        return 0;
    return record->Boxes[static_cast<size_t>(index)]->Monitor;
}

int CVHPUIParam::GetSelectedVirtualMonitorIndex() const
{
    for (size_t i = 0; i < m_virtualMonitors.size(); ++i)
        if (m_virtualMonitors[i] != nullptr && m_virtualMonitors[i]->Selected == 1)
            return static_cast<int>(i);
    return -1;
}

_HPUIVMINFO* CVHPUIParam::GetVirtualMonitorAt(int index) const
{
    return index >= 0 && index < GetVirtualMonitorCount() ? m_virtualMonitors[static_cast<size_t>(index)].get()
                                                           : nullptr;
}

// An image set is coupled when its boxes lie on different monitors, judged against its first box.
// SetMammoMonitor and SetVirtualMonitorLayout change nothing while this holds.
int CVHPUIParam::IsCoupled() const
{
    for (const auto& record : m_virtualMonitors) {
        if (record == nullptr || record->Boxes.empty() || record->Boxes[0] == nullptr)
            continue;
        for (const auto& box : record->Boxes)
            if (box != nullptr && box->Monitor != record->Boxes[0]->Monitor)
                return 1;
    }
    return 0;
}

int CVHPUIParam::CountUsedVirtualMonitors() const
{
    int used = 0;
    for (const auto& record : m_virtualMonitors) {
        if (record == nullptr)
            continue;
        // A set of several boxes counts whatever they show, while a single box counts unless its
        // view type is the word Empty.
        if (record->Boxes.size() > 1 ||
            (record->Boxes.size() == 1 && record->Boxes[0] != nullptr && record->Boxes[0]->ViewType != L"Empty"))
            ++used;
    }
    return used;
}

int CVHPUIParam::CountImageBoxesOnMonitor(int monitor) const
{
    int count = 0;
    for (const auto& record : m_virtualMonitors)
        if (record != nullptr)
            for (const auto& box : record->Boxes)
                if (box != nullptr && box->Monitor == monitor)
                    ++count;
    return count;
}

int CVHPUIParam::FindVirtualMonitorOfRect(int monitor, const RECT& rect) const
{
    for (size_t i = 0; i < m_virtualMonitors.size(); ++i)
        if (m_virtualMonitors[i] != nullptr)
            for (const auto& box : m_virtualMonitors[i]->Boxes)
                if (box != nullptr && box->Monitor == monitor && vhpuiparam::SameRect(box->Rect, rect))
                    return static_cast<int>(i);
    // No match gives the count, one past the last index, and not -1, so the result needs a check
    // before it is used as an index.
    return GetVirtualMonitorCount();
}

std::vector<const _HPUIIBINFO*> CVHPUIParam::BoxesInReadingOrder(int monitor) const
{
    std::vector<const _HPUIIBINFO*> order;
    for (const auto& record : m_virtualMonitors) {
        if (record == nullptr)
            continue;
        for (const auto& box : record->Boxes) {
            if (box == nullptr || box->Monitor != monitor)
                continue;
            // From the tail: after the first box that reads before it, else at the head.
            auto at = order.begin();
            // Given as top and left, boxes arriving as (0,50), (50,0), (0,0) are placed so: the
            // second goes after the first, the third finds nothing that reads before it and goes
            // to the head. The result is (0,0), (0,50), (50,0).
            for (size_t i = order.size(); i > 0; --i)
                if (vhpuiparam::ReadsBefore(order[i - 1]->Rect, box->Rect)) {
                    at = order.begin() + static_cast<std::ptrdiff_t>(i);
                    break;
                }
            order.insert(at, box.get());
        }
    }
    return order;
}

_HPUIIBINFO* CVHPUIParam::GetImageBoxOnMonitor(int monitor, int n) const
{
    const std::vector<const _HPUIIBINFO*> order = BoxesInReadingOrder(monitor);
    if (order.empty() || n < 0)
        return nullptr;
    // An index past the end gives the last box: n = 7 with three boxes returns index 2. A loop
    // must therefore take its limit from CountImageBoxesOnMonitor and not wait for null.
    return const_cast<_HPUIIBINFO*>(order[std::min(static_cast<size_t>(n), order.size() - 1)]);
}

int CVHPUIParam::GetRectIndexOnMonitor(const _HPUIIBINFO* box) const
{
    if (box == nullptr)
        return -1;
    // The index refers to the same order that GetImageBoxOnMonitor uses, and the box is matched by
    // its rectangle, not by its address.
    const std::vector<const _HPUIIBINFO*> order = BoxesInReadingOrder(box->Monitor);
    for (size_t i = 0; i < order.size(); ++i)
        if (vhpuiparam::SameRect(order[i]->Rect, box->Rect))
            return static_cast<int>(i);
    return -1;
}

// Should several records be selected, the last with its box on this monitor decides, while
// GetSelectedImageBox takes the first. The result is -1 when the selection is on another monitor
// or absent.
int CVHPUIParam::GetSelectedRectIndexOnMonitor(int monitor) const
{
    const _HPUIIBINFO* selected = nullptr;
    for (const auto& record : m_virtualMonitors) {
        if (record == nullptr || record->Selected != 1)
            continue;
        if (record->SelectedBox < 0 || record->SelectedBox >= static_cast<int>(record->Boxes.size()))
            continue;
        const _HPUIIBINFO* box = record->Boxes[static_cast<size_t>(record->SelectedBox)].get();
        if (box != nullptr && box->Monitor == monitor)
            selected = box;
    }
    return selected != nullptr ? GetRectIndexOnMonitor(selected) : -1;
}

int CVHPUIParam::IsSelectionOnPreviousMonitor() const
{
    const _HPUIIBINFO* box = GetSelectedImageBox();
    return m_prevSelMonitor != -1 && box != nullptr && box->Monitor == m_prevSelMonitor ? 1 : 0;
}

int CVHPUIParam::IsMammoMonitor(int monitor) const
{
    return monitor >= 0 && monitor < static_cast<int>(m_mammoFlags.size()) &&
                   m_mammoFlags[static_cast<size_t>(monitor)] == 1
               ? 1
               : 0;
}

// A nonzero isMammo gives 1 at once. Otherwise the answer is 1 if no monitor is flagged, or if
// exactly one is and it is a direct neighbour: with monitor 1 flagged, 0 and 2 give 1, while 1 and
// 3 give 0.
int CVHPUIParam::CanChangeMammo(int monitor, int isMammo) const
{
    if (isMammo != 0)
        return 1;
    int flagged = 0;
    int which = -1;
    for (size_t i = 0; i < m_mammoFlags.size(); ++i)
        if (m_mammoFlags[i] == 1) {
            ++flagged;
            which = static_cast<int>(i);
        }
    if (flagged == 0)
        return 1;
    return flagged == 1 && (which == monitor - 1 || which == monitor + 1) ? 1 : 0;
}

int CVHPUIParam::InsertVirtualMonitor(int index, const _HPUIVMINFO& record)
{
    auto copy = std::make_unique<_HPUIVMINFO>(record);
    // A negative index, or one at or past the count, appends. The list owns a copy, so the caller
    // keeps its record.
    if (index < 0 || index >= GetVirtualMonitorCount())
        m_virtualMonitors.push_back(std::move(copy));
    else
        m_virtualMonitors.insert(m_virtualMonitors.begin() + index, std::move(copy));
    return 1;
}

int CVHPUIParam::ReplaceVirtualMonitor(int index, const _HPUIVMINFO& record)
{
    // An index out of range appends here too. A replaced record is destroyed, so pointers to it
    // from the lookups must not be used afterwards.
    if (index < 0 || index >= GetVirtualMonitorCount())
        m_virtualMonitors.push_back(std::make_unique<_HPUIVMINFO>(record));
    else
        m_virtualMonitors[static_cast<size_t>(index)] = std::make_unique<_HPUIVMINFO>(record);
    return 1;
}

int CVHPUIParam::SetImageBox(int vmIndex, int boxIndex, const _HPUIIBINFO& box)
{
    _HPUIVMINFO* record = GetVirtualMonitorAt(vmIndex);
    if (record == nullptr)
        return 1;
    // An empty record takes the box whatever boxIndex says. With two boxes present, index 1
    // replaces, 2 appends and 3 is ignored, and the return value is 1 in each case.
    if (record->Boxes.empty())
        record->Boxes.push_back(std::make_unique<_HPUIIBINFO>(box));
    else if (boxIndex >= 0 && boxIndex < static_cast<int>(record->Boxes.size()))
        record->Boxes[static_cast<size_t>(boxIndex)] = std::make_unique<_HPUIIBINFO>(box);
    else if (boxIndex == static_cast<int>(record->Boxes.size()))
        // The next box of a layout of several boxes.
        record->Boxes.push_back(std::make_unique<_HPUIIBINFO>(box));
    return 1;
}

int CVHPUIParam::RemoveAllMonitors()
{
    // No event is sent here, so a caller that wants the views repainted has to send one.
    m_virtualMonitors.clear();
    m_prevSelMonitor = -1;
    m_prevSelVirtualMonitor = -1;
    m_mode = 0;
    m_worklistMonitor = -1;
    m_mammoFlags.clear();
    return 1;
}

int CVHPUIParam::SetSelectedViewType(const CString& type)
{
    _HPUIIBINFO* box = GetSelectedImageBox();
    if (box == nullptr)
        return 1;
    box->ViewType = type;
    Notify(kViewTypeChanged);
    return 1;
}

int CVHPUIParam::SetMammoMonitor(int monitor, int flag)
{
    if (IsCoupled() != 0 || monitor < 0)
        return 1;
    if (monitor < static_cast<int>(m_mammoFlags.size()))
        m_mammoFlags[static_cast<size_t>(monitor)] = flag;
    else
        m_mammoFlags.push_back(flag);
    return 1;
}

int CVHPUIParam::SelectImageBoxAt(int monitor, const RECT& client, POINT point)
{
    // Sent before anything changes, so observers can still read the old selection.
    Notify(kSelectionChanging);
    const int x = vhpuiparam::ToPercent(point.x - client.left, client.right - client.left);
    const int y = vhpuiparam::ToPercent(point.y - client.top, client.bottom - client.top);
    for (size_t i = 0; i < m_virtualMonitors.size(); ++i) {
        _HPUIVMINFO* record = m_virtualMonitors[i].get();
        if (record == nullptr)
            continue;
        if (record->Selected == 1 && record->SelectedBox >= 0 &&
            record->SelectedBox < static_cast<int>(record->Boxes.size()) &&
            record->Boxes[static_cast<size_t>(record->SelectedBox)] != nullptr) {
            // The outgoing selection is noted before the fields below are cleared;
            // IsSelectionOnPreviousMonitor compares against it.
            m_prevSelMonitor = record->Boxes[static_cast<size_t>(record->SelectedBox)]->Monitor;
            m_prevSelVirtualMonitor = static_cast<int>(i);
        }
        // Records are cleared as they are reached, so a click outside the boxes leaves nothing
        // selected. In a client area of 400 by 200, a click at (300, 50) becomes (75, 25) and
        // selects a box spanning 50 to 100 across and 0 to 50 down.
        record->Selected = 0;
        record->SelectedBox = -1;
        for (size_t b = 0; b < record->Boxes.size(); ++b) {
            const _HPUIIBINFO* box = record->Boxes[b].get();
            if (box != nullptr && box->Monitor == monitor && vhpuiparam::BoxHolds(box->Rect, x, y)) {
                record->SelectedBox = static_cast<int>(b);
                record->Selected = 1;
                // This leaves the record's boxes only; the outer loop must go on so that later
                // records lose their old selection.
                break;
            }
        }
    }
    Notify(kImageBoxSelected);
    return 1;
}

int CVHPUIParam::CountVirtualMonitorsOnMonitor(int monitor, int* first) const
{
    int count = 0;
    for (size_t i = 0; i < m_virtualMonitors.size(); ++i) {
        const _HPUIVMINFO* record = m_virtualMonitors[i].get();
        if (record == nullptr)
            continue;
        const bool on = std::any_of(record->Boxes.begin(), record->Boxes.end(),
                                    [monitor](const auto& box) { return box != nullptr && box->Monitor == monitor; });
        if (!on)
            continue;
        // The output is written only when a set is found. SetVirtualMonitorLayout relies on this
        // to keep its own starting position for a monitor without sets.
        if (count == 0 && first != nullptr)
            *first = static_cast<int>(i);
        ++count;
    }
    return count;
}

int CVHPUIParam::SetVirtualMonitorLayout(int monitor, int rows, int columns, int imageRows, int imageColumns,
                                         int keepSettings)
{
    if (IsCoupled() != 0 || rows < 1 || columns < 1)
        return 1;
    std::unique_ptr<_HPUIVMINFO> kept;
    // The selected record is copied before the erase below can destroy it. It is deselected
    // wherever it lies, because the first new set takes the selection.
    if (_HPUIVMINFO* selected = GetSelectedVirtualMonitor()) {
        selected->Selected = 0;
        selected->SelectedBox = -1;
        kept = std::make_unique<_HPUIVMINFO>(*selected);
    }
    // A monitor without image sets (the worklist) takes its place after the lower monitors.
    int first = 0;
    for (const auto& record : m_virtualMonitors)
        if (record != nullptr && !record->Boxes.empty() && record->Boxes[0] != nullptr &&
            record->Boxes[0]->Monitor < monitor)
            ++first;
    const int count = CountVirtualMonitorsOnMonitor(monitor, &first);
    // One unbroken run is erased, so the image sets of a monitor must be neighbours in the list.
    // With two sets on monitor 0 and three on monitor 1, a new layout for monitor 1 erases indexes
    // 2 to 4.
    m_virtualMonitors.erase(m_virtualMonitors.begin() + first, m_virtualMonitors.begin() + first + count);
    const int height = 100 / rows;
    const int width = 100 / columns;
    for (int i = 0; i < rows * columns; ++i) {
        _HPUIVMINFO record;
        record.ImageSetNo = first + i;
        record.Selected = i == 0 ? 1 : 0;
        record.SelectedBox = i == 0 ? 0 : -1;
        record.ImageLaterality = -1;
        // The settings come from the formerly selected set, even if it was on another monitor, and
        // go to every new set.
        if (keepSettings != 0 && kept != nullptr) {
            record.Modality = kept->Modality;
            record.SameSpecialty = kept->SameSpecialty;
            record.MatchItem1 = kept->MatchItem1;
            record.CombineSeries = kept->CombineSeries;
            record.HistoricOrder = kept->HistoricOrder;
            record.ImageLaterality = kept->ImageLaterality;
        }
        InsertVirtualMonitor(first + i, record);
        _HPUIIBINFO box;
        box.ViewType = L"2D";
        box.Monitor = monitor;
        box.FUProperty = _HPUIIBINFO::EmptyProperty();
        box.ImageRows = imageRows;
        box.ImageColumns = imageColumns;
        const int row = i / columns;
        const int column = i % columns;
        // The last column and row end at 100 to take up the remainder of the division. With 2 rows
        // and 3 columns, i = 4 gives left 33, top 50, right 66, bottom 100, and the next box runs
        // from 66 to 100.
        box.Rect = RECT{column * width, row * height, column == columns - 1 ? 100 : (column + 1) * width,
                        row == rows - 1 ? 100 : (row + 1) * height};
        SetImageBox(first + i, 0, box);
    }
    // Sent once the list is complete, so observers do not see a half-built layout.
    Notify(kLayoutChanged);
    return 1;
}

_HPUIIBINFO* CVHPUIParam::GetImageBoxByDisplaySet(int key, int n) const
{
    int seen = 0;
    for (const auto& record : m_virtualMonitors)
        if (record != nullptr)
            for (const auto& box : record->Boxes)
                if (box != nullptr && box->Monitor == key && seen++ == n)
                    return box.get();
    return nullptr;
}

int CVHPUIParam::GetSelectedDisplaySet() const
{
    const _HPUIIBINFO* box = GetSelectedImageBox();
    return box != nullptr ? box->Monitor : -1;
}

// Steps from monitor to monitor without wrapping round. With count 4, the selection on 1 and no
// boxes on 2, a step forward selects the first stored box on 3. Without a selection, or with no
// box further on, it returns 0 and sends no event.
int CVHPUIParam::SelectAdjacentDisplaySet(int count, int next)
{
    const int current = GetSelectedDisplaySet();
    const int step = next != 0 ? 1 : -1;
    // A monitor without boxes (the worklist) is passed over.
    for (int target = current + step; current >= 0 && target >= 0 && target < count; target += step)
        for (auto& record : m_virtualMonitors)
            for (size_t b = 0; record != nullptr && b < record->Boxes.size(); ++b) {
                if (record->Boxes[b] == nullptr || record->Boxes[b]->Monitor != target)
                    continue;
                Notify(kSelectionChanging);
                // The old pair is cleared before the new one is set because both can be in the
                // same record, when an image set spans monitors; the reverse order would wipe the
                // new selection.
                if (_HPUIVMINFO* selected = GetSelectedVirtualMonitor()) {
                    selected->Selected = 0;
                    selected->SelectedBox = -1;
                }
                record->Selected = 1;
                record->SelectedBox = static_cast<int>(b);
                Notify(kImageBoxSelected);
                return 1;
            }
    return 0;
}

int CVHPUIParam::SetMonitorLayout(int monitor, int columns, int rows, int imageColumns, int imageRows)
{
    // Columns come before rows in this method's parameters and after them in the call, so both
    // pairs change places here.
    return SetVirtualMonitorLayout(monitor, rows, columns, imageRows, imageColumns);
}

int CVHPUIParam::SelectItem(int monitor, int on)
{
    // At most one monitor holds the worklist: switching it on moves it, and switching it off works
    // only for the monitor that has it. The event goes out even when nothing changed.
    if (on != 0)
        m_worklistMonitor = monitor;
    else if (m_worklistMonitor == monitor)
        m_worklistMonitor = -1;
    Notify(kWorklistChanged);
    return 1;
}
