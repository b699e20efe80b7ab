// What the reformatting tools of a data unit's 3D views have drawn and chosen: the curve of a
// curved reformat, the freehand line, the oblique plane's centre, the views owning each, the
// mode and the plane size.
#pragma once

#include "api/framework/VCurve.h"
#include "api/framework/VFreehandLine.h"
#include "api/framework/VParameter.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <cstdint>

class CORBANT_EXPORT CVParam3DMPR : public CVParameter {
public:
    CVParam3DMPR();
    CVParam3DMPR(const CVParam3DMPR& source);
    ~CVParam3DMPR() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    // A new parameter in its reset state, not a copy.
    IVParameter* Duplicate() override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;

private:
    void CopyFields(const CVParam3DMPR& source);
    int SetOwnParam(unsigned int id, void* value, void* extra);

    double m_centre[3] = {0.5, 0.5, 0.5};
    CVCurve m_curve;
    CVFreehandLine m_freehand;
    CString m_curveOwner;
    CString m_freehandOwner;
    CString m_obliqueOwner;
    int m_mode = 0;
    int m_selected[2] = {-1, 0};
    int m_value32053 = 0;
    int m_planeSize = 400;
    int m_value32059 = 1;
    std::uint64_t m_value32065 = 0;
};
