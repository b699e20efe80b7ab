// One tools-information record of the toolbox data manager.
#pragma once

#include "api/framework/CorbantExport.h"

#include <cstdint>

class CORBANT_EXPORT CVToolsInfoData {
public:
    static constexpr std::uint64_t kSelectedTool = 102; // value: HINSTANCE*, extra: command id*

    virtual ~CVToolsInfoData() = default;
    virtual int SetParamInfo(std::uint64_t id, void* value, void* extra) = 0;
};
