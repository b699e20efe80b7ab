// A data set read from a DICOM file straight into the toolkit layer, for the tests of
// operations that take an object or an item without reading files themselves.
#pragma once

#include "Ambrel/DcmApp.h"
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

// A started toolkit with a registered application, for the operations that take one.
class AppSession : public ToolkitSession {
public:
    AppSession();
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;
    bool Started() const { return ToolkitSession::Started() && m_registered; }
    CDcmApp* Get() { return &m_app; }

private:
    CDcmApp m_app;
    bool m_registered = false;
};

}  // namespace ostrel_test
