// What the 2D renderer takes from the data model: decoded pixels asked for ahead of a render,
// the series' default filter and the overlay planes burnt over the mapped picture.
#include "api/render2d/V2DRenderer.h"

#include "Ambrel/DcmObject.h"
#include "Ostrel/XDIPP.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/CallerID.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/render3d/VDataUnit.h"
#include "base/Exception.h"
#include "ui/UiThread.h"
#include "api/framework/Param2DIds.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace v2drendererdata {

// The presentation state's planes are drawn as 16-bit single-sample pixels.
constexpr unsigned short kGSPSBitsAllocated = 16;
// Upper bound on the presentation states one frame may link to, and the size of the pointer array
// in DrawOverlayPlanes. A frame with more links than this, say 65, gets no state drawn at all
// rather than a shortened list.
constexpr int kMaxGSPS = 64;

} // namespace v2drendererdata

// Looks the unit up afresh on each call, so nothing here holds a pointer across renders. The
// result is null when the relation manager is absent or when the relation's data is of another
// type, and the callers in this file test for both at once.
CVDataUnit* CV2DRenderer::DataUnit()
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    return relations != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(GetRelationID(), 0)) : nullptr;
}

// Returns 0 outside multi-frame mode without reading the frame index. The optional out-parameter
// lets a caller tell frame 0 of a multi-frame image from a single-frame one.
int CV2DRenderer::CurrentFrame(bool* multiFrame)
{
    int multi = 0;
    ImageParam(corbant::kView2DFrameMode, &multi);
    int frame = 0;
    if (multi != 0)
        ViewParamGet(corbant::kImage2DFrameIndex, &frame);
    if (multiFrame != nullptr)
        *multiFrame = multi != 0;
    return multi != 0 ? frame : 0;
}

// Asks the data unit for the pixels one picture needs. The results of GetRawImage are not
// examined, so 2 means that the request was made, not that pixels have arrived; 0 means that there
// was no unit, no parameter set or a negative index.
int CV2DRenderer::PrepareRawImage(int index, int pane)
{
    CVDataUnit* unit = DataUnit();
    IVParameter* viewParam = ViewParam();
    if (unit == nullptr || viewParam == nullptr || index < 0)
        return 0;
    // The caller record travels with each request. Its row has to be set before every call,
    // because a thick picture sends the same record several times with different rows.
    _CALLERID caller;
    caller.viewId = pane;
    caller.imageIndex = index;
    caller.relationId = GetRelationID();
    int count = 0;
    viewParam->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DThickness, index), &count, nullptr);
    // A thickness of two or more needs several images, and neighbouring pictures share one of
    // them. With count 3, index 0 asks for rows 0, 1 and 2, and index 1 for rows 2, 3 and 4, since
    // the step is count - 1.
    if (count >= 2) {
        for (int i = 0; i < count; ++i) {
            caller.row = index * (count - 1) + i;
            unit->GetRawImage(caller.row, caller, 0, true, true);
        }
        return 2;
    }
    // These settings are read with the index passed in rather than through CurrentFrame, as the
    // picture asked for ahead need not be the current one.
    int multi = 0;
    viewParam->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFrameMode, index), &multi, nullptr);
    caller.row = index;
    if (multi != 0) {
        int frame = 0;
        viewParam->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DFrameIndex, index), &frame, nullptr);
        // The frame goes into the record as well as into the argument, so both name the same
        // frame. In single-frame mode the column is left as constructed.
        caller.column = frame;
        unit->GetRawImage(index, frame, caller, 0);
    } else {
        unit->GetRawImage(index, caller, 0, true, true);
    }
    return 2;
}

// Copies the series' default filter into the members first, for the renderer itself, and then into
// the view's parameters by way of the user-interface thread. When a link from unit to instance to
// series is missing, the members keep their earlier values.
void CV2DRenderer::GetFilterInfo()
{
    CVDataUnit* unit = DataUnit();
    CVDataInstanceInfo* instance = unit != nullptr && m_current.index >= 0
                                       ? unit->GetInstanceInfo(static_cast<unsigned int>(m_current.index))
                                       : nullptr;
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    if (series == nullptr)
        return;
    // Just strengths 1, 2 and 3 are taken over. A 0 or a 4 returns before the type is read, so
    // type and strength change together or not at all.
    const int strength = series->State().GetFilterStrength();
    if (strength < 1 || strength > 3)
        return;
    m_filterType = series->State().GetFilterType();
    m_filterStrength = strength;
    IVParameter* viewParam = ViewParam();
    // The lambda may run after m_current has moved on, so index, type and value are fixed here and
    // captured by value. It is mutable because SetParam is given the addresses of the captured
    // copies.
    const int index = m_current.index;
    int type = m_filterType;
    int value = strength;
    // The parameter's observers live on the user-interface thread.
    PostToUiThread([viewParam, index, type, value]() mutable {
        if (viewParam == nullptr)
            return;
        viewParam->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DFilterTypeOnly, index), &type, nullptr);
        viewParam->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DFilterStrengthOnly, index), &value,
                            nullptr);
    });
}

// Draws one set of planes into the buffer: the image's own, or with gsps those of the active
// presentation state. The instance must not be null. The buffer grows when needed and is not
// shrunk, channels tells how many bytes a pixel takes in it, and true is returned only when the
// drawing call gave 0. Each return releases the image data once, and also the frame if it was
// locked.
bool CV2DRenderer::DrawOverlayPlanes(CVDataInstanceInfo* instance, int frame, bool gsps,
                                     std::vector<unsigned char>& buffer, int& channels)
{
    const CString key = instance->GetInstanceKey();
    CLImage* store = instance->GetImageData();
    // GetImageData is paired with ReleaseImageData even when it gave null, so the early return
    // keeps the calls balanced.
    if (store == nullptr) {
        instance->ReleaseImageData();
        ZeltoTraceEx(L"[CV2DRenderer::ApplyOverlay] unlock ImageData [%s]: FAILED GetImageData\n", key.GetString());
        return false;
    }
    if (gsps)
        ZeltoTraceEx(L"[CV2DRenderer::ApplyOverlay] lock ImageData for GSPS Overlay[%s]\n", key.GetString());
    else
        ZeltoTraceEx(L"[CV2DRenderer::ApplyOverlay] lock ImageData [%s]\n", key.GetString());
    CLData* record = nullptr;
    // An exception is turned into a null record, so both kinds of failure share the branch below,
    // which releases the image data but must not unlock a frame.
    try {
        record = store->LockFrameData(frame);
    } catch (const CException&) {
        record = nullptr; // no such frame: nothing was locked
    }
    if (record == nullptr) {
        instance->ReleaseImageData();
        ZeltoTraceEx(L"[CV2DRenderer::ApplyOverlay] unlock ImageData [%s]: FAILED GetImageData\n", key.GetString());
        return false;
    }
    if (gsps)
        ZeltoTraceEx(L"[CV2DRenderer::ApplyOverlay] lock GetAFrame for GSPS Overlay[%s] [Retrive%%:%d]\n",
                     key.GetString(), static_cast<int>(store->GetRetrievalPercent()));
    else
        ZeltoTraceEx(L"[CV2DRenderer::ApplyOverlay] lock GetAFrame [%s] [Retrive%%:%d]\n", key.GetString(),
                     static_cast<int>(store->GetRetrievalPercent()));
    // Undoes the two acquisitions in reverse order, frame before image data. From here on each
    // return has to be preceded by exactly one call of this, and record and header must not be
    // used after it.
    auto unlock = [&](const wchar_t* outcome) {
        store->UnlockFrameData(frame);
        instance->ReleaseImageData();
        ZeltoTraceEx(L"[CV2DRenderer::ApplyOverlay] unlock GetAFrame ImageData [%s]: %s\n", key.GetString(), outcome);
    };
    CDcmObject* header = store->GetDcmObject();
    if (header == nullptr) {
        unlock(L"FAILED Get header");
        return false;
    }
    // The planes are drawn at the size of the decoded frame, which must be the picture's.
    if (record->m_nColumns != m_rawWidthPx || record->m_nRows != m_rawHeightPx) {
        unlock(L"FAILED Get header");
        return false;
    }
    // Fewer than 8 allocated bits still count as one byte, which keeps the size below from
    // becoming zero. 16 bits give 2 bytes.
    const int bytesPerSample = std::max<int>(1, record->m_nBitsAllocated / 8);
    // Grey of one sample with 2 bytes makes 2 and is drawn in one channel; colour of three samples
    // with 1 byte makes 3 and is drawn in three. The presentation state's planes are drawn in one
    // channel whatever the image is.
    channels = gsps || record->m_nSamplesPerPixel * bytesPerSample <= 2 ? 1 : 3;
    const size_t pixels = static_cast<size_t>(m_rawWidthPx) * m_rawHeightPx;
    // Room for the object's own values too: one byte a pixel, or three for colour.
    const size_t size = std::max(pixels * std::max<int>(1, record->m_nSamplesPerPixel) * bytesPerSample, pixels * 3);
    // For a 512 x 512 grey image of 16 bits the values need 524288 bytes and three bytes a pixel
    // need 786432, so the larger is reserved. New bytes are zero, which later leaves the picture
    // unchanged when the planes are ORed in.
    if (buffer.size() < size) {
        try {
            buffer.resize(size, 0);
        } catch (const std::bad_alloc&) {
            unlock(L"FAILED Memory alloc");
            return false;
        }
    }
    unsigned long length = static_cast<unsigned long>(size);
    unsigned short unused = 0;
    int result;
    if (gsps) {
        // The presentation state's planes, of the study's presentation state object.
        CDcmObject* states[v2drendererdata::kMaxGSPS] = {};
        // The count is asked for first with a null array, and the array is filled only once the
        // count is known to fit. Without a unit the count stays 0, so the condition below stops
        // before it would use the null pointer. The active index is 1-based: 2 picks states[1].
        int count = 0;
        CVDataUnit* unit = DataUnit();
        const unsigned int active = instance->ViewState().GetActiveGSPSIndex();
        if (unit != nullptr)
            unit->GetGSPSLink(m_current.index, frame, nullptr, count);
        CDcmObject* state = nullptr;
        if (count > 0 && count <= v2drendererdata::kMaxGSPS && active >= 1 && static_cast<int>(active) <= count &&
            unit->GetGSPSLink(m_current.index, frame, states, count) != 0)
            state = states[active - 1];
        // Without a usable state the result is -1, so the function returns false and the caller
        // leaves the picture as it is.
        result = state != nullptr ? CXDIPP::MakeOverlayImage2(state, record, buffer.data(), length, unused, 0,
                                                              v2drendererdata::kGSPSBitsAllocated, 1,
                                                              static_cast<unsigned short>(m_rawWidthPx),
                                                              static_cast<unsigned short>(m_rawHeightPx), 0)
                                  : -1;
        unlock(L"For GSPS Overlay");
    } else {
        result = CXDIPP::MakeOverlayImage2(header, record, buffer.data(), length, unused, 0, 0, 0, 0, 0, 0);
        unlock(L"SUCCESS");
    }
    return result == 0;
}

// Burns the image's own planes first, then those of the active presentation state. The return
// value speaks for the first pass alone: 1 stands even if the state's planes could not be drawn,
// while a failed first pass returns 0 without trying the second.
int CV2DRenderer::ApplyOverlay()
{
    CVDataUnit* unit = DataUnit();
    CVDataInstanceInfo* instance = unit != nullptr && m_current.index >= 0
                                       ? unit->GetInstanceInfo(static_cast<unsigned int>(m_current.index))
                                       : nullptr;
    if (instance == nullptr || m_rawWidthPx <= 0 || m_rawHeightPx <= 0)
        return 0;
    const int frame = CurrentFrame();
    std::vector<unsigned char> overlay;
    int channels = 1;
    if (!DrawOverlayPlanes(instance, frame, false, overlay, channels))
        return 0;
    OrOverlay(overlay, channels);
    // The planes of the presentation state the instance names as active (1-based).
    int count = 0;
    // The cheap test of the active index comes first, so an image without an active state costs no
    // link lookup.
    if (instance->ViewState().GetActiveGSPSIndex() >= 1 &&
        unit->GetGSPSLink(m_current.index, frame, nullptr, count) != 0 && count > 0) {
        // A second, zeroed buffer is used because the two passes can differ in channels: a colour
        // image may fill the first with three, while the state's planes take one.
        std::vector<unsigned char> state;
        int stateChannels = 1;
        if (DrawOverlayPlanes(instance, frame, true, state, stateChannels))
            OrOverlay(state, stateChannels);
    }
    return 1;
}

// Merges planes into m_output by OR, which can set bits but not clear them: a plane byte of 0
// leaves the picture's byte alone and 255 makes it full. It relies on m_output already holding the
// mapped picture.
void CV2DRenderer::OrOverlay(const std::vector<unsigned char>& overlay, int channels)
{
    const size_t pixels = static_cast<size_t>(m_rawWidthPx) * m_rawHeightPx;
    // A larger buffer is accepted, as DrawOverlayPlanes reserves at least three bytes a pixel even
    // for one channel. A smaller one is ignored, because the loops below index it without further
    // checks.
    if (overlay.size() < pixels * channels)
        return;
    if (m_calibrated) {
        // The converter's output is already scaled: scale the planes to it like the shutter.
        if (channels != 1)
            return;
        // Just the first byte-per-pixel part is taken, since the mask scaling is given one byte
        // for each raw pixel and the rest of the buffer is spare room.
        std::vector<unsigned char> plane(overlay.begin(), overlay.begin() + static_cast<std::ptrdiff_t>(pixels));
        const std::vector<unsigned char> scaled =
            ScaleMaskRegion(plane, m_rawWidthPx, m_display, m_calibratedWidth, m_calibratedHeight);
        // The loop ends at whichever runs out first, the scaled mask or the three-byte output, so
        // a difference in size cannot write past the end. The same mask byte goes to all three
        // channels, which keeps the planes grey.
        for (size_t i = 0; i < scaled.size() && 3 * i + 2 < m_output.size(); ++i)
            for (int c = 0; c < 3; ++c)
                m_output[3 * i + c] |= scaled[i];
        return;
    }
    // Output row r (bottom-up) holds source row height - 1 - r x step, column x source x x step.
    const int rows = m_rawHeightPx / m_step;
    const int columns = m_rawWidthPx / m_step;
    const int outChannels = m_outputBytes;
    // An output line is m_rawWidthPx pixels long even when a step above 1 fills only its first
    // columns, so both this check and the row address use the full width.
    if (m_output.size() < static_cast<size_t>(rows) * m_rawWidthPx * outChannels)
        return;
    for (int r = 0; r < rows; ++r) {
        // With height 512 and step 2 there are 256 output rows: row 0 takes source row 511 and row
        // 255 takes source row 1.
        const int sourceRow = m_rawHeightPx - 1 - r * m_step;
        const unsigned char* in = overlay.data() + static_cast<size_t>(sourceRow) * m_rawWidthPx * channels;
        unsigned char* out = m_output.data() + static_cast<size_t>(r) * m_rawWidthPx * outChannels;
        for (int x = 0; x < columns; ++x) {
            const unsigned char* o = in + static_cast<size_t>(x) * m_step * channels;
            unsigned char* p = out + static_cast<size_t>(x) * outChannels;
            // A one-byte output has no room for colour, so a coloured plane pixel is folded into
            // one value and shows if any of its channels is set.
            if (outChannels == 1) {
                p[0] |= channels == 3 ? static_cast<unsigned char>(o[0] | o[1] | o[2]) : o[0];
            } else if (channels == 3) {
                // The planes' colours run red, green, blue; the output blue first.
                p[0] |= o[2];
                p[1] |= o[1];
                p[2] |= o[0];
            } else {
                p[0] |= o[0];
                p[1] |= o[0];
                p[2] |= o[0];
            }
        }
    }
}
