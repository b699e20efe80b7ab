// Three units in one record of group "CT", the last repeating the 2D plug-in's name.
#include "PluginLog.h"

#include "api/host/FUInfo.h"
#include "api/render2d/VFunctionUnit.h"

namespace {

class TestUnit : public CVFunctionUnit {
public:
    explicit TestUnit(CVDisplay* display) : CVFunctionUnit(display) {}
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) int InitFU(PFN_GLOBAL_OBJECT, _FU_INFO** info, int* count, CString,
                                                  CString)
{
    WritePluginLog("three-init");
    auto* records = new _FU_INFO[1];
    // One index ties the three arrays together, each of this length: index 1 is Beta, with
    // start-up flag 1 and second number 8.
    records[0].count = 3;
    records[0].group = L"CT";
    records[0].names = new CString[3]{L"Alpha", L"Beta", L"2D"};
    records[0].startupFlags = new int[3]{0, 1, 0};
    records[0].secondNumbers = new int[3]{7, 8, 9};
    *info = records;
    *count = 1;
    return 1;
}

__attribute__((visibility("default"))) CVFunctionUnit* CreateDedicatedFunctionFU(CString name, void* display)
{
    // Alpha and 2D get null here. Nothing is logged, so a three-create line in the log comes from
    // CreateFU alone.
    return name == L"Beta" ? new TestUnit(static_cast<CVDisplay*>(display)) : nullptr;
}

__attribute__((visibility("default"))) CVFunctionUnit* CreateFU(CString name, void* display)
{
    WritePluginLog("three-create");
    // Unlike the dedicated function, this accepts any name. The cast is unchecked, so display must
    // point to a CVDisplay, and no pointer to the new unit is kept here.
    return new TestUnit(static_cast<CVDisplay*>(display));
}

__attribute__((visibility("default"))) int Close()
{
    WritePluginLog("three-close");
    return 1;
}
}
