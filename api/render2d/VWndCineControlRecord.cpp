// The recording variant of the cine bar: a 2D recording of the played range frame by frame, the
// capture of every frame of a 3D view, the save of raw MPR frames and the capture of the
// current picture, each into the capture set of the view's study.
#include "api/render2d/VWndCineControl.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmMaker.h"
#include "Wendril/EXMultiSliderCtrl.h"
#include "Ylvane/XTimeMsg.h"
#include "Ylvane/XWaitCursor.h"
#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VCapturePixels.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/VDataStudyInfo.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace vwndcinerecord {

// DICOM tags with the group in the high half and the element in the low half: 0x00200037 is
// (0020,0037).
constexpr unsigned long kImageOrientation = 0x00200037;
constexpr unsigned long kImagePosition = 0x00200032;
constexpr unsigned long kModality = 0x00080060;
constexpr WORD kCapturePicture = 10117;
constexpr unsigned int kCurrentFrame = 10419;
constexpr unsigned int kZoomFactor = 10101;
constexpr unsigned int kPixelSpacing = 10800;
constexpr unsigned int kWindowWidth = 10701;
constexpr unsigned int kWindowCentre = 10702;
constexpr unsigned int kRawMPRFrame = 10491;
constexpr UINT kMessageTime = 12038;
constexpr UINT kTextSeveralCells = 96;
constexpr UINT kTextRecording = 115;
// How long the view settles on its last frame before a recording plays the range.
constexpr std::chrono::milliseconds kSettleTime{1000};

// Everything a capture reaches: any piece missing ends the capture.
struct CaptureTarget {
    // Nothing in this file deletes these pointers; they belong to the host's objects and are
    // looked up afresh for each capture action.
    IVParameter* params = nullptr;
    CVDataUnit* unit = nullptr;
    CDcmObject* common = nullptr;
    CString studyUID;
    IXCaptureSet* set = nullptr;
};

// Walks from the view to its parameter set, data unit, volume, common object and study, then asks
// for the capture set by study UID. On false the target may be partly filled, so its fields count
// only after true.
bool FindCaptureTarget(CVView* view, CaptureTarget& target)
{
    auto* captures = GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (captures == nullptr || relations == nullptr || view == nullptr)
        return false;
    target.params = relations->GetParamSet(view, 0);
    target.unit = dynamic_cast<CVDataUnit*>(relations->GetData(view, 0));
    // The cast gives null for data that is not a CVDataUnit, so such views end here, as do
    // parameter sets without a parent unit.
    if (target.params == nullptr || target.params->GetParentFU() == nullptr || target.unit == nullptr)
        return false;
    CVVolumeData* volume = target.unit->GetVolumeData();
    target.common = volume != nullptr ? volume->GetCommonDcmObject() : nullptr;
    const CVDataStudyInfo* study = target.unit->GetBaseStudy();
    target.studyUID = study != nullptr ? study->GetStudyUID() : CString();
    if (target.common == nullptr || target.studyUID.IsEmpty())
        return false;
    target.set = captures->GetCaptureSet(target.studyUID);
    return target.set != nullptr;
}

// The kept object stays as it is: every capture gets a copy without the geometry that a
// screen picture no longer has.
std::unique_ptr<CDcmObject> CaptureAttributes(CDcmObject* common)
{
    auto copy = std::make_unique<CDcmObject>();
    CDcmApp local;
    // Duplicate needs an application object; the local one stands in when the host has registered
    // none.
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    if (common == nullptr || common->Duplicate(copy.get(), app != nullptr ? *app : local) != DCM_SUCCESS)
        return nullptr;
    // Orientation and position are removed from the copy only. Removing them from the common
    // object would take them from the loaded volume and from later captures.
    copy->DeleteAttribute(kImageOrientation);
    copy->DeleteAttribute(kImagePosition);
    return copy;
}

void ShowCaptureTab(const CString& studyUID)
{
    if (auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager)) {
        int tab = 1;
        // The command takes the address of a changeable string, so the constant UID is copied
        // first.
        CString uid = studyUID;
        layout->DoCommand(corbant::kLayoutSelectStudyTab, &tab, &uid, nullptr);
    }
}

// Puts the id first so that the usual call needs nothing else: RecordParamId(10419) means an empty
// name, unit 0 and index -1. GenID takes the same values in another order.
std::uint64_t RecordParamId(unsigned int id, CString name = CString(), int unitIndex = 0, int index = -1)
{
    return CVParamIDGen::GenID(name, unitIndex, id, index);
}

// Adds one frame with the add of the capture set that the bar's captures use.
int AddFrame(IXCaptureSet* set, const CString& label, CDcmObject* common, _FRAME_INFO& info,
             std::vector<unsigned char>& pixels, int count, int number)
{
    // The copy is owned here and freed on return, after the add has used it. A failed copy gives
    // 0, the same answer as an add that the set refuses.
    std::unique_ptr<CDcmObject> attributes = CaptureAttributes(common);
    if (attributes == nullptr)
        return 0;
    return set->AddTaggedCaptureFrame(label, attributes.get(), nullptr, &info, pixels.data(), 1, 0, count, number,
                                      nullptr, 1);
}

// An 8-bit picture centred on a canvas of the largest size, filled with its second byte.
void CentreGreyPicture(const CVDib& dib, int width, int height, std::vector<unsigned char>& canvas)
{
    // Width and height must be at least those of the picture, as the offsets and the row copies
    // rely on it. The result has exactly width bytes per row, without the padding a bitmap row may
    // carry.
    const CSize size = dib.GetDimensions();
    const unsigned char* bits = dib.GetBMPImage();
    const int stride = dib.Bpl();
    // The second byte exists only if the picture has more than one pixel; otherwise the background
    // is 0.
    const unsigned char fill = size.cx * size.cy > 1 ? bits[1] : 0;
    canvas.assign(static_cast<size_t>(width) * height, fill);
    const int offsetX = (width - size.cx) / 2;
    const int offsetY = (height - size.cy) / 2;
    for (int y = 0; y < size.cy; ++y) {
        // Bitmap rows are read from the last to the first, which turns the picture over. An 80-row
        // picture on a 100-row canvas has offsetY 10, so its stored row 79 lands in canvas row 10
        // and its row 0 in canvas row 89.
        const unsigned char* from = bits + static_cast<size_t>(size.cy - 1 - y) * stride;
        std::memcpy(canvas.data() + static_cast<size_t>(y + offsetY) * width + offsetX, from,
                    static_cast<size_t>(size.cx));
    }
}

struct RawFrame {
    int bytesPerPixel = 0;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
};

bool ReadRawFrame(IVParameter* params, int unitIndex, int frame, RawFrame& raw)
{
    // Clears what an earlier frame left, so a call that fills only some fields cannot pass the
    // checks below with old values.
    raw = RawFrame{};
    // A frame counts only with 2 bytes per pixel, because MPRFramePixels computes its offsets and
    // row lengths for that size.
    return params->GetParam(RecordParamId(kRawMPRFrame, L"MPR", unitIndex, frame), &raw, nullptr) == 2 &&
           raw.pixels != nullptr && raw.width > 0 && raw.height > 0 && raw.bytesPerPixel == 2;
}

// A 16-bit frame on a canvas of the largest size, rows reversed top to bottom.
std::vector<unsigned char> MPRFramePixels(const RawFrame& raw, int width, int height)
{
    const size_t rowBytes = static_cast<size_t>(width) * 2;
    // The background repeats one byte, the second of the first pixel: if the frame begins with the
    // bytes 34 12, the margin pixels hold 1212 in hexadecimal.
    std::vector<unsigned char> canvas(rowBytes * height, raw.pixels[1]);
    // Offsets are in pixels and are doubled for the byte position: a 500-pixel row on a 512-pixel
    // canvas starts at pixel 6, byte 12.
    const int offsetX = (width - raw.width) / 2;
    const int offsetY = (height - raw.height) / 2;
    for (int y = 0; y < raw.height; ++y)
        std::memcpy(canvas.data() + static_cast<size_t>(y + offsetY) * rowBytes + static_cast<size_t>(offsetX) * 2,
                    raw.pixels + static_cast<size_t>(y) * raw.width * 2, static_cast<size_t>(raw.width) * 2);
    // The whole canvas is turned over, margins included. With 100 rows on a canvas of 101, offsetY
    // is 0, so the spare row is at the bottom first and at the top afterwards.
    std::vector<unsigned char> flipped(canvas.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + static_cast<size_t>(y) * rowBytes,
                    canvas.data() + static_cast<size_t>(height - 1 - y) * rowBytes, rowBytes);
    return flipped;
}

} // namespace vwndcinerecord

int CVWndCineControl::AddCapturedImage(CVView* view, CVDib& dib, CString label, CDcmObject* object, int frameCount,
                                       int frameNumber, int framesPerSecond, int firstFrame)
{
    using namespace vwndcinerecord;
    CaptureTarget target;
    // The target is checked before the conversion, so a missing piece answers 0 and -1 is left for
    // pictures that cannot be converted or resized. RecordCineImage stops a recording on -1 but
    // not on 0.
    if (object == nullptr || !FindCaptureTarget(view, target))
        return 0;
    _FRAME_INFO info;
    std::vector<unsigned char> pixels;
    if (!CVCapturePixels::Convert(dib, info, pixels))
        return -1;
    // One side over the limit is enough. FitTo512 takes info and pixels together, because the add
    // below reads the pixel buffer by the columns and rows in info.
    if (info.nColumns > CVCapturePixels::kLargestSide || info.nRows > CVCapturePixels::kLargestSide) {
        ZeltoTraceEx(L"CVWndCineControl::RecordCineImage %d Resize Start\n", CVCapturePixels::kLargestSide);
        ZeltoTraceEx(L"CVWndCineControl::RecordCineImage Total Img Size: %d\n", static_cast<int>(pixels.size()));
        if (!CVCapturePixels::FitTo512(info, pixels)) {
            ZeltoTraceEx(L"CVWndCineControl::RecordCineImage IPP Msg: %d\n", -1);
            return -1;
        }
        ZeltoTraceEx(L"CVWndCineControl::RecordCineImage Image x: %d, Y: %d\n", info.nColumns, info.nRows);
    } else {
        ZeltoTraceEx(L"CVWndCineControl::RecordCineImage Origin size\n");
    }
    const int added =
        AddRecordedFrame(view, label, object, info, pixels, frameCount, frameNumber, framesPerSecond, firstFrame);
    if (info.nColumns != dib.GetDimensions().cx)
        ZeltoTraceEx(L"CVWndCineControl::RecordCineImage %d Resize AddCaptureEx FINISH!!\n",
                     CVCapturePixels::kLargestSide);
    return added;
}

bool CVWndCineControl::HasCaptureTarget(CVView* view, CDcmObject** common)
{
    vwndcinerecord::CaptureTarget target;
    if (!vwndcinerecord::FindCaptureTarget(view, target))
        return false;
    // A caller that only wants the yes or no may pass null; the object handed out still belongs to
    // the volume.
    if (common != nullptr)
        *common = target.common;
    return true;
}

int CVWndCineControl::AddRecordedFrame(CVView* view, const CString& label, CDcmObject* object, _FRAME_INFO& info,
                                       std::vector<unsigned char>& pixels, int frameCount, int frameNumber,
                                       int framesPerSecond, int firstFrame)
{
    vwndcinerecord::CaptureTarget target;
    if (object == nullptr || !vwndcinerecord::FindCaptureTarget(view, target))
        return 0;
    // The attributes come from the object the caller passed, not from target.common; the lookup
    // above serves to find the capture set.
    std::unique_ptr<CDcmObject> attributes = vwndcinerecord::CaptureAttributes(object);
    if (attributes == nullptr)
        return 0;
    // This add also takes the frame speed and the first-frame mark, which AddFrame does not pass
    // on.
    const int added = target.set->AddCaptureFrame(label, attributes.get(), nullptr, &info, pixels.data(), 1, 0,
                                                  frameCount, frameNumber, framesPerSecond, firstFrame);
    // Any non-zero answer of the set becomes 2, the value callers such as CaptureColonFrames
    // compare with.
    return added != 0 ? 2 : 0;
}

int CVWndCineControl::StartCineRecord()
{
    // A second start during a recording, or during CineCapture, which sets the same flag, answers
    // 0 and changes nothing.
    if (m_recording != 0)
        return 0;
    StopPlaying();
    // Lets the view settle on its last frame before the range is played from its start.
    std::this_thread::sleep_for(vwndcinerecord::kSettleTime);
    int lo = 0;
    int hi = 0;
    GetRange(lo, hi);
    // The offset is taken from the current frame: with the range 4 to 19 and frame 10 shown, it is
    // -6, which leads to frame 4.
    MoveFrameByOffset(lo - m_currentFrame, 1);
    // No frame has index -1, so the first capture is not taken for a repeat, and RecordCineImage
    // marks it as the first frame.
    m_lastRecordedFrame = -1;
    m_playDirection = 1;
    m_recording = 1;
    StartPlayTimer();
    return 2;
}

// Handles one tick of a recording: it captures the current frame but does not step. The end grip's
// frame closes the recording, so a range of one frame is finished in a single tick.
void CVWndCineControl::RecordTick()
{
    int lo = 0;
    int hi = 0;
    GetRange(lo, hi);
    if (m_currentFrame != hi) {
        // Here -1 needs only a trace, since RecordCineImage has already stopped the timer and
        // cleared the recording state.
        if (RecordCineImage() == -1)
            ZeltoTraceEx(L"CVWndCineControl::RecordCineImage failed at frame %d\n", m_currentFrame);
        return;
    }
    BEGINWAITCURSOR();
    // The last frame is added before the state is cleared and the tab shown, so the tab opens on a
    // complete capture.
    const int result = RecordCineImage();
    KillTimer(0);
    KillTimer(1);
    SetPlayStatus(0);
    m_recording = 0;
    // A last frame that could not be converted leaves the capture unfinished: no tab change.
    vwndcinerecord::CaptureTarget target;
    if (result != -1 && vwndcinerecord::FindCaptureTarget(m_view, target))
        vwndcinerecord::ShowCaptureTab(target.studyUID);
    m_playDirection = 1;
    ENDWAITCURSOR();
    m_lastRecordedFrame = -1;
}

int CVWndCineControl::RecordCineImage()
{
    using namespace vwndcinerecord;
    // A tick may come while the view is still on the frame just recorded; it adds nothing, so a
    // frame is not stored twice in a row.
    if (m_currentFrame == m_lastRecordedFrame)
        return 0;
    CaptureTarget target;
    if (!FindCaptureTarget(m_view, target))
        return 0;
    CVDib picture;
    m_view->GetCaptureImage(kCapturePicture, &picture);
    int lo = 0;
    int hi = 0;
    GetRange(lo, hi);
    // Count and number are relative to the range: with the range 4 to 19, frame 10 is number 6 of
    // 16. The last argument is 1 only while m_lastRecordedFrame is still -1.
    const int result = AddCapturedImage(m_view, picture, FUName(), target.common, hi - lo + 1, m_currentFrame - lo,
                                        GetFrameSpeed(), m_lastRecordedFrame == -1 ? 1 : 0);
    if (result == -1) {
        // A picture that cannot be converted ends the recording without a file.
        KillTimer(0);
        SetPlayStatus(0);
        m_recording = 0;
        m_lastRecordedFrame = -1;
        return -1;
    }
    // The frame is also noted when the result is 0, so a frame that the set did not take is not
    // tried again on the next tick.
    m_lastRecordedFrame = m_currentFrame;
    return result;
}

// Works in two passes: the first steps through the frames and keeps their pictures, the second
// converts and adds them. The split is needed because the canvas size is known only after the last
// picture.
void CVWndCineControl::CineCapture()
{
    using namespace vwndcinerecord;
    const CXWaitCursor wait;
    CaptureTarget target;
    if (m_frameCount <= 0 || !FindCaptureTarget(m_view, target))
        return;
    // Set only after the early return, so no path leaves the flag standing. Meanwhile
    // StartCineRecord and CaptureCurrentImage turn requests away.
    m_recording = 1;
    // Goes to the last frame so that the first step in the loop wraps to frame 0. With 10 frames,
    // a full range and looping, frame 3 moves by 6 to 9, and the next step gives 0.
    MoveFrameByOffset(m_frameCount - m_currentFrame - 1, 1);
    std::vector<std::unique_ptr<CVDib>> pictures;
    int largestArea = 0;
    int largestWidth = 0;
    int largestHeight = 0;
    for (int i = 0; i < m_frameCount; ++i) {
        MoveFrameByOffset(1, 1);
        auto picture = std::make_unique<CVDib>();
        m_view->GetCaptureImage(kCapturePicture, picture.get());
        const CSize size = picture->GetDimensions();
        if (size.cx * size.cy > largestArea) {
            largestArea = size.cx * size.cy;
            largestWidth = size.cx;
            largestHeight = size.cy;
        }
        pictures.push_back(std::move(picture));
    }
    // Zoom and spacing are asked for under the root view's name, index and component id, not under
    // those of the cell that holds the bar.
    auto* root = dynamic_cast<CVView*>(m_view->GetRoot());
    CString rootName;
    if (root != nullptr)
        root->GetFUName(rootName);
    const int rootIndex = root != nullptr ? root->GetFUIndex() : 0;
    const int rootId = root != nullptr ? root->GetComponentID() : 0;
    double zoom = 1.0;
    double spacing[2] = {1.0, 1.0};
    target.params->GetParam(RecordParamId(kZoomFactor, rootName, rootIndex, rootId), &zoom, nullptr);
    target.params->GetParam(RecordParamId(kPixelSpacing, rootName, rootIndex, rootId), spacing, nullptr);
    // The zoom divides the spacing below, so 0 is replaced by 1.
    if (zoom == 0.0)
        zoom = 1.0;
    for (int i = 0; i < m_frameCount; ++i) {
        const CVDib& picture = *pictures[static_cast<size_t>(i)];
        _FRAME_INFO info;
        std::vector<unsigned char> pixels;
        const CSize size = picture.GetDimensions();
        if (picture.GetBitCount() == 8 && size.cx > 0 && size.cy > 0 &&
            (size.cx != largestWidth || size.cy != largestHeight)) {
            // Convert is called for the other fields of info; its pixels are then replaced by the
            // centred canvas, and the size in info must follow. A 300 by 200 picture among 400 by
            // 300 ones gets margins of 50 on each side.
            CVCapturePixels::Convert(picture, info, pixels);
            CentreGreyPicture(picture, largestWidth, largestHeight, pixels);
            info.nColumns = static_cast<WORD>(largestWidth);
            info.nRows = static_cast<WORD>(largestHeight);
        } else if (!CVCapturePixels::Convert(picture, info, pixels)) {
            continue;
        }
        info.strPhotometric = L"MONOCHROME2";
        // A zoomed picture covers less per pixel: a spacing of 0.5 at zoom 2 is written as
        // 0.250000.
        info.strPixelSpacingRow.Format(L"%f", spacing[0] / zoom);
        info.strPixelSpacingColumn.Format(L"%f", spacing[1] / zoom);
        AddFrame(target.set, FUName(), target.common, info, pixels, m_frameCount, i);
    }
    pictures.clear();
    ShowCaptureTab(target.studyUID);
    m_recording = 0;
}

// Saves the 16-bit MPR frames themselves rather than pictures of the screen, so the stored values
// can still be windowed. Answers 0 for other views or when a needed piece is missing, and 2 once
// the frames have been handed to the capture set.
int CVWndCineControl::CineDICOMSave()
{
    using namespace vwndcinerecord;
    const CXWaitCursor wait;
    CaptureTarget target;
    if (m_frameCount <= 0 || FUName() != L"MPR" || !FindCaptureTarget(m_view, target))
        return 0;
    CVDataFrameInfo* first = target.unit->GetFrameInfo(0u);
    CVDataInstanceInfo* instance = first != nullptr ? first->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return 0;
    int current = 0;
    target.params->GetParam(RecordParamId(kCurrentFrame), &current, nullptr);
    const int unitIndex = m_view->GetFUIndex();
    const int id = m_view->GetComponentID();
    int width = 0;
    int centre = 0;
    // Window and spacing are stored per frame under component id plus frame: id 1000 with frame 5
    // shown reads index 1005. The values of the shown frame are then written to each saved frame.
    target.params->GetParam(RecordParamId(kWindowWidth, CString(), unitIndex, id + current), &width, nullptr);
    target.params->GetParam(RecordParamId(kWindowCentre, CString(), unitIndex, id + current), &centre, nullptr);
    CString modality;
    target.common->GetValue(kModality, modality);
    double spacing[2] = {1.0, 1.0};
    target.params->GetParam(RecordParamId(kPixelSpacing, CString(), 0, id + current), spacing, nullptr);
    CString label;
    // Gives MPR16, since other names have already returned; the label differs from the plain MPR
    // that screen captures use.
    label.Format(L"%s16", static_cast<LPCWSTR>(FUName()));
    // Every frame is checked before the first is added, so a missing one adds nothing.
    int largestWidth = 0;
    int largestHeight = 0;
    for (int i = 0; i < m_frameCount; ++i) {
        RawFrame raw;
        if (!ReadRawFrame(target.params, unitIndex, i, raw))
            return 0;
        // The areas are compared in 64 bits, as the product of two large sides could overflow an
        // int.
        if (static_cast<long long>(raw.width) * raw.height > static_cast<long long>(largestWidth) * largestHeight) {
            largestWidth = raw.width;
            largestHeight = raw.height;
        }
    }
    // Rows and columns go into 16-bit fields, where a larger side would be cut off.
    if (largestWidth > 65535 || largestHeight > 65535)
        return 0;
    for (int i = 0; i < m_frameCount; ++i) {
        RawFrame raw;
        if (!ReadRawFrame(target.params, unitIndex, i, raw))
            return 0;
        _FRAME_INFO info;
        info.nSamplesPerPixel = static_cast<short>(std::max(instance->GetSamplePerPixel(), 1));
        // CR data is marked MONOCHROME1, in which the lowest value is shown white; other
        // modalities get MONOCHROME2, with the lowest value black.
        info.strPhotometric = modality == L"CR" ? L"MONOCHROME1" : L"MONOCHROME2";
        info.nRows = static_cast<WORD>(largestHeight);
        info.nColumns = static_cast<WORD>(largestWidth);
        info.nBitsAllocated = 16;
        info.nBitsStored = 16;
        // In DICOM, 1 means signed two's complement values, so negative pixel values keep their
        // meaning.
        info.nPixelRepresentation = 1;
        info.strWindowCenter.Format(L"%d", centre);
        info.strWindowWidth.Format(L"%d", width);
        info.strPixelSpacingRow.Format(L"%f", spacing[0]);
        info.strPixelSpacingColumn.Format(L"%f", spacing[1]);
        std::vector<unsigned char> pixels = MPRFramePixels(raw, largestWidth, largestHeight);
        AddFrame(target.set, label, target.common, info, pixels, m_frameCount, i);
    }
    ShowCaptureTab(target.studyUID);
    return 2;
}

// Captures the shown picture as a single frame. It answers 1 when the view has several cells and 0
// otherwise, so the result does not tell whether a picture was added.
int CVWndCineControl::CaptureCurrentImage()
{
    using namespace vwndcinerecord;
    if (m_recording != 0) {
        auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
        CVProperties* options = manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
        float seconds = 1.0f;
        // The display time is a setting in seconds: 1.5 shows the message for 1500 ms, 0
        // suppresses it, and an unreadable setting counts as 1.
        if (options == nullptr || options->GetProperty(kMessageTime, &seconds, nullptr) != 2)
            seconds = 1.0f;
        if (seconds != 0.0f)
            CXTimeMsg::ShowMessage(CVAPIMLSupport::GetString(kTextRecording), static_cast<UINT>(seconds * 1000.0f),
                                   CXTimeMsg::TMSG_DEFAULT, nullptr);
        return 0;
    }
    // Without a view the layout counts as one cell; FindCaptureTarget then ends the call.
    const CSize layout = m_view != nullptr ? m_view->GetViewLayout() : CSize(1, 1);
    if (layout.cx * layout.cy != 1) {
        ShowText(kTextSeveralCells);
        return 1;
    }
    const CXWaitCursor wait;
    CaptureTarget target;
    if (!FindCaptureTarget(m_view, target))
        return 0;
    CVDib picture;
    m_view->GetCaptureImage(kCapturePicture, &picture);
    _FRAME_INFO info;
    std::vector<unsigned char> pixels;
    if (!CVCapturePixels::Convert(picture, info, pixels))
        return 0;
    // A single picture passes -1 for both count and number, where the series captures pass the
    // frame count and an index from 0. The tab changes only if the set took the picture.
    if (AddFrame(target.set, FUName(), target.common, info, pixels, -1, -1) != 0)
        ShowCaptureTab(target.studyUID);
    return 0;
}
