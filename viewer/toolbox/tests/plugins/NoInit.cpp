// A library without the initialisation entry point whose loading alone would leave a mark.
#include "PluginLog.h"

__attribute__((constructor)) static void MarkLoaded()
{
    WritePluginLog("noinit-loaded");
}

extern "C" __attribute__((visibility("default"))) int Close()
{
    return 1;
}
