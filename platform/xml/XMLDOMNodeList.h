#pragma once

#include "xml/XMLDOMNode.h"
#include "xml/XmlExport.h"

#include <vector>

// A snapshot of nodes in document order, with the MSXML cursor (nextNode, reset).
class PLATFORM_XML_EXPORT IXMLDOMNodeListPtr {
public:
    IXMLDOMNodeListPtr() = default;
    IXMLDOMNodeListPtr(std::nullptr_t) {}
    explicit IXMLDOMNodeListPtr(std::vector<IXMLDOMNodePtr> nodes)
        : m_data(std::make_shared<Data>(Data{std::move(nodes), 0})) {}
    // Member access as with the MSXML smart pointers (calls on a null handle throw).
    IXMLDOMNodeListPtr* operator->() { return this; }
    const IXMLDOMNodeListPtr* operator->() const { return this; }

    explicit operator bool() const { return m_data != nullptr; }
    bool operator==(std::nullptr_t) const { return m_data == nullptr; }

    long Getlength() const;
    // Null for an index outside the list.
    IXMLDOMNodePtr Getitem(long index) const;
    // The node at the cursor, moving the cursor on; null after the last node.
    IXMLDOMNodePtr nextNode();
    void reset();

private:
    struct Data {
        std::vector<IXMLDOMNodePtr> nodes;
        size_t cursor;
    };
    std::shared_ptr<Data> m_data;
};
