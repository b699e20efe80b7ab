// The small handlers behind the dispatcher's display, selection, sorting, preset, clipboard and
// study-notice commands.
#include "view2d/V2DView.h"

#include "api/dialogs/VDlgModalityConfig.h"
#include "api/render2d/VProSheetWindowingPresets.h"
#include "api/render2d/WindowingPresetOps.h"
#include "api/framework/ApiHelpers.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParamWindowingPreset.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IXCommonModule.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/FUToolCommandIds.h"
#include "api/framework/VDib.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/video/VClipBoard.h"
#include "Ylvane/XMsgBox.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DSyncManager.h"
#include "api/framework/WindowingPresetIds.h"

#include "base/PtrArray.h"
#include "base/StringArray.h"
#include "api/host/ViewerMessageIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/WindowingParamIds.h"
#include "view2d/ViewMenu2DIds.h"

#include <string>

namespace v2dviewhandlers {

constexpr const wchar_t* kTextReplaceAnnotations =
    L"The presentation state replaces the annotations, zoom and window shown. Apply it?";

// Packs a parameter id under the view name "2D". The callers pass an image index for a value of
// one image and -1 for a request that names no single image.
std::uint64_t HandlerId2D(UINT param, int index)
{
    return CVParamIDGen::GenID(L"2D", 0, param, index);
}

// The same packing with an empty view name. The selection, hide and frame-count values are read
// and written through this form, so a reader that used the "2D" form would ask for a different id.
std::uint64_t HandlerOwnId(UINT param, int index)
{
    return CVParamIDGen::GenID(CString(), 0, param, index);
}

// The value counts only when the set answers exactly 2. After any other answer the fallback is
// returned, even if the call wrote to the variable.
int HandlerReadInt(CV2DParamSet& set, std::uint64_t id, int fallback)
{
    int value = fallback;
    return set.GetParam(id, &value, nullptr) == 2 ? value : fallback;
}

// The sorting order of the data unit for a sorting command; 0 for another id.
int SortingOrderOfCommand(int id)
{
    // Eight consecutive commands map to orders 1 to 8, so 137 gives 3. The ids outside that run
    // are matched one by one below.
    if (id >= 135 && id <= 142)
        return id - 134;
    return id == 147 ? 10 : id == 360 ? 13 : id == 361 ? 14 : 0;
}

// The modality whose presets apply: the data unit's series, else its study's first series;
// "CT" when neither names one.
CString PresetModality(CVDataUnit* unit)
{
    CVDataSeriesInfo* series = unit != nullptr ? unit->GetVolumeSeriesInfo() : nullptr;
    // Series 0 of the study may be null too. The modality then stays empty and becomes "CT", so
    // callers never get an empty name.
    if (series == nullptr && unit != nullptr && unit->GetBaseStudy() != nullptr)
        series = unit->GetBaseStudy()->GetSeriesInfo(0);
    const CString modality = series != nullptr ? series->GetModality() : CString();
    return modality.IsEmpty() ? CString(L"CT") : modality;
}

IXCommonModule* HandlerModule(int object)
{
    // A null host object stays null through the cast, so callers test the module before they send
    // to it.
    return static_cast<IXCommonModule*>(GetHostObject(object));
}

} // namespace v2dviewhandlers

int CV2DView::SelectImages(int id)
{
    namespace h = v2dviewhandlers;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    // Command 105 marks the images of the current page one by one and clears none, so a selection
    // on other pages stays.
    if (id == 105) {
        const int start = Geometry().PageStart(set);
        // The last page may be partly filled: with 10 images, a start of 8 and 4 per page, the end
        // is 10 and not 12.
        const int end = std::min(start + Geometry().PerPage(set), set->GetImageCount());
        int on = 1;
        for (int i = start; i < end; ++i)
            set->SetParam(h::HandlerOwnId(corbant::kImage2DSelected, i), &on, nullptr);
    } else if (id == 106 || id == 107) {
        // Commands 106 and 107 share one set-wide parameter, whose value 1 or 0 tells them apart.
        int on = id == 106 ? 1 : 0;
        set->SetParam(h::HandlerOwnId(corbant::kView2DSelectAll, -1), &on, nullptr);
    } else {
        return 0;
    }
    ReDrawView(-1);
    return 2;
}

int CV2DView::ChangeSorting(int id)
{
    namespace h = v2dviewhandlers;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    const int order = h::SortingOrderOfCommand(id);
    // Order 0 means the id is no sorting command; it is refused before the unit is touched.
    if (unit == nullptr || order == 0)
        return 0;
    unit->ChangeSortingOrder(order);
    // The set is told to reorder only after the unit has taken its new order.
    set->SetParam(h::HandlerId2D(corbant::kView2DReorder, -1), nullptr, nullptr);
    bool renumbered = false;
    for (int i = 0; i < unit->GetNumOfInstance(); ++i) {
        CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(i));
        CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
        if (series == nullptr)
            continue;
        // The ordinals are renumbered once, at the first instance that has a series and before any
        // series is flagged. A unit without such an instance is not renumbered.
        if (!renumbered) {
            unit->UpdateOrdinal();
            renumbered = true;
        }
        series->SetOrdinalUpdatedFlag(1);
    }
    return 2;
}

int CV2DView::ApplyPresentationState(int n)
{
    namespace h = v2dviewhandlers;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    int chosen = Commands().CurrentImageIndex();
    // A state replaces the annotations, zoom and window shown: only when the user says so.
    CV2DParam* image = set->GetImage(chosen);
    // The question is asked only for an image that has annotations; otherwise the state is applied
    // at once. Cancelling returns 0 and changes nothing.
    if (image != nullptr && image->HasAnnotations() != 0 &&
        CXMsgBox(h::kTextReplaceAnnotations, 1, nullptr).DoModal() != IDOK)
        return 0;
    BEGINWAITCURSOR();
    // The id carries index -1, so the image travels as the extra argument beside the state number.
    // The set's own answer is returned, not a fixed 2.
    const int result = set->SetParam(h::HandlerId2D(corbant::kImage2DApplyState, -1), &n, &chosen);
    ENDWAITCURSOR();
    return result;
}

int CV2DView::ApplyWindowingPreset(int n)
{
    namespace h = v2dviewhandlers;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    // Values 0 to 11 pick one of the twelve presets; -1 is a separate request that reads no
    // preset.
    if (set == nullptr || n < -1 || n > 11)
        return 0;
    // The notice id depends on whether the cine control is shown. The parameter to change is named
    // by the target passed as the extra argument.
    const UINT notice = IsShowCineControl() != 0 ? 10008 : 10004;
    const std::uint64_t current = h::HandlerId2D(notice, Commands().CurrentImageIndex());
    if (n == -1) {
        int value = 1;
        UINT target = 10715;
        return set->SetParam(current, &value, &target);
    }
    _WINDOWING_PRESET_INFO preset;
    // The modality must be filled in before the call, because the same structure carries the
    // question in and the preset's texts out.
    preset.strModality = h::PresetModality(set->GetBoundDataUnit());
    if (Commands().AskWindowingPresets(corbant::kPresetAtIndex, &preset, &n) < 2)
        return 0;
    int window[2] = {0, 0};
    // A width that is no positive number would reach the renderer as an empty window.
    if (!windowingpresets::ReadPresetNumber(preset.strWidth, window[0]) || window[0] <= 0 ||
        !windowingpresets::ReadPresetNumber(preset.strLevel, window[1]))
        return 0;
    // Preset filter 1 becomes type 5 and 2 becomes type 1. Any other value gives 0, and no filter
    // parameter is sent.
    const int filterType = preset.nFilter == 1 ? 5 : preset.nFilter == 2 ? 1 : 0;
    if (filterType != 0) {
        int type = filterType;
        UINT target = 31025;
        set->SetParam(current, &type, &target);
        int strength = preset.nFilterValue;
        // The target variable is reused, so it must be changed after the type is sent and before
        // the strength is.
        target = 31029;
        set->SetParam(current, &strength, &target);
    }
    UINT target = 10703;
    set->SetParam(current, window, &target);
    // The pane's preset box follows the preset applied from a key or the menu.
    if (auto* tool = dynamic_cast<CVWndFUToolBase*>(Geometry().GetRelatedToolWindow()))
        tool->Process(corbant::kFUToolPresetBox, &n, nullptr);
    return 2;
}

int CV2DViewCommands::ShowWindowingPresetSheet()
{
    namespace h = v2dviewhandlers;
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    const int image = CurrentImageIndex();
    // Width and level start the sheet at the current image's window; each is 0 when the set does
    // not answer.
    const int width = h::HandlerReadInt(*set, h::HandlerId2D(corbant::kWindowWidth, image), 0);
    const int level = h::HandlerReadInt(*set, h::HandlerId2D(corbant::kWindowCentre, image), 0);
    CVProSheetWindowingPresets sheet(L"Windowing Preset", h::PresetModality(set->GetBoundDataUnit()),
                                     static_cast<unsigned int>(View().GetRelationID()), width, level, nullptr, 0);
    sheet.DoModal();
    return 2;
}

int CV2DViewCommands::ConfigureModalities()
{
    CPtrArray names;
    // A missing parameter set also answers 0 here, so the dialog does not open without one.
    if (AskWindowingPresets(corbant::kPresetModalities, &names, nullptr) < 2)
        return 0;
    CStringArray list;
    // The names arrive as pointers to strings. They are copied into a list of this method's own,
    // which the dialog edits; null entries are skipped.
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (const auto* name = static_cast<const CString*>(names.GetAt(i)))
            list.Add(*name);
    CVDlgModalityConfig dialog(&list, nullptr, 0);
    DOMODAL(&dialog);
    // The list is the caller's: it is set back however the dialog was closed.
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    const std::uint64_t packed = CVParamIDGen::GenID(CString(), corbant::kPresetModalities, 0);
    // The set is offered the list first. Only when it answers below 2 does the list go to the
    // unit's root parameter, the same order in which AskWindowingPresets reads.
    if (set->SetParam(packed, &list, nullptr) < 2 && set->GetBoundDataUnit() != nullptr &&
        set->GetBoundDataUnit()->GetRootParameter() != nullptr)
        set->GetBoundDataUnit()->GetRootParameter()->SetParam(packed, &list, nullptr);
    return 2;
}

int CV2DViewCommands::AskWindowingPresets(unsigned int id, void* value, void* extra)
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    const std::uint64_t packed = CVParamIDGen::GenID(CString(), id, 0);
    const int answer = set->GetParam(packed, value, extra);
    CVDataUnit* unit = set->GetBoundDataUnit();
    // An answer of 2 or more from the set is final. A lower one is returned as it is when there is
    // no root parameter to ask; otherwise the root gets the same pointers and its answer counts.
    if (answer >= 2 || unit == nullptr || unit->GetRootParameter() == nullptr)
        return answer;
    return unit->GetRootParameter()->GetParam(packed, value, extra);
}

int CV2DView::CopySelectedImagesToClipboard()
{
    namespace h = v2dviewhandlers;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr || CVClipBoard::CanClipBoardCopy() == 0)
        return 0;
    int copied = 0;
    for (int i = 0; i < set->GetImageCount(); ++i) {
        // A hidden image is left out even when it is selected.
        if (h::HandlerReadInt(*set, h::HandlerOwnId(corbant::kImage2DSelected, i), 0) == 0 ||
            h::HandlerReadInt(*set, h::HandlerOwnId(corbant::kImage2DHide, i), 0) != 0)
            continue;
        int frame = 0;
        // The frame index is read only for an image that reports frames; the others are captured
        // at frame 0.
        if (h::HandlerReadInt(*set, h::HandlerOwnId(corbant::kImage2DFrameCount, i), 0) > 0)
            frame = h::HandlerReadInt(*set, h::HandlerId2D(corbant::kImage2DFrameIndex, i), 0);
        CV2DParam* image = set->GetImage(i);
        CVDib bitmap;
        // Only a capture that returns 1 is added. The sum of AddDIB's answers decides the result,
        // so one failed image does not fail the command.
        if (image != nullptr && image->CaptureImageOnlyDIB(L"2D", &bitmap, 0, frame) == 1)
            copied += CVClipBoard::AddDIB(&bitmap);
    }
    return copied > 0 ? 2 : 0;
}

// The value is not written here but handed to the shared sync manager, and this view is redrawn
// afterwards.
int CV2DView::SetDemographicDisplay(int on)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    CV2DSyncManager& sync = CV2DSyncManager::Instance();
    // A view whose set is not registered (no function unit) still takes the value itself.
    sync.BroadcastValue(on, sync.HasParamSet(set) ? nullptr : set, 1);
    ReDrawView(-1);
    return 2;
}

int CV2DView::SendStudyUIDToViewer()
{
    CVDataStudyInfo* study = GetViewStudy();
    IXCommonModule* viewer = v2dviewhandlers::HandlerModule(corbant::kGlobalViewerModule);
    // A missing study gives -1 and a missing viewer gives 0, so a caller can tell the two apart.
    if (study == nullptr)
        return -1;
    // The text is a local passed by address, so the pointer is valid only until this method
    // returns.
    CString uid = study->GetStudyUID();
    return viewer != nullptr ? viewer->Send(corbant::kMsgExportStudyDicom, nullptr, &uid) : 0;
}

int CV2DView::SendStudyStatus(int code)
{
    CVDataStudyInfo* study = GetViewStudy();
    IXCommonModule* list = v2dviewhandlers::HandlerModule(corbant::kGlobalStudyListModule);
    if (study == nullptr || list == nullptr)
        return 0;
    CString text;
    // Key and code are joined by a bar: key K17 with code 3 gives "K17|3". The cast is explicit
    // because Format takes variable arguments and %s needs a plain character pointer.
    text.Format(L"%s|%d", static_cast<LPCWSTR>(study->GetStudyKey()), code);
    return list->Send(plimsor::kMsgStudyStatus, nullptr, &text);
}

int CV2DView::SendStudyKey1969()
{
    // Only the message id is chosen here; the answer of the shared sender is returned unchanged.
    return Commands().SendStudyKeyMessage(plimsor::kMsgStudyKey1969);
}
