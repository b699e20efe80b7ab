// The SET table of the image parameter.
#include "view2d/V2DParam.h"

#include "api/instance/LImage.h"

#include "api/annotation/VParamAnnotate2D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParamShutter.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DParamWindowing.h"
#include "Ostrel/XGSPSInfo.h"
#include "api/render2d/VDib.h"
#include "view2d/V2DParamSet.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace v2dparamcommands {

bool AnyOf(unsigned int id, std::initializer_list<unsigned int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

int IntOr(const void* value, int fallback)
{
    return value != nullptr ? *static_cast<const int*>(value) : fallback;
}

} // namespace v2dparamcommands

int CV2DParam::SetOwn(unsigned int id, std::uint64_t packed, void* value, void* extra, std::uint64_t& notifyId)
{
    using v2dparamcommands::AnyOf;
    using v2dparamcommands::IntOr;
    const int* in = static_cast<const int*>(value);
    if (v2dparamcommands::AnyOf(id, {11101, 11105, 11108, 11116, 11118, 11119, 11123, 11125, 11126, 11136, 11139,
                                     11140, 11141, 11142, 11143, 11144, 11145, 11146})) {
        m_annotate->SetParam(packed, value, extra);
        return 2;
    }
    if (id >= 31090 && id <= 31095) {
        m_shutter->SetParam(packed, value, nullptr);
        if (Get2DPropertyFitToShutter() != 0) {
            RECT fit = {0, 0, m_width, m_height};
            m_shutter->GetParam(31099, &fit, nullptr);
            RefitArea(fit);
            m_shutterBounds = fit;
        }
        WriteBack(WriteBackPart::Shutter);
        return 2;
    }
    if (id >= 10701 && id <= 10703) {
        const int result = m_windowing->SetParam(packed, value, nullptr);
        WriteBack(WriteBackPart::Windowing);
        return result;
    }
    switch (id) {
    case 10016:
    case 10017:
        m_displayFlags[id - 10016] = IntOr(value, 0);
        return 0;
    case 10101:
        return StepZoom(in, static_cast<const POINT*>(extra));
    case 10102:
        if (in == nullptr)
            return 0;
        m_panX += in[0];
        m_panY += in[1];
        CalcDisplayArea();
        return 2;
    case 10106:
        if (value == nullptr)
            return 0;
        m_zoom = *static_cast<const double*>(value);
        CalcDisplayArea();
        return 2;
    case 10107:
        if (in == nullptr)
            return 0;
        m_panX = in[0];
        m_panY = in[1];
        CalcDisplayArea();
        return 2;
    case 10114:
        if (value != nullptr)
            std::memcpy(m_rect, value, sizeof m_rect);
        return 2;
    case 10116: {
        if (in == nullptr)
            return 0;
        m_panX = in[3];
        m_panY = in[4];
        std::memcpy(&m_zoom, in + 6, sizeof m_zoom);
        CalcDisplayArea();
        return 2;
    }
    case 10119:
        // True size needs the instance's magnification and the monitor under the view, which the
        // data records give; without them nothing happens.
        return 2;
    case 10355:
        if (value != nullptr)
            m_held7 = *static_cast<const double*>(value);
        return 0;
    case 10400: {
        const int flag = IntOr(value, 0);
        if (flag == m_valid)
            return 0;
        m_valid = flag;
        notifyId = 0; // a change of validity is not told
        return 2;
    }
    case 10401:
    case 10402: {
        int& field = id == 10401 ? m_selected : m_sliceIndex;
        const int flag = IntOr(value, 0);
        if (field == flag)
            return 0;
        field = flag;
        return 2;
    }
    case 10410:
        if (value != nullptr)
            m_dib = *static_cast<const CVDib*>(value);
        return 2;
    case 10412: {
        const int* pair = static_cast<const int*>(extra);
        if (pair == nullptr || pair[0] != m_sliceIndex || pair[1] != m_frameIndex)
            return 0;
        m_frameNumber = m_frameIndex;
        // The data unit marks a frame it could not deliver (10424); a delivery that follows
        // shows the frame instead of the error image.
        if (ProcessNewImg(static_cast<CLImage*>(value), m_frameIndex) == 2)
            m_imageReady = 0;
        return 2;
    }
    case 10420:
        Flip(IntOr(value, 1));
        CalcDisplayArea();
        return 2;
    case 10421:
        Rotate(IntOr(value, 0));
        CalcDisplayArea();
        return 2;
    case 10422: {
        m_inverse = value != nullptr ? *in : (m_inverse != 0 ? 0 : 1);
        const int result = m_windowing->SetParam(packed, &m_inverse, nullptr);
        WriteBack(WriteBackPart::Inversion);
        return result;
    }
    case 10424: {
        const int* pair = static_cast<const int*>(extra);
        if (pair == nullptr || pair[0] != m_sliceIndex || pair[1] != m_frameIndex)
            return 0;
        m_imageReady = 1;
        return 2;
    }
    case 10450:
        if (value == nullptr)
            return 0;
        std::memcpy(m_palette, value, sizeof m_palette);
        m_palettePresent = 1;
        return 2;
    case 10451:
        m_palettePresent = IntOr(value, 0);
        return 2;
    case 10452:
        if (value != nullptr)
            m_text2 = *static_cast<const CString*>(value);
        return 2;
    case 10460: {
        const RECT view = GetViewRect();
        if (view.right - view.left <= 0 || view.bottom - view.top <= 0)
            return 2;
        m_zoom = 0.0;
        m_panX = 0;
        m_panY = 0;
        DoFit();
        CalcDisplayArea();
        return 2;
    }
    case 10472:
        return CVParamIDGen::FetchParamIndex(packed) == GetComponentID() ? 2 : 0;
    case 10485:
    case 31096:
        return 2;
    case 31121:
    case 31122:
    case 31123:
        LockParam();
        UnlockParam();
        return 2;
    case 10492:
        m_deleted = IntOr(value, 0);
        return 2;
    case 10495:
        m_hidden = IntOr(value, 0);
        return 2;
    case 10496:
    case 11138:
        WriteBack(WriteBackPart::Annotations);
        return 2;
    case 10601: {
        if (in == nullptr)
            return 0;
        m_dib2Pair2[0] = in[0];
        m_dib2Pair2[1] = in[1];
        const CPoint image = ConvertView2Image(CPoint(in[0], in[1]));
        m_dib2Pair1[0] = image.x;
        m_dib2Pair1[1] = image.y;
        return 2;
    }
    case 10602:
        if (value != nullptr)
            m_dib2 = *static_cast<const CVDib*>(value);
        return 2;
    case 10714:
        m_windowingChanged = IntOr(value, 0);
        return 2;
    case 10800: {
        if (value == nullptr)
            return 0;
        const auto* spacing = static_cast<const double*>(value);
        if (spacing[0] == -1.0)
            return 0; // the presentation state's spacing: none is applied here
        m_spacingX = spacing[0];
        m_spacingY = spacing[1];
        return 2;
    }
    case 10804:
        m_plainValue10804 = IntOr(value, 0);
        return 2;
    case 31002:
        return ApplyPresentationState(IntOr(value, 0), IntOr(extra, 0));
    case 31021:
        if (value != nullptr)
            m_plainPoint31021 = *static_cast<const POINT*>(value);
        return 0;
    case 31025: {
        const int type = IntOr(value, m_filterType);
        if (type != m_filterType)
            m_filterLevel = 0;
        m_filterType = type;
        return 2;
    }
    case 31026:
        return StepFilterStrength(IntOr(value, 0));
    case 31028:
        m_filterType = IntOr(value, m_filterType);
        return 0;
    case 31029:
        m_filterLevel = IntOr(value, m_filterLevel);
        return 0;
    case 31030: {
        if (in == nullptr)
            return 0;
        const CPoint image = ConvertView2Image(CPoint(in[0], in[1]));
        m_held5[0] = image.x;
        m_held5[1] = image.y;
        return 2;
    }
    case 31031:
        m_held6 = IntOr(value, m_held6);
        return 2;
    case 31040:
        ToggleKOSelection(1);
        return 2;
    case 31060:
    case 31061: {
        int frame = id == 31060 ? m_frameIndex + IntOr(extra, 0) : IntOr(value, 0);
        if (id == 31060 && frame >= m_frameCount)
            return 0;
        if (frame >= m_frameCount)
            frame = 0;
        if (frame < 0)
            frame = m_frameCount - 1;
        m_frameIndex = frame;
        return 2;
    }
    case 31100:
    case 31101:
    case 31102:
        if (id == 31101) {
            m_windowing->Reset(0);
        } else if (id == 31102) {
            m_annotate->Reset(0);
        }
        m_zoom = 0.0;
        m_panX = 0;
        m_panY = 0;
        UpdateDisplayArea();
        if (IntOr(value, 0) == 0)
            return 0;
        notifyId = CVParamIDGen::GenID(CString(), 0, 2, GetComponentID());
        return 2;
    case 31108:
        m_mask.off = IntOr(value, 0);
        return 0;
    case 31109:
        m_mask.shiftX = in != nullptr ? in[0] : 0;
        m_mask.shiftY = in != nullptr ? in[1] : 0;
        m_mask.invert = IntOr(extra, 0);
        return 0;
    case 31111:
    case 31112:
        return m_windowing->SetParam(packed, value, extra);
    case 31120:
        m_mask.firstFrame = value != nullptr ? *in - 1 : -1;
        m_mask.lastFrame = extra != nullptr ? *static_cast<const int*>(extra) - 1 : -1;
        return 0;
    case 32067:
        if (value != nullptr)
            m_held10 = *static_cast<const float*>(value);
        return 0;
    default:
        return 0;
    }
}

void CV2DParam::WriteBack(WriteBackPart part)
{
    CVDataFrameInfo* frame = GetFrameRecord(GetDataUnit());
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return;
    switch (part) {
    case WriteBackPart::Windowing:
        m_windowing->UpdatePSToData(instance, frame);
        frame->SetWindowingUpdatedFlag(1);
        break;
    case WriteBackPart::Inversion:
        m_windowing->UpdatePSToData(instance, frame);
        instance->SetInverseUpdatedFlag(1);
        break;
    case WriteBackPart::Annotations:
        m_annotate->UpdatePSToData(instance, frame);
        instance->SetAnnotationNShutterUpdatedFlag(1);
        break;
    case WriteBackPart::Shutter:
        m_shutter->UpdatePSToData(instance, frame);
        instance->SetAnnotationNShutterUpdatedFlag(1);
        break;
    }
}

// The step is in percent of the zoom; with smart zoom the point under the cursor stays put.
int CV2DParam::StepZoom(const int* step, const POINT* cursor)
{
    if (step == nullptr)
        return 0;
    const double oldZoom = m_zoom;
    m_zoom = std::clamp((m_zoom * 100.0 + *step) / 100.0, 0.1, 100.0);
    if (cursor != nullptr && oldZoom != 0.0 && Property2D(10202, 1) != 0) {
        const double ratio = (m_zoom - oldZoom) / oldZoom;
        const CPoint centre = ConvertImage2View(CPoint(m_width / 2, m_height / 2));
        m_panX += static_cast<int>((centre.x - cursor->x) * ratio);
        m_panY += static_cast<int>((centre.y - cursor->y) * ratio);
    }
    CalcDisplayArea();
    return 2;
}

void CV2DParam::Flip(int horizontal)
{
    if (horizontal == 0)
        m_rotation = (m_rotation + 180) % 360;
    m_mirror = m_mirror != 0 ? 0 : 1;
    if (m_rotation == 90 || m_rotation == 270)
        m_rotation = (m_rotation + 180) % 360;
}

void CV2DParam::Rotate(int degrees)
{
    m_rotation = (m_rotation + degrees) % 360;
}

int CV2DParam::StepFilterStrength(int step)
{
    int strength = m_filterLevel + step;
    if (strength < 0)
        strength = 3;
    else if (strength > 3)
        strength = 0;
    m_filterLevel = strength;
    return 2;
}

// A fit area narrower or lower than 3 pixels shows the whole image.
void CV2DParam::RefitArea(RECT& fit) const
{
    if (fit.right - fit.left < 3 || fit.bottom - fit.top < 3)
        fit = RECT{0, 0, m_width, m_height};
}

int CV2DParam::ViewRectChanged(const RECT* rect, const int* flag)
{
    if (rect == nullptr)
        return 0;
    RECT view = *rect;
    const int refit = flag != nullptr ? *flag : 0;
    const int result = SetPosition(&view, refit);
    CV2DParamSet* set = ParamSet();
    if (set != nullptr && set != static_cast<CVComposite*>(this) && refit != 0)
        Reset(set->IsVisibleIndex(GetComponentID()) ? 7 : 6, 1);
    return result;
}
