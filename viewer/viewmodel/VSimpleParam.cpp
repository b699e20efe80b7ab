#include "viewer/viewmodel/VSimpleParam.h"

#include "Ostrel/XDIPP.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "viewer/viewmodel/SimpleParamShared.h"
#include "viewer/viewmodel/SimpleViewIds.h"
#include "viewer/viewmodel/SimpleViewPixels.h"

#include <exception>

using simpleview::ParamLock;

CVSimpleParam::CVSimpleParam(int index) : CVParameter(index) {}

CVSimpleParam::~CVSimpleParam() = default;

int CVSimpleParam::GetParam(std::uint64_t id, void* value, void* /*extra*/)
{
    ParamLock lock(*this);
    const unsigned int key = CVParamIDGen::FetchID(id);
    if (simpleview::GetGeometry(m_geometry, key, value) || value == nullptr)
        return 2;
    if (key == simpleview::kImageSize) {
        static_cast<int*>(value)[0] = m_slot.width;
        static_cast<int*>(value)[1] = m_slot.height;
    } else if (key == simpleview::kModality) {
        *static_cast<CString*>(value) = m_modality;
    } else if (key == simpleview::kConfidential) {
        *static_cast<int*>(value) = m_confidential;
    }
    return 2;
}

int CVSimpleParam::ShowNoImage()
{
    m_error = 1;
    simpleview::ShowRecord(*this, _DISPLAY_INFO());
    return 2;
}

int CVSimpleParam::SetParam(std::uint64_t id, void* value, void* extra)
{
    ParamLock lock(*this);
    const unsigned int key = CVParamIDGen::FetchID(id);
    bool changed = false;
    switch (key) {
    case simpleview::kZoom:
        changed = value != nullptr && m_slot.Zoom(*static_cast<int*>(value));
        break;
    case simpleview::kPan:
        changed = value != nullptr && m_slot.Pan(static_cast<int*>(value)[0], static_cast<int*>(value)[1]);
        break;
    case simpleview::kNewImage: {
        m_error = 0;
        const int frame = extra != nullptr ? static_cast<int*>(extra)[1] : 0;
        lock.Release();
        ProcessNewImg(static_cast<CLImage*>(value), frame);
        changed = true;
        break;
    }
    case simpleview::kNoImage:
        lock.Release();
        return ShowNoImage();
    case simpleview::kFit:
        if (value != nullptr) {
            const RECT& rect = *static_cast<RECT*>(value);
            changed = m_slot.Fit(rect.right - rect.left, rect.bottom - rect.top);
        }
        break;
    case simpleview::kModality:
        if (value != nullptr)
            m_modality = *static_cast<CString*>(value);
        break;
    case simpleview::kConfidential:
        if (value != nullptr)
            m_confidential = *static_cast<int*>(value);
        break;
    case simpleview::kWindowWidth:
    case simpleview::kWindowLevel: {
        const int result = value != nullptr ? m_slot.Window(key, *static_cast<int*>(value)) : 0;
        if (result == -1)
            return -1;
        changed = result == 2;
        break;
    }
    default:
        break;
    }
    lock.Release();
    if (changed)
        UpdateDIB();
    return 2;
}

int CVSimpleParam::ResetView(int /*kind*/, int redraw)
{
    ParamLock lock(*this);
    m_slot.ClearView();
    if (redraw != 0) {
        lock.Release();
        UpdateDIB();
    } else {
        m_slot.Drop();
    }
    return 2;
}

int CVSimpleParam::ProcessNewImg(CLImage* image, int frame)
{
    if (image == nullptr)
        return -1;
    ParamLock lock(*this);
    // The store keeps no flip of its own, so the parameter's flag stands.
    const RECT display = simpleview::ViewRect(*this, L"PRINT");
    return m_slot.Load(image, frame, display.right - display.left, display.bottom - display.top, 0, m_geometry);
}

int CVSimpleParam::UpdateDIB()
{
    ParamLock lock(*this);
    if (m_error == 1)
        return 0;
    try {
        if (m_slot.Pipeline() == nullptr)
            return 2;
        m_slot.RefreshZoom();
        const simpleview::ResultImage result = simpleview::TakeResult(*m_slot.Pipeline());
        std::unique_ptr<CVDib> dib = simpleview::MakeResultBitmap(result, m_flip == 1 && result.bytesPerPixel != 2);
        if (!dib)
            return 0;
        const _DISPLAY_INFO record = simpleview::MakeRecord(dib.get(), m_slot.panX, m_slot.panY, m_slot.zoom);
        lock.Release();
        simpleview::ShowRecord(*this, record);
    } catch (const std::exception&) {
        ZeltoTraceEx(L"[CVSimpleParam::UpdateDIB] the picture could not be shown\n");
    }
    return 2;
}

CPoint CVSimpleParam::MapToView(double x, double y, double aspect)
{
    const RECT rect = simpleview::ViewRect(*this, L"2D");
    const double z = m_slot.zoom;
    const double vw = rect.right - rect.left;
    const double vh = rect.bottom - rect.top;
    const double viewX = z * x + (vw - z * m_slot.width) / 2 + m_slot.panX;
    const double viewY = z * aspect * y + (vh - z * aspect * m_slot.height) / 2 + m_slot.panY;
    return CPoint(static_cast<int>(viewX), static_cast<int>(viewY));
}

CPoint CVSimpleParam::ImageToView(int x, int y)
{
    return MapToView(x, y, 1.0);
}

CPoint CVSimpleParam::ImageToViewAspect(const double* point)
{
    return MapToView(point[0], point[1], m_aspect == 0.0 ? 1.0 : m_aspect);
}
