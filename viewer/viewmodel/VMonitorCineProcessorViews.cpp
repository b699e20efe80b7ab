// The views of the monitor cine: which views take part, and how each step and tick moves them
// through their images by their parameter sets.
#include "viewer/viewmodel/VMonitorCineProcessor.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VComposite.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/framework/ZeltoTrace.h"
#include "api/study/CallerID.h"
#include "api/render3d/VDataUnit.h"
#include "viewer/loading/VLoader.h"
#include "viewer/layout/VLayoutManager.h"

#include <algorithm>

namespace vmonitorcineviews {

// The first three are parameter ids that go through Id() before use. kMarkedValue is handed to the
// function unit as it stands, and kSeriesMatched is a window status to compare with, not an id.
constexpr unsigned int kCurrentImage = 10419;
constexpr unsigned int kMoveImages = 10002;
constexpr unsigned int kImageShown = 10017;
constexpr unsigned int kMarkedValue = 5530;
constexpr int kSeriesMatched = 2001;

std::uint64_t Id(unsigned int parameter)
{
    return CVParamIDGen::GenID(CString(), 0, parameter, -1);
}

// The result of GetParam is not looked at: a set that writes nothing leaves the preset 0, so the
// view counts as standing on its first image.
int CurrentImage(IVParameter& parameters)
{
    int current = 0;
    parameters.GetParam(Id(kCurrentImage), &current, nullptr);
    return current;
}

int ImageCount(IVParameter& parameters)
{
    auto* composite = dynamic_cast<CVComposite*>(&parameters);
    return composite != nullptr ? composite->GetComponentCount() : 0;
}

// A view steps once its current image has been shown, so that the cine never runs ahead of
// the drawing.
bool Steps(IVParameter& parameters)
{
    // The current index picks the component whose shown flag is read. A set that is no composite,
    // or has no image at that index, leaves shown at 0 and so does not step.
    auto* composite = dynamic_cast<CVComposite*>(&parameters);
    auto* image = composite != nullptr ? dynamic_cast<IVParameter*>(composite->GetComponent(CurrentImage(parameters)))
                                       : nullptr;
    int shown = 0;
    if (image != nullptr)
        image->GetParam(Id(kImageShown), &shown, nullptr);
    return shown == 1;
}

void MoveBy(IVParameter& parameters, int move)
{
    // Callers pass a difference from the current image, so 0 means the view is already in place
    // and no parameter call is made.
    if (move == 0)
        return;
    unsigned char relative = 1;
    parameters.SetParam(Id(kMoveImages), &move, &relative);
}

// Marked: its unit says so and it has images, or one of its images is selected.
bool IsMarked(CVParameter& parameters)
{
    int marked = 0;
    if (CVFunctionUnit* unit = parameters.GetParentFU())
        unit->GetValue(kMarkedValue, &marked, nullptr);
    // A marked unit counts only for a view with images; otherwise the loop below decides, and it
    // finds nothing in an empty set.
    if (marked != 0 && parameters.GetComponentCount() > 0)
        return true;
    for (int i = 0; i < parameters.GetComponentCount(); ++i)
        if (auto* image = dynamic_cast<CVParameter*>(parameters.GetComponent(i)); image != nullptr && image->IsSelected())
            return true;
    return false;
}

// The shown 2D unit holding the view, when the view has data.
bool IsShown2D(CVLayoutManager& layout, IVRelationManager& relations, int id, CVView& view)
{
    // The view's own parent comes first; the layout is searched only for a view that has none.
    CVFunctionUnit* unit = view.GetParentFU();
    if (unit == nullptr)
        unit = layout.FindFUOfEntity(&view);
    return unit != nullptr && unit->GetFUName() == L"2D" && unit->IsShowFU() == 1 && relations.GetData(id, 0) != nullptr;
}

} // namespace vmonitorcineviews

// Turns round at either end instead of leaving the range. With 10 images, 9 and step 1 give -1, 0
// and step -1 give 1, and 4 and step 1 give 1.
int CVMonitorCineProcessor::NextStep(int current, int step, int count)
{
    if (current + step < 0)
        return 1;
    return current + step < count ? step : -1;
}

// Gathers the views afresh from the relation ids, in id order, so the result holds plain pointers
// meant for immediate use. TickBouncing relies on that order, because it matches directions to
// views by position.
std::vector<CVMonitorCineProcessor::CineView> CVMonitorCineProcessor::CollectCineParams(bool all) const
{
    using namespace vmonitorcineviews;
    std::vector<CineView> views;
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (relations == nullptr || layout == nullptr)
        return views;
    const int last = static_cast<int>(relations->GetNewRelationID());
    // The next new id bounds the scan. Ids below it may have no view any more, hence the null test
    // before the layout is asked.
    for (int id = 0; id < last; ++id) {
        CVView* view = relations->GetView(id, 0);
        if (view == nullptr || layout->GetMonitorIndexOfView(view) != m_monitorIndex ||
            !IsShown2D(*layout, *relations, id, *view))
            continue;
        CVParameter* parameters = relations->GetParamSet(id, 0);
        CVWnd* window = relations->GetWnd(id, 0);
        if (parameters == nullptr || window == nullptr || window->GetSeriesMatchingStatus() != kSeriesMatched ||
            !(all || IsMarked(*parameters)))
            continue;
        // A maximized view that passes the tests above plays alone: the views collected before it
        // are dropped and later ids are not looked at.
        if (view->IsMaximized())
            return {CineView{parameters, view}};
        views.push_back(CineView{parameters, view});
    }
    return views;
}

// Each command becomes a relative move from the view's own current image. Standing on 3 of 10
// images, command 0 moves by -3 and command 7 by 10 - 3 - 1 = 6, to index 9.
void CVMonitorCineProcessor::Step(int command, const std::vector<CineView>& views)
{
    using namespace vmonitorcineviews;
    for (const CineView& each : views) {
        IVParameter& parameters = *each.parameters;
        if (!Steps(parameters))
            continue;
        const int current = CurrentImage(parameters);
        switch (command) {
        case 0: MoveBy(parameters, -current); break;
        case 1: MoveBy(parameters, -1); break;
        case 6: MoveBy(parameters, 1); break;
        case 7: MoveBy(parameters, ImageCount(parameters) - current - 1); break;
        // Command 2 uses m_step, which Tick sets just before the call; an unlisted command becomes
        // a move of 0, which MoveBy ignores.
        default: MoveBy(parameters, command == 2 ? m_step : 0); break;
        }
    }
}

void CVMonitorCineProcessor::Tick(int step)
{
    // Moving images can lead back into Tick before it has finished; such a nested tick is dropped,
    // so the positions and directions advance once per outer tick.
    if (m_busy)
        return;
    m_busy = true;
    const std::vector<CineView> views = CollectCineParams(m_selectAll);
    // Synchronised play takes precedence over yoyoPlay, which TickSynchronised then applies to the
    // common position. The step argument counts only in the last branch; the other two take their
    // direction from m_backward or m_directions.
    if (m_synchronised) {
        TickSynchronised(views);
    } else if (m_options.yoyoPlay) {
        TickBouncing(views);
    } else {
        m_step = step;
        Step(2, views);
    }
    m_busy = false;
}

// Lets each view turn at its own ends, with its direction kept in m_directions between ticks.
void CVMonitorCineProcessor::TickBouncing(const std::vector<CineView>& views)
{
    using namespace vmonitorcineviews;
    // Directions belong to views by index, so a changed number of views makes the stored list
    // useless and it is built again below.
    if (m_directionsReady && m_directions.size() == views.size()) {
        for (size_t i = 0; i < views.size(); ++i) {
            IVParameter& parameters = *views[i].parameters;
            if (!Steps(parameters))
                continue;
            const int move = NextStep(CurrentImage(parameters), m_directions[i] ? 1 : -1, ImageCount(parameters));
            // NextStep answers the reversed move at an end, and its sign becomes the new
            // direction. With 5 images, a forward view on 4 gets -1, goes to 3 and keeps going
            // back on later ticks.
            m_directions[i] = move >= 0;
            MoveBy(parameters, move);
        }
        return;
    }
    m_directions.clear();
    for (const CineView& each : views) {
        IVParameter& parameters = *each.parameters;
        if (!Steps(parameters))
            continue;
        const int move = NextStep(CurrentImage(parameters), m_backward ? -1 : 1, ImageCount(parameters));
        // Only a view that steps adds an entry. If one was skipped, the list is shorter than the
        // views, so with the same views the next tick starts again here from m_backward.
        m_directions.push_back(move >= 0);
        MoveBy(parameters, move);
    }
    m_directionsReady = true;
}

// Moves the views to the common m_syncPosition, then works out the position for the next tick.
void CVMonitorCineProcessor::TickSynchronised(const std::vector<CineView>& views)
{
    using namespace vmonitorcineviews;
    // One view still waiting for its image holds up all of them, which keeps them level. The
    // separate empty test is needed because all_of is true for no views.
    if (views.empty() || !std::all_of(views.begin(), views.end(), [](const CineView& v) { return Steps(*v.parameters); }))
        return;
    int most = 0;
    for (const CineView& each : views) {
        IVParameter& parameters = *each.parameters;
        const int count = ImageCount(parameters);
        most = std::max(most, count);
        const int current = CurrentImage(parameters);
        // A view with fewer images stays where it is while the position lies beyond its end. With
        // 5 and 10 images, position 7 moves only the longer one.
        if (m_syncPosition != current && m_syncPosition < count)
            MoveBy(parameters, m_syncPosition - current);
    }
    m_syncPosition += m_backward ? -1 : 1;
    // Also keeps the remainder below from dividing by zero.
    if (most <= 0) {
        m_syncPosition = 0;
    } else if (m_syncPosition >= most) {
        if (m_options.yoyoPlay) {
            // The position stays on the end image while the direction turns. With 10 images it
            // goes from 9 to 10 and back to 9, so the next tick moves nothing and the one after
            // shows 8.
            m_syncPosition = most - 1;
            m_backward = true;
        } else {
            // The remainder, rather than a plain 0, also brings back a position left over from a
            // longer set of views: 12 with 5 images becomes 2.
            m_syncPosition %= most;
        }
    } else if (m_syncPosition < 0) {
        if (m_options.yoyoPlay) {
            m_syncPosition = 0;
            m_backward = false;
        } else {
            m_syncPosition = most - 1;
        }
    }
}

void CVMonitorCineProcessor::SetupSynchronisedPlay()
{
    using namespace vmonitorcineviews;
    const std::vector<CineView> views = CollectCineParams(m_selectAll);
    int most = 0;
    for (const CineView& each : views)
        most = std::max(most, ImageCount(*each.parameters));
    // The outer max keeps the position at 0 when no view takes part and most - 1 would be -1.
    m_syncPosition = m_backward ? std::max(0, most - 1) : 0;
    // This skips views whose image is not shown yet. They still fall into line, because
    // TickSynchronised measures each move from the view's own current image.
    Step(0, views);
}

// Every image of the taking part views asked for in playing order, each view from the image it
// shows (all from the first in synchronised play), the views in turn, while the loader's other
// orders wait: its queue is emptied first, so that the cine's orders come first.
void CVMonitorCineProcessor::Preload(const std::vector<CineView>& views)
{
    using namespace vmonitorcineviews;
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    auto* loader = dynamic_cast<CVLoader*>(GetViewerObject<IVLoader>(corbant::kViewerLoader));
    if (relations == nullptr || loader == nullptr)
        return;
    struct Requests {
        CVDataUnit* unit = nullptr;
        _CALLERID caller;
        std::vector<int> rows;
    };
    std::vector<Requests> lists;
    size_t longest = 0;
    for (const CineView& each : views) {
        // The images are asked of the view's data unit, while their number comes from its
        // parameter set; a view lacking either is left out.
        auto* unit = each.view != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(each.view, 0)) : nullptr;
        const int count = ImageCount(*each.parameters);
        if (unit == nullptr || count <= 0)
            continue;
        Requests list;
        list.unit = unit;
        list.caller.relationId = relations->GetFirstRelationID(dynamic_cast<IVRelationEntity*>(each.parameters));
        // The clamp keeps the start inside the images, which the wrap-around below needs.
        const int start = m_synchronised ? 0 : std::clamp(CurrentImage(*each.parameters), 0, count - 1);
        // With 5 images and a start at 3 the rows are 3, 4, 0, 1, 2.
        for (int i = 0; i < count; ++i)
            list.rows.push_back((start + i) % count);
        if (m_backward)
            std::reverse(list.rows.begin(), list.rows.end());
        longest = std::max(longest, list.rows.size());
        lists.push_back(std::move(list));
    }
    // The early returns all lie before this point, so the suspension is always matched by
    // ResumeOrders at the end.
    loader->SuspendOrders();
    // Goes round by round: the first row of every view, then the second of every view, so that no
    // view waits for another's whole series. Shorter lists drop out of the later rounds.
    for (size_t r = 0; r < longest; ++r)
        for (Requests& list : lists) {
            if (r >= list.rows.size() || list.unit->GetFrameInfo(list.rows[r], 0) == nullptr)
                continue;
            // The caller a one-cell view names for that image, so that the image it shows later
            // is the one asked for here.
            list.caller.row = list.rows[r];
            list.caller.imageIndex = list.rows[r];
            list.unit->GetRawImage(list.rows[r], list.caller, 0, false, true);
        }
    ZeltoTraceEx(L"[Monitor cine] Preload %d views, %d images\n", static_cast<int>(lists.size()), static_cast<int>(longest));
    loader->ResumeOrders();
}
