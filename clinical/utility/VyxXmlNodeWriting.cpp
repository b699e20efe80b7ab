// The node operations of the XML document that change it: texts and attributes, elements
// added along slash paths where they are missing, values set at a path, and removals.
#include "utility/VyxXml.h"

#include "utility/VyxXmlText.h"

#include "common/VyxGF.h"

using vyxxml_text::Text;

namespace vyxxml_writing {

// The namespace a prefix (empty: the default one) names in scope at the element.
CString NamespaceInScope(const IXMLDOMNodePtr& element, const CString& prefix)
{
    const CString attribute = prefix.IsEmpty() ? CString(L"xmlns") : L"xmlns:" + prefix;
    for (IXMLDOMNodePtr up = element; up; up = up->GetparentNode()) {
        const IXMLDOMElementPtr e(up);
        if (!e)
            break;
        if (const IXMLDOMAttributePtr declared = e->getAttributeNode(attribute))
            return declared->Getvalue();
    }
    return CString();
}

CString NamespaceOf(const IXMLDOMNodePtr& element)
{
    const CString name = element->GetnodeName();
    const int colon = name.Find(L':');
    return NamespaceInScope(element, colon > 0 ? name.Left(colon) : CString());
}

// The end node of a path that existed: its text replaces its text children only, so the
// element children it holds stay.
void ReplaceTextContent(IXMLDOMNodePtr node, IXMLDOMDocumentPtr document, const CString& text)
{
    if (node->GetnodeType() != NODE_ELEMENT) {
        node->Puttext(text);
        return;
    }
    const IXMLDOMNodeListPtr children = node->GetchildNodes();
    for (long i = children->Getlength() - 1; i >= 0; --i) {
        const IXMLDOMNodePtr child = children->Getitem(i);
        const DOMNodeType type = child->GetnodeType();
        if (type == NODE_TEXT || type == NODE_CDATA_SECTION)
            node->removeChild(child);
    }
    if (!text.IsEmpty())
        node->insertBefore(document->createTextNode(text), node->GetfirstChild());
}

} // namespace vyxxml_writing

void VyxXml::SetNodeText(const IXMLDOMNodePtr& node, const _bstr_t& text)
{
    if (node)
        IXMLDOMNodePtr(node)->Puttext(Text(text));
}

void VyxXml::SetNodeText2(const IXMLDOMNodePtr& node, const wchar_t* text)
{
    if (node)
        IXMLDOMNodePtr(node)->Puttext(Text(text));
}

void VyxXml::WriteAttribute(const IXMLDOMNodePtr& node, const CString& name, const CString& value)
{
    try {
        IXMLDOMElementPtr element(node);
        if (!element)
            throw _com_error(node ? E_FAIL : E_POINTER, L"The node holds no attributes.");
        if (IXMLDOMAttributePtr attribute = element->getAttributeNode(name)) {
            attribute->Putvalue(value);
            return;
        }
        // A new attribute is made through this object's document.
        if (!m_pDoc)
            throw _com_error(E_POINTER, L"No document to make the attribute.");
        element->setAttribute(name, value);
    } catch (const _com_error& error) {
        LogComError(error, L"SetNodeAttribute", L"VyxXml::SetNodeAttribute", __LINE__);
    }
}

void VyxXml::SetNodeAttribute(const IXMLDOMNodePtr& node, const _bstr_t& name, const _bstr_t& value)
{
    WriteAttribute(node, Text(name), Text(value));
}

void VyxXml::SetNodeAttribute2(const IXMLDOMNodePtr& node, const wchar_t* name, const wchar_t* value)
{
    WriteAttribute(node, Text(name), Text(value));
}

IXMLDOMNodePtr VyxXml::AddSingleNode(const IXMLDOMNodePtr& parent, const _bstr_t& name)
{
    try {
        IXMLDOMElementPtr element = m_pDoc->createElement(Text(name));
        if (!parent)
            return m_pDoc->appendChild(element);
        // In the parent's namespace, as the parent's last child.
        const CString uri = vyxxml_writing::NamespaceOf(parent);
        if (uri != vyxxml_writing::NamespaceInScope(parent, CString()))
            element->setAttribute(L"xmlns", uri);
        return IXMLDOMNodePtr(parent)->appendChild(element);
    } catch (const _com_error& error) {
        LogComError(error, L"AddSingleNode", L"VyxXml::AddSingleNode", __LINE__);
        return nullptr;
    }
}

IXMLDOMNodePtr VyxXml::AddPath(const IXMLDOMNodePtr& node, const CString& path, const CString& text, long index,
                               const wchar_t* action)
{
    if (!CheckOpened())
        return nullptr;
    try {
        CStringArray steps;
        const int count = VyxGF::SplitText(path, L"/", 0, steps);
        IXMLDOMNodePtr current = node;
        bool existed = true;
        for (int i = 0; i < count; ++i) {
            const CString& step = steps.GetAt(i);
            IXMLDOMNodePtr found = FindChildNode(current, step, i == count - 1 ? index : 0);
            existed = static_cast<bool>(found);
            if (!found && !(found = AddSingleNode(current, _bstr_t(step))))
                throw _com_error(E_FAIL, L"The path step '" + step + L"' can be neither found nor added.");
            current = found;
        }
        if (!current)
            throw _com_error(E_INVALIDARG, L"The path names no node.");
        if (existed)
            vyxxml_writing::ReplaceTextContent(current, m_pDoc, text);
        else
            current->Puttext(text);
        return current;
    } catch (const _com_error& error) {
        LogComError(error, action, action == CString(L"AddNode") ? L"VyxXml::AddNode" : L"VyxXml::AddChildNode",
                    __LINE__);
        return nullptr;
    }
}

IXMLDOMNodePtr VyxXml::AddNode(const _bstr_t& path, const _bstr_t& text, long index)
{
    return AddPath(nullptr, Text(path), Text(text), index, L"AddNode");
}

IXMLDOMNodePtr VyxXml::AddNode2(const wchar_t* path, const wchar_t* text, long index)
{
    return AddPath(nullptr, Text(path), Text(text), index, L"AddNode");
}

IXMLDOMNodePtr VyxXml::AddChildNode(const IXMLDOMNodePtr& node, const _bstr_t& path, const _bstr_t& text, long index)
{
    return AddPath(node, Text(path), Text(text), index, L"AddChildNode");
}

IXMLDOMNodePtr VyxXml::AddChildNode2(const IXMLDOMNodePtr& node, const wchar_t* path, const wchar_t* text,
                                     long index)
{
    return AddPath(node, Text(path), Text(text), index, L"AddChildNode");
}

void VyxXml::SetPathText(const IXMLDOMNodePtr& node, const CString& path, const CString& text, long index)
{
    IXMLDOMNodePtr found = FindChildNode(node, path, index);
    if (found)
        found->Puttext(text);
    else
        found = AddPath(node, path, text, index, node ? L"AddChildNode" : L"AddNode");
    SafeRelease(found);
}

void VyxXml::SetPathAttribute(const IXMLDOMNodePtr& node, const CString& path, const CString& name,
                              const CString& value, long index)
{
    IXMLDOMNodePtr found = FindChildNode(node, path, index);
    if (!found)
        found = AddPath(node, path, CString(), index, node ? L"AddChildNode" : L"AddNode");
    WriteAttribute(found, name, value);
    SafeRelease(found);
}

void VyxXml::SetNodeText(const _bstr_t& path, const _bstr_t& text, long index)
{
    SetPathText(nullptr, Text(path), Text(text), index);
}

void VyxXml::SetNodeText2(const wchar_t* path, const wchar_t* text, long index)
{
    SetPathText(nullptr, Text(path), Text(text), index);
}

void VyxXml::SetNodeAttribute(const _bstr_t& path, const _bstr_t& name, const _bstr_t& value, long index)
{
    SetPathAttribute(nullptr, Text(path), Text(name), Text(value), index);
}

void VyxXml::SetNodeAttribute2(const wchar_t* path, const wchar_t* name, const wchar_t* value, long index)
{
    SetPathAttribute(nullptr, Text(path), Text(name), Text(value), index);
}

void VyxXml::SetChildNodeText(const IXMLDOMNodePtr& node, const _bstr_t& path, const _bstr_t& text, long index)
{
    SetPathText(node, Text(path), Text(text), index);
}

void VyxXml::SetChildNodeText2(const IXMLDOMNodePtr& node, const wchar_t* path, const wchar_t* text, long index)
{
    SetPathText(node, Text(path), Text(text), index);
}

void VyxXml::SetChildNodeAttribute(const IXMLDOMNodePtr& node, const _bstr_t& path, const _bstr_t& attribute,
                                   const _bstr_t& value, long index)
{
    SetPathAttribute(node, Text(path), Text(attribute), Text(value), index);
}

void VyxXml::SetChildNodeAttribute2(const IXMLDOMNodePtr& node, const wchar_t* path, const wchar_t* attribute,
                                    const wchar_t* value, long index)
{
    SetPathAttribute(node, Text(path), Text(attribute), Text(value), index);
}

void VyxXml::RemoveNode(const IXMLDOMNodePtr& node)
{
    if (!node)
        return;
    if (IXMLDOMNodePtr parent = node->GetparentNode())
        parent->removeChild(node);
}

void VyxXml::RemoveNode(const _bstr_t& query, long index)
{
    RemoveNode(GetNode(query, index));
}

void VyxXml::RemoveNode2(const wchar_t* query, long index)
{
    RemoveNode(GetNode2(query, index));
}

void VyxXml::RemoveChildNode(const IXMLDOMNodePtr& node, const _bstr_t& query, long index)
{
    RemoveNode(GetChildNode(node, query, index));
}

void VyxXml::RemoveChildNode2(const IXMLDOMNodePtr& node, const wchar_t* query, long index)
{
    RemoveNode(GetChildNode2(node, query, index));
}

void VyxXml::RemoveChildNodeAll(const IXMLDOMNodePtr& node)
{
    try {
        IXMLDOMNodePtr parent = node;
        const IXMLDOMNodeListPtr children = parent->GetchildNodes();
        for (long i = children->Getlength() - 1; i >= 0; --i)
            parent->removeChild(children->Getitem(i));
    } catch (const _com_error& error) {
        LogComError(error, L"RemoveChildNodeAll", L"VyxXml::RemoveChildNodeAll", __LINE__);
    }
}

void VyxXml::RemoveMatches(const IXMLDOMNodePtr& context, const CString& query, const wchar_t* action)
{
    try {
        const IXMLDOMNodeListPtr matches = context->selectNodes(query);
        const long count = matches->Getlength();
        if (count == 0)
            return;
        // From the first match's parent, last to first: a match elsewhere stops the removal.
        IXMLDOMNodePtr parent = matches->Getitem(0)->GetparentNode();
        for (long i = count - 1; i >= 0; --i)
            parent->removeChild(matches->Getitem(i));
    } catch (const _com_error& error) {
        LogComError(error, action, CString(L"VyxXml::") + action, __LINE__);
    }
}

void VyxXml::RemoveChildNodeAll(const IXMLDOMNodePtr& node, const _bstr_t& query)
{
    RemoveMatches(node, Text(query), L"RemoveChildNodeAll");
}

void VyxXml::RemoveChildNodeAll2(const IXMLDOMNodePtr& node, const wchar_t* query)
{
    RemoveMatches(node, Text(query), L"RemoveChildNodeAll");
}

void VyxXml::RemoveNodeAll(const _bstr_t& query)
{
    if (CheckOpened())
        RemoveMatches(m_pDoc, Text(query), L"RemoveNodeAll");
}

void VyxXml::RemoveNodeAll2(const wchar_t* query)
{
    if (CheckOpened())
        RemoveMatches(m_pDoc, Text(query), L"RemoveNodeAll");
}
