// The operations behind the 2D plug-in's actions. Each acts on the parameter set related to
// the view; without one it does nothing and answers 0.
#include "view2d/V2DView.h"

#include "Fendrix/VDlgCalibrationMode.h"
#include "Fendrix/VUISequenceCtrl.h"
#include "Ylvane/XTimeMsg.h"
#include "api/video/VClipBoard.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/config/VProperties.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IXCommonModule.h"
#include "api/render2d/FUToolCommandIds.h"
#include "api/framework/WindowingParamIds.h"
#include "api/dialogs/VKeyImageNoteDlg.h"
#include "api/framework/WindowHelpers.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndFUToolBase.h"
#include "ui/Clipboard.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DSyncManager.h"
#include "api/host/ViewCommandIds.h"
#include "api/config/OptionIds.h"
#include "api/annotation/AnnotationToolIds.h"
#include "api/framework/ActionGroupIds.h"
#include "view2d/Cursor2DIds.h"
#include "view2d/Wnd2DFUTool.h"

#include <cstring>

namespace v2dviewactions {

constexpr UINT kCriticalResultMessage = 1951;
// Id of the text that both refusals for studies outside the main database show, in SaveAnnotations
// and in SendCriticalResult.
constexpr UINT kTextArchiveOnly = 1302;

// The display time of timed messages in milliseconds: value 12038 of the "OPTION" properties
// in seconds, 1 when unset; 0 shows none.
UINT MessageTime()
{
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    CVProperties* option = manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
    float seconds = 1.0F;
    // The default is in place before the read, so a missing manager, group or property leaves one
    // second.
    if (option != nullptr)
        option->GetProperty(corbant::kOptionMessageDuration, &seconds, nullptr);
    // Converting a negative float to UINT is undefined, so only positive values reach the cast.
    // The fraction of a millisecond is cut off: 2.5 gives 2500, while 0.0005 gives 0 and so shows
    // no message.
    return seconds > 0.0F ? static_cast<UINT>(seconds * 1000.0F) : 0;
}

void ShowTimedMessage(const CString& text)
{
    const UINT time = MessageTime();
    if (time != 0)
        CXTimeMsg::ShowMessage(text, time, CXTimeMsg::TMSG_DEFAULT, nullptr);
}

// Reads one integer of the "2D" group. The actions pass index -1 for values of the whole set.
int ReadInt(CV2DParamSet* set, UINT paramId, int index, int fallback)
{
    int value = fallback;
    // Only the answer 2 counts as a successful read. With any other answer the fallback is
    // returned, even if the call has written to value.
    if (set->GetParam(CVParamIDGen::GenID(L"2D", 0, paramId, index), &value, nullptr) != 2)
        return fallback;
    return value;
}

// May be null when the host has no such object, so a caller must test it as SelectTool does.
CVStateVariablesManager* StateManager()
{
    return static_cast<CVStateVariablesManager*>(GetHostViewerObject(corbant::kViewerStateVariablesManager));
}

} // namespace v2dviewactions

void CV2DViewActions::ShowTimedText(const CString& text)
{
    v2dviewactions::ShowTimedMessage(text);
}

int CV2DViewActions::ActionOpenWaveform(UINT count, int value)
{
    return View().RunOperation(V2DOperation::OpenMferECG, 0, 0);
}

int CV2DViewActions::ActionSaveImage(UINT count, int value)
{
    return View().Commands().SaveImageForSite(0);
}

// The set's first image plus the view's own offset m_firstVisible: a first image of 8 and an
// offset of 4 give 12. If the first image can't be read it counts as 0, and the offset alone is
// the answer.
int CV2DViewActions::CurrentImage(CV2DParamSet* set)
{
    return m_state.m_firstVisible + v2dviewactions::ReadInt(set, corbant::kView2DFirstImage, -1, 0);
}

// The common end of the scroll, row, single step, first and last image actions. The distance is
// relative and signed, negative towards the first image. The answer is 2 whatever the set makes of
// the request, so it doesn't prove that the images moved.
int CV2DViewActions::MoveBy(CV2DParamSet* set, int distance)
{
    // The keys' actions: the user's scrolls.
    const CV2DParamSet::InputScroll input(set);
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DScroll, -1), &distance, nullptr);
    // This still runs within the lifetime of the input object above, which ends only when the
    // method returns. Narrowing that scope would leave the refresh outside it.
    View().Geometry().RefreshCine();
    return 2;
}

// Sends a change without naming the changed parameter in the id: the id holds only the request,
// and target travels beside the value to say what is meant. What value means depends on the
// target; Filter, for example, passes a type in one call and a step in the next.
int CV2DViewActions::ChangeRequest(CV2DParamSet* set, int value, UINT target, int index)
{
    // The request number depends on m_alternate, read at the moment of the call, so the same key
    // can send a different request once that state changes.
    const UINT request = m_state.m_alternate != 0 ? 10008 : 10004;
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, request, index), &value, &target);
    return 2;
}

int CV2DView::OnActionSelectAll(UINT count, int value)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    // SetParam takes its value by address, so even a constant needs a variable that lives through
    // the call.
    int one = 1;
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DSelectAll, -1), &one, nullptr);
    ReDrawView(-1);
    return 2;
}

// Holds the test for a related set on behalf of the actions that scroll by a number known
// beforehand. Positive counts go forward, negative ones backward.
int CV2DView::ScrollImages(int count)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    return set != nullptr ? Actions().MoveBy(set, count) : 0;
}

int CV2DView::OnActionScrollForward(UINT count, int value)
{
    return ScrollImages(static_cast<int>(count));
}

int CV2DView::OnActionScrollBackward(UINT count, int value)
{
    // The cast comes before the minus sign. Negating the unsigned count itself would wrap: 3 would
    // become 4294967293 and not -3.
    return ScrollImages(-static_cast<int>(count));
}

int CV2DView::OnActionWindowLevelUp(UINT count, int value)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    // The four window actions differ only in the sign of the 50 and in the target. They send index
    // 0, not the index of the current image.
    return set != nullptr ? Actions().ChangeRequest(set, -50, corbant::kWindowCentre, 0) : 0;
}

int CV2DView::OnActionWindowLevelDown(UINT count, int value)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    return set != nullptr ? Actions().ChangeRequest(set, 50, corbant::kWindowCentre, 0) : 0;
}

int CV2DView::OnActionWindowWidthUp(UINT count, int value)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    return set != nullptr ? Actions().ChangeRequest(set, -50, corbant::kWindowWidth, 0) : 0;
}

int CV2DView::OnActionWindowWidthDown(UINT count, int value)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    return set != nullptr ? Actions().ChangeRequest(set, 50, corbant::kWindowWidth, 0) : 0;
}

// The zoom step goes to the current image, and its new zoom and pan as one request on it.
int CV2DViewActions::ZoomStep(int step)
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    // Taken once, so that the step, both reads and the closing request name the same image.
    const int index = CurrentImage(set);
    // About the last mouse point, as a finished zoom drag.
    POINT centre = m_state.m_ptLast;
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DZoom, index), &step, &centre);
    double zoom = 0.0;
    int pan[2] = {0, 0};
    // Zoom and pan are read back only after the step was sent, because the record below must hold
    // the resulting values and not the step. Reading earlier would send out the old geometry.
    set->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DZoom, index), &zoom, nullptr);
    set->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DPan, index), pan, nullptr);
    // Twelve 32-bit fields, zeroed so that those not filled here go out as 0. Pan takes fields 3
    // and 4, and the zoom, a double, takes the eight bytes of fields 6 and 7.
    std::int32_t record[12] = {};
    record[3] = pan[0];
    record[4] = pan[1];
    // Copied bytewise because the array holds 32-bit integers: writing through a double pointer
    // would break the aliasing rules and could be misaligned.
    std::memcpy(&record[6], &zoom, sizeof(zoom));
    UINT target = 10116;
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, View().Geometry().GeometryNotice(), index), record, &target);
    return 2;
}

int CV2DView::OnActionZoomIn(UINT count, int value)
{
    return Actions().ZoomStep(20);
}

int CV2DView::OnActionZoomOut(UINT count, int value)
{
    return Actions().ZoomStep(-20);
}

int CV2DView::OnActionFirstImage(UINT count, int value)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    // A set of one multi-frame image (an Enhanced CT shown folded) goes to its first frame.
    CV2DParam* only = set->GetImageCount() == 1 ? set->GetImage(0) : nullptr;
    // Going back by the frame index lands on frame 0: from frame 7 the distance is -7. With
    // several images the first image index takes that role below, so 12 gives -12.
    if (only != nullptr && only->GetFrameCount() > 1)
        return Actions().MoveBy(set, -only->GetFrameIndex());
    return Actions().MoveBy(set, -v2dviewactions::ReadInt(set, corbant::kView2DFirstImage, -1, 0));
}

int CV2DView::OnActionLastImage(UINT count, int value)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    CV2DParam* only = set->GetImageCount() == 1 ? set->GetImage(0) : nullptr;
    // The distance to the last frame: with 20 frames and frame 7 shown it is 20 - 1 - 7 = 12,
    // which ends on frame 19. For images the same sum is used below: 30 images with 12 first give
    // 17, and image 29 becomes the first.
    if (only != nullptr && only->GetFrameCount() > 1)
        return Actions().MoveBy(set, only->GetFrameCount() - 1 - only->GetFrameIndex());
    return Actions().MoveBy(set,
                            set->GetImageCount() - v2dviewactions::ReadInt(set, corbant::kView2DFirstImage, -1, 0) - 1);
}

int CV2DViewActions::SelectTool(UINT group, UINT state, int value)
{
    CVStateVariablesManager* manager = v2dviewactions::StateManager();
    if (manager == nullptr)
        return 0;
    // The state is itself packed into a parameter id and sent as the value under the group's id.
    // So the group says what is switched and the packed id says to which tool; value goes along as
    // the extra argument.
    std::uint64_t packedState = CVParamIDGen::GenID(L"BASIC", state);
    manager->SetParam(CVParamIDGen::GenID(L"BASIC", group), &packedState, &value);
    return 2;
}

int CV2DViewActions::ActionScrollTool(UINT count, int value)
{
    // The set is only a condition here. The choice of tool goes to the state manager, which
    // SelectTool fetches for itself.
    return View().Geometry().GetRelatedParamSet() != nullptr
               ? SelectTool(corbant::kActionGroupView, corbant::kViewToolMagicGlass, 1)
               : 0;
}

int CV2DViewActions::ActionToggleDemographic(UINT count, int value)
{
    return View().ToggleDemographicAndAnnotation();
}

int CV2DView::ToggleDemographicAndAnnotation()
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    const bool annotations = v2dviewactions::ReadInt(set, corbant::kView2DShowAnnotation, -1, 1) != 0;
    bool demographic = false;
    // The demographic texts count as shown as soon as one of these four values is not 0. A value
    // that can't be read counts as 1, hence as shown, and after the first hit the remaining ones
    // are not read.
    for (UINT id : {31078u, 31079u, 31081u, 31083u})
        demographic = demographic || v2dviewactions::ReadInt(set, id, -1, 1) != 0;
    // The cycle: both shown, annotations only, neither, demographic texts only.
    const bool nextDemographic = demographic == annotations ? !demographic : demographic;
    // Each press flips exactly one flag: the demographic one when both are equal, the annotation
    // one when they differ. As (demographic, annotation) this runs (1,1), (0,1), (0,0), (1,0) and
    // back to (1,1). Both lines must test the old values, so neither flag may be overwritten in
    // between.
    const bool nextAnnotations = demographic == annotations ? annotations : !annotations;
    LPCWSTR message = nextDemographic ? (nextAnnotations ? L"Show Demographic Info. and Annotation."
                                                         : L"Show Demographic Info. Hide Annotation.")
                                      : (nextAnnotations ? L"Hide Demographic Info. Show Annotations."
                                                         : L"Hide Demographic Info. and Annotation.");
    CV2DSyncManager& sync = CV2DSyncManager::Instance();
    // A view whose set is not registered (no function unit) still takes the state itself.
    sync.BroadcastSyncValues(nextDemographic ? 1 : 0, nextAnnotations ? 1 : 0, sync.HasParamSet(set) ? nullptr : set);
    // Comes after the broadcast, so that the redraw is asked for with the new values already
    // handed out.
    ReDrawView(-1);
    v2dviewactions::ShowTimedMessage(message);
    return 2;
}

int CV2DViewActions::Filter(int type, int strengthStep)
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    // The type goes out before the strength step, and only the second answer is returned. The A
    // actions use type 5 and the B actions type 1, each with a step of 1 or -1.
    ChangeRequest(set, type, corbant::kImage2DFilterType, 0);
    return ChangeRequest(set, strengthStep, corbant::kImage2DFilterStrength, 0);
}

int CV2DView::OnActionFilterAPlus(UINT count, int value)
{
    return Actions().Filter(5, 1);
}

int CV2DView::OnActionFilterAMinus(UINT count, int value)
{
    return Actions().Filter(5, -1);
}

int CV2DView::OnActionFilterBPlus(UINT count, int value)
{
    return Actions().Filter(1, 1);
}

int CV2DView::OnActionFilterBMinus(UINT count, int value)
{
    return Actions().Filter(1, -1);
}

// One cell of the view shown alone, or the saved layout again, as a double click does.
int CV2DView::OnActionToggleSingleCell(UINT count, int value)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    auto* root = dynamic_cast<CV2DView*>(GetRoot());
    if (set == nullptr || root == nullptr)
        return 0;
    // The saved layout and the maximized cell are kept in the root's state, not in the cell's, so
    // that a press on a cell and a later press on the root work on the same values.
    const int savedRows = root->State().m_nSavedRows;
    const int savedCols = root->State().m_nSavedCols;
    // Taken before the first image is changed below, since SwitchMaximized is given the old page
    // start.
    const int pageStart = Geometry().PageStart(set);
    int newStart = pageStart;
    if (IsRoot()) {
        // The way back: the root subtracts the cell number that was added when the cell was
        // enlarged. With a page start of 11 and cell 3 it returns to 8. When the two flags agree
        // the start stays as it is.
        if (Geometry().View().CanMaximizeCell() != State().m_bMaximized)
            newStart = pageStart - State().m_nMaximizedCell;
    } else {
        // The cell's number is stored for the way back and added to the page start, so that the
        // enlarged view begins with this cell's image: page start 8 and cell 3 give 11.
        root->State().m_nMaximizedCell = GetInstanceIndex();
        newStart = GetInstanceIndex() + pageStart;
    }
    set->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFirstImage, -1), &newStart, nullptr);
    Geometry().View().Geometry().SwitchMaximized(*root, savedRows, savedCols, pageStart);
    return 2;
}

int CV2DViewActions::ActionEmpty(UINT count, int value)
{
    return 0;
}

int CV2DViewActions::ActionCalibrationTool(UINT count, int value)
{
    return View().Geometry().GetRelatedParamSet() != nullptr
               ? SelectTool(corbant::kToolGroup, corbant::kToolSpineLabel, 0)
               : 0;
}

// The mode chosen in the dialog; 0 when it is cancelled.
int CV2DViewActions::ActionCalibrationMode(UINT count, int value)
{
    // Tested before the dialog is built, so that a view without a set never asks the user for a
    // mode.
    if (View().Geometry().GetRelatedParamSet() == nullptr)
        return 0;
    CVDlgCalibrationMode dialog(nullptr);
    // Cancelling doesn't leave the action: the calibration tool is still selected, with mode 0.
    const int mode = dialog.DoModal() == IDOK ? dialog.GetMode() : 0;
    return SelectTool(corbant::kToolGroup, corbant::kToolCalibration, mode);
}

int CV2DViewActions::ActionPrevSequence(UINT count, int value)
{
    // The three sequence actions depend on the sequence control alone and don't ask for a related
    // set. Any answer of the control other than 0 is turned into 2.
    return m_state.m_pSequenceCtrl != nullptr ? (m_state.m_pSequenceCtrl->ChangeSequence(-1) != 0 ? 2 : 0) : -1;
}

int CV2DViewActions::ActionNextSequence(UINT count, int value)
{
    return m_state.m_pSequenceCtrl != nullptr ? (m_state.m_pSequenceCtrl->ChangeSequence(1) != 0 ? 2 : 0) : -1;
}

int CV2DViewActions::ActionSequenceMode(UINT count, int value)
{
    return m_state.m_pSequenceCtrl != nullptr ? (m_state.m_pSequenceCtrl->ChangeSequenceMode() != 0 ? 2 : 0) : -1;
}

int CV2DViewActions::ActionTogglePointer(UINT count, int value)
{
    if (View().Geometry().GetRelatedParamSet() == nullptr)
        return 0;
    // Only auto scroll leads to the pointer; every other tool leads to auto scroll. The tool in
    // use before is not remembered, so two presses from such a tool end at the pointer.
    if (View().GetToolAttribute() == corbant::kViewToolAutoScroll) {
        SelectTool(corbant::kActionGroupView, corbant::kViewToolPointer, 0);
        View().ChangeCursor(corbant::kActionGroupView, corbant::kViewToolPointer);
    } else {
        SelectTool(corbant::kActionGroupView, corbant::kViewToolAutoScroll, 0);
        // The tool is already selected at this point; without a pane window only the cursor change
        // is left out.
        if (CVWnd* window = View().Geometry().PaneWindow())
            window->ChangeMouseCursor(plimsor::kCursor2DAutoScroll, Get2DModuleInstance());
    }
    return 2;
}

int CV2DView::OnActionAnnotationCommand(UINT count, int value)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    // On the cell the dispatcher works on.
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kAnnotateImageMarker, Commands().CurrentImageIndex()), nullptr,
                  nullptr);
    return 2;
}

int CV2DViewActions::ActionSyncAll(UINT count, int value)
{
    if (View().Geometry().GetRelatedParamSet() == nullptr)
        return 0;
    // The set is only a condition: the call goes to the one shared manager and names no view. The
    // same holds for ActionAlignSync and ActionToggleSync.
    CV2DSyncManager::Instance().SetSyncFlagAll(1);
    return 2;
}

int CV2DViewActions::ActionAlignSync(UINT count, int value)
{
    if (View().Geometry().GetRelatedParamSet() == nullptr)
        return 0;
    CV2DSyncManager::Instance().FitToCommonScale();
    return 2;
}

int CV2DViewActions::ActionToolWindowDisplay(UINT count, int value)
{
    // A dynamic_cast of a null pointer gives null, so the single test below covers both a missing
    // window and one of another class.
    auto* tool = dynamic_cast<CVWndFUToolBase*>(View().Geometry().GetRelatedToolWindow());
    if (View().Geometry().GetRelatedParamSet() == nullptr || tool == nullptr)
        return 0;
    tool->Process(corbant::kFUToolToggleSyncAll, nullptr, nullptr);
    return 2;
}

int CV2DView::OnActionResetWindowing(UINT count, int value)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    const int index = Actions().CurrentImage(set);
    // The same state that picks the request in ChangeRequest decides here too. Both branches
    // address the current image and send no value; only the alternate one adds a target.
    if (State().m_alternate != 0) {
        UINT target = 10422;
        set->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DApplyToAll, index), nullptr, &target);
    } else {
        set->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kWindowInvert, index), nullptr, nullptr);
    }
    return 2;
}

int CV2DView::OnActionPreviousRow(UINT count, int value)
{
    // A row is cy images, so with a cy of 4 the two row actions scroll by -4 and 4. They ignore
    // the repeat count, as do the single image actions; only the scroll actions use it.
    return ScrollImages(-GetViewLayout().cy);
}

int CV2DView::OnActionNextRow(UINT count, int value)
{
    return ScrollImages(GetViewLayout().cy);
}

int CV2DView::OnActionPreviousImage(UINT count, int value)
{
    return ScrollImages(-1);
}

int CV2DView::OnActionNextImage(UINT count, int value)
{
    return ScrollImages(1);
}

int CV2DViewActions::ChangeCellLayout(int n)
{
    ZeltoTraceEx(L"ActionChangeCellLayout(%d) Start\n", n);
    CWnd* tool = View().Geometry().GetRelatedToolWindow();
    // Covers a missing tool window as well as an object whose window is not yet created or already
    // destroyed. No related set is asked for here.
    if (tool == nullptr || !::IsWindow(tool->GetSafeHwnd()))
        return 0;
    // Posted, not sent: the call returns at once and the tool window acts later from its message
    // queue. The answer 2 and the End trace therefore mean only that the request was placed, not
    // that the layout has changed.
    tool->PostMessage(CVWnd2DFUTool::kChangeCellLayout, 0, n);
    ZeltoTraceEx(L"ActionChangeCellLayout(%d) End\n", n);
    return 2;
}

int CV2DViewActions::ActionToggleSync(UINT count, int value)
{
    if (View().Geometry().GetRelatedParamSet() == nullptr)
        return 0;
    CV2DSyncManager::Instance().ToggleSync();
    return 2;
}

// Only for studies of the main database, or data without study information.
int CV2DView::SaveAnnotations(int selectedOnly)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    if (unit == nullptr)
        return 0;
    const CVDataStudyInfo* study = unit->GetBaseStudy();
    // Missing study information passes this test on purpose of the rule above; only a study known
    // to be outside the main database is refused, with a message.
    if (study != nullptr && study->IsFromMainDB() == 0) {
        v2dviewactions::ShowTimedMessage(CV2DMLSupport::GetString(v2dviewactions::kTextArchiveOnly));
        return 0;
    }
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DSaveAnnotationsAsGSPS, -1), &selectedOnly, nullptr);
    return 2;
}

int CV2DViewActions::ActionCopyPatientID(UINT count, int value)
{
    CVDataStudyInfo* study = View().Geometry().GetRelatedParamSet() != nullptr ? View().GetViewStudy() : nullptr;
    if (study == nullptr)
        return 0;
    CString id = study->GetPatientID();
    // Removes every caret, not just the first: 12^34 is copied as 1234. It works on the local
    // string, so the study keeps its own id.
    id.Remove(L'^');
    CVClipBoard::AddText(id);
    return 2;
}

int CV2DViewActions::ActionToggleOverlay(UINT count, int value)
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    // The opposite of the present state. An unreadable value counts as shown, so the first press
    // then hides the overlay.
    int flag = v2dviewactions::ReadInt(set, corbant::kView2DShowOverlay, -1, 1) != 0 ? 0 : 1;
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DShowOverlay, -1), &flag, nullptr);
    return 2;
}

int CV2DViewActions::ActionSaveMovie(UINT count, int value)
{
    auto* layout = static_cast<IVLayoutManager*>(GetHostViewerObject(corbant::kViewerLayoutManager));
    if (View().Geometry().GetRelatedParamSet() == nullptr || layout == nullptr)
        return 0;
    // Screen coordinates of the mouse; they stay at 0, 0 if the position can't be read.
    POINT cursor = {0, 0};
    ::GetCursorPos(&cursor);
    // The view is first converted to CVView and only then to void. A void pointer carries no type,
    // and the base part can lie at another address than the whole object, so leaving out the inner
    // cast could hand over a wrong address. The layout manager's own answer is returned, not a
    // fixed 2.
    return layout->DoCommand(corbant::kLayoutSaveSeriesAsAvi, static_cast<void*>(static_cast<CVView*>(&View())),
                             nullptr, &cursor);
}

int CV2DViewActions::ActionKeyImage(UINT count, int value)
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DKeyObject, CurrentImage(set)), nullptr, nullptr);
    View().ReDrawView(-1);
    return 2;
}

// The study list that ships does not take message 1951; an unhandled send is told to the user
// and answered 0 rather than reported as done.
int CV2DViewActions::ActionCriticalResult(UINT count, int value)
{
    return View().SendCriticalResult();
}

// The answers differ by cause: 0 without a related set, for a study outside the main database or
// after a failed send, -1 when the view has no study, and 2 when the study list took the message.
int CV2DView::SendCriticalResult()
{
    if (Geometry().GetRelatedParamSet() == nullptr)
        return 0;
    CVDataStudyInfo* study = GetViewStudy();
    if (study == nullptr)
        return -1;
    if (study->IsFromMainDB() == 0) {
        v2dviewactions::ShowTimedMessage(CV2DMLSupport::GetString(v2dviewactions::kTextArchiveOnly));
        return 0;
    }
    CString key = study->GetStudyKey();
    // The cast matters because the argument goes through a printf-style list, which needs a plain
    // character pointer rather than a CString object.
    ZeltoTraceEx(L"Send Critial Result : StudyKey( %s )", static_cast<LPCWSTR>(key));
    auto* studyList = static_cast<IXCommonModule*>(GetHostObject(corbant::kGlobalStudyListModule));
    // The key is passed by address and lives only until this method returns. An answer of 0 or
    // less counts as not handled, the same as a missing study list.
    if (studyList == nullptr || studyList->Send(v2dviewactions::kCriticalResultMessage, nullptr, &key) <= 0) {
        v2dviewactions::ShowTimedMessage(L"The critical result could not be sent to the study list.");
        return 0;
    }
    return 2;
}

int CV2DViewActions::RunCommand(int command)
{
    // The command's outcome is not reported: the capture actions answer 0 even when the command
    // has run.
    View().CmdExcute(command);
    return 0;
}

int CV2DViewActions::ShowKeyImageNote(CVDataUnit& unit)
{
    // Without series information no note appears, yet the answer is still 2. Callers can't tell
    // from it whether the user saw anything.
    if (CVDataSeriesInfo* series = unit.GetVolumeSeriesInfo()) {
        CString title, subTitle, creator, description, dateTime;
        // Fills all five texts by reference; they are handed to the dialog before it is shown.
        series->GetKOInfo(title, subTitle, creator, description, dateTime);
        CVKeyImageNoteDlg note(nullptr);
        note.SetTitle(title);
        note.SetSubTitle(subTitle);
        note.SetCreator(creator);
        note.SetDescription(description);
        note.SetDateTime(dateTime);
        DOMODAL(&note);
    }
    return 2;
}

int CV2DViewActions::ActionExportJpeg(UINT count, int value)
{
    return View().ShareImage();
}

int CV2DViewActions::ActionArchivePresentation(UINT count, int value)
{
    // The two presentation actions differ only in this flag: 0 here, 1 in ActionStudyPresentation.
    // SaveAnnotations passes it on to the set as the value of the request.
    return View().SaveAnnotations(0);
}

int CV2DViewActions::ActionStudyPresentation(UINT count, int value)
{
    return View().SaveAnnotations(1);
}
