// Two scripted units in one library: "TestAxial" of group "CT" and "TestStart", made at start-up;
// only "TestStart" may be bound by a change of the pane records (its second number is 1).
#include "api/host/FUInfo.h"
#include "viewer/vmonitor/tests/ScriptedUnit.h"

extern "C" {

__attribute__((visibility("default"))) int InitFU(PFN_GLOBAL_OBJECT, _FU_INFO** info, int* count, CString,
                                                  CString)
{
    auto* records = new _FU_INFO[2];
    records[0].count = 1;
    records[0].group = L"CT";
    records[0].names = new CString[1]{L"TestAxial"};
    records[0].startupFlags = new int[1]{0};
    records[0].secondNumbers = new int[1]{0};
    records[1].count = 1;
    records[1].group = L"";
    records[1].names = new CString[1]{L"TestStart"};
    records[1].startupFlags = new int[1]{1};
    records[1].secondNumbers = new int[1]{1};
    *info = records;
    *count = 2;
    return 1;
}

__attribute__((visibility("default"))) CVFunctionUnit* CreateFU(CString name, void* display)
{
    return new monitortest::ScriptedUnit(name, static_cast<CVDisplay*>(display));
}

__attribute__((visibility("default"))) int Close()
{
    return 1;
}
}
