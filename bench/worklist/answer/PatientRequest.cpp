/*
 * Starts and ends the toolkit around one registered application object, and runs a PATIENT search
 * through the study list's component. Toolkit puts its application into g_app, from where
 * GlobalObject hands it out under id 1000. A Toolkit must therefore be alive while PatientAnswer
 * runs, and there is room for one at a time.
 */
#include "PatientRequest.h"

#include "Ambrel/DcmApp.h"
#include "Marnoc/WLGlobalObject.h"
#include "Marnoc/WLVtqDcmDir.h"
#include "base/CodePage.h"
#include "xml/MsXml.h"

namespace benchworklist {

namespace {

CDcmApp* g_app = nullptr;

void* GlobalObject(UINT id)
{
    return id == 1000 ? g_app : nullptr;
}

} // namespace

Toolkit::Toolkit()
{
    CDcmApp::DcmInit();
    m_app = std::make_unique<CDcmApp>();
    m_app->Register(L"BENCH");
    // g_app is filled before the lookup is installed, so a lookup finds the registered
    // application; the destructor takes both away before Release.
    g_app = m_app.get();
    SetWLGlobalObjectFunction(GlobalObject);
}

Toolkit::~Toolkit()
{
    SetWLGlobalObjectFunction(nullptr);
    g_app = nullptr;
    m_app->Release();
    m_app.reset();
    CDcmApp::DcmExit();
}

bool PatientAnswer(const std::string& folder, std::string& text)
{
    CWLVtqDcmDir component;
    IXMLDOMDocumentPtr connection = IXMLDOMDocumentPtr::Create();
    connection->loadXML(CString(base::ToWide("<worklist><request object='CONNECTION' action='CONNECTION'><drive>" +
                                                 folder + "</drive></request></worklist>",
                                             CP_UTF8)));
    IXMLDOMDocumentPtr request = IXMLDOMDocumentPtr::Create();
    request->loadXML(L"<worklist><request step='0' object='PATIENT' action='SEARCH'><condition type='AND'/><sort/>"
                     L"<order/><step/><patient_id/><patient_name/><patient_birth_dttm/><patient_sex/></request>"
                     L"</worklist>");
    IXMLDOMDocumentPtr response = IXMLDOMDocumentPtr::Create();
    // The search runs only if the connection succeeded. The connection's own response is dropped,
    // and on failure text keeps its old value.
    if (component.HandleConnectionRequest(connection, IXMLDOMDocumentPtr::Create()) != S_OK ||
        component.ProcessRequest(request, response) != S_OK)
        return false;
    text = base::ToNarrow(response->Getxml().str(), CP_UTF8);
    return true;
}

} // namespace benchworklist
