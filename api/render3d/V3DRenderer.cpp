/*
 * Runs render passes on a worker pool and reads the volume's voxels for them. Render copies the
 * related volume's geometry afresh, lets the derived class prepare, runs the base class's pass,
 * and then arranges the result or, after a failure or cancelling, cleans up. The samples and index
 * tables belong to the volume and are only pointed to here, while the output picture is owned by
 * this object and replaced through AllocImage and ReleaseImage.
 */
#include "api/render3d/V3DRenderer.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/VDib.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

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
    // A volume that fails the test still yields 2: m_raw is null, samples and gradients then read
    // as 0, and the dimensions are copied all the same.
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
    // The geometry comes first so that PrepareRendering finds this pass's volume in the members.
    // When PrepareRendering returns 0, CleanUPRendering is not called, so an override has to undo
    // its own partial setup.
    if (SetVolumeMember() == 0 || PrepareRendering() == 0)
        return 0;
    // The second IsCanceled test discards a pass that was cancelled while it ran, even if it
    // completed.
    if (IsCanceled() != 0 || CVMultiThreadedRenderer::Render() == 0 || IsCanceled() != 0) {
        CleanUPRendering();
        return 0;
    }
    ArrangeRendering();
    // Time and scale are stored as a pair, for level 1 alone, so m_lastPassTime belongs to the
    // scale in m_previousScale; a failed or full pass leaves both untouched.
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
    // Multiplying before dividing spreads the remainder, so the bands meet without gap or overlap:
    // 100 rows in 3 bands give 0-32, 33-65 and 66-99.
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
    // The left < right test guards the cast below: a negative width turned into size_t would be a
    // huge byte count.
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
        // The first point sets the bounds; starting from 0 would pull the origin into the
        // rectangle. Floor and ceil widen to whole pixels, so x values 1.2 and 3.5 give 1 to 4.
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
    // An unchanged size keeps the buffer together with its old pixels; clearing is left to
    // InitScene.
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
    // The tables hold byte offsets, hence the addition on an unsigned char pointer.
    return *reinterpret_cast<const short*>(reinterpret_cast<const unsigned char*>(m_raw) + m_xTable[x] + m_yTable[y] +
                                           m_zTable[z]);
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
            // From a cell at 0 this reaches index -1, and the step ahead from a cell at n - 1
            // reaches n + 1, so the volume's tables need entries over that range.
            --back[axis];
            ++ahead[axis];
            // 16-bit arithmetic, as the packed subtraction gives it.
            corner[c] = static_cast<short>(Voxel(back[0], back[1], back[2]) - Voxel(ahead[0], ahead[1], ahead[2]));
        }
        // The difference spans two voxels and is not halved: values rising by 10 per voxel give
        // -20.
        gradient[axis] = Interpolate(corner, w);
    }
    return 1;
}

int CV3DRenderer::GetGradient(int x, int y, int z, int gradient[3]) const
{
    return GradientAt(FixedWeights(x, y, z), gradient);
}

int CV3DRenderer::GetGradient(const float position[4], int gradient[3]) const
{
    return GradientAt(FloatWeights(position), gradient);
}
