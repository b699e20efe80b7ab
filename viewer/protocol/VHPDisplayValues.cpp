// The display codes 1201-1218 of a protocol, for its presentation group: `a` holds the
// protocol-wide values and points to the index (display set, virtual monitor or box
// position) of the others, whose value `b` holds.
#include "viewer/protocol/VHP.h"

#include "base/Types.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHPDisplayModule.h"
#include "viewer/protocol/VHPEnvironmentModule.h"

namespace vhpdisplayvalues {

// The casts are unchecked: the code passed along with the pointer decides its type, so a number
// code must come with an int and a text code with a CString.
int* NumberAt(void* pointer) { return static_cast<int*>(pointer); }
CString* TextAt(void* pointer) { return static_cast<CString*>(pointer); }

// The smallest screen key below the number of screens whose position holds the box.
bool ScreenOfBox(const CVHPEnvironmentModule& environment, const RECT& box, int& screen)
{
    // Stopping at the first key past the count relies on GetScreens being walked in ascending key
    // order. With 2 screens, keys 0 and 1 are tested and key 2 ends the search.
    for (const auto& [key, definition] : environment.GetScreens()) {
        if (key >= environment.GetNumberOfScreens())
            break;
        if (environment.IsImageBoxInScreen(key, box) == 1) {
            screen = key;
            return true;
        }
    }
    return false;
}

} // namespace vhpdisplayvalues

// Works in two stages: the first switch writes the protocol-wide counts into a and returns, the
// second treats a as input and writes into b. The answer is 1 on every path, null pointers and
// unknown codes included, so it does not tell whether a value was written.
int CVHP::GetDisplayValue(int code, void* a, void* b) const
{
    using namespace vhpdisplayvalues;
    const CVHPDisplayModule& module = *m_pDisplay;
    const int g = m_nPresentationGroup;
    if (a == nullptr)
        return 1;
    switch (code) {
    // These three codes overwrite a and return before b is looked at, so b may be null for them.
    case corbant::kHPDisplayImageSetCount: *NumberAt(a) = module.GetImageSetCount(g); return 1;
    case corbant::kHPDisplayImageBoxCount: *NumberAt(a) = module.GetImageBoxCount(g); return 1;
    case corbant::kHPVirtualMonitorCount: *NumberAt(a) = module.GetVirtualMonitorCount(g); return 1;
    default: break;
    }
    // Read only after the counts are dealt with, because for those codes a is output. The index
    // goes to the module as given, with no range check here.
    const int index = *NumberAt(a);
    if (b == nullptr)
        return 1;
    switch (code) {
    case corbant::kHPMonitorImageSet: *NumberAt(b) = module.GetImageSetOfVirtualMonitor(index, g); break;
    case corbant::kHPMonitorDisplaySetCount: *NumberAt(b) = module.GetDisplaySetCountOfVirtualMonitor(index, g); break;
    case corbant::kHPMonitorImageBoxCount: *NumberAt(b) = module.GetImageBoxCountOfVirtualMonitor(index, g); break;
    case corbant::kHPDisplaySetImageBoxCount: *NumberAt(b) = module.GetImageBoxCountOfDisplaySet(index, g); break;
    case corbant::kHPBoxPositionInScreen: {
        // A box that lies on no screen keeps its place in the whole display environment.
        const RECT box = module.GetImageBoxPosition(index, g);
        // This first copy is what provides that fallback when the call below leaves the rectangle
        // alone.
        RECT inScreen = box;
        m_pEnvironment->GetImageBoxPositionInScreen(box, inScreen);
        *static_cast<RECT*>(b) = inScreen;
        break;
    }
    case corbant::kHPBoxPlaceOnMonitor: *NumberAt(b) = module.GetImageBoxIndexInVirtualMonitor(index, g); break;
    case corbant::kHPBoxVirtualMonitor: *NumberAt(b) = module.GetImageBoxVirtualMonitor(index, g); break;
    // When no screen holds the box, b keeps the value it came in with.
    case corbant::kHPBoxScreen: ScreenOfBox(*m_pEnvironment, module.GetImageBoxPosition(index, g), *NumberAt(b)); break;
    // The text is assigned into an existing object, so b must point to a constructed CString, not
    // to raw memory.
    case corbant::kHPBoxFUName: *TextAt(b) = module.GetImageBoxFUName(index, g); break;
    case corbant::kHPDisplaySetPresetLayout: *TextAt(b) = module.GetPresetLayout(index, g); break;
    case corbant::kHPMonitorCombineCount: *NumberAt(b) = module.GetCombineCount(index, g); break;
    case corbant::kHPBoxCombineIndex: *NumberAt(b) = module.GetImageBoxCombineIndex(index, g); break;
    case corbant::kHPDisplaySetFUProperty: *TextAt(b) = module.GetFUProperty(index, g); break;
    default: break;
    }
    return 1;
}

// Only the four codes below can be written; any other code changes nothing and still answers 1.
// Unlike the getter, it needs both pointers for each code.
int CVHP::SetDisplayValue(int code, void* a, void* b)
{
    using namespace vhpdisplayvalues;
    CVHPDisplayModule& module = *m_pDisplay;
    const int g = m_nPresentationGroup;
    if (a == nullptr || b == nullptr)
        return 1;
    const int index = *NumberAt(a);
    switch (code) {
    // The value stands before the group here and after it in the text setters below. Both are
    // integers in this call, so swapping them would still compile.
    case corbant::kHPMonitorImageSet: module.SetImageSetOfVirtualMonitor(index, *NumberAt(b), g); break;
    case corbant::kHPBoxFUName: module.SetImageBoxFUName(index, g, *TextAt(b)); break;
    case corbant::kHPDisplaySetPresetLayout: module.SetPresetLayout(index, g, *TextAt(b)); break;
    case corbant::kHPDisplaySetFUProperty: module.SetFUProperty(index, g, *TextAt(b)); break;
    default: break;
    }
    return 1;
}
