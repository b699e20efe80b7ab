#include "view2d/V2DParam.h"

#include "api/annotation/VParamAnnotate2D.h"
#include "api/config/VProperties.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParamShutter.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/host/IVPropertyManager.h"
#include "api/render2d/V2DParamWindowing.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParamSet.h"

#include <algorithm>
#include <cstring>

namespace v2dparam {

bool In(unsigned int id, std::initializer_list<unsigned int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool IsWindowingGet(unsigned int id)
{
    return In(id, {10498, 10499, 10700, 10701, 10702, 10704, 10708, 10710, 10802, 31110, 31111, 31112, 31124, 31125});
}

bool IsAnnotationGet(unsigned int id)
{
    return In(id, {11101, 11103, 11110, 11112, 11116, 11117, 11140, 11142, 11143, 11144, 11145});
}

bool IsAnnotationSet(unsigned int id)
{
    return In(id, {11101, 11105, 11108, 11116, 11118, 11119, 11123, 11125, 11126, 11136, 11139, 11140, 11141, 11142,
                   11143, 11144, 11145, 11146});
}

CVProperties* Properties2D()
{
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    return manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
}

int Property(UINT id, int fallback)
{
    int value = fallback;
    CVProperties* properties = Properties2D();
    if (properties == nullptr || properties->GetProperty(id, &value, nullptr) != 2)
        return fallback;
    return value;
}

template <typename T>
T& As(void* pointer)
{
    return *static_cast<T*>(pointer);
}

// The lock for one GET or SET, given back on every way out.
class ParamLock {
public:
    explicit ParamLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~ParamLock() { m_param.UnlockParam(); }
    ParamLock(const ParamLock&) = delete;
    ParamLock& operator=(const ParamLock&) = delete;

private:
    CVParameter& m_param;
};

} // namespace v2dparam

CV2DParam::CV2DParam(int index) : CVParam2D(index) {}

CV2DParam::CV2DParam(const CV2DParam& source) : CVParam2D(0)
{
    SetComponentID(const_cast<CV2DParam&>(source).GetComponentID());
    *this = static_cast<const CVParameter&>(source);
}

CV2DParam::~CV2DParam() = default;

CV2DParamSet* CV2DParam::ParamSet()
{
    return dynamic_cast<CV2DParamSet*>(GetRoot());
}

int CV2DParam::Property2D(UINT id, int fallback)
{
    return v2dparam::Property(id, fallback);
}

int CV2DParam::Get2DPropertyFitToShutter()
{
    return v2dparam::Property(10128, 0);
}

int CV2DParam::Get2DPropertyVOIOnOff()
{
    return v2dparam::Property(10129, 0);
}

void CV2DParam::SetImageGeometry(int width, int height, int bytesPerPixel)
{
    m_width = width;
    m_height = height;
    m_bytesPerPixel = bytesPerPixel;
    m_shutterBounds = RECT{0, 0, width, height};
}

void CV2DParam::UpdateElapsedTime()
{
    m_held7 = m_timer.GetElapsedTime(0);
}

CString CV2DParam::FilterText() const
{
    if (m_filterLevel == 0)
        return CString();
    CString text = m_filterType == 5 ? L"F : Sharpen" : m_filterType == 1 ? L"F : Averaging" : L"F : Unknown";
    static const wchar_t* const kLevels[] = {L"", L"(LOW)", L"(MID)", L"(HIGH)"};
    if (m_filterLevel >= 1 && m_filterLevel <= 3)
        text += kLevels[m_filterLevel];
    return text;
}

int CV2DParam::GetParam(std::uint64_t id, void* value, void* extra)
{
    if (m_valid == 0)
        return -1;
    const unsigned int param = CVParamIDGen::FetchID(id);
    if (value == nullptr && param != 31007)
        return 0;
    if (param == 10411 || param == 10441 || param == 10470)
        return GetPixels(param, value, extra);
    v2dparam::ParamLock lock(*this);
    return GetOwn(param, id, value, extra);
}

int CV2DParam::GetOwn(unsigned int id, std::uint64_t packed, void* value, void* extra)
{
    using v2dparam::As;
    if (v2dparam::IsWindowingGet(id))
        return m_windowing->GetParam(packed, value, extra);
    if (v2dparam::IsAnnotationGet(id))
        return m_annotate->GetParam(packed, value, extra);
    if (v2dparam::In(id, {31090, 31092, 31094}))
        return m_shutter->GetParam(packed, value, extra);
    switch (id) {
    case 10016:
    case 10017:
        As<int>(value) = m_displayFlags[id - 10016];
        return 2;
    case 10101:
        As<double>(value) = m_zoom;
        return 2;
    case 10102:
        static_cast<int*>(value)[0] = m_panX;
        static_cast<int*>(value)[1] = m_panY;
        return 2;
    case 10114:
        std::memcpy(value, m_rect, sizeof m_rect);
        return 2;
    case 10355:
        As<double>(value) = m_held7;
        return 2;
    case 10400:
        As<int>(value) = m_valid;
        return 2;
    case 10401:
        As<int>(value) = m_selected;
        return 2;
    case 10405:
        As<int>(value) = m_sliceIndex;
        return 2;
    case 10406:
        As<int>(value) = m_frameIndex;
        return 2;
    case 10407:
        As<int>(value) = m_frameCount;
        return 2;
    case 10410: {
        const CSize size = m_dib.GetDimensions();
        if (size.cx != 0 && size.cy != 0)
            As<CVDib>(value) = m_dib;
        return 2;
    }
    case 10602:
        if (m_dib2.GetDimensions().cx != 0) {
            As<CVDib>(value) = m_dib2;
            if (extra != nullptr) {
                static_cast<int*>(extra)[0] = m_dib2Pair2[0];
                static_cast<int*>(extra)[1] = m_dib2Pair2[1];
            }
        }
        return 2;
    case 10420:
        As<int>(value) = m_mirror;
        return 2;
    case 10421:
        As<int>(value) = m_rotation;
        return 2;
    case 10424:
        As<int>(value) = m_imageReady;
        return 2;
    case 10450:
        std::memcpy(value, m_palette, sizeof m_palette);
        return 2;
    case 10451:
        As<int>(value) = m_palettePresent;
        return 2;
    case 10452:
        As<CString>(value) = m_text2;
        return 2;
    case 10485: {
        // 100 (nothing left to load) unless the frame is still loading progressively.
        const CVDataFrameInfo* frame = GetFrameRecord(GetDataUnit());
        const int loaded = frame != nullptr ? frame->GetProgressiveLoadingValue() : -1;
        As<int>(value) = loaded >= 0 && loaded < 100 ? loaded : 100;
        return 2;
    }
    case 10490:
        As<int>(value) = m_pixelKind;
        return 2;
    case 10492:
        As<int>(value) = m_deleted;
        return 2;
    case 10495:
        As<int>(value) = m_hidden;
        return 2;
    case 10497:
        As<int>(value) = m_inverse;
        return 2;
    case 10600:
        static_cast<int*>(value)[0] = m_dib2Pair1[0];
        static_cast<int*>(value)[1] = m_dib2Pair1[1];
        return 2;
    case 10601:
        static_cast<int*>(value)[0] = m_dib2Pair2[0];
        static_cast<int*>(value)[1] = m_dib2Pair2[1];
        return 2;
    case 10714:
        As<int>(value) = m_windowingChanged;
        return 2;
    case 10800:
        static_cast<double*>(value)[0] = m_spacingX;
        static_cast<double*>(value)[1] = m_spacingY;
        return 2;
    case 10801:
        static_cast<double*>(value)[0] = m_aspectX;
        static_cast<double*>(value)[1] = m_aspectY;
        return 2;
    case 10804:
        As<int>(value) = m_plainValue10804;
        return 2;
    case 11114:
    case 11115: {
        if (extra == nullptr)
            return 0;
        const auto* in = static_cast<const double*>(extra);
        const CVPoint3D<double> point(in[0], in[1], in[2]);
        const CVPoint3D<double> out = id == 11114 ? ConvertView2Image(point) : ConvertImage2View(point);
        static_cast<double*>(value)[0] = out.x;
        static_cast<double*>(value)[1] = out.y;
        static_cast<double*>(value)[2] = out.z;
        return 2;
    }
    case 31001:
        As<int>(value) = LinkedPresentationStates(nullptr);
        return 2;
    case 31003:
        As<int>(value) = m_gspsShutter ? 1 : 0;
        return 2;
    case 31004:
        if (m_gspsShutter && m_width > 0 && m_height > 0)
            std::memcpy(value, m_gspsShutter.get(), static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
        return 2;
    case 31005:
        As<unsigned char>(value) = static_cast<unsigned char>(m_gspsByte);
        return 2;
    case 31007:
        return 2;
    case 31020:
        As<RECT>(value) = m_displayedArea;
        return 2;
    case 31021:
        As<POINT>(value) = m_plainPoint31021;
        return 2;
    case 31025:
        As<int>(value) = m_filterType;
        return 2;
    case 31026:
        As<int>(value) = m_filterLevel;
        return 2;
    case 31027:
        As<CString>(value) = FilterText();
        return 2;
    case 31030:
        static_cast<int*>(value)[0] = m_held5[0];
        static_cast<int*>(value)[1] = m_held5[1];
        return 2;
    case 31031:
        As<int>(value) = m_held6;
        return 2;
    case 31040:
        As<int>(value) = m_koState;
        return 2;
    case 31070:
        As<int>(value) = m_colourFlip;
        return 2;
    case 31071:
        As<unsigned char*>(value) = m_overlay.get();
        return 2;
    case 31106:
        As<int>(value) = 0;
        return 2;
    case 31107:
        As<int>(value) = m_mask.pixels ? 1 : 0;
        return 2;
    case 31113:
        As<int>(value) = 0;
        return 2;
    case 32067:
        As<float>(value) = m_held10;
        return 0;
    default:
        return 0;
    }
}

int CV2DParam::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    std::uint64_t notifyId = id;
    int result = 0;
    if (param == 10115)
        return ViewRectChanged(static_cast<const RECT*>(value), static_cast<const int*>(extra));
    if (param == 10442)
        return ReleasePixels();
    if (param == 10471)
        return ReleaseByteMask();
    if (param == 31107)
        return SetSubtractionMask(static_cast<const int*>(value), static_cast<const int*>(extra));
    {
        v2dparam::ParamLock lock(*this);
        result = SetOwn(param, id, value, extra, notifyId);
    }
    if (notifyId == 0)
        return result;
    // Told after the lock is given back, and only for an image on the page.
    CV2DParamSet* set = ParamSet();
    if (result == 2 && m_valid != 0 && set != nullptr && set->IsVisibleIndex(GetComponentID()))
        set->Notify(notifyId);
    return result;
}
