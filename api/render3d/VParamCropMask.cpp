// The volume-of-interest mask: one bit per voxel, set inside the slab between the two planes,
// built row by row and kept until the slab changes.
#include "api/render3d/VParamCrop.h"

#include "api/render3d/VVolumeData.h"
#include "base/VirtualMemory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace vparamcropmask {

// X.Y.Z/8 in 64 bits; 0 for sizes that no address space holds.
std::size_t CropMaskBytes(int columns, int rows, int slices)
{
    if (columns <= 0 || rows <= 0 || slices <= 0)
        return 0;
    // Three ints can give a product near 2^93, hence the 128 bits. For 512 x 512 x 100 the result
    // is 26214400 bits, or 3276800 bytes.
    const unsigned __int128 bits = static_cast<unsigned __int128>(columns) * static_cast<unsigned>(rows) *
                                   static_cast<unsigned>(slices);
    const unsigned __int128 bytes = bits / 8;
    if (bytes > std::numeric_limits<std::size_t>::max() / 2)
        return 0;
    return static_cast<std::size_t>(bytes);
}

// One row of rowBytes bytes in which the voxels start <= x < end are set, the lowest x in a
// byte's top bit.
void FillCropRowSpan(unsigned char* row, int rowBytes, int start, int end)
{
    std::memset(row, 0, static_cast<std::size_t>(rowBytes));
    const int first = start / 8;
    if (first >= rowBytes || start >= end)
        return;
    // With start = 3 and end = 13, byte 0 gets 0xFF >> 3 = 0x1F, and byte 1 is filled and then cut
    // with the low byte of 0xFF00 >> 5, which is 0xF8. Inside one byte, start = 2 and end = 5 give
    // 0x3F & 0xF8 = 0x38.
    row[first] = static_cast<unsigned char>(0xFF >> (start % 8));
    const int last = end / 8;
    for (int i = first + 1; i < last && i < rowBytes; ++i)
        row[i] = 0xFF;
    if (last >= rowBytes)
        return;
    if (last > first)
        row[last] = 0xFF;
    row[last] &= static_cast<unsigned char>(0xFF00 >> (end % 8));
}

// The row at normalised (yn, zn) against the planes n.p + c <= 0, crossings taken along x.
void MakeCropRow(unsigned char* row, int columns, const CVVect4D* n, const double* c, double yn, double zn)
{
    const int rowBytes = columns / 8;
    // Without an x part the answer is the same for the whole row. The 1e-15 that MakeVOIMask puts
    // in place of a zero falls under this limit.
    if (std::fabs(n[0].x) < 1e-10) {
        const double p0 = n[0].y * yn + n[0].z * zn + c[0];
        const double p1 = n[1].y * yn + n[1].z * zn + c[1];
        std::memset(row, p0 <= 0 && p1 <= 0 ? 0xFF : 0x00, static_cast<std::size_t>(rowBytes));
        return;
    }
    // The x at which n.p + c is 0. Normals (-1,0,0) and (1,0,0) with c = 0.25 and -0.75 give lo =
    // 0.25 and hi = 0.75, which for 512 columns makes start 128 and end 384.
    double lo = -(n[0].y * yn + c[0] + n[0].z * zn) / n[0].x;
    double hi = -(n[1].y * yn + c[1] + n[1].z * zn) / n[1].x;
    const double last = static_cast<double>(columns - 1) / columns;
    lo = std::max(lo, 0.0);
    hi = std::min(hi, last);
    if (hi < lo)
        std::swap(lo, hi);
    if (hi < 0 || lo > last) {
        std::memset(row, 0, static_cast<std::size_t>(rowBytes));
        return;
    }
    const int start = std::max(static_cast<int>(lo * columns), 0);
    const int end = std::min(static_cast<int>(hi * columns), columns);
    FillCropRowSpan(row, rowBytes, start, end);
}

void AndCropRow(unsigned char* target, const unsigned char* row, int rowBytes)
{
    int i = 0;
    for (; i + 16 <= rowBytes; i += 16) {
        for (int k = 0; k < 16; ++k)
            target[i + k] &= row[i + k];
    }
    for (; i < rowBytes; ++i)
        target[i] &= row[i];
}

} // namespace vparamcropmask

// The mask is built before the read lock is taken, since MakeVOIMask may take the write lock on
// the same m_maskLock and would wait for this reader. The read lock is held even when the result
// is nullptr, so each call needs its GiveBackMask.
unsigned char* CVParamCrop::HandOutMask()
{
    unsigned char* mask = MakeVOIMask();
    m_maskLock.LockRead(INFINITE);
    return mask;
}

void CVParamCrop::GiveBackMask()
{
    m_maskLock.UnlockRead(INFINITE);
}

void CVParamCrop::ReleaseMask()
{
    if (m_mask != nullptr)
        VirtualFree(m_mask, 0, MEM_RELEASE);
    m_mask = nullptr;
    m_maskSize = 0;
}

bool CVParamCrop::ReserveMask(std::size_t size)
{
    // A block of the right size is reused. Otherwise the old one is freed before the new one is
    // asked for, so the two do not exist side by side; after a failure m_mask is null and
    // m_maskSize is 0.
    if (m_mask != nullptr && size == m_maskSize)
        return true;
    ReleaseMask();
    if (size == 0)
        return false;
    m_mask = static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN,
                                                      PAGE_READWRITE));
    if (m_mask == nullptr)
        return false;
    m_maskSize = size;
    return true;
}

void CVParamCrop::FillMaskRows(int columns, int rows, int slices, const CVVect4D* normals, const double* constants)
{
    const int rowBytes = columns / 8;
    // Rows are ANDed into the mask, so it must start with all bits set.
    std::memset(m_mask, 0xFF, m_maskSize);
    std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes) + 1);
    unsigned char* target = m_mask;
    for (int z = 0; z < slices; ++z) {
        const double zn = static_cast<double>(z) / slices;
        for (int y = 0; y < rows; ++y, target += rowBytes) {
            vparamcropmask::MakeCropRow(row.data(), columns, normals, constants, static_cast<double>(y) / rows, zn);
            vparamcropmask::AndCropRow(target, row.data(), rowBytes);
        }
    }
}

unsigned char* CVParamCrop::MakeVOIMask()
{
    if (m_enable == 0)
        return nullptr;
    if (m_maskValid != 0 && m_mask != nullptr)
        return m_mask;
    CVVolumeData* volume = GetVolumeData();
    if (volume == nullptr)
        return nullptr;
    CVVect4D normals[2];
    double constants[2];
    for (int k = 0; k < 2; ++k) {
        // At the origin the normal adds nothing, so this is the constant term c that MakeCropRow
        // needs.
        constants[k] = m_planes[k].CalcFomula(CVVect4D(0.0, 0.0, 0.0));
        normals[k] = m_planes[k].GetNormal();
        for (double* component : {&normals[k].x, &normals[k].y, &normals[k].z}) {
            // A tiny value instead of zero keeps the division by n[1].x in MakeCropRow defined.
            if (*component == 0.0)
                *component = 1e-15;
        }
    }
    // Waits until the readers have given the mask back, as ReserveMask may free the block they
    // read.
    m_maskLock.LockWrite(INFINITE);
    m_maskBusy = 1;
    int columns = 0, rows = 0, depth = 0;
    volume->GetVolumeDimension(columns, rows, depth);
    const int slices = volume->GetSliceNum();
    const std::size_t size = vparamcropmask::CropMaskBytes(columns, rows, slices);
    // A mask that cannot be had is none at all, never a smaller block read as the whole.
    const bool reserved = ReserveMask(size);
    if (reserved)
        FillMaskRows(columns, rows, slices, normals, constants);
    m_maskBusy = 0;
    m_maskLock.UnlockWrite(INFINITE);
    if (!reserved)
        return nullptr;
    // Set after a successful fill, so a failed allocation is tried again at the next call.
    m_maskValid = 1;
    return m_mask;
}
