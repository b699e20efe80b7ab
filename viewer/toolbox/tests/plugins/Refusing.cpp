// A library whose initialisation refuses, after declaring a record all the same.
#include "PluginLog.h"

#include "api/host/FUInfo.h"

extern "C" {

__attribute__((visibility("default"))) int InitFU(PFN_GLOBAL_OBJECT, _FU_INFO** info, int* count, CString,
                                                  CString)
{
    WritePluginLog("refusing-init");
    auto* records = new _FU_INFO[1];
    records[0].count = 1;
    records[0].names = new CString[1]{L"Refused"};
    records[0].startupFlags = new int[1]{1};
    records[0].secondNumbers = new int[1]{1};
    *info = records;
    *count = 1;
    return 0;
}
}
