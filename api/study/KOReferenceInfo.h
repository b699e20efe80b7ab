// One node of the reference tree of a key object: a referenced series with its instances
// (ordered by instance number), or a referenced instance with its frame numbers (ascending).
#pragma once

#include "base/CString.h"

#include <memory>
#include <vector>

struct _KO_REFERENCE_INFO {
    int number = 0;  // series number, or instance number
    CString uid;     // series instance UID, or SOP instance UID
    std::vector<std::unique_ptr<_KO_REFERENCE_INFO>> instances;  // series level
    std::vector<int> frames;                                     // instance level
};

using KOReferenceTree = std::vector<std::unique_ptr<_KO_REFERENCE_INFO>>;
