/*
 * Wraps the node conversion of the base class in a whole XML document: Export adds the declaration
 * and the root, Import looks the root up, and both turn DOM exceptions into DCM_FAILURE.
 */
#include "Zarvik/DcmXMLDOMDocument.h"

#include "Ambrel/DcmObject.h"

DCMRESULT CDcmXMLDOMDocument::Export(CDcmObject* object, IXMLDOMDocumentPtr document,
                                     const CString& encoding) const
{
    if (object == nullptr || !document)
        return DCM_FAILURE;
    try {
        CString data = L"version='1.0'";
        if (!encoding.IsEmpty())
            data.AppendFormat(L" encoding='%s'", encoding.GetString());
        // XML allows the declaration only at the very start, so it is appended before the root.
        // With the encoding UTF-8 its data reads version='1.0' encoding='UTF-8'.
        document->appendChild(document->createProcessingInstruction(L"xml", data));
        IXMLDOMElementPtr root = document->createElement(L"DICOM");
        root->setAttribute(L"schema", L"1");
        document->appendChild(root);
        return CDcmXMLDOMNode::Export(object, root);
    } catch (const _com_error&) {
        return DCM_FAILURE;
    }
}

DCMRESULT CDcmXMLDOMDocument::Import(CDcmObject* object, IXMLDOMDocumentPtr document) const
{
    if (object == nullptr || !document)
        return DCM_FAILURE;
    try {
        IXMLDOMNodePtr root = document->selectSingleNode(L"DICOM");
        if (!root)
            return DCM_FAILURE;
        return CDcmXMLDOMNode::Import(object, root);
    } catch (const _com_error&) {
        return DCM_FAILURE;
    }
}
