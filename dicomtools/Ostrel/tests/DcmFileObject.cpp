/*
 * Parses a DICOM file with DCMTK, moves the result into the toolkit's registry and keeps the
 * returned id, and ties toolkit start-up, application registration and their undoing to object
 * lifetimes.
 */
#include "DcmFileObject.h"

#include "Ambrel/DcmApp.h"
#include "dicomkit/internal/Registry.h"

#include <dcmtk/dcmdata/dcfilefo.h>

#include <memory>

namespace ostrel_test {

DcmFileObject::~DcmFileObject()
{
    if (m_nId != 0) {
        Close();
    }
}

bool DcmFileObject::Load(const std::string& path)
{
    auto file = std::make_unique<DcmFileFormat>();
    if (file->loadFile(path.c_str()).bad()) {
        return false;
    }
    // The old file is closed only after the new one has been read, so a failed load leaves the
    // object as it was.
    if (m_nId != 0) {
        Close();
    }
    {
        auto lock = dicomkit::Registry::lock();
        m_nId = dicomkit::Registry::instance().addFile(std::move(file));
    }
    m_nType = DCMOBJECT_FILE;
    return true;
}

ToolkitSession::ToolkitSession() : m_started(CDcmApp::DcmInit() == DCM_SUCCESS) {}

ToolkitSession::~ToolkitSession()
{
    if (m_started) {
        CDcmApp::DcmExit();
    }
}

AppSession::AppSession() : m_registered(ToolkitSession::Started() && m_app.Register(L"OSTREL_TEST") == DCM_SUCCESS) {}

AppSession::~AppSession()
{
    m_app.Release();
}

}  // namespace ostrel_test
