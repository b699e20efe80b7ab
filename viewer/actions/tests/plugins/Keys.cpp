// Two units of one library whose RegisterAction declares the actions of the module "KEYTEST".
#include "api/host/ActionInfo.h"
#include "api/host/FUInfo.h"
#include "api/host/IVUIMapManager.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VView.h"

namespace {

// Filled by InitFU and read by RegisterAction. Until InitFU has run, RegisterAction finds no key
// map, registers nothing and returns 0.
PFN_GLOBAL_OBJECT g_lookup = nullptr;

class KeyTestView : public CVView {
public:
    int Act(UINT, int) { return 2; }
};

class KeyTestUnit : public CVFunctionUnit {
public:
    explicit KeyTestUnit(CVDisplay* display) : CVFunctionUnit(display) {}
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) int InitFU(PFN_GLOBAL_OBJECT lookup, _FU_INFO** info, int* count, CString,
                                                  CString)
{
    g_lookup = lookup;
    // The records and their arrays pass to the caller; nothing is kept here.
    auto* records = new _FU_INFO[1];
    // The three arrays below need this many entries each.
    records[0].count = 2;
    records[0].group = L"CT";
    records[0].names = new CString[2]{L"KeyA", L"KeyB"};
    records[0].startupFlags = new int[2]{0, 0};
    records[0].secondNumbers = new int[2]{0, 0};
    *info = records;
    *count = 1;
    return 1;
}

__attribute__((visibility("default"))) CVFunctionUnit* CreateFU(CString, void* display)
{
    return new KeyTestUnit(static_cast<CVDisplay*>(display));
}

__attribute__((visibility("default"))) int RegisterAction()
{
    auto* keyMap = g_lookup != nullptr ? static_cast<IVUIMapManager*>(g_lookup(5018)) : nullptr;
    if (keyMap == nullptr)
        return 0;
    // Converts a member pointer of the derived view to one of the base view; calling it is valid
    // only on an object that really is a KeyTestView.
    const auto act = static_cast<PFN_VIEW_ACTION>(&KeyTestView::Act);
    _ACTIONINFO actions[] = {{L"First", 41000, act, L"KEYTEST"}, {L"Second", 41001, act, L"KEYTEST"}};
    // Matched to the actions by position: First gets G, and Second gets 0, which means no key.
    UINT keys[] = {MakeActionKey('G'), 0};
    keyMap->AddActions(actions, 2, L"KEYTEST", keys);
    return 1;
}

__attribute__((visibility("default"))) int Close()
{
    return 1;
}
}
