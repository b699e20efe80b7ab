// The tables that turn a transfer function into what a volume renderer reads per sample: the
// integrated table over the density range (the average colour of any density interval is one
// subtraction and one division), an optional table of packed colours for every pair of
// densities, and a lighting intensity for every quantized gradient direction.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render3d/ShadeColor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CVMatrix4D;
class CVVect4D;

class CORBANT_EXPORT CVShader {
public:
    static constexpr int kNormalRadius = 44;
    static constexpr int kShadeEntries = 7924;
    // The widest density range that gets a table of pairs (4096 x 4096 colours, 64 MiB).
    static constexpr int kMax2DRange = 4096;

    CVShader();
    ~CVShader();
    CVShader(const CVShader&) = default;
    CVShader& operator=(const CVShader&) = default;

    // Frees the tables and makes T for the range [minimum, maximum]; a range with maximum below
    // minimum leaves the shader without tables.
    void SetDensityRange(int minimum, int maximum);
    void DestroyMemory();
    int GetMinDensity() const { return m_min; }
    int GetMaxDensity() const { return m_max; }

    // F holds one colour per density from the minimum on. A window mode of 0 weighs the colours
    // by a ramp of width W over centre m; the opacity is raised by the exponent e. 1 filled; 0
    // (traced) without F or without a range.
    int MakePreIntTable(const SHADE_COLOR* transfer, const CVMatrix4D* unused, int windowMode, int windowWidth,
                        int windowCentre, double exponent);
    // Per density the opacity corrected for n samples.
    static void MakeOpacityCorrectedTable(const SHADE_COLOR* source, SHADE_COLOR* destination, int count, double samples);
    // Windows of length L: P composites front to back from each window's start, Q from each
    // position to its window's end; direction 0 reverses which end is in front.
    static void GenAccelerationBuffer(const SHADE_COLOR* source, SHADE_COLOR* forward, SHADE_COLOR* backward,
                                      int length, int count, int direction);
    // The composite of P[i] in front of Q[j] (Q only counts when L > 1).
    static void GetPreInt2D(int i, int j, const SHADE_COLOR* forward, const SHADE_COLOR* backward, int length,
                            SHADE_COLOR* out);
    // 1 made; 0, the table of pairs left out and T still in use, for a range wider than 4096
    // densities, without F or when memory runs out.
    int Make2DTable(const SHADE_COLOR* transfer);
    // 1 and count entries of T from T[minimum - 1] when count spans the range; else 0.
    int GetPreIntTable(SHADE_COLOR* destination, int count) const;

    // The average colour of the densities between a and b; both ends are held to the range.
    SHADE_COLOR GetColor(int a, int b) const;
    // The packed pair entry of (a, b); transparent without the table.
    SHADE_COLOR GetColorLum2D(int a, int b) const;
    // 1 when the interval [a, b] adds no opacity.
    int IsTransparent(int a, int b) const;
    // T at density v (v from minimum - 1 to maximum).
    SHADE_COLOR GetIntegrated(int v) const;

    SHADE_COLOR Shading(const SHADE_COLOR& colour, int gx, int gy, int gz) const;
    static SHADE_COLOR NormalCoding(float value, int gx, int gy, int gz);
    int GetNormalIndexFromNormalVector(int gx, int gy, int gz, int denominator) const;
    static int GetDenom(int gx, int gy, int gz);
    void InitNormalTables();
    // Fills the shade table for the view M, the slice stretch z and the light L; 1.
    int MakeShadeTable(const CVMatrix4D& view, double zScale, const CVVect4D& light);
    float GetShade(int index) const { return index >= 0 && index < kShadeEntries ? m_shade[static_cast<size_t>(index)] : 0.0f; }

    int GetShadingMode() const { return m_shadingMode; }
    void SetShadingMode(int mode) { m_shadingMode = mode; }
    void SetMaterial(int first, int second)
    {
        m_material[0] = first;
        m_material[1] = second;
    }
    int GetGradientThreshold() const { return m_gradientThreshold; }

private:
    size_t TIndex(int v) const { return static_cast<size_t>(v - m_min + 1); }
    int Clamp(int v) const;

    std::vector<float> m_shade;
    short m_rowCentre[2 * kNormalRadius + 1] = {};
    short m_rowHalfWidth[2 * kNormalRadius + 1] = {};
    int m_material[2] = {30, 30};
    int m_gradientThreshold = 20;
    int m_shadingMode = 0;
    std::vector<SHADE_COLOR> m_table;
    int m_min = 0;
    int m_max = 255;
    std::vector<std::uint32_t> m_table2D;
};
