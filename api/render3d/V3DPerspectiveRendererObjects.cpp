// The objects' own colours in the perspective rendering. Every object slot has a transfer
// function of its own in the volume object's set; the pass keeps the opacity of its table (the
// one its transfer-function index names) and, for each slot whose colours differ from that
// table's, a table of the slot's colours under the same opacity. A sample takes the table of the
// latest shown slot its voxel belongs to, so an object made later is seen over the one it came
// from, and the rendering of a single object stays the table's own.
#include "api/render3d/V3DPerspectiveRenderer.h"

#include "api/framework/OTFParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VOTFParam.h"
#include "api/render3d/VOTFParamSet.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeObject.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kObjectSlots = 6;

// A copy of the function's colour table (four floats per value: 1, blue, green, red), taken
// under the function's own lock; empty when its length is not count.
std::vector<float> ColoursOf(CVOTFParam* otf, int index, int count)
{
    std::vector<float> colours;
    if (otf == nullptr)
        return colours;
    otf->LockParam();
    float* table = nullptr;
    if (otf->GetTableLength() == count &&
        otf->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kOTFColourTable, index), &table, nullptr) == 2 &&
        table != nullptr)
        colours.assign(table, table + 4 * static_cast<size_t>(count));
    otf->UnlockParam();
    return colours;
}

} // namespace

void CV3DPerspectiveRenderer::PrepareObjectColours(CVDataUnit* unit, const std::vector<float>& table)
{
    for (auto& sums : m_objectSums)
        sums.clear();
    CVVolumeObject* object = unit != nullptr ? unit->GetVolumeObject() : nullptr;
    CVOTFParamSet* set = object != nullptr ? object->GetOTFParamSet() : nullptr;
    const int count = static_cast<int>(table.size() / 4);
    if (set == nullptr || count < 1)
        return;
    const std::vector<float> own = ColoursOf(dynamic_cast<CVOTFParam*>(set->GetChildParam(m_otfIndex)), m_otfIndex, count);
    for (int slot = 0; slot < kObjectSlots; ++slot) {
        if (slot == m_otfIndex)
            continue;
        const std::vector<float> colours = ColoursOf(dynamic_cast<CVOTFParam*>(set->GetChildParam(slot)), slot, count);
        if (colours.empty() || colours.size() != own.size() ||
            std::equal(colours.begin(), colours.end(), own.begin(), [](float a, float b) { return std::abs(a - b) < 1e-6f; }))
            continue;
        std::vector<Colour>& sums = m_objectSums[slot];
        sums.assign(static_cast<size_t>(count) + 1, Colour{0, 0, 0, 0});
        Colour sum{0, 0, 0, 0};
        for (int i = 0; i < count; ++i) {
            const float opacity = table[4 * static_cast<size_t>(i)];
            const float* c = &colours[4 * static_cast<size_t>(i)];
            sum.a += opacity * m_preIntegrationFactor;
            sum.b += opacity * c[1] * m_preIntegrationFactor;
            sum.g += opacity * c[2] * m_preIntegrationFactor;
            sum.r += opacity * c[3] * m_preIntegrationFactor;
            sums[static_cast<size_t>(i) + 1] = sum;
        }
    }
}

const std::vector<CV3DPerspectiveRenderer::Colour>& CV3DPerspectiveRenderer::SumsAt(const double p[3]) const
{
    const int x = std::clamp(static_cast<int>(p[0] + 0.5), 0, m_samples.nx - 1);
    const int y = std::clamp(static_cast<int>(p[1] + 0.5), 0, m_samples.ny - 1);
    const int z = std::clamp(static_cast<int>(p[2] + 0.5), 0, m_samples.nz - 1);
    const unsigned int bits = m_mask->GetSlice(z)[static_cast<size_t>(y) * m_samples.nx + x] & m_maskShown;
    for (int slot = kObjectSlots - 1; slot >= 0; --slot)
        if ((bits & (1u << slot)) != 0)
            return m_objectSums[slot].empty() ? m_runningSum : m_objectSums[slot];
    return m_runningSum;
}
