// What the toolkit logs is routed into the layer's log (ToolkitLog.cpp). Internal to the layer.
#pragma once

#include "dicomkit/DicomkitExport.h"

namespace dicomkit {

// While one lives on a thread, what the toolkit logs on that thread is held. Kept, the lines go
// to the log as the toolkit gave them; else they are only traced: the caller logs the outcome
// itself, once, with the peer it concerns and the toolkit's reason (a message read from the
// network is no file, as the data set parser would call it).
class PLATFORM_DICOMKIT_EXPORT ToolkitLogAside {
public:
    ToolkitLogAside();
    ~ToolkitLogAside();
    void keep() { m_keep = true; }
    ToolkitLogAside(const ToolkitLogAside&) = delete;
    ToolkitLogAside& operator=(const ToolkitLogAside&) = delete;

private:
    bool m_nested;
    bool m_keep = false;
};

} // namespace dicomkit
