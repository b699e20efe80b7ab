// Ray casting on the processor: where a ray enters and leaves the volume, empty blocks skipped
// by their value range, samples classified and shaded by the shader, front-to-back compositing
// that stops once the ray is nearly opaque. Positions are four floats (t, z, y, x) in slices and
// voxels; colours are (opacity, blue, green, red). A subclass casts the rays of a pass.
#pragma once

#include "api/render3d/ShadeColor.h"
#include "api/render3d/V3DRenderer.h"

class CVBlockData;
class CVShader;

class CORBANT_EXPORT CVRayCaster : public CV3DRenderer {
public:
    CVRayCaster(unsigned int fuIndex, int threads);
    ~CVRayCaster() override;

    // The base's geometry and the volume's blocks: 2, or 0 without a related volume.
    int InitVolume() override;
    // M x (0, 0, 1, 0) normalised, w 1; the unnormalised product when M collapses it.
    CVVect4D GetRayDirection(const CVMatrix4D& m) const override;
    // Entry and exit of the ray o + t d, 0.01 inside the faces: 1 when the exit lies inside
    // the volume, else 0.
    int GetEntryExitPoints(float entry[4], float exit[4], const CVVect4D& direction, const CVVect4D& origin,
                           float minimumT) const;
    // 1 when the block of the position adds nothing under the shader's table.
    int IsEmpty(const float position[4]) const;
    SHADE_COLOR Sampling(const float position[4]) const;
    // The colour of the slab from position - step to position.
    SHADE_COLOR Sampling(const float position[4], const float step[4]) const;
    // The packed pixel of one ray; 0 for a ray that misses, a zero direction or no shader.
    unsigned int TraceRay(const CVVect4D& direction, const CVVect4D& origin, float minimumT) const;
    static int IsTransparent(const SHADE_COLOR& colour) { return colour.a == 0.0f ? 1 : 0; }
    static unsigned int GetDIBColorFrom(const SHADE_COLOR& colour);

    void SetShader(const CVShader* shader) { m_shader = shader; }
    const CVShader* GetShader() const { return m_shader; }
    const CVBlockData* GetBlockData() const { return m_blockData; }

protected:
    const CVShader* m_shader = nullptr;
    const CVBlockData* m_blockData = nullptr;
};
