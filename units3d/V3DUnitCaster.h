// The ray caster of the rendering units (VR, Endo, Colon): the imaging library's perspective
// caster on every core, its pictures going to the unit's camera. Started on the first request
// once a volume is there, stopped (its threads joined) with the unit.
#pragma once

#include "api/render3d/V3DPerspectiveRenderer.h"

class IVParameter;

class CV3DUnitCaster : public CV3DPerspectiveRenderer {
public:
    explicit CV3DUnitCaster(const CString& unitName);
    ~CV3DUnitCaster() override;

    int Update(CVSubject* subject, std::uint64_t packedId) override;
    int RenderGPUImage(unsigned char* bits, int width, int height) override;
    int RenderGPUColonImage(unsigned char* bits, int width, int height) override;

    // Reads the related volume; false when it cannot be rendered.
    bool Prepare();
    bool IsPrepared() const { return m_prepared; }
    // Renders the camera's snapshot (owned from now on): interactive, or refined when final.
    void Request(IVParameter* snapshot, bool final);
    void Halt();

private:
    bool m_prepared = false;
    bool m_running = false;
};
