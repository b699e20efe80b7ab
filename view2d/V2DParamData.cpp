// The image parameter and the study records: reset for a new image or to the stored state,
// write-back of the display state, reload of changed records and the key-object toggle.
#include "view2d/V2DParam.h"

#include "Ambrel/DcmObject.h"
#include "Ostrel/XGSPSInfo.h"
#include "Ostrel/XGSPSObject.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VTICManager.h"
#include "api/annotation/VVolumeMeasureManager.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VParamShutter.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/framework/WindowingParamIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParamSet.h"
#include "api/framework/ShutterParamIds.h"
#include "view2d/Property2DIds.h"

#include <cstring>

namespace v2dparamdata {

_HP_2D DisplayRecordOf(const CV2DParamSet& set)
{
    // The record is copied byte for byte, so the twelve ints have to come from the set in the
    // order in which _HP_2D declares its fields. The static_assert guards the size only, not that
    // order. The result is a copy: ResetStored changes the filter in its own without touching m_hp
    // or the set.
    int record[12];
    set.GetDisplayRecord(record);
    _HP_2D hp;
    static_assert(sizeof(hp) == sizeof(record), "the display record is twelve ints");
    std::memcpy(&hp, record, sizeof(hp));
    return hp;
}

// The windowing says "no window" with width -1, the frame record with 0: both are none.
bool SameWindow(int width, int centre, int recordWidth, int recordCentre)
{
    // The centre counts only when both sides have a window. Width -1 with centre 40 equals a
    // record of 0 and 0, while 400/40 against 0/0 differs, because just one side is none.
    if (width <= 0 || recordWidth <= 0)
        return width <= 0 && recordWidth <= 0;
    return width == recordWidth && centre == recordCentre;
}

// DICOM tags with the group in the high 16 bits and the element in the low 16, so this one is
// (0008,0018).
constexpr unsigned long kSOPInstanceUID = 0x00080018;
constexpr unsigned long kOverlayType = 0x60000040;

CString TextOf(CDcmObject* object, unsigned long tag)
{
    // A null object gives an empty text, so callers can compare or test the result without
    // checking the object first.
    CString text;
    if (object != nullptr)
        object->GetValue(tag, text);
    return text;
}

} // namespace v2dparamdata

// Kind 0 takes over a new image, kind 1 fits the present one and kind 2 goes back to the stored
// state. Another kind changes no view value but still counts as a success. The result is 2 on
// success and -1 when the set, the data unit or the image record is missing.
int CV2DParam::Reset(int notify, int kind)
{
    // The lock is taken and released by hand, so every path out of this method has to unlock
    // first. The helpers for kinds 0 and 2 run under it and may return early, since the unlock is
    // done here.
    LockParam();
    // The bitmap is flushed before the checks, so it is dropped even when the call ends with -1.
    m_dib.FlushData();
    CV2DParamSet* set = ParamSet();
    // A unit is only fetched when there is a set. One test of the unit therefore covers both
    // pointers, and the set may be dereferenced further down.
    CVDataUnit* unit = set != nullptr ? GetDataUnit() : nullptr;
    if (unit == nullptr) {
        UnlockParam();
        return -1;
    }
    int result = 2;
    if (kind == 0) {
        result = ResetNewImage(unit, *set);
    } else if (kind == 1) {
        if (m_zoom < 0.0)
            m_zoom = 0.0;
        // The old rectangle is emptied first, so that neither the fit nor the area calculation
        // starts from it.
        m_displayedArea = RECT{0, 0, 0, 0};
        DoFit();
        CalcDisplayArea();
    } else if (kind == 2) {
        result = ResetStored(unit, *set);
    }
    // The lock is released before listeners are told, so a listener that comes back to this
    // parameter does not run inside the reset's lock.
    UnlockParam();
    if (result != 2)
        return result;
    // Only a notify value of 7 sends a message, and only after a success. The kind itself takes
    // the place of the parameter number in the generated identifier, so listeners can tell the
    // resets apart.
    if (notify == 7)
        set->Notify(CVParamIDGen::GenID(L"2D", 0, static_cast<unsigned int>(kind), GetComponentID()));
    return 2;
}

// Called by Reset with the lock held. The identity of the image is filled first, then the display
// record, then the presentation state, and the shared values of a sequence come after that. Each
// later step may overwrite what an earlier one set, so the order decides which value wins.
int CV2DParam::ResetNewImage(CVDataUnit* unit, CV2DParamSet& set)
{
    const int index = GetComponentID();
    // The sign is tested before the cast, because a component ID of -1 would turn into a huge
    // unsigned index.
    CVDataInstanceInfo* instance = index >= 0 ? unit->GetInstanceInfo(static_cast<unsigned int>(index)) : nullptr;
    const CVDataFrameInfo* first = instance != nullptr ? unit->GetFrameInfo(index, 0) : nullptr;
    if (first == nullptr)
        return -1;
    m_sliceIndex = instance->GetInstanceIndex();
    m_sopInstanceUID = instance->GetSOPInstanceUID();
    m_frameCount = unit->GetNumOfFrame(index);
    m_frameIndex = first->GetFrameIndex();
    m_frameNumber = m_frameIndex;
    m_hp = v2dparamdata::DisplayRecordOf(set);
    m_frameIndexFlag = set.IsMultiFrameUnit();
    // The frame record is looked up only after the frame index and the display record are in
    // place. m_valid is raised further down, so an image whose frame or parent instance is missing
    // is never marked valid by this call.
    const CVDataFrameInfo* frame = GetFrameRecord(unit);
    if (frame == nullptr || frame->GetParentInstance() == nullptr)
        return -1;
    m_deleted = instance->IsDeletedImage();
    // The image slot now names an image: renderers may ask for it and its changes are told.
    m_valid = 1;
    m_processingState = 0;
    // The old state is removed before the new one is prepared, and the update comes last because
    // it works on what was prepared. ApplyPresentationState keeps the same order.
    RemoveGSPSInfo();
    PrepareGSPSInfo();
    UpdateGSPSInfo();
    if (set.IsSequenceMode() == 1)
        ApplySequenceSharedValues(set);
    ApplyRotateFlipType();
    if (set.IsPresentationStateAutoApply() != 0) {
        int count = 0;
        GetOwn(corbant::kImage2DLinkedStateCount,
               CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DLinkedStateCount, index), &count, nullptr);
        // The count doubles as the number of the state to apply. Numbers start at 1, so with three
        // linked states number 3 is asked for, which is the last of the list. Without linked
        // states nothing is applied.
        if (count > 0) {
            int byNumber = 1;
            std::uint64_t unused = 0;
            SetOwn(corbant::kImage2DApplyState, CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DApplyState, -1), &count,
                   &byNumber, unused);
        }
    }
    return 2;
}

// The pan, zoom and window the series of a sequence share, each when its record is set.
void CV2DParam::ApplySequenceSharedValues(CV2DParamSet& set)
{
    const int index = GetComponentID();
    std::uint64_t unused = 0;
    int pan[2] = {0, 0};
    // Slot 0 is the pan, slot 1 the zoom and slot 2 the window. Pan and window are pairs and fill
    // both pointers; the zoom is a single double and passes null for the second. The values go
    // through SetOwn like any other change instead of being written to the members here.
    if (set.GetSequenceSharedValue(0, &pan[0], &pan[1]) == 1)
        SetOwn(corbant::kImage2DPanTo, CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DPanTo, index), pan, nullptr,
               unused);
    double zoom = 0.0;
    if (set.GetSequenceSharedValue(1, &zoom, nullptr) == 1)
        SetOwn(corbant::kImage2DZoomTo, CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DZoomTo, index), &zoom, nullptr,
               unused);
    int window[2] = {0, 0};
    if (set.GetSequenceSharedValue(2, &window[0], &window[1]) == 1)
        SetOwn(corbant::kWindowWidthAndCentre, CVParamIDGen::GenID(L"2D", 0, corbant::kWindowWidthAndCentre, index),
               window, nullptr, unused);
}

// Turns the rotateType of m_hp into a rotation in degrees and a mirror flag, so m_hp has to be
// filled beforehand. The values are set, not added to the present ones: calling it twice does not
// turn the image twice.
void CV2DParam::ApplyRotateFlipType()
{
    static constexpr struct {
        int rotation;
        int mirror;
    } kTypes[] = {{180, 1}, {0, 1}, {90, 0}, {270, 0}, {180, 0}};
    const int type = m_hp.rotateType;
    // Types 1 to 5 index the table from zero. Type 1 gives 180 degrees mirrored and type 3 gives
    // 90 degrees unmirrored. With type 0 or one out of range, rotation, mirror and displayed area
    // stay as they are.
    if (type < 1 || type > 5)
        return;
    m_rotation = kTypes[type - 1].rotation;
    m_mirror = kTypes[type - 1].mirror;
    CalcDisplayArea();
}

// Called by Reset with the lock held. Four properties decide whether windowing, area, annotations
// and filter go back to their original values; the shutter and the pixel spacing are restored in
// any case. Most restored values are written both to this parameter and to the study record, so
// that UpdateFromData does not take the reset for an outside change.
int CV2DParam::ResetStored(CVDataUnit* unit, CV2DParamSet& set)
{
    CVDataFrameInfo* frame = GetFrameRecord(unit);
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return -1;
    instance->ViewState().SetGSPSflag(0);
    const int windowing = Property2D(plimsor::kProp2DResetWindowing, 1);
    const int turns = Property2D(plimsor::kProp2DResetArea, 1);
    const int annotations = Property2D(plimsor::kProp2DResetAnnotation, 1);
    const int filter = Property2D(plimsor::kProp2DResetFilter, 1);
    if (annotations != 0) {
        ResetAnnotate();
        // Curves measured on this image hang on its annotations, so they are deleted by its
        // instance key when a curve manager exists.
        if (auto* curves = static_cast<CVTICManager*>(GetHostViewerObject(corbant::kViewerTICManager)))
            curves->DeleteTICInfoforKeyinImage(instance->GetInstanceKey());
        m_annotationText = instance->ViewState().GetOriginalAnnotation();
        // The original text also becomes the record's current one. UpdateFromData compares that
        // one with m_annotationText and would otherwise load the discarded annotations again.
        instance->SetOldAnnotation(m_annotationText);
        ReadAnnotationText(m_annotationText);
    }
    ResetShutter();
    m_gspsShutter.reset();
    // The shutter is read from the annotation text, so this has to follow the annotation block.
    // With that block switched off, the shutter comes from the text the parameter already holds.
    ReadShutterText(m_annotationText);
    m_shutterBounds = RECT{0, 0, m_width, m_height};
    if (Get2DPropertyFitToShutter() != 0) {
        m_shutterBounds = ShutterBounds();
        // A shutter less than 3 pixels wide or high is not used for fitting. With left 10 and
        // right 12 the width is 2, so the bounds fall back to the whole image; with right 13 they
        // stay.
        if (m_shutterBounds.right - m_shutterBounds.left < 3 || m_shutterBounds.bottom - m_shutterBounds.top < 3)
            m_shutterBounds = RECT{0, 0, m_width, m_height};
    }
    if (turns != 0) {
        m_hidden = instance->ViewState().GetOriginalHide();
        instance->ViewState().SetOldHide(m_hidden);
        m_rotation = instance->ViewState().GetOriginalRotate();
        m_mirror = instance->ViewState().GetOriginalFlip();
        instance->ViewState().SetOldRotate(m_rotation);
        instance->ViewState().SetOldFlip(m_mirror);
        // A mirrored 90 degrees is stored as 270 and a mirrored 270 as 90. Mirrored 0 or 180 and
        // all unmirrored angles are stored unchanged.
        if (m_gsps) {
            m_gsps->m_nHorizontalFlip = m_mirror;
            // The record keeps the presentation state's order of rotation and flip.
            m_gsps->m_nRotation = m_mirror != 0 && m_rotation % 180 != 0 ? 360 - m_rotation : m_rotation;
        }
        m_zoom = 0.0;
        m_panX = m_panY = 0;
        UpdateDisplayArea();
        // This runs after the restored values are in place, so a rotateType of 1 to 5 in m_hp has
        // the last word on rotation and mirror.
        ApplyRotateFlipType();
    }
    if (windowing != 0) {
        m_inverse = instance->ViewState().GetOriginalInverse();
        instance->ViewState().SetOldInverse(m_inverse);
        // The frame record and the presentation state get the original window before the windowing
        // is reset and updated. The preset is applied between those two steps, so that the final
        // update already includes it.
        frame->SetWindowing(frame->GetOriginalWindowingCenter(), frame->GetOriginalWindowingWidth());
        if (m_gsps) {
            const CString photometric = instance->GetPhotometric();
            m_gsps->m_nPresentationShape = photometric == L"MONOCHROME1" ? 1 : (photometric == L"MONOCHROME2" ? 0 : 2);
            m_gsps->m_nWindowCenter = frame->GetOriginalWindowingCenter();
            m_gsps->m_nWindowWidth = frame->GetOriginalWindowingWidth();
        }
        m_windowing->Reset(0);
        ApplyAETitlePreset(unit);
        UpdateWindowing();
    }
    CVDataSeriesInfo* series = instance->GetParentSeries();
    // An original strength above 3 is not restored. The present filter then stays, just as it does
    // when the instance has no parent series.
    if (filter != 0 && series != nullptr && series->State().GetOriginalFilterStrength() <= 3) {
        m_filterType = series->State().GetOriginalFilterType();
        m_filterLevel = series->State().GetOriginalFilterStrength();
        series->State().SetFilterType(m_filterType);
        series->State().SetFilterStrength(m_filterLevel);
        // A fresh copy of the set's record carries the restored filter into PrepareFilter; m_hp
        // keeps its own filter values.
        _HP_2D hp = v2dparamdata::DisplayRecordOf(set);
        hp.filterType = m_filterType;
        hp.filterLevel = m_filterLevel;
        PrepareFilter(frame, hp);
    }
    const CVPoint2D<double> spacing = frame->GetOriginalPixelSpace();
    m_spacingX = spacing.x;
    m_spacingY = spacing.y;
    frame->SetPixelSpace(spacing);
    // The frame index is changed last, so the steps above still ran with the index the call
    // started with.
    if (set.IsMultiFrameUnit() != 0)
        m_frameIndex = 0;
    return 2;
}

// Writes rotation, flip, spacing, hide state, annotations and shutter into the study records. It
// returns 0 without writing when there is no frame record or parent instance, and 2 otherwise.
int CV2DParam::UpdatePSToData()
{
    CVDataFrameInfo* frame = GetFrameRecord(GetDataUnit());
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return 0;
    instance->ViewState().SetOldRotate(m_rotation);
    instance->ViewState().SetOldFlip(m_mirror, m_rotation);
    frame->SetPixelSpace(CVPoint2D<double>{m_spacingX, m_spacingY});
    const CV2DParamSet* set = ParamSet();
    // In a multi-frame unit the ordinal follows the component ID but counts from 1, so component 0
    // gets ordinal 1.
    if (set != nullptr && set->IsMultiFrameUnit() != 0)
        instance->Identity().SetOrdinal(GetComponentID() + 1);
    instance->ViewState().SetOldHide(m_hidden);
    GetAnnotate()->UpdatePSToData(instance, frame);
    auto* volumes = static_cast<CVVolumeMeasureManager*>(GetHostViewerObject(corbant::kViewerVolumeMeasureManager));
    if (volumes != nullptr) {
        const CVDataStudyInfo* study = instance->Identity().GetParentStudy();
        CString measurements;
        volumes->ConvertAnnotation2CLOBData(measurements, study != nullptr ? study->GetStudyKey() : CString(),
                                            instance->GetInstanceKey());
        // Volume measurements are added to the annotation text, so they have to come after the
        // annotations were written. An empty text adds nothing.
        if (!measurements.IsEmpty())
            instance->AddOldAnnotation2(measurements);
    }
    GetShutter()->UpdatePSToData(instance, frame);
    // The text is read back only after annotations, measurements and shutter have been stored.
    // m_annotationText then equals the record, and the next UpdateFromData sees no difference in
    // it.
    m_annotationText = instance->GetOldAnnotation();
    return 2;
}

// The opposite direction to UpdatePSToData. It returns 0 when there is no record or nothing
// differs, and 2 after a reload, so a caller can tell whether the image has to be drawn again.
int CV2DParam::UpdateFromData()
{
    CVDataFrameInfo* frame = GetFrameRecord(GetDataUnit());
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return 0;
    // An instance with fewer than two frames keeps the key-object state itself; with more frames
    // each frame has its own. ToggleKOSelection makes the same choice.
    const int koState = instance->GetFrameCount() < 2 ? instance->GetKOState() : frame->GetKOState();
    int width = 0;
    int centre = 0;
    m_windowing->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kWindowWidth, GetComponentID()), &width, nullptr);
    m_windowing->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kWindowCentre, GetComponentID()), &centre, nullptr);
    const CVPoint2D<double> spacing = frame->GetPixelSpace();
    // One difference is enough to reload everything below. A new field that should trigger a
    // reload has to be added to this comparison as well as to the assignments.
    if (instance->ViewState().GetOldInverse() == m_inverse && instance->ViewState().GetOriginalHide() == m_hidden &&
        koState == m_koState && instance->ViewState().GetOldRotate() == m_rotation &&
        instance->ViewState().GetOldFlip() == m_mirror && instance->GetOldAnnotation() == m_annotationText &&
        spacing.x == m_spacingX && spacing.y == m_spacingY &&
        v2dparamdata::SameWindow(width, centre, frame->GetWindowingWidth(), frame->GetWindowingCenter()))
        return 0;
    m_annotationText = instance->GetOldAnnotation();
    ResetAnnotate();
    UpdateAnnotation();
    m_hidden = instance->ViewState().GetOriginalHide();
    m_koState = koState;
    m_inverse = instance->ViewState().GetOldInverse();
    m_spacingX = spacing.x;
    m_spacingY = spacing.y;
    // Rotation, flip, spacing and window are handed on through this record, so one is created when
    // no presentation state is in use. It has to be filled before the display area and the
    // windowing are updated.
    if (!m_gsps)
        m_gsps = std::make_unique<CXGSPSInfo>();
    const int flip = instance->ViewState().GetOldFlip() != 0 ? 1 : 0;
    // As in ResetStored, a flipped quarter turn is stored as its complement: an old rotation of
    // 270 with a flip becomes 90, while 180 stays 180.
    m_gsps->m_nHorizontalFlip = flip;
    m_gsps->m_nRotation = flip != 0 && instance->ViewState().GetOldRotate() % 180 != 0
                              ? 360 - instance->ViewState().GetOldRotate()
                              : instance->ViewState().GetOldRotate();
    // Both corners are cleared, so that no displayed area from an earlier state stays in the
    // record.
    m_gsps->m_nDisplayedTLHCColumn = m_gsps->m_nDisplayedTLHCRow = 0;
    m_gsps->m_nDisplayedBRHCColumn = m_gsps->m_nDisplayedBRHCRow = 0;
    m_gsps->m_dColumnSpacing = spacing.x;
    m_gsps->m_dRowSpacing = spacing.y;
    instance->Identity().GetAspectRatio(m_gsps->m_dAspectHorizontal, m_gsps->m_dAspectVertical);
    UpdateDisplayArea();
    m_gsps->m_nWindowCenter = frame->GetWindowingCenter();
    m_gsps->m_nWindowWidth = frame->GetWindowingWidth();
    m_windowing->Reset(0);
    UpdateWindowing();
    return 2;
}

// Flag 1 switches the selection of the shown frame and stores the new state. Any other flag only
// refreshes m_koState from the record. The result is 2 on success, 0 for a state that cannot be
// switched and -1 without an instance.
int CV2DParam::ToggleKOSelection(int flag)
{
    CVDataUnit* unit = GetDataUnit();
    CVDataFrameInfo* frame = GetFrameRecord(unit);
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return -1;
    const bool single = instance->GetFrameCount() < 2;
    const int state = single ? instance->GetKOState() : frame->GetKOState();
    if (flag == 1) {
        const int row = GetComponentID();
        const int column = m_frameIndex;
        int next = state;
        // States 0 and 1 swap, and so do 4 and 5. State 3 removes its entry, adds it again and
        // ends as 1, so a further toggle gives 0.
        switch (state) {
        case 0:
            unit->AddToKOSelectList(row, column);
            next = 1;
            break;
        case 1:
            unit->DeleteFromKOSelectList(row, column);
            next = 0;
            break;
        case 3:
            unit->DeleteFromKOSelectList(row, column);
            unit->AddToKOSelectList(row, column);
            next = 1;
            break;
        case 4:
            unit->AddToKOSelectList(row, column);
            next = 5;
            break;
        case 5:
            unit->DeleteFromKOSelectList(row, column);
            next = 4;
            break;
        default:
            // Other states, such as 2, leave the selection list, the record and m_koState
            // unchanged.
            return 0;
        }
        // The new state goes back to the record it was read from, or the next toggle would start
        // from the old state.
        if (single)
            instance->Identity().SetKOState(next);
        else
            frame->SetKOState(next);
        m_koState = next;
        return 2;
    }
    m_koState = state;
    return 2;
}

// Returns the number of states linked to the shown frame and, when a vector is given, fills it
// with them. The pointers are only borrowed and are not released here. With a count of zero the
// vector is not touched, so callers should pass an empty one.
int CV2DParam::LinkedPresentationStates(std::vector<CDcmObject*>* objects)
{
    CVDataUnit* unit = GetDataUnit();
    if (unit == nullptr || GetComponentID() < 0)
        return 0;
    int count = 0;
    // The first call passes no buffer and only learns the count; the second fills a buffer of that
    // size. The vector is then cut to the count the second call reports, so its size and the
    // returned count agree.
    unit->GetGSPSLink(GetComponentID(), m_frameIndex, nullptr, count);
    if (objects != nullptr && count > 0) {
        objects->assign(static_cast<size_t>(count), nullptr);
        unit->GetGSPSLink(GetComponentID(), m_frameIndex, objects->data(), count);
        objects->resize(static_cast<size_t>(count));
    }
    return count;
}

// With byNumber set, the number picks an entry of the linked list, counted from 1. Without it, a
// positive number searches for the state whose UID the set remembers. Number 0, or a search
// without a match, returns the image to its display without a state.
int CV2DParam::ApplyPresentationState(int number, int byNumber)
{
    std::vector<CDcmObject*> objects;
    const int linked = LinkedPresentationStates(&objects);
    // A number chosen from the list must name one of its entries.
    if (number != 0 && byNumber != 0 && (number < 1 || number > linked))
        return 0;
    CVDataUnit* unit = GetDataUnit();
    CV2DParamSet* set = ParamSet();
    CVDataFrameInfo* frame = GetFrameRecord(unit);
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance != nullptr) {
        instance->ViewState().SetActiveGSPSIndex(static_cast<unsigned int>(number));
        instance->ViewState().SetGSPSflag(0);
    }
    CDcmObject* found = nullptr;
    if (number > 0 && byNumber != 0) {
        // The check at the top guarantees 1 to linked here, and the vector holds exactly that many
        // entries, so number 3 reads index 2. The UID is kept in the set because a later call
        // without byNumber searches for it.
        found = objects[static_cast<size_t>(number - 1)];
        if (set != nullptr)
            set->SetPresentationStateUID(v2dparamdata::TextOf(found, v2dparamdata::kSOPInstanceUID));
    } else if (number > 0 && set != nullptr) {
        const CString wanted = set->GetPresentationStateUID();
        for (size_t i = 0; i < objects.size() && found == nullptr; ++i)
            if (v2dparamdata::TextOf(objects[i], v2dparamdata::kSOPInstanceUID) == wanted) {
                found = objects[i];
                number = static_cast<int>(i) + 1;
            }
    }
    // Only the state in use tags the data unit; a search without a match leaves it untagged.
    if (found != nullptr && unit != nullptr)
        unit->SetGSPSObjectTag(found);
    RemoveGSPSInfo();
    if (found == nullptr) {
        if (unit != nullptr)
            unit->ResetGSPSObjectTag();
        if (set != nullptr) {
            // Without a state, the display record of the set applies again, and the presentation
            // info is prepared from it as for a new image.
            m_hp = v2dparamdata::DisplayRecordOf(*set);
            m_frameIndexFlag = set->IsMultiFrameUnit();
        }
        PrepareGSPSInfo();
    } else {
        m_gsps = std::make_unique<CXGSPSInfo>();
        // The size is entered before the applier runs, so the record already describes this image
        // when the state is applied to it.
        m_gsps->m_nColumns = m_width;
        m_gsps->m_nRows = m_height;
        CXGSPSObject applier;
        applier.GSPSApplier(found, m_gsps.get(), GetSOPInstanceUID(), m_frameIndex);
        // The record keeps the state's order (the flip after the rotation); the geometry turns
        // it into the view's own, so a flipped quarter turn is not turned a second time here.
        m_colourFlip = v2dparamdata::TextOf(found, v2dparamdata::kOverlayType).IsEmpty() ? 0 : 3;
        m_zoom = 0.0;
        m_panX = m_panY = 0;
        m_filterType = 5;
        m_filterLevel = 0;
        m_annotationText.Empty();
        // The image's own spacing is used only when the state gives none in either direction.
        // Values of 0.0 and 0.5 are left alone, because one of them is set.
        if (m_gsps->m_dColumnSpacing == 0.0 && m_gsps->m_dRowSpacing == 0.0) {
            m_gsps->m_dColumnSpacing = m_spacingX;
            m_gsps->m_dRowSpacing = m_spacingY;
        }
    }
    // Both branches end here, so dropping a state refreshes geometry and windowing just as
    // applying one does. The windowing is reset first, so that the update builds on the new
    // record.
    m_windowing->Reset(0);
    UpdateGSPSInfo();
    UpdateWindowing();
    return 2;
}
