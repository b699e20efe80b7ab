// The display shutter of a 2D view, owned by its view parameter. Until the shutter shapes
// are drawn it has no shape, so it answers no bounds (31099) and fitting uses the image.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VParameter.h"
#include "base/CString.h"

class CVParam2D;

class CORBANT_EXPORT CVParamShutter : public CVParameter {
public:
    explicit CVParamShutter(CVParam2D* owner) : m_owner(owner) {}

    int GetParam(std::uint64_t id, void* value, void* extra) override { return 0; }
    int SetParam(std::uint64_t id, void* value, void* extra) override { return 0; }
    int Reset(int flag) override { return 2; }
    IVParameter* Duplicate() override { return new CVParamShutter(m_owner); }
    int RemoveGSPSInfo() { return 2; }
    // The shutters kept in the annotation text; none is drawn yet.
    int PrepareCLOBDataProcessing(const CString& text) { return 2; }

private:
    CVParam2D* m_owner;
};
