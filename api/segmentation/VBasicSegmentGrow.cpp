// The low-level grows: threshold, label, tolerance and reverse fills in 2D and 3D.
#include "api/segmentation/SegmentFill.h"
#include "api/segmentation/VBasicSegment.h"

#include <algorithm>
#include <climits>

using segfill::Grid;
using segfill::MaskStack;
using segfill::PixelReader;
using segfill::ValueTable;
using segfill::Voxel;

// Turns the list of value ranges into a lookup table with one byte per possible pixel value, so a
// fill tests a pixel with a single read however many ranges there are. Overlapping ranges just set
// the same entries again, and a null list leaves the table all zero.
segfill::ValueTable::ValueTable(const CPtrArray* thresholds, unsigned int pixelType)
{
    // The offset maps the lowest value to entry 0: for pixelType 1, -32768 lands at entry 0 and
    // 32767 at entry 65535. Every other type gets 256 entries starting at value 0.
    m_offset = pixelType == 1 ? -32768 : 0;
    m_table.assign(pixelType == 1 ? 65536u : 256u, 0);
    if (thresholds == nullptr)
        return;
    const int top = m_offset + static_cast<int>(m_table.size()) - 1;
    for (INT_PTR i = 0; i < thresholds->GetSize(); ++i) {
        const auto* range = static_cast<const SEG_THRESHOLD*>(thresholds->GetAt(i));
        if (range == nullptr)
            continue;
        // Cleared by any non-null range, even one that covers no representable value. A range of
        // 300 to 400 on a 256-entry table is clamped to 300 to 255, so the loop below runs zero
        // times and the table accepts nothing, yet m_empty is false.
        m_empty = false;
        const int low = std::max(range->low, m_offset), high = std::min(range->high, top);
        for (int v = low; v <= high; ++v)
            m_table[static_cast<std::size_t>(v - m_offset)] = 1;
    }
}

namespace {

// Slice index 0 on each seed lets the 2D grows run through the same fill as a stack of one slice.
// A null array or a count of zero or less gives an empty list. Coordinates are copied without a
// range check.
std::vector<Voxel> FillSeeds2D(const CPoint* seeds, int count)
{
    std::vector<Voxel> out;
    for (int i = 0; seeds != nullptr && i < count; ++i)
        out.push_back(Voxel{seeds[i].x, seeds[i].y, 0});
    return out;
}

// Same contract as FillSeeds2D, with the slice index taken from the seed.
std::vector<Voxel> FillSeeds3D(const CVPoint3D<short>* seeds, int count)
{
    std::vector<Voxel> out;
    for (int i = 0; seeds != nullptr && i < count; ++i)
        out.push_back(Voxel{seeds[i].x, seeds[i].y, seeds[i].z});
    return out;
}

// The threshold rule: no stop bit, a required bit when one is given, inside the volume of
// interest when one is given, a value the table accepts. Pixel is the slices' value type.
template <typename Pixel>
class ThresholdPolicy {
public:
    // Mask and pixel pointers of one row, resolved once so that tests along the row index by x
    // alone. The pixels pointer is null when the slice has no pixel data.
    struct Row {
        unsigned char* mask;
        const Pixel* pixels;
        int y;
        int z;
    };
    // Keeps raw pointers into the table, masks and slices, so the ValueTable has to outlive the
    // policy. The table pointer is shifted by the offset: for pixelType 1 it points 32768 entries
    // in, and index -32768 reads the first entry.
    ThresholdPolicy(const unsigned char* voi, void* const* slices, unsigned char* const* masks, const Grid& grid,
                    const ValueTable& values, unsigned char setBit, unsigned char stopBit, unsigned char requiredBit)
        : m_voi(voi), m_slices(slices), m_masks(masks), m_grid(grid), m_table(values.Data() - values.Offset()),
          m_stop(static_cast<unsigned char>(stopBit | setBit)), m_set(setBit), m_required(requiredBit)
    {
    }
    Row Bind(int y, int z) const
    {
        // Both factors are widened before multiplying, because width times y can exceed an int on
        // large slices.
        const std::size_t offset = static_cast<std::size_t>(m_grid.width) * static_cast<std::size_t>(y);
        const auto* slice = static_cast<const Pixel*>(m_slices[z]);
        return Row{m_masks[z] + offset, slice != nullptr ? slice + offset : nullptr, y, z};
    }
    bool Qualifies(const Row& row, int x) const
    {
        const unsigned char m = row.mask[x];
        // One stop bit is enough to reject, and one of the required bits is enough to pass; a
        // required value of 0 switches that test off. With stop 8 and set 1, m_stop is 9, so a
        // mask byte of 1 is refused as already filled.
        if ((m & m_stop) != 0 || (m_required != 0 && (m & m_required) == 0))
            return false;
        if (m_voi != nullptr && !CVBasicSegment::GetVOIBit(m_voi, x, row.y, row.z, m_grid.width, m_grid.height))
            return false;
        // A missing slice reads as value 0 throughout, so thresholds that include 0 accept its
        // pixels.
        return m_table[row.pixels != nullptr ? static_cast<int>(row.pixels[x]) : 0] != 0;
    }
    void Mark(const Row& row, int x) const { row.mask[x] |= m_set; }
    // A seed has to meet the full rule like any other pixel, so one on a stop bit or on an already
    // filled pixel is refused.
    bool SeedOk(int x, int y, int z) const { return Qualifies(Bind(y, z), x); }

private:
    const unsigned char* m_voi;
    void* const* m_slices;
    unsigned char* const* m_masks;
    Grid m_grid;
    // Indexed by the value itself.
    const unsigned char* m_table;
    // Holds the stop bits plus the set bit. Marking a pixel therefore makes it fail Qualifies,
    // which keeps it from being taken a second time.
    unsigned char m_stop;
    unsigned char m_set;
    unsigned char m_required;
};

template <typename Pixel>
int ThresholdFillOf(const unsigned char* voi, void* const* slices, unsigned char* const* masks, const Grid& grid,
                    std::size_t capacity, const std::vector<Voxel>& seeds, const ValueTable& values,
                    unsigned char setBit, unsigned char stopBit, unsigned char requiredBit)
{
    ThresholdPolicy<Pixel> policy(voi, slices, masks, grid, values, setBit, stopBit, requiredBit);
    // Depth alone picks the point type, so a 3D call on a single slice also takes the CPoint
    // route.
    if (grid.depth == 1)
        return segfill::Fill<CPoint>(grid, capacity, seeds, policy);
    return segfill::Fill<CVBasicSegment::POINT3D>(grid, capacity, seeds, policy);
}

// The threshold fill over one slice or a stack, with the optional required bit and VOI.
int ThresholdFill(const unsigned char* voi, void* const* slices, unsigned int pixelType, unsigned char* const* masks,
                  const Grid& grid, std::size_t capacity, const std::vector<Voxel>& seeds, const ValueTable& values,
                  unsigned char setBit, unsigned char stopBit, unsigned char requiredBit)
{
    // The template argument has to match what the slices really hold, since Bind casts the void
    // pointers without a check.
    if (pixelType == 1)
        return ThresholdFillOf<short>(voi, slices, masks, grid, capacity, seeds, values, setBit, stopBit, requiredBit);
    if (pixelType == 0)
        return ThresholdFillOf<unsigned char>(voi, slices, masks, grid, capacity, seeds, values, setBit, stopBit,
                                              requiredBit);
    // Other pixel types read as 0.
    std::vector<void*> none(static_cast<std::size_t>(grid.depth), nullptr);
    // With null slices, Qualifies looks up entry 0 for each pixel. The table for these types has
    // offset 0, so that entry exists. Either value 0 is accepted and the mask bits and VOI alone
    // limit the growth, or nothing qualifies.
    return ThresholdFillOf<short>(voi, none.data(), masks, grid, capacity, seeds, values, setBit, stopBit,
                                  requiredBit);
}

// The label rule: neither the stop nor the set bit, and the grown-over bit (mode 1) or not
// (mode 0); the 3D grows accept a seed by the grown-over bit alone.
class LabelPolicy {
public:
    struct Row {
        unsigned char* mask;
        int y;
        int z;
    };
    LabelPolicy(const unsigned char* voi, unsigned char* const* masks, const Grid& grid, unsigned char overBit,
                unsigned char setBit, unsigned char stopBit, int mode, bool seedByOverBitAlone)
        : m_voi(voi), m_masks(masks), m_grid(grid), m_over(overBit), m_set(setBit),
          m_stop(static_cast<unsigned char>(stopBit | setBit)), m_mode(mode), m_seedByOver(seedByOverBitAlone)
    {
    }
    Row Bind(int y, int z) const
    {
        return Row{m_masks[z] + static_cast<std::size_t>(m_grid.width) * static_cast<std::size_t>(y), y, z};
    }
    // Any mode other than 1 acts as 0. If m_over holds several bits, mode 1 needs at least one of
    // them present and mode 0 needs all of them absent.
    bool HasOver(unsigned char m) const { return m_mode == 1 ? (m & m_over) != 0 : (m & m_over) == 0; }
    bool Qualifies(const Row& row, int x) const
    {
        const unsigned char m = row.mask[x];
        if ((m & m_stop) != 0 || !HasOver(m))
            return false;
        return m_voi == nullptr || CVBasicSegment::GetVOIBit(m_voi, x, row.y, row.z, m_grid.width, m_grid.height) != 0;
    }
    void Mark(const Row& row, int x) const { row.mask[x] |= m_set; }
    bool SeedOk(int x, int y, int z) const
    {
        const Row row = Bind(y, z);
        // With m_seedByOver set, the stop bit, the set bit and the VOI are not consulted, so a
        // seed on a stopped or already marked pixel is still accepted. Otherwise the seed meets
        // the full rule.
        return m_seedByOver ? HasOver(row.mask[x]) : Qualifies(row, x);
    }

private:
    const unsigned char* m_voi;
    unsigned char* const* m_masks;
    Grid m_grid;
    unsigned char m_over;
    unsigned char m_set;
    // Includes the set bit, so a marked pixel no longer qualifies.
    unsigned char m_stop;
    int m_mode;
    bool m_seedByOver;
};

// Runs a label grow over one slice or a stack. The seed rule is a separate argument because depth
// cannot tell the callers apart: a 3D grow on one slice also has depth 1 but still uses the 3D
// seed rule.
int LabelFill(const unsigned char* voi, unsigned char* const* masks, const Grid& grid, std::size_t capacity,
              const std::vector<Voxel>& seeds, unsigned char overBit, unsigned char setBit, unsigned char stopBit,
              int mode, bool seedByOverBitAlone)
{
    LabelPolicy policy(voi, masks, grid, overBit, setBit, stopBit, mode, seedByOverBitAlone);
    if (grid.depth == 1)
        return segfill::Fill<CPoint>(grid, capacity, seeds, policy);
    return segfill::Fill<CVBasicSegment::POINT3D>(grid, capacity, seeds, policy);
}

// A one-range table around the seed's value.
CPtrArray* ToleranceRangeList(int value, int tolerance, SEG_THRESHOLD& storage, CPtrArray& list)
{
    // Worked out in 64 bits so that neither end can overflow, then clamped to int. Value 100 with
    // tolerance 20 gives 80 to 120; with tolerance INT_MAX the upper end is clamped to INT_MAX. A
    // negative tolerance gives low above high, a range that accepts nothing.
    const long long low = static_cast<long long>(value) - tolerance, high = static_cast<long long>(value) + tolerance;
    storage.low = static_cast<int>(std::max<long long>(low, INT_MIN));
    storage.high = static_cast<int>(std::min<long long>(high, INT_MAX));
    // The list stores a pointer to the caller's storage, not a copy, and CPtrArray does not free
    // it. Both have to stay alive until the fill has built its table from them.
    list.Add(&storage);
    return &list;
}

// Removes the object regions the seeds touch, in two steps: a label grow over the object bit marks
// them with the scratch bit, then a sweep clears the object bit wherever both bits meet. The sweep
// cannot tell fresh marks from old ones, so the scratch bit has to be clear in all slices
// beforehand.
int ReverseFill(const unsigned char* voi, unsigned char* const* masks, const Grid& grid, std::size_t capacity,
            const std::vector<Voxel>& seeds, unsigned char objectBit, unsigned char scratchBit,
            unsigned char stopBit, bool threeD)
{
    // Mode 1 grows where the object bit is present. A result of zero or less is handed back as it
    // is, and the sweep is skipped.
    const int grown = LabelFill(voi, masks, grid, capacity, seeds, objectBit, scratchBit, stopBit, 1, threeD);
    if (grown <= 0)
        return grown;
    const unsigned char both = static_cast<unsigned char>(objectBit | scratchBit);
    // A 3D call clears both bits, while a 2D call leaves the scratch bit on the removed pixels.
    // With object 1 and scratch 2, both is 3 and keep is 0xFC in 3D but 0xFE in 2D.
    const unsigned char keep = static_cast<unsigned char>(~(threeD ? both : objectBit));
    int count = 0;
    const MaskStack mask(masks, grid.width);
    for (int z = 0; z < grid.depth; ++z)
        for (int y = 0; y < grid.height; ++y)
            for (int x = 0; x < grid.width; ++x) {
                unsigned char& m = mask.At(x, y, z);
                // Both bits are needed: object pixels the grow did not reach lack the scratch bit
                // and stay as they are.
                if ((m & both) == both) {
                    m &= keep;
                    ++count;
                }
            }
    return count;
}

} // namespace

int CVBasicSegment::SegmentGrow(const void* pixels, unsigned int pixelType, unsigned char* mask, int width,
                                int height, const CPoint* seeds, int seedCount, const CPtrArray* thresholds,
                                unsigned char setBit, unsigned char stopBit)
{
    if (pixels == nullptr || mask == nullptr || seeds == nullptr || width <= 0 || height <= 0)
        return 0;
    // The cast only fits the pointer into the slice array the shared fill expects; the policy
    // reads it back as const.
    void* slice = const_cast<void*>(pixels);
    unsigned char* maskSlice = mask;
    const ValueTable values(thresholds, pixelType);
    // Without a usable range the call ends here and the mask is untouched, rather than every value
    // being accepted.
    if (values.IsEmpty())
        return 0;
    // The null VOI and the required bit of 0 switch those two tests off for 2D grows.
    return ThresholdFill(nullptr, &slice, pixelType, &maskSlice, Grid{width, height, 1},
                         segfill::Capacity2D(width, height), FillSeeds2D(seeds, seedCount), values, setBit, stopBit, 0);
}

int CVBasicSegment::SegmentGrowLabel(unsigned char* mask, int width, int height, const CPoint* seeds, int seedCount,
                                     unsigned char overBit, unsigned char setBit, unsigned char stopBit, int mode)
{
    if (mask == nullptr || seeds == nullptr || width <= 0 || height <= 0)
        return 0;
    unsigned char* maskSlice = mask;
    // The last argument makes a 2D seed pass the full label rule, unlike the 3D grows.
    return LabelFill(nullptr, &maskSlice, Grid{width, height, 1}, segfill::Capacity2D(width, height),
                     FillSeeds2D(seeds, seedCount), overBit, setBit, stopBit, mode, false);
}

int CVBasicSegment::SegmentGrowTolerance(const void* pixels, unsigned int pixelType, unsigned char* mask, int width,
                                         int height, CPoint seed, int tolerance, unsigned char setBit,
                                         unsigned char stopBit)
{
    // The seed is checked before its value is read, as it becomes an index into the pixels. These
    // tests also imply a positive width and height.
    if (pixels == nullptr || mask == nullptr || seed.x < 0 || seed.y < 0 || seed.x >= width || seed.y >= height)
        return 0;
    SEG_THRESHOLD range{};
    CPtrArray list;
    const int value = getRawValue(pixels, pixelType, static_cast<std::size_t>(seed.x) +
                                                         static_cast<std::size_t>(width) * seed.y);
    // The range and the list are locals that live until SegmentGrow returns, which is as long as
    // the table needs them.
    return SegmentGrow(pixels, pixelType, mask, width, height, &seed, 1, ToleranceRangeList(value, tolerance, range, list),
                       setBit, stopBit);
}

int CVBasicSegment::ReverseGrow(unsigned char* mask, int width, int height, const CPoint* seeds, int seedCount,
                                unsigned char objectBit, unsigned char scratchBit, unsigned char stopBit)
{
    if (mask == nullptr || seeds == nullptr || width <= 0 || height <= 0)
        return 0;
    ClearMask(mask, width, height, SEG_MASK_SCRATCH);
    unsigned char* maskSlice = mask;
    return ReverseFill(nullptr, &maskSlice, Grid{width, height, 1}, segfill::Capacity2D(width, height),
                   FillSeeds2D(seeds, seedCount), objectBit, scratchBit, stopBit, false);
}

// Thins the list to one seed per connected region by growing from each in turn and leaving the
// scratch marks in place. A seed in a region already marked fails Qualifies, grows nothing and is
// dropped. If seeds 0 and 2 share a region, 2 is grown first and stays, and 0 goes.
int CVBasicSegment::RemoveOverlapSeed(unsigned char* mask, int width, int height, CPtrArray* seeds,
                                      unsigned char overBit, unsigned char scratchBit, unsigned char stopBit)
{
    if (mask == nullptr || seeds == nullptr || width <= 0 || height <= 0)
        return 0;
    ClearMask(mask, width, height, scratchBit);
    int removed = 0;
    // Runs from the end so that RemoveAt shifts entries that have been handled already, not those
    // still to come.
    for (INT_PTR i = seeds->GetSize() - 1; i >= 0; --i) {
        auto* seed = static_cast<CVPoint3D<double>*>(seeds->GetAt(i));
        int grown = 0;
        if (seed != nullptr) {
            const CPoint p(SegRoundCoordinate(seed->x), SegRoundCoordinate(seed->y));
            grown = SegmentGrowLabel(mask, width, height, &p, 1, overBit, scratchBit, stopBit, 1);
        }
        // Also drops null entries, and seeds that miss the over bit or sit on the stop bit. The
        // list owns its seeds, so each is deleted before its slot is removed; deleting null does
        // nothing.
        if (grown == 0) {
            delete seed;
            seeds->RemoveAt(i);
            ++removed;
        }
    }
    return removed;
}

int CVBasicSegment::SegmentGrow3D(void** slices, unsigned int pixelType, unsigned char** masks, int width, int height,
                                  int depth, const CVPoint3D<short>* seeds, int seedCount,
                                  const CPtrArray* thresholds, unsigned char setBit, unsigned char stopBit,
                                  unsigned char requiredBit)
{
    // A null VOI means the whole volume is open to the grow.
    return SegmentGrow3D_VOI(nullptr, slices, pixelType, masks, width, height, depth, seeds, seedCount, thresholds,
                             setBit, stopBit, requiredBit);
}

int CVBasicSegment::SegmentGrow3D_VOI(const unsigned char* voi, void** slices, unsigned int pixelType,
                                      unsigned char** masks, int width, int height, int depth,
                                      const CVPoint3D<short>* seeds, int seedCount, const CPtrArray* thresholds,
                                      unsigned char setBit, unsigned char stopBit, unsigned char requiredBit)
{
    // The mask stack is checked as a whole, but single pixel slices are not: a null one is read as
    // value 0 by the policy.
    if (slices == nullptr || seeds == nullptr || !segfill::ValidSize(width, height, depth) ||
        !MaskStack(masks, width).HasSlices(depth))
        return 0;
    const ValueTable values(thresholds, pixelType);
    if (values.IsEmpty())
        return 0;
    return ThresholdFill(voi, slices, pixelType, masks, Grid{width, height, depth},
                         segfill::Capacity3D(width, height, depth), FillSeeds3D(seeds, seedCount), values, setBit,
                         stopBit, requiredBit);
}

int CVBasicSegment::SegmentGrowLabel3D(unsigned char** masks, int width, int height, int depth,
                                       const CVPoint3D<short>* seeds, int seedCount, unsigned char overBit,
                                       unsigned char setBit, unsigned char stopBit, int mode)
{
    return SegmentGrowLabel3D_VOI(nullptr, masks, width, height, depth, seeds, seedCount, overBit, setBit, stopBit,
                                  mode);
}

int CVBasicSegment::SegmentGrowLabel3D_VOI(const unsigned char* voi, unsigned char** masks, int width, int height,
                                           int depth, const CVPoint3D<short>* seeds, int seedCount,
                                           unsigned char overBit, unsigned char setBit, unsigned char stopBit,
                                           int mode)
{
    if (seeds == nullptr || !segfill::ValidSize(width, height, depth) || !MaskStack(masks, width).HasSlices(depth))
        return 0;
    // The last argument accepts a seed by the over bit alone, whatever its stop bit or VOI state.
    return LabelFill(voi, masks, Grid{width, height, depth}, segfill::Capacity3D(width, height, depth),
                     FillSeeds3D(seeds, seedCount), overBit, setBit, stopBit, mode, true);
}

int CVBasicSegment::SegmentGrowTolerance3D(void** slices, unsigned int pixelType, unsigned char** masks, int width,
                                           int height, int depth, CVPoint3D<short> seed, int tolerance,
                                           unsigned char setBit, unsigned char stopBit, unsigned char requiredBit)
{
    return SegmentGrowTolerance3D_VOI(nullptr, slices, pixelType, masks, width, height, depth, seed, tolerance,
                                      setBit, stopBit, requiredBit);
}

int CVBasicSegment::SegmentGrowTolerance3D_VOI(const unsigned char* voi, void** slices, unsigned int pixelType,
                                               unsigned char** masks, int width, int height, int depth,
                                               CVPoint3D<short> seed, int tolerance, unsigned char setBit,
                                               unsigned char stopBit, unsigned char requiredBit)
{
    // Guards the read of the seed's value just below; the mask stack is checked later, in
    // SegmentGrow3D_VOI.
    if (slices == nullptr || !segfill::ValidSize(width, height, depth) || seed.x < 0 || seed.y < 0 || seed.z < 0 ||
        seed.x >= width || seed.y >= height || seed.z >= depth)
        return 0;
    // The tolerance is measured from this one value for the whole grow, not from pixel to
    // neighbour, so the accepted range does not drift as the region spreads.
    const int value = PixelReader(slices, pixelType, width).At(seed.x, seed.y, seed.z);
    SEG_THRESHOLD range{};
    CPtrArray list;
    return SegmentGrow3D_VOI(voi, slices, pixelType, masks, width, height, depth, &seed, 1,
                             ToleranceRangeList(value, tolerance, range, list), setBit, stopBit, requiredBit);
}

int CVBasicSegment::ReverseGrow3D(unsigned char** masks, int width, int height, int depth,
                                  const CVPoint3D<short>* seeds, int seedCount, unsigned char objectBit,
                                  unsigned char scratchBit, unsigned char stopBit)
{
    return ReverseGrow3D_VOI(nullptr, masks, width, height, depth, seeds, seedCount, objectBit, scratchBit, stopBit);
}

int CVBasicSegment::ReverseGrow3D_VOI(const unsigned char* voi, unsigned char** masks, int width, int height,
                                      int depth, const CVPoint3D<short>* seeds, int seedCount,
                                      unsigned char objectBit, unsigned char scratchBit, unsigned char stopBit)
{
    if (seeds == nullptr || !segfill::ValidSize(width, height, depth) || !MaskStack(masks, width).HasSlices(depth))
        return 0;
    // The last argument selects the 3D behaviour twice over: seeds count by the object bit alone,
    // and the sweep clears the scratch bit together with the object bit.
    return ReverseFill(voi, masks, Grid{width, height, depth}, segfill::Capacity3D(width, height, depth),
                   FillSeeds3D(seeds, seedCount), objectBit, scratchBit, stopBit, true);
}
