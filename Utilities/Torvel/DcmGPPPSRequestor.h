// The report-verification requestor the application owns. It is bound to the program's DICOM
// application object; no operation of the program sends a request yet.
#pragma once

class CDcmApp;

class CDcmGPPPSRequestor {
public:
    explicit CDcmGPPPSRequestor(CDcmApp& app) : m_app(app) {}
    CDcmApp& GetApp() const { return m_app; }

private:
    CDcmApp& m_app;
};
