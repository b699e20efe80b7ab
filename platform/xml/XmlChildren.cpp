#include "xml/XmlChildren.h"

#include "xml/internal/DocumentData.h"

#include <algorithm>
#include <iterator>

using xml::detail::DocumentData;

CXmlChildren::CXmlChildren(const IXMLDOMNodePtr& element) : m_element(element)
{
    if (!element || DocumentData::AttributeOf(element))
        return;
    const pugi::xml_node node = DocumentData::NodeOf(element);
    const DocumentData& data = *DocumentData::DataOf(element);
    const auto nodes = static_cast<size_t>(std::distance(node.begin(), node.end()));
    if (nodes > kInPlace) {
        m_onHeap = std::make_unique<Child[]>(nodes);
        m_children = m_onHeap.get();
    }
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element || data.IsStaging(child))
            continue;
        const std::string_view name = child.name();
        const bool seen = std::any_of(m_children, m_children + m_count,
                                      [&](const Child& kept) { return kept.first && kept.name == name; });
        m_children[m_count++] = Child{name, child.internal_object(), !seen};
    }
}

int CXmlChildren::Find(std::string_view name) const
{
    const size_t count = m_count;
    size_t at = m_next;
    for (size_t step = 0; step < count; ++step, ++at) {
        if (at >= count)
            at = 0;
        const Child& child = m_children[at];
        if (child.first && child.name == name) {
            m_next = at + 1;
            return static_cast<int>(at);
        }
    }
    return -1;
}

void CXmlChildren::ReadText(int index, CString& text) const
{
    std::string joined;
    const pugi::xml_node node(static_cast<pugi::xml_node_struct*>(m_children[index].node));
    xml::detail::AssignUtf8(xml::detail::TextOf(node, joined), text);
}

IXMLDOMNodePtr CXmlChildren::GetNode(int index) const
{
    return DocumentData::Wrap(DocumentData::DataOf(m_element),
                              pugi::xml_node(static_cast<pugi::xml_node_struct*>(m_children[index].node)));
}
