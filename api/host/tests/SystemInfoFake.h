// The system information as the imaging library's tests answer it: keys of texts and of
// numbers given by the test; every other call answers without effect.
#pragma once

#include "api/host/IXSystemInfo.h"

#include <map>

class SystemInfoFake : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* out1, void*) override
    {
        if (out1 == nullptr)
            return 1;
        if (const auto text = texts.find(key); text != texts.end())
            *static_cast<CString*>(out1) = text->second;
        else if (const auto number = numbers.find(key); number != numbers.end())
            *static_cast<int*>(out1) = number->second;
        return 1;
    }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 3; }
    double GetMemoryBudget() override { return 0.0; }
    int IsShiftDelayEnabled() override { return 0; }

    std::map<UINT, CString> texts;
    std::map<UINT, int> numbers;
};
