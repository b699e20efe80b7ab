/*
 * Sets up each pass of a perspective ray caster: the volume, the colour and lighting tables, the
 * clipped box and the image plane from which rays are shot. InitVolume must succeed first, since
 * InsertQueueToRender drops requests until then. A queued request becomes m_current, and
 * PrepareRendering turns its camera snapshot into member state that stays fixed while rays are
 * traced. GetRayEquation and GetEntryExitPoints then only read that state, to give a pixel's
 * direction and the stretch of it worth sampling. Lighting and view size can be set from other
 * threads, so both are handed over under their own locks.
 */
#include "api/render3d/V3DPerspectiveRenderer.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/CropParamIds.h"
#include "api/framework/OTFParamIds.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Param2DIds.h"
#include "api/render3d/VOTFParam.h"
#include "api/render3d/VOTFParamSet.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXLogManager.h"
#include "api/framework/VDib.h"
#include "api/render2d/VView.h"
#include "api/render3d/LightingParamIds.h"
#include "api/render3d/VBlockData.h"
#include "api/render3d/LightRecords.h"
#include "api/render3d/VGPUManager.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VolumeVoxels.h"
#include "api/render3d/VDataUnit.h"
#include "imaging/Mirror.h"
#include "imaging/Resize.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/render3d/VolumeObjectParamIds.h"

#include <xmmintrin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {

// The name under which the mask's read lock is taken and given back; HoldObjectMask and
// ReleaseObjectMask must pass the same one.
const wchar_t kMaskReader[] = L"CV3DPerspectiveRenderer";

IVRelationManager* CasterRelations()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

} // namespace

CV3DPerspectiveRenderer::CV3DPerspectiveRenderer(unsigned int fuIndex, int threads) : CVRayCaster(fuIndex, threads)
{
    // A starting guess for NextScale, which needs an earlier pass's time and scale before one has
    // been measured: 0.2 seconds at scale 0.15.
    m_lastPassTime = 0.2;
    m_previousScale = 0.15;
    m_currentScale = 0.15;
    // Denormals in long runs of tiny opacities would slow the inner loop.
    _mm_setcsr(_mm_getcsr() | 0x8000);
}

// Stop is called here because the base's destructor runs only after this class's tables and
// buffers are gone, and a pass still running would read them.
CV3DPerspectiveRenderer::~CV3DPerspectiveRenderer()
{
    Stop();
}

// The live parameter related to this renderer, not the snapshot of a request; its camera may have
// moved on since the pass was queued. Null without a relation manager, so callers check it.
IVParameter* CV3DPerspectiveRenderer::RelatedParameter()
{
    IVRelationManager* relations = CasterRelations();
    return relations != nullptr ? relations->GetParamSet(this, 0) : nullptr;
}

int CV3DPerspectiveRenderer::InitVolume()
{
    if (CVRayCaster::InitVolume() == 0)
        return 0;
    CVDataUnit* unit = GetRelatedDataUnit();
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    if (volume == nullptr || volume->IsVolumeLoaded() == 0)
        return 0;
    // Only volumes of two bytes per voxel are taken; the block data is held to the same size
    // below.
    if (volume->GetRawSamples() == nullptr || volume->GetBytePerVoxel() != 2)
        return 0;
    m_samples.base = volume->GetRawSamples();
    m_samples.x = volume->GetXIndexTable64();
    m_samples.y = volume->GetYIndexTable64();
    m_samples.z = volume->GetZIndexTable64();
    int planes = 0;
    volume->GetVolumeDimension(m_samples.nx, m_samples.ny, planes);
    m_samples.nz = volume->GetSliceNum();
    m_samples.minValue = volume->GetMinValue();
    m_samples.maxValue = volume->GetMaxValue();
    if (m_blockData == nullptr || m_blockData->GetBlocks() == nullptr || m_blockData->GetBytesPerVoxel() != 2)
        return 0;
    // The volume's corners are pulled in by a ten-thousandth of a voxel, so that a ray clipped to
    // the box stays off the outermost sample positions. The transform may flip an axis, hence the
    // swaps that put the smaller coordinate into the minimum; the slab test relies on that order.
    const CVMatrix4D toGcs = volume->GetCoordinateConverter()->GetMatrixRVStoGCS();
    CVVect4D a = toGcs * CVVect4D(0.0001, 0.0001, 0.0001, 1.0);
    CVVect4D b = toGcs * CVVect4D(m_samples.nx - 1 - 0.0001, m_samples.ny - 1 - 0.0001, m_samples.nz - 1 - 0.0001, 1.0);
    if (a.x > b.x)
        std::swap(a.x, b.x);
    if (a.y > b.y)
        std::swap(a.y, b.y);
    if (a.z > b.z)
        std::swap(a.z, b.z);
    // m_volumeMin and m_volumeMax keep the whole volume, while m_boxMin and m_boxMax are narrowed
    // anew for each pass.
    m_boxMin = m_volumeMin = a;
    m_boxMax = m_volumeMax = b;
    if (m_fuName == L"Colon")
        m_specular = 0.15f;
    // Failing to get the graphics card ready is no error: the mode drops to 0 and the volume still
    // counts as initialised.
    auto* gpu = dynamic_cast<CVGPUManager*>(GetViewerObject<IVGPUManager>(corbant::kViewerGPUManager));
    if (gpu == nullptr || gpu->IsGPUAvailable() == 0 || PrepareGPUState() == 0 || SetGPUShaderParameters() == 0)
        m_gpuMode = 0;
    m_initialised = 1;
    return 2;
}

// The snapshot is owned from the first line on, so a request that comes too early deletes it
// instead of leaving it to the caller. A final request asks for level 2, or level 1 in
// graphics-card mode, and is kept so that a newer one queues behind it.
void CV3DPerspectiveRenderer::InsertQueueToRender(IVParameter* snapshot, int index, int final, int async)
{
    if (m_initialised == 0) {
        delete snapshot;
        return;
    }
    _THREAD_QUEUE entry;
    entry.index = index;
    entry.level = final == 0 || m_gpuMode != 0 ? 1 : 2;
    entry.cancelable = 0;
    entry.keep = final != 0 ? 1 : 0;
    entry.ordered = 1;
    entry.async = async;
    entry.noRefine = 0;
    entry.object = snapshot;
    // The frame is stored before the entry is queued, so the pass finds the size that belongs to
    // it. The lock must be released before InsertQueue: with async 0 the first pass runs on this
    // very thread, and its call of ViewFrame would wait for the lock for ever.
    const CSize frame = RelatedViewFrame();
    {
        const std::lock_guard<std::mutex> hold(m_frameLock);
        m_requestedFrame = frame;
    }
    InsertQueue(entry);
}

CSize CV3DPerspectiveRenderer::GetViewSize()
{
    const CSize frame = ViewFrame();
    // A width of 1021 becomes 1024, and 1024 stays as it is. Only the picture's width is rounded;
    // CalcRayEquation maps image points with the unrounded frame.
    return CSize((frame.cx + 3) / 4 * 4, frame.cy);
}

int CV3DPerspectiveRenderer::ValidateParameters() const
{
    const int dims[3] = {m_samples.nx, m_samples.ny, m_samples.nz};
    for (int d : dims)
        if (d < 1 || d > 10000)
            return 0;
    return 1;
}

int CV3DPerspectiveRenderer::AllocOutputDib(CSize size)
{
    if (m_outputImage != nullptr && m_outputImage->GetDimensions() == size && m_outputImage->GetBitCount() == 32)
        return 1;
    // The old picture is released before the new one is made, so the two never take memory
    // together. If the allocation fails there is no picture at all, and the stored width and
    // height stay those of the old one.
    m_outputImage.reset();
    auto dib = std::make_unique<CVDib>(size, 32);
    if (dib->GetBMPImage() == nullptr)
        return 0;
    m_outputImage = std::move(dib);
    m_outputWidth = size.cx;
    m_outputHeight = size.cy;
    return 1;
}

int CV3DPerspectiveRenderer::SendToParameter(unsigned int id, void* value, void* extra)
{
    IVParameter* param = RelatedParameter();
    if (param == nullptr)
        return 0;
    return param->SetParam(CVParamIDGen::GenID(m_fuName, 0, id, m_current.index), value, extra);
}

// The table's length must equal count exactly, because the caller sizes its buffer from the
// volume's value range and indexes it by value minus minimum.
bool CV3DPerspectiveRenderer::FetchColorTable(CVDataUnit* unit, float* table, int count)
{
    CVVolumeObject* object = unit->GetVolumeObject();
    CVOTFParamSet* set = object != nullptr ? object->GetOTFParamSet() : nullptr;
    auto* otf = set != nullptr ? dynamic_cast<CVOTFParam*>(set->GetChildParam(m_otfIndex)) : nullptr;
    if (otf == nullptr || otf->GetTableLength() != count)
        return false;
    return otf->GetParam(CVParamIDGen::GenID(m_fuName, 0, corbant::kOTFFinalTable, m_otfIndex), table, nullptr) == 2;
}

void CV3DPerspectiveRenderer::HoldObjectMask(CVDataUnit* unit)
{
    ReleaseObjectMask();
    CVVolumeObject* object = unit->GetVolumeObject();
    int objects = 0;
    // Without objects m_mask stays null, which is a normal state and not a failure of the pass.
    if (object == nullptr || object->GetParam(corbant::kVolObjCount, &objects, nullptr) != 2 || objects < 1)
        return;
    // The shown objects first: once the mask is held, no call may wait for the object's
    // parameter lock, which a thread rebuilding the mask holds while it waits for the mask.
    unsigned char shown = 0;
    object->GetParam(corbant::kVolObjShownBits, &shown, nullptr);
    CVScatteredVolume<unsigned char>* mask = nullptr;
    object->GetParam(corbant::kVolObjMaskRead, &mask, const_cast<wchar_t*>(kMaskReader));
    if (mask == nullptr)
        return;
    // Noted before the size check, because ReleaseObjectMask gives the lock back only when
    // m_maskObject is set. Without it, a mask refused for its size would stay locked.
    m_maskObject = object;
    // A mask of another size than the samples (a volume being replaced) is not read.
    if (mask->GetWidth() != m_samples.nx || mask->GetHeight() != m_samples.ny || mask->GetSliceCount() < m_samples.nz) {
        ReleaseObjectMask();
        return;
    }
    m_mask = mask;
    m_maskShown = shown;
}

// Does nothing when no mask is held, so it can be called at any point and more than once.
void CV3DPerspectiveRenderer::ReleaseObjectMask()
{
    if (m_maskObject == nullptr)
        return;
    m_maskObject->SetParam(corbant::kVolObjMaskRead, nullptr, const_cast<wchar_t*>(kMaskReader));
    m_maskObject = nullptr;
    m_mask = nullptr;
    m_maskShown = 0;
}

bool CV3DPerspectiveRenderer::PrepareTables(CVDataUnit* unit)
{
    // Both ends of the range count: values -1024 to 3071 give 4096 entries. The upper bound of
    // 65536 is the number of values two bytes can hold.
    const int count = m_samples.maxValue - m_samples.minValue + 1;
    if (count < 1 || count > 65536)
        return false;
    std::vector<float> table(4 * static_cast<size_t>(count), 0.0f);
    if (!FetchColorTable(unit, table.data(), count))
        return false;
    // Entry i + 1 holds the sum of table entries 0 to i, so the sum over a to b is entry b + 1
    // minus entry a, whatever the length of the span. Opacities 0.1, 0.2, 0.3 with factor 1 give
    // 0, 0.1, 0.3, 0.6; entries 1 to 2 then sum to 0.6 - 0.1 = 0.5. The leading zero lets a span
    // start at the minimum without a special case.
    m_runningSum.assign(static_cast<size_t>(count) + 1, Colour{0, 0, 0, 0});
    Colour sum{0, 0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const float* e = &table[4 * static_cast<size_t>(i)];
        sum.a += e[0] * m_preIntegrationFactor;
        sum.b += e[1] * m_preIntegrationFactor;
        sum.g += e[2] * m_preIntegrationFactor;
        sum.r += e[3] * m_preIntegrationFactor;
        m_runningSum[static_cast<size_t>(i) + 1] = sum;
    }
    PrepareObjectColours(unit, table);
    return true;
}

// Picks the buffer's scale so that the pass should meet its time limit. The cost is taken to grow
// with the number of pixels, the square of the scale, hence the root: a pass of 0.2 seconds at
// 0.15 with a limit of 0.8 gives sqrt(0.0225 * 4) = 0.3.
double CV3DPerspectiveRenderer::NextScale(int level, int keep) const
{
    double limit = GetTimeLimit(level);
    double lower = level == 1 ? 0.15 : 0.5;
    double upper = level == 1 ? 0.7 : 1.0;
    if (keep != 0) {
        limit *= 0.5;
        if (level == 2)
            upper = 0.4;
    }
    double scale = m_lastPassTime > 0.0 ? std::sqrt(m_previousScale * m_previousScale * limit / m_lastPassTime) : upper;
    // The negated comparisons send a NaN to the lower bound. The upper bound is applied last and
    // wins where the two cross: a kept pass at level 2 has lower 0.5 and upper 0.4, so it gets 0.4
    // whatever the timing says.
    if (!(scale > lower))
        scale = lower;
    if (!(scale < upper))
        scale = upper;
    return scale;
}

// Returns 1 when rays can be traced and 0 when the pass ends here. The steps build on each other:
// the matrices come before the box and the lighting, the tables before the empty blocks, and the
// scale before the buffer and the rays. The object mask is taken after the last step that can
// fail, so no early return leaves with its lock held.
int CV3DPerspectiveRenderer::PrepareRendering()
{
    CVDataUnit* unit = GetRelatedDataUnit();
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    IVParameter* snapshot = m_current.object;
    const int level = m_current.level;
    if (volume == nullptr || snapshot == nullptr || (level != 1 && level != 2) || volume->IsVolumeLoaded() == 0 ||
        m_samples.base == nullptr || ValidateParameters() == 0)
        return 0;
    const CSize view = GetViewSize();
    if (view.cx <= 0 || view.cy <= 0 || AllocOutputDib(view) == 0)
        return 0;
    const int index = m_current.index;
    int enabled = 0;
    snapshot->GetParam(CVParamIDGen::GenID(m_fuName, 0, corbant::kCameraEnable, index), &enabled, nullptr);
    // A disabled camera still delivers a picture, cleared to zero, so that the previous one does
    // not stay on show; then the pass ends without tracing.
    if (enabled == 0) {
        std::memset(m_outputImage->GetBMPImage(), 0, static_cast<size_t>(m_outputImage->GetImageBitSize()));
        SendToParameter(corbant::kImage2DBitmap, m_outputImage.get(), nullptr);
        return 0;
    }
    CVMatrix4D viewing;
    snapshot->GetParam(CVParamIDGen::GenID(m_fuName, 0, corbant::kViewing3DMatrix, index), &viewing, nullptr);
    // A NaN in the matrix would spread into the ray set-up, so the pass is given up with a log
    // entry.
    if (std::isnan(viewing.GetDet())) {
        if (auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager))
            log->WriteLog(2, 2, L"Velorna_API", L"CV3DPerspectiveRenderer", m_fuName + L" : Invalid viewing matrix");
        return 0;
    }
    const CVCoordinateConverter* converter = volume->GetCoordinateConverter();
    // The products apply from right to left: voxel indices go to normalised volume coordinates
    // first and through the camera's matrix after that.
    m_viewTransform = viewing * converter->GetMatrixRVStoNVS();
    m_viewToGcs = (viewing * converter->GetMatrixGCStoNVS()).Inverse();
    m_gcsToRvs = converter->GetMatrixGCStoRVS();
    m_nvsToGcs = converter->GetMatrixNVStoGCS();
    LimitRaysToCropBox(snapshot, index);
    LimitRaysToVOI(snapshot, index);
    double camera[3] = {0, 0, 0};
    snapshot->GetParam(CVParamIDGen::GenID(m_fuName, 0, corbant::kCameraPosition, index), camera, nullptr);
    {
        const std::lock_guard<std::mutex> lock(m_lockA);
        m_cameraGcs = CVVect4D(camera[0], camera[1], camera[2], 1.0);
    }
    {
        const std::lock_guard<std::mutex> lock(m_lockB);
        m_cameraRvs = m_gcsToRvs * CVVect4D(camera[0], camera[1], camera[2], 1.0);
    }
    if (!PrepareTables(unit))
        return 0;
    PrepareLighting(snapshot);
    MarkEmptyBlocks();
    HoldObjectMask(unit);
    m_currentScale = NextScale(level, m_current.keep);
    // Rounded up so that a small view still has at least one pixel each way; a width of 1024 at
    // scale 0.15 gives 153.6, hence 154.
    m_bufferWidth = static_cast<int>(std::ceil(view.cx * m_currentScale));
    m_bufferHeight = static_cast<int>(std::ceil(view.cy * m_currentScale));
    m_buffer.assign(static_cast<size_t>(m_bufferWidth) * m_bufferHeight, 0u);
    m_depth.assign(m_buffer.size(), 0.0f);
    m_depthSize[0] = m_bufferWidth;
    m_depthSize[1] = m_bufferHeight;
    CalcRayEquation();
    return 1;
}

void CV3DPerspectiveRenderer::LimitRaysToCropBox(IVParameter* snapshot, int index)
{
    // Starting again from the whole volume keeps the crop of an earlier pass from lingering when
    // this snapshot has none.
    m_boxMin = m_volumeMin;
    m_boxMax = m_volumeMax;
    double box[6] = {0, 1, 0, 1, 0, 1};
    if (snapshot->GetParam(CVParamIDGen::GenID(m_fuName, 0, corbant::kCropApex, index), box, nullptr) != 2)
        return;
    // Each pair must be a rising range within 0 to 1. The test is negated so that a NaN fails it
    // too, and one bad pair leaves the whole volume uncropped.
    for (int k = 0; k < 6; k += 2)
        if (!(box[k] >= 0.0 && box[k] < box[k + 1] && box[k + 1] <= 1.0))
            return;
    double lo[3] = {1e300, 1e300, 1e300};
    double hi[3] = {-1e300, -1e300, -1e300};
    // The bits of the counter choose the low or high end per axis: corner 5, binary 101, takes
    // box[1], box[2] and box[5]. All eight are transformed because the matrix may flip or turn the
    // axes; a turned crop box is replaced by its bounds along the GCS axes.
    for (int corner = 0; corner < 8; ++corner) {
        const CVVect4D p = m_nvsToGcs * CVVect4D(box[(corner & 1) != 0 ? 1 : 0], box[(corner & 2) != 0 ? 3 : 2],
                                                 box[(corner & 4) != 0 ? 5 : 4], 1.0);
        const double v[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v[k]);
            hi[k] = std::max(hi[k], v[k]);
        }
    }
    m_boxMin =
        CVVect4D(std::max(lo[0], m_volumeMin.x), std::max(lo[1], m_volumeMin.y), std::max(lo[2], m_volumeMin.z), 1.0);
    m_boxMax =
        CVVect4D(std::min(hi[0], m_volumeMax.x), std::min(hi[1], m_volumeMax.y), std::min(hi[2], m_volumeMax.z), 1.0);
}

void CV3DPerspectiveRenderer::SetLighting(IVParameter* light, IVParameter* material)
{
    // Built in a local from the headlight's defaults, so that repeated calls do not multiply onto
    // each other. With a light's diffuse of 0.5 and a material's of 0.8, a lane becomes 0.65 * 0.5
    // * 0.8 = 0.26. The arrays below list blue first, to match the lanes of the colour table.
    Lighting lighting;
    VLIGHT_RECORD l{};
    if (light != nullptr && light->GetParam(corbant::kLightRecord, &l, nullptr) == 2) {
        const float diffuse[3] = {l.diffuse.b, l.diffuse.g, l.diffuse.r};
        const float ambient[3] = {l.ambient.b, l.ambient.g, l.ambient.r};
        const float specular[3] = {l.specular.b, l.specular.g, l.specular.r};
        for (int c = 0; c < 3; ++c) {
            lighting.ambient[c] *= ambient[c];
            lighting.diffuse[c] *= diffuse[c];
            lighting.specular[c] *= specular[c];
        }
        const double d[3] = {l.direction.x, l.direction.y, l.direction.z};
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // A direction of zero or non-finite length cannot be normalised and leaves the default
        // along the camera's axis.
        if (length > 0.0 && std::isfinite(length))
            for (int k = 0; k < 3; ++k)
                lighting.direction[k] = d[k] / length;
    }
    VMATERIAL_RECORD m{};
    if (material != nullptr && material->GetParam(corbant::kMaterialRecord, &m, nullptr) == 2) {
        const float diffuse[3] = {m.diffuse.b, m.diffuse.g, m.diffuse.r};
        const float ambient[3] = {m.ambient.b, m.ambient.g, m.ambient.r};
        const float specular[3] = {m.specular.b, m.specular.g, m.specular.r};
        for (int c = 0; c < 3; ++c) {
            lighting.ambient[c] *= std::max(ambient[c], 0.0f);
            lighting.diffuse[c] *= std::max(diffuse[c], 0.0f);
            lighting.specular[c] *= std::max(specular[c], 0.0f);
        }
        // A negative, infinite or NaN power keeps the headlight's 128.
        if (m.power >= 0.0f && std::isfinite(m.power))
            lighting.power = m.power;
    }
    // Only the finished copy is made under the lock; the parameters were read before it, so a pass
    // waiting here never waits for them as well.
    const std::lock_guard<std::mutex> lock(m_lightingLock);
    m_requestedLighting = lighting;
}

void CV3DPerspectiveRenderer::PrepareLighting(IVParameter* snapshot)
{
    {
        // One copy serves the whole pass. A SetLighting call that arrives meanwhile takes effect
        // with the next pass, so no picture mixes two lightings.
        const std::lock_guard<std::mutex> lock(m_lightingLock);
        m_lighting = m_requestedLighting;
    }
    for (int c = 0; c < 3; ++c)
        m_highlight[c] = m_lighting.specular[c] * m_specular;
    // 128, the headlight's, and every other power of two by squaring; the rest by pow.
    m_powerSquarings = -1;
    // A power of 128 gives 7 squarings and 1 gives none; 100, or anything above 1024, leaves -1.
    for (int n = 0; n <= 10; ++n)
        if (m_lighting.power == static_cast<float>(1 << n))
            m_powerSquarings = n;
    // The camera's frame: right, up and the axis it looks along.
    double place[9] = {0, 0, 0, 0, 0, 1, 0, 1, 0};
    // Elements 3 to 5 hold the viewing axis and 6 to 8 the up direction. The initial values,
    // looking along z with y up, stand if the snapshot supplies nothing.
    snapshot->GetParam(CVParamIDGen::GenID(m_fuName, 0, corbant::kCameraAll, m_current.index), place, nullptr);
    CVVect4D axis(place[3], place[4], place[5], 0.0);
    CVVect4D up(place[6], place[7], place[8], 0.0);
    axis.Normalize();
    // The camera's up need not be square to its axis: right is derived from both, and up is then
    // rebuilt from axis and right. It comes out at unit length without another Normalize because
    // those two are perpendicular unit vectors.
    CVVect4D right = up.CrossProduct(axis);
    right.Normalize();
    up = axis.CrossProduct(right);
    CVVect4D light(m_lighting.direction[0], m_lighting.direction[1], m_lighting.direction[2], 0.0);
    light.Normalize();
    const double l[3] = {light.x, light.y, light.z}, u[3] = {up.x, up.y, up.z};
    // After Normalize the length is either about 1 or not usable, so 0.5 merely tells the two
    // apart. An unusable light falls back to the camera's axis.
    const bool usable = std::isfinite(l[0]) && std::isfinite(l[1]) && std::isfinite(l[2]) && light.Magnitude() > 0.5;
    for (int k = 0; k < 3; ++k) {
        m_lightInCamera[k] = usable ? l[k] : (k == 2 ? 1.0 : 0.0);
        m_cameraUpGcs[k] = std::isfinite(u[k]) ? u[k] : 0.0;
    }
    const double along[3] = {axis.x, axis.y, axis.z};
    m_axisLight = LightOfRay(along);
    // Rows and columns are exchanged because a gradient transforms by the transpose of the matrix
    // that maps positions. With voxels 0.5 units apart that matrix scales by 2, and a change of 10
    // per voxel becomes 20 per unit. It needs the m_gcsToRvs of this pass.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_gradientToGcs[r][c] = m_gcsToRvs.m[c][r];
}

void CV3DPerspectiveRenderer::CalcRayEquation()
{
    IVParameter* param = RelatedParameter();
    if (param == nullptr)
        return;
    // The image plane of the pass's own snapshot, as the camera maps an image point (device
    // coordinates through its inverse viewing matrix): the related camera may have turned since
    // the request, and a plane of the newer camera seen from the older position bends the rays.
    CVMatrix4D inverse;
    const CSize frame = ViewFrame();
    IVParameter* snapshot = m_current.object;
    const bool own = snapshot != nullptr && frame.cx > 0 && frame.cy > 0 &&
                     snapshot->GetParam(CVParamIDGen::GenID(m_fuName, 0, corbant::kViewing3DInverse, m_current.index),
                                        &inverse, nullptr) == 2;
    const std::uint64_t id = CVParamIDGen::GenID(L"", 0, corbant::kCameraImageToVolume, m_current.index);
    // Through the centres of the buffer's pixels, as the stretch to the view maps them: rays
    // through their corners would shift the picture by half a buffer pixel, several of the
    // view's in an interactive pass, and it would jump when the refinement comes.
    const double centre = 0.5 / m_currentScale, pixel = 1.0 / m_currentScale;
    CVVect4D image[3] = {CVVect4D(centre, centre, 0), CVVect4D(centre + pixel, centre, 0),
                         CVVect4D(centre, centre + pixel, 0)};
    CVVect4D point[3];
    for (int i = 0; i < 3; ++i) {
        if (own) {
            // View pixels become device coordinates from -1 to 1: in a frame 800 wide, x = 2 gives
            // (2 - 400) / 400 = -0.995.
            const double w = frame.cx / 2.0, h = frame.cy / 2.0;
            CVVect4D q = inverse * CVVect4D((image[i].x - w) / w, (image[i].y - h) / h, 0.0, 1.0);
            // Keeps the division below finite for a point that the inverse matrix sends to
            // infinity.
            if (q.w == 0.0)
                q.w = 1e-8;
            point[i] = CVVect4D(q.x / q.w, q.y / q.w, q.z / q.w, 1.0);
        } else {
            param->GetParam(id, &image[i], &point[i]);
        }
        point[i] = m_nvsToGcs * point[i];
    }
    // The three points span the image plane, so every other pixel is reached from the origin by
    // whole column and row steps, without another matrix product.
    m_columnStep = point[1] - point[0];
    m_rowStep = point[2] - point[0];
    m_origin = point[0];
}

CSize CV3DPerspectiveRenderer::ViewFrame()
{
    {
        const std::lock_guard<std::mutex> hold(m_frameLock);
        if (m_requestedFrame)
            return *m_requestedFrame;
    }
    return RelatedViewFrame();
}

// A view that cannot be found gives a zero size, at which PrepareRendering stops before it
// allocates anything.
CSize CV3DPerspectiveRenderer::RelatedViewFrame()
{
    IVRelationManager* relations = CasterRelations();
    CVView* view = relations != nullptr ? relations->GetView(this, 0) : nullptr;
    if (view == nullptr)
        return CSize(0, 0);
    const CRect rect = view->GetPosition();
    return CSize(rect.right - rect.left, rect.bottom - rect.top);
}

// The direction has unit length, so distances along the ray are in GCS units. If the point
// coincides with the camera, the zero vector is returned undivided.
CVVect4D CV3DPerspectiveRenderer::GetRayEquation(int column, int row) const
{
    const CVVect4D p = m_origin + m_columnStep * column + m_rowStep * row;
    CVVect4D d(p.x - m_cameraGcs.x, p.y - m_cameraGcs.y, p.z - m_cameraGcs.z, 0.0);
    const double length = d.Magnitude();
    if (length > 0.0)
        d = CVVect4D(d.x / length, d.y / length, d.z / length, 0.0);
    return d;
}

// Clips the ray against the box one axis at a time, keeping the latest entry and the earliest
// exit. With the camera at 0, a direction of 1 and a box from 10 to 50.1, that axis allows 10 to
// 50. The initial near value keeps samples in front of a camera that is inside the volume. On a
// return of 0 the outputs are left untouched.
int CV3DPerspectiveRenderer::GetEntryExitPoints(CVVect4D direction, float* entry, float* exit) const
{
    double tNear = 0.01;
    double tFar = 10000.0;
    const double camera[3] = {m_cameraGcs.x, m_cameraGcs.y, m_cameraGcs.z};
    const double lo[3] = {m_boxMin.x, m_boxMin.y, m_boxMin.z};
    const double hi[3] = {m_boxMax.x, m_boxMax.y, m_boxMax.z};
    const double d[3] = {direction.x, direction.y, direction.z};
    for (int k = 0; k < 3; ++k) {
        // A ray almost parallel to this pair of faces would divide by nearly zero. It never
        // crosses them usefully, so it either lies between them all the way or misses the box.
        if (std::fabs(d[k]) <= 0.0001) {
            if (!(lo[k] < camera[k] && camera[k] < hi[k]))
                return 0;
            continue;
        }
        double t1 = (lo[k] - camera[k]) / d[k];
        double t2 = (hi[k] - camera[k] - 0.1) / d[k];
        // A ray running towards smaller coordinates meets the upper face first.
        if (t1 > t2)
            std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
    }
    if (m_voiCount > 0 && !ClipRayToVOI(d, tNear, tFar))
        return 0;
    // Both ends move inwards a little to keep samples off the faces; a stretch shorter than that,
    // or a NaN, counts as a miss.
    tNear += 0.001;
    tFar -= 0.001;
    if (!(tNear < tFar))
        return 0;
    *entry = static_cast<float>(tNear);
    *exit = static_cast<float>(tFar);
    return 1;
}

CVVect4D CV3DPerspectiveRenderer::GetVolumeBoundary(CVVect4D origin, CVVect4D direction) const
{
    // Solves o + t * d = 0 per axis, the distance at which the ray crosses that coordinate's zero
    // plane: origin 6 and direction -2 give 3. The result is negative when the plane lies behind,
    // and 0 for an axis the ray does not move along.
    auto lane = [](double o, double d) { return d == 0.0 ? 0.0 : -o / d; };
    return CVVect4D(lane(origin.x, direction.x), lane(origin.y, direction.y), lane(origin.z, direction.z), 0.0);
}
