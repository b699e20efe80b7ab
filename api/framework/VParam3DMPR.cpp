/*
 * Keeps the reformatting state in memory and exchanges it through packed ids. GetParam and
 * SetParam refuse a null value, take the lock, unpack the id and copy through an untyped pointer,
 * so the caller must pass exactly the type that belongs to the id. An answer of 2 means handled; 0
 * covers unknown ids and also a few writes described at their cases. Construction goes through
 * Reset, and SetOwnParam relies on the lock its caller holds.
 */
#include "api/framework/VParam3DMPR.h"

#include "api/framework/MPRParamIds.h"
#include "api/framework/VParamIDGen.h"

#include <algorithm>

namespace vparam3dmpr {

// Scoped lock: the switches below return from many places, and the destructor releases the lock on
// each. Copying is deleted because a copy would unlock a second time.
class MPRLock {
public:
    explicit MPRLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~MPRLock() { m_param.UnlockParam(); }
    MPRLock(const MPRLock&) = delete;
    MPRLock& operator=(const MPRLock&) = delete;

private:
    CVParameter& m_param;
};

} // namespace vparam3dmpr

CVParam3DMPR::CVParam3DMPR()
{
    Reset(0);
}

CVParam3DMPR::CVParam3DMPR(const CVParam3DMPR& source) : CVParameter(source)
{
    CopyFields(source);
}

CVParam3DMPR::~CVParam3DMPR() = default;

// Takes no lock, so the source must not be written meanwhile. A new field has to be added here as
// well, or copies will not carry it.
void CVParam3DMPR::CopyFields(const CVParam3DMPR& source)
{
    std::copy(source.m_centre, source.m_centre + 3, m_centre);
    m_curve = source.m_curve;
    m_freehand = source.m_freehand;
    m_curveOwner = source.m_curveOwner;
    m_freehandOwner = source.m_freehandOwner;
    m_obliqueOwner = source.m_obliqueOwner;
    m_mode = source.m_mode;
    m_selected[0] = source.m_selected[0];
    m_selected[1] = source.m_selected[1];
    m_value32053 = source.m_value32053;
    m_planeSize = source.m_planeSize;
    m_value32059 = source.m_value32059;
    m_value32065 = source.m_value32065;
}

// The flag is ignored. The constructor calls this after the member initialisers of the header have
// run, so the defaults set here win over those.
int CVParam3DMPR::Reset(int /*flag*/)
{
    const vparam3dmpr::MPRLock lock(*this);
    std::fill(m_centre, m_centre + 3, 0.5);
    m_curve.Reset();
    m_freehand.Reset();
    m_curveOwner.Empty();
    m_freehandOwner.Empty();
    m_obliqueOwner.Empty();
    m_mode = 0;
    m_selected[0] = -1;
    m_selected[1] = 0;
    m_value32053 = 0;
    m_planeSize = 400;
    m_value32059 = 1;
    return 2;
}

// The object comes from new and is the caller's to own. The copy constructor is the way to carry
// the fields over.
IVParameter* CVParam3DMPR::Duplicate()
{
    return new CVParam3DMPR();
}

int CVParam3DMPR::GetParam(std::uint64_t id, void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    const vparam3dmpr::MPRLock lock(*this);
    // Cast before the id is known, but written through only in the cases whose value is an int.
    auto* number = static_cast<int*>(value);
    switch (CVParamIDGen::FetchID(id)) {
    case corbant::kMPRCurve: *static_cast<CVCurve*>(value) = m_curve; return 2;
    case corbant::kMPRFreehand: *static_cast<CVFreehandLine*>(value) = m_freehand; return 2;
    // The caller's buffer must have room for three doubles.
    case corbant::kMPRObliqueCentre: std::copy(m_centre, m_centre + 3, static_cast<double*>(value)); return 2;
    case corbant::kMPRCurveOwner: *static_cast<CString*>(value) = m_curveOwner; return 2;
    case corbant::kMPRFreehandOwner: *static_cast<CString*>(value) = m_freehandOwner; return 2;
    case corbant::kMPRObliqueOwner: *static_cast<CString*>(value) = m_obliqueOwner; return 2;
    case corbant::kMPRMode: *number = m_mode; return 2;
    // A pair: the first number goes through value, the second through extra, which may be null
    // when it is not wanted.
    case corbant::kMPRSelectedPoint:
        *number = m_selected[0];
        if (extra != nullptr)
            *static_cast<int*>(extra) = m_selected[1];
        return 2;
    case corbant::kMPRKeptValueA: *number = m_value32053; return 2;
    case corbant::kMPRPlaneSize: *number = m_planeSize; return 2;
    // Both counts are derived from the shapes, so they have no case in SetOwnParam and writing
    // them answers 0.
    case corbant::kMPRCurvePointCount: *number = m_curve.GetNumPoint(); return 2;
    case corbant::kMPRFreehandPointCount: *number = m_freehand.GetNumPoint(); return 2;
    case corbant::kMPRKeptValueB: *number = m_value32059; return 2;
    case corbant::kMPRKeptWideValue: *static_cast<std::uint64_t*>(value) = m_value32065; return 2;
    default: return 0;
    }
}

int CVParam3DMPR::SetParam(std::uint64_t id, void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    const vparam3dmpr::MPRLock lock(*this);
    return SetOwnParam(CVParamIDGen::FetchID(id), value, extra);
}

// Expects a non-null value and the lock already held; SetParam provides both.
int CVParam3DMPR::SetOwnParam(unsigned int id, void* value, void* extra)
{
    // A lambda, so that value is read as an int only in the cases that call it and not for a curve
    // or a text.
    const auto number = [value] { return *static_cast<const int*>(value); };
    switch (id) {
    case corbant::kMPRCurve: m_curve = *static_cast<const CVCurve*>(value); return 2;
    case corbant::kMPRFreehand: m_freehand = *static_cast<const CVFreehandLine*>(value); return 2;
    case corbant::kMPRObliqueCentre: {
        const auto* centre = static_cast<const double*>(value);
        // An unchanged centre answers 0, so the caller can tell that nothing moved. Straight after
        // Reset, writing (0.5, 0.5, 0.5) gives 0, while (0.5, 0.5, 0.6) is stored and gives 2. The
        // comparison is exact, without a tolerance.
        if (std::equal(centre, centre + 3, m_centre))
            return 0;
        std::copy(centre, centre + 3, m_centre);
        return 2;
    }
    // The owners are kept although the answer says not handled, as callers expect.
    case corbant::kMPRCurveOwner: m_curveOwner = *static_cast<const CString*>(value); return 0;
    case corbant::kMPRFreehandOwner: m_freehandOwner = *static_cast<const CString*>(value); return 0;
    case corbant::kMPRObliqueOwner: m_obliqueOwner = *static_cast<const CString*>(value); return 0;
    case corbant::kMPRMode: m_mode = number(); return 2;
    case corbant::kMPRSelectedPoint:
        m_selected[0] = number();
        // With a null extra the second number keeps its earlier value.
        if (extra != nullptr)
            m_selected[1] = *static_cast<const int*>(extra);
        return 2;
    case corbant::kMPRKeptValueA: m_value32053 = number(); return 2;
    case corbant::kMPRPlaneSize: m_planeSize = number(); return 2;
    case corbant::kMPRKeptValueB: m_value32059 = number(); return 2;
    case corbant::kMPRKeptWideValue: m_value32065 = *static_cast<const std::uint64_t*>(value); return 2;
    default: return 0;
    }
}
