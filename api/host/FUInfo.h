// The records and entry points by which the viewer shell binds a function-unit plug-in. The
// arrays in the records are allocated by the plug-in with array new and freed by the shell with
// the matching array delete: both sides share one heap and one CString.
#pragma once

#include "api/host/IXCommonModule.h"
#include "base/CString.h"
#include "base/Types.h"

class CVFunctionUnit;
class CWnd;

// One declaration record: count names with their start-up flags and second numbers, all in
// one group.
struct _FU_INFO {
    int count = 0;
    CString group;
    CString* names = nullptr;
    int* startupFlags = nullptr;
    int* secondNumbers = nullptr;
};

// The record an image-processing unit fills; the shell provides it with empty strings.
struct _IPU_INFO {
    int count = 0;
    int reserved = 0;
    CString name;
    CString function;
    CString* kinds = nullptr;
};

extern "C" {
using PFN_INITFU = int (*)(PFN_GLOBAL_OBJECT lookup, _FU_INFO** info, int* count, CString s1, CString s2);
using PFN_CREATEFU = CVFunctionUnit* (*)(CString name, void* display);
using PFN_CREATEVIEWPARAMWND = CWnd* (*)(CWnd* parent, RECT& rect, float scale, SIZE size);
using PFN_REGISTERACTION = int (*)();
using PFN_CLOSE = int (*)();
using PFN_INITIPU = int (*)(PFN_GLOBAL_OBJECT lookup, _IPU_INFO* info);
using PFN_CALLIPUFUNCTION = int (*)(CString kind, void* data);
}
