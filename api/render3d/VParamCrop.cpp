/*
 * Stores the crop settings and tracks whether the mask still fits them. GetParam and SetParam
 * reduce the id, take the parameter lock and pass on to GetOwnParam and SetOwnParam, which rely on
 * that lock and take none themselves. Setters clear m_maskValid for values the mask depends on and
 * leave the bytes alone. Giving the mask back is the one request that bypasses the parameter lock.
 */
#include "api/render3d/VParamCrop.h"

#include "api/framework/CropParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/VDataUnit.h"
#include "base/CString.h"

#include <algorithm>
#include <cwchar>

namespace vparamcrop {

// Holds the parameter lock until the scope ends, so early returns release it too.
class CropLock {
public:
    explicit CropLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~CropLock() { m_param.UnlockParam(); }
    CropLock(const CropLock&) = delete;
    CropLock& operator=(const CropLock&) = delete;

private:
    CVParameter& m_param;
};

// Differences under 0.0001 in both normal and orientation count as no move: a normal changed from
// (0, 0, 1) to (0, 0.00005, 1) is the same plane, one changed to (0, 0.001, 1) is not.
bool PlaneMovedFrom(const CVPlane& stored, const CVPlane& given)
{
    return (given.GetNormal() - stored.GetNormal()).Magnitude() >= 0.0001 ||
           (given.GetOrientation() - stored.GetOrientation()).Magnitude() >= 0.0001;
}

const wchar_t* CropModeName(int mode)
{
    // Any mode other than the two tested reads as MPR, whereas SetTexts turns unknown text into
    // the slab mode.
    return mode == corbant::kCropModeSlab ? L"Slab" : mode == corbant::kCropModeCutPlane ? L"Cut Plane" : L"MPR";
}

// 0 when value already holds; the flag tells a change of a value the mask depends on.
template <typename T>
int StoreCropValue(T& field, const void* value, int* maskValid)
{
    // value is read as the field's own type, so the caller must point to exactly that type.
    const T given = *static_cast<const T*>(value);
    if (given == field)
        return 0;
    field = given;
    if (maskValid != nullptr)
        *maskValid = 0;
    return 2;
}

} // namespace vparamcrop

// A new object differs from one after Reset, which sets other planes and moves the rotation centre
// from 0 to 0.5.
CVParamCrop::CVParamCrop(CVDataUnit* unit)
    : m_planes{CVPlane(0.0, 0.0, 1.0, 0.0, 0.0, 0.0), CVPlane(0.0, 0.0, -1.0, 0.0, 0.0, 0.0)}, m_unit(unit)
{
}

CVParamCrop::~CVParamCrop()
{
    ReleaseMask();
}

CVVolumeData* CVParamCrop::GetVolumeData() const
{
    return m_unit != nullptr ? m_unit->GetVolumeData() : nullptr;
}

int CVParamCrop::Reset(int /*flag*/)
{
    // The mode is not reset.
    const vparamcrop::CropLock lock(*this);
    const double apex[6] = {0.0, 1.0, 0.0, 1.0, 0.0, 1.0};
    std::copy(apex, apex + 6, m_cropApex);
    m_planes[0] = CVPlane(0.0, 1.0, 0.0, 0.5, 0.6, 0.5);
    m_planes[1] = CVPlane(0.0, -1.0, 0.0, 0.5, 0.4, 0.5);
    m_rotateCenter = CVVect4D(0.5, 0.5, 0.5);
    m_enable = 0;
    m_thickness = 1.0;
    m_interval = 1.0;
    m_moveByInterval = 1;
    // The slab moved; the mask no longer matches it.
    m_maskValid = 0;
    return 2;
}

// Thickness, interval, rotation centre and the step switch are not copied; target keeps its own.
// No lock is taken here, so callers hold those needed.
void CVParamCrop::CopyShape(CVParamCrop& target) const
{
    std::copy(m_cropApex, m_cropApex + 6, target.m_cropApex);
    target.m_mode = m_mode;
    target.m_planes[0] = m_planes[0];
    target.m_planes[1] = m_planes[1];
    target.m_enable = m_enable;
    target.m_maskValid = 0;
}

IVParameter* CVParamCrop::Duplicate()
{
    // The copy needs no lock of its own, as no other thread can know it yet.
    auto* copy = new CVParamCrop(m_unit);
    const vparamcrop::CropLock lock(*this);
    CopyShape(*copy);
    return copy;
}

int CVParamCrop::CopyParam(CVParameter* target)
{
    auto* crop = dynamic_cast<CVParamCrop*>(target);
    if (crop == nullptr)
        return 0;
    if (crop == this)
        return 2;
    const vparamcrop::CropLock lock(*this);
    const vparamcrop::CropLock targetLock(*crop);
    CopyShape(*crop);
    return 2;
}

int CVParamCrop::GetParam(std::uint64_t id, void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    const vparamcrop::CropLock lock(*this);
    return GetOwnParam(CVParamIDGen::FetchID(id), value, extra);
}

int CVParamCrop::GetOwnParam(unsigned int id, void* value, void* /*extra*/)
{
    auto* number = static_cast<int*>(value);
    switch (id) {
    case corbant::kCropPlanes:
        // value must have room for two planes; the crop box below needs six doubles.
        static_cast<CVPlane*>(value)[0] = m_planes[0];
        static_cast<CVPlane*>(value)[1] = m_planes[1];
        return 2;
    case corbant::kCropMode: *number = m_mode; return 2;
    case corbant::kCropApex: std::copy(m_cropApex, m_cropApex + 6, static_cast<double*>(value)); return 2;
    case corbant::kCropRotateCentre: *static_cast<CVVect4D*>(value) = m_rotateCenter; return 2;
    case corbant::kCropEnable: *number = m_enable; return 2;
    case corbant::kCropThickness: *static_cast<double*>(value) = m_thickness; return 2;
    case corbant::kCropInterval: *static_cast<double*>(value) = m_interval; return 2;
    case corbant::kCropMoveByInterval: *number = m_moveByInterval; return 2;
    case corbant::kCropMask: *static_cast<unsigned char**>(value) = HandOutMask(); return 2;
    case corbant::kCropModeText: *static_cast<CString*>(value) = vparamcrop::CropModeName(m_mode); return 2;
    // One decimal is kept: 2.46 reads as 2.5, and setting that text back makes the thickness 2.5
    // and the mask stale.
    case corbant::kCropThicknessText: static_cast<CString*>(value)->Format(L"%.1lf", m_thickness); return 2;
    case corbant::kCropMoveByIntervalText: static_cast<CString*>(value)->Format(L"%d", m_moveByInterval); return 2;
    default: return 0;
    }
}

int CVParamCrop::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int own = CVParamIDGen::FetchID(id);
    // Given back without the parameter lock: a rebuild waiting under that lock for the
    // readers to leave must not keep this reader from leaving.
    if (own == corbant::kCropMask) {
        // value is not looked at, so null will do for this id.
        GiveBackMask();
        return 2;
    }
    if (value == nullptr)
        return 0;
    const vparamcrop::CropLock lock(*this);
    return SetOwnParam(own, value, extra);
}

int CVParamCrop::SetPlanes(const CVPlane* planes, const double* thickness)
{
    // The comparison is with the stored planes, so small moves add up: a normal drifting to
    // 0.00004, 0.00008 and 0.00012 from the stored one is taken at the third call. Until then a
    // thickness passed along is ignored too.
    if (!vparamcrop::PlaneMovedFrom(m_planes[0], planes[0]) && !vparamcrop::PlaneMovedFrom(m_planes[1], planes[1]))
        return 0;
    m_planes[0] = planes[0];
    m_planes[1] = planes[1];
    m_maskValid = 0;
    if (thickness != nullptr)
        m_thickness = *thickness;
    return 2;
}

int CVParamCrop::SetOwnParam(unsigned int id, void* value, void* extra)
{
    using vparamcrop::StoreCropValue;
    switch (id) {
    case corbant::kCropPlanes: return SetPlanes(static_cast<const CVPlane*>(value), static_cast<const double*>(extra));
    // The mode, the crop box and the interval leave the mask valid when they change.
    case corbant::kCropMode: return StoreCropValue(m_mode, value, nullptr);
    case corbant::kCropApex: {
        const auto* apex = static_cast<const double*>(value);
        if (std::equal(apex, apex + 6, m_cropApex))
            return 0;
        std::copy(apex, apex + 6, m_cropApex);
        return 2;
    }
    // Answers 0 even when the centre changed, so the caller cannot tell from the result.
    case corbant::kCropRotateCentre: StoreCropValue(m_rotateCenter, value, &m_maskValid); return 0;
    case corbant::kCropEnable: return StoreCropValue(m_enable, value, &m_maskValid);
    // Stores the planes without the tolerance test. Here extra points to an int, not a thickness,
    // and a 0 in it turns the answer to 0 although the planes are stored.
    case corbant::kCropPlanesAlways: {
        const auto* planes = static_cast<const CVPlane*>(value);
        m_planes[0] = planes[0];
        m_planes[1] = planes[1];
        m_maskValid = 0;
        return extra != nullptr && *static_cast<const int*>(extra) == 0 ? 0 : 2;
    }
    case corbant::kCropThickness: return StoreCropValue(m_thickness, value, &m_maskValid);
    case corbant::kCropInterval: return StoreCropValue(m_interval, value, nullptr);
    case corbant::kCropMoveByInterval: return StoreCropValue(m_moveByInterval, value, &m_maskValid);
    case corbant::kCropModeText:
    case corbant::kCropThicknessText:
    case corbant::kCropMoveByIntervalText: return SetTexts(id, value);
    default: return 0;
    }
}

int CVParamCrop::SetTexts(unsigned int id, const void* value)
{
    const CString& text = *static_cast<const CString*>(value);
    if (id == corbant::kCropModeText) {
        // The match is exact, so an empty or differently spelt text selects the slab. Unlike the
        // numeric setter, this answers 2 even without a change.
        m_mode = text == L"Cut Plane" ? corbant::kCropModeCutPlane
                 : text == L"MPR"     ? corbant::kCropModeMPR
                                      : corbant::kCropModeSlab;
        return 2;
    }
    if (id == corbant::kCropMoveByIntervalText) {
        int read = 0;
        // Text without a leading number counts as 0, while 3x gives 3.
        if (std::swscanf(text.GetString(), L"%d", &read) != 1)
            read = 0;
        if (read != m_moveByInterval)
            m_maskValid = 0;
        m_moveByInterval = read;
        return 2;
    }
    double read = 0.0;
    if (text.IsEmpty() || std::swscanf(text.GetString(), L"%lf", &read) != 1)
        return 2;
    // Text values have a floor of 1.0: 2.5 stays 2.5, 0.4 becomes 1.0, and 0 or -3 keeps the
    // present thickness. The numeric setter applies no such floor.
    const double thickness = read > 1.0 ? read : read > 0.0 ? 1.0 : m_thickness;
    if (thickness != m_thickness)
        m_maskValid = 0;
    m_thickness = thickness;
    return 2;
}
