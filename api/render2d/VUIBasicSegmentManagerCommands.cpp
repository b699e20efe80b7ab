// The segmentation commands of a view: finished drawings become templates of the view's
// segmentation parameter, templates run on the slice mask or the volume mask, and one undo
// step of the view exchanges the masks with their state before the last command.
#include "api/render2d/VUIBasicSegmentManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/SegmentToolIds.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/VView.h"
#include "api/render3d/VBasicSegmentExManager.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/segmentation/VBasicSegment.h"
#include "api/segmentation/VParamBasicSegment.h"

#include <memory>
#include <vector>

namespace {
using SegmentCommandMask = CVScatteredVolume<unsigned char>;

// Frees a request through CVBasicSegment::RemoveTemplate, so that the early returns in the
// commands below give back the copy they read. Once a request is released into a list or a
// collector, this deleter no longer applies to it.
struct TemplateDeleter {
    void operator()(SEG_INFO_CMD* request) const { CVBasicSegment::RemoveTemplate(request); }
};
using OwnedTemplate = std::unique_ptr<SEG_INFO_CMD, TemplateDeleter>;

// Deep copy, appended to the target: the request gets its own points and does not depend on the
// drawing's list. A null list adds nothing and null entries are skipped, so the copy may be
// shorter than its source.
void CopySegmentPoints(const CPtrArray* from, CPtrArray& to)
{
    for (INT_PTR i = 0; from != nullptr && i < from->GetSize(); ++i)
        if (const auto* p = static_cast<const CVPoint3D<double>*>(from->GetAt(i)))
            to.Add(new CVPoint3D<double>(*p));
}

// 0 means that the attribute has no mask operation. Callers test for it before they start an undo
// step, so such an attribute leaves the last step alone.
int SegmentToolOfAttribute(int attribute)
{
    switch (attribute) {
    case corbant::kSegmentDilate:
        return SEG_TOOL_DILATE;
    case corbant::kSegmentErode:
        return SEG_TOOL_ERODE;
    case corbant::kSegmentSubtract:
        return SEG_TOOL_SUBTRACT;
    case corbant::kSegmentFillHoles:
        return SEG_TOOL_FILL_HOLES;
    default:
        return 0;
    }
}

// Pairs the start and end of the wait cursor over a scope, so that an early return or an exception
// still ends it. It can't be copied, since a copy would end the cursor twice.
class WaitCursorHeld {
public:
    WaitCursorHeld() { BEGINWAITCURSOR(); }
    ~WaitCursorHeld() { ENDWAITCURSOR(); }
    WaitCursorHeld(const WaitCursorHeld&) = delete;
    WaitCursorHeld& operator=(const WaitCursorHeld&) = delete;
};
} // namespace

// Announces this view to the segmentation manager as the one with a new step. The commands call it
// just before they reset m_undo. Without a manager it does nothing.
void CVUIBasicSegmentManager::NotifyUndo()
{
    if (auto* manager = GetViewerObject<CVBasicSegmentExManager>(corbant::kViewerSegmentManager))
        manager->UndoNotify(this);
}

// Builds the concrete request for a command with the fields peculiar to its kind; SavePoint2Param
// fills in the common ones. The caller owns the result. It is null for an unknown kind, and for a
// volume grow while the unit has no volume object.
SEG_INFO_CMD* CVUIBasicSegmentManager::MakeRecord(int command, CPtrArray* points, CPtrArray* secondPoints)
{
    const bool tolerance = GetBeUseTolerance() == 1;
    int lower = 0, upper = 0;
    GetThreshold(&lower, &upper);
    const auto window = [&](CPtrArray& list) { list.Add(new SEG_THRESHOLD{lower, upper}); };
    switch (command) {
    case SEG_KIND_GROW: {
        auto* r = new SEG_INFO_GROW();
        r->tolerance = GetTolerance();
        r->useTolerance = tolerance ? 1 : 0;
        window(r->thresholds);
        CopySegmentPoints(points, r->seeds);
        return r;
    }
    case SEG_KIND_GROW_3D: {
        CVDataUnit* unit = GetDataUnit();
        if (unit == nullptr || unit->GetVolumeObject() == nullptr)
            return nullptr;
        auto* r = new _SEG_INFO_GROW_3D();
        r->tolerance = GetTolerance();
        r->useTolerance = tolerance ? 1 : 0;
        window(r->thresholds);
        CopySegmentPoints(points, r->seeds);
        return r;
    }
    case SEG_KIND_ROI: {
        auto* r = new SEG_INFO_ROI();
        // With the tolerance in use, a region or stroke carries no threshold window at all. The
        // grow requests above differ: they get the window in any case, along with the tolerance
        // and its flag.
        if (!tolerance)
            window(r->thresholds);
        CopySegmentPoints(points, r->outline);
        CopySegmentPoints(secondPoints, r->extraPoints);
        r->inside = 1;
        return r;
    }
    case SEG_KIND_FENCE: {
        auto* r = new SEG_INFO_FENCE();
        CopySegmentPoints(points, r->fencePoints);
        return r;
    }
    case SEG_KIND_PAINT: {
        auto* r = new SEG_INFO_PAINT();
        if (!tolerance)
            window(r->thresholds);
        CopySegmentPoints(points, r->outline);
        // The width is stored in image pixels, so it depends on the zoom at the moment of saving:
        // a brush of 12 at zoom 4 is stored as 3, and a brush of 2 as the minimum of 1.
        GetBrushWidth(&r->penWidth, 1);
        return r;
    }
    default:
        return nullptr;
    }
}

// Turns a finished drawing into a request and hands it to the view's parameter. The id ties
// drawing and template together: it becomes ownerValue, by which RemoveDraw later finds the
// drawing.
int CVUIBasicSegmentManager::SavePoint2Param(int isNew, int execute, int erase, int id, int command, int drawType,
                                             CPtrArray* points, CPtrArray* secondPoints, int noReverse,
                                             SEG_INFO_TEMPLATE* collector)
{
    IVParameter* param = GetViewParam();
    // An empty drawing is no request.
    if (param == nullptr || points == nullptr || points->IsEmpty())
        return 0;
    OwnedTemplate record(MakeRecord(command, points, secondPoints));
    if (!record)
        return 0;
    record->kind = command;
    record->tool = drawType;
    record->ownerValue = id;
    record->result = 0;
    record->viewIndex = m_viewComponentId;
    // noReverse wins over both other sources. With erase 1 and noReverse 0 the request is reversed
    // even if the view's setting is off; with noReverse 1 it is not, whatever the other two say.
    record->reverse = noReverse != 0 ? 0 : ((GetReverse() != 0 || erase != 0) ? 1 : 0);
    unsigned int target = MV_BASIC_SEGMENT_ADD;
    // The parameter id decides what happens to the request. Without execute it stays an ADD, which
    // stores it; with execute a new drawing goes in as a 2D or 3D template, and a drawing edited
    // again goes in as an update.
    if (execute != 0)
        target = isNew != 0 ? (command == SEG_KIND_GROW_3D ? MV_BASIC_SEGMENT_ADD_3D : MV_BASIC_SEGMENT_TEMPLATE)
                            : MV_BASIC_SEGMENT_UPDATE;
    int templateId = id;
    param->SetParam(ViewSlotId(target), record.get(), &templateId);
    // The record still belongs to this function after SetParam. A collector takes it over;
    // otherwise it is freed on return.
    if (collector != nullptr)
        collector->requests.Add(record.release());
    return 2;
}

// The latest template is asked for with a null selector, the others through a pointer to the
// index. The result stays null when there is no parameter or nothing was written to it.
SEG_INFO_CMD* CVUIBasicSegmentManager::ReadTemplate(int index)
{
    IVParameter* param = GetViewParam();
    if (param == nullptr)
        return nullptr;
    SEG_INFO_CMD* copy = nullptr;
    int which = index;
    param->GetParam(ViewSlotId(MV_BASIC_SEGMENT_TEMPLATE), &copy, index == -2 ? nullptr : &which);
    return copy;
}

int CVUIBasicSegmentManager::CallSegmentModule(int command, int attribute)
{
    IVParameter* param = GetViewParam();
    if (param == nullptr)
        return 0;
    switch (command) {
    // Clears the templates so that Undo can bring them back: their copies are read before the
    // drawings go, and are recorded with flag 0, the mark for templates a step takes away. The
    // step holds no mask. With no templates the last step is kept.
    case 9: {
        int count = 0;
        param->GetParam(ViewSlotId(MV_BASIC_SEGMENT_COUNT), &count, nullptr);
        if (count > 0) {
            SEG_INFO_TEMPLATE list;
            list.reverse = 1;
            for (int i = 0; i < count; ++i)
                list.requests.Add(ReadTemplate(i));
            NotifyUndo();
            m_undo.ResetAll();
            m_undo.AppendTemplate(&list, 0);
        }
        return RemoveAllDraws();
    }
    // Drops the drawings without recording a step, then asks the view to refresh its segmentation.
    case 10: {
        const int result = RemoveAllDraws();
        param->SetParam(ViewSlotId(corbant::kImage2DSegmentRefresh), nullptr, nullptr);
        return result;
    }
    case 8:
    case 11:
        return VolumeCommand(command, attribute);
    default:
        return SliceCommand(command, attribute);
    }
}

// Frame around the slice commands: it fetches the image, takes the slice mask, runs the command
// under the component lock, gives the mask back, and only then refreshes what depends on the
// result.
int CVUIBasicSegmentManager::SliceCommand(int command, int attribute)
{
    IVParameter* param = GetViewParam();
    _IMAGE_2D image;
    GetImage(&image, GetFUIndex(), GetSlot());
    // GetImage hands over an array that the caller must free; the holder does so on each way out.
    const std::unique_ptr<unsigned char[]> pixels(static_cast<unsigned char*>(image.pixels));
    if (!pixels)
        return 0;
    ZeltoTraceEx(L"[SEG_LOCK] CVUIBasicSegmentManager::CallSegmentModule\n");
    unsigned char* mask = nullptr;
    int size[2] = {0, 0};
    // A mask obtained here stays taken until kImage2DByteMaskRelease is set below. Code added
    // after the null test must not return before that release.
    param->GetParam(ViewSlotId(corbant::kImage2DByteMask), &mask, size);
    if (mask == nullptr) {
        ZeltoTraceEx(L"[SEG_UNLOCK] NULL\n");
        return 0;
    }
    int result = 0;
    // The engine gets a single width and height for both buffers, so image and mask must agree
    // exactly. On a mismatch nothing runs, but the mask is still released.
    if (size[0] == image.width && size[1] == image.height && image.width > 0 && image.height > 0) {
        WaitCursorHeld wait;
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        _SEG_INFO_BASIC target;
        target.pixels = pixels.get();
        target.mask = mask;
        target.pixelType = image.bytesPerPixel == 2 ? 1u : 0u;
        target.width = image.width;
        target.height = image.height;
        result = RunSliceCommand(command, attribute, target, CSize(image.width, image.height));
    }
    ZeltoTraceEx(L"[SEG_UNLOCK] CVUIBasicSegmentManager::CallSegmentModule\n");
    param->SetParam(ViewSlotId(corbant::kImage2DByteMaskRelease), nullptr, nullptr);
    // This has to follow the release, because CallAnalysisCalculator takes and releases the slice
    // mask itself. The statistics come first, so that they are current when the segmentation
    // change is announced. A result of 0 skips the whole refresh.
    if (result != 0) {
        CallAnalysisCalculator();
        param->SetParam(ViewSlotId(corbant::kImage2DSegmentation), nullptr, nullptr);
        MaskSave(nullptr, CSize(0, 0));
    }
    return result;
}

// Begins the view's single undo step; the one before it is lost. It must run before the engine
// changes the mask, and before templates are appended, since the reset would drop them. The plane
// is kept with the mask so that Undo can find the slice after the view has moved on.
void CVUIBasicSegmentManager::StartSliceStep(const _SEG_INFO_BASIC& target, CSize size)
{
    NotifyUndo();
    m_undo.ResetAll();
    m_undo.SaveMask(target.mask, size.cx, size.cy, ViewMatrix(corbant::kImage2DVolumeToRaw));
}

// Runs the template just finished, then decides whether its drawing lives on. A template made by
// another view component is refused, before a step is started, so the last step survives.
int CVUIBasicSegmentManager::ExecuteLatest(_SEG_INFO_BASIC& target, CSize size)
{
    OwnedTemplate latest(ReadTemplate(-2));
    if (!latest || latest->viewIndex != m_viewComponentId)
        return 0;
    // The other seeds are tracked: a region that swallows one makes it go.
    if (latest->kind == SEG_KIND_GROW)
        GetSeedList(&static_cast<SEG_INFO_GROW*>(latest.get())->trackedSeeds, latest->ownerValue);
    else if (latest->kind == SEG_KIND_FENCE)
        GetSeedList(&static_cast<SEG_INFO_FENCE*>(latest.get())->keepPoints, latest->ownerValue);
    StartSliceStep(target, size);
    m_undo.AppendTemplate(latest.get(), 1);
    // The sign of the result matters below: positive means the mask changed and is passed on,
    // while zero and negative both end as 0 for the caller but treat the drawing differently.
    const int r = CVBasicSegment::Execute(&target, latest.get());
    const int id = latest->ownerValue;
    // Takes the template out of the step and its drawing out of the view. The 0 leaves its region
    // in the mask, so Undo still restores the mask but does not bring the drawing back.
    const auto forget = [&]() {
        m_undo.ForgetTemplate(latest.get());
        RemoveDraw(id, 0);
    };
    if (latest->kind == SEG_KIND_GROW) {
        CPtrArray* tracked = &static_cast<SEG_INFO_GROW*>(latest.get())->trackedSeeds;
        // After a negative result the new drawing stays; just the seeds standing on the tracked
        // points go.
        if (r < 0) {
            RemoveRestoredSeedDraw(tracked);
            return 0;
        }
        if (r == 0) {
            // A grow that added nothing is kept in one case: it is not reversed and it removed
            // another seed. If no seed went, or the grow was an erasing one, its own drawing goes
            // too.
            if (RemoveRestoredSeedDraw(tracked) == 0 || latest->reverse != 0)
                forget();
            return 0;
        }
        if (latest->tool == SEG_TOOL_RECTANGLE && latest->reverse == 0) {
            // A seed box leaves one seed per point the engine kept.
            SEG_INFO_TEMPLATE seeds;
            // The box is exchanged for single seeds in the view and in the step. If the engine
            // kept three points, the step lists three added seeds and no box, so Undo removes
            // those three.
            seeds.reverse = 1;
            MakeNewSeeds(latest.get(), &seeds);
            m_undo.AppendTemplate(&seeds, 1);
            forget();
            return r;
        }
        RemoveRestoredSeedDraw(tracked);
        // An erasing grow leaves no seed behind, since its effect is already in the mask.
        if (latest->reverse != 0)
            forget();
        return r;
    }
    // Strokes and fences live on in the mask only.
    if (latest->kind == SEG_KIND_FENCE || latest->kind == SEG_KIND_PAINT)
        forget();
    return r > 0 ? r : 0;
}

// Runs an edited template again: the region of its previous version is taken out and the new
// version is applied, as one engine call and one undo step.
int CVUIBasicSegmentManager::ExecuteChanged(_SEG_INFO_BASIC& target, CSize size)
{
    OwnedTemplate latest(ReadTemplate(-2));
    OwnedTemplate previous(ReadTemplate(-1));
    if (!latest || !previous || latest->viewIndex != m_viewComponentId)
        return 0;
    if (latest->kind == SEG_KIND_GROW)
        GetSeedList(&static_cast<SEG_INFO_GROW*>(latest.get())->trackedSeeds, latest->ownerValue);
    previous->reverse = 1;
    StartSliceStep(target, size);
    // Flag 1 marks what the step adds and 0 what it takes away, so Undo removes the edited drawing
    // and puts the previous one back.
    m_undo.AppendTemplate(latest.get(), 1);
    m_undo.AppendTemplate(previous.get(), 0);
    SEG_INFO_TEMPLATE list;
    list.reverse = 1;
    list.viewIndex = m_viewComponentId;
    // The list takes over both requests, in an order that matters: for a seed moved from A to B, A
    // runs first with reverse set, then B grows. The other way round, A's removal could cut into
    // B's new region. The plain pointer stays valid while the list lives.
    SEG_INFO_CMD* changed = latest.release();
    list.requests.Add(previous.release());
    list.requests.Add(changed);
    const int r = CVBasicSegment::Execute(&target, &list);
    if (changed->kind == SEG_KIND_GROW && changed->result == 0)
        RemoveDraw(changed->ownerValue, 0);
    return r > 0 ? r : 0;
}

// Carries this view's seeds and regions to the slice now shown, using the last mask written as the
// source. Strokes and fences are not propagated, and templates of other view components are left
// out.
int CVUIBasicSegmentManager::ReapplyTemplates(_SEG_INFO_BASIC& target, CSize size)
{
    IVParameter* param = GetViewParam();
    int count = 0;
    param->GetParam(ViewSlotId(MV_BASIC_SEGMENT_COUNT), &count, nullptr);
    SEG_INFO_TEMPLATE list;
    list.reverse = 1;
    list.viewIndex = m_viewComponentId;
    for (int i = 0; i < count; ++i) {
        OwnedTemplate copy(ReadTemplate(i));
        if (copy && copy->viewIndex == m_viewComponentId && IsPropagatable(copy->kind))
            list.requests.Add(copy.release());
    }
    std::vector<unsigned char> backup;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        // The backup serves as a source only if it has the shown slice's size. One of 512 x 512 is
        // dropped when the slice is 256 x 256, and the engine then runs without a source mask. It
        // is copied under the lock, so that the run does not depend on the member.
        if (m_backupSize.cx == size.cx && m_backupSize.cy == size.cy && !m_imageBackup.empty()) {
            backup = m_imageBackup;
        } else {
            m_imageBackup.clear();
            m_backupSize = CSize(0, 0);
        }
    }
    // Nothing to carry to this slice: the last step stays.
    if (list.requests.IsEmpty())
        return 0;
    target.sourceMask = backup.empty() ? nullptr : backup.data();
    StartSliceStep(target, size);
    m_undo.AppendTemplate(&list, 0);
    const int r = CVBasicSegment::Execute(&target, &list);
    // The target belongs to the caller and outlives the local backup, so the pointer into it must
    // not remain.
    target.sourceMask = nullptr;
    SEG_INFO_TEMPLATE seeds;
    seeds.reverse = 1;
    for (INT_PTR i = 0; i < list.requests.GetSize(); ++i) {
        auto* request = static_cast<SEG_INFO_CMD*>(list.requests.GetAt(i));
        // A seed template is replaced by new seeds at the points the engine left in its request,
        // and its old drawing goes. Regions keep their drawing. With the old templates recorded as
        // removed and the new seeds as added, Undo can exchange them.
        if (request != nullptr && request->kind == SEG_KIND_GROW) {
            MakeNewSeeds(request, &seeds);
            RemoveDraw(request->ownerValue, 0);
        }
    }
    m_undo.AppendTemplate(&seeds, 1);
    return r > 0 ? r : 0;
}

// Expects the slice mask and m_lock to be held by SliceCommand. A positive result makes the caller
// refresh the statistics, the view and the volume; 0 means there is nothing to refresh.
int CVUIBasicSegmentManager::RunSliceCommand(int command, int attribute, _SEG_INFO_BASIC& target, CSize size)
{
    switch (command) {
    case 3:
        return ExecuteLatest(target, size);
    case 4:
        return ExecuteChanged(target, size);
    // Takes a template back by running its previous version with reverse set. It is recorded as
    // removed, so that Undo restores its drawing along with the mask.
    case 5: {
        OwnedTemplate previous(ReadTemplate(-1));
        if (!previous || previous->viewIndex != m_viewComponentId)
            return 0;
        StartSliceStep(target, size);
        m_undo.AppendTemplate(previous.get(), 0);
        previous->reverse = 1;
        const int r = CVBasicSegment::Execute(&target, previous.get());
        return r > 0 ? r : 0;
    }
    case 6:
        return ReapplyTemplates(target, size);
    case 7: {
        const int tool = SegmentToolOfAttribute(attribute);
        // An attribute without an operation keeps the last step.
        if (tool == 0 && attribute != 12281)
            return 0;
        StartSliceStep(target, size);
        // Clearing needs no engine request: the object bit is wiped from the slice and the other
        // bits of the mask stay. The step was started above, so the mask before the wipe is
        // already saved.
        if (attribute == 12281) {
            CVBasicSegment::ClearMask(target.mask, size.cx, size.cy, SEG_MASK_OBJECT);
            RemoveAllDraws();
            return 2;
        }
        SEG_INFO_TOOL request;
        request.tool = tool;
        // No drawing stands behind this request. New ids count up from 1, so -1 matches none of
        // them.
        request.ownerValue = -1;
        request.reverse = 1;
        request.iterations = 1;
        request.viewIndex = m_viewComponentId;
        const int r = CVBasicSegment::Execute(&target, &request);
        return r > 0 ? r : 0;
    }
    default:
        return 0;
    }
}

// Runs a tool (8) or the latest volume seed (11) on the current object's bit throughout the
// volume. The tests that can refuse the command come before the undo step is started, so a refused
// command keeps the last one.
int CVUIBasicSegmentManager::VolumeCommand(int command, int attribute)
{
    CVDataUnit* unit = GetDataUnit();
    CVVolumeObject* object = unit != nullptr ? unit->GetVolumeObject() : nullptr;
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    if (object == nullptr || volume == nullptr)
        return 0;
    const int tool = SegmentToolOfAttribute(attribute);
    // 12277 has no operation: no step is started for it.
    if (command == 8 && tool == 0)
        return 0;
    OwnedTemplate latest(command == 11 ? ReadTemplate(-2) : nullptr);
    if (command == 11 && (!latest || latest->kind != SEG_KIND_GROW_3D))
        return 0;
    int current = -1;
    object->GetParam(corbant::kVolObjTempPosition, &current, nullptr);
    // A grow may start a new object when there is no current one, so the position is read again
    // after adding it. A tool has nothing to work on in that case and ends at the bit test below.
    if (current == -1 && command == 11) {
        object->SetParam(corbant::kVolObjTempAdd, nullptr, nullptr);
        object->GetParam(corbant::kVolObjTempPosition, &current, nullptr);
    }
    int bitNumber = -1;
    if (current != -1)
        object->GetParam(corbant::kVolObjSlot, &bitNumber, &current);
    // Objects use bits 0 to 5 of a mask byte; any other number means that no object is available.
    if (bitNumber < 0 || bitNumber > 5) {
        // No object to grow into: the pending seed goes.
        if (command == 11)
            RemoveDraw(latest->ownerValue, 0);
        return 0;
    }
    const VOLUME_SAMPLE_VIEW samples = volume->GetSampleView();
    if (samples.samples == nullptr || samples.z == nullptr || samples.slices <= 0)
        return 0;
    int result = 0;
    {
        SegmentCommandMask* mask = nullptr;
        const wchar_t* owner = L"CVUIBasicSegmentManager::CallSegmentModule";
        // Write access is held under this owner name until the matching SetParam below, which must
        // use the same name. There must be no return in between once a mask was given.
        object->GetParam(corbant::kVolObjMaskWrite, &mask, const_cast<wchar_t*>(owner));
        if (mask == nullptr)
            return 0;
        WaitCursorHeld wait;
        // The smaller count keeps both pointer tables valid: with 120 image slices and 100 mask
        // slices, the engine sees 100.
        const int depth = std::min(samples.slices, mask->GetSliceCount());
        std::vector<void*> slices(static_cast<std::size_t>(depth));
        std::vector<unsigned char*> maskSlices(static_cast<std::size_t>(depth));
        for (int z = 0; z < depth; ++z) {
            slices[static_cast<std::size_t>(z)] = const_cast<unsigned char*>(samples.samples + samples.z[z]);
            maskSlices[static_cast<std::size_t>(z)] = mask->GetSlice(z);
        }
        unsigned char protectedBits = 0;
        object->GetParam(corbant::kVolObjProtectedBits, &protectedBits, nullptr);
        _SEG_INFO_BASIC_3D target;
        target.slices = slices.data();
        target.maskSlices = maskSlices.data();
        target.pixelType = samples.bytesPerVoxel == 1 ? 0u : 1u;
        target.width = mask->GetWidth();
        target.height = mask->GetHeight();
        target.depth = depth;
        // The object's number becomes its bit: number 2 gives 0x04.
        target.targetBit = static_cast<unsigned char>(1u << bitNumber);
        target.protectedBit = protectedBits;
        // The object bits that are not protected: with protected bits 0x05 this gives 0x3A. The
        // scratch bit 0x40 lies outside the six object bits, so the engine's marks can't be
        // mistaken for an object.
        target.requiredBit = static_cast<unsigned char>(~protectedBits & 0x3F);
        target.scratchBit = 0x40;
        NotifyUndo();
        m_undo.ResetAll();
        // Records the object's bit as it is now, so it must come before Execute3D. SwapObjectBit
        // later exchanges that state with the volume.
        m_undo.MarkObjectBit(maskSlices.data(), target.width, target.height, depth, target.targetBit);
        if (command == 11) {
            result = CVBasicSegment::Execute3D(&target, latest.get());
        } else {
            _SEG_INFO_TOOL_3D request;
            request.tool = tool;
            request.ownerValue = -1;
            request.reverse = 1;
            request.viewIndex = m_viewComponentId;
            result = CVBasicSegment::Execute3D(&target, &request);
        }
        object->SetParam(corbant::kVolObjMaskWrite, nullptr, const_cast<wchar_t*>(owner));
    }
    // The volume seed has done its work: its drawing goes.
    if (command == 11)
        RemoveDraw(latest->ownerValue, 0);
    // The volume mask has been given back by now, so the slice mask can be loaded from it again
    // and the object's observers told. The guard is raised just for the length of that notice.
    if (result > 0) {
        MaskUpdate(104, 1);
        m_notifyGuard = 1;
        object->SetParam(corbant::kVolObjNoticeB, nullptr, nullptr);
        m_notifyGuard = 0;
    }
    return result > 0 ? result : 0;
}

// Exchanges the drawings that the last step added with those it took away. The swap also turns the
// step round, so that a second Undo redoes it.
void CVUIBasicSegmentManager::RestoreTemplateLists()
{
    SEG_INFO_TEMPLATE restore, remove;
    m_undo.SwapTemplateLists(&restore, &remove);
    // Removal goes first. Where both lists hold a version of one id, as after an edited template,
    // restoring first would let the removal take the restored drawing away again.
    for (INT_PTR i = 0; i < remove.requests.GetSize(); ++i)
        if (const auto* request = static_cast<const SEG_INFO_CMD*>(remove.requests.GetAt(i)))
            RemoveDraw(request->ownerValue, 0);
    for (INT_PTR i = 0; i < restore.requests.GetSize(); ++i)
        UndoDrawTemplate(static_cast<SEG_INFO_CMD*>(restore.requests.GetAt(i)));
    // The requests stay the undo buffer's.
    restore.requests.RemoveAll();
    remove.requests.RemoveAll();
}

// Puts back the drawings first, then the mask of whichever kind the step saved. Without a volume
// object the drawings alone come back, and the result is 2 if there were any in the step.
int CVUIBasicSegmentManager::Undo()
{
    const int kind = m_undo.GetBackupKind();
    // A step of templates alone (cleared templates) puts back their drawings.
    const bool templates = m_undo.GetAddedCount() + m_undo.GetRemovedCount() > 0;
    if (!templates && kind != CVBasicSegmentUndo::kBackupObjectBit && kind != CVBasicSegmentUndo::kBackupMask)
        return 0;
    RestoreTemplateLists();
    CVDataUnit* unit = GetDataUnit();
    if (unit == nullptr || unit->GetVolumeObject() == nullptr)
        return templates ? 2 : 0;
    if (kind == CVBasicSegmentUndo::kBackupObjectBit)
        UndoVolume();
    else if (kind == CVBasicSegmentUndo::kBackupMask)
        UndoSlice();
    return 2;
}

// Call it only from Undo, which has checked the data unit and its volume object; neither is tested
// here.
void CVUIBasicSegmentManager::UndoVolume()
{
    CVVolumeObject* object = GetDataUnit()->GetVolumeObject();
    int current = -1, bitNumber = -1;
    object->GetParam(corbant::kVolObjTempPosition, &current, nullptr);
    if (current != -1)
        object->GetParam(corbant::kVolObjSlot, &bitNumber, &current);
    if (bitNumber < 0 || bitNumber > 5)
        return;
    {
        SegmentCommandMask* mask = nullptr;
        const wchar_t* owner = L"CVUIBasicSegmentManager::Undo";
        object->GetParam(corbant::kVolObjMaskWrite, &mask, const_cast<wchar_t*>(owner));
        if (mask == nullptr)
            return;
        std::vector<unsigned char*> maskSlices(static_cast<std::size_t>(mask->GetSliceCount()));
        for (int z = 0; z < mask->GetSliceCount(); ++z)
            maskSlices[static_cast<std::size_t>(z)] = mask->GetSlice(z);
        // An exchange rather than a plain restore: the step then holds the state just replaced,
        // ready for the next Undo.
        m_undo.SwapObjectBit(maskSlices.data(), mask->GetWidth(), mask->GetHeight(), mask->GetSliceCount(),
                             static_cast<unsigned char>(1u << bitNumber));
        object->SetParam(corbant::kVolObjMaskWrite, nullptr, const_cast<wchar_t*>(owner));
    }
    MaskUpdate(104, 1);
    m_notifyGuard = 1;
    object->SetParam(corbant::kVolObjNoticeB, nullptr, nullptr);
    m_notifyGuard = 0;
}

// Undoes a slice step in one of two ways: directly in the shown mask if the step belongs to that
// slice, otherwise in the volume through the plane saved with the step.
void CVUIBasicSegmentManager::UndoSlice()
{
    IVParameter* param = GetViewParam();
    if (param == nullptr)
        return;
    const CVMatrix4D plane = ViewMatrix(corbant::kImage2DVolumeToRaw);
    // The slice mask first, then the component lock, as every mask command takes them.
    ZeltoTraceEx(L"[SEG_LOCK] CVUIBasicSegmentManager::Undo - ImageBackup\n");
    unsigned char* mask = nullptr;
    int size[2] = {0, 0};
    param->GetParam(ViewSlotId(corbant::kImage2DByteMask), &mask, size);
    if (mask == nullptr) {
        ZeltoTraceEx(L"[SEG_UNLOCK] NULL\n");
        return;
    }
    bool swapped = false;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        swapped = m_undo.SwapMask(mask, size[0], size[1], plane) == 2;
        // The volume must follow the exchanged slice. The plane maps the volume to slice pixels,
        // while AnyMaskSave needs the way back, hence the inverse.
        if (swapped)
            AnyMaskSave(mask, CSize(size[0], size[1]), plane.Inverse());
    }
    ZeltoTraceEx(L"[SEG_UNLOCK] CVUIBasicSegmentManager::Undo - ImageBackup\n");
    param->SetParam(ViewSlotId(corbant::kImage2DByteMaskRelease), nullptr, nullptr);
    if (!swapped) {
        // The step was on another slice: exchange it in the volume through its own plane.
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        int stored[2] = {0, 0};
        const unsigned char* copy = m_undo.LockMask(stored);
        const CVMatrix4D storedPlane = m_undo.GetMatrix();
        std::vector<unsigned char> now(static_cast<std::size_t>(stored[0]) * static_cast<std::size_t>(stored[1]), 0);
        if (copy != nullptr && !now.empty()) {
            // The volume's present state is read before the saved mask overwrites it. Swapping
            // these two calls would leave the old state in both places, with nothing to return to.
            AnyMaskLoad(now.data(), CSize(stored[0], stored[1]), storedPlane.Inverse());
            AnyMaskSave(copy, CSize(stored[0], stored[1]), storedPlane.Inverse());
        }
        m_undo.UnlockMask();
        // Stored after UnlockMask, since it replaces the mask that was lent out. The step now
        // holds the state just undone, under the same plane, so the next Undo brings it back.
        if (copy != nullptr && !now.empty())
            m_undo.SaveMask(now.data(), stored[0], stored[1], storedPlane);
    }
    if (CVDataUnit* unit = GetDataUnit()) {
        m_notifyGuard = 1;
        unit->GetVolumeObject()->SetParam(corbant::kVolObjNoticeB, nullptr, nullptr);
        m_notifyGuard = 0;
    }
    // The slice mask was released above, so the statistics can take it again before the view is
    // told to show the change.
    CallAnalysisCalculator();
    param->SetParam(ViewSlotId(corbant::kImage2DSegmentation), nullptr, nullptr);
}
