#include "viewer/viewmodel/VSimpleParam2.h"

#include "Ostrel/XDIPP.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "viewer/viewmodel/SimpleParamShared.h"
#include "viewer/viewmodel/SimpleViewIds.h"
#include "viewer/viewmodel/SimpleViewPixels.h"

#include <algorithm>
#include <exception>

using simpleview::ParamLock;
using simpleview::SimpleImageSlot;

namespace simpleparam2 {

bool ZoomSlot(SimpleImageSlot& slot, const int* value)
{
    return slot.Zoom(value[0]);
}

bool PanSlot(SimpleImageSlot& slot, const int* value)
{
    return slot.Pan(value[0], value[1]);
}

} // namespace simpleparam2

CVSimpleParam2::CVSimpleParam2(int index) : CVParameter(index) {}

CVSimpleParam2::~CVSimpleParam2() = default;

bool CVSimpleParam2::IsFused() const
{
    return simpleview::IsFusedPercent(m_blend);
}

int CVSimpleParam2::GetParam(std::uint64_t id, void* value, void* /*extra*/)
{
    ParamLock lock(*this);
    const unsigned int key = CVParamIDGen::FetchID(id);
    if (simpleview::GetGeometry(m_geometry, key, value) || value == nullptr)
        return 2;
    switch (key) {
    case simpleview::kImageSize:
        static_cast<int*>(value)[0] = m_slots[m_current].width;
        static_cast<int*>(value)[1] = m_slots[m_current].height;
        break;
    case simpleview::kModality:
        *static_cast<CString*>(value) = m_modality;
        break;
    case simpleview::kConfidential:
        *static_cast<int*>(value) = m_confidential;
        break;
    case simpleview::kBlendPercent:
        *static_cast<int*>(value) = m_blend;
        break;
    case simpleview::kFusedBitmap:
        if (m_fused && m_fused->GetDimensions().cx > 0 && m_fused->GetDimensions().cy != 0)
            *static_cast<CVDib*>(value) = *m_fused;
        break;
    default:
        break;
    }
    return 2;
}

int CVSimpleParam2::OnBoth(bool (*step)(SimpleImageSlot&, const int*), const int* value)
{
    if (value == nullptr)
        return 2;
    if (!IsFused()) {
        if (step(Current(), value))
            UpdateDIB();
        return 2;
    }
    {
        ParamLock lock(*this);
        for (SimpleImageSlot& slot : m_slots)
            if (slot.Pipeline() != nullptr)
                step(slot, value);
    }
    UpdateDIB();
    FuseImages(m_blend);
    return 2;
}

int CVSimpleParam2::Fit(void* value, void* extra)
{
    if (value == nullptr)
        return 2;
    const RECT& rect = *static_cast<RECT*>(value);
    const int percent = extra != nullptr ? *static_cast<int*>(extra) : 0;
    if (!simpleview::IsFusedPercent(percent)) {
        if (Current().Fit(rect.right - rect.left, rect.bottom - rect.top))
            UpdateDIB();
        return 2;
    }
    {
        ParamLock lock(*this);
        for (SimpleImageSlot& slot : m_slots)
            slot.Fit(rect.right - rect.left, rect.bottom - rect.top);
    }
    UpdateDIB();
    FuseImages(percent);
    return 2;
}

int CVSimpleParam2::SetWindow(unsigned int key, void* value)
{
    if (value == nullptr)
        return 2;
    const int result = m_slots[m_blend == 100 ? 1 : 0].Window(key, *static_cast<int*>(value));
    if (result == -1)
        return -1;
    if (result == 2)
        UpdateDIB();
    return 2;
}

int CVSimpleParam2::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int key = CVParamIDGen::FetchID(id);
    const int number = value != nullptr ? *static_cast<int*>(value) : 0;
    switch (key) {
    case simpleview::kZoom:
        return OnBoth(simpleparam2::ZoomSlot, static_cast<const int*>(value));
    case simpleview::kPan:
        return OnBoth(simpleparam2::PanSlot, static_cast<const int*>(value));
    case simpleview::kNewImage: {
        m_error = 0;
        const int result = ProcessNewImg(static_cast<CLImage*>(value), extra != nullptr ? static_cast<int*>(extra)[1] : 0);
        UpdateDIB();
        return result;
    }
    case simpleview::kNoImage:
        m_error = 1;
        simpleview::ShowRecord(*this, _DISPLAY_INFO());
        return 2;
    case simpleview::kFit:
        return Fit(value, extra);
    case simpleview::kModality:
        if (value != nullptr)
            m_modality = *static_cast<CString*>(value);
        return 2;
    case simpleview::kConfidential:
        if (value != nullptr)
            m_confidential = number;
        return 2;
    case simpleview::kCurrentImage:
        if (value != nullptr)
            m_current = number == 1 ? 1 : 0;
        return 2;
    case simpleview::kShowCurrent:
        UpdateDIB();
        return 2;
    case simpleview::kFuseNow:
        if (value != nullptr)
            FuseImages(number);
        return 2;
    case simpleview::kBlendPercent:
        if (value != nullptr)
            m_blend = number;
        return 2;
    case simpleview::kWindowWidth:
    case simpleview::kWindowLevel:
        return SetWindow(key, value);
    default:
        return 2;
    }
}

int CVSimpleParam2::ResetView(int /*kind*/, int redraw)
{
    ParamLock lock(*this);
    for (SimpleImageSlot& slot : m_slots)
        slot.ClearView();
    if (redraw != 0) {
        lock.Release();
        UpdateDIB();
        return 2;
    }
    // The first image survives while the second is on its way.
    m_slots[1].Drop();
    if (m_current != 1)
        m_slots[0].Drop();
    return 2;
}

int CVSimpleParam2::ProcessNewImg(CLImage* image, int frame)
{
    if (image == nullptr)
        return -1;
    ParamLock lock(*this);
    const RECT display = simpleview::ViewRect(*this, L"PRINT");
    const int required = m_current == 1 ? std::max(m_slots[0].ResultBytes(), 1) : 0;
    return Current().Load(image, frame, display.right - display.left, display.bottom - display.top, required,
                          m_geometry);
}

int CVSimpleParam2::UpdateDIB()
{
    ParamLock lock(*this);
    if (m_error == 1)
        return 0;
    try {
        SimpleImageSlot& slot = Current();
        if (slot.Pipeline() == nullptr)
            return 2;
        slot.RefreshZoom();
        std::unique_ptr<CVDib> dib = simpleview::MakeResultBitmap(simpleview::TakeResult(*slot.Pipeline()), false);
        if (!dib)
            return 0;
        const _DISPLAY_INFO record = simpleview::MakeRecord(dib.get(), slot.panX, slot.panY, slot.zoom);
        lock.Release();
        simpleview::ShowRecord(*this, record);
    } catch (const std::exception&) {
        ZeltoTraceEx(L"[CVSimpleParam2::UpdateDIB] the picture could not be shown\n");
    }
    return 2;
}

int CVSimpleParam2::FuseImages(int percent)
{
    ParamLock lock(*this);
    if (m_error == 1)
        return 0;
    try {
        if (m_slots[0].Pipeline() == nullptr || m_slots[1].Pipeline() == nullptr)
            return 2;
        m_fused.reset();
        m_slots[0].RefreshZoom();
        m_slots[1].zoom = m_slots[0].zoom;
        const simpleview::ResultImage first = simpleview::TakeResult(*m_slots[0].Pipeline());
        const simpleview::ResultImage second = simpleview::TakeResult(*m_slots[1].Pipeline());
        m_fused = simpleview::BlendResults(first, second, percent);
        if (!m_fused)
            return 0;
        const _DISPLAY_INFO record =
            simpleview::MakeRecord(m_fused.get(), m_slots[0].panX, m_slots[0].panY, m_slots[0].zoom);
        lock.Release();
        simpleview::ShowRecord(*this, record);
    } catch (const std::exception&) {
        ZeltoTraceEx(L"[CVSimpleParam2::FuseImages] the images could not be blended\n");
    }
    return 2;
}
