// The shaders of a multi-object transfer function, one per object: the tables of the shown
// objects summed into one, with the count of visible densities for block classification.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render3d/VShader.h"

#include <algorithm>
#include <array>
#include <vector>

class CORBANT_EXPORT CVShaderManager {
public:
    static constexpr int kShaders = 8;

    CVShaderManager() = default;

    CVShader& operator[](int k) { return m_shaders[static_cast<size_t>(k)]; }
    const CVShader& operator[](int k) const { return m_shaders[static_cast<size_t>(k)]; }

    // The range of the summed tables and of every shader.
    void SetDensityRange(int minimum, int maximum);
    void ReAlloc(int count);
    void DestroyMemory();
    // Sums the tables of the shaders whose bit of the low 8 bits of mask is set.
    void InitScene(unsigned int mask);
    static int IsShow(int k, unsigned int mask) { return k >= 0 && k < kShaders && (mask >> k & 1u) != 0 ? 1 : 0; }

    int MakeShadeTable(const CVMatrix4D& view, double zScale, const CVVect4D& light);
    SHADE_COLOR Shading(const SHADE_COLOR& colour, int gx, int gy, int gz) const;

    // 1 when no shown object sees a density of [a, b].
    int IsTransparent(int a, int b) const;
    // 0 nothing visible in [a, b]; 2 all visible and nearly clear; otherwise 1.
    int GetBlockType(int a, int b) const;
    SHADE_COLOR GetColor(int v) const;
    SHADE_COLOR GetColor(int a, int b) const;

private:
    size_t Index(int v) const { return static_cast<size_t>(std::clamp(v, m_min - 1, m_max) - m_min + 1); }

    std::vector<int> m_visible;
    std::vector<SHADE_COLOR> m_summed;
    std::array<CVShader, kShaders> m_shaders;
    int m_min = 0;
    int m_max = 255;
};
