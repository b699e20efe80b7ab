// The DICOM toolkit started with one registered application as global object 1000, and the
// lookups, for the lifetime of a test.
#pragma once

#include "Ambrel/DcmApp.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/ObjectIds.h"

class DcmTestSession {
public:
    explicit DcmTestSession(const wchar_t* application) : m_started(CDcmApp::DcmInit() == DCM_SUCCESS)
    {
        m_registered = m_started && m_app.Register(application) == DCM_SUCCESS;
        m_lookups.SetGlobal(corbant::kGlobalDcmApp, &m_app);
    }
    ~DcmTestSession()
    {
        m_app.Release();
        if (m_started)
            CDcmApp::DcmExit();
    }
    DcmTestSession(const DcmTestSession&) = delete;
    DcmTestSession& operator=(const DcmTestSession&) = delete;

    bool Started() const { return m_registered; }
    ScopedLookups& Lookups() { return m_lookups; }

private:
    bool m_started = false;
    CDcmApp m_app;
    bool m_registered = false;
    ScopedLookups m_lookups;
};
