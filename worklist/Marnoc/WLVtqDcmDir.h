// The DICOMDIR data source of the study list: answers the worklist requests of the
// data-object layer from the medium's DICOMDIR and writes the status of every answer.
#pragma once

#include "Marnoc/MarnocExport.h"
#include "base/CString.h"
#include "base/ComError.h"

#include <memory>

class CWLVtqDirManager;
class IXMLDOMDocumentPtr;

class MARNOC_EXPORT CWLVtqDcmDir {
public:
    enum Status { StatusSuccess = 0, StatusCancel = 1, StatusFail = 2 };

    CWLVtqDcmDir();
    virtual ~CWLVtqDcmDir();
    CWLVtqDcmDir(const CWLVtqDcmDir&) = delete;
    CWLVtqDcmDir& operator=(const CWLVtqDcmDir&) = delete;

    // S_OK, or E_FAIL when the status is 2.
    HRESULT HandleConnectionRequest(const IXMLDOMDocumentPtr& request, const IXMLDOMDocumentPtr& response);
    // S_OK, or E_FAIL when the status is 2; errors while answering raise _com_error and
    // write no status.
    HRESULT ProcessRequest(const IXMLDOMDocumentPtr& request, const IXMLDOMDocumentPtr& response);
    // Sets `component` "DICOMDIR" and `status` on worklist/response, making both if needed.
    void WriteStatus(const IXMLDOMDocumentPtr& document, const CString& object, int status);
    void WriteBatchStatus(const IXMLDOMDocumentPtr& document);

    const CString& GetObjectText() const { return m_strObject; }
    int GetStatus() const { return m_nStatus; }
    CWLVtqDirManager* GetDirManager() const { return m_pDirManager.get(); }

private:
    void ReadObjectText(const IXMLDOMDocumentPtr& request);

    std::unique_ptr<CWLVtqDirManager> m_pDirManager;
    CString m_strObject;
    int m_nStatus = 0;
};
