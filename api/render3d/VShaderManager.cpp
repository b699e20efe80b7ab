/*
 * Merges several shaders into one scene, so that a density interval can be tested or coloured
 * without asking each shader. SetDensityRange sizes the scene tables and all shaders alike; once
 * the shaders' own tables are filled, InitScene adds up those the mask shows. Both scene tables
 * are running sums, so queries are differences of two entries. Lighting comes from shader 0 alone.
 */
#include "api/render3d/VShaderManager.h"

#include <algorithm>

void CVShaderManager::DestroyMemory()
{
    m_visible.clear();
    m_summed.clear();
}

void CVShaderManager::ReAlloc(int count)
{
    DestroyMemory();
    if (count < 1)
        return;
    m_visible.assign(static_cast<size_t>(count), 0);
    m_summed.assign(static_cast<size_t>(count), SHADE_COLOR{});
}

void CVShaderManager::SetDensityRange(int minimum, int maximum)
{
    DestroyMemory();
    m_min = minimum;
    m_max = maximum;
    ReAlloc(maximum - minimum + 2);
    for (CVShader& shader : m_shaders)
        shader.SetDensityRange(minimum, maximum);
}

void CVShaderManager::InitScene(unsigned int mask)
{
    if (m_visible.empty())
        return;
    std::fill(m_visible.begin(), m_visible.end(), 0);
    std::fill(m_summed.begin(), m_summed.end(), SHADE_COLOR{});
    for (int k = 0; k < kShaders; ++k) {
        if (IsShow(k, mask) == 0)
            continue;
        const CVShader& shader = m_shaders[static_cast<size_t>(k)];
        for (int v = m_min; v <= m_max; ++v) {
            const SHADE_COLOR t = shader.GetIntegrated(v);
            // Assigned rather than added, so a density that several shaders show still counts
            // once.
            if (t.a != shader.GetIntegrated(v - 1).a)
                m_visible[Index(v)] = 1;
            m_summed[Index(v)] = m_summed[Index(v)] + t;
        }
    }
    // Turns the marks into running counts; the entry before the minimum stays 0.
    for (int v = m_min; v <= m_max; ++v)
        m_visible[Index(v)] += m_visible[Index(v) - 1];
}

int CVShaderManager::MakeShadeTable(const CVMatrix4D& view, double zScale, const CVVect4D& light)
{
    return m_shaders[0].MakeShadeTable(view, zScale, light);
}

SHADE_COLOR CVShaderManager::Shading(const SHADE_COLOR& colour, int gx, int gy, int gz) const
{
    return m_shaders[0].Shading(colour, gx, gy, gz);
}

int CVShaderManager::IsTransparent(int a, int b) const
{
    if (m_visible.empty())
        return 1;
    const int lo = std::clamp(std::min(a, b), m_min, m_max);
    const int hi = std::clamp(std::max(a, b), m_min, m_max);
    return m_visible[Index(hi)] == m_visible[Index(lo) - 1] ? 1 : 0;
}

int CVShaderManager::GetBlockType(int a, int b) const
{
    if (m_visible.empty())
        return 0;
    const int lo = std::clamp(std::min(a, b), m_min, m_max);
    const int hi = std::clamp(std::max(a, b), m_min, m_max);
    const int visible = m_visible[Index(hi)] - m_visible[Index(lo) - 1];
    if (visible == 0)
        return 0;
    const float opacity = m_summed[Index(hi)].a - m_summed[Index(lo) - 1].a;
    // Type 2 needs every density visible and little opacity in total: for 10 to 20 all 11 must be
    // visible and their opacities sum to less than 1.0. A single density has a limit of 0 and gets
    // type 1.
    return visible == hi - lo + 1 && opacity < 0.1f * static_cast<float>(hi - lo) ? 2 : 1;
}

SHADE_COLOR CVShaderManager::GetColor(int v) const
{
    if (m_summed.empty())
        return SHADE_COLOR{};
    const int c = std::clamp(v, m_min, m_max);
    return m_summed[Index(c)] - m_summed[Index(c) - 1];
}

SHADE_COLOR CVShaderManager::GetColor(int a, int b) const
{
    if (m_summed.empty())
        return SHADE_COLOR{};
    const int ca = std::clamp(a, m_min, m_max);
    const int cb = std::clamp(b, m_min, m_max);
    if (ca == cb)
        return GetColor(ca);
    // The lower end is left out: 10 and 14 average densities 11 to 14. Swapped ends flip both
    // signs and give the same colour, and equal ends were handled above because they would divide
    // by zero.
    return (m_summed[Index(cb)] - m_summed[Index(ca)]) * (1.0f / static_cast<float>(cb - ca));
}
