// The base of the volume renderers: a worker-pool engine that copies its volume's geometry
// before every pass, keeps the output picture of the view's size and the timing of the last
// interactive pass, and reads the signed 16-bit volume with trilinear samples and
// central-difference gradients in 15-bit fixed point.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/render2d/VMultiThreadedRenderer.h"
#include "ui/Rect.h"
#include "ui/Size.h"

#include <cstdint>
#include <limits>
#include <memory>

class CVDataUnit;
class CVVolumeData;

class CORBANT_EXPORT CV3DRenderer : public CVMultiThreadedRenderer {
public:
    CV3DRenderer(unsigned int fuIndex, int threads);
    ~CV3DRenderer() override;

    // Copies the geometry of the related volume: 2, or 0 (members kept) without a related data
    // unit or its volume data.
    virtual int InitVolume();
    // The time budget of a pass: 0.1 s interactive (1), 1.0 s full (2), 0 otherwise.
    static double GetTimeLimit(int level) { return level == 1 ? 0.1 : level == 2 ? 1.0 : 0.0; }
    // The output rows of band segment of count, as inclusive bounds over the whole width.
    CRect GetCurrentRegion(int segment, int count) const;
    // Clears the region's rows and columns, bottom and right excluded; 0 for a level above 2.
    int InitScene(const CRect& region, int level);
    // The related view's size, its width rounded up to a multiple of 4; (0, 0) without one.
    virtual CSize GetViewSize();
    // The screen rectangle over the projected points; empty for no points.
    static CRect GetImageROI(const CVMatrix4D& m, const CVVect4D* points, int count);
    // M x (0, 0, -1, 0) normalised; the unnormalised product when M collapses it.
    virtual CVVect4D GetRayDirection(const CVMatrix4D& m) const;
    int AllocImage(CSize size);
    int ReleaseImage();

    // The samples, read through the volume's index tables: fixed-point coordinates with 15
    // fraction bits, or four floats (lane 0 unread, then z, y, x). Coordinates are held to the
    // volume, so no read leaves the samples.
    // Inline: the ray casters take one per step, and a call per sample keeps fewer of the
    // samples' memory reads in flight at once.
    int GetTLSample(int x, int y, int z) const { return SampleAt(FixedWeights(x, y, z)); }
    int GetTLSample(const float position[4]) const { return SampleAt(FloatWeights(position)); }
    // Lower minus upper neighbour per axis, interpolated as samples are; 1.
    int GetGradient(int x, int y, int z, int gradient[3]) const;
    int GetGradient(const float position[4], int gradient[3]) const;

    double GetLastPassTime() const { return m_lastPassTime; }
    double GetCurrentImageScale() const { return m_currentScale; }
    double GetPreviousImageScale() const { return m_previousScale; }
    int GetVolX() const { return m_volX; }
    int GetVolY() const { return m_volY; }
    int GetSliceCount() const { return m_slices; }
    double GetRatioZ() const { return m_ratioZ; }
    int GetMinValue() const { return m_minValue; }
    int GetMaxValue() const { return m_maxValue; }
    const short* GetRawVolume() const { return m_raw; }
    int IsReady() const { return m_ready; }

protected:
    void InitThread() override;
    void EndThread() override;
    // One pass: 1 completed, 0 otherwise.
    int Render() override;
    virtual int PrepareRendering() = 0;
    virtual int ArrangeRendering() = 0;
    virtual int CleanUPRendering() = 0;
    CVDataUnit* GetRelatedDataUnit();
    CVVolumeData* GetRelatedVolume();
    const _THREAD_QUEUE& CurrentEntry() const { return m_current; }

    double m_lastPassTime = 0.15000000596046448;
    double m_previousScale = 0.2;
    double m_currentScale = 0.2;
    CVMatrix4D m_matrix;
    const int* m_xTable = nullptr;
    const int* m_yTable = nullptr;
    const int* m_zTable = nullptr;
    int m_volX = 0;
    int m_volY = 0;
    int m_slices = 0;
    double m_ratioZ = 1.0;
    int m_bytesPerVoxel = 2;
    int m_minValue = 255;
    int m_maxValue = 0;
    const short* m_raw = nullptr;
    int m_ready = 0;

private:
    int SetVolumeMember();
    // The cell of a sample: its lower corner and the (lower, upper) weight of each axis.
    struct Weights {
        int i[3];
        int lower[3];
        int upper[3];
    };
    static int Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }
    // The range of a blended sample, that of the signed 16-bit voxels.
    static constexpr int kSampleLowest = std::numeric_limits<std::int16_t>::min();
    static constexpr int kSampleHighest = std::numeric_limits<std::int16_t>::max();
    // One stage, rounded to nearest: three truncating stages would lose up to 3 levels. Held to
    // 16 bits; weights in [0, 0x8000] summing to at most 0x8000 cannot leave them.
    static int Mix(int a, int b, int lower, int upper) { return (a * lower + b * upper + 0x4000) >> 15; }
    // Overshooting weights can pass the 32 bits of the sum: it wraps, as the packed
    // multiply-adds do, instead of overflowing.
    static int WrappedMix(int a, int b, int lower, int upper)
    {
        const unsigned sum = static_cast<unsigned>(a) * static_cast<unsigned>(lower) +
                             static_cast<unsigned>(b) * static_cast<unsigned>(upper) + 0x4000u;
        return static_cast<int>(sum) >> 15;
    }
    static int Blend(int a, int b, int lower, int upper)
    {
        return Clamp(WrappedMix(a, b, lower, upper), kSampleLowest, kSampleHighest);
    }
    template <int (*Stage)(int, int, int, int), int (*Last)(int, int, int, int)>
    static int Trilinear(const int corner[8], const Weights& w);
    static void FixedAxis(int c, int n, Weights& w, int a);
    int Interpolate(const int corner[8], const Weights& w) const;
    short Voxel(int x, int y, int z) const;
    Weights FixedWeights(int x, int y, int z) const;
    Weights FloatWeights(const float position[4]) const;
    int SampleAt(const Weights& w) const;
    int GradientAt(const Weights& w, int gradient[3]) const;
};

inline void CV3DRenderer::FixedAxis(int c, int n, Weights& w, int a)
{
    const int index = c >> 15;
    const bool inside = index >= 0 && index < n;
    w.i[a] = Clamp(index, 0, n > 1 ? n - 1 : 0);
    w.upper[a] = inside ? c & 0x7FFF : 0;
    w.lower[a] = 0x8000 - w.upper[a];
}

inline CV3DRenderer::Weights CV3DRenderer::FixedWeights(int x, int y, int z) const
{
    Weights w;
    FixedAxis(x, m_volX, w, 0);
    FixedAxis(y, m_volY, w, 1);
    FixedAxis(z, m_slices, w, 2);
    return w;
}

inline CV3DRenderer::Weights CV3DRenderer::FloatWeights(const float position[4]) const
{
    // The three axes at once, in the lanes they arrive in (3, 2 and 1: x, y and z).
    using Floats = float __attribute__((vector_size(16)));
    using Ints = int __attribute__((vector_size(16)));
    Floats c;
    __builtin_memcpy(&c, position, sizeof c);
    // Truncation, held to the 16 bits of the packed conversion (not-a-number to the low end); a
    // coordinate outside the volume takes its nearest voxel without weight.
    const Floats low = {-32768.0f, -32768.0f, -32768.0f, -32768.0f};
    const Floats high = {32767.0f, 32767.0f, 32767.0f, 32767.0f};
    Floats v = c > low ? c : low;
    v = v < high ? v : high;
    const Ints whole = __builtin_convertvector(v, Ints);
    const Ints zero = {0, 0, 0, 0};
    const Ints n = {1, m_slices, m_volY, m_volX};
    const Ints last = n > 1 ? n - 1 : zero;
    Ints index = whole < zero ? zero : whole;
    index = index > last ? last : index;
    const Ints inside = whole >= zero && whole < n;
    const Ints upper = __builtin_convertvector((v - __builtin_convertvector(whole, Floats)) * 32767.0f, Ints) & inside;
    const Ints lower = 32767 - upper;
    return Weights{{index[3], index[2], index[1]}, {lower[3], lower[2], lower[1]}, {upper[3], upper[2], upper[1]}};
}

template <int (*Stage)(int, int, int, int), int (*Last)(int, int, int, int)>
inline int CV3DRenderer::Trilinear(const int corner[8], const Weights& w)
{
    // Corner c: x + (c & 1), y + (c >> 1 & 1), z + (c >> 2); along X, then Y, then Z.
    const int y0 = Stage(Stage(corner[0], corner[1], w.lower[0], w.upper[0]),
                         Stage(corner[2], corner[3], w.lower[0], w.upper[0]), w.lower[1], w.upper[1]);
    const int y1 = Stage(Stage(corner[4], corner[5], w.lower[0], w.upper[0]),
                         Stage(corner[6], corner[7], w.lower[0], w.upper[0]), w.lower[1], w.upper[1]);
    return Last(y0, y1, w.lower[2], w.upper[2]);
}

inline int CV3DRenderer::Interpolate(const int corner[8], const Weights& w) const
{
    // Only a float coordinate in (-1, 0) truncates to a negative fraction, whose weights can
    // overshoot the 16 bits; the other cells skip the clamps.
    if ((w.upper[0] | w.upper[1] | w.upper[2]) < 0)
        return Trilinear<Blend, WrappedMix>(corner, w);
    return Trilinear<Mix, Mix>(corner, w);
}

inline int CV3DRenderer::SampleAt(const Weights& w) const
{
    if (m_raw == nullptr)
        return 0;
    // Six table reads give the eight corners' offsets.
    const auto* base = reinterpret_cast<const unsigned char*>(m_raw);
    const int x0 = m_xTable[w.i[0]], x1 = m_xTable[w.i[0] + 1];
    const int y0 = m_yTable[w.i[1]], y1 = m_yTable[w.i[1] + 1];
    const unsigned char* slice0 = base + m_zTable[w.i[2]];
    const unsigned char* slice1 = base + m_zTable[w.i[2] + 1];
    const auto at = [](const unsigned char* p) { return static_cast<int>(*reinterpret_cast<const short*>(p)); };
    const int corner[8] = {at(slice0 + y0 + x0), at(slice0 + y0 + x1), at(slice0 + y1 + x0), at(slice0 + y1 + x1),
                           at(slice1 + y0 + x0), at(slice1 + y0 + x1), at(slice1 + y1 + x0), at(slice1 + y1 + x1)};
    return Interpolate(corner, w);
}
