// Enhanced multi-frame data shown by dimension on one monitor: scrolling its cells through the
// dimension's frames, a new image-set preset over them, and a dimension chosen for one cell or
// for the whole monitor.
#include "viewer/layout/VLayoutManipulator.h"

#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

#include <algorithm>
#include <vector>

namespace vlayoutmanipulatordimension {

// Moves multi-frame data over the cells of one monitor by telling each cell which study,
// dimension, sort keys and frame number to show. The scroll, preset and dimension methods gather
// the cells with MonitorsOf, work out keys and frames, and hand them to ShowFrame cell by cell.
// The two sort keys are shared state: they sit in the monitor's layout texts in CVParamLayout and
// outlast a call. ShowFrame empties a cell's keys, so whatever is needed from the old content has
// to be read first. The methods that pick a dimension end with ActivateAndNotify, once the cells
// have their data.
CVDataStudyInfo* StudyOfUID(const CString& uid)
{
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    return data != nullptr && !uid.IsEmpty() ? data->GetStudyInfoByKey(uid) : nullptr;
}

// Holds its own copies of a cell's four keys, so they stay usable after ShowFrame has emptied
// those of the cell.
struct Keys {
    CString study;
    CString series;
    CString sequence;
    CString dimension;
};

Keys KeysOf(CVVirtualMonitor& monitor)
{
    Keys keys;
    monitor.GetImageSetKeys(keys.study, keys.series, keys.sequence, keys.dimension);
    return keys;
}

// A virtual monitor that shows no dimension yet shows its study's first.
void DefaultDimension(Keys& keys)
{
    // An empty study key finds no study, and the dimension then stays empty. A dimension already
    // set is left alone, so calling this repeatedly on the same keys does no harm.
    if (CVDataStudyInfo* study = StudyOfUID(keys.study); study != nullptr && keys.dimension.IsEmpty())
        keys.dimension = study->GetDimensionUID(0);
}

// The monitor's dimension sort keys: those its layout texts keep, else sorted from the study
// and kept for the monitor's later fills.
void SortKeysOf(CVParamLayout& param, int monitor, const CString& studyUID, const CString& dimension, CString& first,
                CString& second)
{
    CString texts[3];
    param.GetParam(CVParamLayout::kLayoutTexts, 0, &monitor, texts);
    // texts[1] and texts[2] are the sort keys and texts[0] is their concatenation, which serves as
    // the mark that keys were kept. It stays empty when the study was not found, so a later call
    // sorts again. Once it is filled, studyUID and dimension are not consulted;
    // ShowDimensionOnMonitor changes the kept keys by writing over them.
    if (texts[0].IsEmpty()) {
        texts[1].Empty();
        texts[2].Empty();
        if (CVDataStudyInfo* study = StudyOfUID(studyUID))
            study->SortDefaultDimension(dimension, texts[1], texts[2]);
        texts[0] = texts[1] + texts[2];
        param.SetParam(CVParamLayout::kLayoutTexts, 0, &monitor, texts);
    }
    first = texts[1];
    second = texts[2];
}

// The four keys are emptied before the dimension call, so callers pass strings from their own
// copies and not from the cell.
void ShowFrame(CVVirtualMonitor& monitor, const CString& studyUID, const CString& dimension, const CString& first,
               const CString& second, int image)
{
    monitor.SetImageSetKeys(L"", L"", L"", L"");
    monitor.SetDataByDimension(studyUID, dimension, first, second, image);
}

// The virtual monitors of the monitor, in list order.
std::vector<CVVirtualMonitor*> MonitorsOf(const CVLayoutManager& layout, int monitor, bool enhancedOnly)
{
    // Matching goes by GetFirstMonitor, so a virtual monitor that reaches over further monitors is
    // listed under its first one alone.
    std::vector<CVVirtualMonitor*> found;
    for (int i = 0; i < layout.GetVirtualMonitorCount(); ++i)
        if (CVVirtualMonitor* each = layout.GetVirtualMonitor(i);
            each->GetFirstMonitor() == monitor && (!enhancedOnly || each->IsDimensionMode() != 0))
            found.push_back(each);
    return found;
}

// The virtual monitor becomes active (or, active already, is refreshed as such) and the tool
// buttons follow its new data.
void ActivateAndNotify(CVLayoutManager& layout, int index)
{
    if (layout.GetActiveIndex() == index)
        layout.DoCommand(corbant::kLayoutActiveDataChanged, nullptr, nullptr, nullptr);
    else
        layout.DoCommand(corbant::kLayoutActivateVirtualMonitor, &index, nullptr, nullptr);
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr)
        container->Notify(100);
}

// Returns 0 also for a pointer that is not in the list, which reads like the first position, so it
// should be given cells taken from this same layout.
int IndexOf(const CVLayoutManager& layout, const CVVirtualMonitor* monitor)
{
    for (int i = 0; i < layout.GetVirtualMonitorCount(); ++i)
        if (layout.GetVirtualMonitor(i) == monitor)
            return i;
    return 0;
}

} // namespace vlayoutmanipulatordimension

// The move is all or nothing: if the first cell would fall below frame 0, or the last one reach
// the frame count, no cell changes.
void CVLayoutManipulator::ScrollDimensionImages(int monitor, int step)
{
    using namespace vlayoutmanipulatordimension;
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr || layout->GetParamLayout() == nullptr)
        return;
    const std::vector<CVVirtualMonitor*> cells = MonitorsOf(*layout, monitor, true);
    // The frame numbers are gathered before a cell is refilled, because the second loop needs a
    // neighbour's former frame, which ShowFrame may already have replaced by then.
    std::vector<int> shown;
    int total = 0;
    for (CVVirtualMonitor* cell : cells)
        if (CVDataUnit* unit = cell->GetDataUnit()) {
            shown.push_back(unit->GetCurDimensionIndex());
            total = unit->GetNumOfDimension();
        }
    // Without a cell that shows frames the scroll has no range: nothing changes.
    if (shown.empty() || shown.front() + step < 0 || shown.back() + step >= total)
        return;
    const int count = static_cast<int>(shown.size());
    for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
        const int at = k + step;
        // Inside the old list a cell takes over a neighbour's frame; outside it the number is
        // counted from the first cell's frame. With frames 4, 5, 6, 7 and step 1, the last cell
        // has at = 4 and gets 4 + 4 = 8. With step -1 the first cell has at = -1 and gets 4 - 1 =
        // 3.
        const int image = at >= 0 && at < count ? shown[static_cast<size_t>(at)] : shown.front() + at;
        Keys keys = KeysOf(*cells[static_cast<size_t>(k)]);
        DefaultDimension(keys);
        CString first;
        CString second;
        SortKeysOf(*layout->GetParamLayout(), monitor, keys.study, keys.dimension, first, second);
        ShowFrame(*cells[static_cast<size_t>(k)], keys.study, keys.dimension, first, second, image);
    }
}

void CVLayoutManipulator::ApplyLayoutToMonitorAt(int monitor, CString presetName)
{
    using namespace vlayoutmanipulatordimension;
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr || layout->GetParamLayout() == nullptr)
        return;
    // Frame count and keys come from the first cell that has a data unit. They must be read before
    // ApplyDataLayout, which can change the cells.
    int frames = 0;
    Keys keys;
    for (CVVirtualMonitor* cell : MonitorsOf(*layout, monitor, false))
        if (CVDataUnit* unit = cell->GetDataUnit()) {
            frames = unit->GetNumOfDimension();
            keys = KeysOf(*cell);
            break;
        }
    int target = monitor;
    layout->ApplyDataLayout(corbant::kDataApplyImageSetPresetOnly, &target, &presetName, nullptr);
    int i = 0;
    // The list is taken again because the preset may have given the monitor other cells.
    for (CVVirtualMonitor* cell : MonitorsOf(*layout, monitor, false)) {
        DefaultDimension(keys);
        CString first;
        CString second;
        SortKeysOf(*layout->GetParamLayout(), monitor, keys.study, keys.dimension, first, second);
        // Cells beyond the last frame repeat it: 3 frames over 4 cells give 0, 1, 2, 2. A count of
        // 0, as when no cell had a data unit, sets no upper limit.
        const int image = std::max(frames >= 1 ? std::min(i, frames - 1) : i, 0);
        ShowFrame(*cell, keys.study, keys.dimension, first, second, image);
        ++i;
    }
}

// Returns 0 with nothing changed if the cell is missing or not in dimension mode, else 1. The
// image argument counts only while the dimension stays the same; otherwise the cells are numbered
// from frame 0.
int CVLayoutManipulator::ShowDimensionInVirtualMonitor(int index, CString studyUID, CString dimension, int image)
{
    using namespace vlayoutmanipulatordimension;
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    CVVirtualMonitor* target = layout != nullptr ? layout->GetVirtualMonitor(index) : nullptr;
    if (target == nullptr || target->IsDimensionMode() == 0 || layout->GetParamLayout() == nullptr)
        return 0;
    Keys keys = KeysOf(*target);
    keys.study = studyUID;
    const int monitor = target->GetFirstMonitor();
    // A cell without a dimension is treated as showing the study's first one, so a request for
    // that one takes the single-cell branch below.
    DefaultDimension(keys);
    CString first;
    CString second;
    SortKeysOf(*layout->GetParamLayout(), monitor, studyUID, keys.dimension, first, second);
    if (dimension != keys.dimension) {
        // Another dimension starts over on every cell of the monitor.
        int j = 0;
        for (CVVirtualMonitor* cell : MonitorsOf(*layout, monitor, false))
            ShowFrame(*cell, studyUID, dimension, first, second, j++);
    } else {
        ShowFrame(*target, studyUID, dimension, first, second, image);
    }
    ActivateAndNotify(*layout, index);
    return 1;
}

// Returns 0 and changes nothing if a cell of the monitor already has this dimension key, so a
// repeated request does not throw the cells back to frame 0.
int CVLayoutManipulator::ShowDimensionOnMonitor(int monitor, CString studyUID, CString dimension)
{
    using namespace vlayoutmanipulatordimension;
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr || layout->GetParamLayout() == nullptr)
        return 0;
    const std::vector<CVVirtualMonitor*> cells = MonitorsOf(*layout, monitor, false);
    for (CVVirtualMonitor* cell : cells)
        if (KeysOf(*cell).dimension == dimension)
            return 0;
    CVDataStudyInfo* study = StudyOfUID(studyUID);
    if (dimension.IsEmpty() || study == nullptr)
        return 0;
    CString texts[3];
    study->SortDefaultDimension(dimension, texts[1], texts[2]);
    // Writing over the kept texts makes later SortKeysOf calls for this monitor, such as those of
    // scrolling, return the new keys. texts[0] has to be filled as well, since an empty one reads
    // as nothing kept.
    texts[0] = texts[1] + texts[2];
    int frame = monitor;
    layout->GetParamLayout()->SetParam(CVParamLayout::kLayoutTexts, 0, &frame, texts);
    int j = 0;
    int last = 0;
    for (CVVirtualMonitor* cell : cells) {
        ShowFrame(*cell, studyUID, dimension, texts[1], texts[2], j++);
        last = IndexOf(*layout, cell);
    }
    ActivateAndNotify(*layout, last);
    return 1;
}

// An empty dimension asks for the whole exam. The 1 returned then says that the request was passed
// on, because the result of ShowExamOnMonitor is dropped.
int CVLayoutManipulator::ApplyDimension(int monitor, CString dimensionUID, CString studyUID)
{
    if (studyUID.IsEmpty())
        return 0;
    if (dimensionUID.IsEmpty()) {
        ShowExamOnMonitor(monitor, studyUID);
        return 1;
    }
    return ShowDimensionOnMonitor(monitor, studyUID, dimensionUID);
}
