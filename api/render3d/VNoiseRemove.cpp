/*
 * Turns a request into a voxel box, then works on one object at a time by editing its bit in the
 * shared byte mask. GetVolumeInfo must succeed first, since it fills the pointers, sizes and box
 * that the other methods use unchecked. For each object, VisibleValues turns the transfer function
 * into a yes/no table, MarkLayer flags border voxels with it, and ClearLayer takes the flagged
 * voxels out of the object.
 */
#include "api/render3d/VNoiseRemove.h"

#include "api/framework/OTFParamIds.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/VMultiParam.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VOTFParamSet.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "ui/User.h"

#include <algorithm>
#include <cmath>

namespace {

// Bits 6 and 7 of a mask byte are scratch space during a pass, while the object in slot n owns bit
// n.
constexpr unsigned char kNoiseVisibleBit = 0x40;
constexpr unsigned char kNoiseMarkBit = 0x80;

// The position travels as the address in the extra argument. The result stays 0 if the object
// writes nothing.
int VolumeObjectValue(CVVolumeObject* object, unsigned int id, int position)
{
    int value = 0;
    object->GetParam(id, &value, &position);
    return value;
}

} // namespace

CVNoiseRemove::CVNoiseRemove(const NOISE_REMOVE_INFO* request) : m_request(request) {}

int CVNoiseRemove::GetVolumeInfo()
{
    if (m_request == nullptr || m_request->target == nullptr || m_request->target->unit == nullptr ||
        m_request->target->box == nullptr)
        return 0;
    CVDataUnit* unit = m_request->target->unit;
    m_volume = unit->GetVolumeData();
    m_object = unit->GetVolumeObject();
    if (m_volume == nullptr || m_object == nullptr)
        return 0;
    const VOLUME_SAMPLE_VIEW view = m_volume->GetSampleView();
    // Value reads the samples as short, so any other voxel size is refused here.
    if (view.bytesPerVoxel != 2 || view.samples == nullptr || view.z == nullptr || view.columns <= 0 ||
        view.rows <= 0 || view.slices <= 0)
        return 0;
    m_samples = view.samples;
    m_sliceOffsets = view.z;
    m_columns = view.columns;
    m_rows = view.rows;
    m_slices = view.slices;
    m_minValue = view.minValue;
    const CVVect4D* corners = m_request->target->box;
    const double low[3] = {corners[0].x, corners[0].y, corners[0].z};
    const double high[3] = {corners[1].x, corners[1].y, corners[1].z};
    const int limits[3] = {m_columns, m_rows, m_slices};
    for (int a = 0; a < 3; ++a) {
        // The box stays inside the volume, whatever corners were given.
        const int from = std::max(0, static_cast<int>(low[a]));
        // The upper corner is inclusive. Corners 10.7 and 20.2 on an axis of 512 give from 10 and
        // to 21, which is 11 voxels, 10 to 20. Corners in reverse order can give a size of 0 or
        // less, which ends the call.
        const int to = std::min(limits[a], static_cast<int>(high[a]) + 1);
        m_origin[a] = from;
        m_size[a] = to - from;
        if (m_size[a] <= 0)
            return 0;
    }
    return 1;
}

int CVNoiseRemove::RemoveNoise()
{
    if (GetVolumeInfo() == 0)
        return 0;
    // The objects are collected before anything is changed, so a No to the question below leaves
    // the mask as it was. Protected objects stay out of the list even after a Yes.
    std::vector<int> process;
    bool protectedShown = false;
    for (int position = 0; position < CVVolumeObject::kRecordCount; ++position) {
        if (VolumeObjectValue(m_object, corbant::kVolObjShown, position) == 0)
            continue;
        if (VolumeObjectValue(m_object, corbant::kVolObjProtected, position) != 0)
            protectedShown = true;
        else if (VolumeObjectValue(m_object, corbant::kVolObjTemporary, position) == 0)
            process.push_back(position);
    }
    if (protectedShown &&
        ::MessageBoxW(nullptr, CVAPIMLSupport::GetString(2), nullptr, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
            IDYES)
        return 0;
    int removed = 0;
    // A record's position and its slot are different numbers; the mask bit follows the slot.
    for (const int position : process)
        removed += PerformNoiseRemoval(VolumeObjectValue(m_object, corbant::kVolObjSlot, position));
    return removed;
}

// Entry i answers for the value m_minValue + i. An empty result means that the object shows
// nothing, and MarkLayer then finds no visible voxel.
std::vector<unsigned char> CVNoiseRemove::VisibleValues(int id) const
{
    int count = 0;
    m_object->GetParam(CVParamIDGen::GenID(CString(L"VR"), corbant::kOTFTableLength, id), &count, nullptr);
    // The function itself may hold a longer table than the set reports: the copy is sized by
    // the longer of the two so that it never runs past its buffer.
    int own = 0;
    CVOTFParamSet* set = nullptr;
    m_object->GetParam(corbant::kVolObjOTFSet, &set, nullptr);
    CVParameter* function = nullptr;
    int index = id;
    if (set != nullptr && set->GetParam(CVMultiParam::kGetChild, &function, &index) == 2 && function != nullptr)
        function->GetParam(corbant::kOTFTableLength, &own, nullptr);
    if (count <= 0 || own <= 0)
        return {};
    std::vector<float> table(4 * static_cast<std::size_t>(std::max(count, own)), 0.0f);
    m_object->GetParam(CVParamIDGen::GenID(CString(L"VR"), corbant::kOTFFinalTable, id), table.data(), nullptr);
    std::vector<unsigned char> visible(static_cast<std::size_t>(std::min(count, own)));
    // Four floats belong to each value and the first one decides, so value index 3 is read at
    // table[12].
    for (std::size_t i = 0; i < visible.size(); ++i)
        visible[i] = table[4 * i] != 0.0f ? 1 : 0;
    return visible;
}

// The slice offset counts bytes, but the index within the slice counts shorts: with 512 columns, x
// = 3 and y = 2 give 1027. Nothing is range-checked, so coordinates must lie in the clipped box.
int CVNoiseRemove::Value(int x, int y, int z) const
{
    const auto* slice = reinterpret_cast<const short*>(m_samples + m_sliceOffsets[z]);
    return slice[static_cast<std::size_t>(x) + static_cast<std::size_t>(m_columns) * y];
}

void CVNoiseRemove::MarkLayer(Mask* mask, unsigned char objectBit, const std::vector<unsigned char>& visible) const
{
    const int x0 = m_origin[0], y0 = m_origin[1], z0 = m_origin[2];
    const int x1 = x0 + m_size[0], y1 = y0 + m_size[1], z1 = z0 + m_size[2];
    auto at = [&](int x, int y, int z) -> unsigned char& {
        return mask->GetSlice(z)[static_cast<std::size_t>(x) + static_cast<std::size_t>(m_columns) * y];
    };
    // This pass must finish before the next one starts, because the marking looks ahead to slice z
    // + 1. It also wipes the scratch bits that a previous object left in the box.
    for (int z = z0; z < z1; ++z)
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                unsigned char& m = at(x, y, z);
                m &= static_cast<unsigned char>(~(kNoiseVisibleBit | kNoiseMarkBit));
                // With a lowest value of -1024, a voxel of -1000 gives entry 24. The wide type
                // keeps the subtraction from overflowing.
                const long long entry = static_cast<long long>(Value(x, y, z)) - m_minValue;
                // A value outside the table is not visible.
                if (entry >= 0 && entry < static_cast<long long>(visible.size()) &&
                    visible[static_cast<std::size_t>(entry)])
                    m |= kNoiseVisibleBit;
            }
    // The outermost voxels of the box are skipped so that all 26 neighbours lie inside it, where
    // the visible bits are fresh. A box under 3 voxels on any axis therefore gets no marks.
    for (int z = z0 + 1; z < z1 - 1; ++z)
        for (int y = y0 + 1; y < y1 - 1; ++y)
            for (int x = x0 + 1; x < x1 - 1; ++x) {
                unsigned char& m = at(x, y, z);
                if (!(m & objectBit) || (m & kNoiseVisibleBit))
                    continue;
                bool touches = false;
                for (int dz = -1; dz <= 1 && !touches; ++dz)
                    for (int dy = -1; dy <= 1 && !touches; ++dy)
                        for (int dx = -1; dx <= 1 && !touches; ++dx) {
                            const unsigned char n = at(x + dx, y + dy, z + dz);
                            // Only the visible and object bits are read here, so marks set earlier
                            // in this sweep cannot spread.
                            touches = (n & kNoiseVisibleBit) && !(n & objectBit);
                        }
                if (touches)
                    m |= kNoiseMarkBit;
            }
}

// A mark also reaches one slice up and down: a mark at z = 10 clears the object's voxels at z = 9,
// 10 and 11 in the same column. The marks themselves are not altered, so the order of the sweep
// does not affect the result.
int CVNoiseRemove::ClearLayer(Mask* mask, unsigned char objectBit) const
{
    const int x0 = m_origin[0], y0 = m_origin[1], z0 = m_origin[2];
    const int x1 = x0 + m_size[0], y1 = y0 + m_size[1], z1 = z0 + m_size[2];
    auto at = [&](int x, int y, int z) -> unsigned char& {
        return mask->GetSlice(z)[static_cast<std::size_t>(x) + static_cast<std::size_t>(m_columns) * y];
    };
    int count = 0;
    for (int z = z0 + 1; z < z1 - 1; ++z)
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                unsigned char& m = at(x, y, z);
                const bool marked = (m & kNoiseMarkBit) || (at(x, y, z - 1) & kNoiseMarkBit) || (at(x, y, z + 1) & kNoiseMarkBit);
                if (marked && (m & objectBit)) {
                    m &= static_cast<unsigned char>(~objectBit);
                    ++count;
                }
            }
    return count;
}

int CVNoiseRemove::PerformNoiseRemoval(int id)
{
    // The range test also guards the shift that makes the object's bit.
    if (m_object == nullptr || id < 0 || id >= CVVolumeObject::kObjectCapacity)
        return 0;
    const unsigned char objectBit = static_cast<unsigned char>(1u << id);
    const std::vector<unsigned char> visible = VisibleValues(id);
    Mask* mask = nullptr;
    m_object->GetParam(corbant::kVolObjMaskWrite, &mask, const_cast<wchar_t*>(LockOwner()));
    int count = 0;
    // Mask bytes are addressed with the volume's column count, so width and height must match
    // exactly; surplus mask slices do no harm.
    if (mask != nullptr && mask->GetWidth() == m_columns && mask->GetHeight() == m_rows &&
        mask->GetSliceCount() >= m_slices) {
        MarkLayer(mask, objectBit, visible);
        count = ClearLayer(mask, objectBit);
        if (count > 0)
            mask->SetModified(1);
    }
    // Pairs with the kVolObjMaskWrite request above and must name the same owner. It runs even
    // when the mask was absent or did not fit, so each request gets its counterpart.
    m_object->SetParam(corbant::kVolObjMaskWrite, nullptr, const_cast<wchar_t*>(LockOwner()));
    return count;
}
