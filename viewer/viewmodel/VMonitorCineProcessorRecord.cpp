// The monitor cine recording: every view taking part steps through its images together, and the
// views' pictures at each image number, side by side in one mosaic, become the frames of a cine
// capture of the first view's study.
#include "viewer/viewmodel/VMonitorCineProcessor.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VComposite.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/framework/VDib.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWndCineControl.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "Ylvane/XMsgBox.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/workflow/VDlgThreadedProgress.h"
#include "viewer/workflow/VProgressJob.h"

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <cwctype>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace vmonitorcinerecord {

// The same id that CellOf in SimpleParamShared.cpp reads as the set's start index. Record brings
// each view to one cell, where the start is the image on display.
constexpr unsigned int kCurrentImage = 10419;
constexpr unsigned int kMoveImages = 10002;
constexpr unsigned int kImageShown = 10017;
constexpr unsigned short kCapturePicture = 10117;
constexpr unsigned int kCaptureTabCommand = 8103;
// The limit holds for each image number anew, not for the whole recording.
constexpr int kShownWaitMs = 3000;

std::uint64_t Id(unsigned int parameter)
{
    return CVParamIDGen::GenID(CString(), 0, parameter, -1);
}

int CurrentImage(IVParameter& parameters)
{
    int current = 0;
    parameters.GetParam(Id(kCurrentImage), &current, nullptr);
    return current;
}

// A set that is no composite counts 0 images, so it adds nothing to the recording's length and
// MoveTo leaves it alone.
int ImageCount(IVParameter& parameters)
{
    auto* composite = dynamic_cast<CVComposite*>(&parameters);
    return composite != nullptr ? composite->GetComponentCount() : 0;
}

// Asks the image component at the current index. Without such a component the answer is false, and
// WaitUntilShown then uses up its whole limit.
bool Shown(IVParameter& parameters)
{
    auto* composite = dynamic_cast<CVComposite*>(&parameters);
    auto* image = composite != nullptr ? dynamic_cast<IVParameter*>(composite->GetComponent(CurrentImage(parameters)))
                                       : nullptr;
    int shown = 0;
    if (image != nullptr)
        image->GetParam(Id(kImageShown), &shown, nullptr);
    return shown == 1;
}

// The set takes a distance: from image 4 to 7 it is told to move by 3. A number past the end is
// ignored, so in a recording a view with 5 images stays on its last one while longer views go on.
void MoveTo(IVParameter& parameters, int image)
{
    int move = image - CurrentImage(parameters);
    if (move == 0 || image >= ImageCount(parameters))
        return;
    unsigned char relative = 1;
    parameters.SetParam(Id(kMoveImages), &move, &relative);
}

// The view's picture as 32-bit pixels; false without one.
bool PictureOf(CVView* view, CVDib& picture)
{
    if (view == nullptr)
        return false;
    // The answer says nothing of success: the picture does.
    view->GetCaptureImage(kCapturePicture, &picture);
    // The height is only compared with 0 because a negative one is valid and stands for rows
    // stored top-down.
    if (picture.GetBMPImage() == nullptr || picture.GetDimensions().cx <= 0 || picture.GetDimensions().cy == 0)
        return false;
    // Place copies four bytes a pixel, so 24-bit pictures are widened here and other depths are
    // refused by the check below.
    if (picture.GetBitCount() == 24)
        picture.Convert24To32();
    return picture.GetBitCount() == 32;
}

// The memory row of a picture row counted from the top: a positive height stores bottom-up.
int StoredRow(const CVDib& dib, int fromTop)
{
    const int height = dib.GetDimensions().cy;
    return height > 0 ? height - 1 - fromTop : fromTop;
}

// Copies a 32-bit picture into its place in the mosaic, cut to the cell.
void Place(CVDib& mosaic, const CVDib& picture, int column, int row, CSize cell)
{
    // A picture smaller than the cell sits at its top left and leaves the rest as the mosaic was,
    // black from Record.
    const CSize size = picture.GetDimensions();
    const int width = std::min<int>(size.cx, cell.cx);
    const int height = std::min<int>(std::abs(static_cast<int>(size.cy)), cell.cy);
    const int rows = std::abs(static_cast<int>(mosaic.GetDimensions().cy));
    for (int y = 0; y < height; ++y) {
        const int target = row * cell.cy + y;
        if (target >= rows)
            break;
        // Both rows are translated separately, so the picture and the mosaic may differ in row
        // order.
        const int to = StoredRow(mosaic, target);
        const int from = StoredRow(picture, y);
        // Column 2 with cells 500 pixels wide starts 4 * 2 * 500 = 4000 bytes into the row.
        std::memcpy(mosaic.GetBMPImage() + static_cast<size_t>(to) * mosaic.Bpl() + 4 * column * cell.cx,
                    picture.GetBMPImage() + static_cast<size_t>(from) * picture.Bpl(), 4 * static_cast<size_t>(width));
    }
}

struct Captured {
    std::unique_ptr<CVDib> picture;
    CVView* view = nullptr;
};

// The capture's texts: the dialog's title and first text, the question after a cancel, and
// the progress with the image number.
constexpr UINT kCaptureTitle = 1434;
constexpr UINT kCaptureText = 1435;
constexpr UINT kKeepAsk = 1436;
constexpr UINT kCaptureProgress = 1437;

// The capture on the progress dialog's worker: each image is taken on the user-interface
// thread, where the views draw, while the worker waits for it and reports.
struct CaptureJob : _PROGRESS_JOB {
    std::function<void(int)> take;
    int count = 0;
};

// Runs on the worker and hands out one image at a time. The running flag is read between images,
// so a cancel takes effect once the image under way is finished.
int RunCapture(int /*userData*/, _PROGRESS_JOB* job)
{
    // Valid only for a job that really is a CaptureJob; Record sets this function as the worker of
    // just such a job.
    auto* capture = static_cast<CaptureJob*>(job);
    job->SetMessage(CVViewerMLSupport::GetString(kCaptureProgress), false, true);
    for (int image = 0; image < capture->count && job->running != 0; ++image) {
        // Shared with the queued work, so the promise still exists while set_value finishes, even
        // if the worker has already woken and dropped its own pointer.
        auto taken = std::make_shared<std::promise<void>>();
        std::future<void> done = taken->get_future();
        RunOnUiThread([capture, image, taken] {
            try {
                capture->take(image);
            } catch (...) {
            }
            // Reached even when taking the image threw, since the worker would otherwise go on
            // waiting; that image is then missing from the recording.
            taken->set_value();
        });
        // The views are moved and drawn for one image number only, so the next may not be queued
        // before this one is done.
        done.wait();
        job->position = image + 1;
        job->Post(_PROGRESS_JOB::kProgress);
    }
    return 0;
}

} // namespace vmonitorcinerecord

// For 5 views of 400 x 300 the grid grows from 1 x 1 to 1 column and 2 rows, then 2 and 2, then 2
// and 3, where 6 places are enough. A square mosaic gains a row. The products are taken in 64 bits
// so that large cells do not overflow.
CSize CVMonitorCineProcessor::MosaicGrid(int views, CSize cell)
{
    int columns = 1;
    int rows = 1;
    while (columns * rows < views) {
        if (static_cast<long long>(columns) * cell.cx < static_cast<long long>(rows) * cell.cy)
            ++columns;
        else
            ++rows;
    }
    return CSize(columns, rows);
}

CSize CVMonitorCineProcessor::GridOfLayout(const CString& layout)
{
    CString text = layout;
    text.Trim();
    if (text.IsEmpty() || std::iswdigit(static_cast<wint_t>(text[0])) == 0 ||
        std::iswdigit(static_cast<wint_t>(text[text.GetLength() - 1])) == 0)
        return CSize(1, 1);
    // One character is read for each number, and the order is swapped for the size: "2 X 3" gives
    // cx 3 and cy 2. A 0 on either side falls back to 1 by 1.
    const int rows = text[0] - L'0';
    const int columns = text[text.GetLength() - 1] - L'0';
    return rows > 0 && columns > 0 ? CSize(columns, rows) : CSize(1, 1);
}

CSize CVMonitorCineProcessor::RecordGrid(const std::vector<CineView>& views, CSize cell) const
{
    const bool maximized = std::any_of(views.begin(), views.end(),
                                       [](const CineView& v) { return v.view != nullptr && v.view->IsMaximized(); });
    // Marked views need not match the monitor's layout, so their grid follows from their number
    // alone.
    if (!m_selectAll)
        return MosaicGrid(static_cast<int>(views.size()), cell);
    if (maximized)
        return CSize(1, 1);
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    CString text;
    int monitor = m_monitorIndex;
    if (layout != nullptr && layout->GetParamLayout() != nullptr)
        layout->GetParamLayout()->GetParam(CVParamLayout::kISLayoutName, 0, &monitor, &text);
    // Without a layout manager the text stays empty and gives 1 by 1, which the check below
    // replaces by MosaicGrid as soon as there are two views.
    const CSize grid = GridOfLayout(text);
    // A layout of fewer places than views would drop some of them.
    return grid.cx * grid.cy >= static_cast<int>(views.size()) ? grid : MosaicGrid(static_cast<int>(views.size()), cell);
}

// Called on the user-interface thread during a recording, so it has to run the messages and queued
// work itself, or the views could not draw while it waits. The worker is blocked until the current
// image is done, so no second image is taken from within this loop. Every entry needs its
// parameter set, which is used without a check.
bool CVMonitorCineProcessor::WaitUntilShown(const std::vector<CineView>& views)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(vmonitorcinerecord::kShownWaitMs);
    for (;;) {
        // Checked before the time limit, so views that already show their image return at once.
        if (std::all_of(views.begin(), views.end(), [](const CineView& v) { return vmonitorcinerecord::Shown(*v.parameters); }))
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        AfxPumpPendingMessages();
        RunQueuedUiWork();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void CVMonitorCineProcessor::Record(const std::vector<CineView>& views)
{
    using namespace vmonitorcinerecord;
    // A tick during the recording would move the views away from the image being taken.
    StopTimer(0);
    Preload(views);
    // One image per view: a view of several cells shows the image the mosaic takes alone.
    for (const CineView& each : views)
        if (each.view != nullptr) {
            const CSize cells = each.view->GetViewLayout();
            if (cells.cx > 1 || cells.cy > 1)
                each.view->SetViewLayout(1, 1, 0);
        }
    // The longest view sets the number of images; shorter ones repeat their last picture.
    int most = 0;
    for (const CineView& each : views)
        most = std::max(most, ImageCount(*each.parameters));
    ZeltoTraceEx(L"[Monitor cine] Record %d views, %d images\n", static_cast<int>(views.size()), most);
    std::vector<Captured> captured;
    CaptureJob job;
    job.count = most;
    job.total = most;
    job.worker = &RunCapture;
    job.waitOnCancel = true;
    job.SetCaption(CVViewerMLSupport::GetString(kCaptureTitle));
    job.SetMessage(CVViewerMLSupport::GetString(kCaptureText), false, false);
    // The job refers to the views and the captured list of this call, so no image may be taken
    // after Record returns.
    job.take = [this, &views, &captured](int image) {
        for (const CineView& each : views)
            MoveTo(*each.parameters, image);
        // The answer is not used: after the time limit a late view is captured with whatever
        // picture it gives.
        WaitUntilShown(views);
        std::vector<CVDib> pictures(views.size());
        CSize cell(0, 0);
        // The first view with a picture sets the cell size for this image. PictureOf stands first
        // in the condition because it must run for every view, also after the size is known.
        for (size_t v = 0; v < views.size(); ++v)
            if (PictureOf(views[v].view, pictures[v]) && cell.cx == 0)
                cell = CSize(pictures[v].GetDimensions().cx, std::abs(static_cast<int>(pictures[v].GetDimensions().cy)));
        // An image number without any picture adds no frame, so the recording can be shorter than
        // the longest view.
        if (cell.cx <= 0 || cell.cy <= 0)
            return;
        const CSize grid = RecordGrid(views, cell);
        auto mosaic = std::make_unique<CVDib>(CSize(cell.cx * grid.cx, cell.cy * grid.cy), 32);
        if (mosaic->GetBMPImage() == nullptr)
            return;
        // Zeroed so that empty places and the margins of smaller pictures come out black.
        std::memset(mosaic->GetBMPImage(), 0, static_cast<size_t>(mosaic->GetImageBitSize()));
        // Views fill the grid row by row: with 3 columns, view 4 goes to column 1 of row 1. A
        // failed picture leaves its place empty, so the others keep theirs.
        for (size_t v = 0; v < views.size() && static_cast<int>(v) < grid.cx * grid.cy; ++v)
            if (pictures[v].GetBMPImage() != nullptr && pictures[v].GetBitCount() == 32)
                Place(*mosaic, pictures[v], static_cast<int>(v) % grid.cx, static_cast<int>(v) / grid.cx, cell);
        captured.push_back({std::move(mosaic), views.front().view});
    };
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitor(m_monitorIndex) : nullptr;
    CWnd* parent = monitor != nullptr ? monitor->GetFrame() : nullptr;
    // The zoom is the monitor's ratio; the dialog takes a percentage.
    CVDlgThreadedProgress dialog(m_zoom * 100.0F, parent, TRUE);
    dialog.SetJob(&job);
    // The dialog's message loop lets the queued images run on this thread while the worker waits
    // for them.
    const INT_PTR answer = DOMODAL(&dialog);
    ZeltoTraceEx(L"[Monitor cine] Capture %s after %d images\n", answer == IDOK ? L"done" : L"cancelled",
                 static_cast<int>(captured.size()));
    // After a cancel the user may keep what was taken so far; any answer but OK discards it. With
    // nothing captured there is no question.
    if (answer != IDOK && !captured.empty()) {
        CXMsgBox box(CVViewerMLSupport::GetString(kKeepAsk), 1, parent);
        if (box.DoModal() != IDOK)
            captured.clear();
    }
    ZeltoTraceEx(L"[Monitor cine] Recorded %d images\n", static_cast<int>(captured.size()));
    if (captured.empty())
        return;
    CVView* first = captured.front().view;
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    // Each link of this chain may be missing. The frames are then added with a null common object,
    // and without a study the closing command is left out.
    auto* unit = relations != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(first, 0)) : nullptr;
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    CDcmObject* common = volume != nullptr ? volume->GetCommonDcmObject() : nullptr;
    CString name;
    first->GetFUName(name);
    // The fraction is cut off: speed 15 with factor 1.5 gives 22.
    const int speed = static_cast<int>(m_options.playSpeed * m_speedFactor);
    const int count = static_cast<int>(captured.size());
    // Every frame is passed with the total and its own index, and the last argument is 1 for the
    // first frame alone.
    for (int i = 0; i < count; ++i)
        CVWndCineControl::AddCapturedImage(captured[static_cast<size_t>(i)].view, *captured[static_cast<size_t>(i)].picture,
                                           name, common, count, i, speed, i == 0 ? 1 : 0);
    const CVDataStudyInfo* study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    // Sent after the loop, when all frames have been handed over, with the study's UID.
    if (auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager); layout != nullptr && study != nullptr) {
        int tab = 1;
        CString uid = study->GetStudyUID();
        layout->DoCommand(kCaptureTabCommand, &tab, &uid, nullptr);
    }
}
