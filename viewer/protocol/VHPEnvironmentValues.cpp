// The environment codes 1101-1108 of a protocol: `a` holds the protocol-wide values and
// points to the screen index of the others, whose value `b` holds.
#include "viewer/protocol/VHP.h"

#include "base/Types.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHPEnvironmentModule.h"

#include <vector>

int CVHP::GetEnvironmentValue(int code, void* a, void* b) const
{
    const CVHPEnvironmentModule& module = *m_pEnvironment;
    if (a == nullptr)
        return 1;
    if (code == corbant::kHPScreenCount) {
        *static_cast<int*>(a) = module.GetNumberOfScreens();
        return 1;
    }
    if (code == corbant::kHPScreenLayout) {
        *static_cast<CString*>(a) = module.GetScreenLayout();
        return 1;
    }
    const int screen = *static_cast<int*>(a);
    if (b == nullptr)
        return 1;
    switch (code) {
    case corbant::kHPScreenPixels: {
        int* pixels = static_cast<int*>(b);
        module.GetScreenPixels(screen, pixels[0], pixels[1]);
        break;
    }
    case corbant::kHPScreenPosition: *static_cast<RECT*>(b) = module.GetScreenPosition(screen); break;
    case corbant::kHPScreenVirtualMonitorLayout:
        *static_cast<CString*>(b) = module.GetVirtualMonitorLayout(screen);
        break;
    case corbant::kHPScreenVirtualMonitorRects:
        module.GetVirtualMonitorRects(screen, *static_cast<std::vector<RECT>*>(b));
        break;
    case corbant::kHPScreenMammo: *static_cast<int*>(b) = module.IsMammo(screen); break;
    default: break;
    }
    return 1;
}

int CVHP::SetEnvironmentValue(int code, void* a, void* b)
{
    CVHPEnvironmentModule& module = *m_pEnvironment;
    if (a == nullptr)
        return 1;
    if (code == corbant::kHPScreenCount) {
        module.SetNumberOfScreens(*static_cast<int*>(a));
        return 1;
    }
    if (code == corbant::kHPScreenLayout) {
        module.SetScreenLayout(*static_cast<CString*>(a));
        return 1;
    }
    const int screen = *static_cast<int*>(a);
    if (b == nullptr)
        return 1;
    switch (code) {
    case corbant::kHPScreenPixels: {
        const int* pixels = static_cast<const int*>(b);
        module.SetScreenPixels(screen, pixels[0], pixels[1]);
        break;
    }
    case corbant::kHPScreenPosition: module.SetScreenPosition(screen, *static_cast<RECT*>(b)); break;
    case corbant::kHPScreenVirtualMonitorLayout:
        module.SetVirtualMonitorLayout(screen, *static_cast<CString*>(b));
        break;
    case corbant::kHPScreenVirtualMonitorRects:
        module.SetVirtualMonitorRects(screen, *static_cast<std::vector<RECT>*>(b));
        break;
    case corbant::kHPScreenGrid: module.SetGridFlag(screen, *static_cast<int*>(b)); break;
    case corbant::kHPScreenMammo: module.SetUseMammo(screen, *static_cast<int*>(b)); break;
    default: break;
    }
    return 1;
}
