// The element children of one element, walked once, for a reader that takes many of them by
// name: names are compared and texts converted where the document holds them, with no handle,
// list or text copy per child. Valid while the document is unchanged.
#pragma once

#include "base/CString.h"
#include "xml/XMLDOMNode.h"
#include "xml/XmlExport.h"

#include <string_view>
#include <vector>

class PLATFORM_XML_EXPORT CXmlChildren {
public:
    // No children for a null handle, an attribute or a node that holds no elements.
    explicit CXmlChildren(const IXMLDOMNodePtr& element);

    int GetCount() const { return static_cast<int>(m_children.size()); }
    // The name as the document holds it (UTF-8).
    std::string_view GetName(int index) const { return m_children[static_cast<size_t>(index)].name; }
    // The first child of that name, as a query by the bare name selects it; -1 when there is
    // none. Names asked for in about document order cost one comparison each.
    int Find(std::string_view name) const;
    // The child's text as Gettext gives it, written over text so that its buffer is reused.
    void ReadText(int index, CString& text) const;
    IXMLDOMNodePtr GetNode(int index) const;

private:
    struct Child {
        std::string_view name;
        void* node;
        bool first;  // no earlier child has this name
    };
    IXMLDOMNodePtr m_element;
    std::vector<Child> m_children;
    mutable size_t m_next = 0;
};
