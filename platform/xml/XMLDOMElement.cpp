/*
 * Reads and changes an element's attributes and gathers its descendants by tag name. Each method
 * rejects a null handle first, then reaches the pugixml node through DocumentData and converts
 * names and values between CString and UTF-8 there. Handles given back share m_doc, which keeps
 * the document alive.
 */
#include "xml/XMLDOMElement.h"

#include "xml/XMLDOMNodeList.h"
#include "xml/internal/DocumentData.h"

#include <cstring>

using xml::detail::DocumentData;

CString IXMLDOMElementPtr::getAttribute(const CString& name) const
{
    CheckNotNull();
    const std::string key = xml::detail::ToUtf8(name);
    // For an unknown name pugixml gives an empty attribute object whose value() is an empty
    // string, so no test is needed.
    return xml::detail::FromUtf8(DocumentData::NodeOf(*this).attribute(key.c_str()).value());
}

IXMLDOMAttributePtr IXMLDOMElementPtr::getAttributeNode(const CString& name) const
{
    CheckNotNull();
    const std::string key = xml::detail::ToUtf8(name);
    pugi::xml_node node = DocumentData::NodeOf(*this);
    return IXMLDOMAttributePtr(DocumentData::WrapAttribute(m_doc, node, node.attribute(key.c_str())));
}

void IXMLDOMElementPtr::setAttribute(const CString& name, const CString& value)
{
    CheckNotNull();
    // Both checks run before the tree is touched, so a refused value leaves no new, empty
    // attribute behind.
    xml::detail::CheckName(name);
    xml::detail::CheckText(value);
    const std::string key = xml::detail::ToUtf8(name);
    pugi::xml_node node = DocumentData::NodeOf(*this);
    pugi::xml_attribute attribute = node.attribute(key.c_str());
    if (!attribute)
        attribute = node.append_attribute(key.c_str());
    attribute.set_value(xml::detail::ToUtf8(value).c_str());
}

void IXMLDOMElementPtr::removeAttribute(const CString& name)
{
    CheckNotNull();
    const std::string key = xml::detail::ToUtf8(name);
    DocumentData::NodeOf(*this).remove_attribute(key.c_str());
}

namespace {

// Pre-order walk below node, which is not tested itself: a match is stored before its own
// descendants, so a(b(c), d) searched for all from a gives b, c, d.
void CollectElements(pugi::xml_node node, const std::string& name, bool all,
                     const std::shared_ptr<DocumentData>& data, std::vector<IXMLDOMNodePtr>& out)
{
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (all || name == child.name())
            out.push_back(DocumentData::Wrap(data, child));
        CollectElements(child, name, all, data, out);
    }
}

} // namespace

IXMLDOMNodeListPtr IXMLDOMElementPtr::getElementsByTagName(const CString& name) const
{
    CheckNotNull();
    std::vector<IXMLDOMNodePtr> nodes;
    CollectElements(DocumentData::NodeOf(*this), xml::detail::ToUtf8(name), name == L"*", m_doc,
                    nodes);
    return IXMLDOMNodeListPtr(std::move(nodes));
}
