// What the imaging library asks of the server upload agent (viewer object 5017).
#pragma once

#include "api/framework/ObjectIds.h"
#include "base/CString.h"

#include <vector>

class IVUlvant {
public:
    virtual ~IVUlvant() = default;
    // Stores the files on the server; non-zero when every file was stored.
    virtual int StoreFiles(const std::vector<CString>& files) = 0;
};
