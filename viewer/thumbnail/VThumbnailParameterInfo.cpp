// The presentation information of a thumbnail, its VOI windows and the fit into the viewport.
#include "viewer/thumbnail/VThumbnailParameter.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "api/framework/DicomTextValues.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "base/SystemError.h"
#include "viewer/thumbnail/VThumbnailGSPSInfo.h"
#include "viewer/thumbnail/VThumbnailParamWindowing.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

namespace thumbnailinfo {

constexpr unsigned long kWindowCenter = 0x00281050;
constexpr unsigned long kWindowWidth = 0x00281051;
constexpr unsigned long kWindowExplanation = 0x00281055;
constexpr unsigned long kVOILUTSequence = 0x00283010;

// The cast drops the fraction towards zero: "40.7" gives 40 and "-0.5" gives 0. Text that doesn't
// start with a number gives 0.
int RoundedNumber(const CString& text)
{
    return static_cast<int>(std::wcstod(static_cast<LPCWSTR>(text), nullptr));
}

} // namespace thumbnailinfo

// Builds a fresh presentation object and swaps it into m_gsps as the last step. The size, bit
// depth and pixel representation are copied from the members, so they must be set first;
// PrepareWindowing sets the last two just before the call.
int CVThumbnailParameter::MakePresentationInfo(CVDataInstanceInfo* instance)
{
    auto info = std::make_unique<CVThumbnailGSPSInfo>();
    // The middle frame stands for the whole instance: 5 frames give index 2, a single frame gives
    // index 0. The result may be null, so every later use of it is guarded.
    CVDataFrameInfo* frame = instance->GetFrameInfo(instance->GetFrameCount() / 2);
    if (instance->GetPostProcessMLUTImage() != 0 && frame != nullptr)
        m_windowing->SetRescale(1, frame->GetRescaleSlope(), frame->GetRescaleIntercept());
    const CString photometric = instance->GetPhotometric();
    // The comparison is exact, so 2 covers every other text, an empty one included, and such an
    // image gets the fixed window below.
    info->m_nPresentationShape = photometric == L"MONOCHROME1" ? 1 : photometric == L"MONOCHROME2" ? 0 : 2;
    // Centre 128 with width 256 spans the full range of 8-bit samples, so no window from the frame
    // is needed here.
    if (info->m_nPresentationShape == 2) {
        info->m_nWindowCenter = 128;
        info->m_nWindowWidth = 256;
    } else if (frame != nullptr) {
        info->m_nWindowCenter = frame->GetOriginalWindowingCenter();
        info->m_nWindowWidth = frame->GetOriginalWindowingWidth();
    }
    info->m_nPresentationState = 0;
    // The displayed area counts from 1 and includes both corners: a 512 by 256 image runs from
    // column 1, row 1 to column 512, row 256.
    info->m_nDisplayedTLHCColumn = 1;
    info->m_nDisplayedTLHCRow = 1;
    info->m_nDisplayedBRHCColumn = m_width;
    info->m_nDisplayedBRHCRow = m_height;
    if (frame != nullptr)
        frame->GetPixelSpacing(&info->m_dColumnSpacing, &info->m_dRowSpacing);
    instance->Identity().GetAspectRatio(info->m_dAspectHorizontal, info->m_dAspectVertical);
    info->m_nBitDepth = m_bitsPerPixel;
    info->m_nPixelRepresentation = m_pixelRepresentation;
    m_colorFlip = instance->IsColorFilp();
    m_rotation = instance->ViewState().GetOldRotate();
    m_flip = instance->ViewState().GetOldFlip();
    m_hidden = instance->GetOldHide() != 0 ? 1 : 0;
    m_photometric = info->m_nPresentationShape;
    // The shape is copied to m_photometric before this move, because info is empty afterwards. A
    // set m_gsps also tells PrepareWindowing that the first preparation is done.
    m_gsps = std::move(info);
    return 2;
}

// Rebuilds the list of selectable windows from the header. Items of the VOI LUT sequence take
// precedence, and the plain centre and width values are used only when there is no sequence. The
// early returns leave the previous list as it was.
void CVThumbnailParameter::CollectVOIWindows(CDcmObject* header, CLImage* image, int frame)
{
    using namespace thumbnailinfo;
    if (header == nullptr || !m_gsps)
        return;
    // The flags are read between lock and unlock and reduced to a bool, so the frame data isn't
    // touched after the unlock. One of the two mask bits is enough.
    CLData* data = image->LockFrameData(frame);
    const bool applies = data != nullptr && (data->m_nLoadFlags & 0x22) != 0;
    image->UnlockFrameData(frame);
    if (!applies)
        return;
    std::vector<GSPS_VOILUT>& list = m_gsps->m_voiLuts;
    list.clear();
    const std::vector<CString> explanations = DicomTextValues(header, kWindowExplanation);
    const std::vector<CString> centres = DicomTextValues(header, kWindowCenter);
    const std::vector<CString> widths = DicomTextValues(header, kWindowWidth);
    CDcmItem item(1);
    bool sequence = false;
    for (DCMRESULT read = header->GetValue(kVOILUTSequence, &item); read == DCM_SUCCESS;
         read = header->GetNextValue(kVOILUTSequence, &item)) {
        // Set before the table is built, so a sequence whose items are all rejected still rules
        // out the plain windows below.
        sequence = true;
        GSPS_VOILUT entry;
        // The last argument stays 1 until an entry has been kept: if the first item is rejected,
        // the second one still gets 1.
        if (m_windowing->MakeVOITable(&item, &entry, list.empty() ? 1 : 0) == 0)
            continue;
        // The three value lists are paired by position and can differ in length, so the shortest
        // one ends the search: 3 explanations with 2 centres compare only the first 2. The first
        // equal explanation supplies the numbers, and without a match the entry stays as
        // MakeVOITable left it.
        for (size_t i = 0; i < explanations.size() && i < centres.size() && i < widths.size(); ++i)
            if (explanations[i] == entry.strExplanation) {
                entry.nWindowCenter = RoundedNumber(centres[i]);
                entry.nWindowWidth = RoundedNumber(widths[i]);
                break;
            }
        list.push_back(std::move(entry));
    }
    if (sequence)
        return;
    for (size_t i = 0; i < explanations.size() && i < centres.size() && i < widths.size(); ++i) {
        // A window without an explanation is left out too, as are pairs that lack a number.
        if (explanations[i].IsEmpty() || centres[i].IsEmpty() || widths[i].IsEmpty())
            continue;
        GSPS_VOILUT entry;
        entry.nWindowCenter = RoundedNumber(centres[i]);
        entry.nWindowWidth = RoundedNumber(widths[i]);
        entry.strExplanation = explanations[i];
        list.push_back(std::move(entry));
    }
}

// Runs in a fixed order: bit depth and representation, presentation information, VOI windows,
// pixel processing, fit. With m_gsps already present, a grey image only has its windows and
// processing renewed, and a colour image only its fit.
void CVThumbnailParameter::PrepareWindowing(CLImage* image, CDcmObject* header, CVDataInstanceInfo* instance, int frame)
{
    const bool gray = m_bytesPerPixel < 3;
    const int multiFrame = instance->GetFrameCount() >= 2 ? 1 : 0;
    if (!m_gsps) {
        // A sample count of 0 is taken as 1, so 8 stored bits give 24 for three samples and 8 for
        // none.
        m_bitsPerPixel = instance->GetBitsStored() * std::max(instance->GetSamplePerPixel(), 1);
        m_pixelRepresentation = instance->Attributes().GetPixelRepresentation() & 0xFFFF;
        MakePresentationInfo(instance);
        CollectVOIWindows(header, image, frame);
        if (!gray)
            m_windowing->PrepareColorProcessing(m_gsps.get(), 0);
    } else if (gray) {
        CollectVOIWindows(header, image, frame);
    }
    if (gray) {
        // A store that counted no values yet gives the range of the stored bits.
        int minimum = m_pixelMin;
        int maximum = m_pixelMax;
        if (minimum > maximum) {
            // The clamp keeps the shifts below within range. For 12 stored bits the range is 0 to
            // 4095 unsigned or -2048 to 2047 signed.
            const int bits = std::clamp(instance->GetBitsStored(), 1, 16);
            minimum = m_pixelRepresentation != 0 ? -(1 << (bits - 1)) : 0;
            maximum = m_pixelRepresentation != 0 ? (1 << (bits - 1)) - 1 : (1 << bits) - 1;
        }
        m_windowing->PrepareGrayProcessing(m_gsps.get(), m_bytesPerPixel, m_pixels.get(), m_width, m_height, minimum,
                                           maximum, multiFrame);
    }
    // Comes last because GetRowAspect reads the spacing from m_gsps and falls back to 1.0 without
    // it.
    DoFit();
}

// Gives the height of a pixel relative to its width. Spacing wins over the aspect ratio, and both
// values of a pair must be positive: row spacing 0.2 with column spacing 0.1 gives 2.0.
double CVThumbnailParameter::GetRowAspect() const
{
    if (!m_gsps)
        return 1.0;
    const CVThumbnailGSPSInfo& info = *m_gsps;
    double aspect = 1.0;
    if (info.m_dColumnSpacing > 0.0 && info.m_dRowSpacing > 0.0)
        aspect = info.m_dRowSpacing / info.m_dColumnSpacing;
    else if (info.m_dAspectHorizontal > 0.0 && info.m_dAspectVertical > 0.0)
        aspect = info.m_dAspectVertical / info.m_dAspectHorizontal;
    // Extreme operands can overflow the quotient to infinity or underflow it to 0, and either
    // would spoil the division in DoFit.
    return std::isfinite(aspect) && aspect > 0.0 ? aspect : 1.0;
}

// Returns 2 when m_fitZoom was set, 0 when there is nothing to fit and -1 after an exception; the
// last two keep the old zoom. A 1000 by 500 image with row aspect 2 in a 200 by 100 viewport gets
// min(0.2, 0.1) = 0.1.
int CVThumbnailParameter::DoFit()
{
    try {
        const CSize size = CSize(m_width, m_height);
        auto* root = dynamic_cast<IVParameter*>(GetRoot());
        // The viewport is asked of the root, so a thumbnail that is its own root has none to fit
        // into.
        if (size.cx < 1 || size.cy < 1 || root == nullptr || root == this)
            return 0;
        // Starts at zero, so a request that fills in nothing ends at the size check below.
        RECT viewport{0, 0, 0, 0};
        root->GetParam(CVParamIDGen::GenID(L"THUMBNAIL", 0, kViewport, -1), &viewport, nullptr);
        const double vw = viewport.right - viewport.left;
        const double vh = viewport.bottom - viewport.top;
        if (vw <= 0 || vh <= 0)
            return 0;
        // The rows keep the pixel's shape, as the image view draws them.
        m_fitZoom = std::min(vw / size.cx, vh / (size.cy * GetRowAspect()));
        return 2;
    } catch (...) {
        ZeltoTraceEx(L"\r\nCVThumbnailParameter::DoFit Failed, Error : %d", static_cast<int>(GetLastError()));
        return -1;
    }
}
