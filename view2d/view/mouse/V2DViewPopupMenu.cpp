// The right-click menu of a 2D view. It is built anew for every click from the study, the image
// under the mouse, the user's rights and the 2D settings; its choice goes to the pane window as
// a command, which hands it to the dispatcher.
#include "view2d/V2DView.h"

#include "Ambrel/DcmObject.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VProperties.h"
#include "api/framework/ApiHelpers.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVGUIControllerManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VWnd.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/User.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/Property2DIds.h"
#include "view2d/V2DHandoverKit.h"
#include "view2d/V2DMenuEntryNames.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DProperties.h"
#include "base/StringArray.h"
#include "api/host/IXSystemInfo.h"
#include "api/framework/ActionGroupIds.h"
#include "view2d/MLSupport/V2DTextIds.h"
#include "view2d/ViewMenu2DIds.h"

#include <vector>


namespace v2dviewpopupmenu {

// A popup menu that is destroyed with its owner unless handed to a parent menu.
class OwnedMenu {
public:
    // A failed creation leaves the handle null, which the destructor accepts.
    OwnedMenu() : m_menu(::CreatePopupMenu()) {}
    ~OwnedMenu()
    {
        // The handle is null once Release has passed the menu on. Windows destroys submenus along
        // with their parent, so destroying a handed-over child here as well would free it twice.
        if (m_menu != nullptr)
            ::DestroyMenu(m_menu);
    }
    // A copy would hold the same handle, and the second destructor would destroy a menu already
    // gone.
    OwnedMenu(const OwnedMenu&) = delete;
    OwnedMenu& operator=(const OwnedMenu&) = delete;

    HMENU Get() const { return m_menu; }
    // Gives up ownership: from here the caller must destroy the menu or attach it to a parent.
    // This object is left with a null handle.
    HMENU Release()
    {
        HMENU menu = m_menu;
        m_menu = nullptr;
        return menu;
    }
    // The id is what the pane window receives as the command when the entry is chosen, so changing
    // a number here means changing it where commands are handled too.
    void Item(UINT id, const CString& text, UINT flags = MF_STRING) { ::AppendMenuW(m_menu, flags, id, text); }
    void Text(UINT id, UINT string, UINT flags = MF_STRING) { Item(id, CV2DMLSupport::GetString(string), flags); }
    void Separator() { ::AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr); }
    // Moves the child's handle into this menu and leaves the child empty. Fill the child first:
    // entries added to it afterwards go to a null handle and are lost.
    void Popup(OwnedMenu& child, const CString& title)
    {
        ::AppendMenuW(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(child.Release()), title);
    }

private:
    // Null after a failed creation or after Release.
    HMENU m_menu;
};

// Looked up anew at each call and possibly null; Ask makes the check for its callers.
IXCommonModule* StudyList()
{
    return static_cast<IXCommonModule*>(GetHostObject(corbant::kGlobalStudyListModule));
}

// A study-list answer; 0 when there is no study list or it does not handle the message (-1),
// so that an unanswered message leaves its entries out.
int Ask(UINT message, void* data)
{
    // The data pointer can carry a question in and an answer out, as with the review doctor's
    // name. With no study list the data stays as the caller set it, so callers initialise it to a
    // usable default.
    IXCommonModule* list = StudyList();
    const int answer = list != nullptr ? list->Send(message, nullptr, data) : 0;
    return answer > 0 ? answer : 0;
}

// Asks about one study by its key. A null study answers 0, the same as "no", so callers may pass a
// study they have not checked. The key sits in a local because Ask needs its address.
int AskStudyKey(UINT message, CVDataStudyInfo* study)
{
    if (study == nullptr)
        return 0;
    CString key = study->GetStudyKey();
    return Ask(message, &key);
}

// The right's number goes in by address. Without a study list the right counts as not granted.
bool StudyListGrants(int right)
{
    return Ask(plimsor::kMsgStudyListGrantsRight, &right) != 0;
}

// Null when the host has no property manager; callers must check before reading a setting.
CVProperties* Settings2D()
{
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    return manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
}

// GetParam reports a value read with 2. For other answers the fallback is returned, whatever may
// have been left in the local.
int ReadInt(CV2DParamSet& set, std::uint64_t id, int fallback)
{
    int value = fallback;
    return set.GetParam(id, &value, nullptr) == 2 ? value : fallback;
}

// Id of a parameter that belongs to one image, by its index in the whole set and not by its place
// on the page.
std::uint64_t Image(UINT param, int index)
{
    return CVParamIDGen::GenID(L"2D", 0, param, index);
}

// Id of one image's selected flag. SelectOnlyUnlessSelected reads and writes through this same id,
// so test and change concern the same parameter.
std::uint64_t Own10401(int index)
{
    return CVParamIDGen::GenID(CString(), 0, corbant::kImage2DSelected, index);
}

// Id of a view-wide parameter: the index is -1 because no single image is meant.
std::uint64_t Own(UINT param)
{
    return CVParamIDGen::GenID(CString(), 0, param, -1);
}

// The marked one of an on/off pair by a view-wide flag.
void AddOnOffPair(OwnedMenu& menu, CV2DParamSet& set, UINT title, UINT param, UINT onId, UINT offId)
{
    // Just one of the two entries is checked, and an unreadable flag counts as off. For the
    // demographics, flag 1 checks 132 and leaves 133 unchecked; flag 0 does the reverse.
    OwnedMenu pair;
    const bool on = ReadInt(set, Own(param), 0) != 0;
    pair.Text(onId, plimsor::kTextOn, on ? MF_CHECKED : MF_UNCHECKED);
    pair.Text(offId, plimsor::kTextOff, on ? MF_UNCHECKED : MF_CHECKED);
    menu.Popup(pair, CV2DMLSupport::GetString(title));
}

void AddZoomMenu(OwnedMenu& menu)
{
    OwnedMenu zoom;
    CVProperties* settings = Settings2D();
    // Stays 0 without settings, so the loop below does not run and needs no null check of its own.
    int count = 0;
    if (settings != nullptr)
        settings->GetProperty(plimsor::kProp2DZoomStepCount, &count, nullptr);
    for (int n = 0; n < count; ++n) {
        _ZOOM_TO step;
        // The step's index goes in through the third argument. A step that cannot be read is left
        // out, but the ids still follow the position: if the second of three fails, the entries
        // are 1201 and 1203.
        if (settings->GetProperty(plimsor::kProp2DZoomStepAt, &step, &n) == 2)
            zoom.Item(static_cast<UINT>(1201 + n), step.name);
    }
    zoom.Separator();
    zoom.Text(250, plimsor::kTextZoomSteps);
    zoom.Separator();
    // Fixed factors, offered even when the settings hold no steps.
    zoom.Item(170, L"50%");
    zoom.Item(171, L"100%");
    zoom.Item(172, L"200%");
    zoom.Item(173, L"300%");
    menu.Popup(zoom, CV2DMLSupport::GetString(plimsor::kTextZoomFactor));
}

void AddCaptureMenus(OwnedMenu& menu)
{
    OwnedMenu capture;
    // Texts and ids are paired by position, and the image-only menu below reuses these texts. An
    // added entry needs a place in all three arrays and a new bound in both loops.
    const UINT captureTexts[] = {1076, 1077, 1078, 1079, 1080, 1358};
    // 125 is skipped because the main menu uses it for exporting images.
    const UINT captureIds[] = {120, 121, 122, 123, 124, 126};
    for (int i = 0; i < 6; ++i)
        capture.Text(captureIds[i], captureTexts[i]);
    capture.Separator();
    menu.Popup(capture, CV2DMLSupport::GetString(plimsor::kTextCapture));

    OwnedMenu list;
    list.Text(350, plimsor::kTextSelectedImages);
    list.Text(351, plimsor::kTextSelectedCells);
    list.Text(352, plimsor::kTextPresentation);
    list.Separator();
    menu.Popup(list, CV2DMLSupport::GetString(plimsor::kTextCaptureList));

    OwnedMenu onlyImage;
    onlyImage.Text(414, plimsor::kTextImageOnly);
    onlyImage.Separator();
    // 414 is skipped because it is the image-only entry above.
    const UINT onlyIds[] = {409, 410, 411, 412, 413, 415};
    for (int i = 0; i < 6; ++i)
        onlyImage.Text(onlyIds[i], captureTexts[i]);
    onlyImage.Separator();
    menu.Popup(onlyImage, CV2DMLSupport::GetString(plimsor::kTextCaptureImageOnly));
}

void AddStudyDocuments(OwnedMenu& menu, CVDataStudyInfo* study)
{
    if (study == nullptr)
        return;
    if (study->GetNumOfSRSeries() > 0) {
        OwnedMenu reports;
        // Counts through all report series without restarting, so ids stay unique: series with two
        // and three reports give 1400 to 1404, numbered 1 to 5 in their names.
        int n = 0;
        for (int s = 0; s < study->GetNumOfSRSeries(); ++s) {
            CVDataSeriesInfo* series = study->GetSRSeriesInfoByIndex(s);
            for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i) {
                CVDataInstanceInfo* report = series->GetInstanceInfo(i);
                // A missing report takes no number, so ids count the reports listed and not the
                // instances. Code that turns an id back into a report must skip the same ones.
                if (report == nullptr)
                    continue;
                reports.Item(static_cast<UINT>(1400 + n), v2dmenunames::ReportName(series, report, n + 1));
                ++n;
            }
        }
        reports.Separator();
        menu.Popup(reports, CV2DMLSupport::GetString(plimsor::kTextStructuredReports));
    }
    // The current ECG as an MFER file, for the EKG viewer where it is installed.
    if (IsHostInitialised() == 1 && !v2dhandover::SystemText(corbant::kSystemInfoCorvethProgram).IsEmpty()) {
        menu.Text(192, plimsor::kTextOpenWaveform);
        menu.Separator();
    }
    // Waveform ids start at 1600, which leaves 1400 to 1599 for the reports above.
    if (study->GetNumOfECGSeries() > 0) {
        OwnedMenu waves;
        int n = 0;
        for (int s = 0; s < study->GetNumOfECGSeries(); ++s) {
            CVDataSeriesInfo* series = study->GetECGSeriesInfoByIndex(s);
            // Unlike the reports, each instance takes a number here, so the id is 1600 plus the
            // position counted over the ECG series.
            for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i, ++n)
                waves.Item(static_cast<UINT>(1600 + n),
                           v2dmenunames::WaveformName(series, series->GetInstanceInfo(i), n + 1));
        }
        waves.Separator();
        menu.Popup(waves, CV2DMLSupport::GetString(plimsor::kTextECG));
    }
}

void AddPeerReview(OwnedMenu& menu, CV2DView& view, CVDataStudyInfo* study)
{
    // Peer review is offered only for studies of the main database.
    if (study == nullptr || study->IsFromMainDB() == 0)
        return;
    const bool assign = StudyListGrants(plimsor::kRightAssignPeerReview);
    // The right to assign includes the right to review. Without either, or when the study list
    // does not confirm both questions below, nothing is added.
    const bool review = assign || StudyListGrants(plimsor::kRightPeerReview);
    if (!review || AskStudyKey(plimsor::kMsgStudyPeerReviewOn, study) == 0 ||
        AskStudyKey(plimsor::kMsgStudyReviewAssignable, study) == 0)
        return;
    // Remains 0 when the study list gives no floor.
    int threshold = 0;
    Ask(plimsor::kMsgStudyReviewStatusFloor, &threshold);
    // The floor itself is high enough: with a floor of 5, status 4 is too low and 5 is not.
    const bool statusTooLow = study->Record().GetStudyStatusCode() < threshold;
    CString keyAndDate = study->GetStudyKey();
    // Three outcomes matter: 1 allows everything, 0 blocks everything, and another positive answer
    // blocks scoring and the proposed doctor but still lets a user be selected. Ask turns a
    // missing or negative answer into 0, so silence blocks.
    const int dateAnswer = Ask(plimsor::kMsgStudyReviewDateAccepted, &keyAndDate);
    const bool assignDisabled = statusTooLow || dateAnswer != 1;
    if (!assignDisabled) {
        OwnedMenu scores;
        scores.Item(416, L"New Peer Review");
        // Scores are loaded when a menu first needs them and then kept in the view's state. An
        // empty list is asked for again at the next menu.
        if (view.State().PeerReviewScores().empty())
            view.LoadPeerReviewScores();
        int n = 0;
        // Ids follow the order of the list, so three scores take 417, 418 and 419. The command
        // must be resolved against the same list in the same order.
        for (const PRI_PEERREVIEW_SCORE& score : view.State().PeerReviewScores())
            scores.Item(static_cast<UINT>(417 + n++), score.description);
        menu.Popup(scores, L"Peer Review");
    }
    OwnedMenu doctors;
    if (assign && review) {
        CString doctor;
        Ask(plimsor::kMsgStudyReviewDoctor, &doctor);
        // The second question is put only when the first leaves the name empty.
        if (doctor.IsEmpty())
            Ask(plimsor::kMsgStudyReviewDoctorFallback, &doctor);
        doctors.Item(205, doctor, assignDisabled ? MF_GRAYED : MF_STRING);
    }
    if (assign) {
        // Looser than assignDisabled: only a date answer of 0 greys this entry, while the one
        // above needs exactly 1.
        const bool userDisabled = (statusTooLow) || dateAnswer == 0;
        doctors.Item(206, L"User Select", userDisabled ? MF_GRAYED : MF_STRING);
    }
    menu.Popup(doctors, L"Assign Review Doctor");
}

// Null when the host has no controller manager or the object is of another class; both callers
// test for it.
CVGUIControllerManager* Controllers()
{
    return dynamic_cast<CVGUIControllerManager*>(
        static_cast<IVGUIControllerManager*>(GetHostViewerObject(corbant::kViewerGUIControllerManager)));
}

// The unit's name is the key by which the controller manager finds toolbars and presets.
CString UnitName(CV2DView& view)
{
    CString name;
    view.GetFUName(name);
    return name;
}

// The site's export of images, for sites whose export place is known; MIRKON's (a DICOM file
// into a folder the user chooses) stands below the others.
void AddSiteExport(OwnedMenu& menu, CV2DView& view)
{
    auto* server = static_cast<IXInfoFromServer*>(GetHostObject(corbant::kGlobalInfoFromServer));
    CString name;
    // Without a server object or a site name there is no export entry.
    if (server == nullptr || server->GetSiteName(name) == 0)
        return;
    // This site has its own privilege, 405, and a second entry for choosing the folder; the others
    // need 402.
    if (name == L"MIRKON" && view.CheckViewPrivilege(405) != 0) {
        menu.Text(190, plimsor::kTextSaveCurrentImage);
        menu.Text(191, plimsor::kTextSelectExportFolder);
        menu.Separator();
        return;
    }
    if (view.CheckViewPrivilege(402) == 0)
        return;
    // Each of these sites keeps its export place in a different server field. While that field is
    // empty the entry is left out, not greyed.
    if ((name == L"KORVALENS" && !server->GetSiteExportPath().IsEmpty()) ||
        (name == L"VL_KEYIMAGE" && !server->GetSitePathTemplate().IsEmpty())) {
        menu.Text(190, plimsor::kTextSaveCurrentImage);
        menu.Separator();
    }
}

// Fusion blends images of two modalities (a PET over its CT): offered only where a study has image
// series of two.
bool StudyHoldsTwoModalities(CVDataStudyInfo* study)
{
    // Holds the first modality that counts; a later one that differs settles the answer. Series
    // without a modality, key-object series and non-image series are passed over: CT, KO, CT gives
    // false, CT, KO, PT gives true. A null study gives false.
    CString first;
    for (int i = 0; study != nullptr && i < study->GetNumOfSeries(); ++i) {
        CVDataSeriesInfo* one = study->GetSeriesInfo(i);
        if (one == nullptr || one->GetModality().IsEmpty() || one->IsKOSeries() != 0 || one->IsNonImageSeries() != 0)
            continue;
        if (first.IsEmpty())
            first = one->GetModality();
        else if (one->GetModality() != first)
            return true;
    }
    return false;
}

// For programs that need a data folder and a program folder: with only one of them set, the
// hand-over is not offered.
bool BothConfigured(UINT first, UINT second)
{
    return !v2dhandover::SystemText(first).IsEmpty() && !v2dhandover::SystemText(second).IsEmpty();
}

// The outside programs this machine has, each with the command that hands it the images; a
// program that is not installed or configured has no entry, and one that fetches from the
// archive is greyed while no archive is known. DrCeph has none: its automation server has no
// counterpart here, so it is never installed.
void AddOutsidePrograms(OwnedMenu& menu)
{
    OwnedMenu programs;
    int count = 0;
    // Adds an entry and counts it. Entries added to the submenu directly would escape the count,
    // and the submenu could be dropped although it has content.
    const auto add = [&programs, &count](UINT id, LPCWSTR text, UINT flags = MF_STRING) {
        programs.Item(id, text, flags);
        ++count;
    };
    // The hand-overs that fetch the images from the archive's web server do nothing without it.
    auto* server = static_cast<IXInfoFromServer*>(GetHostObject(corbant::kGlobalInfoFromServer));
    // Both calls must succeed and both texts must be non-empty, since a server can answer with an
    // empty address.
    CString url, wado;
    const bool archive = server != nullptr && server->GetWebServerURL(url) != 0 && server->GetWADOPath(wado) != 0 &&
                         !url.IsEmpty() && !wado.IsEmpty();
    // Used only for hand-overs that fetch from the archive. The other entries keep the default
    // flag and stay enabled without it.
    const UINT fetching = archive ? MF_STRING : MF_GRAYED;
    if (!v2dhandover::SystemText(corbant::kSystemInfoOrthoViewFolder).IsEmpty())
        add(184, L"OrthoView", fetching);
    // mediCAD's three folders, as its hand-over needs them: program, import and export.
    CString medicad;
    if (CV2DView::GetMediCADPath(medicad, 0, 0) != 0 && CV2DView::GetMediCADPath(medicad, 1, 0) != 0 &&
        CV2DView::GetMediCADPath(medicad, 1, 1) != 0)
        add(189, L"mediCAD", fetching);
    // The data folders the view writes to and the program folders the main program starts from.
    if (BothConfigured(corbant::kSystemInfoQMassDataFolder, corbant::kSystemInfoQMassProgramFolder)) {
        add(193, L"QMass: Study");
        add(194, L"QMass: Series");
    }
    if (BothConfigured(corbant::kSystemInfoQFlowDataFolder, corbant::kSystemInfoQFlowProgramFolder)) {
        add(195, L"QFlow: Study");
        add(196, L"QFlow: Series");
    }
    if (CV2DViewServices::IsTallKidInstalled())
        add(198, L"TallKid");
    if (!v2dhandover::SystemText(corbant::kSystemInfoQzeInterface).IsEmpty())
        add(202, L"Qze", fetching);
    if (!v2dhandover::SystemText(corbant::kSystemInfoAlwaysEmpty).IsEmpty())
        add(203, L"Mosaren");
    if (!CV2DView::GetVCephFolder().IsEmpty())
        add(402, L"VCeph");
    // With nothing to offer, the submenu is not attached and its destructor frees it, so no empty
    // submenu or stray separator appears.
    if (count == 0)
        return;
    menu.Popup(programs, L"Outside Programs");
    menu.Separator();
}

// The entries that stand above the view menu's own, top first.
void AddTopEntries(OwnedMenu& menu, CV2DView& view, CVDataInstanceInfo* image, CVDataSeriesInfo* series,
                   CVDataStudyInfo* study)
{
    // Needs both the study list's consent and the user's privilege 790.
    if (Ask(plimsor::kMsgStudyValidationOn, nullptr) != 0 && view.CheckViewPrivilege(790) != 0) {
        OwnedMenu validate;
        validate.Item(403, L"Retake");
        validate.Item(404, L"Examined");
        menu.Popup(validate, L"Validate Study");
        menu.Separator();
    }
    CVGUIControllerManager* controllers = Controllers();
    // Offered when the unit has a preset toolbar. That differs from the test in ShowPopupMenu,
    // where an active context toolbar replaces the menu altogether.
    if (controllers != nullptr && !controllers->GetContextToolbarPreset(UnitName(view)).IsEmpty()) {
        menu.Text(200, plimsor::kTextContextToolbar);
        menu.Separator();
    }
    // Subtraction compares frames of one run, so a single-frame image is not offered it, nor are
    // modalities other than XA and RF.
    if (image != nullptr && image->GetFrameCount() > 1 && series != nullptr &&
        (series->GetModality() == L"XA" || series->GetModality() == L"RF")) {
        menu.Text(199, plimsor::kTextDigitalSubtraction);
        menu.Separator();
    }
    AddSiteExport(menu, view);
    if (StudyHoldsTwoModalities(study)) {
        menu.Item(401, L"Image Fusion View");
        menu.Separator();
    }
    // The hand-overs work on a study, so without one the submenu is left out.
    if (study != nullptr)
        AddOutsidePrograms(menu);
}

// The menu's commands act on the selected images: a right click on an image that is not selected
// selects it alone, as a left click does.
void SelectOnlyUnlessSelected(CV2DParamSet& set, int index)
{
    // A click inside a selection keeps it whole: with images 2 and 5 selected, a click on 5 keeps
    // both, while a click on 3 leaves only 3.
    if (ReadInt(set, Own10401(index), 0) != 0)
        return;
    int off = 0;
    // Goes through the whole set, not just the visible page, because images selected on other
    // pages would otherwise still be acted on. Only flags that are set get written.
    for (int i = 0; i < set.GetImageCount(); ++i)
        if (ReadInt(set, Own10401(i), 0) != 0)
            set.SetParam(Own10401(i), &off, nullptr);
    int on = 1;
    set.SetParam(Own10401(index), &on, nullptr);
}

// The series of the data unit, else the parent series of the image under the menu.
CVDataSeriesInfo* MenuSeries(CVDataUnit& unit, CVDataInstanceInfo* image)
{
    // The result can be null. ShowPopupMenu then takes the view's own study and greys or leaves
    // out the entries that need a series.
    if (CVDataSeriesInfo* series = unit.GetVolumeSeriesInfo())
        return series;
    return unit.GetBaseStudy() != nullptr && image != nullptr ? image->GetParentSeries() : nullptr;
}

void AddWindowingPresets(OwnedMenu& menu, CV2DView& view, CVDataSeriesInfo* series)
{
    if (series == nullptr)
        return;
    OwnedMenu presets;
    CStringArray texts;
    // The texts depend on the series' modality, and the id keeps a text's position in the list.
    // 162 and 164 belong to the fixed entries below, so the presets have 150 to 161, room for
    // twelve.
    view.Commands().WindowingPresetTexts(series->GetModality(), texts);
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        presets.Item(static_cast<UINT>(150 + i), texts.GetAt(i));
    presets.Text(164, plimsor::kTextDefaultWindowing);
    presets.Text(162, plimsor::kTextWindowingPresetsSheet);
    menu.Popup(presets, CV2DMLSupport::GetString(plimsor::kTextWindowingPresets));
}

} // namespace v2dviewpopupmenu

// Works out the image from the view's own place on the page, not from the point. Returns 0 when
// there is no parameter set, data unit or server object; otherwise 2, even when no menu appears,
// as for a deleted image. The menu is built from top to bottom, so the order of the calls is the
// order of the entries.
int CV2DView::ShowPopupMenu(CPoint point)
{
    (void)point;
    namespace pm = v2dviewpopupmenu;
    // A unit that shows its context toolbar at the cursor has it in place of the menu.
    CVGUIControllerManager* controllers = pm::Controllers();
    if (controllers != nullptr && controllers->IsContextToolbar(pm::UnitName(*this)) != 0) {
        Commands().OpenContextToolbar();
        return 2;
    }
    // Done before the image is checked, so a right click switches to the pointer even where no
    // menu follows.
    Actions().SelectTool(corbant::kActionGroupView, corbant::kViewToolPointer, 0);
    // Tells the root view which of its components the menu belongs to, before the menu can send a
    // command.
    if (auto* root = dynamic_cast<CVView*>(GetRoot()))
        root->SetPopupComponentID(GetInstanceIndex());
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    if (set == nullptr || unit == nullptr || GetHostObject(corbant::kGlobalInfoFromServer) == nullptr)
        return 0;
    // Place on the page plus the page's first image: component 3 on a page that starts at 12 shows
    // image 15.
    const int index = GetInstanceIndex() + Geometry().PageStart(set);
    // On a last page that is not full, the index can lie past the end; such a cell gives a null
    // image and no menu.
    CVDataInstanceInfo* image = index >= 0 && index < unit->GetNumOfInstance()
                                    ? unit->GetInstanceInfo(static_cast<unsigned int>(index))
                                    : nullptr;
    // Video images and images marked as deleted have no menu; the click still counts as handled.
    if (image == nullptr || image->IsMPEG2DICOM() != 0 ||
        pm::ReadInt(*set, pm::Image(corbant::kImage2DDeleted, index), 0) != 0)
        return 2;
    // Must come before the menu is shown, since the chosen command works on the selection as it
    // stands then.
    pm::SelectOnlyUnlessSelected(*set, index);
    CVDataSeriesInfo* series = pm::MenuSeries(*unit, image);
    // The image's own study comes first, because it is the one the entries are about; the view's
    // study stands in when no series is known.
    CVDataStudyInfo* study = series != nullptr ? series->GetParentStudy() : GetViewStudy();

    pm::OwnedMenu menu;
    pm::AddTopEntries(menu, *this, image, series, study);
    // Needs the notice function switched on for this study and the user's right 802.
    if (pm::AskStudyKey(plimsor::kMsgStudyNoticeOn, study) != 0 && pm::StudyListGrants(802)) {
        menu.Separator();
        menu.Text(405, plimsor::kTextStudyNotice);
        menu.Separator();
    }
    {
        pm::OwnedMenu select;
        select.Text(105, plimsor::kTextSelectPageImages);
        select.Text(106, plimsor::kTextSelectAllImages);
        select.Text(107, plimsor::kTextClearSelection);
        menu.Popup(select, CV2DMLSupport::GetString(plimsor::kTextSelection));
    }
    menu.Separator();
    // Requires a study of the main database and an answer of exactly 1.
    if (study != nullptr && study->IsFromMainDB() != 0 && pm::Ask(plimsor::kMsgStudyCriticalResultOn, nullptr) == 1)
        menu.Item(204, L"Critical Result");
    pm::AddPeerReview(menu, *this, study);
    if (IsScoutLineActive() != 0) {
        // The check mark shows the current state, so the entry serves for both turning on and
        // turning off.
        menu.Text(400, plimsor::kTextScoutLines, GetScoutLineState() == 1 ? MF_STRING | MF_CHECKED : MF_STRING);
        menu.Separator();
    }
    menu.Text(177, plimsor::kTextPointer);
    menu.Text(174, plimsor::kTextPan);
    menu.Text(175, plimsor::kTextZoom);
    pm::AddZoomMenu(menu);
    menu.Text(176, plimsor::kTextWindowing);
    menu.Separator();
    {
        pm::OwnedMenu states;
        states.Text(100, plimsor::kTextApplyPresentationState);
        // The count and the list of linked objects come from different sources and may differ in
        // length, which the loop below allows for.
        const int count = pm::ReadInt(*set, pm::Image(corbant::kImage2DLinkedStateCount, index), 0);
        // Each state by the name it was saved with, in the order the image links them.
        std::vector<CDcmObject*> linked;
        if (CV2DParam* shown = set->GetImage(index))
            shown->LinkedPresentationStates(&linked);
        // The limit lets through at most 101 states, with ids 1000 to 1100.
        for (int n = 0; n < count && n <= 100; ++n) {
            // A state beyond the end of the list is null, and the naming function then has only
            // the number n + 1 to go by. The entry still appears, so ids stay in step with the
            // count.
            CDcmObject* state = static_cast<size_t>(n) < linked.size() ? linked[static_cast<size_t>(n)] : nullptr;
            const CString name = v2dmenunames::PresentationStateName(state, n + 1);
            ZeltoTraceEx(L"[CV2DView::ShowPopupMenu] presentation state %d: %s\n", n + 1, name.GetString());
            states.Item(static_cast<UINT>(1000 + n), name);
        }
        // The saves, as the host's menu enables them: with a series to file the state under.
        const UINT save = series != nullptr ? MF_STRING : MF_GRAYED;
        states.Separator();
        states.Text(110, plimsor::kTextSaveAnnotationsAsState, save);
        states.Text(111, plimsor::kTextSaveSelectedAnnotationsAsState, save);
        menu.Popup(states, CV2DMLSupport::GetString(plimsor::kTextPresentationStates));
    }
    menu.Separator();
    {
        pm::OwnedMenu keys;
        // Showing key images makes sense only from a key-object series, so the entry is greyed for
        // other modalities.
        const bool keyObject = series != nullptr && series->GetModality() == L"KO";
        keys.Text(102, plimsor::kTextKeyImages, keyObject ? MF_STRING : MF_GRAYED);
        // The save, as the host's menu enables it: with key images marked in the unit.
        keys.Text(103, plimsor::kTextSaveKeyImages, unit->GetNumOfSelectedKO() > 0 ? MF_STRING : MF_GRAYED);
        menu.Popup(keys, CV2DMLSupport::GetString(plimsor::kTextKeyObjects));
    }
    menu.Text(130, plimsor::kTextStudyPreview);
    menu.Separator();
    // The study is passed only when a series is known. Otherwise null goes in and no documents are
    // listed, even if the view has a study.
    pm::AddStudyDocuments(menu, series != nullptr ? study : nullptr);
    pm::AddCaptureMenus(menu);
    menu.Text(125, plimsor::kTextExportImages);
    if (pm::Ask(plimsor::kMsgStudy3DInterfaceOn, nullptr) == 1) {
        menu.Separator();
        menu.Item(207, L"Zodov 3D Interface");
    }
    menu.Separator();
    {
        pm::OwnedMenu share;
        // The texts stand in display order, which is not their numeric order, while the ids run on
        // from 40106 to 40110. Reordering the texts would pair them with other commands.
        const UINT texts[] = {1114, 1118, 1115, 1116, 1117};
        for (UINT i = 0; i < 5; ++i)
            share.Text(40106 + i, texts[i]);
        menu.Popup(share, CV2DMLSupport::GetString(plimsor::kTextShare));
    }
    menu.Text(plimsor::kMenu2DCopyPatientID, plimsor::kTextCopyPatientID);
    menu.Separator();
    // The flags are read while the menu is built, so the marks show the view's state at this
    // click.
    pm::AddOnOffPair(menu, *set, plimsor::kTextDemographics, corbant::kView2DShowDemographic, 132, 133);
    pm::AddOnOffPair(menu, *set, plimsor::kTextOverlays, corbant::kView2DShowOverlay, 127, 128);
    pm::AddOnOffPair(menu, *set, plimsor::kTextAnnotations, corbant::kView2DShowAnnotation, 145, 146);
    pm::AddWindowingPresets(menu, *this, series);
    menu.Separator();
    menu.Text(187, plimsor::kTextStudyReports);
    menu.Separator();
    menu.Text(101, plimsor::kText2DSettings);

    // The window that receives the command. Without one the menu is not shown, and its destructor
    // frees it with its submenus.
    CVWnd* pane = Geometry().PaneWindow();
    if (pane == nullptr)
        return 2;
    // The finished menu becomes the first submenu of an outer one, and that submenu is what gets
    // tracked. From here the outer menu owns the whole tree and frees it on return.
    pm::OwnedMenu bar;
    bar.Popup(menu, CString());
    // TrackPopupMenu expects screen coordinates, which GetCursorPos delivers, so no conversion
    // from the view's coordinates is needed.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ::TrackPopupMenu(::GetSubMenu(bar.Get(), 0), TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, pane->GetSafeHwnd(), nullptr);
    // The choice is posted to the pane, so its command runs after this method has returned and the
    // menu is gone. It can rely on the id alone, not on the menu's contents.
    return 2;
}
