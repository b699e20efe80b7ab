// An image-processing unit run at start-up and on request.
#include "PluginLog.h"

#include "api/host/FUInfo.h"

extern "C" {

__attribute__((visibility("default"))) int InitIPU(PFN_GLOBAL_OBJECT, _IPU_INFO* info)
{
    info->count = 2;
    info->name = L"Sharpen";
    info->function = L"SharpenImage";
    // The array length must equal count, here 2.
    info->kinds = new CString[2]{L"StartUp", L"Manual"};
    return 1;
}

__attribute__((visibility("default"))) int CallIPUFunction(CString kind, void* data)
{
    // The result shows which kind arrived: Manual gives 42, while StartUp or any other text gives
    // 7. The data pointer is not read.
    return kind == L"Manual" ? 42 : 7;
}

__attribute__((visibility("default"))) int Close()
{
    WritePluginLog("processor-close");
    return 1;
}
}
