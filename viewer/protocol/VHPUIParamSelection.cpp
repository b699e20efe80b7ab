// The editor model's selection moves, multi-selection and coupling, the worklist monitor, the
// display-set layout of an image set and the swaps a drag in a preview makes.
#include "viewer/protocol/VHPUIParam.h"

#include <algorithm>
#include <list>

namespace vhpuiparamselection {

int ToPercent(int value, int extent)
{
    return extent > 0 ? static_cast<int>(value * 100.0 / extent + 0.5) : 0;
}

// Per cent of per cent, rounded half up.
int Scaled(int extent, int percent)
{
    return static_cast<int>(extent * percent / 100.0 + 0.5);
}

bool Holds(const RECT& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

RECT Bounds(const _HPUIVMINFO& record)
{
    RECT bounds{0, 0, 0, 0};
    bool first = true;
    for (const auto& box : record.Boxes) {
        if (box == nullptr)
            continue;
        if (first) {
            bounds = box->Rect;
            first = false;
            continue;
        }
        bounds.left = std::min(bounds.left, box->Rect.left);
        bounds.top = std::min(bounds.top, box->Rect.top);
        bounds.right = std::max(bounds.right, box->Rect.right);
        bounds.bottom = std::max(bounds.bottom, box->Rect.bottom);
    }
    return bounds;
}

} // namespace vhpuiparamselection

void CVHPUIParam::ClearSelection()
{
    if (_HPUIVMINFO* selected = GetSelectedVirtualMonitor()) {
        selected->Selected = 0;
        selected->SelectedBox = -1;
    }
}

int CVHPUIParam::SelectNextMonitor(int monitorCount, int next)
{
    Notify(kSelectionChanging);
    const int m = GetSelectedMonitor(0);
    if ((next != 0 && m >= monitorCount - 1) || (next == 0 && m == 0))
        return 0;
    const int target = next != 0 ? m + 1 : m - 1;
    bool done = false;
    for (auto& record : m_virtualMonitors) {
        for (size_t b = 0; record != nullptr && !done && b < record->Boxes.size(); ++b) {
            if (record->Boxes[b] == nullptr || record->Boxes[b]->Monitor != target)
                continue;
            ClearSelection();
            record->Selected = 1;
            record->SelectedBox = static_cast<int>(b);
            done = true;
        }
        if (done)
            break;
    }
    Notify(kVirtualMonitorMoved);
    return 1;
}

int CVHPUIParam::SelectNextVirtualMonitor(int next)
{
    Notify(kSelectionChanging);
    const int count = GetVirtualMonitorCount();
    for (int i = 0; i < count; ++i) {
        _HPUIVMINFO* record = m_virtualMonitors[static_cast<size_t>(i)].get();
        if (record == nullptr || record->Selected != 1)
            continue;
        const int target = next != 0 ? i + 1 : i - 1;
        if (target < 0 || target >= count || m_virtualMonitors[static_cast<size_t>(target)] == nullptr)
            continue;
        record->Selected = 0;
        record->SelectedBox = -1;
        m_virtualMonitors[static_cast<size_t>(target)]->Selected = 1;
        m_virtualMonitors[static_cast<size_t>(target)]->SelectedBox = 0;
        break;
    }
    Notify(kVirtualMonitorMoved);
    return 1;
}

int CVHPUIParam::SelectNextImageBox(int next)
{
    Notify(kSelectionChanging);
    const int i = GetSelectedVirtualMonitorIndex();
    if (i >= 0) {
        _HPUIVMINFO& record = *m_virtualMonitors[static_cast<size_t>(i)];
        const int boxes = static_cast<int>(record.Boxes.size());
        _HPUIVMINFO* neighbour = GetVirtualMonitorAt(next != 0 ? i + 1 : i - 1);
        if (next != 0 && record.SelectedBox < boxes - 1) {
            ++record.SelectedBox;
        } else if (next == 0 && record.SelectedBox > 0) {
            --record.SelectedBox;
        } else if (neighbour != nullptr) {
            record.Selected = 0;
            record.SelectedBox = -1;
            neighbour->Selected = 1;
            neighbour->SelectedBox = next != 0 ? 0 : std::max(0, static_cast<int>(neighbour->Boxes.size()) - 1);
        }
    }
    Notify(kImageBoxSelected);
    return 1;
}

int CVHPUIParam::AddVirtualMonitorAt(int monitor, const RECT& client, POINT point)
{
    using namespace vhpuiparamselection;
    const int x = ToPercent(point.x - client.left, client.right - client.left);
    const int y = ToPercent(point.y - client.top, client.bottom - client.top);
    for (auto& record : m_virtualMonitors)
        if (record != nullptr)
            for (const auto& box : record->Boxes)
                if (box != nullptr && box->Monitor == monitor && Holds(box->Rect, x, y)) {
                    record->Selected = 1;
                    break;
                }
    Notify(kMultiSelectionGrew);
    return 1;
}

int CVHPUIParam::SetMode(int mode)
{
    if (mode == m_mode)
        return 0;
    m_mode = mode;
    if (CanCouple() != 0)
        Notify(kCouplingChanged);
    return 0;
}

int CVHPUIParam::CanCouple() const
{
    if (m_mode != 2)
        return 0;
    int width = -1;
    int height = -1;
    int selected = 0;
    for (const auto& record : m_virtualMonitors) {
        if (record == nullptr || record->Selected != 1)
            continue;
        if (record->CoupledCount > 1)
            return 0;
        const RECT b = vhpuiparamselection::Bounds(*record);
        if (width >= 0 && (b.right - b.left != width || b.bottom - b.top != height))
            return 0;
        width = b.right - b.left;
        height = b.bottom - b.top;
        ++selected;
    }
    return selected > 0 ? 1 : 0;
}

int CVHPUIParam::Couple()
{
    if (m_mode != 2)
        return 1;
    struct Collected {
        _HPUIIBINFO box;
        int number;
    };
    std::list<Collected> boxes;
    std::unique_ptr<_HPUIVMINFO> coupled;
    int counted = 0;
    int insertAt = 0;
    for (int i = GetVirtualMonitorCount() - 1; i >= 0; --i) {
        _HPUIVMINFO* record = m_virtualMonitors[static_cast<size_t>(i)].get();
        if (record == nullptr || record->Selected != 1)
            continue;
        // Each set's boxes go in front of those of the sets after it, in their own order.
        auto at = boxes.begin();
        for (const auto& box : record->Boxes)
            if (box != nullptr)
                boxes.insert(at, Collected{*box, counted});
        if (coupled == nullptr) {
            coupled = std::make_unique<_HPUIVMINFO>();
            coupled->Selected = 1;
            coupled->SelectedBox = 0;
            coupled->ImageSetNo = record->ImageSetNo;
            coupled->Modality = record->Modality;
            coupled->SameSpecialty = record->SameSpecialty;
            coupled->MatchItem1 = record->MatchItem1;
            coupled->HistoricOrder = record->HistoricOrder;
        }
        m_virtualMonitors.erase(m_virtualMonitors.begin() + i);
        insertAt = i;
        ++counted;
    }
    if (coupled == nullptr)
        return 1;
    coupled->CoupledCount = counted;
    for (const Collected& c : boxes) {
        auto box = std::make_unique<_HPUIIBINFO>(c.box);
        box->SourceOrdinal = counted - c.number - 1;
        coupled->Boxes.push_back(std::move(box));
    }
    m_virtualMonitors.insert(m_virtualMonitors.begin() + insertAt, std::move(coupled));
    m_mode = 3;
    Notify(kCoupled);
    Notify(kCouplingChanged);
    return 1;
}

int CVHPUIParam::Decouple()
{
    const int i = GetSelectedVirtualMonitorIndex();
    if (i < 0)
        return 1;
    std::unique_ptr<_HPUIVMINFO> coupled = std::move(m_virtualMonitors[static_cast<size_t>(i)]);
    m_virtualMonitors.erase(m_virtualMonitors.begin() + i);
    std::vector<std::unique_ptr<_HPUIVMINFO>> parts;
    int previous = -1;
    for (const auto& box : coupled->Boxes) {
        if (box == nullptr)
            continue;
        if (parts.empty() || box->SourceOrdinal != previous) {
            auto part = std::make_unique<_HPUIVMINFO>(*coupled);
            part->DeleteImageBoxes();
            part->SelectedBox = 0;
            part->CoupledCount = 1;
            // The set after the run of the first coupled part keeps the selection.
            part->Selected = previous == 0 ? coupled->Selected : 0;
            parts.push_back(std::move(part));
            previous = box->SourceOrdinal;
        }
        auto copy = std::make_unique<_HPUIIBINFO>(*box);
        copy->SourceOrdinal = 0;
        parts.back()->Boxes.push_back(std::move(copy));
    }
    for (auto& part : parts) {
        const _HPUIIBINFO& head = *part->Boxes.front();
        size_t at = 0;
        for (size_t k = m_virtualMonitors.size(); k-- > 0;) {
            const auto& other = m_virtualMonitors[k];
            if (other == nullptr || other->Boxes.empty() || other->Boxes.front() == nullptr)
                continue;
            const _HPUIIBINFO& o = *other->Boxes.front();
            if (o.Monitor < head.Monitor || (o.Monitor == head.Monitor && o.Rect.top < head.Rect.top)) {
                at = k + 1;
                break;
            }
        }
        m_virtualMonitors.insert(m_virtualMonitors.begin() + static_cast<std::ptrdiff_t>(at), std::move(part));
    }
    Notify(kDecoupled);
    m_mode = 0;
    return 1;
}

int CVHPUIParam::SetWorklistMonitor(int monitor, int on)
{
    if (IsCoupled() != 0)
        return 1;
    if (on != 0) {
        SetVirtualMonitorLayout(monitor, 1, 1, 1, 1, 1);
        m_worklistMonitor = monitor;
    } else if (m_worklistMonitor == monitor) {
        m_worklistMonitor = -1;
    }
    Notify(kWorklistChanged);
    return 1;
}

int CVHPUIParam::SetImageBoxLayout(const std::vector<_HPUIIBINFO>& boxes, const CString& layout)
{
    using vhpuiparamselection::Scaled;
    _HPUIVMINFO* record = GetSelectedVirtualMonitor();
    if (record == nullptr)
        return 1;
    const int monitor = GetSelectedMonitor(1);
    const RECT b = vhpuiparamselection::Bounds(*record);
    record->DeleteImageBoxes();
    record->Selected = 1;
    record->SelectedBox = 0;
    record->BoxLayout = layout;
    const int w = b.right - b.left;
    const int h = b.bottom - b.top;
    for (const _HPUIIBINFO& t : boxes) {
        auto box = std::make_unique<_HPUIIBINFO>(t);
        box->Rect.left = Scaled(w, t.Rect.left) + b.left;
        box->Rect.top = Scaled(h, t.Rect.top) + b.top;
        box->Rect.right = t.Rect.right == 100 ? b.right : Scaled(w, t.Rect.right) + b.left;
        box->Rect.bottom = t.Rect.bottom == 100 ? b.bottom : Scaled(h, t.Rect.bottom) + b.top;
        box->Monitor = monitor;
        record->Boxes.push_back(std::move(box));
    }
    Notify(kLayoutChanged);
    return 1;
}

int CVHPUIParam::AddMonitor()
{
    _HPUIVMINFO record;
    record.ImageLaterality = -1;
    _HPUIIBINFO box;
    box.ViewType = L"Empty";
    box.FUProperty = _HPUIIBINFO::EmptyProperty();
    if (!m_virtualMonitors.empty() && m_virtualMonitors.back() != nullptr) {
        record.ImageSetNo = m_virtualMonitors.back()->ImageSetNo;
        box.Monitor = m_virtualMonitors.back()->GetNextMonitorNumber();
    }
    record.Boxes.push_back(std::make_unique<_HPUIIBINFO>(box));
    m_virtualMonitors.push_back(std::make_unique<_HPUIVMINFO>(record));
    return 1;
}

int CVHPUIParam::HasImageBoxWithoutViewType() const
{
    for (const auto& record : m_virtualMonitors) {
        if (record == nullptr)
            return 0;
        for (const auto& box : record->Boxes)
            if (box != nullptr && box->ViewType.IsEmpty())
                return 1;
    }
    return 0;
}

int CVHPUIParam::HasImageBoxOnMonitor(const _HPUIVMINFO& record, int monitor) const
{
    return std::any_of(record.Boxes.begin(), record.Boxes.end(),
                       [monitor](const auto& box) { return box != nullptr && box->Monitor == monitor; })
               ? 1
               : 0;
}

int CVHPUIParam::FindVirtualMonitorOfImageBox(int monitor, int n) const
{
    int seen = 0;
    for (size_t i = 0; i < m_virtualMonitors.size(); ++i)
        if (m_virtualMonitors[i] != nullptr)
            for (const auto& box : m_virtualMonitors[i]->Boxes)
                if (box != nullptr && box->Monitor == monitor && seen++ == n)
                    return static_cast<int>(i);
    return GetVirtualMonitorCount();
}

int CVHPUIParam::CountSelectedVirtualMonitorsOnMonitor(int monitor) const
{
    int count = 0;
    for (const auto& record : m_virtualMonitors)
        if (record != nullptr && record->Selected == 1 && HasImageBoxOnMonitor(*record, monitor) != 0)
            ++count;
    return count;
}

_HPUIVMINFO* CVHPUIParam::GetSelectedVirtualMonitorOnMonitor(int monitor, int n) const
{
    int seen = 0;
    for (const auto& record : m_virtualMonitors)
        if (record != nullptr && record->Selected == 1 && HasImageBoxOnMonitor(*record, monitor) != 0 && seen++ == n)
            return record.get();
    return nullptr;
}

int CVHPUIParam::SwapBoxes(_HPUIVMINFO& record, int first, const CString& second)
{
    const int count = static_cast<int>(record.Boxes.size());
    if (first < 0 || first >= count || record.Boxes[static_cast<size_t>(first)] == nullptr)
        return 1;
    for (int j = 0; j < count; ++j) {
        _HPUIIBINFO* other = record.Boxes[static_cast<size_t>(j)].get();
        if (j == first || other == nullptr || other->ViewType.CompareNoCase(second) != 0)
            continue;
        _HPUIIBINFO* a = record.Boxes[static_cast<size_t>(first)].get();
        std::swap(a->Rect, other->Rect);
        std::swap(record.Boxes[static_cast<size_t>(first)], record.Boxes[static_cast<size_t>(j)]);
        record.SelectedBox = j;
        return 1;
    }
    return 1;
}

int CVHPUIParam::SwapImageBoxesByViewType(const CString& first, const CString& second)
{
    _HPUIVMINFO* record = GetSelectedVirtualMonitor();
    if (record == nullptr)
        return 1;
    for (size_t i = 0; i < record->Boxes.size(); ++i)
        if (record->Boxes[i] != nullptr && record->Boxes[i]->ViewType.CompareNoCase(first) == 0)
            return SwapBoxes(*record, static_cast<int>(i), second);
    return 1;
}

int CVHPUIParam::SwapSelectedImageBox(const CString& second)
{
    _HPUIVMINFO* record = GetSelectedVirtualMonitor();
    return record != nullptr ? SwapBoxes(*record, record->SelectedBox, second) : 1;
}
