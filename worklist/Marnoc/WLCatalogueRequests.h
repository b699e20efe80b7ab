// The documents with which the study list asks its data-object layer for the medium's
// catalogue at start: the component request, the connection document with one data source
// per folder, and the patient search; the managers of those sources and the request run.
#pragma once

#include "Marnoc/MarnocExport.h"
#include "base/CString.h"
#include "xml/XMLDOMDocument.h"

#include <memory>
#include <vector>

class CWLVtqManager;

class MARNOC_EXPORT CWLCatalogueRequests {
public:
    // The medium folder is the folder that holds the DICOMDIR.
    explicit CWLCatalogueRequests(const CString& mediumFolder);
    ~CWLCatalogueRequests();
    CWLCatalogueRequests(const CWLCatalogueRequests&) = delete;
    CWLCatalogueRequests& operator=(const CWLCatalogueRequests&) = delete;

    // Builds the component request and keeps its root; on failure the root stays empty.
    void BuildFolderRequest();
    // A connection document for the folders of the component request; its root.
    IXMLDOMNodePtr BuildConnectionDocument(const IXMLDOMNodePtr& componentRoot) const;
    // One manager per component of the kept connection document, in document order.
    void CreateManagers();
    // The patient search of the kept component request; empty when it cannot be built.
    IXMLDOMDocumentPtr BuildPatientSearch() const;
    // 0 when the request was handed to the first manager's component, -1 when no manager
    // could be made ready. Without a response document a new one takes the answer.
    int RunRequest(const IXMLDOMDocumentPtr& request, IXMLDOMDocumentPtr response);
    void FreeManagers();

    const IXMLDOMNodePtr& GetComponentRoot() const { return m_componentRoot; }
    const IXMLDOMNodePtr& GetConnectionRoot() const { return m_connectionRoot; }
    void SetConnectionRoot(const IXMLDOMNodePtr& root) { m_connectionRoot = root; }
    int GetManagerCount() const;
    CWLVtqManager* GetManager(int index) const;
    int GetCurrentManager() const { return m_nCurrent; }

private:
    int ConnectFirstManager();
    void DispatchRequest(const IXMLDOMDocumentPtr& request, const IXMLDOMDocumentPtr& response);

    CString m_strMediumFolder;
    IXMLDOMNodePtr m_componentRoot;
    IXMLDOMNodePtr m_connectionRoot;
    std::unique_ptr<std::vector<std::unique_ptr<CWLVtqManager>>> m_managers;
    int m_nCurrent = -1;
};
