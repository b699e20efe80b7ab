// Recording of the in-view cine bar: the played frames of the cell, as the view shows them, go
// into the study's capture set as one multi-frame capture.
#include "api/render2d/VUICineControl.h"

#include "Ostrel/xDcmMaker.h"
#include "Ylvane/XWaitCursor.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParameter.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXCaptureManager.h"
#include "api/render2d/VDib.h"
#include "api/render2d/VView.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VDataUnit.h"
#include "api/video/VCineTimer.h"

#include <algorithm>
#include <vector>

namespace vuicinerecord {

constexpr unsigned int kShutterRectangle = 31092;
constexpr unsigned int kShutterBounds = 31115;
constexpr unsigned int kFirstImage = 10419;

struct Target {
    CVDataUnit* unit = nullptr;
    CDcmObject* common = nullptr;
    IXCaptureSet* set = nullptr;
};

bool FindTarget(CVView* root, Target& target)
{
    auto* captures = GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (captures == nullptr || relations == nullptr || root == nullptr)
        return false;
    target.unit = dynamic_cast<CVDataUnit*>(relations->GetData(root, 0));
    if (target.unit == nullptr)
        return false;
    CVVolumeData* volume = target.unit->GetVolumeData();
    target.common = volume != nullptr ? volume->GetCommonDcmObject() : nullptr;
    const CVDataStudyInfo* study = target.unit->GetBaseStudy();
    const CString uid = study != nullptr ? study->GetStudyUID() : CString();
    target.set = uid.IsEmpty() ? nullptr : captures->GetCaptureSet(uid);
    return target.common != nullptr && target.set != nullptr;
}

// The part of the bitmap that the rectangular shutter leaves, a multiple of 4 wide.
CRect Region(CVParameter* params, int image, const CSize& size)
{
    CRect region(0, 0, size.cx, size.cy);
    RECT shutter{};
    int on = 0;
    if (params != nullptr && image >= 0 &&
        params->GetParam(CVParamIDGen::GenID(L"2D", 0, kShutterRectangle, image), &shutter, &on) == 2 && on != 0) {
        RECT bounds{};
        if (params->GetParam(CVParamIDGen::GenID(L"2D", 0, kShutterBounds, image), &bounds, nullptr) == 2) {
            CRect clipped(bounds);
            clipped.NormalizeRect();
            clipped.IntersectRect(&clipped, &region);
            region = clipped;
        }
    }
    region.right = region.left + region.Width() / 4 * 4;
    return region;
}

// Top row first; 24- and 32-bit pixels from blue-green-red to red-green-blue.
std::vector<unsigned char> CopyRegion(const CVDib& dib, const CRect& region, int samples)
{
    const CSize size = dib.GetDimensions();
    const int bytes = dib.GetBitCount() / 8;
    const unsigned char* bits = dib.GetBMPImage();
    std::vector<unsigned char> out(static_cast<size_t>(region.Width()) * region.Height() * samples);
    unsigned char* to = out.data();
    for (int y = region.top; y < region.bottom; ++y) {
        const unsigned char* row = bits + static_cast<size_t>(size.cy - 1 - y) * dib.Bpl();
        for (int x = region.left; x < region.right; ++x) {
            const unsigned char* pixel = row + static_cast<size_t>(x) * bytes;
            if (samples == 3) {
                *to++ = pixel[2];
                *to++ = pixel[1];
                *to++ = pixel[0];
            } else {
                *to++ = pixel[0];
            }
        }
    }
    return out;
}

} // namespace vuicinerecord

int CVUICineControl::StartCineRecord()
{
    if (m_recording != 0 || m_recordWait != 0)
        return 0;
    vuicinerecord::Target target;
    if (!vuicinerecord::FindTarget(RootView(), target))
        return 0;
    StopCine();
    m_bouncing = 0;
    // The view settles on its frame before the recording starts from the first one; the wait is
    // a one-shot timer so that the user-interface thread keeps running.
    if (m_timer == nullptr || m_timer->StartTimer(kRecordDelayId, kRecordDelay) == 0)
        return 0;
    m_recordWait = 1;
    return 2;
}

void CVUICineControl::CancelRecordWait()
{
    if (m_recordWait == 0)
        return;
    m_recordWait = 0;
    if (m_timer != nullptr)
        m_timer->StopTimer(kRecordDelayId);
}

void CVUICineControl::BeginRecording()
{
    m_frameReady = 1;
    MoveFrameByOffset(-m_currentFrame);
    m_lastRecorded = -1;
    m_direction = 1;
    m_recording = 1;
    RunTimer();
}

void CVUICineControl::FinishRecording()
{
    const CXWaitCursor wait;
    CineRecord();
    StopCine();
    m_recording = 0;
    if (auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager)) {
        int tab = 1;
        layout->DoCommand(8103, &tab, nullptr, nullptr);
    }
    m_direction = 1;
    m_lastRecorded = -1;
}

void CVUICineControl::CineRecord()
{
    using namespace vuicinerecord;
    if (m_currentFrame == m_lastRecorded)
        return;
    Target target;
    CVView* root = RootView();
    CVView* cell = Cell();
    if (cell == nullptr || !FindTarget(root, target))
        return;
    CVDib* dib = root->GetDib(cell->GetComponentID());
    if (dib == nullptr || dib->GetBMPImage() == nullptr || dib->GetBitCount() < 8)
        return;
    const int samples = dib->GetBitCount() < 24 ? 1 : 3;
    CVParameter* params = Params();
    const CRect region = Region(params, ImageIndex(params), dib->GetDimensions());
    if (region.Width() <= 0 || region.Height() <= 0)
        return;
    _FRAME_INFO info;
    info.nSamplesPerPixel = static_cast<short>(samples);
    info.strPhotometric = samples == 1 ? L"MONOCHROME2" : L"RGB";
    info.nRows = static_cast<WORD>(region.Height());
    info.nColumns = static_cast<WORD>(region.Width());
    info.nBitsAllocated = 8;
    info.nBitsStored = 8;
    std::vector<unsigned char> pixels = CopyRegion(*dib, region, samples);
    CString name;
    root->GetFUName(name);
    target.set->AddCaptureFrame(name, target.common, nullptr, &info, pixels.data(), 1, 0, m_frameCount, m_currentFrame,
                                GetFrameSpeed(), m_lastRecorded == -1 ? 1 : 0);
    m_lastRecorded = m_currentFrame;
}
