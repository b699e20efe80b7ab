// The saved-job record of the job requests: the study's server data object, its key and a
// document whose element is "savejob".
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMDocument.h"

class HALVEX_EXPORT CVSaveJobXml {
public:
    CVSaveJobXml();
    ~CVSaveJobXml() = default;
    CVSaveJobXml(const CVSaveJobXml&) = delete;
    CVSaveJobXml& operator=(const CVSaveJobXml&) = delete;

    void* m_pServerDataObject = nullptr;
    CString m_strStudyKey;
    IXMLDOMDocumentPtr m_pDocument;
};
