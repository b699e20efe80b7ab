// The recording of the in-view cine bar: the cell's rendered frames, one per step from the first
// to the last, into the capture set of the view's study.
#include "api/render2d/VUICineControl.h"

#include "Ostrel/xDcmMaker.h"
#include "Ylvane/XWaitCursor.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/render2d/VCapturePixels.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWndCineControl.h"
#include "api/video/VCineTimer.h"

#include <algorithm>
#include <vector>

namespace vuicinerecord {

constexpr unsigned int kShutterOn = 31092;
constexpr unsigned int kShutterRect = 31115;

// The shutter's rectangle in bitmap coordinates when the rectangular shutter is on, clamped to
// the bitmap and its width cut to a multiple of 4; else the whole bitmap.
CRect RecordRegion(IVParameter* params, int image, CSize size)
{
    CRect whole(0, 0, size.cx, size.cy);
    if (params == nullptr)
        return whole;
    int shape = 0;
    int on = 0;
    if (params->GetParam(CVParamIDGen::GenID(L"2D", 0, kShutterOn, image), &shape, &on) != 2 || on == 0)
        return whole;
    RECT shutter{};
    if (params->GetParam(CVParamIDGen::GenID(L"2D", 0, kShutterRect, image), &shutter, nullptr) != 2)
        return whole;
    CRect region(std::max<int>(shutter.left, 0), std::max<int>(shutter.top, 0), std::min<int>(shutter.right, size.cx),
                 std::min<int>(shutter.bottom, size.cy));
    if (region.Width() <= 0 || region.Height() <= 0)
        return whole;
    region.right = region.left + region.Width() / 4 * 4;
    return region.Width() > 0 ? region : whole;
}

} // namespace vuicinerecord

int CVUICineControl::StartCineRecord()
{
    if (m_recording != 0 || m_recordPending != 0)
        return 0;
    // Without a capture set or a common object nothing could be recorded: nothing is played
    // through and no thumbnail bar is switched.
    if (!CVWndCineControl::HasCaptureTarget(RootView(), nullptr) || m_timer == nullptr || m_frameCount <= 0)
        return 0;
    StopCine();
    m_bouncing = 0;
    // The cell settles on its frame before the recording plays from the first one; the wait
    // runs on a timer, so the user-interface thread keeps answering.
    m_recordPending = 1;
    m_timer->StartTimer(kRecordWaitId, kRecordWait);
    return 2;
}

void CVUICineControl::CancelRecord()
{
    if (m_recordPending != 0 && m_timer != nullptr)
        m_timer->StopTimer(kRecordWaitId);
    m_recordPending = 0;
    m_recording = 0;
    m_lastRecorded = -1;
}

void CVUICineControl::BeginRecording()
{
    if (m_timer != nullptr)
        m_timer->StopTimer(kRecordWaitId);
    if (m_recordPending == 0)
        return;
    m_recordPending = 0;
    MoveFrameByOffset(-m_currentFrame);
    m_lastRecorded = -1;
    m_direction = 1;
    m_playing = 1;
    m_recording = 1;
    StartTimer();
}

void CVUICineControl::FinishRecording()
{
    const CXWaitCursor wait;
    CineRecord();
    StopCine();
    if (auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager)) {
        int tab = 1;
        layout->DoCommand(corbant::kLayoutSelectStudyTab, &tab, nullptr, nullptr);
    }
    m_direction = 1;
    m_lastRecorded = -1;
}

void CVUICineControl::CineRecord()
{
    if (m_currentFrame == m_lastRecorded)
        return;
    CVView* root = RootView();
    CVView* cell = Cell();
    CDcmObject* common = nullptr;
    if (root == nullptr || cell == nullptr || !CVWndCineControl::HasCaptureTarget(root, &common))
        return;
    CVDib* dib = cell == root ? root->GetDib(-1) : root->GetDib(cell->GetComponentID());
    const CSize size = dib != nullptr ? dib->GetDimensions() : CSize(0, 0);
    if (dib == nullptr || dib->GetBMPImage() == nullptr || size.cx <= 0 || size.cy <= 0)
        return;
    IVParameter* params = Params();
    const CRect region = vuicinerecord::RecordRegion(params, ImageIndex(params), size);
    const int bytes = dib->GetBitCount() / 8;
    // The bitmap's rows run from the bottom: the region's lowest row comes first.
    const unsigned char* first = dib->GetBMPImage() + static_cast<size_t>(size.cy - region.bottom) * dib->Bpl() +
                                 static_cast<size_t>(region.left) * bytes;
    _FRAME_INFO info;
    std::vector<unsigned char> pixels;
    if (!CVCapturePixels::Convert(first, region.Width(), region.Height(), dib->GetBitCount(), dib->Bpl(), info, pixels))
        return;
    CString name;
    root->GetFUName(name);
    CVWndCineControl::AddRecordedFrame(root, name, common, info, pixels, m_frameCount, m_currentFrame, GetFrameSpeed(),
                                       m_lastRecorded == -1 ? 1 : 0);
    m_lastRecorded = m_currentFrame;
}
