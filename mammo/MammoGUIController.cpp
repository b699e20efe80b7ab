/*
 * Provides the previous and next step buttons of the mammography sequence, from their pictures to
 * their clicks. The pictures are drawn in memory as bitmap files and registered as resources of
 * this module, after which MakeGUIData can describe the buttons to the viewer's registry.
 * RegisterDefaultToolbar puts the same commands into a toolbar preset of their own. OnCmd turns a
 * click into a sequence step request to the viewer, which does the stepping.
 */
#include "mammo/MammoGUIController.h"

#include "api/config/ButtonInfo.h"
#include "api/config/LoadedModule.h"
#include "api/config/ToolboxItem.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewerMessageIds.h"
#include "mammo/MammoEntry.h"
#include "ui/ResourceModule.h"

#include <cstdint>
#include <cmath>
#include <iterator>
#include <memory>

namespace mammoguicontroller {

constexpr DWORD kPushStyle = 0x50000C40;
constexpr UINT kStripNormal = 7400;
constexpr UINT kStripLarge = 7410;
constexpr int kSmallSide = 16;
constexpr int kLargeSide = 24;
constexpr int kStates = 5;
constexpr const wchar_t* kGroup = L"Mammo sequence";

struct Button {
    UINT command;
    int image;
    const wchar_t* caption;
};

constexpr Button kButtons[] = {
    {CVMammoGUIController::kCommandPreviousStep, 0, L"Previous step"},
    {CVMammoGUIController::kCommandNextStep, 1, L"Next step"},
};

// Writes the low byte first: 54 in 4 bytes becomes 36 00 00 00 in hex. The buffer must already
// reach to at + bytes, as nothing is appended.
void PutLittleEndian(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

// A 24-bit bottom-up bitmap file of width x height pixels from a colour function of (x, y).
template <typename Colour>
std::vector<unsigned char> BitmapFile(int width, int height, Colour colour)
{
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets (15 +
    // 3) & ~3 = 16.
    const int stride = (width * 3 + 3) & ~3;
    const std::size_t header = 54;
    // Filling with zeros also settles the row padding and the header fields not set below, where
    // zero means, among other things, no compression.
    std::vector<unsigned char> out(header + static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    out[0] = 'B';
    out[1] = 'M';
    PutLittleEndian(out, 2, static_cast<std::uint32_t>(out.size()), 4);
    PutLittleEndian(out, 10, static_cast<std::uint32_t>(header), 4);
    PutLittleEndian(out, 14, 40, 4);
    PutLittleEndian(out, 18, static_cast<std::uint32_t>(width), 4);
    PutLittleEndian(out, 22, static_cast<std::uint32_t>(height), 4);
    PutLittleEndian(out, 26, 1, 2);
    PutLittleEndian(out, 28, 24, 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = colour(x, y);
            // A positive height in the header means that the bottom row is stored first, so y = 0
            // goes to the last stored row: row 79 when the height is 80.
            const std::size_t at = header + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(stride) +
                                   static_cast<std::size_t>(x) * 3;
            // Pixels are stored blue, green, red, so 0xEBEBF0 is written as F0, EB, EB.
            out[at] = static_cast<unsigned char>(rgb);
            out[at + 1] = static_cast<unsigned char>(rgb >> 8);
            out[at + 2] = static_cast<unsigned char>(rgb >> 16);
        }
    return out;
}

const ResourceBitmap* Strips(std::size_t& count)
{
    // The strips point into these buffers, so the buffers are static and made before the table. As
    // locals they would leave the registered resources pointing at freed memory.
    static const std::vector<unsigned char> small = CVMammoGUIController::DrawStrip(kSmallSide);
    static const std::vector<unsigned char> large = CVMammoGUIController::DrawStrip(kLargeSide);
    static const ResourceBitmap strips[] = {{kStripNormal, small.data(), small.size()},
                                            {kStripLarge, large.data(), large.size()}};
    count = 2;
    return strips;
}

CString ModuleName()
{
    return GetModuleOwnFileName(zeltomammo::ModuleInstance());
}

} // namespace mammoguicontroller

std::vector<unsigned char> CVMammoGUIController::DrawStrip(int side)
{
    using namespace mammoguicontroller;
    // Each state row a shade lighter than the one above it.
    return BitmapFile(2 * side, kStates * side, [side](int x, int y) -> std::uint32_t {
        // The strip has a column per button and a row per state, 32 x 80 pixels for a side of 16.
        // There x = 20 falls in column 1 with u = 4.5 / 16, about 0.28; the half pixel samples
        // each pixel at its centre and keeps the triangle symmetric.
        const int tool = x / side;
        const int state = y / side;
        const double u = (x % side + 0.5) / side;
        const double v = (y % side + 0.5) / side;
        // A triangle pointing left (previous) or right (next): its tip at reach 0.
        const double reach = tool == 0 ? u - 0.2 : 0.8 - u;
        // The half height grows with the distance from the tip. At reach 0.3 it is 0.165, and at
        // the base, reach 0.6, it is 0.33, so the triangle spans v from 0.17 to 0.83.
        const bool glyph = reach >= 0.0 && reach <= 0.6 && std::abs(v - 0.5) <= reach * 0.55;
        if (glyph)
            return 0xEBEBF0;
        // The shade repeats after three rows: states 0 to 4 get 0x50, 0x60, 0x70, 0x50 and 0x60.
        // Blue is 0x18 higher, at most 0x88, so it cannot spill into green.
        const std::uint32_t face = 0x50 + 0x10 * static_cast<std::uint32_t>(state % 3);
        return (face << 16) | (face << 8) | (face + 0x18);
    });
}

int CVMammoGUIController::MakeGUIData(int largeImages)
{
    using namespace mammoguicontroller;
    const CString module = ModuleName();
    std::size_t count = 0;
    const ResourceBitmap* strips = Strips(count);
    // Has to come before the AddBtnBitmap calls, which pass only the module and a resource number
    // and no pixels.
    AfxRegisterResourceModule(module, strips, count);
    auto* registry = GetViewerObject<CVGUIDataManager>(corbant::kViewerGUIDataManager);
    if (registry == nullptr)
        return 1;
    void* normal = registry->AddBtnBitmap(zeltomammo::ModuleInstance(), kStripNormal);
    // Without large images the pointer stays null, and every button carries that null in
    // BitmapLarge.
    void* large = largeImages != 0 ? registry->AddBtnBitmap(zeltomammo::ModuleInstance(), kStripLarge) : nullptr;
    for (const Button& button : kButtons) {
        _BUTTON_INFO info;
        info.Group = kGroup;
        info.CommandID = button.command;
        info.Bitmap = normal;
        info.BitmapLarge = large;
        info.ImageIndex = button.image;
        info.Style = kPushStyle;
        info.ImageMask = 0xFFFF;
        // Shown in the toolbox's own group, not as a page of the more-tools dialog.
        info.State = 0;
        info.Caption = button.caption;
        info.moduleFileName = module;
        registry->AddBtnInfo(info);
    }
    return 1;
}

// The step buttons belong to mammography readings: the default toolboxes do without them.
int CVMammoGUIController::MakeToolboxData(CVToolboxDataManager*, int) { return 1; }

int CVMammoGUIController::RegisterDefaultToolbar(CVToolbarPresetMap* presets)
{
    using namespace mammoguicontroller;
    auto* controllers = GetViewerObject<CVGUIControllerManager>(corbant::kViewerGUIControllerManager);
    // An existing preset of this name is left untouched, so calling this again neither replaces it
    // nor leaks it.
    if (presets == nullptr || controllers == nullptr || presets->count(kPresetName) != 0)
        return 0;
    auto preset = std::make_unique<CVToolboxDataManager>();
    controllers->MakeToolboxData(preset.get());
    const CString module = ModuleName();
    // The buttons are added to what the manager has already put into the preset. If it has no box
    // for the group, the preset is still stored, just without them.
    if (CVToolboxData* box = preset->FindToolboxData(1, kGroup, -1))
        for (int i = 0; i < static_cast<int>(std::size(kButtons)); ++i)
            box->AddToolboxItem(_TOOLBOXITEM{kButtons[i].command, i, module}, i);
    (*presets)[kPresetName] = preset.release();
    return 1;
}

int CVMammoGUIController::OnCmd(HWND, HINSTANCE module, UINT command)
{
    // The module is compared as well as the command, since another module may use the same number.
    // Returning 0 says the command is not handled here.
    if (module != zeltomammo::ModuleInstance() ||
        (command != kCommandPreviousStep && command != kCommandNextStep))
        return 0;
    auto* viewer = GetGlobalObject<IXCommonModule>(corbant::kGlobalViewerModule);
    // The command is still this controller's own, so it counts as handled even when there is no
    // viewer to step.
    if (viewer == nullptr)
        return 1;
    int forward = command == kCommandNextStep ? 1 : 0;
    // The direction is passed as the address of a local, so it is valid only until Request
    // returns.
    viewer->Request(corbant::kRequestMammoHPSequenceStep, nullptr, &forward, nullptr);
    return 1;
}
