// The parameter set's commands on several images at once or on the whole view: a change
// applied to all or the selected images and shared with synchronised views and the sequence,
// text-overlay and magnifier steps, key-image commits and hiding.
#include "view2d/V2DParamSet.h"

#include "api/annotation/AnnotationParamIds.h"
#include "api/config/OptionIds.h"
#include "api/config/VProperties.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/framework/MagicGlassParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowingParamIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VTICManager.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/Property2DIds.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DSyncManager.h"
#include "view2d/V2DView.h"

#include <cstring>

namespace v2dparamsetcommands {

// Many commands pass their argument as an untyped pointer to an int that may be absent. A null
// pointer yields the fallback, so callers choose what a missing argument means: keep the current
// switch, step by 0, or match no image with -1. A non-null pointer must really point to an int,
// since nothing here can check it.
int FirstIntOr(const void* value, int fallback)
{
    return value != nullptr ? *static_cast<const int*>(value) : fallback;
}

// The cast is not checked at run time, so the object id and the interface type have to be changed
// together. Callers must accept null, which stands for having no property manager and makes them
// use their built-in defaults.
CVProperties* CommandProperties2D()
{
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    return manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
}

int CommandIntProperty(CVProperties* properties, UINT id, int fallback)
{
    int value = fallback;
    // A result of 2 is the success code here, as it is for the commands in this file. On any other
    // result the fallback is returned instead of value, so whatever the failed call may have left
    // in value is ignored.
    if (properties == nullptr || properties->GetProperty(id, &value, nullptr) != 2)
        return fallback;
    return value;
}

CV2DView* CommandViewOf(CV2DParamSet& set)
{
    CVFunctionUnit* unit = set.GetParentFU();
    // The dynamic_cast gives null when view 0 is some other kind of view, so callers test one
    // pointer for both a missing unit and a view of the wrong type.
    return unit != nullptr ? dynamic_cast<CV2DView*>(unit->GetView(0)) : nullptr;
}

// The series of the set's images: that of the data unit's first frame.
CVDataSeriesInfo* CommandSeriesOf(CVDataUnit* unit)
{
    const CVDataFrameInfo* first = unit != nullptr ? unit->GetFrameInfo(0u) : nullptr;
    return first != nullptr ? first->GetParentSeries() : nullptr;
}

// Key-object states after a commit (states 1 and 5 become 4) or a cancel (1 becomes 0, 5 becomes 4).
int CommittedKOState(int state, int commit)
{
    // States 0 and 4 pass through unchanged, so running the same commit or cancel twice has no
    // further effect. For example, state 1 committed becomes 4 and stays 4 on the next run.
    if (state == 5)
        return 4;
    if (state == 1)
        return commit != 0 ? 4 : 0;
    return state;
}

} // namespace v2dparamsetcommands

// Unpacks the command number from the id and either runs the command here or hands it to a helper.
// The handled flag starts as true, so a branch that wants the caller to see the command as not
// dealt with must clear it itself. value and extra change meaning with the command, so each branch
// reads them in its own way.
int CV2DParamSet::SetCommand(std::uint64_t id, void* value, void* extra, bool& handled)
{
    using v2dparamsetcommands::FirstIntOr;
    handled = true;
    const unsigned int param = CVParamIDGen::FetchID(id);
    switch (param) {
    case corbant::kImage2DDeleted:
        return DeleteSelectedImages(handled);
    case corbant::kView2DApplyToSelected:
    case corbant::kView2DApplyToAll:
    case corbant::kView2DApplyAllHere:
    case corbant::kView2DApplyAllIfPaneAsks:
        return ApplyToImagesAndShare(param, id, value, extra);
    // A change sent by another view is turned into 10022 when this view's sync-all flag is set and
    // into 10023 otherwise. In ApplyToImagesAndShare only 10004 and 10008 reach SyncAction, so a
    // received change is not sent round again. 10023 additionally requires this pane to be linked.
    case corbant::kView2DFromSyncedView: {
        CV2DView* view = v2dparamsetcommands::CommandViewOf(*this);
        const bool all = view != nullptr && view->GetSyncAllFlag() != 0;
        return ApplyToImagesAndShare(all ? 10022 : 10023, id, value, extra);
    }
    case corbant::kImage2DColourTable:
    case corbant::kImage2DColourTableOn:
    case corbant::kImage2DColourTableName:
    case corbant::kImage2DAnnotationWriteBack:
        // The incoming id names one image index, so a new id is built for each selected image with
        // that image's own index. The parameter number stays the same.
        for (int i = 0; i < GetImageCount(); ++i)
            if (IsSelectedAt(i) != 0)
                GetImage(i)->SetParam(CVParamIDGen::GenID(CString(), 0, param, i), value, extra);
        return 2;
    case corbant::kAnnotateDeleteAllInSeries: {
        for (int i = 0; i < GetImageCount(); ++i)
            GetImage(i)->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kAnnotateDeleteAllInImage, i), value,
                                  extra);
        auto* curves = static_cast<CVTICManager*>(GetHostViewerObject(corbant::kViewerTICManager));
        if (curves != nullptr) {
            const CVDataSeriesInfo* series = v2dparamsetcommands::CommandSeriesOf(GetBoundDataUnit());
            // The annotations on the images have already been deleted at this point. Without a
            // series there is no key to delete curves by, so the command ends with 0 while handled
            // stays true.
            if (series == nullptr)
                return 0;
            curves->DeleteTICInfoforSeriesKey(series->GetSeriesKey());
        }
        // A missing or zero value marks the command as finished here. A nonzero value leaves
        // handled false although the result is still 2, so the flag and the result must be read
        // separately.
        handled = FirstIntOr(value, 0) == 0;
        return 2;
    }
    case corbant::kAnnotateWriteBack:
        for (int i = 0; i < GetImageCount(); ++i)
            GetImage(i)->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kAnnotateWriteBack, i), value, extra);
        return 2;
    case corbant::kImage2DApplyState: {
        int number = FirstIntOr(value, 0);
        // With no extra argument chosen is -1, which equals no index, so each image gets a
        // byNumber of 0. With extra pointing to 3, image 3 gets 1 and the others get 0, while the
        // same number goes to all of them.
        const int chosen = FirstIntOr(extra, -1);
        for (int i = 0; i < GetImageCount(); ++i) {
            int byNumber = i == chosen ? 1 : 0;
            GetImage(i)->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DApplyState, i), &number, &byNumber);
        }
        return 2;
    }
    case corbant::kImage2DResetArea:
    case corbant::kImage2DResetWindowing:
    case corbant::kImage2DResetAnnotations:
        StartRenderSequence();
        for (int i = 0; i < GetImageCount(); ++i) {
            // Each image is told whether it is on the visible page through the extra argument.
            // Images off the page are reset as well.
            int visible = IsVisibleIndex(i);
            GetImage(i)->SetParam(id, value, &visible);
        }
        // The images have been reset, yet the command is reported as not handled with result 0,
        // unlike the branches that return 2.
        handled = false;
        return 0;
    case corbant::kView2DShowDemographic:
        // A null value keeps the present switch, because the member itself is the fallback.
        m_demographicSwitch = FirstIntOr(value, m_demographicSwitch);
        ZeltoTraceEx(L"\n Set Show Demographic is %d \n", m_demographicSwitch);
        return 2;
    case corbant::kView2DShowOverlay:
        m_overlaySwitch = FirstIntOr(value, m_overlaySwitch);
        NotifyVisibleValid(corbant::kView2DShowOverlay);
        return 2;
    case corbant::kView2DHideTexts:
        return ToggleTextOverlays();
    case corbant::kGlassSize:
        return StepGlassSize(id, FirstIntOr(value, 0));
    case corbant::kGlassMagnification:
        return StepGlassZoom(id, FirstIntOr(value, 0));
    case corbant::kView2DStoreElapsedTime:
        return StoreElapsedTime(id);
    case corbant::kView2DKeyImageCommit:
        return CommitKeyImageStates(FirstIntOr(value, 0), FirstIntOr(extra, 0));
    case corbant::kView2DHideAll:
    case corbant::kView2DHideSelected:
        return HideImages(FirstIntOr(value, 0), param == 31105);
    case corbant::kView2DSaveAnnotationsAsGSPS:
        return SaveAnnotationsCommand(value, handled);
    case corbant::kView2DThickness:
        return StepThickness(FirstIntOr(value, 0));
    case corbant::kView2DFrameMode:
        return SetFrameMode(FirstIntOr(value, m_frameMode), FirstIntOr(extra, 0));
    default:
        handled = false;
        return 0;
    }
}

// Applies one image parameter to many images and then passes it on. The parameter number travels
// in extra and its argument in value, while command decides who receives it: 10004 restricts the
// change to selected images, and 10023 needs a linked pane. Both extra and the image addressed by
// id must exist, otherwise -1 is returned before anything is changed.
int CV2DParamSet::ApplyToImagesAndShare(unsigned int command, std::uint64_t id, void* value, void* extra)
{
    const int index = CVParamIDGen::FetchParamIndex(id);
    if (extra == nullptr || GetImage(index) == nullptr)
        return -1;
    const unsigned int inner = *static_cast<const unsigned int*>(extra);
    if (command == 10023) {
        // Only a pane linked to the others takes a change from them.
        CVFunctionUnit* unit = GetParentFU();
        int linked = 0;
        if (unit == nullptr || unit->GetValue(corbant::kUnitSyncFlag, &linked, nullptr) != 2 || linked == 0)
            return 0;
    }
    for (int i = 0; i < GetImageCount(); ++i) {
        if (command == 10004 && IsSelectedAt(i) == 0)
            continue;
        std::uint64_t packed = CVParamIDGen::GenID(CString(), 0, inner, i);
        CVParamIDGen::SetSync(packed, 1);
        GetImage(i)->SetParam(packed, value, nullptr);
    }
    // The inner parameter number is handed over separately from the packed id, because the id
    // carries kView2DFromSyncedView. That is the command SetCommand translates for a change coming
    // from another view.
    if (command == 10004 || command == 10008)
        // Addressed to the first image: the other views need not have as many images as this one.
        CV2DSyncManager::Instance().SyncAction(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFromSyncedView, 0),
                                               static_cast<int>(inner), value, this);
    // A change taken under 10023 stays out of the values kept for the sequence; the other commands
    // record theirs.
    if (command != 10023)
        ShareWithSequence(inner, value);
    return 2;
}

// Finds the virtual monitor showing this set's view by going from the view to its window and
// asking the layout manager about the window handle. The result is -1 when a link in that chain is
// missing or the query leaves monitor untouched, and callers treat a negative number as no
// monitor.
int CV2DParamSet::SequenceMonitor()
{
    auto* layout = static_cast<IVLayoutManager*>(GetHostViewerObject(corbant::kViewerLayoutManager));
    auto* relations = static_cast<IVRelationManager*>(GetHostViewerObject(corbant::kViewerRelationManager));
    CV2DView* view = v2dparamsetcommands::CommandViewOf(*this);
    CWnd* window = relations != nullptr && view != nullptr ? relations->GetWnd(view, 0) : nullptr;
    if (layout == nullptr || window == nullptr)
        return -1;
    HWND handle = window->GetSafeHwnd();
    int monitor = -1;
    layout->GetValue(corbant::kQueryVirtualMonitorOfWindow, &monitor, &handle);
    return monitor;
}

// Records a change per monitor so that it can be read back by FetchSequenceSharedValues. Slot 0
// holds the pan, slot 1 the zoom and slot 2 the windowing pair; the argument after the slot is 1
// to set it and 0 to clear it. Nothing is recorded unless the series has sequences. These slot
// numbers must stay in step with the reading side.
void CV2DParamSet::ShareWithSequence(unsigned int inner, const void* value)
{
    const CVDataSeriesInfo* series = v2dparamsetcommands::CommandSeriesOf(GetBoundDataUnit());
    if (series == nullptr || const_cast<CVDataSeriesInfo*>(series)->GetSequenceCount() <= 0)
        return;
    auto* layout = static_cast<IVLayoutManager*>(GetHostViewerObject(corbant::kViewerLayoutManager));
    const int monitor = SequenceMonitor();
    if (layout == nullptr || monitor < 0)
        return;
    const int* in = static_cast<const int*>(value);
    switch (inner) {
    case corbant::kImage2DZoomTo:
        if (value != nullptr)
            layout->SetMonitorSyncInfo(monitor, 1, 1, *static_cast<const double*>(value), 0.0);
        break;
    case corbant::kImage2DPanTo:
        if (in != nullptr)
            layout->SetMonitorSyncInfo(monitor, 0, 1, in[0], in[1]);
        break;
    case corbant::kImage2DZoomAndPan:
        if (in != nullptr) {
            double zoom = 0.0;
            // The argument is a block of ints with a double starting at int position 6, which is
            // byte 24 with four-byte ints. Copying the bytes avoids reading a double through an
            // int pointer. The pan pair sits at positions 3 and 4, so the layout must match what
            // the sender builds.
            std::memcpy(&zoom, in + 6, sizeof zoom);
            layout->SetMonitorSyncInfo(monitor, 0, 1, in[3], in[4]);
            layout->SetMonitorSyncInfo(monitor, 1, 1, zoom, 0.0);
        }
        break;
    case corbant::kImage2DFit:
        // Fitting the image ends both the shared pan and the shared zoom, so both slots are
        // cleared; the windowing slot is left alone.
        layout->SetMonitorSyncInfo(monitor, 0, 0, 0.0, 0.0);
        layout->SetMonitorSyncInfo(monitor, 1, 0, 0.0, 0.0);
        break;
    case corbant::kWindowWidthAndCentre:
        if (in != nullptr)
            layout->SetMonitorSyncInfo(monitor, 2, 1, in[0], in[1]);
        break;
    case corbant::kImage2DRevertInversion:
        layout->SetMonitorSyncInfo(monitor, 2, 0, 0.0, 0.0);
        break;
    default:
        break;
    }
}

// Takes a snapshot of the three monitor slots into members, which GetSequenceSharedValue then
// reads without asking the layout manager again. Later changes on the monitor are therefore seen
// only after another fetch.
void CV2DParamSet::FetchSequenceSharedValues()
{
    auto* layout = static_cast<IVLayoutManager*>(GetHostViewerObject(corbant::kViewerLayoutManager));
    const int monitor = m_sequenceMode != 0 && layout != nullptr ? SequenceMonitor() : -1;
    // Outside sequence mode, or without a monitor, the old snapshot is dropped so that values from
    // an earlier fetch cannot be used. A monitor of 0 or more also proves that layout is not null,
    // which the calls below depend on.
    if (monitor < 0) {
        m_sharedPan.reset();
        m_sharedZoom.reset();
        m_sharedWindow.reset();
        return;
    }
    if (!m_sharedPan)
        m_sharedPan = std::make_unique<SharedPan>();
    if (!m_sharedZoom)
        m_sharedZoom = std::make_unique<SharedZoom>();
    if (!m_sharedWindow)
        m_sharedWindow = std::make_unique<SharedWindow>();
    int pair[2] = {0, 0};
    // Pan and windowing come back as a pair of ints through the last argument, the zoom as a
    // double through the one before it. The return value is kept as the set flag, separate from
    // the numbers.
    m_sharedPan->set = layout->GetMonitorSyncInfo(monitor, 0, nullptr, pair);
    m_sharedPan->x = pair[0];
    m_sharedPan->y = pair[1];
    m_sharedZoom->set = layout->GetMonitorSyncInfo(monitor, 1, &m_sharedZoom->zoom, nullptr);
    int window[2] = {0, 0};
    m_sharedWindow->set = layout->GetMonitorSyncInfo(monitor, 2, nullptr, window);
    m_sharedWindow->first = window[0];
    m_sharedWindow->second = window[1];
}

// The kinds are the slot numbers used when fetching. Kinds 0 and 2 write ints, but kind 1 writes a
// double through first and ignores second, so the caller's storage must fit the kind. Without a
// snapshot the outputs are left untouched. With one they are written even when the returned flag
// is 0, so the flag has to be checked before the numbers are used.
int CV2DParamSet::GetSequenceSharedValue(int kind, void* first, void* second) const
{
    switch (kind) {
    case 0:
        if (!m_sharedPan)
            return 0;
        if (first != nullptr)
            *static_cast<int*>(first) = m_sharedPan->x;
        if (second != nullptr)
            *static_cast<int*>(second) = m_sharedPan->y;
        return m_sharedPan->set;
    case 1:
        if (!m_sharedZoom)
            return 0;
        if (first != nullptr)
            *static_cast<double*>(first) = m_sharedZoom->zoom;
        return m_sharedZoom->set;
    case 2:
        if (!m_sharedWindow)
            return 0;
        if (first != nullptr)
            *static_cast<int*>(first) = m_sharedWindow->first;
        if (second != nullptr)
            *static_cast<int*>(second) = m_sharedWindow->second;
        return m_sharedWindow->set;
    default:
        return 0;
    }
}

void CV2DParamSet::NotifyVisibleValid(unsigned int paramId)
{
    // The last page can reach past the final image, so an index on the page may have no image
    // behind it and is skipped.
    for (int i = m_startIndex; i < m_startIndex + GetPageSize(); ++i)
        if (CV2DParam* image = GetImage(i); image != nullptr && image->IsValid() != 0)
            Notify(CVParamIDGen::GenID(CString(), 0, paramId, i));
}

// Works as one switch for five texts. If at least one is on, all five go off; only when all are
// off are they restored from the configured properties, with 1 for a property that cannot be read.
// With only the zoom text on, for instance, the first call turns it off and the next restores the
// configured set.
int CV2DParamSet::ToggleTextOverlays()
{
    int* const texts[] = {&m_demographicSwitch, &m_annotationSwitch, &m_scaleBarSwitch, &m_zoomSwitch,
                          &m_windowingSwitch};
    bool anyOn = false;
    for (const int* text : texts)
        anyOn = anyOn || *text != 0;
    if (anyOn) {
        for (int* text : texts)
            *text = 0;
        return 2;
    }
    CVProperties* properties = v2dparamsetcommands::CommandProperties2D();
    if (properties == nullptr) {
        for (int* text : texts)
            *text = 1;
        return 2;
    }
    // The ids are matched to texts by position, so both arrays must keep the same order and
    // length.
    const UINT ids[] = {plimsor::kProp2DShowDemographic, plimsor::kProp2DShowAnnotation, plimsor::kProp2DShowScaleBar,
                        plimsor::kProp2DShowZoom, plimsor::kProp2DShowWindowing};
    for (size_t i = 0; i < std::size(texts); ++i)
        *texts[i] = v2dparamsetcommands::CommandIntProperty(properties, ids[i], 1);
    // The overlay switch takes no part in the test above and is not cleared with the texts; it is
    // only read again here.
    m_overlaySwitch = v2dparamsetcommands::CommandIntProperty(properties, plimsor::kProp2DShowOverlay, 1);
    return 2;
}

// Changes an offset that is added to the configured size, leaving the property itself alone. With
// size 200 and offset -100, a step of -50 gives exactly -150 and is accepted, while a further -10
// is refused. A refused step still returns 2 but sends no notification.
int CV2DParamSet::StepGlassSize(std::uint64_t id, int step)
{
    const int glassSize = v2dparamsetcommands::CommandIntProperty(v2dparamsetcommands::CommandProperties2D(),
                                                                  corbant::kOptionMagicGlassSize, 200);
    // The magnifier never gets smaller than 50 units of the default size.
    if (glassSize + m_glassSizeOffset + step - 200 < -150)
        return 2;
    m_glassSizeOffset += step;
    Notify(id);
    return 2;
}

// Steps the magnifier's zoom offset, in hundredths, after checking the result against the
// addressed image's zoom and the resolution ratio at the cursor. The offset is stored only once
// the checks pass, so a refused step leaves no trace.
int CV2DParamSet::StepGlassZoom(std::uint64_t id, int step)
{
    CV2DParam* image = GetImage(CVParamIDGen::FetchParamIndex(id));
    if (image == nullptr)
        return 2;
    double zoom = 1.0;
    if (image->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DZoom, CVParamIDGen::FetchParamIndex(id)), &zoom,
                        nullptr) != 2)
        zoom = 1.0;
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    const double ratio = GetResRatio(cursor);
    double zoomOffset = 2.0;
    if (CVProperties* properties = v2dparamsetcommands::CommandProperties2D())
        properties->GetProperty(corbant::kOptionMagicGlassZoom, &zoomOffset, nullptr);
    const int offset = m_glassZoomOffset + step;
    // k is the distance in hundredths from a factor of 2.0. With a configured zoom of 2.0, a
    // stored offset of 0 and a step of 10, k is 10 and the factor is 2.1 before the image zoom and
    // ratio are applied.
    const int k = static_cast<int>(zoomOffset * 100) + offset - 200;
    const double magnified = (k * 0.01 + 2.0) * zoom * ratio;
    // Only the limit in the direction of the step is tested, so a value beyond one limit can still
    // be stepped back. At ratio 1 the factor may range from 0.5 (k = -150) to 4.0 (k = 200).
    // Writing the last test as a negated comparison also refuses a NaN.
    const bool refused = (step < 0 ? k < -150 * ratio : k > 200 * ratio) || !(magnified > 0.0);
    if (refused)
        return 2;
    m_glassZoomOffset = offset;
    Notify(id);
    return 2;
}

int CV2DParamSet::StoreElapsedTime(std::uint64_t id)
{
    const int index = CVParamIDGen::FetchParamIndex(id);
    CV2DParam* image = GetImage(index);
    if (image == nullptr)
        return -1;
    image->UpdateElapsedTime();
    CV2DView* view = v2dparamsetcommands::CommandViewOf(*this);
    // Only the last image of the set goes on to clear cells, since empty cells can only follow it.
    if (index != GetImageCount() - 1 || view == nullptr)
        return 2;
    // The cells after the last image show nothing: they are cleared, their cine strips kept.
    const int pageEnd = m_startIndex + GetPageSize();
    // Image indices become cell positions by subtracting the start index. With start 8, a page of
    // 4 and 10 images, the last index is 9 and cells 2 and 3 are cleared. All of them are
    // invalidated before the first is redrawn.
    for (int i = index + 1; i < pageEnd; ++i)
        view->InvalidateCells(i - m_startIndex, 1);
    for (int i = index + 1; i < pageEnd; ++i)
        view->Geometry().ReDrawView(i - m_startIndex);
    return 2;
}

// Walks the whole study and settles the pending key-image states. With allSeries at 0 only series
// whose UID equals that of the bound series are touched; key-object series are skipped in either
// case.
int CV2DParamSet::CommitKeyImageStates(int commit, int allSeries)
{
    CVDataSeriesInfo* own = v2dparamsetcommands::CommandSeriesOf(GetBoundDataUnit());
    CVDataStudyInfo* study = own != nullptr ? own->GetParentStudy() : nullptr;
    if (study == nullptr)
        return 0;
    const CString ownUID = own->GetSeriesUID(0, 0);
    for (int s = 0; s < study->GetSeriesCount(); ++s) {
        CVDataSeriesInfo* series = study->GetSeriesInfo(s);
        if (series == nullptr || series->IsKOSeries() != 0 || (allSeries == 0 && series->GetSeriesUID(0, 0) != ownUID))
            continue;
        for (int i = 0; i < series->GetInstanceCount(); ++i) {
            CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            if (instance == nullptr)
                continue;
            // An instance with fewer than two frames keeps its state on the instance itself. A
            // multi-frame instance keeps one per frame, so its frames can end up in different
            // states.
            if (instance->GetFrameCount() < 2) {
                instance->Identity().SetKOState(v2dparamsetcommands::CommittedKOState(instance->GetKOState(), commit));
                continue;
            }
            for (int f = 0; f < instance->GetFrameCount(); ++f)
                if (CVDataFrameInfo* frame = instance->GetFrameInfo(f))
                    frame->SetKOState(v2dparamsetcommands::CommittedKOState(frame->GetKOState(), commit));
        }
    }
    return 2;
}

// Applies the hide flag to the image parameter and also to the instance's view state, then marks
// the series' presentation state as updated. The image index is used to look up the instance too,
// so images and the data unit's instances must correspond by index.
int CV2DParamSet::HideImages(int hide, bool selectedOnly)
{
    CVDataUnit* unit = GetBoundDataUnit();
    if (unit == nullptr)
        return -1;
    bool changed = false;
    for (int i = 0; i < GetImageCount(); ++i) {
        if (selectedOnly && IsSelectedAt(i) == 0)
            continue;
        CV2DParam* image = GetImage(i);
        CVDataInstanceInfo* instance = image != nullptr ? unit->GetInstanceInfo(static_cast<unsigned int>(i)) : nullptr;
        CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
        if (series == nullptr) {
            if (selectedOnly)
                continue;
            return 0;
        }
        // SetParam takes a pointer to non-const data, so each image gets a fresh copy and hide
        // keeps its value for the whole loop.
        int flag = hide;
        image->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DHide, i), &flag, nullptr);
        instance->ViewState().SetOldHide(hide);
        series->SetPSUpdatedFlag(1);
        changed = true;
    }
    CV2DView* view = v2dparamsetcommands::CommandViewOf(*this);
    // A command for all images redraws even if none changed, while one for the selection redraws
    // only after a change.
    if (view != nullptr && (changed || !selectedOnly))
        view->Geometry().ReDrawView(-1);
    return 2;
}

// Scales the given zoom by each image's diagonal field of view relative to the reference. With a
// reference of 200 and a zoom of 1.5, an image of 400 gets 3.0. An image equal to the reference is
// skipped and keeps the zoom it has, as does one whose field of view is 0. A zero reference ends
// the call, avoiding a division by zero.
void CV2DParamSet::ZoomByFieldOfView(double referenceFOV, double zoom)
{
    if (referenceFOV == 0.0)
        return;
    for (int i = 0; i < GetImageCount(); ++i) {
        CV2DParam* image = GetImage(i);
        const double fov = image != nullptr ? image->GetDiagonalFOV() : 0.0;
        if (fov == 0.0 || fov / referenceFOV == 1.0)
            continue;
        double scaled = zoom * (fov / referenceFOV);
        image->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DZoomTo, i), &scaled, nullptr);
    }
}

// Looks for the smallest nonzero diagonal field of view below limit and reports that image's zoom.
// With a limit of 500 and images of 420, 300 and 300, it gives 300 and the zoom of the first of
// the two, because equality does not replace the current choice. Without a data unit both outputs
// are 0, a reference ZoomByFieldOfView ignores.
void CV2DParamSet::FindSmallestFieldOfView(double limit, double& fieldOfView, double& zoom)
{
    fieldOfView = 0.0;
    zoom = 0.0;
    if (GetBoundDataUnit() == nullptr)
        return;
    fieldOfView = limit;
    // If no image lies below the limit, the zoom stays at -1 and the field of view equals limit,
    // which lets a caller tell this from the 0 of a missing data unit.
    zoom = -1.0;
    for (int i = 0; i < GetImageCount(); ++i) {
        CV2DParam* image = GetImage(i);
        const double fov = image != nullptr ? image->GetDiagonalFOV() : 0.0;
        if (fov == 0.0 || fov >= fieldOfView)
            continue;
        fieldOfView = fov;
        image->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DZoom, i), &zoom, nullptr);
    }
}
