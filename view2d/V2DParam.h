// The display state of one image of a 2D view: instance and frame, zoom, pan, fit, spacing,
// rotation and flip, filter, inversion, hiding and presentation state, by packed parameter id.
#pragma once

#include "api/framework/VParam2D.h"

class CV2DParam : public CVParam2D {
public:
    explicit CV2DParam(int index);
    CV2DParam(const CV2DParam& source);
    ~CV2DParam() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    IVParameter* Duplicate() override { return new CV2DParam(*this); }
    void SetSelected(int flag) { m_selected = flag; }
    int UpdatePSToData() { return 0; }
    int UpdateFromData() { return 0; }

private:
    int m_deleted = 0;
    int m_koState = 0;
};
