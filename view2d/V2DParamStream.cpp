// The element stream of an image parameter: its own values between tags 5803 and 5804, then
// the windowing, annotation and shutter sub-parameters' own elements.
#include "view2d/V2DParam.h"

#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/framework/WindowingParamIds.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VParamShutter.h"
#include "view2d/V2DParamLock.h"

#include <cstring>
#include <memory>
#include <mutex>

namespace v2dparamstream {

constexpr unsigned short kBegin = 5803;
constexpr unsigned short kEnd = 5804;
constexpr unsigned short kAnnotationStart = 5833;
// The piece a mask of the wrong length is stepped over in.
constexpr unsigned int kSkipChunkBytes = 4096;

template <typename T>
void Save(CVPresentationStateAgent* agent, unsigned short tag, const T& value)
{
    agent->SaveElement(tag, sizeof(T), reinterpret_cast<const unsigned char*>(&value));
}

} // namespace v2dparamstream

int CV2DParam::SaveParam(CVPresentationStateAgent* agent)
{
    using namespace v2dparamstream;
    if (agent == nullptr)
        return 0;
    int view[4] = {0, 0, 0, 0};
    if (auto* root = dynamic_cast<IVParameter*>(GetRoot()))
        if (root != this && root->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DViewRect, GetComponentID()),
                                           view, nullptr) == 2)
            std::memcpy(m_rect, view, sizeof view);
    const CV2DParamLock lock(*this);
    agent->SaveElement(kBegin, 0, nullptr);
    Save(agent, corbant::kImage2DZoom, m_zoom);
    const int pan[2] = {m_panX, m_panY};
    Save(agent, corbant::kImage2DPan, pan);
    const double spacing[2] = {m_spacingX, m_spacingY};
    Save(agent, corbant::kImage2DPixelSpacing, spacing);
    const int area[4] = {m_displayedArea.left, m_displayedArea.top, m_displayedArea.right, m_displayedArea.bottom};
    Save(agent, corbant::kImage2DDisplayArea, area);
    const double aspect[2] = {m_aspectX, m_aspectY};
    Save(agent, corbant::kImage2DAspect, aspect);
    Save(agent, corbant::kImage2DRotation, m_rotation);
    Save(agent, corbant::kImage2DFlip, m_mirror);
    Save(agent, corbant::kImage2DFilterStrength, m_filterLevel);
    Save(agent, corbant::kImage2DFilterType, m_filterType);
    Save(agent, corbant::kImage2DColourTableOn, m_palettePresent);
    Save(agent, corbant::kImage2DDeleted, m_deleted);
    if (m_palettePresent != 0)
        agent->SaveElement(corbant::kImage2DColourTable, kPaletteBytes, Palette());
    {
        const std::lock_guard<std::recursive_mutex> mask(m_byteMaskLock);
        if (m_byteMask != nullptr && m_width > 0 && m_height > 0)
            agent->SaveElement(corbant::kImage2DByteMask,
                               static_cast<unsigned int>(m_width) * static_cast<unsigned int>(m_height),
                               m_byteMask.get());
    }
    Save(agent, corbant::kWindowInvert, m_inverse);
    Save(agent, corbant::kImage2DHide, m_hidden);
    Save(agent, corbant::kImage2DSliceIndex, m_sliceIndex);
    Save(agent, corbant::kImage2DOldViewRect, m_rect);
    Save(agent, corbant::kImage2DFitArea, m_fitArea);
    if (m_windowing != nullptr)
        m_windowing->SaveParam(agent);
    GetAnnotate()->SaveParam(agent);
    GetShutter()->SaveParam(agent);
    agent->SaveElement(kEnd, 0, nullptr);
    return 2;
}

// Values are taken element by element; a stream that ends early keeps what was read so far.
int CV2DParam::LoadParam(CVPresentationStateAgent* agent)
{
    using namespace v2dparamstream;
    if (agent == nullptr)
        return -1;
    const CV2DParamLock lock(*this);
    int tag = agent->GetNextTag();
    if (tag == kBegin)
        tag = agent->GetNextTag();
    for (; tag >= 0; tag = agent->GetNextTag()) {
        int pair[2] = {m_panX, m_panY};
        double doubles[2] = {0, 0};
        int rect[4] = {0, 0, 0, 0};
        switch (tag) {
        case corbant::kImage2DZoom:
            agent->LoadElement(m_zoom);
            continue;
        case corbant::kImage2DPan:
            if (agent->LoadElement(pair))
                m_panX = pair[0], m_panY = pair[1];
            continue;
        case corbant::kImage2DPixelSpacing:
            if (agent->LoadElement(doubles))
                m_spacingX = doubles[0], m_spacingY = doubles[1];
            continue;
        case corbant::kImage2DDisplayArea:
            if (agent->LoadElement(rect))
                m_displayedArea = RECT{rect[0], rect[1], rect[2], rect[3]};
            continue;
        case corbant::kImage2DAspect:
            if (agent->LoadElement(doubles))
                m_aspectX = doubles[0], m_aspectY = doubles[1];
            continue;
        case corbant::kImage2DRotation:
            agent->LoadElement(m_rotation);
            continue;
        case corbant::kImage2DFlip:
            agent->LoadElement(m_mirror);
            continue;
        case corbant::kImage2DFilterStrength:
            agent->LoadElement(m_filterLevel);
            continue;
        case corbant::kImage2DFilterType:
            agent->LoadElement(m_filterType);
            continue;
        case corbant::kImage2DColourTableOn:
            agent->LoadElement(m_palettePresent);
            continue;
        case corbant::kImage2DDeleted:
            agent->LoadElement(m_deleted);
            continue;
        case corbant::kImage2DColourTable:
            agent->LoadElement(PaletteForWrite(), kPaletteBytes);
            continue;
        case corbant::kImage2DByteMask: {
            // A mask is taken only when it covers the image exactly; any other length is
            // stepped over and the mask kept.
            const unsigned int length = agent->GetDataLength();
            const unsigned long long size =
                static_cast<unsigned long long>(std::max(m_width, 0)) * std::max(m_height, 0);
            if (length == 0 || length != size) {
                std::unique_ptr<unsigned char[]> skip(new unsigned char[v2dparamstream::kSkipChunkBytes]);
                for (unsigned int left = length; left > 0;) {
                    const unsigned int step = std::min(left, v2dparamstream::kSkipChunkBytes);
                    if (agent->GetData(step, skip.get()) != step)
                        break;
                    left -= step;
                }
                continue;
            }
            SharedBytes mask(new unsigned char[length]);
            if (agent->GetData(length, mask.get()) == length) {
                const std::lock_guard<std::recursive_mutex> guard(m_byteMaskLock);
                m_byteMask = std::move(mask);
            }
            continue;
        }
        case corbant::kWindowInvert:
            agent->LoadElement(m_inverse);
            continue;
        case corbant::kImage2DHide:
            agent->LoadElement(m_hidden);
            continue;
        case corbant::kImage2DSliceIndex:
            agent->LoadElement(m_sliceIndex);
            continue;
        case corbant::kImage2DOldViewRect:
            agent->LoadElement(m_rect);
            continue;
        case corbant::kImage2DFitArea:
            agent->LoadElement(m_fitArea);
            continue;
        default:
            break;
        }
        break;
    }
    // The sub-parameters read from here: the windowing first, the annotations when the
    // windowing stopped at their block, the shutters in any case.
    if (tag < 0)
        return -1;
    if (m_windowing != nullptr)
        tag = m_windowing->LoadParam(agent);
    if (tag == kAnnotationStart)
        tag = GetAnnotate()->LoadParam(agent);
    tag = GetShutter()->LoadParam(agent);
    if (tag == kEnd)
        tag = agent->GetNextTag();
    return tag;
}
