// A statement's parameters as a caller appends them before running it.
#pragma once

#include "base/Variant.h"

#include <string>
#include <vector>

namespace db {

enum ParameterDirection { kParamUnknown = 0, kParamInput = 1, kParamOutput = 2, kParamInputOutput = 3, kParamReturn = 4 };

struct Parameter {
    std::wstring name;
    int type = 0;
    int direction = kParamInput;
    long size = 0;
    _variant_t value;
};

struct Command {
    std::vector<Parameter> parameters;
};

} // namespace db
