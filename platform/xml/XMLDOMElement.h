#pragma once

#include "xml/XMLDOMNode.h"
#include "xml/XmlExport.h"

class PLATFORM_XML_EXPORT IXMLDOMElementPtr : public IXMLDOMNodePtr {
public:
    IXMLDOMElementPtr() = default;
    IXMLDOMElementPtr(std::nullptr_t) {}
    IXMLDOMElementPtr(const IXMLDOMNodePtr& node) : IXMLDOMNodePtr(node, NODE_ELEMENT) {}
    // Member access as with the MSXML smart pointers (calls on a null handle throw).
    IXMLDOMElementPtr* operator->() { return this; }
    const IXMLDOMElementPtr* operator->() const { return this; }

    CString GettagName() const { return GetnodeName(); }
    // The attribute's value; empty when the element has no such attribute (use
    // getAttributeNode to tell an empty value from a missing one).
    CString getAttribute(const CString& name) const;
    IXMLDOMAttributePtr getAttributeNode(const CString& name) const;
    // Sets the value, adding the attribute after the existing ones when it is new.
    void setAttribute(const CString& name, const CString& value);
    void removeAttribute(const CString& name);
    // Descendant elements of that name (all for "*"), in document order.
    IXMLDOMNodeListPtr getElementsByTagName(const CString& name) const;
};
