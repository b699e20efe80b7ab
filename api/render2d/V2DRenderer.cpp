/*
 * Turns the raw pixels of one image into a screen bitmap and hands it to the view on the
 * user-interface thread. Change notifications enter through Update, which queues a job holding a
 * duplicate of the image's parameters or passes tool commands on to the view parameter. For a job,
 * Render locks the raw pixels and reads the settings, maps the pixels to grey or colour in
 * m_output, then scales, turns and filters the result before SetDisplayInfo posts it. These stages
 * share their state through members, so they depend on running in that order. Pixels and
 * segmentation masks are borrowed through the view parameter and have to be given back on each
 * path out.
 */
#include "api/render2d/V2DRenderer.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/MagicGlassParamIds.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Param2DIds.h"
#include "api/render2d/VParam2D.h"
#include "api/framework/VParamIDGen.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VSubject.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXLogManager.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/render2d/Action2DIds.h"
#include "api/framework/WindowingParamIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/render3d/VDataUnit.h"
#include "base/Library.h"
#include "api/framework/VDib.h"
#include "api/render2d/VImageFilter.h"
#include "api/render2d/VView.h"
#include "base/TickCount.h"
#include "imaging/Resize.h"
#include "ui/UiThread.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace v2drenderer {

// Update compares a subject's type with these two values to tell a changed parameter from a
// changed state. The value 2 of kCommandState serves twice: as the id of the notification and as
// the key under which the command itself is read.
constexpr int kParameterSubject = 12;
constexpr int kStateSubject = 13;
constexpr unsigned int kCommandState = 2;
constexpr unsigned int kFrameRate = corbant::kImage2DMeasuredRate;

// State ids of the segmentation tools that a segmenting view takes itself.
bool IsSegmentationState(unsigned int id)
{
    static constexpr unsigned int kSingles[] = {30101, 30103, 30111, 30112, 30120, 30125, 30147, 30148, 30190, 30191};
    // Both ends of a range belong to it, so the first pair matches 10912, 10913 and 10914.
    static constexpr unsigned int kRanges[][2] = {{10912, 10914}, {30114, 30117}, {30128, 30130},
                                                  {30132, 30134}, {30141, 30144}, {30151, 30154}};
    for (unsigned int single : kSingles)
        if (id == single)
            return true;
    for (const auto& range : kRanges)
        if (id >= range[0] && id <= range[1])
            return true;
    return false;
}

// The cine frame rate: between two frames of a playing cine, reported at once and then at
// most once a second; both clocks clear while no cine plays.
template <typename Clock>
void SaveFPSParam(IVLayoutManager* layout, CVView* view, IVParameter* viewParam, Clock& clock, int index)
{
    // A stopped cine empties the clock, so the pause before the next start is not taken for a
    // frame gap. The first frame after that just sets lastFrame; a rate needs two frames.
    if (layout == nullptr || view == nullptr || !layout->IsCinePlayingOfEntity(static_cast<IVRelationEntity*>(view))) {
        clock.lastFrame = 0;
        clock.lastReport = 0;
        return;
    }
    const unsigned long now = GetTickCount();
    // The rate comes from the gap between the last two frames, not from an average over the
    // second: frames 40 ms apart report 25. Unsigned subtraction keeps the gap right when the tick
    // count wraps round to zero.
    if (clock.lastFrame != 0 && (clock.lastReport == 0 || now - clock.lastReport > 999)) {
        float rate = CV2DRenderer::TimeToFSP(now - clock.lastFrame);
        if (viewParam != nullptr)
            viewParam->SetParam(CVParamIDGen::GenID(CString(), 0, kFrameRate, index), &rate, nullptr);
        clock.lastReport = now;
    }
    clock.lastFrame = now;
}

IVRelationManager* Relations()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

// The colour of one pixel of a segmented image, blue first.
inline void SegmentColour(int g, unsigned flags, bool inside, unsigned char* out)
{
    // The tint runs from 0.3 for black up to about 1.0 for white, so a marked pixel stays visible
    // on a black background: grey 0 gives e = 76.
    const double c = g * 0.7 / 255.0 + 0.3;
    const auto e = static_cast<unsigned char>(static_cast<int>(c * 255.0));
    unsigned char r = static_cast<unsigned char>(g), gr = r, b = r;
    // The first matching bit wins, in the order 0x08, 0x02, 0x01, 0x10. A pixel with 0x08 that
    // lies inside its region keeps its grey and ignores the other bits, so such a region shows as
    // a red outline.
    if (flags & 0x08) {
        if (!inside) {
            r = e;
            gr = b = 0;
        }
    } else if (flags & 0x02) {
        r = gr = 0;
        b = e;
    } else if (flags & 0x01) {
        r = b = 0;
        gr = e;
    } else if (flags & 0x10) {
        r = e;
        gr = b = static_cast<unsigned char>(static_cast<int>(c * 200.0));
    }
    out[0] = b;
    out[1] = gr;
    out[2] = r;
}

// Rotates a tight picture of w x h x channels by 90, 180 or 270 degrees clockwise.
std::vector<unsigned char> Rotate(const std::vector<unsigned char>& src, int w, int h, int channels, int angle,
                                  int& outW, int& outH)
{
    // A quarter turn swaps the sides. In a picture 3 wide and 2 high turned by 90, pixel (0,0)
    // moves to tx = 2 - 1 - 0 = 1, ty = 0, the top right corner of a picture 2 wide and 3 high.
    // Clockwise holds for rows stored top first; TurnPicture allows for its bottom-up rows. Any
    // other angle copies the picture unchanged.
    outW = (angle == 90 || angle == 270) ? h : w;
    outH = (angle == 90 || angle == 270) ? w : h;
    std::vector<unsigned char> out(static_cast<size_t>(outW) * outH * channels);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = src.data() + static_cast<size_t>(y) * w * channels;
        for (int x = 0; x < w; ++x) {
            int tx = x, ty = y;
            if (angle == 90) {
                tx = h - 1 - y;
                ty = x;
            } else if (angle == 180) {
                tx = w - 1 - x;
                ty = h - 1 - y;
            } else if (angle == 270) {
                tx = y;
                ty = w - 1 - x;
            }
            std::memcpy(out.data() + (static_cast<size_t>(ty) * outW + tx) * channels,
                        row + static_cast<size_t>(x) * channels, static_cast<size_t>(channels));
        }
    }
    return out;
}

} // namespace v2drenderer

CV2DRenderer::CV2DRenderer(unsigned int engineId, int threads) : CVSequenceRenderer(engineId, threads)
{
    // The monitor manager holds the calibration library of calibrated monitors.
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    HMODULE library = monitors != nullptr ? monitors->GetTotokuLib() : nullptr;
    if (library != nullptr)
        m_converter = reinterpret_cast<PFN_MISDELITOBMP>(::GetProcAddress(library, "MISDEliToBmp"));
    // PrepareRender asks for mode 3 before it chooses the calibrated path. Without the manager,
    // the library or the export, the mode is left alone here and pictures go through the window
    // table.
    if (m_converter != nullptr)
        m_calibrationMode = 3;
}

CV2DRenderer::~CV2DRenderer()
{
    CleanUp();
    Stop();
}

// Replacing the token releases the one strong reference to the old one, so work posted before this
// moment finds its weak pointer expired and does nothing. The base stops first, so work posted
// while it is stopping still carries the old token and is dropped as well.
int CV2DRenderer::Stop()
{
    const int result = CVSequenceRenderer::Stop();
    m_running = std::make_shared<const bool>(true);
    return result;
}

// Posted work captures plain pointers to the view, its parameter and the data model. The token is
// what keeps it from using them after Stop, so Stop has to come before those objects go away.
// Things the work needs from this renderer must be captured by value, because m_current may
// describe another job by then.
void CV2DRenderer::PostToUiThread(std::function<void()> work)
{
    std::weak_ptr<const bool> running = m_running;
    RunOnUiThread([running, work = std::move(work)]() {
        if (running.lock())
            work();
    });
}

// Turns a frame gap into frames per second: 40 ms gives 25. A gap of 0 ms, possible with a coarse
// tick count, gives 0 instead of a division by zero.
float CV2DRenderer::TimeToFSP(unsigned long milliseconds)
{
    return milliseconds == 0 ? 0.0F : 1000.0F / static_cast<float>(milliseconds);
}

// Hands over to the base's InitThread only if the relation manager knows data for this renderer;
// with no manager or no data the call does nothing.
void CV2DRenderer::InitThread()
{
    auto* relations = v2drenderer::Relations();
    if (relations != nullptr && relations->GetData(GetRelationID(), 0) != nullptr)
        CVMultiThreadedRenderer::InitThread();
}

// The entry is taken by value, so forcing these two fields changes the queued job and not the
// caller's copy. QueueImage passes through here too.
int CV2DRenderer::InsertQueue(_THREAD_QUEUE entry)
{
    entry.async = 0;
    entry.noRefine = 1;
    return CVSequenceRenderer::InsertQueue(entry);
}

// Looked up at each call rather than kept, and null when there is no relation manager, so callers
// check the result. The same holds for View.
IVParameter* CV2DRenderer::ViewParam()
{
    auto* relations = v2drenderer::Relations();
    return relations != nullptr ? relations->GetParamSet(GetRelationID(), 0) : nullptr;
}

CVView* CV2DRenderer::View()
{
    auto* relations = v2drenderer::Relations();
    return relations != nullptr ? relations->GetView(GetRelationID(), 0) : nullptr;
}

// Reads from the job's own parameter set, the duplicate QueueImage attached, whereas ViewParamGet
// asks the view's live parameter. Index 0 is used since the object stands for a single image. With
// no object the result is -1 and value stays untouched, which is why callers set a default first.
int CV2DRenderer::ImageParam(unsigned int id, void* value, void* extra)
{
    return m_current.object != nullptr
               ? m_current.object->GetParam(CVParamIDGen::GenID(CString(), 0, id, 0), value, extra)
               : -1;
}

// Asks about the image of the current job, so it is meaningful only while a job is being rendered.
// A result of -1 means there is no view parameter; callers here treat a negative result as
// failure, and for the image-to-view mapping anything but 2.
int CV2DRenderer::ViewParamGet(unsigned int id, void* value, void* extra)
{
    IVParameter* view = ViewParam();
    return view != nullptr ? view->GetParam(CVParamIDGen::GenID(CString(), 0, id, m_current.index), value, extra) : -1;
}

// Unlike ViewParamGet this takes the image index from the caller.
int CV2DRenderer::ViewParamSet(unsigned int id, void* value, int index)
{
    IVParameter* view = ViewParam();
    return view != nullptr ? view->SetParam(CVParamIDGen::GenID(CString(), 0, id, index), value, nullptr) : -1;
}

// The job carries a duplicate of the parameters, so the worker reads its settings from that object
// and not from the one the user goes on changing. Level 2 means full resolution: PrepareDisplay
// skips pixels at level 1 alone. A null parameter queues nothing and returns 0.
int CV2DRenderer::QueueImage(IVParameter* imageParam, int index, int pane, int cancelable, int synchronised)
{
    if (imageParam == nullptr)
        return 0;
    _THREAD_QUEUE entry;
    entry.index = index;
    entry.subIndex = pane;
    entry.level = 2;
    entry.aux1 = 2;
    entry.cancelable = cancelable;
    entry.keep = synchronised;
    entry.ordered = 1;
    entry.object = imageParam->Duplicate();
    return InsertQueue(entry);
}

// Returns 2 when the change was taken up and 0 when it was not for this renderer or could not be
// queued; the magic glass cases return their own result. The null checks at the top also cover
// ApplyStateCommand, which uses the view and its parameter without testing them again.
int CV2DRenderer::Update(CVSubject* subject, std::uint64_t packedId)
{
    IVParameter* viewParam = ViewParam();
    if (subject == nullptr || viewParam == nullptr || View() == nullptr)
        return 0;
    if (subject->GetSubjectType() == v2drenderer::kStateSubject)
        return ApplyStateCommand(subject, packedId);
    if (subject->GetSubjectType() != v2drenderer::kParameterSubject)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    const int index = CVParamIDGen::FetchParamIndex(packedId);
    int first = 0;
    viewParam->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFirstImage, 0), &first, nullptr);
    // A new image brings its pane in the id's view field. For other changes the pane is the
    // distance from the first image on display: image 7 with first image 4 is in pane 3.
    const int pane = id == corbant::kImage2DNewImage ? CVParamIDGen::FetchViewID(packedId) : index - first;
    auto* composite = dynamic_cast<CVParameter*>(viewParam);
    CVParameter* child = composite != nullptr ? composite->GetChildParam(index) : nullptr;
    // Does nothing when there is no child parameter or it is not a CVParam2D, so the scroll cases
    // may call it without checking child.
    auto restart = [child]() {
        if (auto* param2d = dynamic_cast<CVParam2D*>(child))
            param2d->ReStartTimer();
    };
    switch (id) {
    // These changes bring a different image or frame into the pane, so the raw image is prepared
    // first instead of queueing a job here. A scroll names its pane in the id, like a new image.
    case 0:
    case 1:
    case 2:
    case corbant::kView2DScroll:
    case corbant::kView2DReorder:
    case corbant::kView2DSyncedScroll:
    case corbant::kImage2DProgress:
    case corbant::kImage2DNextFrame:
    case corbant::kImage2DGoToFrame:
        PrepareRawImage(index, id == corbant::kView2DScroll ? CVParamIDGen::FetchViewID(packedId) : pane);
        restart();
        return 2;
    case 11:
    case corbant::kImage2DNewImage:
    case corbant::kImage2DRenderAgain:
    case corbant::kImage2DReady:
    case corbant::kImage2DFit:
    case corbant::kImage2DApplyState:
    case corbant::kImage2DFilterStrength:
    case corbant::kWindowDescription:
        // Without the image's own parameter there is nothing to duplicate into a job. The jobs of
        // this group are queued as not cancelable and with keep set.
        if (child == nullptr)
            return 0;
        restart();
        return QueueImage(child, index, pane, 0, 1) == 1 ? 2 : 0;
    case corbant::kImage2DZoom:
    case corbant::kImage2DPan:
    case corbant::kImage2DZoomTo:
    case corbant::kImage2DPanTo:
    case corbant::kImage2DZoomAndPan:
    case corbant::kImage2DTrueSize:
    case corbant::kImage2DFlip:
    case corbant::kImage2DRotation:
    case corbant::kWindowInvert:
    case corbant::kImage2DColourTable:
    case corbant::kImage2DColourTableOn:
    case corbant::kWindowWidth:
    case corbant::kWindowCentre:
    case corbant::kWindowWidthAndCentre:
    case corbant::kView2DShowOverlay:
    case corbant::kWindowUseVOI:
    case corbant::kImage2DSegmentation:
    case corbant::kView2DBasicSegmentEnable: {
        if (child == nullptr)
            return 0;
        // Refreshes the flag at once, because ApplyStateCommand uses it to decide whether
        // segmentation states go to the view. PrepareRender reads it again for each picture.
        if (id == corbant::kImage2DSegmentation || id == corbant::kView2DBasicSegmentEnable)
            viewParam->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DBasicSegmentEnable, index),
                                &m_segmentation, nullptr);
        restart();
        // A change made on one image may be cancelled in favour of a newer one (cancelable 1, keep
        // 0), which suits dragging. One that comes from synchronisation is queued with cancelable
        // 0 and its sync value as keep.
        const int synchronised = CVParamIDGen::FetchSync(packedId);
        return QueueImage(child, index, pane, synchronised != 0 ? 0 : 1, synchronised) == 1 ? 2 : 0;
    }
    case corbant::kView2DLastPageReached:
        CleanUp();
        return 2;
    case corbant::kGlassPosition:
    case corbant::kGlassSize:
    case corbant::kGlassMagnification:
        return CreateMagicGlassImg(index, pane);
    default:
        return 0;
    }
}

// Handles two kinds of state: segmentation tool states, which go straight to a segmenting view,
// and the command state, which becomes changes on the view parameter. Returns 2 if handled, else
// 0. Those changes may come back through Update as parameter notifications, so no picture is
// queued here.
int CV2DRenderer::ApplyStateCommand(CVSubject* subject, std::uint64_t packedId)
{
    IVParameter* viewParam = ViewParam();
    CVView* view = View();
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (id != v2drenderer::kCommandState) {
        if (m_segmentation != 0 && v2drenderer::IsSegmentationState(id)) {
            view->Update(subject, packedId);
            return 2;
        }
        return 0;
    }
    auto* states = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
    unsigned int command = 0;
    // The notification says just that a command was given; which one has to be read from the state
    // manager, and a result other than 2 means there is none to carry out.
    if (states == nullptr || states->GetParam(v2drenderer::kCommandState, &command, nullptr) != 2)
        return 0;
    // On a monitor that is not active, just these two commands are obeyed; the rest apply to the
    // active monitor.
    if (m_activeMonitor == 0 && command != corbant::kAction2DReset && command != corbant::kAction2DDropSelection3)
        return 0;
    // The change is wrapped: the carrier id tells whether it goes to all images or to the selected
    // ones, and the id of the setting to change travels in the extra argument.
    const unsigned int carrier =
        view->GetSyncAllFlag() != 0 ? corbant::kView2DApplyToAll : corbant::kView2DApplyToSelected;
    // The carrier must name an image (any one), or the view parameter refuses the change.
    auto set = [viewParam, carrier](unsigned int target, void* value) {
        viewParam->SetParam(CVParamIDGen::GenID(CString(), 0, carrier, 0), value, &target);
    };
    // For settings of the view itself: no carrier, and index -1 because no single image is meant.
    auto direct = [viewParam](unsigned int target, void* value) {
        viewParam->SetParam(CVParamIDGen::GenID(CString(), 0, target, -1), value, nullptr);
    };
    int one = 1;
    int zero = 0;
    double unit = 1.0;
    switch (command) {
    case corbant::kAction2DFlipOn:
        set(corbant::kImage2DFlip, &one);
        break;
    case corbant::kAction2DFlipOff:
        set(corbant::kImage2DFlip, &zero);
        break;
    case corbant::kAction2DRotate90:
    case corbant::kAction2DRotate180:
    case corbant::kAction2DRotate270: {
        // Relies on the three rotate ids following kAction2DFlipOff directly and in this order: a
        // difference of 1 gives 90, 2 gives 180 and 3 gives 270. Renumbering the ids would change
        // the angles.
        int angle = 90 * static_cast<int>(command - corbant::kAction2DFlipOff);
        set(corbant::kImage2DRotation, &angle);
        break;
    }
    case corbant::kAction2DInvert:
        set(corbant::kWindowInvert, nullptr);
        break;
    case corbant::kAction2DReset:
        viewParam->Reset(2);
        break;
    case corbant::kAction2DDropSelection1:
    case corbant::kAction2DDropSelection2:
    case corbant::kAction2DDropSelection3:
        // The order matters: everything is selected first, so that inverting the selection leaves
        // nothing selected whatever it was before.
        direct(corbant::kView2DSelectAll, &one);
        direct(corbant::kView2DInvertSelection, nullptr);
        direct(corbant::kView2DHideTexts, nullptr);
        view->ReDrawView(-1);
        break;
    case corbant::kAction2DFit:
        set(corbant::kImage2DFit, nullptr);
        break;
    case corbant::kAction2DFilterOn:
        set(corbant::kImage2DFilterStrength, &one);
        break;
    case corbant::kAction2DSharpen:
    case corbant::kAction2DAveraging: {
        // Type 5 is also the value ScaleMapped checks to keep linear scaling for a sharpened
        // picture. The type is set before the strength, so the change that switches the filter on
        // finds the right type in place.
        int type = command == corbant::kAction2DSharpen ? 5 : 1;
        set(corbant::kImage2DFilterType, &type);
        set(corbant::kImage2DFilterStrength, &one);
        break;
    }
    case corbant::kAction2DTrueSize:
        set(corbant::kImage2DTrueSize, &unit);
        break;
    case corbant::kAction2DZoomOne:
        set(corbant::kImage2DZoomTo, &unit);
        break;
    default:
        return 0;
    }
    return 2;
}

// Returns 0 for a level it does not handle and 1 for a job that is finished with, whether or not a
// picture came out of it.
int CV2DRenderer::Render()
{
    if (m_current.level > 2)
        return 0;
    if (!PrepareRender())
        return 1;
    // PrepareRender has already ruled out calibration for shape 2, so the first two cases cannot
    // both apply. The last one leaves the work to the base, with RenderOneSegment mapping one band
    // per call.
    if (m_presentationShape == 2)
        RenderColorData();
    else if (m_calibrated)
        MapCalibrated();
    else
        CVMultiThreadedRenderer::Render();
    // A pass stopped between bands leaves a partial picture: the view does not get it.
    if (IsCanceled()) {
        FreeBuffers();
        return 1;
    }
    // The stages after the mapping allocate large buffers and may throw. Catching here keeps the
    // exception inside this job, and FreeBuffers below still returns the pixels and empties the
    // buffers.
    try {
        ArrangeRendering();
    } catch (...) {
        ZeltoTraceEx(L"ArrangeRenderingWithException in CV2DRenderer E\n");
    }
    FreeBuffers();
    return 1;
}

// Also covers a cancelled pass, which ends before ArrangeRendering has given the raw pixels back.
// The number 0 keeps ReleaseRaw from writing its trace line.
void CV2DRenderer::FreeBuffers()
{
    if (m_rawLocked)
        ReleaseRaw(0);
    m_shutterMask.clear();
    // The mapping buffer keeps its memory for the next frame: a new one of this size each
    // frame is fresh pages the system zeroes and maps again.
    m_output.clear();
    // Needed for overlay kind 2 alone, so unlike m_output its memory is given back and not held
    // between frames.
    m_suppPal.clear();
    m_suppPal.shrink_to_fit();
}

// Lays the image's colour picture over the grey one. A colour pixel of all zeros counts as no
// colour and lets the grey show through. Returns false when the image has no such picture, and
// ArrangeRendering then falls back to one channel.
bool CV2DRenderer::RenderSuppPal()
{
    std::vector<unsigned char> palette(static_cast<size_t>(m_rawWidthPx) * m_rawHeightPx * 3, 0);
    if (ImageParam(corbant::kImage2DRGBBuffer, palette.data()) < 0)
        return false;
    m_suppPal.assign(palette.size(), 0);
    for (int r = m_display.top; r < m_display.bottom; ++r) {
        // The colour picture is stored top row first with red leading, while the output runs
        // bottom-up with blue leading. So output row 0 reads the last source row, and a colour of
        // (200, 0, 0) is written as (0, 0, 200).
        const int sourceRow = m_rawHeightPx - 1 - r;
        const unsigned char* colours = palette.data() + static_cast<size_t>(sourceRow) * m_rawWidthPx * 3;
        const unsigned char* grey = m_output.data() + static_cast<size_t>(r) * m_rawWidthPx;
        unsigned char* out = m_suppPal.data() + static_cast<size_t>(r) * m_rawWidthPx * 3;
        for (int x = m_display.left; x < m_display.right; ++x) {
            const unsigned char* c = colours + 3 * static_cast<size_t>(x);
            unsigned char* o = out + 3 * static_cast<size_t>(x);
            if (c[0] != 0 || c[1] != 0 || c[2] != 0) {
                o[0] = c[2];
                o[1] = c[1];
                o[2] = c[0];
            } else {
                o[0] = o[1] = o[2] = grey[x];
            }
        }
    }
    return true;
}

// Gives the borrowed pixels back and forgets the pointer, so that later code cannot read them. The
// number tells in the trace which exit was taken; 0 stays silent.
void CV2DRenderer::ReleaseRaw(int number)
{
    ViewParamSet(corbant::kImage2DPixelsRelease, nullptr, m_current.index);
    m_rawLocked = false;
    m_raw = nullptr;
    if (number > 0)
        ZeltoTraceEx(L"[CV2DRenderer::PrepareRenderer] UnLock - MV_IMAGE_POINTER_RELEASE %d ParamID[%d]\n", number,
                     m_current.index);
}

// Collects everything the mapping needs and sizes m_output. Render leaves at once when this
// returns false, without calling FreeBuffers, so each early return after the lock must call
// ReleaseRaw itself.
bool CV2DRenderer::PrepareRender()
{
    auto* relations = v2drenderer::Relations();
    IVData* data = relations != nullptr ? relations->GetData(GetRelationID(), 0) : nullptr;
    if (data == nullptr || m_current.object == nullptr)
        return false;
    // A data unit must know the image; other data objects carry no instance records.
    CVDataUnit* unit = dynamic_cast<CVDataUnit*>(data);
    CVDataInstanceInfo* instance = unit != nullptr && m_current.index >= 0
                                       ? unit->GetInstanceInfo(static_cast<unsigned int>(m_current.index))
                                       : nullptr;
    if (unit != nullptr && instance == nullptr)
        return false;
    int error = 0;
    ImageParam(corbant::kImage2DReady, &error);
    // An image that failed to load still has to reach the view: an info holding just the image
    // index, with no bitmap, replaces whatever the pane showed before. For an encapsulated PDF the
    // elapsed-time mark is set first, as SetDisplayInfo does after a normal picture.
    if (error != 0) {
        const int pane = m_current.subIndex;
        const int index = m_current.index;
        const bool pdf = instance != nullptr && instance->IsEncapsulatedPDF() != 0;
        CVView* view = View();
        IVParameter* viewParam = ViewParam();
        PostToUiThread([view, viewParam, pane, index, pdf]() {
            if (pdf && viewParam != nullptr) {
                std::uint64_t id = CVParamIDGen::GenID(CString(), 0, corbant::kView2DStoreElapsedTime, index);
                CVParamIDGen::SetViewID(id, pane);
                viewParam->SetParam(id, nullptr, nullptr);
            }
            if (view != nullptr) {
                _DISPLAY_INFO failed;
                failed.image = index;
                view->SetDibInfo(pane, failed);
                view->ReDrawView(pane);
            }
        });
        ZeltoTraceEx(L"SAfe Exception : Try to make 2D Image with error image\n");
        return false;
    }
    _RAW_IMAGE_INFO raw;
    // From here to ArrangeRendering the pixels are on loan. The flag is set only after the lock
    // succeeds, so nothing is released that was not obtained.
    if (ViewParamGet(corbant::kImage2DPixelsLock, &raw) < 0)
        return false;
    m_rawLocked = true;
    ZeltoTraceEx(L"[CV2DRenderer::PrepareRenderer] Lock - MV_IMAGE_POINTER_GET ParamID[%d]\n", m_current.index);
    // One or two bytes a pixel are grey values and three are colour; the mapping code has no case
    // for other widths.
    if (raw.pixels == nullptr || raw.width <= 0 || raw.height <= 0 || raw.bytesPerPixel < 1 || raw.bytesPerPixel > 3) {
        ZeltoTraceEx(L"Safe Exception : Can't allocate memory for 2D Image.\n");
        ReleaseRaw(1);
        return false;
    }
    m_raw = static_cast<const unsigned char*>(raw.pixels);
    m_bytesPerPixel = raw.bytesPerPixel;
    m_rawWidth = raw.width;
    m_rawHeight = raw.height;
    m_rawWidthPx = raw.width;
    m_rawHeightPx = raw.height;
    m_presentationShape = 0;
    // The default is set before each read like this one, so an image without the setting does not
    // inherit the value of the previous job.
    ImageParam(corbant::kWindowPresentationShape, &m_presentationShape);
    m_segmentation = 0;
    ViewParamGet(corbant::kView2DBasicSegmentEnable, &m_segmentation);
    // The segmented path reads grey pixels of one or two bytes, so the flag is dropped for colour
    // images.
    if (m_bytesPerPixel > 2)
        m_segmentation = 0;
    m_bottomUpBGR = 0;
    ImageParam(corbant::kImage2DColourRowOrder, &m_bottomUpBGR);
    // The converter is handed 16-bit grey values and writes no segmentation tints, hence the
    // two-byte and no-segmentation conditions.
    m_calibrated = m_calibrationMode == 3 && m_bytesPerPixel == 2 && m_segmentation == 0 && m_presentationShape != 2;
    m_outputBytes = (m_segmentation != 0 || m_bytesPerPixel == 3 || m_calibrated) ? 3 : 1;
    m_overlayKind = 0;
    ImageParam(corbant::kImage2DStateOverlay, &m_overlayKind);
    if (m_overlayKind == 2 || m_overlayKind == 3) {
        int shown = 1;
        ViewParamGet(corbant::kView2DShowOverlay, &shown);
        if (shown == 0)
            m_overlayKind = 0;
    }
    // Taken before overlay kind 2 raises the final width to 3 bytes. The mapping of a grey image
    // still writes one byte a pixel into m_output, and RenderSuppPal builds the colour version in
    // a buffer of its own.
    const int mappedBytes = m_outputBytes;
    if (m_overlayKind == 2)
        m_outputBytes = 3;
    // Has to follow the choice of m_outputBytes, because half resolution is used for one-byte
    // output only, and to precede the calibrated size below, which is worked out from the display
    // rectangle, zoom and aspect.
    PrepareDisplay();
    if (m_segmentation != 0) {
        _BYTE_MASK_INFO mask;
        ZeltoTraceEx(L"################\t\t2DRender::LOCK BYTEMASK (%d)\n", m_current.index);
        // The mask is lent with its width and height.
        int dims[2] = {0, 0};
        // Borrowed just to check that a mask exists and fits, then returned; each band borrows it
        // again in RenderOneSegment.
        ViewParamGet(corbant::kImage2DByteMask, &mask.mask, dims);
        mask.size = dims[0] * dims[1];
        if (mask.mask == nullptr) {
            ReleaseRaw(6);
            return false;
        }
        ViewParamSet(corbant::kImage2DByteMaskRelease, nullptr, m_current.index);
        // The mapping indexes the mask with raw pixel positions, so a mask of another size would
        // be read at the wrong places or past its end.
        if (mask.size != m_rawWidthPx * m_rawHeightPx) {
            ZeltoTraceEx(L"################\t\t2DRender::UnLOCK BYTEMASK (%d)\n", m_current.index);
            ReleaseRaw(7);
            return false;
        }
    }
    if (m_calibrated) {
        // The width is cut to a multiple of 4: 150 columns at zoom 1.5 give 225, then 224.
        // ArrangeRendering works out the same size again and drops a calibrated picture that
        // differs, so the two formulas must be changed together.
        m_calibratedWidth = static_cast<int>((m_display.right - m_display.left) * m_zoom + 0.5) / 4 * 4;
        m_calibratedHeight = static_cast<int>((m_display.bottom - m_display.top) * m_zoom * m_aspect[1] + 0.5);
        if (m_calibratedWidth <= 0 || m_calibratedHeight <= 0) {
            ZeltoTraceEx(L"Safe Exception : Can't alllocate memory for 2D Renderer image. D - m_pImageBuffer NULL\n");
            ReleaseRaw(5);
            return false;
        }
        m_output.assign(static_cast<size_t>(m_calibratedWidth) * m_calibratedHeight * 3, 0);
    } else {
        // Sized for the whole raw image even when a part is displayed, so a row starts at r *
        // m_rawWidthPx. Pixels that no pass writes stay black.
        m_output.assign(static_cast<size_t>(m_rawWidthPx) * m_rawHeightPx * mappedBytes, 0);
    }
    PrepareStages();
    return true;
}

// At level 1 with one-byte output every second pixel and row is taken. The rectangle is halved and
// the zoom doubled, so the size on screen stays the same: 512 columns at zoom 1 become 256 at zoom
// 2.
void CV2DRenderer::PrepareDisplay()
{
    m_step = (m_current.level == 1 && m_outputBytes == 1) ? 2 : 1;
    RECT area = {0, 0, m_rawWidthPx, m_rawHeightPx};
    ImageParam(corbant::kImage2DDisplayArea, &area);
    // The display rectangle never reaches past the image, so no row or column past it is read.
    area.left = std::clamp<LONG>(area.left, 0, m_rawWidthPx);
    // Clamping against the left edge just settled keeps the rectangle from having a negative
    // width; at worst it is empty, and ArrangeRendering then stops. The left edge must come first,
    // since std::clamp needs its lower bound not to exceed the upper one.
    area.right = std::clamp<LONG>(area.right, area.left, m_rawWidthPx);
    area.top = std::clamp<LONG>(area.top, 0, m_rawHeightPx);
    area.bottom = std::clamp<LONG>(area.bottom, area.top, m_rawHeightPx);
    m_display = {area.left / m_step, area.top / m_step, area.right / m_step, area.bottom / m_step};
    m_zoom = 1.0;
    ImageParam(corbant::kImage2DZoom, &m_zoom);
    m_zoom *= m_step;
    double aspect[2] = {1.0, 1.0};
    ImageParam(corbant::kImage2DAspect, aspect);
    // One zero factor makes the pair unusable, so both fall back to 1; otherwise a height
    // multiplied by it would collapse to nothing.
    if (aspect[0] == 0.0 || aspect[1] == 0.0)
        aspect[0] = aspect[1] = 1.0;
    m_aspect[0] = aspect[0];
    m_aspect[1] = aspect[1];
    ImageParam(corbant::kImage2DPixelSpacing, m_spacing);
    m_pan = {0, 0};
    ImageParam(corbant::kImage2DPan, &m_pan);
}

// Reads the settings of the mapping and of the later stages into members before any band runs. The
// bands then read these members and write their own rows of m_output, so they need no locking
// among themselves for this data.
void CV2DRenderer::PrepareStages()
{
    m_tableSize = 0;
    m_tableStart = 0;
    m_windowTable = nullptr;
    // The table covers raw values from m_tableStart to m_tableStart + m_tableSize - 1. A negative
    // start is also what tells the mapping to read 16-bit pixels as signed.
    ImageParam(corbant::kWindowTableSize, &m_tableSize, &m_tableStart);
    unsigned char* table = nullptr;
    ImageParam(corbant::kWindowTableAddress, &table);
    m_windowTable = table;
    m_padding = 0;
    ImageParam(corbant::kWindowPadding, &m_padding);
    ImageParam(corbant::kWindowPaddingValue, &m_paddingValue, &m_paddingLimit);
    int shutter = 0;
    ImageParam(corbant::kImage2DHasShutterMask, &shutter);
    m_shutterMask.clear();
    if (shutter != 0) {
        // One byte for each raw pixel, in the raw row order. An empty vector means no shutter, and
        // the mapping tests exactly that.
        m_shutterMask.assign(static_cast<size_t>(m_rawWidthPx) * m_rawHeightPx, 0);
        ImageParam(corbant::kImage2DShutterMask, m_shutterMask.data());
        ImageParam(corbant::kImage2DShutterGrey, &m_shutterValue);
    }
    m_rotation = 0;
    m_flip = 0;
    ImageParam(corbant::kImage2DRotation, &m_rotation);
    ImageParam(corbant::kImage2DFlip, &m_flip);
    m_filterType = 0;
    m_filterStrength = 0;
    ImageParam(corbant::kImage2DFilterType, &m_filterType);
    ImageParam(corbant::kImage2DFilterStrength, &m_filterStrength);
    // A strength set on the image takes precedence; GetFilterInfo is consulted when there is none.
    if (m_filterStrength == 0)
        GetFilterInfo();
    m_pseudo = 0;
    ImageParam(corbant::kImage2DColourTableOn, &m_pseudo);
    if (m_pseudo != 0) {
        m_palette.assign(corbant::kColourTableBytes, 0);
        ImageParam(corbant::kImage2DColourTable, m_palette.data());
    }
}

// Maps one of count horizontal bands of the display rectangle. The return value is 1 in every
// case, including an empty band and a cancelled pass; Render finds out about cancelling by asking
// IsCanceled itself.
int CV2DRenderer::RenderOneSegment(int segment, int count)
{
    if (m_raw == nullptr || count < 1)
        return 1;
    const int rows = m_display.bottom - m_display.top;
    // Adding 1 makes the bands cover the remainder of the division: 10 rows in 4 bands give 3, 3,
    // 3 and 1 rows. With few rows the last bands may start past the end and return: 4 rows in 4
    // bands fill just the first two.
    const int band = rows / count + 1;
    const int first = segment * band + m_display.top;
    const int end = std::min(first + band, std::min<int>(m_display.bottom, m_rawHeightPx / m_step));
    if (first >= end)
        return 1;
    // Long passes stop at the next band when a newer request or a stop arrives.
    if (IsCanceled())
        return 1;
    if (m_segmentation != 0) {
        _BYTE_MASK_INFO mask;
        ZeltoTraceEx(L"################\t\t2DRender::LOCK BYTEMASK\n");
        int dims[2] = {0, 0};
        ViewParamGet(corbant::kImage2DByteMask, &mask.mask, dims);
        mask.size = dims[0] * dims[1];
        // Checked again because the mask was given back after PrepareRender and may have changed
        // since. If it no longer fits, the band stays black.
        if (mask.mask != nullptr && mask.size == m_rawWidthPx * m_rawHeightPx)
            MapSegmentedRows(first, end, mask.mask);
        else
            ZeltoTraceEx(L"################\t\t2DRender::UNLOCK BYTEMASK\n");
        // The release goes with the lock, so a mask that was obtained but did not fit is returned
        // too.
        if (mask.mask != nullptr)
            ViewParamSet(corbant::kImage2DByteMaskRelease, nullptr, m_current.index);
        return 1;
    }
    MapPlainRows(first, end);
    return 1;
}

// Turns grey values into one byte a pixel through the window table. A shuttered pixel takes the
// shutter grey, then padding becomes black, and only what remains is looked up in the table.
void CV2DRenderer::MapPlainRows(int first, int end)
{
    const bool wide = m_bytesPerPixel == 2;
    // A table that starts below zero belongs to signed data: the word 0xFFFF then means -1,
    // otherwise 65535.
    const bool signedRaw = m_tableStart < 0;
    const int last = m_tableSize - 1;
    const unsigned char* shutter = m_shutterMask.empty() ? nullptr : m_shutterMask.data();
    const bool plain = shutter == nullptr && m_padding == 0 && m_windowTable != nullptr && last >= 0;
    for (int r = first; r < end; ++r) {
        // Output rows run bottom-up while raw rows run top-down. With 512 rows and step 2, r = 0
        // reads row 511 and r = 255 reads row 1. The source row falls as r grows, so the first
        // negative one ends the band.
        const int sourceRow = m_rawHeightPx - 1 - r * m_step;
        if (sourceRow < 0)
            break;
        const size_t rowStart = static_cast<size_t>(sourceRow) * m_rawWidthPx;
        // The row length stays the full raw width even at step 2, where just the left half is
        // filled. ScaleMapped counts on the same length.
        unsigned char* out = m_output.data() + static_cast<size_t>(r) * m_rawWidthPx;
        if (plain) {
            // The usual row: no shutter, no padding, a table; one lookup a pixel.
            const unsigned char* table = m_windowTable;
            const int start = m_tableStart;
            if (wide) {
                const auto* words = reinterpret_cast<const std::uint16_t*>(m_raw) + rowStart;
                for (int x = m_display.left; x < m_display.right; ++x) {
                    const std::uint16_t word = words[static_cast<size_t>(x) * m_step];
                    const int value = signedRaw ? static_cast<std::int16_t>(word) : word;
                    // Values outside the table take its nearest end. With start -1024 and 4096
                    // entries, -2000 gives entry 0 and 3500, which would be entry 4524, gives
                    // entry 4095.
                    out[x] = table[std::clamp(value - start, 0, last)];
                }
            } else {
                const unsigned char* bytes = m_raw + rowStart;
                for (int x = m_display.left; x < m_display.right; ++x)
                    out[x] = table[std::clamp(bytes[static_cast<size_t>(x) * m_step] - start, 0, last)];
            }
            continue;
        }
        for (int x = m_display.left; x < m_display.right; ++x) {
            const size_t source = rowStart + static_cast<size_t>(x) * m_step;
            if (shutter != nullptr && shutter[source] != 0) {
                out[x] = static_cast<unsigned char>(m_shutterValue);
                continue;
            }
            int value;
            if (wide) {
                std::uint16_t word;
                std::memcpy(&word, m_raw + 2 * source, 2);
                value = signedRaw ? static_cast<std::int16_t>(word) : word;
            } else {
                value = m_raw[source];
            }
            // Both limits belong to the padding range. The pixel is set to black before the table
            // is consulted, so its shade does not depend on the window.
            if (m_padding != 0 && value >= m_paddingValue && value <= m_paddingLimit) {
                out[x] = 0;
                continue;
            }
            out[x] =
                m_windowTable != nullptr && last >= 0 ? m_windowTable[std::clamp(value - m_tableStart, 0, last)] : 0;
        }
    }
}

// Works like MapPlainRows up to the grey value, then tints it by the mask into three bytes a
// pixel. The mask has the raw image's row order, so one index serves both.
void CV2DRenderer::MapSegmentedRows(int first, int end, const unsigned char* mask)
{
    const bool wide = m_bytesPerPixel == 2;
    const bool signedRaw = m_tableStart < 0;
    const int last = m_tableSize - 1;
    const unsigned char* shutter = m_shutterMask.empty() ? nullptr : m_shutterMask.data();
    // Positions outside the image count as unmarked. A region touching the image border therefore
    // gets its outline there as well.
    auto has8 = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < m_rawWidthPx && y < m_rawHeightPx &&
               (mask[static_cast<size_t>(y) * m_rawWidthPx + x] & 0x08) != 0;
    };
    for (int r = first; r < end; ++r) {
        const int sy = m_rawHeightPx - 1 - r * m_step;
        if (sy < 0)
            break;
        unsigned char* out = m_output.data() + static_cast<size_t>(r) * m_rawWidthPx * 3;
        for (int x = m_display.left; x < m_display.right; ++x) {
            const int sx = x * m_step;
            const size_t source = static_cast<size_t>(sy) * m_rawWidthPx + sx;
            int g;
            if (shutter != nullptr && shutter[source] != 0) {
                g = m_shutterValue;
            } else {
                int value;
                if (wide) {
                    std::uint16_t word;
                    std::memcpy(&word, m_raw + 2 * source, 2);
                    value = signedRaw ? static_cast<std::int16_t>(word) : word;
                } else {
                    value = m_raw[source];
                }
                g = m_windowTable != nullptr && last >= 0 ? m_windowTable[std::clamp(value - m_tableStart, 0, last)]
                                                          : 0;
            }
            const unsigned flags = mask[source];
            // A pixel is inside when it and its four direct neighbours carry 0x08. Of a marked
            // block of 5 by 5, the outer 16 pixels are coloured and the 9 in the middle keep their
            // grey.
            const bool inside =
                (flags & 0x08) && has8(sx - 1, sy) && has8(sx + 1, sy) && has8(sx, sy - 1) && has8(sx, sy + 1);
            v2drenderer::SegmentColour(g, flags, inside, out + 3 * static_cast<size_t>(x));
        }
    }
}

// Cuts the region out of a one-byte mask and scales it to the given size. An empty mask, an empty
// region or a failed scaling all give an empty vector, which the caller takes as nothing to cover.
std::vector<unsigned char> CV2DRenderer::ScaleMaskRegion(const std::vector<unsigned char>& mask, int maskWidth,
                                                         const RECT& region, int width, int height)
{
    std::vector<unsigned char> scaled;
    const int columns = region.right - region.left;
    const int rows = region.bottom - region.top;
    if (mask.empty() || columns <= 0 || rows <= 0 || width <= 0 || height <= 0)
        return scaled;
    std::vector<unsigned char> part(static_cast<size_t>(columns) * rows);
    for (int r = 0; r < rows; ++r)
        std::memcpy(part.data() + static_cast<size_t>(rows - 1 - r) * columns,
                    mask.data() + static_cast<size_t>(region.top + r) * maskWidth + region.left,
                    static_cast<size_t>(columns));
    scaled.assign(static_cast<size_t>(width) * height, 0);
    if (!imaging::ResizeCubic8u(part.data(), columns, rows, columns, scaled.data(), width, height, width, 1))
        scaled.clear();
    return scaled;
}

// The converter applies the window table and the scaling in a single call, writing three bytes a
// pixel straight into m_output at the size PrepareRender chose. ArrangeRendering therefore skips
// its own scaling for such a picture.
bool CV2DRenderer::MapCalibrated()
{
    if (m_converter == nullptr || m_raw == nullptr)
        return false;
    const RECT display = m_display;
    if (m_converter(reinterpret_cast<const unsigned short*>(m_raw), m_output.data(), m_rawWidthPx, m_rawHeightPx,
                    &display, m_calibratedWidth, m_calibratedHeight, m_windowTable, m_tableStart, m_tableSize) == 0)
        return false;
    // The converter is not given the shutter, so the mask is scaled to the converted size and
    // painted over afterwards. Cubic scaling yields values in between at the edges, and any value
    // above zero counts as covered.
    const std::vector<unsigned char> shutter =
        ScaleMaskRegion(m_shutterMask, m_rawWidthPx, m_display, m_calibratedWidth, m_calibratedHeight);
    for (size_t i = 0; i < shutter.size(); ++i)
        if (shutter[i] != 0)
            std::memset(m_output.data() + 3 * i, m_shutterValue, 3);
    return true;
}

// Maps a three-byte colour image, sending each channel through the window table if there is one.
// The whole image is done, not just the display rectangle, in one go and without bands.
void CV2DRenderer::RenderColorData()
{
    const int last = m_tableSize - 1;
    for (int r = 0; r < m_rawHeightPx; ++r) {
        // The output is bottom-up with blue first. An image already stored that way is read
        // straight through; otherwise rows are taken from the end and channels reversed, so out[0]
        // comes from in[2].
        const int sourceRow = m_bottomUpBGR != 0 ? r : m_rawHeightPx - 1 - r;
        const unsigned char* in = m_raw + static_cast<size_t>(sourceRow) * m_rawWidthPx * 3;
        unsigned char* out = m_output.data() + static_cast<size_t>(r) * m_rawWidthPx * 3;
        for (int x = 0; x < m_rawWidthPx; ++x, in += 3, out += 3) {
            for (int c = 0; c < 3; ++c) {
                const int channel = m_bottomUpBGR != 0 ? c : 2 - c;
                const int v = in[channel];
                out[c] = m_windowTable != nullptr && last >= 0 ? m_windowTable[std::clamp(v, 0, last)]
                                                               : static_cast<unsigned char>(v);
            }
        }
    }
}

// Mirrors first and turns afterwards; the other order would give a different picture for a quarter
// turn. Width and height are updated for the caller when the picture is turned.
void CV2DRenderer::TurnPicture(std::vector<unsigned char>& pixels, int& width, int& height, int channels, int flip,
                               int rotation)
{
    if (flip != 0) {
        for (int y = 0; y < height; ++y) {
            unsigned char* line = pixels.data() + static_cast<size_t>(y) * width * channels;
            for (int l = 0, r = width - 1; l < r; ++l, --r)
                std::swap_ranges(line + l * channels, line + (l + 1) * channels, line + r * channels);
        }
    }
    if (rotation != 90 && rotation != 180 && rotation != 270)
        return;
    // Bitmap rows run bottom-up, so a clockwise turn of the picture is a counter-clockwise
    // turn of the buffer.
    const int bufferAngle = rotation == 180 ? 180 : 360 - rotation;
    int w = 0, h = 0;
    auto turned = v2drenderer::Rotate(pixels, width, height, channels, bufferAngle, w, h);
    // Cutting to a multiple of 4 drops up to three columns: a turned width of 601 becomes 600. A
    // width below 4 becomes 0, which the caller checks before it makes a bitmap.
    const int newWidth = w / 4 * 4;
    pixels.assign(static_cast<size_t>(newWidth) * h * channels, 0);
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * newWidth * channels,
                    turned.data() + static_cast<size_t>(y) * w * channels, static_cast<size_t>(newWidth) * channels);
    width = newWidth;
    height = h;
}

bool CV2DRenderer::ScaleMapped(const unsigned char* mapped, int columns, int rows, int width, int height, int channels,
                               unsigned char* out, int outStride)
{
    // The mapped rows are bottom-up, and so are the display rectangle's: its top is the first
    // mapped row of the region counted from the image's bottom edge.
    const unsigned char* region =
        mapped + (static_cast<size_t>(std::max<LONG>(m_display.top, 0)) * m_rawWidthPx + m_display.left) * channels;
    // Scaled by the zoom itself; the bitmap's width, a multiple of 4, then cuts the last
    // columns instead of squeezing the picture.
    const int fullWidth =
        m_frame.exact ? std::max(width, m_frame.width) : std::max(width, static_cast<int>(columns * m_zoom + 0.5));
    // Super-sampling when the picture shrinks on both axes, unless sharpening asks for linear.
    const bool shrink =
        static_cast<double>(fullWidth) / (columns + 1) < 1.0 && static_cast<double>(height) / (rows + 1) < 1.0;
    const bool super = shrink && !(m_filterType == 5 && m_filterStrength != 0);
    // Carries the fractional scale and offset found by FramePicture, so the placed resizers can
    // start the picture between two pixels. They are used for an exact frame alone; the other
    // resizers work from the sizes.
    imaging::Placement placement;
    placement.scaleX = m_frame.scaleX;
    placement.offsetX = m_frame.offsetX;
    placement.scaleY = m_frame.scaleY;
    placement.offsetY = m_frame.offsetY;
    const int stride = m_rawWidthPx * channels;
    auto resize = [&](unsigned char* target, int targetStride) {
        if (m_frame.exact)
            return super ? imaging::ResizeSuperPlaced8u(region, columns, rows, stride, target, fullWidth, height,
                                                        targetStride, channels, placement)
                         : imaging::ResizeLinearPlaced8u(region, columns, rows, stride, target, fullWidth, height,
                                                         targetStride, channels, placement);
        return super ? imaging::ResizeSuper8u(region, columns, rows, stride, target, fullWidth, height, targetStride,
                                              channels)
                     : imaging::ResizeLinear8u(region, columns, rows, stride, target, fullWidth, height, targetStride,
                                               channels);
    };
    // An exact frame ends up here, since its bitmap width is rounded up and nothing has to be cut.
    // Otherwise, with 101 columns at zoom 1, the full width is 101 and the bitmap 100, so the
    // picture goes through a temporary buffer and loses its last column.
    if (fullWidth == width)
        return resize(out, outStride);
    const int fullStride = fullWidth * channels;
    std::vector<unsigned char> full(static_cast<size_t>(fullWidth) * height * channels);
    if (!resize(full.data(), fullStride))
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    for (int y = 0; y < height; ++y)
        std::memcpy(out + static_cast<size_t>(y) * outStride, full.data() + static_cast<size_t>(y) * fullStride,
                    rowBytes);
    return true;
}

void CV2DRenderer::FilterPicture(std::vector<unsigned char>& scaled, int width, int height, int channels)
{
    std::vector<unsigned char> filtered(scaled.size(), 0);
    unsigned char* out = filtered.data();
    int filterChannels = channels;
    CVImageFilter filter;
    // The filter may change the channel count and the output pointer. Its result is used only if
    // it reports 1 and still points into our buffer; in any other case the picture stays
    // unfiltered.
    if (filter.ApplyImageFilter(scaled.data(), filterChannels, CSize(width, height), out, m_filterType,
                                m_filterStrength) != 1 ||
        out != filtered.data())
        return;
    if (filterChannels == channels) {
        scaled.swap(filtered);
        return;
    }
    // A one-channel result in a colour bitmap: the grey spread over the three.
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
        scaled[3 * i] = scaled[3 * i + 1] = scaled[3 * i + 2] = filtered[i];
}

// Makes the final bitmap from the mapped pixels: overlay, scaling, turning, filtering, then
// SetDisplayInfo. Returns 0 when no picture can be made, and the view then keeps what it has.
int CV2DRenderer::ArrangeRendering()
{
    // The mapping is finished, so the pixels go back before the slower stages. Clearing the flag
    // keeps FreeBuffers from releasing them a second time; m_raw must not be read from here on.
    if (m_rawLocked) {
        ViewParamSet(corbant::kImage2DPixelsRelease, nullptr, m_current.index);
        m_rawLocked = false;
        ZeltoTraceEx(L"CV2DRenderer::ArrangeRendering] Unlock MV_IMAGE_POINTER_RELEASE ParamID[%d]\n", m_current.index);
    }
    // The pointer is taken before ApplyOverlay, which therefore has to work in place: if m_output
    // were resized there, this pointer would dangle.
    const unsigned char* mapped = m_output.data();
    if (m_overlayKind == 3)
        ApplyOverlay();
    if (m_overlayKind == 2 && !m_calibrated) {
        if (RenderSuppPal())
            mapped = m_suppPal.data();
        else
            m_outputBytes = 1; // no palette image: the grey picture alone
    }
    const int columns = m_display.right - m_display.left;
    const int rows = m_display.bottom - m_display.top;
    m_frame = PictureFrame{};
    // FramePicture maps two opposite corners and takes their distances as width and height, which
    // holds for an upright picture. A turned or mirrored one is sized by the zoom, a calibrated
    // one by the converter.
    const bool upright = m_flip == 0 && m_rotation != 90 && m_rotation != 180 && m_rotation != 270;
    if (upright && !m_calibrated && columns > 0 && rows > 0)
        m_frame.exact = FramePicture(columns, rows, m_frame);
    // Framed by the mapping, the bitmap's width is rounded up to a multiple of 4 and its columns
    // past the picture's right edge are black, so that the image's last columns show.
    int width = m_frame.exact ? (m_frame.width + 3) / 4 * 4 : static_cast<int>(columns * m_zoom + 0.5) / 4 * 4;
    // The vertical aspect stretches the height alone, with the width as reference: 512 rows at
    // zoom 1 and aspect 1.2 give 614. Rows need no rounding to 4, because a bitmap pads its rows
    // to four bytes and not its columns.
    int height = m_frame.exact ? m_frame.height : static_cast<int>(rows * m_zoom * m_aspect[1] + 0.5);
    if (columns <= 0 || rows <= 0 || width <= 0 || height <= 0)
        return 0;
    const int channels = m_outputBytes;
    // For a frame 501 wide in a bitmap of 504, this blackens the last three columns, which the
    // resizer may have filled. Running before TurnPicture is harmless, since an exact frame is not
    // turned.
    auto blankPastPicture = [&](unsigned char* pixels, int stride) {
        if (!m_frame.exact || width <= m_frame.width)
            return;
        const size_t from = static_cast<size_t>(m_frame.width) * channels;
        for (int y = 0; y < height; ++y)
            std::memset(pixels + static_cast<size_t>(y) * stride + from, 0,
                        static_cast<size_t>(width) * channels - from);
    };
    // A picture neither turned, filtered nor calibrated is scaled straight into the bitmap,
    // whose rows are the scaled rows (width is a multiple of 4, so no row padding).
    const bool direct = !m_calibrated && m_flip == 0 && m_filterStrength == 0 && m_rotation != 90 &&
                        m_rotation != 180 && m_rotation != 270;
    std::unique_ptr<CVDib> dib;
    if (direct) {
        dib = std::make_unique<CVDib>(CSize(width, height), channels == 3 ? 24 : 8);
        if (dib->GetBitCount() < 0 || dib->GetBMPImage() == nullptr) {
            ZeltoTraceEx(L"[CV2DRenderer::ArrangeRender] DIB Create Failed. Exception!!!");
            return 0;
        }
        if (!ScaleMapped(mapped, columns, rows, width, height, channels, dib->GetBMPImage(), dib->Bpl()))
            return 0;
        blankPastPicture(dib->GetBMPImage(), dib->Bpl());
    } else {
        std::vector<unsigned char> scaled(static_cast<size_t>(width) * height * channels);
        if (m_calibrated) {
            // The converter scaled the picture already.
            if (width != m_calibratedWidth || height != m_calibratedHeight || m_output.size() != scaled.size())
                return 0;
            scaled = m_output;
        } else if (!ScaleMapped(mapped, columns, rows, width, height, channels, scaled.data(), width * channels)) {
            return 0;
        }
        blankPastPicture(scaled.data(), width * channels);
        TurnPicture(scaled, width, height, channels, m_flip, m_rotation);
        if (width <= 0 || height <= 0)
            return 0;
        // Filtering comes after scaling and turning, so it works on the pixels that are shown.
        if (m_filterStrength != 0)
            FilterPicture(scaled, width, height, channels);
        dib = std::make_unique<CVDib>(CSize(width, height), channels == 3 ? 24 : 8);
        if (dib->GetBitCount() < 0) {
            ZeltoTraceEx(L"[CV2DRenderer::ArrangeRender] DIB Create Failed. Exception!!!");
            return 0;
        }
        const int stride = dib->Bpl();
        for (int y = 0; y < height; ++y)
            std::memcpy(dib->GetBMPImage() + static_cast<size_t>(y) * stride,
                        scaled.data() + static_cast<size_t>(y) * width * channels,
                        static_cast<size_t>(width) * channels);
    }
    const bool turned = m_rotation == 90 || m_rotation == 270;
    // This is the size of the whole image on screen, not of the displayed part. The aspect belongs
    // to the image's height, which becomes the width after a quarter turn: 512 by 256 at aspect 1
    // and zoom 2, turned by 90, is shown as 512 by 1024.
    int shownW = turned ? static_cast<int>(m_rawHeightPx * m_aspect[1] + 0.5) : m_rawWidthPx;
    int shownH = turned ? m_rawWidthPx : static_cast<int>(m_aspect[1] * m_rawHeightPx + 0.5);
    // PrepareDisplay multiplied the zoom by the step; dividing gives back the zoom the user sees.
    const double effective = m_zoom / m_step;
    shownW = static_cast<int>(shownW * effective + 0.5);
    shownH = static_cast<int>(shownH * effective + 0.5);
    return SetDisplayInfo(std::move(dib), shownW, shownH);
}

// Each grey value picks a four-byte entry, of which the first three are copied unchanged: grey 10
// takes bytes 40 to 42. The palette must hold 256 entries, or a bright pixel would read past its
// end; SetDisplayInfo checks for the 1024 bytes.
std::unique_ptr<CVDib> CV2DRenderer::ApplyPseudoPalette(const CVDib& grey, const std::vector<unsigned char>& palette)
{
    const CSize size = grey.GetDimensions();
    auto colour = std::make_unique<CVDib>(size, 24);
    for (int y = 0; y < size.cy; ++y) {
        const unsigned char* in = grey.GetBMPImage() + static_cast<size_t>(y) * grey.Bpl();
        unsigned char* out = colour->GetBMPImage() + static_cast<size_t>(y) * colour->Bpl();
        for (int x = 0; x < size.cx; ++x)
            std::memcpy(out + 3 * x, palette.data() + 4 * in[x], 3);
    }
    return colour;
}

// Finds the view pixels covered by the displayed part, by mapping two opposite corners with the
// view's own transformation. If it returns false, the caller falls back to the size given by the
// zoom.
bool CV2DRenderer::FramePicture(int columns, int rows, PictureFrame& frame)
{
    // The rectangle is in steps, so it is multiplied back to raw pixels. With 512 rows and a
    // bottom of 512, the upper edge maps from raw row 0.
    const double step = m_step;
    // The display rectangle's rows count from the image's bottom edge.
    double in[3] = {m_display.left * step, m_rawHeightPx - m_display.bottom * step, 0.0};
    double topLeft[3] = {0.0, 0.0, 0.0};
    if (ViewParamGet(corbant::kImage2DImageToView, topLeft, in) != 2)
        return false;
    in[0] = m_display.right * step;
    in[1] = m_rawHeightPx - m_display.top * step;
    double bottomRight[3] = {0.0, 0.0, 0.0};
    if (ViewParamGet(corbant::kImage2DImageToView, bottomRight, in) != 2)
        return false;
    const double left = topLeft[0], top = topLeft[1], right = bottomRight[0], bottom = bottomRight[1];
    for (const double v : {left, top, right, bottom})
        if (!std::isfinite(v) || std::fabs(v) > 1e8)
            return false;
    // A mapping that mirrors the image puts the right edge left of the left one, and cannot be
    // framed this way.
    if (right <= left || bottom <= top)
        return false;
    // The first whole pixel at or after the picture's edge (within a hair): the bitmap never
    // starts before the first column or row it shows.
    frame.x = static_cast<int>(std::ceil(left - 1e-6));
    frame.y = static_cast<int>(std::ceil(top - 1e-6));
    // With edges at 10.3 and 110.6, x is 11 and the width 111 - 11 = 100. For 50 columns the scale
    // is 100.3 / 50 = 2.006, and offsetX is 10.3 - 11 = -0.7: the picture starts 0.7 pixel before
    // the bitmap.
    frame.width = static_cast<int>(std::floor(right + 0.5)) - frame.x;
    frame.height = static_cast<int>(std::floor(bottom + 0.5)) - frame.y;
    if (frame.width <= 0 || frame.height <= 0)
        return false;
    frame.scaleX = (right - left) / columns;
    frame.scaleY = (bottom - top) / rows;
    frame.offsetX = left - frame.x;
    // Measured from the lower edge, because the bitmap's first row is its lowest: a bottom at
    // 200.2 with a frame ending at 200 gives -0.2.
    frame.offsetY = (frame.y + frame.height) - bottom;
    return true;
}

// The picture's top-left in the view by the view parameter's image-to-view mapping of the image,
// the one that maps the mouse back onto it: the bitmap's own corner when it was framed by that
// mapping, else the smallest corner of the turned image.
void CV2DRenderer::PlacePicture(_DISPLAY_INFO& info)
{
    if (m_frame.exact) {
        info.placed = true;
        info.bitmapCorner = true;
        info.originX = m_frame.x;
        info.originY = m_frame.y;
        return;
    }
    // All four corners are mapped, since turning or mirroring can make any of them the leftmost or
    // the topmost.
    const double corners[4][2] = {{0.0, 0.0},
                                  {static_cast<double>(m_rawWidthPx), 0.0},
                                  {0.0, static_cast<double>(m_rawHeightPx)},
                                  {static_cast<double>(m_rawWidthPx), static_cast<double>(m_rawHeightPx)}};
    double left = 0.0;
    double top = 0.0;
    for (int i = 0; i < 4; ++i) {
        double in[3] = {corners[i][0], corners[i][1], 0.0};
        double out[3] = {0.0, 0.0, 0.0};
        // Leaving here keeps placed as it was, so the view is not given an origin built from some
        // of the corners.
        if (ViewParamGet(corbant::kImage2DImageToView, out, in) != 2)
            return;
        left = i == 0 ? out[0] : std::min(left, out[0]);
        top = i == 0 ? out[1] : std::min(top, out[1]);
    }
    if (!std::isfinite(left) || !std::isfinite(top) || std::fabs(left) > 1e8 || std::fabs(top) > 1e8)
        return;
    info.placed = true;
    // Adding a half and taking the floor rounds negative positions correctly too: -3.6 becomes -4,
    // where a plain cast of -3.1 would give -3.
    info.originX = static_cast<int>(std::floor(left + 0.5));
    info.originY = static_cast<int>(std::floor(top + 0.5));
}

// Gathers everything the view needs while the job is still current, then posts one piece of work
// that shows the picture. A result of 2 means the work was posted, not that the picture is already
// on screen.
int CV2DRenderer::SetDisplayInfo(std::unique_ptr<CVDib> dib, int width, int height)
{
    if (m_current.object == nullptr)
        return -1;
    // Pseudo colours apply to a grey bitmap with a complete table; a picture that is already in
    // colour keeps its own.
    if (m_pseudo != 0 && dib->GetBitCount() == 8 && m_palette.size() == 1024)
        dib = ApplyPseudoPalette(*dib, m_palette);
    _DISPLAY_INFO info;
    info.width = width;
    info.height = height;
    info.panX = m_pan.x;
    info.panY = m_pan.y;
    PlacePicture(info);
    info.zoom = m_zoom / m_step;
    info.spacingX = m_spacing[0];
    info.spacingY = m_spacing[1];
    const int pane = m_current.subIndex;
    const int index = m_current.index;
    info.image = index;
    CVView* view = View();
    IVParameter* viewParam = ViewParam();
    // The posted work is stored in a std::function, which must be copyable, so it cannot hold a
    // unique_ptr. If the work is dropped after Stop, the shared pointer frees the bitmap along
    // with it.
    std::shared_ptr<CVDib> shared(std::move(dib));
    // The clock is held by a shared pointer of its own, so the work does not reach into this
    // renderer for it.
    std::shared_ptr<FrameClock> clock = m_frameClock;
    CVDataFrameInfo* frame = nullptr;
    if (CVDataUnit* unit = DataUnit()) {
        bool multiFrame = false;
        const int shown = CurrentFrame(&multiFrame);
        CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(index));
        // In a multi-frame image the frame record belongs to the instance and is found by the
        // frame shown; otherwise each image has its own record under its index.
        frame = multiFrame ? (instance != nullptr ? instance->GetFrameInfo(shown) : nullptr)
                           : unit->GetFrameInfo(static_cast<unsigned int>(index));
        // Read now: by the time the picture reaches the view, its pane may show another study.
        if (CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr)
            info.study = series->GetStudyUID();
    }
    // The view, its parameter, the data model and the layout manager belong to the
    // user-interface thread.
    PostToUiThread([view, viewParam, info, shared, pane, index, clock, frame]() mutable {
        // The plain pointer has to be taken before the shared one is moved into owner, after which
        // shared is empty.
        info.dib = shared.get();
        // The view keeps this bitmap: nothing else holds it once this has run.
        info.owner = std::move(shared);
        // The info goes in before ReDrawView is called, so that the redraw finds the new bitmap.
        if (view != nullptr)
            view->SetDibInfo(pane, info);
        if (viewParam != nullptr) {
            std::uint64_t id = CVParamIDGen::GenID(CString(), 0, corbant::kView2DStoreElapsedTime, index);
            CVParamIDGen::SetViewID(id, pane);
            viewParam->SetParam(id, nullptr, nullptr);
        }
        ZeltoTraceEx(L"\n\n[CV2DRender] ReDrawView [%d (%d)]\n\n", pane, index);
        if (view != nullptr)
            view->ReDrawView(pane);
        if (frame != nullptr)
            frame->Viewed();
        if (viewParam != nullptr) {
            int one = 1;
            // The shift delay waits for this mark before it scrolls on.
            auto* system = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo);
            if (system != nullptr && system->IsShiftDelayEnabled() != 0)
                viewParam->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DRendered, index), &one, nullptr);
            viewParam->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DRenderedToo, index), &one, nullptr);
        }
        auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
        // Measured here, after the redraw request on the user-interface thread, so the rate
        // reflects pictures handed to the view and not the pace of the render threads.
        v2drenderer::SaveFPSParam(layout, view, viewParam, *clock, index);
        if (layout != nullptr && view != nullptr) {
            auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager);
            // A pane that is both first and last is logged as the first; panes in between are not
            // logged.
            const wchar_t* entry = layout->IsFirstPane(view) != 0  ? L"First image view"
                                   : layout->IsLastPane(view) != 0 ? L"Last image view"
                                                                   : nullptr;
            if (log != nullptr && entry != nullptr)
                log->CheckPerformance(entry, FALSE, 1);
        }
    });
    return 2;
}
