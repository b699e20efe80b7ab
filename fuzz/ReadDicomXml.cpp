// DICOM as XML: a document loaded and imported into an object, which is exported again.
#include "FuzzMain.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Zarvik/DcmXMLDOMDocument.h"

namespace fuzz {

std::string ReadOne(const std::string& path)
{
    // The library calls sit between DcmInit and DcmExit, and the inner block destroys the
    // application, document and object before DcmExit runs.
    CDcmApp::DcmInit();
    std::string status;
    {
        CDcmApp app;
        app.Register(L"PELIDOR_FUZZ");
        IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
        // A file that does not load ends here, with no object made.
        if (document->load(CString(path.c_str())) != VARIANT_TRUE) {
            status = "not XML";
        } else {
            CDcmObject object;
            object.Create();
            const CDcmXMLDOMDocument converter;
            const DCMRESULT imported = converter.Import(&object, document);
            status = "import " + std::to_string(imported);
            // Only a successful import is exported; otherwise the status ends after the import
            // code.
            if (imported == DCM_SUCCESS) {
                IXMLDOMDocumentPtr again = IXMLDOMDocumentPtr::Create();
                status += ", export " + std::to_string(converter.Export(&object, again, L"utf-8"));
            }
        }
    }
    CDcmApp::DcmExit();
    return status;
}

}  // namespace fuzz
