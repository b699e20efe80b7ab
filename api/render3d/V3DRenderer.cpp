#include "api/render3d/V3DRenderer.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VDib.h"
#include "api/render2d/VView.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/VDataUnit.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {

constexpr int kFixedShift = 15;
constexpr int kFixedFraction = 0x7FFF;
// Each stage rounds to nearest: three truncating stages would lose up to 3 levels.
constexpr int kFixedHalf = 0x4000;

int Saturate16(int v)
{
    return std::clamp(v, -32768, 32767);
}

} // namespace

// The cell of a sample: its lower corner and the (lower, upper) weight of each axis.
struct CV3DRenderer::Weights {
    int i[3];
    int lower[3];
    int upper[3];
};

CV3DRenderer::CV3DRenderer(unsigned int fuIndex, int threads) : CVMultiThreadedRenderer(fuIndex, threads) {}

CV3DRenderer::~CV3DRenderer()
{
    ReleaseImage();
}

CVDataUnit* CV3DRenderer::GetRelatedDataUnit()
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    return relations != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(this, 0)) : nullptr;
}

CVVolumeData* CV3DRenderer::GetRelatedVolume()
{
    CVDataUnit* unit = GetRelatedDataUnit();
    return unit != nullptr ? unit->GetVolumeData() : nullptr;
}

int CV3DRenderer::SetVolumeMember()
{
    CVVolumeData* volume = GetRelatedVolume();
    if (volume == nullptr)
        return 0;
    // Only a loaded volume that can be shown in 3D is read; the tables stay the volume's.
    const VOLUME_SAMPLE_VIEW view = volume->GetSampleView();
    const bool readable = view.samples != nullptr && view.possible3D != 0 && view.bytesPerVoxel == 2;
    m_raw = readable ? reinterpret_cast<const short*>(view.samples) : nullptr;
    m_volX = view.columns;
    m_volY = view.rows;
    m_slices = view.slices;
    m_xTable = view.x;
    m_yTable = view.y;
    m_zTable = view.z;
    m_ratioZ = view.ratioZ;
    m_bytesPerVoxel = view.bytesPerVoxel;
    m_minValue = view.minValue;
    m_maxValue = view.maxValue;
    return 2;
}

int CV3DRenderer::InitVolume()
{
    return SetVolumeMember();
}

void CV3DRenderer::InitThread()
{
    CVMultiThreadedRenderer::InitThread();
    // The render thread shows no window: a volume that cannot be read is traced, and the
    // first pass fails on it.
    if (GetRelatedDataUnit() != nullptr && SetVolumeMember() == 0)
        ZeltoTraceEx(L"CV3DRenderer::InitThread: Thread Initialization error\n");
}

void CV3DRenderer::EndThread()
{
    CVMultiThreadedRenderer::EndThread();
}

int CV3DRenderer::Render()
{
    const auto start = std::chrono::steady_clock::now();
    if (SetVolumeMember() == 0 || PrepareRendering() == 0)
        return 0;
    if (IsCanceled() != 0 || CVMultiThreadedRenderer::Render() == 0 || IsCanceled() != 0) {
        CleanUPRendering();
        return 0;
    }
    ArrangeRendering();
    if (m_current.level == 1) {
        m_lastPassTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m_previousScale = m_currentScale;
    }
    return 1;
}

CRect CV3DRenderer::GetCurrentRegion(int segment, int count) const
{
    if (count < 1)
        return CRect(0, 0, 0, 0);
    return CRect(0, segment * m_outputHeight / count, m_outputWidth - 1, (segment + 1) * m_outputHeight / count - 1);
}

int CV3DRenderer::InitScene(const CRect& region, int level)
{
    if (level > 2)
        return 0;
    if (m_outputImage == nullptr)
        return 1;
    unsigned char* bits = m_outputImage->GetBMPImage();
    const int top = std::max(0, static_cast<int>(region.top));
    const int bottom = std::min(m_outputHeight, static_cast<int>(region.bottom));
    const int left = std::max(0, static_cast<int>(region.left));
    const int right = std::min(m_outputWidth, static_cast<int>(region.right));
    for (int y = top; y < bottom && left < right; ++y)
        std::memset(bits + (static_cast<size_t>(y) * m_outputWidth + left) * 4, 0, static_cast<size_t>(right - left) * 4);
    return 1;
}

CSize CV3DRenderer::GetViewSize()
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    CVView* view = relations != nullptr ? relations->GetView(this, 0) : nullptr;
    if (view == nullptr)
        return CSize(0, 0);
    const CRect rect = view->GetPosition();
    return CSize((rect.right - rect.left + 3) / 4 * 4, rect.bottom - rect.top);
}

CRect CV3DRenderer::GetImageROI(const CVMatrix4D& m, const CVVect4D* points, int count)
{
    if (points == nullptr || count <= 0)
        return CRect(0, 0, 0, 0);
    double left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < count; ++i) {
        const CVVect4D p = m * points[i];
        const double l = std::floor(p.x), t = std::floor(p.y), r = std::ceil(p.x), b = std::ceil(p.y);
        left = i == 0 ? l : std::min(left, l);
        top = i == 0 ? t : std::min(top, t);
        right = i == 0 ? r : std::max(right, r);
        bottom = i == 0 ? b : std::max(bottom, b);
    }
    return CRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
}

CVVect4D CV3DRenderer::GetRayDirection(const CVMatrix4D& m) const
{
    CVVect4D d = m * CVVect4D(0.0, 0.0, -1.0, 0.0);
    d.Normalize();
    return d;
}

int CV3DRenderer::AllocImage(CSize size)
{
    if (m_outputImage != nullptr && size.cx == m_outputWidth && size.cy == m_outputHeight)
        return 1;
    ReleaseImage();
    m_outputWidth = size.cx;
    m_outputHeight = size.cy;
    m_outputImage = std::make_unique<CVDib>(size, 32);
    return 1;
}

int CV3DRenderer::ReleaseImage()
{
    m_outputImage.reset();
    m_outputWidth = 0;
    m_outputHeight = 0;
    return 1;
}

short CV3DRenderer::Voxel(int x, int y, int z) const
{
    return *reinterpret_cast<const short*>(reinterpret_cast<const unsigned char*>(m_raw) + m_xTable[x] + m_yTable[y] +
                                           m_zTable[z]);
}

CV3DRenderer::Weights CV3DRenderer::FixedWeights(int x, int y, int z) const
{
    const int c[3] = {x, y, z};
    const int n[3] = {m_volX, m_volY, m_slices};
    Weights w{};
    for (int a = 0; a < 3; ++a) {
        const int index = c[a] >> kFixedShift;
        const bool inside = index >= 0 && index < n[a];
        w.i[a] = std::clamp(index, 0, std::max(0, n[a] - 1));
        w.upper[a] = inside ? c[a] & kFixedFraction : 0;
        w.lower[a] = 0x8000 - w.upper[a];
    }
    return w;
}

CV3DRenderer::Weights CV3DRenderer::FloatWeights(const float position[4]) const
{
    // Lanes 3, 2 and 1 hold x, y and z.
    const float c[3] = {position[3], position[2], position[1]};
    const int n[3] = {m_volX, m_volY, m_slices};
    Weights w;
    for (int a = 0; a < 3; ++a) {
        // Truncation, held to the 16 bits of the packed conversion; a coordinate outside the
        // volume takes its nearest voxel without weight.
        const float v = std::fmin(std::fmax(c[a], -32768.0f), 32767.0f);
        const int whole = static_cast<int>(v);
        const bool inside = whole >= 0 && whole < n[a];
        w.i[a] = inside ? whole : whole < 0 || n[a] < 1 ? 0 : n[a] - 1;
        w.upper[a] = inside ? static_cast<int>((v - static_cast<float>(whole)) * 32767.0f) : 0;
        w.lower[a] = 32767 - w.upper[a];
    }
    return w;
}

int CV3DRenderer::Interpolate(const int corner[8], const Weights& w) const
{
    // Corner c: x + (c & 1), y + (c >> 1 & 1), z + (c >> 2); along X, then Y, then Z.
    int alongX[4];
    for (int k = 0; k < 4; ++k)
        alongX[k] =
            Saturate16((corner[2 * k] * w.lower[0] + corner[2 * k + 1] * w.upper[0] + kFixedHalf) >> kFixedShift);
    const int y0 = Saturate16((alongX[0] * w.lower[1] + alongX[1] * w.upper[1] + kFixedHalf) >> kFixedShift);
    const int y1 = Saturate16((alongX[2] * w.lower[1] + alongX[3] * w.upper[1] + kFixedHalf) >> kFixedShift);
    return (y0 * w.lower[2] + y1 * w.upper[2] + kFixedHalf) >> kFixedShift;
}

int CV3DRenderer::SampleAt(const Weights& w) const
{
    if (m_raw == nullptr)
        return 0;
    // Six table reads give the eight corners' offsets.
    const auto* base = reinterpret_cast<const unsigned char*>(m_raw);
    const int x0 = m_xTable[w.i[0]], x1 = m_xTable[w.i[0] + 1];
    const unsigned char* rows[4] = {base + m_yTable[w.i[1]] + m_zTable[w.i[2]], base + m_yTable[w.i[1] + 1] + m_zTable[w.i[2]],
                                    base + m_yTable[w.i[1]] + m_zTable[w.i[2] + 1],
                                    base + m_yTable[w.i[1] + 1] + m_zTable[w.i[2] + 1]};
    int corner[8];
    for (int r = 0; r < 4; ++r) {
        corner[2 * r] = *reinterpret_cast<const short*>(rows[r] + x0);
        corner[2 * r + 1] = *reinterpret_cast<const short*>(rows[r] + x1);
    }
    return Interpolate(corner, w);
}

int CV3DRenderer::GradientAt(const Weights& w, int gradient[3]) const
{
    if (m_raw == nullptr) {
        gradient[0] = gradient[1] = gradient[2] = 0;
        return 1;
    }
    for (int axis = 0; axis < 3; ++axis) {
        int corner[8];
        for (int c = 0; c < 8; ++c) {
            int at[3] = {w.i[0] + (c & 1), w.i[1] + (c >> 1 & 1), w.i[2] + (c >> 2)};
            int back[3] = {at[0], at[1], at[2]};
            int ahead[3] = {at[0], at[1], at[2]};
            --back[axis];
            ++ahead[axis];
            // 16-bit arithmetic, as the packed subtraction gives it.
            corner[c] = static_cast<short>(Voxel(back[0], back[1], back[2]) - Voxel(ahead[0], ahead[1], ahead[2]));
        }
        gradient[axis] = Interpolate(corner, w);
    }
    return 1;
}

int CV3DRenderer::GetTLSample(int x, int y, int z) const
{
    return SampleAt(FixedWeights(x, y, z));
}

int CV3DRenderer::GetTLSample(const float position[4]) const
{
    return SampleAt(FloatWeights(position));
}

int CV3DRenderer::GetGradient(int x, int y, int z, int gradient[3]) const
{
    return GradientAt(FixedWeights(x, y, z), gradient);
}

int CV3DRenderer::GetGradient(const float position[4], int gradient[3]) const
{
    return GradientAt(FloatWeights(position), gradient);
}
