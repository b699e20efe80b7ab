/*
 * Records the element children of one element in the constructor, then answers lookups by name or
 * index from that table. An entry points at the name and node inside the pugixml tree, while the
 * held handle keeps the document's data alive. Find yields the index that ReadText and GetNode use
 * without a range check, so its -1 must be filtered out first. Find also moves a mutable start
 * position, so const lookups on one object still have to be serialised between threads.
 */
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
    // One walk while the children fit in place; only a larger element is counted for its block.
    size_t room = kInPlace;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element || data.IsStaging(child))
            continue;
        // Reached at the 49th kept child: room becomes the 48 kept plus the siblings from this one
        // on, text nodes included, so it cannot run out a second time.
        if (m_count == room) {
            room = m_count + static_cast<size_t>(std::distance(pugi::xml_node_iterator(child), node.end()));
            m_onHeap = std::make_unique<Child[]>(room);
            std::copy(m_inPlace, m_inPlace + m_count, m_onHeap.get());
            m_children = m_onHeap.get();
        }
        const std::string_view name = child.name();
        const std::uint64_t bit = NameBit(name);
        // A set bit may come from a different name, so the names decide. Comparing first holders
        // is enough, since a duplicate has one before it.
        const bool seen = (m_names & bit) != 0 &&
                          std::any_of(m_children, m_children + m_count,
                                      [&](const Child& kept) { return kept.first && kept.Name() == name; });
        m_names |= bit;
        m_children[m_count++] = Child{name.data(), name.size(), child.internal_object(), !seen};
    }
}

std::uint64_t CXmlChildren::NameBit(std::string_view name)
{
    if (name.empty())
        return 1;
    const auto first = static_cast<unsigned char>(name.front());
    const auto last = static_cast<unsigned char>(name.back());
    // For "id" this is 14 + 315 + 100 = 429, and 429 & 63 picks bit 45.
    return std::uint64_t{1} << ((name.size() * 7 + first * 3 + last) & 63);
}

int CXmlChildren::Find(std::string_view name) const
{
    if ((m_names & NameBit(name)) == 0)
        return -1;
    const size_t count = m_count;
    size_t at = m_next;
    // Starts after the last hit and wraps: with five children and a hit at 3, the order is 4, 0,
    // 1, 2, 3. A miss leaves m_next alone.
    for (size_t step = 0; step < count; ++step, ++at) {
        if (at >= count)
            at = 0;
        const Child& child = m_children[at];
        if (child.first && child.Name() == name) {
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

std::wstring_view CXmlChildren::ReadText(int index, wchar_t* buffer, std::size_t size, CString& overflow) const
{
    std::string joined;
    const pugi::xml_node node(static_cast<pugi::xml_node_struct*>(m_children[index].node));
    const char* text = xml::detail::TextOf(node, joined);
    const size_t length = std::char_traits<char>::length(text);
    // Strictly less keeps a place for the closing zero: a buffer of 8 takes 7 characters.
    if (length < size && xml::detail::WidenAscii(text, length, buffer)) {
        buffer[length] = L'\0';
        return std::wstring_view(buffer, length);
    }
    xml::detail::AssignUtf8(text, overflow);
    return std::wstring_view(overflow.GetString(), static_cast<size_t>(overflow.GetLength()));
}

IXMLDOMNodePtr CXmlChildren::GetNode(int index) const
{
    return DocumentData::Wrap(DocumentData::DataOf(m_element),
                              pugi::xml_node(static_cast<pugi::xml_node_struct*>(m_children[index].node)));
}
