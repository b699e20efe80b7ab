/*
 * Turns a series' voxels and object masks into stacks of 3D textures. CreateHalfVolume fixes the
 * number of slots and the matrix and allocates the textures; LoadVolume and LoadObject then fill
 * them slot by slot and fail until that has happened. Both loaders pick source samples by nearest
 * neighbour and work out the factor again with ReductionFactor, so all three must agree on the
 * source size. Texture references are counted by hand: each pointer in the two vectors stands for
 * one reference, given back by ReleaseTextures.
 */
#include "api/render3d/VHalfVolume.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/render3d/VolumeVoxels.h"
#include "api/study/VDataSeriesInfo.h"
#include "gpu/GpuDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The highest shifted sample an unsigned 16-bit slice holds.
constexpr int kHighestShiftedSample = std::numeric_limits<std::uint16_t>::max();
const wchar_t kMaskReader[] = L"CVHalfVolume";

void LogHalfVolume(int level, const wchar_t* text)
{
    if (auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager))
        log->WriteLog(level, 2, L"Velorna_API", L"CVHalfVolume", text);
}

// Nearest-neighbour reduction of one slice to the texture's size, each voxel shifted to
// value - minimum + 1 as an unsigned 16-bit value (the top of a full 16-bit range stays 65535).
// The source index of each of size texels: x * n / size, as for the voxels.
std::vector<int> NearestTaps(int n, int size)
{
    // The product is formed in 64 bits and the result stays below n: n = 512 and size = 256 end at
    // 510, while n = 100 repeats indices and ends at 99.
    std::vector<int> taps(static_cast<size_t>(size));
    for (int x = 0; x < size; ++x)
        taps[static_cast<size_t>(x)] = static_cast<int>(static_cast<long long>(x) * n / size);
    return taps;
}

void ResizeShiftedSlice(const CVVolumeVoxels& voxels, int slice, int minimum, std::uint16_t* out, int width, int height)
{
    const int nx = voxels.Width();
    const int ny = voxels.Height();
    const std::vector<int> columns = NearestTaps(nx, width);
    const short* base = voxels.Data() + slice * voxels.StepZ();
    for (int y = 0; y < height; ++y) {
        const short* row = base + static_cast<long long>(static_cast<long long>(y) * ny / height) * voxels.StepY();
        std::uint16_t* target = out + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            // With minimum -1024 the sample -1024 becomes 1 and 3071 becomes 4096, leaving 0 to
            // empty space. Over a full 16-bit range 32767 would become 65536, which the clamp
            // holds at 65535.
            const int shifted = row[columns[static_cast<size_t>(x)]] - minimum + 1;
            target[x] = static_cast<std::uint16_t>(std::clamp(shifted, 0, kHighestShiftedSample));
        }
    }
}

} // namespace

CVHalfVolume::CVHalfVolume(gpu::GpuDevice* device) : m_device(device) {}

CVHalfVolume::CVHalfVolume(const CVHalfVolume& source) : m_device(source.m_device)
{
    *this = source;
}

CVHalfVolume& CVHalfVolume::operator=(const CVHalfVolume& source)
{
    if (this == &source)
        return *this;
    // References are taken before the old ones are released, so the count of a texture held by
    // both sides does not drop in between. The vectors copied below carry only pointers.
    TakeReferences(source.m_volumeTextures);
    TakeReferences(source.m_objectTextures);
    ReleaseTextures(m_volumeTextures);
    ReleaseTextures(m_objectTextures);
    m_device = source.m_device;
    m_slotCount = source.m_slotCount;
    m_width = source.m_width;
    m_height = source.m_height;
    m_depth = source.m_depth;
    m_paddingPos = source.m_paddingPos;
    m_minValue = source.m_minValue;
    m_maxValue = source.m_maxValue;
    m_volumeTextures = source.m_volumeTextures;
    m_objectTextures = source.m_objectTextures;
    m_created = source.m_created;
    m_objectFlag = source.m_objectFlag;
    m_seriesUID = source.m_seriesUID;
    m_rvsToTexture = source.m_rvsToTexture;
    m_zLengthPerSlot = source.m_zLengthPerSlot;
    return *this;
}

CVHalfVolume::~CVHalfVolume()
{
    DestroyHalfVolume();
}

void CVHalfVolume::TakeReferences(const std::vector<gpu::GpuVolumeTexture*>& textures)
{
    for (gpu::GpuVolumeTexture* texture : textures)
        if (texture != nullptr)
            texture->AddRef();
}

// Clearing the vector makes a second call do nothing, which matters because the manager unloads a
// set and the set's destructor then releases again.
void CVHalfVolume::ReleaseTextures(std::vector<gpu::GpuVolumeTexture*>& textures)
{
    for (auto it = textures.rbegin(); it != textures.rend(); ++it)
        if (*it != nullptr)
            (*it)->Release();
    textures.clear();
}

int CVHalfVolume::UnloadVolume()
{
    ReleaseTextures(m_volumeTextures);
    return 1;
}

int CVHalfVolume::UnloadObject()
{
    ReleaseTextures(m_objectTextures);
    return 1;
}

int CVHalfVolume::Reset()
{
    UnloadVolume();
    UnloadObject();
    m_seriesUID.Empty();
    m_objectFlag = 1;
    m_created = 0;
    return 1;
}

int CVHalfVolume::DestroyHalfVolume()
{
    return Reset();
}

void CVHalfVolume::GetDimension(int& width, int& height, int& depth) const
{
    width = m_width;
    height = m_height;
    depth = m_depth;
}

// The pointer is lent without a new reference; a slot out of range, or one asked for after
// UnloadVolume, gives null.
gpu::GpuVolumeTexture* CVHalfVolume::GetVolumeTexture(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(m_volumeTextures.size()) ? m_volumeTextures[static_cast<size_t>(slot)]
                                                                         : nullptr;
}

gpu::GpuVolumeTexture* CVHalfVolume::GetObjectTexture(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(m_objectTextures.size()) ? m_objectTextures[static_cast<size_t>(slot)]
                                                                         : nullptr;
}

int CVHalfVolume::ReductionFactor(int nx, int ny, int nz, int width, int height, int depth)
{
    // With depth 256, fewer than 254 slices are all kept even if rows and columns are thinned; 600
    // x 512 x 400 on 256 x 256 gives ceil(2.34) = 3.
    if (nz < depth - 2)
        return 1;
    const double f = std::ceil(std::max(static_cast<double>(nx) / width, static_cast<double>(ny) / height));
    return std::max(1, static_cast<int>(f));
}

int CVHalfVolume::CreateHalfVolume(CVVolumeData* volume, int objectFlag, int width, int height, int depth)
{
    // A depth of at least 4 keeps depth - 3, the step between slots and a divisor further down,
    // above zero. These checks come before Reset, so a refused call leaves the current textures
    // alone.
    if (m_device == nullptr || volume == nullptr || width < 1 || height < 1 || depth < 4)
        return 0;
    int nx = 0;
    int ny = 0;
    int planes = 0;
    volume->GetVolumeDimension(nx, ny, planes);
    const int nz = volume->GetSliceNum();
    if (nx < 1 || ny < 1 || nz < 1)
        return 0;
    Reset();
    const int f = ReductionFactor(nx, ny, nz, width, height, depth);
    // Slots are counted from the slices left after reduction: 512 slices at factor 2 leave 256,
    // and with depth 256 this is (256 + 255) / 254 = 2 slots, which start 2 * 253 = 506 source
    // slices apart.
    m_zLengthPerSlot = f * (depth - 3);
    m_slotCount = ((nz + f - 1) / f + depth - 1) / (depth - 2);
    for (int slot = 0; slot < m_slotCount; ++slot) {
        gpu::GpuVolumeTexture* texture = m_device->CreateVolumeTexture(width, height, depth, gpu::kFormatL16);
        if (texture == nullptr) {
            Reset();
            LogHalfVolume(1, L"Texture Creation Fail");
            return 0;
        }
        m_volumeTextures.push_back(texture);
    }
    for (int slot = 0; objectFlag != 0 && slot < m_slotCount; ++slot) {
        gpu::GpuVolumeTexture* texture = m_device->CreateVolumeTexture(width, height, depth, gpu::kFormatL8);
        if (texture == nullptr) {
            Reset();
            return 0;
        }
        // Stored before it is locked, so that Reset also releases this texture when a later step
        // fails.
        m_objectTextures.push_back(texture);
        gpu::GpuLockedBox box;
        if (!texture->LockBox(box)) {
            Reset();
            LogHalfVolume(1, L"Texture Creation Fail");
            return 0;
        }
        // Until LoadObject runs, every object texel reads 255.
        std::memset(box.bits, 255, static_cast<size_t>(box.slicePitch) * depth);
        if (!texture->UnlockBox()) {
            Reset();
            LogHalfVolume(1, L"Texture Creation Fail");
            return 0;
        }
    }
    m_created = 1;
    m_rvsToTexture.LoadIdentity();
    // Maps the last column and row to 1.0 and one slot's length to 1.0 in z; std::max keeps a
    // source one voxel wide or high from dividing by zero.
    m_rvsToTexture.Scale(1.0 / std::max(nx - 1, 1), 1.0 / std::max(ny - 1, 1), 1.0 / m_zLengthPerSlot);
    m_width = width;
    m_height = height;
    m_depth = depth;
    m_objectFlag = objectFlag;
    CVDataSeriesInfo* series = volume->GetSeries();
    m_seriesUID = series != nullptr ? series->GetSeriesUID(0, -1) : CString();
    return 1;
}

bool CVHalfVolume::FillSlot(gpu::GpuVolumeTexture* texture, const CVVolumeVoxels& voxels, int slot, int factor)
{
    gpu::GpuLockedBox box;
    if (texture == nullptr || !texture->LockBox(box)) {
        LogHalfVolume(1, L"Texture Lock Fail");
        return false;
    }
    const int nz = voxels.Slices();
    const int r = m_depth - 3;
    auto* bits = static_cast<std::uint8_t*>(box.bits);
    // Slot s starts at reduced slice s * r - 1: with depth 256 slot 0 holds -1 to 254 and slot 1
    // holds 252 to 507, so 252 to 254 are in both.
    for (int k = slot * r - 1, t = 0; t < m_depth; ++k, ++t) {
        int v = std::max(k * factor, 0);
        // The first slice past the end repeats the last one taken, as slice 0 is repeated at k =
        // -1; later ones are empty. With 400 slices and factor 2, k = 200 gives 398 and k = 201 is
        // zeroed.
        if (v >= nz && v - factor < nz)
            v = (k - 1) * factor;
        auto* target = reinterpret_cast<std::uint16_t*>(bits + static_cast<size_t>(t) * box.slicePitch);
        if (v >= 0 && v < nz)
            ResizeShiftedSlice(voxels, v, m_minValue, target, m_width, m_height);
        else
            std::memset(target, 0, static_cast<size_t>(m_width) * m_height * 2);
    }
    return texture->UnlockBox();
}

int CVHalfVolume::LoadVolume(CVVolumeData* volume)
{
    CVVolumeVoxels voxels;
    if (m_created == 0 || volume == nullptr || !voxels.Build(volume))
        return 0;
    // Set before the slots are filled, since FillSlot shifts the samples by m_minValue.
    m_minValue = static_cast<short>(voxels.MinValue());
    m_maxValue = static_cast<short>(voxels.MaxValue());
    const int f = ReductionFactor(voxels.Width(), voxels.Height(), voxels.Slices(), m_width, m_height, m_depth);
    for (int slot = 0; slot < m_slotCount; ++slot)
        if (!FillSlot(GetVolumeTexture(slot), voxels, slot, f))
            return 0;
    return 1;
}

int CVHalfVolume::LoadObject(CVVolumeObject* object)
{
    if (object == nullptr || m_created == 0 || m_objectFlag == 0 ||
        m_objectTextures.size() != static_cast<size_t>(m_slotCount) ||
        std::find(m_objectTextures.begin(), m_objectTextures.end(), nullptr) != m_objectTextures.end())
        return 0;
    CVVolumeData* volume = object->GetVolumeData();
    if (volume == nullptr)
        return 0;
    CVScatteredVolume<unsigned char>* mask = nullptr;
    object->GetParam(corbant::kVolObjMaskRead, &mask, const_cast<wchar_t*>(kMaskReader));
    if (mask == nullptr)
        return 0;
    // The smaller count keeps the slice index inside the mask when mask and volume differ in
    // length.
    const int nz = std::min(volume->GetSliceNum(), mask->GetSliceCount());
    const int f = ReductionFactor(mask->GetWidth(), mask->GetHeight(), nz, m_width, m_height, m_depth);
    int loaded = 1;
    // A failed slot ends the loop instead of returning, so the SetParam below, the counterpart of
    // the mask request under the same reader name, still runs.
    for (int slot = 0; slot < m_slotCount && loaded != 0; ++slot)
        loaded = FillObjectSlot(m_objectTextures[static_cast<size_t>(slot)], *mask, nz, slot, f) ? 1 : 0;
    object->SetParam(corbant::kVolObjMaskRead, nullptr, const_cast<wchar_t*>(kMaskReader));
    return loaded;
}

bool CVHalfVolume::FillObjectSlot(gpu::GpuVolumeTexture* texture, const CVScatteredVolume<unsigned char>& mask, int nz,
                                  int slot, int factor)
{
    gpu::GpuLockedBox box;
    if (!texture->LockBox(box))
        return false;
    const int mw = mask.GetWidth();
    const std::vector<int> columns = NearestTaps(mw, m_width);
    const std::vector<int> rows = NearestTaps(mask.GetHeight(), m_height);
    const int r = m_depth - 3;
    auto* bits = static_cast<std::uint8_t*>(box.bits);
    for (int k = slot * r - 1, t = 0; t < m_depth; ++k, ++t) {
        std::uint8_t* target = bits + static_cast<size_t>(t) * box.slicePitch;
        // Unlike in FillSlot, the slices before the first and past the last are cleared, not
        // repeated. The test widens the product to 64 bits before GetSlice receives it as int.
        if (k < 0 || static_cast<long long>(k) * factor >= nz) {
            std::memset(target, 0, static_cast<size_t>(m_width) * m_height);
            continue;
        }
        const unsigned char* source = mask.GetSlice(k * factor);
        for (int y = 0; y < m_height; ++y) {
            const unsigned char* row = source + static_cast<size_t>(rows[static_cast<size_t>(y)]) * mw;
            std::uint8_t* out = target + static_cast<size_t>(y) * m_width;
            for (int x = 0; x < m_width; ++x)
                out[x] = row[columns[static_cast<size_t>(x)]];
        }
    }
    if (!texture->UnlockBox()) {
        LogHalfVolume(1, L"Texture Lock Fail");
        return false;
    }
    return true;
}
