// The SET table of the image parameter.
#include "view2d/V2DParam.h"

#include "api/instance/LImage.h"

#include "api/annotation/AnnotationParamIds.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/framework/MagicGlassParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/ShutterParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VParamShutter.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/framework/WindowingParamIds.h"
#include "Ostrel/XGSPSInfo.h"
#include "api/framework/VDib.h"
#include "view2d/Property2DIds.h"
#include "view2d/V2DParamSet.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>

namespace v2dparamcommands {

bool AnyOf(unsigned int id, std::initializer_list<unsigned int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Gives a command sent without a value a defined meaning, chosen at each call: a flip without one
// is horizontal, a rotation without one turns by 0 degrees.
int IntOr(const void* value, int fallback)
{
    return value != nullptr ? *static_cast<const int*>(value) : fallback;
}

// Wider than the list for reads, as it holds the commands that act on annotations. The write-back
// ids are not among them; SetDisplay handles those, since they concern the data records.
bool IsAnnotationSet(unsigned int id)
{
    using namespace corbant;
    return AnyOf(id, {kAnnotate2DElement, kAnnotate2DRemove, kAnnotate2DClear, kAnnotate2DToolValue,
                      kAnnotateDeleteSelected, kAnnotateDeleteAllInImage, kAnnotate2DRemoveList, kAnnotateCopy,
                      kAnnotateResync, kAnnotateProperties, kAnnotateImageMarker, kAnnotateShowCurve,
                      kAnnotateExportCSV, kAnnotateLineEndPlain, kAnnotateLineEndStart, kAnnotateLineEndEnd,
                      kAnnotateLineEndBoth, kAnnotateAreaMenuFirst});
}

} // namespace v2dparamcommands

// Runs under the lock taken by SetParam. The sub-parameters' ids are tested before the families,
// so an id caught by one of the numeric ranges below never reaches a case in the family methods.
int CV2DParam::SetOwn(unsigned int id, std::uint64_t packed, void* value, void* extra, std::uint64_t& notifyId)
{
    if (v2dparamcommands::IsAnnotationSet(id)) {
        // The sub-parameter's own result is not passed on: the answer is 2, which lets the notice
        // go out.
        GetAnnotate()->SetParam(packed, value, extra);
        return 2;
    }
    if (id >= corbant::kShutterEllipse && id <= corbant::kShutterPolylineOff) {
        // A refused shape is answered as refused, so that the component reads the old one back.
        const int result = GetShutter()->SetParam(packed, value, nullptr);
        if (result != 2)
            return result;
        // With the setting on, the fit area follows the shutter just accepted, so this must come
        // after the sub-parameter has taken the shape. Zoom and pan are not changed in this
        // branch.
        if (Get2DPropertyFitToShutter() != 0) {
            RECT fit = ShutterBounds();
            RefitArea(fit);
            m_shutterBounds = fit;
        }
        WriteBack(WriteBackPart::Shutter);
        return 2;
    }
    if (id >= corbant::kWindowWidth && id <= corbant::kWindowWidthAndCentre) {
        // The write-back happens whatever the sub-parameter answers; its answer decides only
        // whether observers are told.
        const int result = m_windowing->SetParam(packed, value, nullptr);
        WriteBack(WriteBackPart::Windowing);
        return result;
    }
    if (const std::optional<int> result = SetGeometry(id, packed, value, extra, notifyId))
        return *result;
    if (const std::optional<int> result = SetFrameState(id, packed, value, extra, notifyId))
        return *result;
    if (const std::optional<int> result = SetDisplay(id, packed, value, extra, notifyId))
        return *result;
    return 0;
}

// Zoom, pan, turns, fit, spacing, the glass and the resets of the area.
std::optional<int> CV2DParam::SetGeometry(unsigned int id, std::uint64_t packed, void* value, void* extra,
                                          std::uint64_t& notifyId)
{
    using v2dparamcommands::IntOr;
    const int* in = static_cast<const int*>(value);
    // Cases that change zoom, pan or turn recalculate the displayed area before they return. A
    // later refit works from that area, and would otherwise start from the one shown before the
    // change.
    switch (id) {
    case corbant::kImage2DZoom:
        return StepZoom(in, static_cast<const POINT*>(extra));
    case corbant::kImage2DPan:
        if (in == nullptr)
            return 0;
        // Here the pair is a distance added to the pan; the later case for going to a pan takes it
        // as the new position.
        m_panX += in[0];
        m_panY += in[1];
        CalcDisplayArea();
        return 2;
    case corbant::kImage2DZoomTo:
        if (value == nullptr)
            return 0;
        m_zoom = *static_cast<const double*>(value);
        CalcDisplayArea();
        return 2;
    case corbant::kImage2DPanTo:
        if (in == nullptr)
            return 0;
        m_panX = in[0];
        m_panY = in[1];
        CalcDisplayArea();
        return 2;
    case corbant::kImage2DOldViewRect:
        if (value != nullptr)
            std::memcpy(m_rect, value, sizeof m_rect);
        return 2;
    case corbant::kImage2DZoomAndPan: {
        if (in == nullptr)
            return 0;
        // The block is read as ints with a double laid into it: pan at places 3 and 4, zoom from
        // place 6, that is, from byte 24 with four-byte ints. The sender must supply at least 32
        // bytes; the other places are not read.
        m_panX = in[3];
        m_panY = in[4];
        // Copied byte by byte because the address is that of an int and need not be aligned for a
        // double.
        std::memcpy(&m_zoom, in + 6, sizeof m_zoom);
        CalcDisplayArea();
        return 2;
    }
    case corbant::kImage2DTrueSize:
        // True size needs the instance's magnification and the monitor under the view, which the
        // data records give; without them nothing happens.
        return 2;
    case corbant::kImage2DFlip:
        Flip(IntOr(value, 1));
        CalcDisplayArea();
        return 2;
    case corbant::kImage2DRotation:
        Rotate(IntOr(value, 0));
        CalcDisplayArea();
        return 2;
    case corbant::kImage2DFit: {
        const RECT view = GetViewRect();
        // A view without any area cannot be fitted to, so the present zoom and pan are kept rather
        // than cleared.
        if (view.right - view.left <= 0 || view.bottom - view.top <= 0)
            return 2;
        // Zoom 0 stands for "none made yet"; ViewRectChanged reads it the same way and then always
        // positions the image anew.
        m_zoom = 0.0;
        m_panX = 0;
        m_panY = 0;
        DoFit();
        CalcDisplayArea();
        return 2;
    }
    case corbant::kGlassPosition: {
        if (in == nullptr)
            return 0;
        // The position is kept twice, as given in view coordinates and converted to image
        // coordinates, and each has its own id for reading. Both must be set together, or the two
        // reads would describe different points.
        m_dib2Pair2[0] = in[0];
        m_dib2Pair2[1] = in[1];
        const CPoint image = ConvertView2Image(CPoint(in[0], in[1]));
        m_dib2Pair1[0] = image.x;
        m_dib2Pair1[1] = image.y;
        return 2;
    }
    case corbant::kGlassPicture:
        if (value != nullptr)
            m_dib2 = *static_cast<const CVDib*>(value);
        return 2;
    case corbant::kImage2DPixelSpacing: {
        if (value == nullptr)
            return 0;
        const auto* spacing = static_cast<const double*>(value);
        // Both values at -1 must be tested before the first alone, since the second test would
        // catch that pair as well and refuse it. So {-1, -1} restores the file's spacing and {-1,
        // 0.5} is refused.
        if (spacing[0] == -1.0 && spacing[1] == -1.0) {
            // Back to the file's own spacing (a calibration's reset).
            const CVDataFrameInfo* frame = GetFrameRecord(GetDataUnit());
            if (frame == nullptr)
                return 0;
            const CVPoint2D<double> own = frame->GetPixelSpace();
            m_spacingX = own.x;
            m_spacingY = own.y;
            return 2;
        }
        if (spacing[0] == -1.0)
            return 0; // the presentation state's spacing: none is applied here
        m_spacingX = spacing[0];
        m_spacingY = spacing[1];
        return 2;
    }
    case corbant::kImage2DPlainPoint:
        if (value != nullptr)
            m_plainPoint31021 = *static_cast<const POINT*>(value);
        // Stored, but answered with 0, so observers are not told.
        return 0;
    case corbant::kImage2DImagePoint: {
        if (in == nullptr)
            return 0;
        const CPoint image = ConvertView2Image(CPoint(in[0], in[1]));
        m_held5[0] = image.x;
        m_held5[1] = image.y;
        return 2;
    }
    case corbant::kImage2DResetArea:
    case corbant::kImage2DResetWindowing:
    case corbant::kImage2DResetAnnotations:
        // The three ids share the reset of zoom and pan; the windowing or the annotations are
        // reset in addition when their own id is used.
        if (id == corbant::kImage2DResetWindowing) {
            m_windowing->Reset(0);
        } else if (id == corbant::kImage2DResetAnnotations) {
            ResetAnnotate();
        }
        m_zoom = 0.0;
        m_panX = 0;
        m_panY = 0;
        UpdateDisplayArea();
        // Without a value, or with 0, the reset is done quietly. Otherwise observers are told
        // under a newly generated id for this image instead of the one that came in.
        if (IntOr(value, 0) == 0)
            return 0;
        notifyId = CVParamIDGen::GenID(CString(), 0, 2, GetComponentID());
        return 2;
    default:
        return std::nullopt;
    }
}

// The image and frame shown, its bitmap and its loading and timing state.
std::optional<int> CV2DParam::SetFrameState(unsigned int id, std::uint64_t packed, void* value, void* extra,
                                            std::uint64_t& notifyId)
{
    using v2dparamcommands::IntOr;
    switch (id) {
    case corbant::kImage2DRendered:
    case corbant::kImage2DRenderedToo:
        // Same indexing as in the read: the two ids must be consecutive.
        m_displayFlags[id - corbant::kImage2DRendered] = IntOr(value, 0);
        return 0;
    case corbant::kImage2DElapsedTime:
        if (value != nullptr)
            m_held7 = *static_cast<const double*>(value);
        return 0;
    case corbant::kImage2DValid: {
        const int flag = IntOr(value, 0);
        // Setting the flag it already has answers 0, so a sender can tell a real change from a
        // repeat.
        if (flag == m_valid)
            return 0;
        m_valid = flag;
        notifyId = 0; // a change of validity is not told
        return 2;
    }
    case corbant::kImage2DSelected:
    case corbant::kImage2DSliceIndexSet: {
        // One piece of code serves two fields through the reference. An unchanged value answers 0,
        // which keeps repeated selections from causing repeated notices.
        int& field = id == corbant::kImage2DSelected ? m_selected : m_sliceIndex;
        const int flag = IntOr(value, 0);
        if (field == flag)
            return 0;
        field = flag;
        return 2;
    }
    case corbant::kImage2DBitmap:
        if (value != nullptr)
            m_dib = *static_cast<const CVDib*>(value);
        return 2;
    case corbant::kImage2DNewImage: {
        const int* pair = static_cast<const int*>(extra);
        // Accepts a delivery only if its slice and frame are the ones now shown, so a late one
        // cannot replace the current picture. With slice 4, frame 0 shown, a delivery marked {3,
        // 0} is refused.
        if (pair == nullptr || pair[0] != m_sliceIndex || pair[1] != m_frameIndex)
            return 0;
        m_frameNumber = m_frameIndex;
        // The data unit marks a frame it could not deliver (10424); a delivery that follows
        // shows the frame instead of the error image.
        if (ProcessNewImg(static_cast<CLImage*>(value), m_frameIndex) == 2)
            m_imageReady = 0;
        return 2;
    }
    case corbant::kImage2DReady: {
        const int* pair = static_cast<const int*>(extra);
        if (pair == nullptr || pair[0] != m_sliceIndex || pair[1] != m_frameIndex)
            return 0;
        // Here 1 marks a frame that could not be delivered, contrary to what the field's name
        // suggests. The slice and frame test keeps a late failure from marking the frame shown
        // now.
        m_imageReady = 1;
        return 2;
    }
    case corbant::kImage2DSegmentation:
        // Nothing is stored. The answer is 2 only if the index packed into the id is this image's
        // own, so other images raise no notice.
        return CVParamIDGen::FetchParamIndex(packed) == GetComponentID() ? 2 : 0;
    case corbant::kImage2DProgress:
    case corbant::kImage2DRegions:
        // There is nothing to change in the parameter; the 2 serves to pass the notice on to the
        // observers.
        return 2;
    case corbant::kImage2DMovieNotice1:
    case corbant::kImage2DMovieNotice2:
    case corbant::kImage2DMovieNotice3:
        LockParam();
        UnlockParam();
        return 2;
    case corbant::kImage2DDeleted:
        m_deleted = IntOr(value, 0);
        return 2;
    case corbant::kImage2DHide:
        m_hidden = IntOr(value, 0);
        return 2;
    case corbant::kImage2DPlainValue:
        m_plainValue10804 = IntOr(value, 0);
        return 2;
    case corbant::kImage2DPlainInt:
        // Without a value the number stays as it is, whereas the flags above fall back to 0.
        m_held6 = IntOr(value, m_held6);
        return 2;
    case corbant::kImage2DKeyObject:
        ToggleKOSelection(1);
        return 2;
    case corbant::kImage2DNextFrame:
    case corbant::kImage2DGoToFrame: {
        // The step for moving on comes in extra, the frame to go to comes in value.
        int frame = id == corbant::kImage2DNextFrame ? m_frameIndex + IntOr(extra, 0) : IntOr(value, 0);
        // Moving on stops at the end while going to a frame wraps round. With 10 frames, a step of
        // 1 from frame 9 is refused, but going to frame 10 shows frame 0. Below 0 both wrap, so a
        // step of -1 from frame 0 shows frame 9.
        if (id == corbant::kImage2DNextFrame && frame >= m_frameCount)
            return 0;
        if (frame >= m_frameCount)
            frame = 0;
        if (frame < 0)
            frame = m_frameCount - 1;
        // Only the index moves here. The picture follows with a new-image command, which is
        // compared with this index.
        m_frameIndex = frame;
        return 2;
    }
    case corbant::kImage2DMeasuredRate:
        if (value != nullptr)
            m_held10 = *static_cast<const float*>(value);
        return 0;
    default:
        return std::nullopt;
    }
}

// Inversion, colours, write-backs, presentation states, filter and subtraction.
std::optional<int> CV2DParam::SetDisplay(unsigned int id, std::uint64_t packed, void* value, void* extra,
                                         std::uint64_t& notifyId)
{
    using v2dparamcommands::IntOr;
    const int* in = static_cast<const int*>(value);
    switch (id) {
    case corbant::kWindowInvert: {
        // Without a value the command toggles; with one it sets. The member is updated first
        // because its address is what the windowing sub-parameter is given, which keeps the two in
        // agreement.
        m_inverse = value != nullptr ? *in : (m_inverse != 0 ? 0 : 1);
        const int result = m_windowing->SetParam(packed, &m_inverse, nullptr);
        WriteBack(WriteBackPart::Inversion);
        return result;
    }
    case corbant::kImage2DColourTable:
        if (value == nullptr)
            return 0;
        // The sender must supply kPaletteBytes. Loading a table also switches it on, so no second
        // command is needed.
        std::memcpy(PaletteForWrite(), value, kPaletteBytes);
        m_palettePresent = 1;
        return 2;
    case corbant::kImage2DColourTableOn:
        m_palettePresent = IntOr(value, 0);
        return 2;
    case corbant::kImage2DColourTableName:
        if (value != nullptr)
            m_text2 = *static_cast<const CString*>(value);
        return 2;
    case corbant::kImage2DAnnotationWriteBack:
    case corbant::kAnnotateWriteBack:
        WriteBack(WriteBackPart::Annotations);
        return 2;
    case corbant::kImage2DWindowingChanged:
        m_windowingChanged = IntOr(value, 0);
        return 2;
    case corbant::kImage2DApplyState:
        return ApplyPresentationState(IntOr(value, 0), IntOr(extra, 0));
    case corbant::kImage2DFilterType: {
        const int type = IntOr(value, m_filterType);
        // Another type starts at level 0, which means no filter until a strength is chosen.
        // Choosing the same type again keeps the level.
        if (type != m_filterType)
            m_filterLevel = 0;
        m_filterType = type;
        return 2;
    }
    case corbant::kImage2DFilterStrength:
        return StepFilterStrength(IntOr(value, 0));
    // This id and the next set one of the two filter values without touching the other, and answer
    // 0 so that observers are not told.
    case corbant::kImage2DFilterTypeOnly:
        m_filterType = IntOr(value, m_filterType);
        return 0;
    case corbant::kImage2DFilterStrengthOnly:
        m_filterLevel = IntOr(value, m_filterLevel);
        return 0;
    case corbant::kImage2DDSABuild:
        m_mask.off = IntOr(value, 0);
        return 0;
    case corbant::kImage2DDSAShift:
        // A missing shift means no shift, so sending the command without a value puts the mask
        // back in place.
        m_mask.shiftX = in != nullptr ? in[0] : 0;
        m_mask.shiftY = in != nullptr ? in[1] : 0;
        m_mask.invert = IntOr(extra, 0);
        return 0;
    case corbant::kWindowDescription:
    case corbant::kWindowUseVOI:
        // Passed on with extra and without a write-back, unlike the ids that SetOwn sends to the
        // same sub-parameter.
        return m_windowing->SetParam(packed, value, extra);
    case corbant::kImage2DDSAFrames:
        // Frames arrive counted from 1 and are kept counted from 0, with -1 for one not given: 1
        // and 5 are stored as 0 and 4.
        m_mask.firstFrame = value != nullptr ? *in - 1 : -1;
        m_mask.lastFrame = extra != nullptr ? *static_cast<const int*>(extra) - 1 : -1;
        return 0;
    default:
        return std::nullopt;
    }
}

// Copies one part of the display state into the records and marks it as updated. Without a frame
// record or its instance it does nothing and reports nothing, so the change then lives in the
// parameter alone.
void CV2DParam::WriteBack(WriteBackPart part)
{
    CVDataFrameInfo* frame = GetFrameRecord(GetDataUnit());
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return;
    switch (part) {
    case WriteBackPart::Windowing:
        m_windowing->UpdatePSToData(instance, frame);
        // Windowing is marked on the frame, the other parts on the instance's view state.
        frame->SetWindowingUpdatedFlag(1);
        break;
    case WriteBackPart::Inversion:
        // Inversion travels with the windowing values, so the same update is used and only the
        // mark differs.
        m_windowing->UpdatePSToData(instance, frame);
        instance->ViewState().SetInverseUpdatedFlag(1);
        break;
    case WriteBackPart::Annotations:
        GetAnnotate()->UpdatePSToData(instance, frame);
        // Annotations and shutter share one mark, so it does not tell which of the two changed.
        instance->ViewState().SetAnnotationNShutterUpdatedFlag(1);
        break;
    case WriteBackPart::Shutter:
        GetShutter()->UpdatePSToData(instance, frame);
        instance->ViewState().SetAnnotationNShutterUpdatedFlag(1);
        break;
    }
}

// The step is in percent of the zoom; with smart zoom the point under the cursor stays put.
int CV2DParam::StepZoom(const int* step, const POINT* cursor)
{
    if (step == nullptr)
        return 0;
    const double oldZoom = m_zoom;
    // The step is added as hundredths, not multiplied: zoom 2.0 with a step of 50 becomes 2.5, and
    // a step of -50 gives 1.5. The result is held between 0.1 and 100.
    m_zoom = std::clamp((m_zoom * 100.0 + *step) / 100.0, 0.1, 100.0);
    // The old zoom is the divisor below, so a zoom of 0 has to skip the correction. Without a
    // cursor the pan is left alone too.
    if (cursor != nullptr && oldZoom != 0.0 && Property2D(plimsor::kProp2DSmartZoom, 1) != 0) {
        // Computed from the limited zoom, so at either limit the ratio is 0 and the pan does not
        // creep. From 2.0 to 2.5 it is 0.25: an image centre 100 pixels right of the cursor moves
        // 25 further right, which keeps the point under the cursor in place.
        const double ratio = (m_zoom - oldZoom) / oldZoom;
        const CPoint centre = ConvertImage2View(CPoint(m_width / 2, m_height / 2));
        m_panX += static_cast<int>((centre.x - cursor->x) * ratio);
        m_panY += static_cast<int>((centre.y - cursor->y) * ratio);
    }
    CalcDisplayArea();
    return 2;
}

// A vertical flip is made from a horizontal one and a half turn, so one mirror flag is enough for
// both.
void CV2DParam::Flip(int horizontal)
{
    if (horizontal == 0)
        m_rotation = (m_rotation + 180) % 360;
    m_mirror = m_mirror != 0 ? 0 : 1;
    // On a quarter turn the image's axes lie across the view's, hence another half turn. A
    // horizontal flip at 90 gives 270 with the mirror on, and a second one returns to 90 with it
    // off.
    if (m_rotation == 90 || m_rotation == 270)
        m_rotation = (m_rotation + 180) % 360;
}

void CV2DParam::Rotate(int degrees)
{
    // Full turns are dropped: 270 turned by 180 gives 90.
    m_rotation = (m_rotation + degrees) % 360;
}

int CV2DParam::StepFilterStrength(int step)
{
    int strength = m_filterLevel + step;
    // Steps past an end go to the other end, so a single button can run through all levels: 3 plus
    // 1 gives 0, and 0 minus 1 gives 3. It is not a remainder; from 2, a step of 5 also gives 0.
    // The range matches the level texts in FilterText.
    if (strength < 0)
        strength = 3;
    else if (strength > 3)
        strength = 0;
    m_filterLevel = strength;
    return 2;
}

// A fit area narrower or lower than 3 pixels shows the whole image.
void CV2DParam::RefitArea(RECT& fit) const
{
    // An empty or reversed rectangle also falls under this test. A width of 2 is replaced by the
    // full image, a width of 3 is kept.
    if (fit.right - fit.left < 3 || fit.bottom - fit.top < 3)
        fit = RECT{0, 0, m_width, m_height};
}

// Called without the parameter lock, as SetParam branches off before taking it; the kind-specific
// steps of Reset take place under the lock.
int CV2DParam::ViewRectChanged(const RECT* rect, const int* flag)
{
    if (rect == nullptr)
        return 0;
    // Works on a copy because SetPosition takes a pointer it could write through, while the
    // caller's rectangle is const.
    RECT view = *rect;
    const int refit = flag != nullptr ? *flag : 0;
    // Zoom and pan made for a rectangle of this size stay as they are: the refit works from the
    // displayed area, which is cut at the image's edges, and would move an image panned past
    // them (a state brought back onto its own pane, a repeated layout of an unchanged cell).
    const bool same = m_zoom != 0.0 && view.right - view.left == m_rect[2] - m_rect[0] &&
                      view.bottom - view.top == m_rect[3] - m_rect[1];
    // Only the size is compared, so moving from {0, 0, 512, 512} to {512, 0, 1024, 512} keeps zoom
    // and pan.
    const int result = same ? 0 : SetPosition(&view, refit);
    // Stored after the comparison and the positioning, which need the old rectangle, and also when
    // the size is unchanged, since the position may differ.
    m_rect[0] = view.left, m_rect[1] = view.top, m_rect[2] = view.right, m_rect[3] = view.bottom;
    CV2DParamSet* set = ParamSet();
    // A requested refit is carried out even if the size is the same, but only for an image that
    // belongs to a set. The first argument depends on whether the image is on the page; kind 1 is
    // the refit.
    if (set != nullptr && set != static_cast<CVComposite*>(this) && refit != 0)
        Reset(set->IsVisibleIndex(GetComponentID()) ? 7 : 6, 1);
    return result;
}
