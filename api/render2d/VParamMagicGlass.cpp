/*
 * Serves a view's magnifier by parameter id, holding the parameter's lock while values are read or
 * changed. Size and magnification are stored as user offsets; a read adds the default configured
 * at that moment in the "2D" property set, while a write passes a step to add, not a total.
 * Accepted steps are announced to observers, whereas position and picture writes return without a
 * notification. Reset, Duplicate and CopyParam deal with the integers alone; the copy constructor
 * takes the picture as well.
 */
#include "api/render2d/VParamMagicGlass.h"

#include "api/config/OptionIds.h"
#include "api/config/VProperties.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/MagicGlassParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "ui/User.h"

#include <cmath>

namespace vparammagicglass {

// Holds the parameter's lock until the end of the scope, so the early returns inside the switches
// release it too.
class GlassLock {
public:
    explicit GlassLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~GlassLock() { m_param.UnlockParam(); }
    GlassLock(const GlassLock&) = delete;
    GlassLock& operator=(const GlassLock&) = delete;

private:
    CVParameter& m_param;
};

// Null when there is no property manager or it has no such set; both callers then keep their
// built-in default.
CVProperties* TwoDProperties()
{
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    return manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
}

} // namespace vparammagicglass

CVParamMagicGlass::CVParamMagicGlass() = default;

CVParamMagicGlass::CVParamMagicGlass(const CVParamMagicGlass& source) : CVParameter(source), m_picture(source.m_picture)
{
    CopyInts(source);
}

CVParamMagicGlass::~CVParamMagicGlass() = default;

// The one list of integers shared by copying, Reset, Duplicate and CopyParam: a new integer member
// must be added here or all four miss it.
void CVParamMagicGlass::CopyInts(const CVParamMagicGlass& source)
{
    m_sizeOffset = source.m_sizeOffset;
    m_magnifyOffset = source.m_magnifyOffset;
    m_position[0] = source.m_position[0];
    m_position[1] = source.m_position[1];
    m_origin[0] = source.m_origin[0];
    m_origin[1] = source.m_origin[1];
}

int CVParamMagicGlass::ConfiguredSize()
{
    int size = 200;
    if (CVProperties* properties = vparammagicglass::TwoDProperties())
        properties->GetProperty(corbant::kOptionMagicGlassSize, &size, nullptr);
    return size;
}

double CVParamMagicGlass::ConfiguredFactor()
{
    double factor = 2.0;
    if (CVProperties* properties = vparammagicglass::TwoDProperties())
        properties->GetProperty(corbant::kOptionMagicGlassZoom, &factor, nullptr);
    return factor;
}

int CVParamMagicGlass::GetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    // Ids are sorted out before the lock is taken. Whatever passes and has no case of its own is
    // handled as magnification by the default branch, so a new id in this range needs its own
    // case.
    if (value == nullptr || param < corbant::kGlassPosition || param > corbant::kGlassMagnification || param == 10603 ||
        param == 10604)
        return 0;
    const vparammagicglass::GlassLock lock(*this);
    auto* out = static_cast<int*>(value);
    switch (param) {
    case corbant::kGlassPosition:
        out[0] = m_position[0];
        out[1] = m_position[1];
        return 2;
    case corbant::kGlassPicture: {
        const CSize size = m_picture.GetDimensions();
        // With an empty picture neither output is written, yet the answer is still 2, so the
        // caller's own values must be valid beforehand.
        if (size.cx != 0 && size.cy != 0) {
            *static_cast<CVDib*>(value) = m_picture;
            if (extra != nullptr) {
                static_cast<int*>(extra)[0] = m_origin[0];
                static_cast<int*>(extra)[1] = m_origin[1];
            }
        }
        return 2;
    }
    // The answer is relative to 200: a configured 250 with an offset of 30 reads as 80.
    case corbant::kGlassSize:
        *out = m_sizeOffset + ConfiguredSize() - 200;
        return 2;
    // In percent relative to 200, truncated: a configured factor of 2.5 with an offset of 30 gives
    // 30 + 250 - 200 = 80.
    default:
        *out = static_cast<int>(m_magnifyOffset + ConfiguredFactor() * 100.0 - 200.0);
        return 2;
    }
}

int CVParamMagicGlass::CanMagnify(int delta, int& offset)
{
    auto* root = dynamic_cast<CVParameter*>(GetRoot());
    if (root == nullptr)
        return 0;
    double zoom = 1.0;
    // If the root is this object there is no zoom to ask for. Any answer but 2 puts the zoom back
    // to 1.0.
    if (root != this && root->GetParam(CVParamIDGen::GenID(L"", corbant::kImage2DZoom), &zoom, nullptr) != 2)
        zoom = 1.0;
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    const double ratio = GetResRatio(cursor);
    offset = m_magnifyOffset + delta;
    // With factor 2.0, a stored offset of 0 and a step of 10, m is 10 and u is 2.1 times zoom and
    // ratio.
    const int m = static_cast<int>(ConfiguredFactor() * 100.0 + offset - 200.0);
    const double u = (m * 0.01 + 2.0) * zoom * ratio;
    // Only the limit in the direction of the step is tested, so a value already beyond one limit
    // can still be moved back.
    if (delta >= 0)
        return m <= 200.0 * ratio && u > 0.0 ? 1 : 0;
    return m >= -150.0 * ratio && u > 0.0 ? 1 : 0;
}

int CVParamMagicGlass::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    if (value == nullptr || param < corbant::kGlassPosition || param > corbant::kGlassMagnification || param == 10603 ||
        param == 10604)
        return 0;
    bool changed = false;
    {
        const vparammagicglass::GlassLock lock(*this);
        const int* in = static_cast<const int*>(value);
        switch (param) {
        case corbant::kGlassPosition:
            if (in[0] == m_position[0] && in[1] == m_position[1])
                return 0;
            m_position[0] = in[0];
            m_position[1] = in[1];
            return 2;
        case corbant::kGlassPicture: {
            m_picture = *static_cast<const CVDib*>(value);
            // Without an explicit place the picture goes where the glass now stands.
            const int* at = extra != nullptr ? static_cast<const int*>(extra) : m_position;
            m_origin[0] = at[0];
            m_origin[1] = at[1];
            return 2;
        }
        case corbant::kGlassSize:
            // The resulting size must be at least 50: from 200, a step of -150 is taken and -160
            // is refused.
            if (m_sizeOffset + *in + ConfiguredSize() >= 50) {
                m_sizeOffset += *in;
                changed = true;
            }
            break;
        default: {
            int offset = 0;
            if (CanMagnify(*in, offset) != 0) {
                m_magnifyOffset = offset;
                changed = true;
            }
            break;
        }
        }
    }
    // Observers are told after the lock is released: one that reads the glass back must not
    // meet a lock held by the notifying thread.
    if (changed)
        Notify(id);
    // A refused step also answers 2; only the absent notification sets it apart.
    return 2;
}

int CVParamMagicGlass::Reset(int /*flag*/)
{
    const vparammagicglass::GlassLock lock(*this);
    // A fresh object supplies the defaults, so they are stated once, in the member initialisers.
    // The picture stays.
    CopyInts(CVParamMagicGlass());
    return 2;
}

IVParameter* CVParamMagicGlass::Duplicate()
{
    auto* copy = new CVParamMagicGlass();
    const vparammagicglass::GlassLock lock(*this);
    copy->CopyInts(*this);
    return copy;
}

int CVParamMagicGlass::CopyParam(CVParameter* source)
{
    auto* other = dynamic_cast<CVParamMagicGlass*>(source);
    if (other == nullptr)
        return 0;
    const vparammagicglass::GlassLock lock(*this);
    CopyInts(*other);
    return 2;
}
