// The command dispatcher of the 2D view: the host's menus, toolbars, the popup menu and the
// hot-key actions reach a root view through CmdExcute.
#include "view2d/V2DView.h"

#include "Fendrix/VUIShutterEllipse.h"
#include "Fendrix/VUIShutterPolyline.h"
#include "Fendrix/VUIShutterRectangle.h"
#include "Fendrix/VUISpineLabel.h"
#include "Fendrix/VUIVolumeMeasure.h"
#include "Fendrix/VUIWholeAnnotateManager.h"
#include "api/video/VClipBoard.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/render2d/VAnnotateClipboard.h"
#include "api/render2d/VDlgZoomConfig.h"
#include "api/config/VProperties.h"
#include "api/framework/ApiHelpers.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/FrameMessageIds.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/framework/IVScoutManager.h"
#include "api/host/IVUlvant.h"
#include "api/host/IVVolumeMeasureManager.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/IXCommonModule.h"
#include "api/render2d/VWnd.h"
#include "api/framework/WindowingParamIds.h"
#include "api/study/VDataStudyInfo.h"
#include "Ylvane/XMsgBox.h"
#include "ui/Clipboard.h"
#include "ui/UiThread.h"
#include "ui/WinApp.h"
#include "ui/User.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/Property2DIds.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DProperties.h"
#include "view2d/V2DUICapture.h"
#include "view2d/ViewMenu2DIds.h"

#include "Ylvane/XTimeMsg.h"
#include "api/config/OptionIds.h"
#include "api/framework/ActionGroupIds.h"
#include "api/host/ViewCommandIds.h"

#include <memory>

namespace v2dviewcommands {

// These numbers are keys into the string table read by CV2DMLSupport::GetString; the rights number
// below is passed to CheckViewPrivilege instead.
constexpr UINT kTextUploaded = 1100;
constexpr UINT kTextUploadFailed = 1101;
constexpr UINT kTextHiddenByMail = 1139;
constexpr int kSiteExportRight = 402;
constexpr UINT kTextNoSiteExportRight = 1405;
constexpr UINT kTextNoExportSite = 1406;
constexpr UINT kTextArchiveOnly = 1302;
// The wait before a capture or a copy, so that the closed menu is painted over first.
constexpr unsigned int kCaptureDelay = 1000;
// A failed upload's message stays a second.
constexpr UINT kFailureMessageMs = 1000;

// Builds the id of a parameter that belongs to one image; the index counts through the whole set,
// not through the cells of the page.
std::uint64_t Id2D(UINT param, int index)
{
    return CVParamIDGen::GenID(L"2D", 0, param, index);
}

// Builds the id of a parameter that belongs to the set itself: the index -1 stands where Id2D puts
// an image number.
std::uint64_t Own(UINT param)
{
    return CVParamIDGen::GenID(CString(), 0, param, -1);
}

// GetParam answers 2 when it has filled in the value. Any other answer gives the fallback, even if
// the variable was touched on the way.
int ReadInt(CV2DParamSet* set, std::uint64_t id, int fallback)
{
    int value = fallback;
    return set->GetParam(id, &value, nullptr) == 2 ? value : fallback;
}

// The cast relies on the object id: the host hands out an untyped pointer, so id and type must be
// changed together. The result can be null and callers test it.
IXCommonModule* StudyList()
{
    return static_cast<IXCommonModule*>(GetHostObject(corbant::kGlobalStudyListModule));
}

IVLayoutManager* LayoutManager()
{
    return static_cast<IVLayoutManager*>(GetHostViewerObject(corbant::kViewerLayoutManager));
}

// Gives milliseconds: a setting of 1.5 seconds becomes 1500. The fallback, also in seconds, serves
// when the OPTION group or its value is absent. A setting of zero or less gives 0, which ShowText
// takes as "show nothing".
UINT MessageTime(float fallback)
{
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    CVProperties* option = manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
    float seconds = fallback;
    if (option != nullptr)
        option->GetProperty(corbant::kOptionMessageDuration, &seconds, nullptr);
    return seconds > 0.0F ? static_cast<UINT>(seconds * 1000.0F) : 0;
}

void ShowText(UINT text, UINT time)
{
    // A time of 0 is how a user setting turns these messages off, so the text is not even looked
    // up then.
    if (time != 0)
        CXTimeMsg::ShowMessage(CV2DMLSupport::GetString(text), time, CXTimeMsg::TMSG_DEFAULT, nullptr);
}

// The ids whose operations change 2D settings, which are written back afterwards.
bool ChangesSettings(int id)
{
    // CmdExcute asks this after the command has run. A new command that changes a stored 2D
    // setting has to be added here, or its change is not written to the property XML by this
    // route.
    return id == 127 || id == 128 || id == 132 || id == 133 || id == 145 || id == 146 ||
           (id >= plimsor::kMenu2DWindowingPresetFirst && id <= plimsor::kMenu2DWindowingPresetLast) ||
           id == plimsor::kMenu2DWindowingDefault || (id >= 180 && id <= 182);
}

// The wait cursor over the program while a long operation blocks the message loop.
struct WaitCursor {
    // Push and pop are tied to the object's lifetime, so the cursor comes back on every return
    // from the enclosing block.
    WaitCursor() { AfxPushOverrideCursor(::LoadCursorW(nullptr, IDC_WAIT)); }
    ~WaitCursor() { AfxPopOverrideCursor(); }
    // A copy would pop the cursor a second time for a single push.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace v2dviewcommands

// Turns the cell of the popup menu into an image number: with a page that starts at image 8 and
// component 2, the result is 10. Without a parameter set the component id is returned as it is.
int CV2DViewCommands::CurrentImageIndex()
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    return View().GetPopupComponentID() + (set != nullptr ? View().Geometry().PageStart(set) : 0);
}

// The 2 says only that there was a study list to send to; what Send itself answers is not looked
// at.
int CV2DViewCommands::SendStudyMessage(UINT message, void* data)
{
    IXCommonModule* studyList = v2dviewcommands::StudyList();
    if (studyList == nullptr)
        return 0;
    studyList->Send(message, nullptr, data);
    return 2;
}

int CV2DViewCommands::SendStudyKeyMessage(UINT message)
{
    CVDataStudyInfo* study = View().GetViewStudy();
    if (study == nullptr)
        return 0;
    // The key is a local copy passed by address, so a receiver has to read it while Send runs and
    // must not keep the pointer.
    CString key = study->GetStudyKey();
    return SendStudyMessage(message, &key);
}

// Passes on SetParam's own answer, so callers can compare it with 2; 0 also covers a view without
// a parameter set.
int CV2DViewCommands::SetCurrentImageParam(UINT param, void* value)
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    return set != nullptr ? set->SetParam(v2dviewcommands::Id2D(param, CurrentImageIndex()), value, nullptr) : 0;
}

// Writes one switch for the whole set and then redraws, in that order, so that the painting finds
// the new value. The overlay and annotation setters both come through here.
int CV2DViewCommands::ShowDisplayPart(UINT param, int on)
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    set->SetParam(v2dviewcommands::Own(param), &on, nullptr);
    View().ReDrawView(-1);
    return 2;
}

int CV2DView::SetOverlayDisplay(int on)
{
    return Commands().ShowDisplayPart(corbant::kView2DShowOverlay, on);
}

int CV2DView::SetAnnotationDisplay(int on)
{
    return Commands().ShowDisplayPart(corbant::kView2DShowAnnotation, on);
}

// Passing no value, and passing no redraw request either, leaves the reset and its answer entirely
// to the set's handler for this parameter.
int CV2DView::ResetViewParameter(UINT param)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    return set != nullptr ? set->SetParam(v2dviewcommands::Own(param), nullptr, nullptr) : 0;
}

// Answers 2 whatever the operation answers, so a caller cannot tell from it whether anything was
// sent.
int CV2DViewCommands::SendToTeachingFile()
{
    View().RunOperation(V2DOperation::SendToQze, 0, 0);
    return 2;
}

// The value is a windowing preset number and ends up in ApplyWindowingPreset; the arrangement of
// cells is not touched here.
int CV2DViewCommands::SetDataLayout(int value)
{
    return View().RunOperation(V2DOperation::ApplyWindowingPreset, value, 0);
}

// Maps an operation to its handler. The meaning of the two numbers depends on the operation: an
// image index, a capture mode, an on/off value or a menu id. The second is used by
// StartQMassIntegration alone; what is not listed here goes on to RunListedOperation with the
// first number only.
int CV2DViewCommands::PerformOperation(V2DOperation operation, int first, int second)
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    switch (operation) {
    case V2DOperation::ApplyPresentationState:
        return View().ApplyPresentationState(first);
    case V2DOperation::SetDemographicDisplay:
        return View().SetDemographicDisplay(first);
    case V2DOperation::SetOverlayDisplay:
        return View().SetOverlayDisplay(first);
    case V2DOperation::SetAnnotationDisplay:
        return View().SetAnnotationDisplay(first);
    case V2DOperation::ResetViewParameter:
        return View().ResetViewParameter(static_cast<UINT>(first));
    case V2DOperation::Capture:
        return m_state.m_pCapture->Capture(first);
    case V2DOperation::SendEmail:
        return View().Services().RunEmailDialog(first);
    case V2DOperation::ShowHideImagesDialog:
        return ShowHideImagesDialog();
    case V2DOperation::ZoomOrTool:
        return View().ZoomOrTool(first);
    case V2DOperation::ApplyCustomZoom:
        return View().ApplyCustomZoom(first);
    case V2DOperation::UploadCaptures:
        return UploadNewCaptures(first);
    case V2DOperation::StartQMassIntegration:
        return View().StartQMassIntegration(first, second);
    case V2DOperation::CaptureImageOnly: {
        // The first number is an image index in the set. The image answers 1 for success, which is
        // translated to the 2 that the capture loops count.
        CV2DParam* image = set != nullptr ? set->GetImage(first) : nullptr;
        return image != nullptr && image->CaptureImageOnly(CString(), 0) == 1 ? 2 : 0;
    }
    default:
        return RunListedOperation(operation, first);
    }
}

// Second half of the operation switch, for handlers that need one number or none. It passes on
// their answers, except where a handler returns something other than a number.
int CV2DViewCommands::RunListedOperation(V2DOperation operation, int first)
{
    using Op = V2DOperation;
    switch (operation) {
    case Op::SelectImages:
        return View().SelectImages(first);
    case Op::ChangeSorting:
        return View().ChangeSorting(first);
    case Op::ApplyWindowingPreset:
        return View().ApplyWindowingPreset(first);
    case Op::ShowWindowingPresetSheet:
        return ShowWindowingPresetSheet();
    case Op::ShowSettingsSheet:
        return View().ShowSettingsSheet();
    case Op::ConfigureModalities:
        return ConfigureModalities();
    case Op::CopySelectedImagesToClipboard:
        return View().CopySelectedImagesToClipboard();
    case Op::CopyToClipboard:
        return View().Copy2ClipBoard(first);
    case Op::SendStudyUIDToViewer:
        return View().SendStudyUIDToViewer();
    case Op::SendStudyStatus:
        return View().SendStudyStatus(first);
    case Op::SendStudyKey1969:
        return View().SendStudyKey1969();
    case Op::MoveSelectedImagesFirst:
        return View().MoveSelectedImagesFirst();
    case Op::MoveSelectedImagesLast:
        return View().MoveSelectedImagesLast();
    case Op::KeepSelectedImages:
        return View().KeepSelectedImages();
    case Op::MoveKeptImagesHere:
        return View().MoveKeptImagesHere();
    case Op::ShareImage:
        return View().ShareImage();
    case Op::PasteAnnotations:
        return PasteAnnotations();
    case Op::ToggleScoutSync:
        return View().ToggleScoutSync();
    case Op::ShowStudyPreview:
        return View().ShowStudyPreview();
    case Op::ProcessKeyObjectCommand:
        return View().ProcessKeyObjectCommand(first);
    case Op::SearchStudyReports:
        return View().SearchStudyReports();
    case Op::SendSelectedInstanceKeys:
        return View().SendSelectedInstanceKeys();
    case Op::SendStudyKeyNotice:
        return View().SendStudyKeyNotice(first);
    case Op::SendCriticalResult:
        return View().SendCriticalResult();
    case Op::ShowSeriesPreview:
        return View().ShowSeriesPreview();
    case Op::ExportToSite: {
        // The return expression is evaluated before the cursor object is destroyed, so the wait
        // cursor covers the whole export.
        v2dviewcommands::WaitCursor wait;
        return View().ExportToSite(0);
    }
    case Op::SelectExportFolder:
        // The handler returns a path; an empty one means that no folder was chosen and becomes 0.
        return View().SelectExportFolder().IsEmpty() ? 0 : 2;
    case Op::VolumeMeasureManager:
        return RunVolumeMeasureCommand(static_cast<UINT>(first));
    case Op::ScoutManager:
        return RunScoutManagerCommand(first);
    case Op::DSA_Multiframe:
        return View().DSA_Multiframe();
    case Op::OnMenuSRView:
        return View().OnMenuSRView(first);
    case Op::OpenECGDocument:
        return View().OpenECGDocument(first);
    case Op::OpenMferECG:
        return View().OpenMferECG(0, 0);
    case Op::SendToQze:
        return View().SendToQze();
    case Op::StartMediCADIntegration:
        return View().StartMediCADIntegration();
    case Op::StartOrthoViewIntegration:
        return View().StartOrthoViewIntegration();
    case Op::StartMosaren:
        return View().StartMosaren();
    case Op::StartVCeph:
        return View().StartVCeph();
    case Op::StartDrCeph:
        return View().StartDrCeph(first);
    case Op::OnMenuTallKid:
        return View().OnMenuTallKid();
    default:
        // The operations of the later handler parts answer 0 until they are built.
        return 0;
    }
}

// The volume measurements' menu: show the panel, remove the selected one or the study's.
int CV2DViewCommands::RunVolumeMeasureCommand(UINT id)
{
    // The manager belongs to the viewer and can be absent, in which case nothing is done. The ids
    // 32783 to 32785 arrive unchanged from DispatchRanges.
    auto* volumes = static_cast<IVVolumeMeasureManager*>(GetHostViewerObject(corbant::kViewerVolumeMeasureManager));
    if (volumes == nullptr)
        return 0;
    if (id == 32783) {
        volumes->TriggerShowVolumeMeasureDialog(View().Geometry().PaneWindow());
    } else if (id == 32784) {
        volumes->RemoveVolumeMeasure();
    } else if (id == 32785) {
        // Removing a study's measurements needs its key; without a study nothing is removed, yet
        // the answer is still 2.
        if (CVDataStudyInfo* study = View().GetViewStudy())
            volumes->DeleteVolumeMeasureArr(study->GetStudyKey());
    }
    return 2;
}

// The spine-label menu: the label dialog, or the deletion of the menu's target label, of its
// study's labels or of every label.
int CV2DViewCommands::RunScoutManagerCommand(int id)
{
    // Menu ids serve directly as operation values here. A known id answers 2 and any other 0,
    // while the caller redraws the view in both cases.
    auto* scouts = static_cast<IVScoutManager*>(GetHostViewerObject(corbant::kViewerScoutManager));
    if (scouts == nullptr)
        return 0;
    switch (id) {
    case plimsor::kMenu2DScoutWindow:
        scouts->ShowScoutWindow(AfxGetMainWnd());
        break;
    case plimsor::kMenu2DScoutProcess:
        scouts->ProcessSelectedScoutEntries();
        break;
    case plimsor::kMenu2DScoutRemove:
        scouts->RemoveSelectedScoutEntries();
        break;
    case plimsor::kMenu2DScoutRefresh:
        scouts->RefreshScoutDisplay();
        break;
    default:
        return 0;
    }
    return 2;
}

// Checks run from the silent case to the ones that explain themselves: no study, then the missing
// right, then the missing site, then the export. The answer is 0 on each path, so the message
// boxes are the only report.
int CV2DViewCommands::SaveImageForSite(int flag)
{
    // A view that shows no study has nothing to save.
    if (View().Geometry().GetRelatedParamSet() == nullptr || View().GetViewStudy() == nullptr)
        return 0;
    // The save is reached by a hot key as well as by the menu: a user it cannot serve is told
    // what it lacks, rather than given nothing without a word.
    if (View().CheckViewPrivilege(v2dviewcommands::kSiteExportRight) == 0) {
        CXMsgBox(CV2DMLSupport::GetString(v2dviewcommands::kTextNoSiteExportRight), 2, nullptr).DoModal();
        return 0;
    }
    auto* server = static_cast<IXInfoFromServer*>(GetHostObject(corbant::kGlobalInfoFromServer));
    CString site;
    // The null test comes first because the same condition goes on to call the server. A failed
    // query and an empty name are treated alike.
    if (server == nullptr || server->GetSiteName(site) == 0 || site.IsEmpty()) {
        CXMsgBox(CV2DMLSupport::GetString(v2dviewcommands::kTextNoExportSite), 2, nullptr).DoModal();
        return 0;
    }
    // Set only after the last message box, so that no box waits for the user under a wait cursor.
    v2dviewcommands::WaitCursor wait;
    View().ExportToSite(flag);
    return 0;
}

// Sends a zoom factor to the current image, where 0.5 is half size and 2.0 double. Factor and
// target number are passed by address and live only during the call.
int CV2DViewCommands::SendZoomNotice(double zoom)
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    UINT target = 10106;
    return set->SetParam(v2dviewcommands::Id2D(View().Geometry().GeometryNotice(), CurrentImageIndex()), &zoom,
                         &target);
}

// Goes through CmdExcute rather than straight to the operation, so the preset's settings are also
// written back. The number must stay within the preset range, or the sum becomes some other
// command.
int CV2DView::ApplyPresetCommand(int k)
{
    return CmdExcute(plimsor::kMenu2DWindowingPresetFirst + k);
}

int CV2DView::ZoomOrTool(int id)
{
    // Indexed by the distance from the first menu id, so the rows must keep the menu's order: the
    // third zoom id gives 2.0. Each table has four entries, and neither id range may grow past
    // that without a new entry.
    static constexpr double kZooms[] = {0.5, 1.0, 2.0, 3.0};
    static constexpr UINT kTools[] = {10103, 10102, 10104, 10101};
    if (id >= plimsor::kMenu2DZoomFirst && id <= plimsor::kMenu2DZoomLast)
        return Commands().SendZoomNotice(kZooms[id - plimsor::kMenu2DZoomFirst]);
    // The tool numbers are not in ascending order, which is why the table is needed instead of a
    // plain offset.
    if (id >= plimsor::kMenu2DToolFirst && id <= plimsor::kMenu2DToolLast)
        return Actions().SelectTool(corbant::kActionGroupView, kTools[id - plimsor::kMenu2DToolFirst], 0);
    if (id == plimsor::kMenu2DZoomSettings) {
        CVDlgZoomConfig dialog(this, nullptr);
        DOMODAL(&dialog);
        // Reached after OK and cancel alike; the dialog's answer is not used.
        return 2;
    }
    return 0;
}

// Takes a zero-based step number from the configurable zoom list; menu command 1201 arrives here
// as 0. Numbers outside the list are refused.
int CV2DView::ApplyCustomZoom(int n)
{
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    CVProperties* settings = manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
    int count = 0;
    // The order matters: settings are tested before use, and GetProperty fills in the count before
    // the last part compares with it. With a count of 3, the numbers 0 to 2 pass.
    if (settings == nullptr || settings->GetProperty(plimsor::kProp2DZoomStepCount, &count, nullptr) != 2 || n < 0 ||
        n >= count)
        return 0;
    _ZOOM_TO step;
    // The step number goes in through the third argument and the step comes out through the
    // second.
    settings->GetProperty(plimsor::kProp2DZoomStepAt, &step, &n);
    // A step keeps the factor it is stored with: "Half" of 0.5 shows at half size.
    return step.zoom > 0.0F ? Commands().SendZoomNotice(step.zoom) : 0;
}

// Runs the work after the capture delay on the user-interface thread, unless the view is gone.
void CV2DViewCommands::AfterCaptureDelay(std::function<void(CV2DView&)> work)
{
    // A weak pointer does not keep the view's state alive; it only reveals later whether that
    // state still exists. The raw object pointer captured beside it must not be used before this
    // test.
    std::weak_ptr<int> alive = m_state.m_alive;
    RunOnUiThreadAfter(v2dviewcommands::kCaptureDelay, [this, alive, work = std::move(work)]() {
        if (!alive.expired())
            work(View());
    });
}

// The mode is captured by value because this function has returned long before the work runs. The
// view comes in as an argument, so the callback needs no pointer of its own.
void CV2DViewCommands::DelayedCapture(int mode)
{
    AfterCaptureDelay([mode](CV2DView& view) { view.RunOperation(V2DOperation::Capture, mode, 0); });
}

// Capture mode on the cell of every selected image of the page (hidden ones only with the
// privilege), or on the view's own component when it has one cell.
int CV2DViewCommands::CaptureSelectedCells(int mode)
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    // With one cell the answer is that of the operation, 2 or 0, and selection is not asked. With
    // several cells it is the number of cells captured.
    if (View().GetChildViewCount() <= 1)
        return View().RunOperation(V2DOperation::Capture, mode, 0);
    const int start = View().Geometry().PageStart(set);
    int made = 0;
    for (int cell = 0; cell < View().GetChildViewCount(); ++cell) {
        auto* child = dynamic_cast<CV2DView*>(View().GetSubView(cell));
        // Cells count from the page start, so on a last page that starts at image 8 of 10, cells 2
        // and 3 have no image and are skipped.
        const int index = start + cell;
        if (child == nullptr || index >= set->GetImageCount())
            continue;
        if (v2dviewcommands::ReadInt(set, v2dviewcommands::Id2D(corbant::kImage2DSelected, index), 0) == 0)
            continue;
        // The privilege is asked only for a selected image that is hidden; without it that one
        // cell is left out and the loop goes on.
        if (v2dviewcommands::ReadInt(set, v2dviewcommands::Id2D(corbant::kImage2DHide, index), 0) != 0 &&
            View().CheckViewPrivilege(302) == 0)
            continue;
        // The capture runs on the cell's own view, so each cell gives a picture of itself. The
        // cell is counted whatever its capture answers.
        child->RunOperation(V2DOperation::Capture, mode, 0);
        ++made;
    }
    return made;
}

int CV2DViewCommands::SendPeerReviewScore(int number)
{
    // Only the scores the popup menu offered exist; a number beyond the list does nothing.
    if (number < 0 || number >= static_cast<int>(m_state.m_listPeerReviewScore.size()))
        return 0;
    CVDataStudyInfo* study = View().GetViewStudy();
    if (study == nullptr)
        return 0;
    // Receivers read the fields by position: study key, an empty field, accession number, score
    // code. The order and the length of four are part of the message.
    CString record[4] = {study->GetStudyKey(), CString(), study->Record().GetAccessionNo(),
                         m_state.m_listPeerReviewScore[number].code};
    return SendStudyMessage(plimsor::kMsgStudyPeerReviewScore, record);
}

// Looks at the whole set, not just the visible page, and passes on the number of selected images,
// which can be 0.
int CV2DViewCommands::SendEmailOfSelection()
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    int count = 0;
    bool hidden = false;
    for (int i = 0; i < set->GetImageCount(); ++i) {
        if (v2dviewcommands::ReadInt(set, v2dviewcommands::Id2D(corbant::kImage2DSelected, i), 0) == 0)
            continue;
        ++count;
        hidden = hidden || v2dviewcommands::ReadInt(set, v2dviewcommands::Id2D(corbant::kImage2DHide, i), 0) != 0;
    }
    // One hidden image among the selected is enough to stop the whole mail for a user without the
    // privilege; it is not sent with that image left out.
    if (hidden && View().CheckViewPrivilege(302) == 0) {
        ::MessageBoxW(nullptr, CV2DMLSupport::GetString(v2dviewcommands::kTextHiddenByMail), L"", MB_OK);
        return 0;
    }
    return View().RunOperation(V2DOperation::SendEmail, count, 0);
}

void CV2DViewCommands::OpenContextToolbar()
{
    IVLayoutManager* layout = v2dviewcommands::LayoutManager();
    if (layout == nullptr)
        return;
    CString name;
    View().GetFUName(name);
    // The layout manager takes the point as its third argument.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // Copied into a plain POINT because the receiver gets only an untyped address.
    POINT point = cursor;
    layout->DoCommand(corbant::kLayoutSwitchMonitorUnit, &name, nullptr, &point);
}

// Sends an archive command for studies of the main database only. For other studies the user gets
// a timed text, and nothing is sent.
int CV2DViewCommands::RunArchiveOnly(int id)
{
    CVDataStudyInfo* study = View().GetViewStudy();
    if (study == nullptr)
        return 0;
    if (study->IsFromMainDB() == 0) {
        v2dviewcommands::ShowText(v2dviewcommands::kTextArchiveOnly, v2dviewcommands::MessageTime(1.0F));
        return 0;
    }
    CString record[2];
    // The command travels as text, counted from the first archive id: three ids further on it is
    // "3". The study key follows in the second field.
    record[0].Format(L"%d", id - plimsor::kMenu2DArchiveFirst);
    record[1] = study->GetStudyKey();
    return SendStudyMessage(plimsor::kMsgStudyArchiveCommand, record);
}

// Uploads the captures of 350, 351 and 352 and tells how it went.
int CV2DViewCommands::UploadCaptures(int before)
{
    // Nothing new since the count was taken means that the capture made no picture, so there is
    // neither an upload nor a message.
    if (StudyCaptureCount() <= before)
        return 0;
    // Success is told for the time set in the options and may thus stay silent; a failure uses a
    // fixed time and is shown regardless of that setting.
    const int answer = View().RunOperation(V2DOperation::UploadCaptures, before, 0);
    if (answer == 2)
        v2dviewcommands::ShowText(v2dviewcommands::kTextUploaded, v2dviewcommands::MessageTime(1.0F));
    else
        v2dviewcommands::ShowText(v2dviewcommands::kTextUploadFailed, v2dviewcommands::kFailureMessageMs);
    return answer;
}

// Gives the number of captures held for the study, and 0 if the study, its UID, the manager or the
// set is missing. Callers take it before and after a capture to find the new ones.
int CV2DViewCommands::StudyCaptureCount()
{
    CVDataStudyInfo* study = View().GetViewStudy();
    auto* captures = static_cast<IXCaptureManager*>(GetHostObject(corbant::kGlobalCaptureManager));
    // The look-up by name makes no set; the study's set is made by its first capture.
    IXCaptureSet* set = study != nullptr && captures != nullptr && !study->GetStudyUID().IsEmpty()
                            ? captures->GetSet(study->GetStudyUID())
                            : nullptr;
    return set != nullptr ? set->GetCount() : 0;
}

// The captures kept since `before` go to the site's web server; the list keeps them either way.
int CV2DViewCommands::UploadNewCaptures(int before)
{
    CVDataStudyInfo* study = View().GetViewStudy();
    auto* captures = static_cast<IXCaptureManager*>(GetHostObject(corbant::kGlobalCaptureManager));
    auto* agent = static_cast<IVUlvant*>(GetHostViewerObject(corbant::kViewerUploadAgent));
    // Counted again here, since only the count before the capture is handed in.
    const int after = StudyCaptureCount();
    if (study == nullptr || captures == nullptr || agent == nullptr || after <= before)
        return 0;
    // Captures are addressed from 0 and the last index is included: with 3 before and 5 after,
    // indices 3 and 4 are asked for and two files must come back.
    const std::vector<CString> files = captures->GetCaptureFiles(study->GetStudyUID(), before, after - 1);
    // Every new capture must have its file, or the upload would be reported for fewer.
    if (static_cast<int>(files.size()) != after - before)
        return 0;
    return agent->UploadFiles(files) != 0 ? 2 : 0;
}

int CV2DViewCommands::CaptureImagesOnlyOfPage()
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    // With a single cell the current image is taken without asking whether it is selected; it only
    // has to be showable. Comparing with 2 turns the answer into 1 or 0, so both branches return a
    // number of captures.
    if (View().GetChildViewCount() <= 1)
        return View().Geometry().IsImageShowable() != 0
                   ? View().RunOperation(V2DOperation::CaptureImageOnly, CurrentImageIndex(), 0) == 2
                   : 0;
    int made = 0;
    const int start = View().Geometry().PageStart(set);
    for (int cell = 0; cell < View().GetChildViewCount(); ++cell) {
        const int index = start + cell;
        if (index >= set->GetImageCount() ||
            v2dviewcommands::ReadInt(set, v2dviewcommands::Id2D(corbant::kImage2DSelected, index), 0) == 0)
            continue;
        if (v2dviewcommands::ReadInt(set, v2dviewcommands::Id2D(corbant::kImage2DHide, index), 0) != 0 &&
            View().CheckViewPrivilege(302) == 0)
            continue;
        // The operation takes the image index and runs on this view, not on the cell. Unlike
        // CaptureSelectedCells, the count grows only when the capture answers 2.
        made += View().RunOperation(V2DOperation::CaptureImageOnly, index, 0) == 2 ? 1 : 0;
    }
    return made;
}

// Covers the selected images of every page, where CaptureImagesOnlyOfPage stops at the visible
// cells. Hidden images still need privilege 302.
int CV2DViewCommands::CaptureSelectedImagesOnly()
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    int made = 0;
    for (int i = 0; i < set->GetImageCount(); ++i) {
        if (v2dviewcommands::ReadInt(set, v2dviewcommands::Id2D(corbant::kImage2DSelected, i), 0) == 0)
            continue;
        if (v2dviewcommands::ReadInt(set, v2dviewcommands::Id2D(corbant::kImage2DHide, i), 0) != 0 &&
            View().CheckViewPrivilege(302) == 0)
            continue;
        made += View().RunOperation(V2DOperation::CaptureImageOnly, i, 0) == 2 ? 1 : 0;
    }
    return made;
}

// First of the two passes. True means that the id is used up, even when it did nothing; false lets
// CmdExcute try the second pass.
bool CV2DViewCommands::DispatchRanges(int id)
{
    using Op = V2DOperation;
    // An id that DispatchMenuIds does not claim, such as 105, must fall through from here, because
    // the second pass handles it.
    if ((id >= 100 && id <= 300) || id == 360 || id == 361)
        if (DispatchMenuIds(id))
            return true;
    // The whole span is claimed: an id inside it without a case ends here and does not reach the
    // second pass.
    if (id >= plimsor::kMenu2DStudyComment && id <= plimsor::kMenu2DDrCephPhoto) {
        switch (id) {
        case plimsor::kMenu2DStudyComment:
            SendStudyKeyMessage(plimsor::kMsgStudyComment);
            break;
        case plimsor::kMenu2DStudyComment2:
            SendStudyKeyMessage(plimsor::kMsgStudyComment2);
            break;
        case plimsor::kMenu2DScoutSync:
            View().RunOperation(Op::ToggleScoutSync, 0, 0);
            break;
        case plimsor::kMenu2DSeriesPreview:
            View().RunOperation(Op::ShowSeriesPreview, 0, 0);
            break;
        case plimsor::kMenu2DVCeph:
            View().RunOperation(Op::StartVCeph, 0, 0);
            break;
        case plimsor::kMenu2DStudyStatus192:
            View().RunOperation(Op::SendStudyStatus, 192, 0);
            break;
        case plimsor::kMenu2DStudyStatus200:
            View().RunOperation(Op::SendStudyStatus, 200, 0);
            break;
        case plimsor::kMenu2DStudyNotice:
            SendStudyKeyMessage(plimsor::kMsgStudyNotice);
            break;
        case plimsor::kMenu2DStudyKey1969:
            View().RunOperation(Op::SendStudyKey1969, 0, 0);
            break;
        case plimsor::kMenu2DDrCephXRay:
        case plimsor::kMenu2DDrCephPhoto:
            // The menu id itself is passed on, so that one operation can tell its two commands
            // apart.
            View().RunOperation(Op::StartDrCeph, id, 0);
            break;
        default:
            break;
        }
        return true;
    }
    // All six ids are claimed; 32787 has no branch and does nothing.
    if (id >= 32783 && id <= 32788) {
        if (id >= 32783 && id <= 32785) {
            View().RunOperation(Op::VolumeMeasureManager, id, 0);
            // Redraws after each of the three commands, since two of them can take measurements
            // off the picture.
            View().ReDrawView(-1);
        } else if (id == 32786) {
            m_state.m_pVolumeMeasure->Property();
        } else if (id == 32788) {
            // Each shutter shape is its own object and is told separately, whichever of them is in
            // use.
            m_state.m_pShutterEllipse->ApplyToWholeSeries();
            m_state.m_pShutterRectangle->ApplyToWholeSeries();
            m_state.m_pShutterPolyline->ApplyToWholeSeries();
        }
        return true;
    }
    // Everything up to 40110 ends here whether or not it has a case. The next id, 40111, lies
    // outside and is handled by the second pass.
    if (id >= 40000 && id <= 40110) {
        DispatchImageIds(id);
        return true;
    }
    if ((id >= 50300 && id <= 50303) || (id >= 51001 && id <= 51006)) {
        if (id == plimsor::kMenu2DCopyPatientID) {
            CVDataStudyInfo* study = View().GetViewStudy();
            if (study != nullptr) {
                CString patient = study->GetPatientID();
                // Carets are taken out wherever they stand, so "12^34" is copied as "1234".
                patient.Remove(L'^');
                CVClipBoard::AddText(patient);
            }
            return true;
        }
        // 50300-50302, then 51001-51006 (51002 does nothing).
        static constexpr UINT kParams[] = {11146, 11140, 11141, 11116, 0, 11143, 11144, 11145, 11142};
        // The second block of ids starts at index 3: 50301 uses index 1 and gives 11140, while
        // 51003 uses 51003 - 51001 + 3 = 5 and gives 11143.
        const UINT param = kParams[id >= 51001 ? id - 51001 + 3 : id - 50300];
        if (param != 0) {
            // The parameter receives the command id as its value, passed by address for the length
            // of the call.
            int value = id;
            SetCurrentImageParam(param, &value);
        }
        return true;
    }
    return false;
}

namespace {

// Menu commands that run one operation of the dispatcher without values.
struct PlainMenuOperation {
    // A row of the lookup table in FindPlainMenuOperation, for commands whose operation is run
    // with 0 for both numbers.
    int id;
    V2DOperation operation;
};

// Menu commands that turn one display part on or off: the operation takes 1 for on, 0 for off.
struct SwitchMenuOperation {
    // Both ids of a pair share a row, so the value follows from which column matched.
    int on;
    int off;
    V2DOperation operation;
};

bool FindPlainMenuOperation(int id, V2DOperation& operation)
{
    // A row takes effect only for ids that DispatchRanges hands to DispatchMenuIds and that its
    // earlier range checks have not claimed. The first matching row wins.
    static constexpr PlainMenuOperation kRows[] = {
        {plimsor::kMenu2DNoPresentationState, V2DOperation::ApplyPresentationState},
        {plimsor::kMenu2DSettingsSheet, V2DOperation::ShowSettingsSheet},
        {plimsor::kMenu2DStudyPreview, V2DOperation::ShowStudyPreview},
        {plimsor::kMenu2DMoveSelectedFirst, V2DOperation::MoveSelectedImagesFirst},
        {plimsor::kMenu2DMoveSelectedLast, V2DOperation::MoveSelectedImagesLast},
        {plimsor::kMenu2DKeepSelected, V2DOperation::KeepSelectedImages},
        {plimsor::kMenu2DMoveKeptHere, V2DOperation::MoveKeptImagesHere},
        {plimsor::kMenu2DWindowingPresetSheet, V2DOperation::ShowWindowingPresetSheet},
        {plimsor::kMenu2DConfigureModalities, V2DOperation::ConfigureModalities},
        {plimsor::kMenu2DOrthoView, V2DOperation::StartOrthoViewIntegration},
        {plimsor::kMenu2DSendInstanceKeys, V2DOperation::SendSelectedInstanceKeys},
        {plimsor::kMenu2DStudyReports, V2DOperation::SearchStudyReports},
        {plimsor::kMenu2DHideShowImages, V2DOperation::ShowHideImagesDialog},
        {plimsor::kMenu2DMediCAD, V2DOperation::StartMediCADIntegration},
        {plimsor::kMenu2DExportToSite, V2DOperation::ExportToSite},
        {plimsor::kMenu2DExportFolder, V2DOperation::SelectExportFolder},
        {plimsor::kMenu2DOpenMferECG, V2DOperation::OpenMferECG},
        {plimsor::kMenu2DTallKid, V2DOperation::OnMenuTallKid},
        {plimsor::kMenu2DTeleConsultation, V2DOperation::SendToQze},
        {plimsor::kMenu2DMosaren, V2DOperation::StartMosaren},
        {plimsor::kMenu2DCriticalResult, V2DOperation::SendCriticalResult},
        {plimsor::kMenu2DStudyUIDToViewer, V2DOperation::SendStudyUIDToViewer},
    };
    for (const PlainMenuOperation& row : kRows) {
        if (row.id == id) {
            // Written only on a match; after false the caller's variable is as it was.
            operation = row.operation;
            return true;
        }
    }
    return false;
}

bool FindSwitchMenuOperation(int id, V2DOperation& operation, int& on)
{
    static constexpr SwitchMenuOperation kRows[] = {
        {plimsor::kMenu2DOverlayOn, plimsor::kMenu2DOverlayOff, V2DOperation::SetOverlayDisplay},
        {plimsor::kMenu2DDemographicOn, plimsor::kMenu2DDemographicOff, V2DOperation::SetDemographicDisplay},
        {plimsor::kMenu2DAnnotationOn, plimsor::kMenu2DAnnotationOff, V2DOperation::SetAnnotationDisplay},
    };
    for (const SwitchMenuOperation& row : kRows) {
        if (row.on == id || row.off == id) {
            operation = row.operation;
            // The result is 1 for the on column and 0 for the off column, ready to be passed as
            // the operation's first number.
            on = row.on == id ? 1 : 0;
            return true;
        }
    }
    return false;
}

} // namespace

// Handles ids in a fixed order: sorting, zoom and tool ranges, the integration pairs, the two
// tables, and last the single cases. An id claimed by an early step never reaches a later one, so
// new ids must not fall into those ranges.
bool CV2DViewCommands::DispatchMenuIds(int id)
{
    using Op = V2DOperation;
    if (id == plimsor::kMenu2DSortingByNumber || id == plimsor::kMenu2DSortingByNumberToo ||
        (id >= plimsor::kMenu2DSortingFirst && id <= plimsor::kMenu2DSortingLast) ||
        id == plimsor::kMenu2DSortingMore) {
        View().RunOperation(Op::ChangeSorting, id, 0);
        return true;
    }
    // One check spans the zoom and the tool ids; ZoomOrTool separates them again and answers 0 for
    // an id that it does not know.
    if (id >= plimsor::kMenu2DZoomFirst && id <= plimsor::kMenu2DToolLast) {
        View().RunOperation(Op::ZoomOrTool, id, 0);
        return true;
    }
    if (id >= plimsor::kMenu2DQMassFirst && id <= plimsor::kMenu2DQMassLast) {
        // Holds the two numbers for each of four consecutive ids: the third id gives 0 and 1. The
        // id range must not grow beyond the four rows.
        static constexpr int kPairs[4][2] = {{1, 1}, {1, 2}, {0, 1}, {0, 2}};
        View().RunOperation(Op::StartQMassIntegration, kPairs[id - plimsor::kMenu2DQMassFirst][0],
                            kPairs[id - plimsor::kMenu2DQMassFirst][1]);
        return true;
    }
    // An initial value only; it is used after one of the finders has returned true and replaced
    // it.
    V2DOperation operation{};
    int on = 0;
    if (FindPlainMenuOperation(id, operation)) {
        View().RunOperation(operation, 0, 0);
        return true;
    }
    if (FindSwitchMenuOperation(id, operation, on)) {
        View().RunOperation(operation, on, 0);
        return true;
    }
    switch (id) {
    case plimsor::kMenu2DKeyImageNote:
    case plimsor::kMenu2DKeyObjectSave:
        View().RunOperation(Op::ProcessKeyObjectCommand, id, 0);
        break;
    case plimsor::kMenu2DZoomSettings:
        View().RunOperation(Op::ZoomOrTool, id, 0);
        break;
    case plimsor::kMenu2DResetFirst:
    case plimsor::kMenu2DResetFirst + 1:
    case plimsor::kMenu2DResetLast:
        // Consecutive menu ids become consecutive parameters: the first resets 31100, the next
        // 31101.
        View().RunOperation(Op::ResetViewParameter, 31100 + (id - plimsor::kMenu2DResetFirst), 0);
        break;
    case plimsor::kMenu2DRestoreDeleted: {
        int off = 0;
        // The study list is told only when the parameter was really written, so a missing set or a
        // refused change causes no notice.
        if (SetCurrentImageParam(corbant::kImage2DDeleted, &off) == 2)
            SendStudyKeyMessage(plimsor::kMsgStudyRestoredImage);
        break;
    }
    case plimsor::kMenu2DEmail:
        SendEmailOfSelection();
        break;
    case plimsor::kMenu2DSubtraction: {
        // In a view with several cells the command means the cell where the popup menu was opened;
        // with fewer than two it means the view itself. A cell of another type gives null and is
        // skipped.
        CV2DView* target = View().GetChildViewCount() < 2
                               ? &View()
                               : dynamic_cast<CV2DView*>(View().GetSubView(View().GetPopupComponentID()));
        if (target != nullptr)
            target->RunOperation(Op::DSA_Multiframe, 0, 0);
        break;
    }
    case plimsor::kMenu2DContextToolbar:
        OpenContextToolbar();
        break;
    case plimsor::kMenu2DToggleVOI: {
        CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
        if (set != nullptr) {
            // Reads the switch and writes its opposite. An image that has no value yet reads as 0
            // and is therefore switched on.
            int value = v2dviewcommands::ReadInt(
                            set, v2dviewcommands::Id2D(corbant::kWindowUseVOI, CurrentImageIndex()), 0) != 0
                            ? 0
                            : 1;
            SetCurrentImageParam(corbant::kWindowUseVOI, &value);
        }
        break;
    }
    case plimsor::kMenu2DReviewerNotice:
    case plimsor::kMenu2DReviewerNoticeToo:
        // The operation gets the distance from the first notice id, which is 0 for the first
        // command.
        View().RunOperation(Op::SendStudyKeyNotice, id - plimsor::kMenu2DReviewerNotice, 0);
        break;
    case plimsor::kMenu2DPaneLayout:
        PostToPaneParent();
        break;
    default:
        return false; // 104-126, 150-161, 164 go on to the second pass; the others do nothing
    }
    return true;
}

void CV2DViewCommands::PostToPaneParent()
{
    // The message goes to the window around the pane, and only if the layout manager knows a pane
    // for the root view. It is posted, not sent, so this command finishes before the parent
    // handles it.
    CVWnd* window = View().Geometry().PaneWindow();
    CWnd* parent = window != nullptr ? window->GetParent() : nullptr;
    IVLayoutManager* layout = v2dviewcommands::LayoutManager();
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr || layout == nullptr ||
        layout->GetWindowPane(static_cast<IVRelationEntity*>(dynamic_cast<CVView*>(View().GetRoot()))) == nullptr)
        return;
    ::PostMessageW(parent->GetSafeHwnd(), corbant::kFrameLayoutMessage, reinterpret_cast<WPARAM>(window), 0);
}

void CV2DViewCommands::DispatchImageIds(int id)
{
    using Op = V2DOperation;
    // The order follows the consecutive annotation ids, as the index is the distance from the
    // first. These parameters act on the image without needing a value.
    static constexpr UINT kNoValue[] = {corbant::kAnnotateDeleteSelected, corbant::kAnnotateDeleteAllInImage,
                                        corbant::kAnnotateDeleteAllInSeries, corbant::kAnnotateCopy};
    if (id >= plimsor::kMenu2DAnnotationFirst && id <= plimsor::kMenu2DAnnotationLast) {
        SetCurrentImageParam(kNoValue[id - plimsor::kMenu2DAnnotationFirst], nullptr);
        return;
    }
    // The properties command and the tool commands share a range: the first opens its own
    // parameter, the others go to the tool parameter, and both receive the menu id as value.
    if (id >= plimsor::kMenu2DAnnotationProperties && id <= plimsor::kMenu2DAnnotationToolLast) {
        int value = id;
        SetCurrentImageParam(id == plimsor::kMenu2DAnnotationProperties ? corbant::kAnnotateProperties
                                                                        : corbant::kAnnotate2DToolValue,
                             &value);
        return;
    }
    // The target of the commands meant for one cell. It is null if the popup's component is not a
    // 2D view, so each use below tests it.
    CV2DView* popup = View().GetChildViewCount() > 1
                          ? dynamic_cast<CV2DView*>(View().GetSubView(View().GetPopupComponentID()))
                          : &View();
    switch (id) {
    case plimsor::kMenu2DPasteAnnotations:
        View().RunOperation(Op::PasteAnnotations, 0, 0);
        break;
    case plimsor::kMenu2DCopyRegion:
        if (popup != nullptr)
            popup->RunOperation(Op::CopyRegionToClipboard, 0, 0);
        break;
    case plimsor::kMenu2DScoutWindow:
    case plimsor::kMenu2DScoutProcess:
    case plimsor::kMenu2DScoutRemove:
    case plimsor::kMenu2DScoutRefresh:
        View().RunOperation(Op::ScoutManager, id, 0);
        // The scout operation's answer is not consulted; the view is redrawn after each of the
        // four commands.
        View().ReDrawView(-1);
        break;
    case plimsor::kMenu2DSpineLabelProperties:
        m_state.m_pSpineLabel->Property();
        break;
    case plimsor::kMenu2DCopySelectedImages:
        if (popup != nullptr)
            popup->RunOperation(Op::CopySelectedImagesToClipboard, 0, 0);
        break;
    case plimsor::kMenu2DCopyView:
        // The number selects the copy mode: 2 runs on this whole view, 3 on the popup's cell, and
        // 4 and 5 run on this view after the capture delay.
        View().RunOperation(Op::CopyToClipboard, 2, 0);
        break;
    case plimsor::kMenu2DCopyCell:
        if (popup != nullptr)
            popup->RunOperation(Op::CopyToClipboard, 3, 0);
        break;
    case plimsor::kMenu2DCopyDelayed:
    case plimsor::kMenu2DCopyDelayedToo: {
        const int mode = id == plimsor::kMenu2DCopyDelayed ? 4 : 5;
        AfterCaptureDelay([mode](CV2DView& view) { view.RunOperation(Op::CopyToClipboard, mode, 0); });
        break;
    }
    default:
        break; // 40010-40100 do nothing
    }
}

// Takes the ids that the first pass left over. Offsets are removed here, so operations get small
// numbers instead of menu ids. False means that the id is still unknown, and CmdExcute then tries
// the peer review commands.
bool CV2DViewCommands::DispatchSecondPass(int id)
{
    using Op = V2DOperation;
    // Command 1201 gives step 0, and 1200 gives -1, which ApplyCustomZoom refuses. Presentation
    // states count from 1, so 1000 gives 1, since 0 is what the command for no presentation state
    // passes.
    if (id >= 1200 && id <= 1300)
        View().RunOperation(Op::ApplyCustomZoom, id - 1201, 0);
    else if (id >= 1000 && id <= 1100)
        View().RunOperation(Op::ApplyPresentationState, id - 999, 0);
    else if (id >= 1400 && id <= 1500)
        View().RunOperation(Op::OnMenuSRView, id - 1400, 0);
    else if (id >= 1600 && id <= 1700)
        View().RunOperation(Op::OpenECGDocument, id - 1600, 0);
    else if (id == plimsor::kMenu2DSaveAnnotations || id == plimsor::kMenu2DSaveSelectedAnnotations)
        View().SaveAnnotations(id - plimsor::kMenu2DSaveAnnotations);
    else if (id >= 105 && id <= 107)
        View().RunOperation(Op::SelectImages, id, 0);
    else if (id == 120 || id == 409) {
        // The loop over the whole set runs directly, without the capture delay, and blocks the
        // message loop while it lasts.
        v2dviewcommands::WaitCursor wait;
        CaptureSelectedImagesOnly();
    } else if (id == 121 || id == 123 || id == 126 || id == 410 || id == 412 || id == 415)
        DelayedCapture(id == 121   ? 10141
                       : id == 123 ? 10142
                       : id == 126 ? 10156
                       : id == 410 ? 10166
                       : id == 412 ? 10168
                                   : 10170);
    else if (id == 122 || id == 411) {
        const int mode = id == 122 ? 10117 : 10167;
        // The selection and the page are read when the work runs, so a change made during the wait
        // still counts.
        AfterCaptureDelay([mode](CV2DView& view) { view.Commands().CaptureSelectedCells(mode); });
    } else if (id == 124 || id == 413) {
        ZeltoTraceEx(L"[CV2DView::CmdExcute] capture %d\n", id);
        // Both ids take the same path and differ only in the capture mode they hand on.
        DelayedCapture(id == 124 ? 10143 : 10169);
    } else if (id == 125) {
        if (IVLayoutManager* layout = v2dviewcommands::LayoutManager()) {
            // The layout manager finds the bar by the point, which goes last.
            CPoint cursor;
            ::GetCursorPos(&cursor);
            // The root is cast to CVView before it becomes an untyped pointer; a receiver has to
            // cast back to exactly that type, as a base class can lie at another address within
            // the object.
            layout->DoCommand(corbant::kLayoutSaveSeriesAsAvi,
                              static_cast<void*>(dynamic_cast<CVView*>(View().GetRoot())), nullptr,
                              static_cast<POINT*>(&cursor));
        }
    } else if (id >= 1800 && id <= 1900) {
        CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
        if (set != nullptr) {
            const int index = CurrentImageIndex();
            CString name;
            // Command 1803 asks for explanation 3. Its text is read from the current image and
            // written back as that image's window description, which is how the choice is applied.
            int number = id - 1800;
            set->GetParam(CVParamIDGen::GenID(L" ", 0, corbant::kImage2DVOIExplanation, index), &name, &number);
            set->SetParam(CVParamIDGen::GenID(L" ", 0, corbant::kWindowDescription, index), &name, nullptr);
        }
    } else if ((id >= plimsor::kMenu2DWindowingPresetFirst && id <= plimsor::kMenu2DWindowingPresetLast) ||
               id == plimsor::kMenu2DWindowingDefault)
        View().RunOperation(Op::ApplyWindowingPreset,
                            id == plimsor::kMenu2DWindowingDefault ? -1 : id - plimsor::kMenu2DWindowingPresetFirst, 0);
    else if (id >= plimsor::kMenu2DArchiveFirst && id <= plimsor::kMenu2DArchiveLast)
        RunArchiveOnly(id);
    else if (id == plimsor::kMenu2DArchiveEnd)
        SendStudyMessage(plimsor::kMsgStudyArchiveEnd, nullptr);
    else if (id == 40111)
        View().RunOperation(Op::ShareImage, 0, 0);
    else if (id == 350) {
        // The captures are listed by the study's UID.
        if (View().GetViewStudy() != nullptr) {
            v2dviewcommands::WaitCursor wait;
            // Taken before the capture, because the upload sends whatever was added beyond this
            // count.
            const int before = StudyCaptureCount();
            if (CaptureImagesOnlyOfPage() > 0)
                UploadCaptures(before);
        }
    } else if (id == 351)
        AfterCaptureDelay([](CV2DView& view) {
            // Counted after the delay and directly before the capture, so pictures added while the
            // work was waiting are not uploaded with the new ones.
            const int before = view.Commands().StudyCaptureCount();
            view.Commands().CaptureSelectedCells(corbant::kCaptureCellsAsShown);
            view.Commands().UploadCaptures(before);
        });
    else if (id == 352)
        AfterCaptureDelay([](CV2DView& view) {
            // Waits a second time before the capture. The inner call goes through the same check,
            // so a view closed during either wait ends the chain.
            view.Commands().AfterCaptureDelay([](CV2DView& again) {
                // As with 351, the count belongs to the innermost work; taken before the waits, it
                // could include others' captures in the upload.
                const int before = again.Commands().StudyCaptureCount();
                again.RunOperation(V2DOperation::Capture, corbant::kCapturePresentation, 0);
                again.Commands().UploadCaptures(before);
            });
        });
    else if (id == 414) {
        v2dviewcommands::WaitCursor wait;
        if (IVLayoutManager* layout = v2dviewcommands::LayoutManager()) {
            CVDataStudyInfo* study = View().GetViewStudy();
            // The layout manager receives the address of this local text, which is valid only for
            // the length of the call.
            CString uid = study != nullptr ? study->GetStudyUID() : CString();
            layout->DoCommand(corbant::kLayoutCapturePresentation, nullptr, &uid, nullptr);
        }
    } else
        return false;
    return true;
}

int CV2DView::CmdExcute(int command)
{
    ZeltoTraceEx(L"[CV2DView::CmdExcute] %d\n", command);
    // The second pass runs only when the first returns false, so each id is handled at most once.
    // The peer review commands come last, when neither pass knew the id.
    if (!Commands().DispatchRanges(command) && !Commands().DispatchSecondPass(command)) {
        if (command >= plimsor::kMenu2DPeerReviewFirst && command <= plimsor::kMenu2DPeerReviewLast)
            Commands().SendPeerReviewScore(command - plimsor::kMenu2DPeerReviewFirst);
        else if (command == plimsor::kMenu2DNewPeerReview)
            Commands().SendStudyKeyMessage(plimsor::kMsgStudyNewPeerReview);
    }
    // Runs after the dispatch, so that the written XML holds the new values, and regardless of
    // which pass handled the command.
    if (v2dviewcommands::ChangesSettings(command)) {
        auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
        if (CVProperties* properties = manager != nullptr ? manager->GetProperties(L"2D") : nullptr)
            properties->UpdatePropertyXML();
    }
    // The answer is 2 for each command, including unknown ids and operations that did nothing.
    return 2;
}

// Pastes the held annotation into the selected images. A view with several cells calls the same
// function on its cells; a single cell then pastes through its annotation manager.
int CV2DViewCommands::PasteAnnotations()
{
    auto* clipboard = static_cast<CVAnnotateClipboard*>(GetHostViewerObject(corbant::kViewerAnnotateClipboard));
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (clipboard == nullptr || clipboard->IsEmpty() != 0)
        return 0;
    int kind = 0;
    int graphic = 0;
    ANNOTATE_INFO* held = clipboard->GetClipboardData(kind, graphic);
    // A view without children counts as one cell, so the page is never empty in the range test
    // below.
    const int cells = std::max(1, View().GetChildViewCount());
    // On a page that starts at image 4 with four cells, images 4 to 7 are left to their cells; the
    // others get the element directly. A single cell that is not the root skips that step, so
    // off-page images are not given the element again for each cell.
    const int start = set != nullptr ? View().Geometry().PageStart(set) : 0;
    // Selected images beyond the page take the element directly.
    if (set != nullptr && (View().IsRoot() || cells > 1))
        for (int i = 0; i < set->GetImageCount(); ++i)
            if ((i < start || i >= start + cells) &&
                v2dviewcommands::ReadInt(set, v2dviewcommands::Id2D(corbant::kImage2DSelected, i), 0) != 0)
                set->SetParam(v2dviewcommands::Id2D(corbant::kAnnotate2DElement, i), held, nullptr);
    if (cells <= 1) {
        if (m_state.m_pWholeAnnotateManager != nullptr)
            m_state.m_pWholeAnnotateManager->PasteClipBoardAnnotate();
    } else {
        // Remembers whether any selected cell took the annotation; if none did, the popup's cell
        // is used instead.
        bool pasted = false;
        for (int cell = 0; cell < cells && set != nullptr; ++cell) {
            auto* child = dynamic_cast<CV2DView*>(View().GetSubView(cell));
            if (child == nullptr ||
                v2dviewcommands::ReadInt(set, v2dviewcommands::Id2D(corbant::kImage2DSelected, start + cell), 0) == 0)
                continue;
            // Set before the cell's paste, so that the view's current image is the one being
            // pasted into. The last pasted cell remains the popup component afterwards.
            View().SetPopupComponentID(cell);
            child->Commands().PasteAnnotations();
            pasted = true;
        }
        auto* popup = dynamic_cast<CV2DView*>(View().GetSubView(View().GetPopupComponentID()));
        if (!pasted && popup != nullptr)
            popup->Commands().PasteAnnotations();
    }
    // Cells called from the loop leave the redraw to the root, which paints once after all of them
    // are done.
    if (View().IsRoot())
        View().ReDrawView(-1);
    return 2;
}
