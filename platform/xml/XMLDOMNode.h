// The DOM in place of MSXML: reference-counted handles on the nodes of one document, with
// the MSXML wrapper names. A handle keeps its document alive; a null handle is the null
// interface pointer. Failures throw _com_error, as the MSXML smart-pointer wrappers do:
// E_POINTER for a call on a null handle or with a null argument, E_INVALIDARG for names or
// texts that XML cannot carry, E_FAIL for operations the node cannot do or bad XPath.
#pragma once

#include "base/CString.h"
#include "base/ComError.h"
#include "xml/XmlExport.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace xml::detail {
struct DocumentData;
}

enum DOMNodeType {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12
};

class IXMLDOMDocumentPtr;
class IXMLDOMNodeListPtr;

class PLATFORM_XML_EXPORT IXMLDOMNodePtr {
public:
    IXMLDOMNodePtr() = default;
    IXMLDOMNodePtr(std::nullptr_t) {}
    virtual ~IXMLDOMNodePtr() = default;
    IXMLDOMNodePtr(const IXMLDOMNodePtr&) = default;
    IXMLDOMNodePtr& operator=(const IXMLDOMNodePtr&) = default;
    // Member access as with the MSXML smart pointers (calls on a null handle throw).
    IXMLDOMNodePtr* operator->() { return this; }
    const IXMLDOMNodePtr* operator->() const { return this; }

    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(std::nullptr_t) const { return m_node == nullptr; }
    // Two handles are equal when they name the same node.
    bool operator==(const IXMLDOMNodePtr& other) const;
    void Release() { *this = IXMLDOMNodePtr(); }

    DOMNodeType GetnodeType() const;
    CString GetnodeName() const;
    // Value of text, comment, processing-instruction and attribute nodes; empty otherwise.
    CString GetnodeValue() const;
    void PutnodeValue(const CString& value);
    // The text of the node and all its descendants, concatenated without trimming.
    CString Gettext() const;
    // Replaces the children of an element by one text node; sets the value of other nodes.
    void Puttext(const CString& text);
    // The node and its descendants as XML text.
    CString Getxml() const;

    IXMLDOMNodePtr GetparentNode() const;
    IXMLDOMNodePtr GetfirstChild() const;
    IXMLDOMNodePtr GetlastChild() const;
    IXMLDOMNodePtr GetpreviousSibling() const;
    IXMLDOMNodePtr GetnextSibling() const;
    IXMLDOMNodeListPtr GetchildNodes() const;
    // The element children in document order, each with its name as the document holds it
    // (UTF-8, valid until the document changes): a walk by name without the copies and
    // conversions of GetchildNodes and GetnodeName.
    std::vector<std::pair<std::string_view, IXMLDOMNodePtr>> GetchildElements() const;
    // The element children named name (UTF-8), as selectNodes of the bare name lists them,
    // without the XPath machinery.
    IXMLDOMNodeListPtr selectChildren(std::string_view name) const;
    VARIANT_BOOL hasChildNodes() const;
    IXMLDOMDocumentPtr GetownerDocument() const;

    // Moves newChild (a node of the same document, detached or not) to the end of this
    // node's children and returns it.
    IXMLDOMNodePtr appendChild(const IXMLDOMNodePtr& newChild);
    // A new element named tagName with the text (none when empty) at the end of this node's
    // children, as createElement, Puttext and appendChild give it, built where it ends up
    // instead of moved there: answers of many thousand elements are built this way.
    IXMLDOMNodePtr appendNewElement(const CString& tagName, const CString& text);
    // Inserts before refChild, or at the end when refChild is null.
    IXMLDOMNodePtr insertBefore(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& refChild);
    // Detaches the child; it stays usable and may be appended again.
    IXMLDOMNodePtr removeChild(const IXMLDOMNodePtr& child);
    IXMLDOMNodePtr replaceChild(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& oldChild);
    // A detached copy of the node, with its descendants when deep is true; of a document, a new
    // document holding a copy of its content when deep is true.
    IXMLDOMNodePtr cloneNode(VARIANT_BOOL deep) const;

    // XPath 1.0 relative to this node; null (selectSingleNode) or an empty list when nothing
    // matches; E_FAIL with the parser's description for an invalid expression.
    IXMLDOMNodePtr selectSingleNode(const CString& xpath) const;
    IXMLDOMNodeListPtr selectNodes(const CString& xpath) const;

protected:
    friend struct xml::detail::DocumentData;
    friend class IXMLDOMNodeListPtr;

    IXMLDOMNodePtr(std::shared_ptr<xml::detail::DocumentData> doc, void* node, void* attribute)
        : m_doc(std::move(doc)), m_node(node), m_attribute(attribute) {}
    // The interface query: other's node when it has the given type, else null.
    IXMLDOMNodePtr(const IXMLDOMNodePtr& other, DOMNodeType required);

    void CheckNotNull() const;
    IXMLDOMNodePtr CloneDocument(bool deep) const;

    std::shared_ptr<xml::detail::DocumentData> m_doc;
    void* m_node = nullptr;       // the node, or the owner element of an attribute
    void* m_attribute = nullptr;  // set for attribute nodes only
};

// Typed views; constructing one from a node of another type gives a null handle.
class PLATFORM_XML_EXPORT IXMLDOMTextPtr : public IXMLDOMNodePtr {
public:
    IXMLDOMTextPtr() = default;
    IXMLDOMTextPtr(std::nullptr_t) {}
    IXMLDOMTextPtr(const IXMLDOMNodePtr& node) : IXMLDOMNodePtr(node, NODE_TEXT) {}
    // Member access as with the MSXML smart pointers (calls on a null handle throw).
    IXMLDOMTextPtr* operator->() { return this; }
    const IXMLDOMTextPtr* operator->() const { return this; }
};

class PLATFORM_XML_EXPORT IXMLDOMProcessingInstructionPtr : public IXMLDOMNodePtr {
public:
    IXMLDOMProcessingInstructionPtr() = default;
    IXMLDOMProcessingInstructionPtr(std::nullptr_t) {}
    IXMLDOMProcessingInstructionPtr(const IXMLDOMNodePtr& node)
        : IXMLDOMNodePtr(node, NODE_PROCESSING_INSTRUCTION) {}
    // Member access as with the MSXML smart pointers (calls on a null handle throw).
    IXMLDOMProcessingInstructionPtr* operator->() { return this; }
    const IXMLDOMProcessingInstructionPtr* operator->() const { return this; }
    CString Gettarget() const { return GetnodeName(); }
    CString Getdata() const { return GetnodeValue(); }
};

class PLATFORM_XML_EXPORT IXMLDOMAttributePtr : public IXMLDOMNodePtr {
public:
    IXMLDOMAttributePtr() = default;
    IXMLDOMAttributePtr(std::nullptr_t) {}
    IXMLDOMAttributePtr(const IXMLDOMNodePtr& node) : IXMLDOMNodePtr(node, NODE_ATTRIBUTE) {}
    // Member access as with the MSXML smart pointers (calls on a null handle throw).
    IXMLDOMAttributePtr* operator->() { return this; }
    const IXMLDOMAttributePtr* operator->() const { return this; }
    CString Getname() const { return GetnodeName(); }
    CString Getvalue() const { return GetnodeValue(); }
    void Putvalue(const CString& value) { PutnodeValue(value); }
};
