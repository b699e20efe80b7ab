// The messages of the resource registry and its elements. A collector set by a test or a
// tool without a screen takes the texts instead of message boxes.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/CString.h"

#include <vector>

class WENDRIL_EXPORT CResMessage {
public:
    static void Show(const CString& text);
    // Texts go to the collector while one is set (null ends collecting).
    static void SetCollector(std::vector<CString>* collector);
};
