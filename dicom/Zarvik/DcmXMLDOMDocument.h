#pragma once

#include "Zarvik/DcmXMLDOMNode.h"
#include "Zarvik/ZarvikExport.h"
#include "xml/XMLDOMDocument.h"

class CDcmObject;

class ZARVIK_EXPORT CDcmXMLDOMDocument : public CDcmXMLDOMNode {
public:
    explicit CDcmXMLDOMDocument(int nameFlag = 1) : CDcmXMLDOMNode(nameFlag) {}
    ~CDcmXMLDOMDocument() override = default;

    using CDcmXMLDOMNode::Export;
    using CDcmXMLDOMNode::Import;

    // Writes the "xml" declaration (with the encoding unless it is empty) and the "DICOM"
    // element holding the object's attributes into the document.
    DCMRESULT Export(CDcmObject* object, IXMLDOMDocumentPtr document, const CString& encoding) const;
    // Reads the document's top-level "DICOM" element into the object; DCM_FAILURE when
    // there is none.
    DCMRESULT Import(CDcmObject* object, IXMLDOMDocumentPtr document) const;
};
