/*
 * Offers a popup menu at the cursor to show, hide, add and colour the objects held by a volume
 * object. Track reads the count, names and shown flags through the object's numbered parameters,
 * builds the menu, and hands the chosen command to ToggleShown, AddObject or SetColour. Colouring
 * writes a whole colour table into one object's transfer function; KeepBone first saves the
 * colours of child 0, so that "Bone" can bring them back.
 */
#include "units3d/vr/V3DUnitObjectMenu.h"

#include "units3d/view/V3DUnitView.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/OTFParamIds.h"
#include "api/render3d/VOTFParam.h"
#include "api/render3d/VOTFParamSet.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VVolumeObject.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/User.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace v3dunitobjects {

// The ranges must not meet: six toggles take 7410 to 7415, below kAdd, and each position has eight
// colour commands, so the palette may not grow past eight entries.
constexpr UINT kToggle = 7410, kAdd = 7420, kColour = 7430; // kColour + 8 x position + palette index
constexpr unsigned int kCount = 30100, kShown = 30103, kShownBits = 30104, kSlot = 30105, kAddObject = 30114,
                       kName = 30156;
constexpr int kMaxObjects = 6;
// Marks the palette entry that stands for the saved colours. RGB leaves the top byte zero, so no
// real colour equals it.
constexpr COLORREF kOwn = 0xFFFFFFFFu;

constexpr CV3DUnitObjectMenu::Colour kPalette[] = {
    {L"Bone", kOwn},
    {L"Red", RGB(220, 60, 50)},
    {L"Green", RGB(60, 200, 80)},
    {L"Blue", RGB(60, 110, 230)},
    {L"Yellow", RGB(230, 210, 60)},
};
constexpr int kPaletteSize = static_cast<int>(sizeof(kPalette) / sizeof(kPalette[0]));

// Frees the menu however the tracking ends.
struct MenuHolder {
    MenuHolder() = default;
    MenuHolder(const MenuHolder&) = delete;
    MenuHolder& operator=(const MenuHolder&) = delete;
    ~MenuHolder() { ::DestroyMenu(menu); }
    HMENU menu = ::CreatePopupMenu();
};

COLORREF ColourOf(const float* entry)
{
    const auto lane = [](float v) { return static_cast<unsigned int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return RGB(lane(entry[3]), lane(entry[2]), lane(entry[1]));
}

} // namespace v3dunitobjects

const CV3DUnitObjectMenu::Colour* CV3DUnitObjectMenu::Palette(int& count)
{
    count = v3dunitobjects::kPaletteSize;
    return v3dunitobjects::kPalette;
}

// Zero also stands for no object and for a failed read, so callers need just one test.
int CV3DUnitObjectMenu::Count() const
{
    int count = 0;
    return m_object != nullptr && m_object->GetParam(v3dunitobjects::kCount, &count, nullptr) == 2 ? count : 0;
}

void CV3DUnitObjectMenu::Trace() const
{
    unsigned char shown = 0;
    if (m_object != nullptr)
        m_object->GetParam(v3dunitobjects::kShownBits, &shown, nullptr);
    ZeltoTraceEx(L"units3d objects %d %u\n", Count(), static_cast<unsigned int>(shown));
}

bool CV3DUnitObjectMenu::Track()
{
    using namespace v3dunitobjects;
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    CWnd* window = relations != nullptr ? relations->GetWnd(m_view, 0) : nullptr;
    const int count = Count();
    if (window == nullptr || count < 1)
        return false;
    MenuHolder menu;
    for (int k = 0; k < count; ++k) {
        int position = k;
        int shown = 0;
        m_object->GetParam(kShown, &shown, &position);
        CString name;
        m_object->GetParam(kName, &name, &position);
        ::AppendMenuW(menu.menu, MF_STRING | (shown != 0 ? MF_CHECKED : 0), kToggle + k, name);
    }
    ::AppendMenuW(menu.menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu.menu, MF_STRING | (count >= kMaxObjects ? MF_GRAYED : 0), kAdd, L"New object");
    // A second pass puts the colour submenus below "New object"; the same k goes into both sets of
    // commands.
    for (int k = 0; k < count; ++k) {
        int position = k;
        CString name;
        m_object->GetParam(kName, &name, &position);
        // The menu owns its submenus from here on and frees them with itself.
        HMENU colours = ::CreatePopupMenu();
        for (int c = 0; c < kPaletteSize; ++c)
            ::AppendMenuW(colours, MF_STRING, kColour + 8 * k + c, kPalette[c].name);
        CString label;
        label.Format(L"Colour of %s", static_cast<const wchar_t*>(name));
        ::AppendMenuW(menu.menu, MF_POPUP, reinterpret_cast<UINT_PTR>(colours), label);
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ZeltoTraceEx(L"units3d objects menu %d\n", count);
    // TPM_RETURNCMD makes the call return the command instead of posting it. Dismissing the menu
    // returns 0, which falls through every range below to false.
    const UINT chosen = static_cast<UINT>(
        ::TrackPopupMenu(menu.menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window->GetSafeHwnd(), nullptr));
    if (chosen >= kToggle && chosen < kToggle + kMaxObjects)
        return ToggleShown(static_cast<int>(chosen - kToggle));
    if (chosen == kAdd)
        return AddObject();
    // 7449 is 19 past kColour: 19 / 8 is position 2 and 19 % 8 is palette index 3, "Blue".
    // Remainders past the palette's end are refused by SetColour.
    if (chosen >= kColour && chosen < kColour + 8 * kMaxObjects)
        return SetColour(static_cast<int>(chosen - kColour) / 8, static_cast<int>(chosen - kColour) % 8);
    return false;
}

bool CV3DUnitObjectMenu::ToggleShown(int position)
{
    int shown = 0;
    // The order matters: the pointer is tested before it is used, and a flag that could not be
    // read is not flipped.
    if (m_object == nullptr || position < 0 || position >= Count() ||
        m_object->GetParam(v3dunitobjects::kShown, &shown, &position) != 2)
        return false;
    int wanted = shown != 0 ? 0 : 1;
    // Hiding the last shown object is refused by the object; nothing changes then.
    const bool changed = m_object->SetParam(v3dunitobjects::kShown, &wanted, &position) == 2;
    Trace();
    return changed;
}

bool CV3DUnitObjectMenu::AddObject()
{
    // The limit is checked here as well as by the greyed menu item.
    int slot = -1;
    if (m_object == nullptr || Count() >= v3dunitobjects::kMaxObjects ||
        m_object->SetParam(v3dunitobjects::kAddObject, &slot, nullptr) != 2)
        return false;
    Trace();
    return true;
}

// A menu position is not an index into the transfer functions: the object is asked for the slot at
// that position, and the slot picks the function.
bool CV3DUnitObjectMenu::SetColour(int position, int paletteIndex)
{
    using namespace v3dunitobjects;
    int slot = -1;
    CVOTFParamSet* set = m_object != nullptr ? m_object->GetOTFParamSet() : nullptr;
    if (set == nullptr || paletteIndex < 0 || paletteIndex >= kPaletteSize ||
        m_object->GetParam(kSlot, &slot, &position) != 2 || slot < 0)
        return false;
    auto* otf = dynamic_cast<CVOTFParam*>(set->GetChildParam(slot));
    if (otf == nullptr || otf->GetTableLength() < 1)
        return false;
    const int length = otf->GetTableLength();
    // The copy has to be taken before anything is written, because the slot painted may be child 0
    // itself. Without a copy no colour is set, since there would be no way back to "Bone".
    if (!KeepBone(length))
        return false;
    // Each table entry gets the same colour; "Red" fills the table with 0x00323CDC. For "Bone" the
    // filled table is replaced whole by the saved one, so the marker value does not reach the
    // function.
    std::vector<std::uint32_t> colours(static_cast<size_t>(length), kPalette[paletteIndex].colour);
    if (kPalette[paletteIndex].colour == kOwn)
        colours = m_bone;
    if (otf->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kOTFColourTable, slot), colours.data(), nullptr) != 2)
        return false;
    ZeltoTraceEx(L"units3d object colour %d %s\n", position, kPalette[paletteIndex].name);
    return true;
}

bool CV3DUnitObjectMenu::KeepBone(int length)
{
    // A copy of the right length is not read again, so colours painted into child 0 later do not
    // replace it. SetColour passes a length of at least 1, so the empty vector at the start does
    // not count as a copy.
    if (static_cast<int>(m_bone.size()) == length)
        return true;
    // The rendering's own function, value by value, under its lock.
    CVOTFParamSet* set = m_object->GetOTFParamSet();
    auto* own = set != nullptr ? dynamic_cast<CVOTFParam*>(set->GetChildParam(0)) : nullptr;
    if (own == nullptr)
        return false;
    // The table comes back as a pointer, so the length check and the whole copy stay between lock
    // and unlock, with no return in between.
    own->LockParam();
    float* table = nullptr;
    const bool read = own->GetTableLength() == length &&
                      own->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kOTFColourTable, 0), &table, nullptr) == 2 &&
                      table != nullptr;
    if (read) {
        // Reading gives four floats per entry while SetColour writes one packed value per entry,
        // hence the conversion. Entry 2 starts at float 8, and its red is float 11.
        m_bone.resize(static_cast<size_t>(length));
        for (int i = 0; i < length; ++i)
            m_bone[static_cast<size_t>(i)] = v3dunitobjects::ColourOf(table + 4 * static_cast<size_t>(i));
    }
    own->UnlockParam();
    return read;
}
