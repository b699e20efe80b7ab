// The overlay definitions a set starts with: the 2D view's per-modality table, one plain
// layout for every other set.
#include "api/config/Layout4Demographic.h"
#include "api/config/VProperties.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace vpropertiesdefaults {

enum Corner { kTopLeft, kTopRight, kBottomLeft };

// One preset field. The tag holds the DICOM group in its high 16 bits and the element in its low
// ones: 0x00180050 is (0018,0050), slice thickness. The format is empty where no number format is
// given.
struct DefaultSlot {
    Corner corner;
    int slot;
    std::uint32_t tag;
    const wchar_t* format;
};

// Slots are indexed without a range check, so each corner must be longer than the highest number
// used on it; the highest in the tables of this namespace is 25. A later entry for the same slot
// replaces the earlier one.
void FillDefaultSlots(SLayout4Demographic& layout, std::initializer_list<DefaultSlot> slots)
{
    for (const DefaultSlot& s : slots) {
        CDcmFieldInfoArray& corner =
            s.corner == kTopLeft ? layout.m_topLeft : s.corner == kTopRight ? layout.m_topRight : layout.m_bottomLeft;
        SDcmFieldInfo& field = corner[static_cast<size_t>(s.slot)];
        // Only the tag and the format are set; the other members keep what the constructor gave
        // them.
        field.m_tag = s.tag;
        field.m_format = s.format;
    }
}

// Hands back the modality and, through the reference, a plain pointer to its single DEFAULT
// layout. The pointer stays good when the modality is moved, because the layout itself stays where
// it is on the heap, but it must not outlive the modality.
std::unique_ptr<SModality4Demographic> NewDefaultModality(const wchar_t* name, SLayout4Demographic*& layout)
{
    auto modality = std::make_unique<SModality4Demographic>(name);
    modality->m_layouts.push_back(std::make_unique<SLayout4Demographic>(L"DEFAULT"));
    layout = modality->m_layouts.back().get();
    return modality;
}

// Freed when a modality of its name is filed already.
void File(CVProperties& properties, std::unique_ptr<SModality4Demographic> modality)
{
    // The pointer is only lent for the call and released after a 1. Releasing it first would leak
    // the modality when the name is refused.
    if (properties.AddModality4Demographic(modality.get()) != 0)
        modality.release();  // the properties own it now
}

// The base for all six 2D modalities. The later tables fill other slots, so a new entry here must
// keep clear of theirs, such as top-left 15 and up.
void FillShared2DSlots(SLayout4Demographic& layout)
{
    FillDefaultSlots(layout, {{kTopLeft, 0, 0x00100010, L""},
                              {kTopLeft, 1, 0x00101010, L""},
                              {kTopLeft, 2, 0x00100040, L""},
                              {kTopLeft, 3, 0x00100020, L""},
                              {kTopLeft, 6, 0x00080020, L""},
                              {kTopLeft, 9, 0x00080033, L""},
                              {kTopRight, 0, 0x00080080, L""},
                              {kTopRight, 3, 0x00081090, L""},
                              {kTopRight, 6, 0x00080050, L""},
                              {kTopRight, 9, 0x00200011, L""},
                              {kTopRight, 12, 0x00200013, L""},
                              {kBottomLeft, 6, 0x00204000, L""}});
}

void FillSliceSlots(SLayout4Demographic& layout)
{
    FillDefaultSlots(layout, {{kTopLeft, 15, 0x00180050, L"%.2f"},
                              {kTopLeft, 16, 0x00180088, L"%.2f"},
                              {kTopLeft, 18, 0x00201041, L"%.2f"},
                              {kBottomLeft, 3, 0x00180010, L""}});
}

// Builds a layout in layers, from shared slots to those of one modality. MR gets 12 shared, 4
// slice, 1 common with DEFAULT and 11 of its own, 28 in all; CT gets 12, 4 and 5, which makes 21.
// A name outside the six gets just the shared slots.
void FillModality2DSlots(const CString& name, SLayout4Demographic& layout)
{
    FillShared2DSlots(layout);
    if (name == L"DEFAULT" || name == L"MR" || name == L"CT")
        FillSliceSlots(layout);
    // CT is left out because its own table uses top-left 21 for another tag and puts 0x00185100 in
    // slot 24.
    if (name == L"DEFAULT" || name == L"MR")
        FillDefaultSlots(layout, {{kTopLeft, 21, 0x00185100, L""}});
    if (name == L"MR")
        FillDefaultSlots(layout, {{kTopLeft, 24, 0x00181310, L""},
                                  {kBottomLeft, 4, corbant::kTagFieldOfView, L""},
                                  {kBottomLeft, 9, 0x00181250, L""},
                                  {kBottomLeft, 12, 0x00180083, L""},
                                  {kBottomLeft, 15, 0x00180020, L""},
                                  {kBottomLeft, 16, 0x00180022, L""},
                                  {kBottomLeft, 18, 0x00180024, L""},
                                  {kBottomLeft, 19, 0x00181314, L""},
                                  {kBottomLeft, 21, 0x00180080, L"%.0f"},
                                  {kBottomLeft, 24, 0x00180081, L"%.0f"},
                                  {kBottomLeft, 25, 0x00180082, L""}});
    if (name == L"CT")
        FillDefaultSlots(layout, {{kTopLeft, 21, 0x00181120, L"%.2f"},
                                  {kTopLeft, 24, 0x00185100, L""},
                                  {kBottomLeft, 18, 0x00181150, L"%.0f"},
                                  {kBottomLeft, 21, 0x00180060, L""},
                                  {kBottomLeft, 24, 0x00181152, L""}});
    if (name == L"CR" || name == L"DX" || name == L"US")
        FillDefaultSlots(layout, {{kTopLeft, 21, 0x00185101, L""},
                                  {kTopLeft, 24, 0x00185100, L""},
                                  {kBottomLeft, 24, 0x00186000, L""}});
    // Adds to the CR, DX and US table above, which leaves bottom-left 18 and 21 free.
    if (name == L"DX")
        FillDefaultSlots(layout, {{kBottomLeft, 18, 0x00180060, L""}, {kBottomLeft, 21, 0x00181152, L""}});
}

} // namespace vpropertiesdefaults

int CVProperties::InitDefaultDicomProperties()
{
    using namespace vpropertiesdefaults;
    // Must come first: File refuses a name already present, so old definitions would otherwise win
    // over the defaults.
    EmptyModality4Demographic();
    if (m_sectionName == L"_2D") {
        InitDefaultDicomProperties42D();
        return 2;
    }
    // One DEFAULT/DEFAULT layout is enough here, since FindLayoutForRead falls back to it for
    // every modality and layout asked for.
    SLayout4Demographic* layout = nullptr;
    std::unique_ptr<SModality4Demographic> modality = NewDefaultModality(L"DEFAULT", layout);
    FillDefaultSlots(*layout, {{kTopLeft, 0, 0x00080080, L""},
                               {kTopLeft, 3, 0x00080020, L""},
                               {kTopLeft, 6, 0x00080030, L""},
                               {kTopRight, 2, 0x00100020, L""},
                               {kTopRight, 5, 0x00100010, L""},
                               {kTopRight, 8, 0x00100040, L""},
                               {kTopRight, 11, 0x00100030, L""},
                               {kBottomLeft, 0, 0x00200011, L""},
                               {kBottomLeft, 3, 0x00280010, L""}});
    File(*this, std::move(modality));
    return 2;
}

void CVProperties::InitDefaultDicomProperties42D()
{
    // The order shows only in access by index and in the written XML, as lookups go by name.
    // DEFAULT has to be among them, because a modality not listed here, such as NM, reads its
    // layout.
    for (const wchar_t* name : {L"DEFAULT", L"MR", L"CT", L"CR", L"DX", L"US"}) {
        SLayout4Demographic* layout = nullptr;
        std::unique_ptr<SModality4Demographic> modality = vpropertiesdefaults::NewDefaultModality(name, layout);
        vpropertiesdefaults::FillModality2DSlots(name, *layout);
        vpropertiesdefaults::File(*this, std::move(modality));
    }
}
