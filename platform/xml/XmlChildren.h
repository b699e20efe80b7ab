// The element children of one element, walked once, for a reader that takes many of them by
// name: names are compared and texts converted where the document holds them, with no handle,
// list or text copy per child. Valid while the document is unchanged.
#pragma once

#include "base/CString.h"
#include "xml/XMLDOMNode.h"
#include "xml/XmlExport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class PLATFORM_XML_EXPORT CXmlChildren {
public:
    // No children for a null handle, an attribute or a node that holds no elements.
    explicit CXmlChildren(const IXMLDOMNodePtr& element);
    CXmlChildren(const CXmlChildren&) = delete;
    CXmlChildren& operator=(const CXmlChildren&) = delete;

    int GetCount() const { return static_cast<int>(m_count); }
    // The name as the document holds it (UTF-8).
    std::string_view GetName(int index) const { return m_children[index].Name(); }
    // The first child of that name, as a query by the bare name selects it; -1 when there is
    // none. Names asked for in about document order cost one comparison each.
    int Find(std::string_view name) const;
    // The child's text as Gettext gives it, written over text so that its buffer is reused.
    void ReadText(int index, CString& text) const;
    // The same text where it costs no block: widened into buffer (room for size characters
    // and the closing zero) when it is ASCII and fits, else written over overflow. Valid
    // until the next read into either; always followed by a zero.
    std::wstring_view ReadText(int index, wchar_t* buffer, std::size_t size, CString& overflow) const;
    IXMLDOMNodePtr GetNode(int index) const;

private:
    // Plain fields without initialisers: the room for the children in place is not cleared.
    struct Child {
        const char* name;
        std::size_t size;
        void* node;
        bool first;  // no earlier child has this name
        std::string_view Name() const { return std::string_view(name, size); }
    };
    // A record's children fit in place: no block of their own.
    static constexpr std::size_t kInPlace = 48;
    // One bit per name of a child, chosen by its length and outer letters: a name whose bit
    // is clear is not among the children, which most names asked for and not sent are not.
    static std::uint64_t NameBit(std::string_view name);

    IXMLDOMNodePtr m_element;
    Child m_inPlace[kInPlace];
    std::unique_ptr<Child[]> m_onHeap;
    Child* m_children = m_inPlace;
    std::size_t m_count = 0;
    mutable size_t m_next = 0;
    std::uint64_t m_names = 0;
};
