// A data set read from a DICOM file straight into the toolkit layer, for the tests of
// operations that take an object or an item without reading files themselves.
#pragma once

#include "Ambrel/DcmObjectCommon.h"

#include <string>

namespace ostrel_test {

class DcmFileObject : public CDcmObjectCommon {
public:
    ~DcmFileObject() override;
    // Reads the Part 10 file; false when DCMTK cannot read it.
    bool Load(const std::string& path);
};

// Starts the toolkit for the lifetime of a test.
class ToolkitSession {
public:
    ToolkitSession();
    ~ToolkitSession();
    ToolkitSession(const ToolkitSession&) = delete;
    ToolkitSession& operator=(const ToolkitSession&) = delete;
    bool Started() const { return m_started; }

private:
    bool m_started = false;
};

}  // namespace ostrel_test
