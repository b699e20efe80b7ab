/*
 * Turns segmentation operations into parameter requests on the volume object of the active data
 * unit. Commands look that object up afresh through CurrentTarget and give up with -1 when there
 * is none. Operations that can be undone first have the volume object store an undo point through
 * UndoSave, which also makes this manager the owner of the step. ExecuteUndo follows the owner
 * last noted, be it the manager, the volume object or an attached component. Work that must not
 * run beside rendering is wrapped in scopes that stop the function units and start them again on
 * exit.
 */
#include "api/render3d/VBasicSegmentExManager.h"

#include "api/dialogs/VDlgHistogram.h"
#include "api/dialogs/VDlgHistogramSetting.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/VVect4D.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VUIBasicSegmentManager.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VNoiseRemove.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/segmentation/VBasicSegment.h"

#include <algorithm>
#include <vector>

namespace {
constexpr UINT kActiveDataUnitValue = 9101;
constexpr UINT kMonitorCommand = 8204;
constexpr int kAllMonitors = -1;
// The component's command that fills the holes of the current object through the volume.
constexpr int kComponentVolumeCommand = 8;
constexpr int kComponentFillHoles3D = 12273;

// Stops the function units of every monitor for the scope, so that no rendering reads the
// volume mask meanwhile.
class StoppedUnits {
public:
    // The layout is used unchecked, so a scope may be opened only after CurrentTarget has returned
    // an object, which implies a layout.
    explicit StoppedUnits(IVLayoutManager* layout) : m_layout(layout) { m_layout->StopAllFU(kAllMonitors); }
    ~StoppedUnits() { m_layout->StartFUs(kAllMonitors); }
    StoppedUnits(const StoppedUnits&) = delete;
    StoppedUnits& operator=(const StoppedUnits&) = delete;

private:
    IVLayoutManager* m_layout;
};

// Ties the wait cursor to a block, so it is given back on every way out. Copying is disabled
// because a copy would end the same cursor twice.
class WaitCursorScope {
public:
    WaitCursorScope() { BEGINWAITCURSOR(); }
    ~WaitCursorScope() { ENDWAITCURSOR(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};
} // namespace

// Fills the target step by step and stops at the first thing missing. A non-null object therefore
// guarantees a layout, a unit and volume data, and callers test the object alone. A unit without
// volume data comes back with a null object.
CVBasicSegmentExManager::Target CVBasicSegmentExManager::CurrentTarget()
{
    Target target;
    target.layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    if (target.layout == nullptr)
        return target;
    target.layout->GetValue(kActiveDataUnitValue, &target.unit, nullptr);
    if (target.unit == nullptr)
        return target;
    target.layout->DoCommand(kMonitorCommand, nullptr, nullptr, nullptr);
    if (target.unit->GetVolumeData() != nullptr)
        target.object = target.unit->GetVolumeObject();
    return target;
}

int CVBasicSegmentExManager::Send(CVVolumeObject* object, unsigned int id, void* value, void* extra)
{
    return object->SetParam(id, value, extra);
}

int CVBasicSegmentExManager::SendWaiting(CVVolumeObject* object, unsigned int id, void* value, void* extra)
{
    WaitCursorScope wait;
    return Send(object, id, value, extra);
}

// Shared path of the temporary-object commands. The value returned on success is the caller's
// constant, not the volume object's answer: 0 for dilate, erode, subtract and fill holes, 2 for
// the others.
int CVBasicSegmentExManager::TemporaryCommand(unsigned int undoId, unsigned int id, int result, void* value)
{
    // The step is recorded only once the command can run, so a failed command leaves the
    // previous step to undo.
    const Target target = CurrentTarget();
    if (target.object == nullptr)
        return -1;
    UndoSave(static_cast<int>(undoId), nullptr);
    SendWaiting(target.object, id, value);
    return result;
}

int CVBasicSegmentExManager::ExecuteDilate() { return TemporaryCommand(corbant::kVolObjTempDilate, corbant::kVolObjTempDilate, 0); }

int CVBasicSegmentExManager::ExecuteErode() { return TemporaryCommand(corbant::kVolObjTempErode, corbant::kVolObjTempErode, 0); }

int CVBasicSegmentExManager::ExecuteDone()
{
    // The request takes a pointer, so the flag needs a variable that lives until the call returns.
    int accept = 1;
    return TemporaryCommand(corbant::kVolObjTempAccept, corbant::kVolObjTempAccept, 2, &accept);
}

int CVBasicSegmentExManager::ExecuteRemove() { return TemporaryCommand(corbant::kVolObjTempCut, corbant::kVolObjTempCut, 2); }

int CVBasicSegmentExManager::ExecuteInverse() { return TemporaryCommand(corbant::kVolObjTempInvert, corbant::kVolObjTempInvert, 2); }

// The undo step is recorded under a different id from the command that is sent; the other
// temporary commands use one id for both.
int CVBasicSegmentExManager::ExecuteDuplicate() { return TemporaryCommand(corbant::kVolObjDuplicate, corbant::kVolObjTempDuplicate, 2); }

int CVBasicSegmentExManager::ExecuteCancel() { return TemporaryCommand(corbant::kVolObjTempRemove, corbant::kVolObjTempRemove, 2); }

int CVBasicSegmentExManager::ExecuteSubtract()
{
    return TemporaryCommand(corbant::kVolObjTempInvertOnly, corbant::kVolObjTempInvertOnly, 0);
}

int CVBasicSegmentExManager::ExecuteFillHoles()
{
    // An active component takes the command over and its answer is returned as is. No undo point
    // is stored here on that path; the temporary object is used only when no component is active.
    if (CVUIBasicSegmentManager* component = GetActiveUIManager())
        return component->CallSegmentModule(kComponentVolumeCommand, kComponentFillHoles3D);
    return TemporaryCommand(corbant::kVolObjTempFillHoles, corbant::kVolObjTempFillHoles, 0);
}

int CVBasicSegmentExManager::ExecuteResetAll()
{
    const Target target = CurrentTarget();
    if (target.object == nullptr)
        return -1;
    {
        WaitCursorScope wait;
        {
            // The inner block restarts the function units before the notice is sent, while the
            // wait cursor stays on until both requests are done.
            StoppedUnits stopped(target.layout);
            Send(target.object, corbant::kVolObjReset);
        }
        Send(target.object, corbant::kVolObjNoticeA);
    }
    return 2;
}

// Common path of the four set operations, which differ only in the request id.
int CVBasicSegmentExManager::SetCommand(unsigned int id, int first, int second, int result)
{
    const Target target = CurrentTarget();
    if (target.object == nullptr)
        return -1;
    // The result object's bit is what the step changes.
    UndoSave(static_cast<int>(id), &result);
    // The operands travel as one record: a union of objects 1 and 2 into a new object sends {1, 2,
    // -1, 0}.
    int record[4] = {first, second, result, 0};
    SendWaiting(target.object, id, record);
    return 2;
}

int CVBasicSegmentExManager::ExecuteUnion(int first, int second, int result)
{
    return SetCommand(corbant::kVolObjUnion, first, second, result);
}

int CVBasicSegmentExManager::ExecuteDifference(int first, int second, int result)
{
    return SetCommand(corbant::kVolObjDifference, first, second, result);
}

int CVBasicSegmentExManager::ExecuteExclusive(int first, int second, int result)
{
    return SetCommand(corbant::kVolObjExclusiveOr, first, second, result);
}

int CVBasicSegmentExManager::ExecuteIntersection(int first, int second, int result)
{
    return SetCommand(corbant::kVolObjIntersection, first, second, result);
}

int CVBasicSegmentExManager::ExecuteRemoveFragment(int mode)
{
    const Target target = CurrentTarget();
    if (target.object == nullptr)
        return -1;
    UndoSave(static_cast<int>(corbant::kVolObjTempRemoveFragment), nullptr);
    int width = 0;
    int height = 0;
    int slices = 0;
    // The volume data needs no null check here, because CurrentTarget gives an object only when
    // the unit has volume data.
    target.unit->GetVolumeData()->GetVolumeDimension(width, height, slices);
    // Both corners are inclusive voxel indices: a volume of 512 x 512 x 100 gives (0, 0, 0) to
    // (511, 511, 99).
    const CVVect4D box[2] = {CVVect4D(0, 0, 0, 0), CVVect4D(width - 1, height - 1, slices - 1, 0)};
    int bit = 0;
    // Takes the first shown object only. With objects 0 and 1 hidden and 2 shown, the loop stops
    // at 2 and asks for the slot of object 2, since an object's number and its mask bit need not
    // be equal.
    for (int i = 0; i < 8; ++i) {
        int shown = 0;
        target.object->GetParam(corbant::kVolObjShown, &shown, &i);
        if (shown != 0) {
            bit = -1;
            target.object->GetParam(corbant::kVolObjSlot, &bit, &i);
            break;
        }
    }
    NOISE_REMOVE_TARGET where{target.unit, box};
    // The request keeps the address of the target, so both must outlive the remover declared
    // below.
    NOISE_REMOVE_INFO request{&where, bit, mode};
    {
        CVNoiseRemove remover(&request);
        StoppedUnits stopped(target.layout);
        WaitCursorScope wait;
        remover.RemoveNoise();
    }
    // Sent after the block, when the function units are running again.
    Send(target.object, corbant::kVolObjNoticeA);
    return 2;
}

int CVBasicSegmentExManager::ExecuteHistogram(int index)
{
    const Target target = CurrentTarget();
    if (target.unit == nullptr)
        return -1;
    int mode = 2;
    // With an index given, mode 2 stands and only that object is counted. With -1 the dialog
    // supplies both mode and index, and cancelling it returns 0 without a histogram.
    if (index == -1) {
        CVDlgHistogramSetting setting(target.unit->GetVolumeObject(), nullptr);
        if (DOMODAL(&setting) != IDOK)
            return 0;
        mode = setting.GetHistogramTarget();
        index = setting.GetObjectIndex();
    }
    return ShowHistogram(target.unit, mode, index);
}

unsigned char CVBasicSegmentExManager::HistogramBits(CVVolumeObject* object, int mode, int index)
{
    // Turns an object number into its mask bit: an object in slot 5 gives 1 << 5 = 32. Number -1,
    // or a slot outside 0 to 7, gives 0, which adds nothing when combined with other bits.
    const auto bitOf = [object](int number) -> unsigned char {
        int bit = -1;
        if (number != -1)
            object->GetParam(corbant::kVolObjSlot, &bit, &number);
        return bit >= 0 && bit < 8 ? static_cast<unsigned char>(1u << bit) : 0;
    };
    int temporary = -1;
    object->GetParam(corbant::kVolObjTempPosition, &temporary, nullptr);
    switch (mode) {
    case 0: return bitOf(temporary);
    case 1: {
        unsigned char shown = 0;
        object->GetParam(corbant::kVolObjShownBits, &shown, nullptr);
        // The temporary object is counted along with the shown ones: shown bits 0x03 and a
        // temporary object in slot 5 give 0x23.
        return static_cast<unsigned char>(shown | bitOf(temporary));
    }
    case 2: return bitOf(index);
    default: return 0;
    }
}

// The record and bins are complete only when 2 is returned; the last failure, a mask that cannot
// be had, comes after both have been set up.
int CVBasicSegmentExManager::FillHistogram(CVDataUnit* unit, int mode, int index, _SEG_INFO_HISTOGRAM& record,
                                           std::vector<std::int32_t>& bins)
{
    CVVolumeObject* object = unit != nullptr ? unit->GetVolumeObject() : nullptr;
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    if (object == nullptr || volume == nullptr)
        return 0;
    if (mode < 0 || mode > 2)
        return -1;
    const unsigned char bits = HistogramBits(object, mode, index);
    if (bits == 0)
        return -1;
    const VOLUME_SAMPLE_VIEW samples = volume->GetSampleView();
    const int low = volume->GetMinValue(), high = volume->GetMaxValue();
    if (samples.samples == nullptr || samples.z == nullptr || samples.slices <= 0 || high < low)
        return 0;
    // One bin for each value from low to high, both included: -1024 to 3071 makes 4096 bins. The
    // subtraction is done in long long because the difference of two ints can overflow an int.
    bins.assign(static_cast<std::size_t>(static_cast<long long>(high) - low + 1), 0);
    record = _SEG_INFO_HISTOGRAM();
    // The record only points into the vector, so the caller must keep the bins alive and not
    // resize them while it uses the record.
    record.bins = bins.data();
    record.low = low;
    record.high = high;
    // A voxel of the slices: a column's width, a row's height, the slice interval.
    record.spacingX = volume->GetPixelSpace();
    record.spacingY = volume->GetRowSpace();
    // The slice interval is stored as a ratio to the pixel width: a width of 0.5 and a ratio of 2
    // give 1.0.
    record.spacingZ = volume->GetPixelSpace() * volume->GetRatioZ();
    using HistogramMask = CVScatteredVolume<unsigned char>;
    HistogramMask* mask = nullptr;
    const wchar_t* owner = L"CVBasicSegmentExManager::ShowHistogram";
    // Pairs with the SetParam of the same id and owner string below. A return added between the
    // two would skip that closing request.
    object->GetParam(corbant::kVolObjMaskRead, &mask, const_cast<wchar_t*>(owner));
    if (mask == nullptr)
        return 0;
    // The smaller of the two slice counts, so that neither the samples nor the mask is read past
    // its last slice.
    const int depth = std::min(samples.slices, mask->GetSliceCount());
    std::vector<void*> slices(static_cast<std::size_t>(depth));
    std::vector<unsigned char*> masks(static_cast<std::size_t>(depth));
    for (int z = 0; z < depth; ++z) {
        // The z table holds each slice's offset from the start of the samples. The cast only fits
        // the pointer to the parameter type of Histogram.
        slices[static_cast<std::size_t>(z)] = const_cast<unsigned char*>(samples.samples + samples.z[z]);
        masks[static_cast<std::size_t>(z)] = mask->GetSlice(z);
    }
    CVBasicSegment::Histogram(slices.data(), volume->GetBytePerVoxel() != 1 ? 1u : 0u, masks.data(), mask->GetWidth(),
                              mask->GetHeight(), depth, &record, bits);
    object->SetParam(corbant::kVolObjMaskRead, nullptr, const_cast<wchar_t*>(owner));
    return 2;
}

int CVBasicSegmentExManager::ShowHistogram(CVDataUnit* unit, int mode, int index)
{
    _SEG_INFO_HISTOGRAM record;
    std::vector<std::int32_t> bins;
    const int filled = FillHistogram(unit, mode, index, record, bins);
    // Objects without a bit: one chosen object has nothing to say; the others tell the user.
    if (filled == -1 && (mode == 0 || mode == 1))
        ::MessageBoxW(nullptr, CVAPIMLSupport::GetString(1), nullptr, MB_OK);
    if (filled != 2)
        return filled;
    // The dialog gets the record's address. As it is modal, the record and bins on this stack
    // frame last until it is closed.
    CVDlgHistogram dialog(nullptr);
    dialog.SetHistogramInfo(&record);
    DOMODAL(&dialog);
    return 2;
}

// Without a volume object it returns before touching the owner, so an earlier step can still be
// undone.
int CVBasicSegmentExManager::UndoSave(int operation, int* object)
{
    const Target target = CurrentTarget();
    if (target.object == nullptr)
        return -1;
    {
        WaitCursorScope wait;
        StoppedUnits stopped(target.layout);
        Send(target.object, corbant::kVolObjSaveUndoPoint, &operation, object);
    }
    m_undoOwner = kOwnerManager;
    // Cleared together with the owner change, so a component that owned the previous step is no
    // longer referred to.
    m_undoComponent = nullptr;
    return 2;
}

int CVBasicSegmentExManager::UndoLoad()
{
    const Target target = CurrentTarget();
    if (target.object == nullptr)
        return -1;
    int result = 0;
    {
        StoppedUnits stopped(target.layout);
        WaitCursorScope wait;
        result = Send(target.object, corbant::kVolObjUndo);
    }
    Send(target.object, corbant::kVolObjNoticeA);
    m_undoOwner = kOwnerManager;
    // Any answer other than 2 from the volume object is reported as 0; -1 is kept for a missing
    // object.
    return result == 2 ? 2 : 0;
}

void CVBasicSegmentExManager::UndoNotify(CVUIBasicSegmentManager* component)
{
    if (component == nullptr) {
        m_undoOwner = kOwnerVolume;
        m_undoComponent = nullptr;
        return;
    }
    // Only an attached component can become the owner; an unknown one is ignored and the previous
    // owner stays. With the clearing in Detach, this keeps m_undoComponent either null or a member
    // of the list.
    for (INT_PTR i = 0; i < m_components.GetSize(); ++i) {
        if (m_components.GetAt(i) == component) {
            m_undoOwner = kOwnerComponent;
            m_undoComponent = component;
            return;
        }
    }
}

int CVBasicSegmentExManager::ExecuteUndo()
{
    switch (m_undoOwner) {
    case kOwnerNone: return -1;
    case kOwnerVolume: {
        const Target target = CurrentTarget();
        if (target.object == nullptr)
            return -1;
        // The volume object recorded this step itself, so the request goes straight to it, without
        // the stopped units and the notice of UndoLoad.
        return SendWaiting(target.object, corbant::kVolObjUndo) == 2 ? 2 : 0;
    }
    case kOwnerManager: return UndoLoad();
    default:
        // The owner's view closed since: nothing to undo.
        if (m_undoComponent == nullptr)
            return 0;
        return m_undoComponent->Undo();
    }
}

int CVBasicSegmentExManager::Attach(CVUIBasicSegmentManager* component)
{
    // Refusing duplicates lets Detach stop at the first match and still leave no entry for the
    // component.
    for (INT_PTR i = 0; i < m_components.GetSize(); ++i)
        if (m_components.GetAt(i) == component)
            return 0;
    m_components.Add(component);
    return 2;
}

int CVBasicSegmentExManager::Detach(CVUIBasicSegmentManager* component)
{
    for (INT_PTR i = 0; i < m_components.GetSize(); ++i) {
        if (m_components.GetAt(i) != component)
            continue;
        m_components.RemoveAt(i);
        // The owner code is left at kOwnerComponent, so ExecuteUndo finds a null component and
        // returns 0 instead of calling a detached one.
        if (m_undoComponent == component)
            m_undoComponent = nullptr;
        return 2;
    }
    return 0;
}

// Finds the attached component whose view shows the active data unit. Null means that none does,
// and ExecuteFillHoles then works on the temporary object.
CVUIBasicSegmentManager* CVBasicSegmentExManager::GetActiveUIManager() const
{
    auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (layout == nullptr || relations == nullptr)
        return nullptr;
    CVDataUnit* unit = nullptr;
    layout->GetValue(kActiveDataUnitValue, &unit, nullptr);
    if (unit == nullptr)
        return nullptr;
    layout->DoCommand(kMonitorCommand, nullptr, nullptr, nullptr);
    for (INT_PTR i = 0; i < m_components.GetSize(); ++i) {
        auto* component = static_cast<CVUIBasicSegmentManager*>(m_components.GetAt(i));
        // Null entries and components without a view are passed over.
        CVView* view = component != nullptr ? component->GetView() : nullptr;
        if (view == nullptr)
            continue;
        // The unit is cast to IVData first so that pointers of the same base type are compared.
        // The first view on the unit decides: if its relation id is 0 the result is null, and
        // later components are not tried.
        if (relations->GetData(view, 0) == static_cast<IVData*>(unit))
            return view->GetRelationID() != 0 ? component : nullptr;
    }
    return nullptr;
}
