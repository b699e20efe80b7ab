// The environment codes 1101-1108 of a protocol: `a` holds the protocol-wide values and
// points to the screen index of the others, whose value `b` holds.
#include "viewer/protocol/VHP.h"

#include "base/Types.h"
#include "viewer/protocol/VHPEnvironmentModule.h"

#include <vector>

int CVHP::GetEnvironmentValue(int code, void* a, void* b) const
{
    const CVHPEnvironmentModule& module = *m_pEnvironment;
    if (a == nullptr)
        return 1;
    if (code == 1101) {
        *static_cast<int*>(a) = module.GetNumberOfScreens();
        return 1;
    }
    if (code == 1106) {
        *static_cast<CString*>(a) = module.GetScreenLayout();
        return 1;
    }
    const int screen = *static_cast<int*>(a);
    if (b == nullptr)
        return 1;
    switch (code) {
    case 1102: {
        int* pixels = static_cast<int*>(b);
        module.GetScreenPixels(screen, pixels[0], pixels[1]);
        break;
    }
    case 1103: *static_cast<RECT*>(b) = module.GetScreenPosition(screen); break;
    case 1104: *static_cast<CString*>(b) = module.GetVirtualMonitorLayout(screen); break;
    case 1105: module.GetVirtualMonitorRects(screen, *static_cast<std::vector<RECT>*>(b)); break;
    case 1108: *static_cast<int*>(b) = module.IsMammo(screen); break;
    default: break;
    }
    return 1;
}

int CVHP::SetEnvironmentValue(int code, void* a, void* b)
{
    CVHPEnvironmentModule& module = *m_pEnvironment;
    if (a == nullptr)
        return 1;
    if (code == 1101) {
        module.SetNumberOfScreens(*static_cast<int*>(a));
        return 1;
    }
    if (code == 1106) {
        module.SetScreenLayout(*static_cast<CString*>(a));
        return 1;
    }
    const int screen = *static_cast<int*>(a);
    if (b == nullptr)
        return 1;
    switch (code) {
    case 1102: {
        const int* pixels = static_cast<const int*>(b);
        module.SetScreenPixels(screen, pixels[0], pixels[1]);
        break;
    }
    case 1103: module.SetScreenPosition(screen, *static_cast<RECT*>(b)); break;
    case 1104: module.SetVirtualMonitorLayout(screen, *static_cast<CString*>(b)); break;
    case 1105: module.SetVirtualMonitorRects(screen, *static_cast<std::vector<RECT>*>(b)); break;
    case 1107: module.SetGridFlag(screen, *static_cast<int*>(b)); break;
    case 1108: module.SetUseMammo(screen, *static_cast<int*>(b)); break;
    default: break;
    }
    return 1;
}
