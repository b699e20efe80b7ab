// Digital subtraction of a multiframe image: every frame minus the average of mask frames,
// with the mask's shift, the frames it applies to and the sign of the difference.
#include "view2d/V2DView.h"

#include "Ambrel/DcmObject.h"
#include "Ylvane/XTimeMsg.h"
#include "api/config/VProperties.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "api/host/IVPropertyManager.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DMaskFrameWait.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/VDlg2DSubtract.h"

#include "Ostrel/LData.h"
#include "api/config/OptionIds.h"

namespace v2dviewsubtraction {

// Turns digital subtraction of one multiframe image on or off. DSA_Multiframe is the entry: an
// image that already has a mask is switched off, otherwise the dialog is filled from the image's
// header and its answers go to ApplySubtraction. That method visits each reference frame, waits
// until its pixels are in the image and adds it to the mask, then sets shift, sign and frame
// range. The wait polls IsMaskFrameReady and may end with the view gone, which decides what can
// still be touched afterwards. Changes to the mask are made while the build parameter is on.
constexpr UINT kFrameCount = 10407;
constexpr UINT kFrameIndex = 10406;
constexpr UINT kMaskProgress = 1284;
// A frame's final pixels are in memory: the load flag, or the decoded state.
constexpr int kFinalDecodedFlag = 0x20;
constexpr int kDecodedState = 6;

std::uint64_t ImageId(UINT param, int index)
{
    return CVParamIDGen::GenID(L"2D", 0, param, index);
}

int ReadImageInt(CV2DParamSet& set, UINT param, int index)
{
    // Stays 0 when the parameter delivers nothing, so a missing mask reads as subtraction being
    // off.
    int value = 0;
    set.GetParam(ImageId(param, index), &value, nullptr);
    return value;
}

// Value 12038 of the "OPTION" properties in milliseconds; 0 shows no message.
UINT MaskMessageTime()
{
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    CVProperties* option = manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
    float seconds = 0.0F;
    if (option != nullptr)
        option->GetProperty(corbant::kOptionMessageDuration, &seconds, nullptr);
    // A setting of 1.5 seconds gives 1500; zero, a negative value or a missing "OPTION" group
    // gives 0.
    return seconds > 0.0F ? static_cast<UINT>(seconds * 1000.0F) : 0;
}

// Tests the frame in the instance's image store without waiting. A frame that cannot be locked
// just now counts as not decoded, and the next poll asks again. The frame index must not be
// negative, as only the upper bound is tested.
bool StoreHoldsDecodedFrame(CVDataInstanceInfo& instance, int frame)
{
    bool decoded = false;
    if (CLImage* image = instance.GetImageData()) {
        if (frame < image->GetFrameDataCount())
            if (CLData* data = image->TryLockFrameData(frame)) {
                decoded = (data->m_nLoadFlags & kFinalDecodedFlag) != 0 || data->m_nState == kDecodedState;
                // Both flags are read under the lock, and the unlock belongs only to a lock that
                // succeeded.
                image->UnlockFrameData(frame);
            }
    }
    instance.ReleaseImageData();
    return decoded;
}

} // namespace v2dviewsubtraction

INT_PTR CV2DViewCore::RunSubtractDialog(CVDlg2DSubtract& dialog)
{
    return DOMODAL(&dialog);
}

// Ready takes two things: the store holds the decoded frame, and the image's own pixels are that
// frame's. Called repeatedly by the wait, so it may return false any number of times.
bool CV2DViewCommands::IsMaskFrameReady(int imageIndex, int frame)
{
    CVDataUnit* unit = View().Geometry().GetRelatedDataUnit();
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    CVDataInstanceInfo* instance =
        unit != nullptr && imageIndex >= 0 ? unit->GetInstanceInfo(static_cast<unsigned int>(imageIndex)) : nullptr;
    if (instance == nullptr || set == nullptr || !v2dviewsubtraction::StoreHoldsDecodedFrame(*instance, frame))
        return false;
    // The mask is taken from the pixels the image holds: they must be the frame's.
    CV2DParam* image = set->GetImage(imageIndex);
    // The frame is decoded but the image still holds another one's pixels. The redraw gives it the
    // chance to take them over, which is why the frame is compared again below.
    if (image != nullptr && image->GetPixelsFrame() != frame)
        View().ReDrawView(-1);
    return image != nullptr && image->GetPixelsFrame() == frame;
}

MaskWaitOutcome CV2DViewCore::WaitForMaskFrame(int imageIndex, int frame)
{
    CV2DMaskFrameWait wait([this, imageIndex, frame] { return m_commands.IsMaskFrameReady(imageIndex, frame); });
    // Points at an object on this stack frame, so it is valid only while Run is working and has to
    // be cleared afterwards.
    m_state.m_pMaskWait = &wait;
    const MaskWaitOutcome outcome = wait.Run();
    // With OwnerGone this object no longer exists, and writing to m_state would touch released
    // memory.
    if (outcome != MaskWaitOutcome::OwnerGone)
        m_state.m_pMaskWait = nullptr;
    return outcome;
}

// Also serves a cancelled dialog, where there may be no mask to remove. The mask is cleared
// between switching the build parameter on and off, the same bracket in which ApplySubtraction
// adds masks.
int CV2DViewCommands::SwitchSubtractionOff(CV2DParamSet& set, int index)
{
    using namespace v2dviewsubtraction;
    int on = 1;
    int off = 0;
    set.SetParam(ImageId(corbant::kImage2DDSABuild, index), &on, nullptr);
    set.SetParam(ImageId(corbant::kImage2DDSAMask, index), &off, nullptr);
    set.SetParam(ImageId(corbant::kImage2DDSABuild, index), &off, nullptr);
    int step = 0;
    set.SetParam(ImageId(corbant::kImage2DNextFrame, index), &step, &step);
    View().ReDrawView(-1);
    return 1;
}

int CV2DView::DSA_Multiframe()
{
    using namespace v2dviewsubtraction;
    CVDataUnit* unit = Geometry().GetRelatedDataUnit();
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVWnd* window = Geometry().PaneWindow();
    if (GetChildViewCount() > 1 || unit == nullptr || set == nullptr || window == nullptr ||
        window->GetSafeHwnd() == nullptr)
        return 0;
    const int index = Geometry().GetCellImageIndex();
    const int frames = ReadImageInt(*set, kFrameCount, index);
    // Tested before the dialog and the multiframe check, so running the command a second time
    // removes the subtraction without asking.
    if (ReadImageInt(*set, corbant::kImage2DDSAMask, index) != 0)
        return Commands().SwitchSubtractionOff(*set, index);
    CVDataInstanceInfo* instance = index >= 0 ? unit->GetInstanceInfo(static_cast<unsigned int>(index)) : nullptr;
    if (instance == nullptr)
        return 0;
    if (instance->GetFrameCount() <= 1) {
        ZeltoTraceEx(L"[CV2DView::DSA_Multiframe] This image is not multiframe. Quit the function.\n");
        return 0;
    }
    auto* loader = static_cast<IVLoader*>(GetHostViewerObject(corbant::kViewerLoader));
    CDcmObject* header = nullptr;
    CString caller;
    CString mode;
    if (loader != nullptr)
        loader->Request(corbant::kLoaderRequestHeader, instance, caller, mode, reinterpret_cast<void**>(&header), 0, 0,
                        1);
    // The header pointer itself tells whether the request worked; it starts as null and the dialog
    // needs it for its prefilled values.
    if (header == nullptr)
        return 0;
    CVDlg2DSubtract dialog(window);
    dialog.PrefillFromHeader(header, frames);
    if (RunSubtractDialog(dialog) != IDOK)
        return Commands().SwitchSubtractionOff(*set, index);
    return Commands().ApplySubtraction(*set, index, frames, dialog);
}

// Returns 1 once the subtraction is set up, and 0 only when the view disappeared during a wait.
// The parameter set is passed in by reference and has to outlive every wait that ends otherwise.
int CV2DViewCommands::ApplySubtraction(CV2DParamSet& set, int index, int frames, const CVDlg2DSubtract& dialog)
{
    using namespace v2dviewsubtraction;
    const std::vector<int> tokens = CVDlg2DSubtract::ReferenceFrames(dialog.GetReference());
    int on = 1;
    int zero = 0;
    set.SetParam(ImageId(corbant::kImage2DDSABuild, index), &on, nullptr);
    set.SetParam(ImageId(kFrameIndex, index), &zero, nullptr);
    const UINT time = MaskMessageTime();
    int inMask = 0;
    for (size_t t = 0; t < tokens.size(); ++t) {
        // The dialog counts frames from 1, the parameters from 0. For an image of 10 frames,
        // reference 3 becomes index 2, while 0 and 11 become -1 and 10 and are skipped.
        int frame = tokens[t] - 1;
        if (frame < 0 || frame >= frames)
            continue;
        set.SetParam(ImageId(corbant::kImage2DGoToFrame, index), &frame, nullptr);
        // The redraw follows the frame change so that the view turns to the new frame before the
        // wait starts polling for it.
        View().ReDrawView(-1);
        if (time != 0) {
            CString progress;
            progress.Format(CV2DMLSupport::GetString(kMaskProgress), inMask + 1, static_cast<int>(tokens.size()));
            CXTimeMsg::ShowMessage(progress, time, CXTimeMsg::TMSG_DEFAULT, nullptr);
        }
        const MaskWaitOutcome outcome = View().WaitForMaskFrame(index, frame);
        // The view is gone, and this object and the set may be too, so the method leaves at once
        // without restoring anything.
        if (outcome == MaskWaitOutcome::OwnerGone)
            return 0;
        // Stopping ends only the collection: masks added so far are kept and the settings below
        // are still applied. Other outcomes than Ready skip just this frame.
        if (outcome == MaskWaitOutcome::Stopped)
            break;
        if (outcome != MaskWaitOutcome::Ready)
            continue;
        // inMask is the position in the mask and grows only after a frame was added, so skipped
        // frames leave no gap: references 2, 40 and 5 of a 10-frame image fill positions 0 and 1.
        set.SetParam(ImageId(corbant::kImage2DDSAMask, index), &on, &inMask);
        ++inMask;
    }
    int shift[2] = {dialog.GetShiftX(), dialog.GetShiftY()};
    int negative = dialog.GetNegative();
    // Shift and sign travel in one call, X before Y in the array.
    set.SetParam(ImageId(corbant::kImage2DDSAShift, index), shift, &negative);
    int start = dialog.GetRangeStart();
    int end = dialog.GetRangeEnd();
    set.SetParam(ImageId(corbant::kImage2DDSAFrames, index), &start, &end);
    CXTimeMsg::ShowMessage(L"", 100, CXTimeMsg::TMSG_DEFAULT, nullptr);
    // Build is switched off only after masks, shift, sign and range are all set; then the view
    // returns to the first frame and is redrawn.
    set.SetParam(ImageId(corbant::kImage2DDSABuild, index), &zero, nullptr);
    set.SetParam(ImageId(corbant::kImage2DGoToFrame, index), &zero, nullptr);
    View().ReDrawView(-1);
    return 1;
}
