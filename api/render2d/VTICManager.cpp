#include "api/render2d/VTICManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VDlgTICGraph.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <iterator>

namespace vticmanager {

constexpr COLORREF kCurveColours[24] = {0x0000FF, 0x00E1E1, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF,
                                        0x87FFFF, 0x87FF00, 0xFFFF87, 0xFF8787, 0x8700FF, 0x3A87FF,
                                        0x004887, 0xFF0048, 0x874800, 0xFF8700, 0x484800, 0x488787,
                                        0x870087, 0x870000, 0x878700, 0x008700, 0x008787, 0x000087};

bool SameRegion(const _TIME_INTENSITY_CURVE& entry, const CString& instanceKey, int regionNumber)
{
    return entry.regionNumber == regionNumber && entry.instanceKey == instanceKey;
}

} // namespace vticmanager

CVTICManager::CVTICManager() = default;

CVTICManager::~CVTICManager()
{
    DeleteAllTICInfo();
}

bool CVTICManager::GraphShown() const
{
    return m_graph != nullptr && m_graph->GetSafeHwnd() != nullptr && m_ticMode != 0;
}

void CVTICManager::DestroyGraph()
{
    std::unique_ptr<CVDlgTICGraph> graph = std::move(m_graph);
    if (graph != nullptr && graph->GetSafeHwnd() != nullptr)
        graph->DestroyWindow();
}

template <typename Match>
std::vector<_TIME_INTENSITY_CURVE*> CVTICManager::Collect(Match match)
{
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    std::vector<_TIME_INTENSITY_CURVE*> found;
    for (const auto& entry : m_entries)
        if (match(*entry))
            found.push_back(entry.get());
    return found;
}

template <typename Match>
int CVTICManager::RemoveWhere(Match match, bool firstOnly)
{
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!match(**it)) {
            ++it;
            continue;
        }
        // The graph holds the entries it draws: it lets go of this one before it goes.
        if (m_graph != nullptr)
            m_graph->ForgetCurve(it->get());
        it = m_entries.erase(it);
        if (firstOnly)
            break;
    }
    return 1;
}

int CVTICManager::AddTICInfo(std::unique_ptr<_TIME_INTENSITY_CURVE> entry, int flag)
{
    if (entry == nullptr)
        return 0;
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto held = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& present) {
        return vticmanager::SameRegion(*present, entry->instanceKey, entry->regionNumber);
    });
    // The region was moved or reshaped: the entry keeps its place, keys, values and colour.
    _TIME_INTENSITY_CURVE* added = nullptr;
    if (held != m_entries.end()) {
        (*held)->firstCorner = entry->firstCorner;
        (*held)->secondCorner = entry->secondCorner;
        (*held)->outline = std::move(entry->outline);
        added = held->get();
    } else {
        m_entries.push_back(std::move(entry));
        added = m_entries.back().get();
    }
    if (GraphShown()) {
        const bool other = m_curKeyFlag == 1 ? added->studyKey != m_curKey && added->ticKey != m_curKey
                                             : added->seriesKey != m_curKey;
        m_graph->UpdateGraph(other || flag == 0 ? 1 : 0, added);
    }
    return 1;
}

int CVTICManager::GetNumofTICwSameStudy(const CString& studyKey)
{
    return static_cast<int>(Collect([&](const auto& e) { return e.studyKey == studyKey; }).size());
}

_TIME_INTENSITY_CURVE* CVTICManager::GetTICInfo(int regionNumber, const CString& key, const CString& instanceKey)
{
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (const auto& entry : m_entries)
        if (vticmanager::SameRegion(*entry, instanceKey, regionNumber))
            return entry->seriesKey == key || entry->ticKey == key ? entry.get() : nullptr;
    return nullptr;
}

std::vector<_TIME_INTENSITY_CURVE*> CVTICManager::GetTICArrayforSeriesKey(const CString& seriesKey)
{
    return Collect([&](const auto& e) { return e.seriesKey == seriesKey; });
}

std::vector<_TIME_INTENSITY_CURVE*> CVTICManager::GetTICArrayforTICKey(const CString& ticKey)
{
    return Collect([&](const auto& e) { return e.ticKey == ticKey; });
}

std::vector<_TIME_INTENSITY_CURVE*> CVTICManager::GetTICArray()
{
    CString key;
    const int byCurveKey = GetCurKeyInfo(key);
    return byCurveKey == 1 ? GetTICArrayforTICKey(key) : GetTICArrayforSeriesKey(key);
}

int CVTICManager::GetCurIndexforTICInfo(int regionNumber, const CString& ticKey, const CString& seriesKey,
                                        const CString& instanceKey)
{
    const std::vector<_TIME_INTENSITY_CURVE*> group =
        ticKey.IsEmpty() ? GetTICArrayforSeriesKey(seriesKey) : GetTICArrayforTICKey(ticKey);
    const auto found = std::find_if(group.begin(), group.end(), [&](const _TIME_INTENSITY_CURVE* e) {
        return vticmanager::SameRegion(*e, instanceKey, regionNumber);
    });
    return found != group.end() ? static_cast<int>(std::distance(group.begin(), found)) : 0;
}

int CVTICManager::DeleteTICInfoforStudyKey(const CString& studyKey)
{
    DestroyGraph();
    return RemoveWhere([&](const auto& e) { return e.studyKey == studyKey; }, false);
}

int CVTICManager::DeleteTICInfoforSeriesKey(const CString& seriesKey)
{
    return RemoveWhere([&](const auto& e) { return e.seriesKey == seriesKey; }, false);
}

int CVTICManager::DeleteTICInfoforInstKey(const CString& instanceKey, int regionNumber)
{
    return RemoveWhere([&](const auto& e) { return vticmanager::SameRegion(e, instanceKey, regionNumber); }, true);
}

int CVTICManager::DeleteTICInfoforKeyinImage(const CString& instanceKey)
{
    return RemoveWhere([&](const auto& e) { return e.instanceKey == instanceKey; }, false);
}

int CVTICManager::DeleteAllTICInfo()
{
    DestroyGraph();
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_entries.clear();
    return 1;
}

void CVTICManager::SetTICInfo(_TIME_INTENSITY_CURVE* /*entry*/) {}

void CVTICManager::PopupUIGraph(void* view, void* secondView)
{
    DestroyGraph();
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (relations == nullptr)
        return;
    auto* root = static_cast<CVView*>(view);
    CWnd* owner = root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    m_graph = std::make_unique<CVDlgTICGraph>(root, static_cast<CVView*>(secondView), owner);
    if (!m_graph->CreateGraph(owner) || m_graph->GetSafeHwnd() == nullptr)
        return;
    ::SetWindowPos(m_graph->GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_graph->ResetGraph();
    m_graph->CenterWindow();
    m_graph->ShowWindow(SW_SHOW);
}

void CVTICManager::ReDrawafterDeletion()
{
    if (GraphShown())
        m_graph->RefreshAfterDeletion();
}

void CVTICManager::CalculateTICCursor(POINT point, void* rootView, void* view)
{
    if (m_graph != nullptr && m_graph->GetSafeHwnd() != nullptr && m_graph->IsWindowVisible())
        m_graph->DrawCursorCurve(point, static_cast<CVView*>(rootView), static_cast<CVView*>(view));
}

int CVTICManager::RemoveStudy(CString studyKey)
{
    // The module's close order is followed through the journal of its calls.
    NoteStandInCall("CVTICManager::RemoveStudy");
    DeleteTICInfoforStudyKey(studyKey);
    return 1;
}

void CVTICManager::CloseUIGraph()
{
    if (GraphShown())
        m_graph->UpdateGraph(1, nullptr);
}

void CVTICManager::SetCurKeyInfo(const CString& key, int flag)
{
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_curKey = key;
    m_curKeyFlag = flag;
}

int CVTICManager::GetCurKeyInfo(CString& key)
{
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    key = m_curKey;
    return m_curKeyFlag;
}

COLORREF CVTICManager::GetColormap(int index)
{
    constexpr int count = static_cast<int>(std::size(vticmanager::kCurveColours));
    if (index >= count && index < 2 * count)
        index -= count;
    return index >= 0 && index < count ? vticmanager::kCurveColours[index] : 0;
}
