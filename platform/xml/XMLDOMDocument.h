#pragma once

#include "xml/XMLDOMElement.h"
#include "xml/XMLDOMNode.h"
#include "xml/XMLDOMNodeList.h"
#include "xml/XMLDOMParseError.h"

// A DOM document. Nodes made by the create operations are detached until appended.
// Files and strings are read in the encoding their declaration or byte order mark names
// (UTF-8 when none); save writes UTF-8 unless the document's "xml" declaration names UTF-16.
class IXMLDOMDocumentPtr : public IXMLDOMNodePtr {
public:
    IXMLDOMDocumentPtr() = default;
    IXMLDOMDocumentPtr(std::nullptr_t) {}
    IXMLDOMDocumentPtr(const IXMLDOMNodePtr& node) : IXMLDOMNodePtr(node, NODE_DOCUMENT) {}
    // Member access as with the MSXML smart pointers (calls on a null handle throw).
    IXMLDOMDocumentPtr* operator->() { return this; }
    const IXMLDOMDocumentPtr* operator->() const { return this; }

    // A new empty document in this handle (the CoCreateInstance of the DOM component).
    HRESULT CreateInstance();
    static IXMLDOMDocumentPtr Create();

    IXMLDOMElementPtr createElement(const CString& tagName);
    IXMLDOMTextPtr createTextNode(const CString& data);
    IXMLDOMNodePtr createComment(const CString& data);
    IXMLDOMNodePtr createCDATASection(const CString& data);
    IXMLDOMProcessingInstructionPtr createProcessingInstruction(const CString& target,
                                                                const CString& data);

    IXMLDOMElementPtr GetdocumentElement() const;
    // A detached copy, in this document, of an element or character-data node of any
    // document, with its descendants when deep is true.
    IXMLDOMNodePtr importNode(const IXMLDOMNodePtr& node, VARIANT_BOOL deep);

    // Replace the content; VARIANT_FALSE with the reason in GetparseError on failure, which
    // leaves the document empty (nodes taken from the old content stay valid).
    VARIANT_BOOL load(const CString& path);
    VARIANT_BOOL loadXML(const CString& text);
    // Writes the whole document to the file, atomically (a temporary file beside it is
    // renamed over the target), so a failed save leaves the old file as it was.
    void save(const CString& path) const;

    IXMLDOMParseError GetparseError() const;
    // Keep white-space-only text when loading (off by default, as in MSXML).
    void PutpreserveWhiteSpace(VARIANT_BOOL preserve);
    VARIANT_BOOL GetpreserveWhiteSpace() const;
};
