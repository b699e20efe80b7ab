/*
 * Keeps lines and colour points as the editable source of a transfer function and derives the
 * lookup tables from them. GetParam and SetParam take the lock once and select by id; SetParam
 * passes the work to three helpers for lines, colours and plain state, which rely on that lock.
 * After an edit, just the affected tables are rebuilt, with MakeColorTable as the last step. Reset
 * sizes the tables to the loaded volume, and CopyParam sizes them to its source. Results are 2 for
 * handled and 0 for refused.
 */
#include "api/render3d/VOTFParam.h"

#include "api/framework/OTFParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "base/PtrArray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace votfparam {

// Tables beyond this many entries are refused: no stored volume spans more than 16 bits.
constexpr long long kMaxTableLength = 1 << 20;

// Holds the parameter's lock for a scope, so that each early return in the methods below also
// releases it.
class OTFLock {
public:
    explicit OTFLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~OTFLock() { m_param.UnlockParam(); }
    OTFLock(const OTFLock&) = delete;
    OTFLock& operator=(const OTFLock&) = delete;

private:
    CVParameter& m_param;
};

int IntOr(const void* value, int fallback)
{
    return value != nullptr ? *static_cast<const int*>(value) : fallback;
}

} // namespace votfparam

// The tables come from std::aligned_alloc, which must be paired with std::free and not with
// delete[].
void CVOTFParam::AlignedFree::operator()(float* table) const
{
    std::free(table);
}

// One zeroed entry per table keeps the table pointers non-null before the first Reset.
CVOTFParam::CVOTFParam(int kind) : CVParameter(kind)
{
    MakeTables(1);
}

CVOTFParam::~CVOTFParam() = default;

// Replaces all four tables with zeroed ones and frees the old ones. Pointers handed out earlier by
// GetParam or the table getters are invalid afterwards, and the caller has to refill the contents.
void CVOTFParam::MakeTables(int length)
{
    auto make = [](int floats) {
        // std::aligned_alloc wants a size that is a multiple of the alignment, so the byte count
        // is rounded up to 32: 100 floats are 400 bytes and become 416.
        const size_t bytes = (static_cast<size_t>(floats) * sizeof(float) + 31) / 32 * 32;
        void* memory = std::aligned_alloc(32, bytes > 0 ? bytes : 32);
        if (memory == nullptr)
            throw std::bad_alloc();
        std::memset(memory, 0, bytes > 0 ? bytes : 32);
        return Table(static_cast<float*>(memory));
    };
    m_final = make(4 * length);
    m_color = make(4 * length);
    m_opacity = make(length);
    m_windowing = make(length);
    m_tableLength = length;
}

// The volume is reached through the root of the parameter tree. If that root is not a volume
// object the result is null, and Reset refuses.
CVVolumeData* CVOTFParam::FindVolumeData()
{
    auto* object = dynamic_cast<CVVolumeObject*>(GetRoot());
    return object != nullptr ? object->GetVolumeData() : nullptr;
}

int CVOTFParam::Reset(int /*flag*/)
{
    CVVolumeData* volume = FindVolumeData();
    if (volume == nullptr || volume->IsVolumeLoaded() == 0)
        return 0;
    const votfparam::OTFLock lock(*this);
    m_shadeMode = 1;
    m_minValue = volume->GetMinValue();
    m_maxValue = volume->GetMaxValue();
    // Both ends count, so -1024 to 3071 gives 4096 entries. The wide type is needed because the
    // difference of two ints can overflow.
    const long long length = static_cast<long long>(m_maxValue) - m_minValue + 1;
    if (length < 1 || length > votfparam::kMaxTableLength)
        return 0;
    MakeTables(static_cast<int>(length));
    Init();
    RebuildAll();
    return 2;
}

// Leaves the colour table alone. Callers that changed colour points must run MakeColor first, as
// RebuildAll does.
void CVOTFParam::RebuildLines()
{
    MakeAlpha();
    MakeWindowing();
    MakeColorTable();
}

void CVOTFParam::RebuildAll()
{
    MakeColor();
    RebuildLines();
}

// Copies lines and points deeply and recomputes the tables from them instead of copying the
// tables.
int CVOTFParam::CopyParam(CVParameter* source)
{
    auto* other = dynamic_cast<CVOTFParam*>(source);
    if (other == nullptr)
        return 0;
    if (other == this)
        return 2;
    std::vector<std::unique_ptr<_OTFLINEINFO>> lines;
    std::vector<std::unique_ptr<_OTFCOLORINFO>> colors;
    int minValue = 0, maxValue = 0, length = 1, shade = 1, selected = 0, update = 0;
    {
        // The source is read into locals under its own lock, which is released before this
        // object's lock is taken. The two locks are thus never held together in this method.
        const votfparam::OTFLock from(*other);
        for (const auto& line : other->m_lines)
            lines.push_back(std::make_unique<_OTFLINEINFO>(*line));
        for (const auto& color : other->m_colors)
            colors.push_back(std::make_unique<_OTFCOLORINFO>(*color));
        minValue = other->m_minValue;
        maxValue = other->m_maxValue;
        length = other->m_tableLength;
        shade = other->m_shadeMode;
        selected = other->m_selectedLine;
        update = other->m_updateFlag;
    }
    const votfparam::OTFLock lock(*this);
    m_lines = std::move(lines);
    m_colors = std::move(colors);
    m_minValue = minValue;
    m_maxValue = maxValue;
    m_shadeMode = shade;
    m_selectedLine = selected;
    MakeTables(length);
    RebuildAll();
    // Set after the rebuild so that the source's flag is what finally stands.
    m_updateFlag = update;
    return 2;
}

// Passes on a finished final table with its flags and shown range, not an editable function:
// lines, colour points and the other three tables are not carried over. CopyParam is the call that
// takes lines and points. The caller owns the result.
IVParameter* CVOTFParam::Duplicate()
{
    const votfparam::OTFLock lock(*this);
    auto* copy = new CVOTFParam(GetKind());
    copy->MakeTables(m_tableLength);
    std::copy(m_final.get(), m_final.get() + 4 * static_cast<size_t>(m_tableLength), copy->m_final.get());
    copy->m_otfMin = m_otfMin;
    copy->m_otfMax = m_otfMax;
    copy->m_updateFlag = m_updateFlag;
    copy->m_selectedLine = m_selectedLine;
    copy->m_shadeMode = m_shadeMode;
    return copy;
}

CVParameter& CVOTFParam::operator=(const CVParameter& source)
{
    auto* other = dynamic_cast<CVOTFParam*>(const_cast<CVParameter*>(&source));
    if (other == nullptr || other == this)
        return *this;
    const votfparam::OTFLock from(*other);
    const votfparam::OTFLock lock(*this);
    m_updateFlag = other->m_updateFlag;
    m_presetSelector = other->m_presetSelector;
    m_otfMin = other->m_otfMin;
    m_otfMax = other->m_otfMax;
    m_selectedLine = other->m_selectedLine;
    // The target keeps its own table size. With 4096 entries here and 1000 in the source, 4000
    // floats are copied and the remaining entries keep their old contents.
    const int count = std::min(m_tableLength, other->m_tableLength);
    std::copy(other->m_final.get(), other->m_final.get() + 4 * static_cast<size_t>(count), m_final.get());
    return *this;
}

_OTFLINEINFO* CVOTFParam::LineAt(const void* selector)
{
    const int n = votfparam::IntOr(selector, 0);
    if (n < 0 || n >= static_cast<int>(m_lines.size()))
        return nullptr;
    return m_lines[static_cast<size_t>(n)].get();
}

// What value points to depends on the id: an int, a pair of ints, a record, an array object, or a
// pointer to be filled in.
int CVOTFParam::GetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    const votfparam::OTFLock lock(*this);
    if (value == nullptr)
        return 0;
    switch (param) {
    case corbant::kOTFFinalTable:
        // Writes four floats per entry without a size check, so the caller asks for
        // kOTFTableLength first and provides that much room.
        std::copy(m_final.get(), m_final.get() + 4 * static_cast<size_t>(m_tableLength), static_cast<float*>(value));
        return 2;
    case corbant::kOTFLine:
        // Without such a line the caller's record stays as it was and the result is still 2;
        // kOTFLineCount tells which indexes exist.
        if (const _OTFLINEINFO* line = LineAt(extra))
            *static_cast<_OTFLINEINFO*>(value) = *line;
        return 2;
    case corbant::kOTFLineCount:
        *static_cast<int*>(value) = GetLineCount();
        return 2;
    // Gives out the live table, not a copy. It stays valid until MakeTables next runs, and it can
    // change once the lock is released.
    case corbant::kOTFColourTable:
        *static_cast<float**>(value) = m_color.get();
        return 2;
    case corbant::kOTFColourPoints: {
        auto* out = static_cast<CPtrArray*>(value);
        // Elements already in the array are deleted, so they must be _OTFCOLORINFO objects made
        // with new. The caller owns the fresh copies that replace them.
        for (INT_PTR i = 0; i < out->GetSize(); ++i)
            delete static_cast<_OTFCOLORINFO*>(out->GetAt(i));
        out->RemoveAll();
        for (const auto& color : m_colors)
            out->Add(new _OTFCOLORINFO(*color));
        return 2;
    }
    case corbant::kOTFOpacityTable:
        *static_cast<float**>(value) = m_opacity.get();
        return 2;
    case corbant::kOTFShownRange:
        static_cast<int*>(value)[0] = m_otfMin;
        static_cast<int*>(value)[1] = m_otfMax;
        return 2;
    case corbant::kOTFTableLength:
        *static_cast<int*>(value) = m_tableLength;
        return 2;
    case corbant::kOTFBinaryForm: {
        const std::vector<unsigned char> block = GetBinaryInfo();
        // The caller owns this block and frees it with delete[]; its byte count goes to extra if
        // that is given.
        auto* copy = new unsigned char[block.size()];
        std::copy(block.begin(), block.end(), copy);
        *static_cast<unsigned char**>(value) = copy;
        if (extra != nullptr)
            *static_cast<int*>(extra) = static_cast<int>(block.size());
        return 2;
    }
    case corbant::kOTFUpdateFlag:
        *static_cast<int*>(value) = m_updateFlag;
        return 2;
    case corbant::kOTFShadeMode:
        *static_cast<int*>(value) = m_shadeMode;
        return 2;
    case corbant::kOTFSelectedLine:
        *static_cast<int*>(value) = m_selectedLine;
        return 2;
    case corbant::kOTFToggleLineDisable:
        if (const _OTFLINEINFO* line = LineAt(extra))
            *static_cast<int*>(value) = line->Disable;
        return 2;
    default:
        return 0;
    }
}

// Keeps the window inside the value range by moving its centre. For values -1024 to 3071 and width
// 400, a level of -1000 becomes -824, and the highest level allowed is 2871.
void CVOTFParam::ClampWindow(_OTFLINEINFO& line) const
{
    const int half = line.UnShadedWindowingWidth / 2;
    if (line.UnShadedWindowingLevel < m_minValue + half)
        line.UnShadedWindowingLevel = m_minValue + half;
    else if (line.UnShadedWindowingLevel > m_maxValue - half)
        line.UnShadedWindowingLevel = m_maxValue - half;
    // The inner max keeps the upper bound from falling below 3, which std::clamp requires: a table
    // of one entry gives the bounds 3 and 3.
    line.UnShadedWindowingWidth = std::clamp(line.UnShadedWindowingWidth, 3, std::max(3, m_tableLength));
}

int CVOTFParam::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    const votfparam::OTFLock lock(*this);
    switch (param) {
    case corbant::kOTFLine:
    case corbant::kOTFAddLine:
    case corbant::kOTFRemoveLine:
    case corbant::kOTFMoveLines:
    case corbant::kOTFDragLineWindow:
    case corbant::kOTFMoveLinesAndColours:
    case corbant::kOTFToggleLineDisable:
        return SetLineParam(param, value, extra);
    case corbant::kOTFColourTable:
    case corbant::kOTFColourPoints:
    case corbant::kOTFCustomColours:
    case corbant::kOTFOpacityTable:
    case corbant::kOTFBinaryForm:
        return SetColorParam(param, value, extra);
    default:
        return SetStateParam(param, value, extra);
    }
}

int CVOTFParam::SetLineParam(unsigned int id, void* value, void* extra)
{
    if (value == nullptr && id != corbant::kOTFToggleLineDisable)
        return 0;
    switch (id) {
    case corbant::kOTFLine:
        if (_OTFLINEINFO* line = LineAt(extra)) {
            *line = *static_cast<const _OTFLINEINFO*>(value);
            ClampWindow(*line);
            if (line->LineType == 6)
                MakeSegmentColor(line->LandScape[0], line->LandScape[1]);
        }
        break;
    case corbant::kOTFAddLine: {
        const int type = *static_cast<int*>(value);
        // These two types stand alone, so the existing lines go first; the colour points stay.
        if (type == 5 || type == 6)
            ClearOTFLine(1);
        std::unique_ptr<_OTFLINEINFO> line = CreateDefaultLine(type);
        if (type == 6)
            MakeSegmentColor(line->LandScape[0], line->LandScape[1]);
        AddLine(std::move(line));
        break;
    }
    case corbant::kOTFRemoveLine: {
        const int n = *static_cast<int*>(value);
        if (n >= 0 && n < GetLineCount())
            m_lines.erase(m_lines.begin() + n);
        break;
    }
    case corbant::kOTFMoveLines:
    case corbant::kOTFMoveLinesAndColours: {
        const int d = *static_cast<int*>(value);
        for (const auto& line : m_lines) {
            line->line.Move(d, 0.0, 0.0);
            line->UnShadedWindowingLevel += d;
        }
        if (id == corbant::kOTFMoveLinesAndColours) {
            // The first and last colour points are fixed ends: of four points only 1 and 2 move.
            // Writing i + 1 < size avoids size - 1, which would wrap around for an empty list.
            for (size_t i = 1; i + 1 < m_colors.size(); ++i)
                m_colors[i]->position += d;
            MakeColor();
        }
        break;
    }
    case corbant::kOTFDragLineWindow:
        if (_OTFLINEINFO* line = LineAt(extra)) {
            const int dx = static_cast<int*>(value)[0];
            const int dy = static_cast<int*>(value)[1];
            // The larger movement decides: (2, 5) lowers the level by 5, while (5, 2) widens the
            // window by 5. A tie counts as a width change.
            if (std::abs(dx) < std::abs(dy)) {
                line->UnShadedWindowingLevel -= dy;
                // ClampWindow may alter the width too, so the width is put back: a level drag
                // moves the window without resizing it.
                const int width = line->UnShadedWindowingWidth;
                ClampWindow(*line);
                line->UnShadedWindowingWidth = width;
            } else {
                line->UnShadedWindowingWidth = std::clamp(line->UnShadedWindowingWidth + dx, 3, std::max(3, m_tableLength));
            }
        }
        // A window drag leaves the opacity table as it is, so this case returns here and skips the
        // MakeAlpha of the shared rebuild below.
        MakeWindowing();
        MakeColorTable();
        return 2;
    case corbant::kOTFToggleLineDisable:
        if (_OTFLINEINFO* line = LineAt(value))
            line->Disable = ~line->Disable;
        break;
    default:
        return 0;
    }
    RebuildLines();
    return 2;
}

int CVOTFParam::SetColorParam(unsigned int id, void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    switch (id) {
    case corbant::kOTFColourTable:
        MakeCustomColor(static_cast<const std::uint32_t*>(value));
        MakeColorTable();
        return 2;
    case corbant::kOTFColourPoints: {
        auto* in = static_cast<CPtrArray*>(value);
        // Only the colour points are cleared. The new ones are copied, null elements are skipped,
        // and the array's contents remain the caller's.
        ClearOTFLine(2);
        for (INT_PTR i = 0; i < in->GetSize(); ++i) {
            if (const auto* color = static_cast<const _OTFCOLORINFO*>(in->GetAt(i)))
                m_colors.push_back(std::make_unique<_OTFCOLORINFO>(*color));
        }
        MakeColor();
        MakeColorTable();
        return 2;
    }
    case corbant::kOTFCustomColours:
        ClearOTFLine(0);
        AddLine(CreateDefaultLine(5));
        // The optional opacities must hold m_tableLength floats. MakeAlpha is not called in this
        // case, so it cannot replace them.
        if (extra != nullptr)
            std::copy_n(static_cast<const float*>(extra), m_tableLength, m_opacity.get());
        MakeCustomColor(static_cast<const std::uint32_t*>(value));
        MakeColorTable();
        return 2;
    case corbant::kOTFOpacityTable:
        // Fills the opacity table alone; the final table is not recomputed by this case.
        std::copy_n(static_cast<const float*>(value), m_tableLength, m_opacity.get());
        return 2;
    case corbant::kOTFBinaryForm: {
        // The block's byte count comes in through extra. A null there reads as 0 and is refused.
        const int length = votfparam::IntOr(extra, 0);
        if (length <= 0 || SetBinaryInfo(static_cast<const unsigned char*>(value), static_cast<size_t>(length)) != 2)
            return 0;
        MakeAlpha();
        MakeColor();
        MakeWindowing();
        MakeColorTable();
        return 2;
    }
    default:
        return 0;
    }
}

int CVOTFParam::SetStateParam(unsigned int id, void* value, void* /*extra*/)
{
    if (value == nullptr)
        return 0;
    // Read before the id is examined, so value must point to an int even for an id that ends up
    // refused.
    const int number = *static_cast<int*>(value);
    switch (id) {
    case corbant::kOTFUpdateFlag:
        m_updateFlag = number;
        return 2;
    case corbant::kOTFShadeMode:
        m_shadeMode = number;
        // A new shade mode refreshes the tables built from lines; the colour table is not rebuilt.
        RebuildLines();
        return 2;
    case corbant::kOTFPresetSelector:
        // Choosing the current preset again does nothing, so edited lines and colours survive. A
        // different one runs Init and rebuilds every table.
        if (number != m_presetSelector) {
            m_presetSelector = number;
            Init();
            RebuildAll();
        }
        return 2;
    case corbant::kOTFSelectedLine:
        m_selectedLine = number;
        return 2;
    default:
        return 0;
    }
}
