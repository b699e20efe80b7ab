// The node operations of the XML document: finding, counting, reading and writing nodes by
// slash paths below a node or the document.
#include "utility/VyxXml.h"

#include "common/VyxGF.h"
#include "common/VyxResult.h"

namespace vyxxml_nodes {

CString Text(const wchar_t* text) { return CString(text ? text : L""); }
CString Text(const _bstr_t& text) { return CString(static_cast<const wchar_t*>(text) ? static_cast<const wchar_t*>(text) : L""); }

}  // namespace vyxxml_nodes

IXMLDOMNodePtr VyxXml::PickNode(const IXMLDOMNodePtr& context, const CString& path, long index)
{
    const IXMLDOMNodePtr from = context ? context : IXMLDOMNodePtr(m_pDoc);
    IXMLDOMNodeListPtr list = from->selectNodes(path);
    if (!list)
        return nullptr;
    if (index < 0)
        return nullptr;
    if (list->Getlength() > index)
        return list->Getitem(index);
    SetLog_Warning(Vyx_LOGCAT_APP, VyxResult::GetResultString(-102), L"Order is not valid", 0);
    return nullptr;
}

IXMLDOMNodePtr VyxXml::GetNode2(const wchar_t* path, long index)
{
    if (!CheckOpened())
        return nullptr;
    try {
        return PickNode(nullptr, vyxxml_nodes::Text(path), index);
    } catch (const _com_error& error) {
        LogComError(error, L"GetNode", L"VyxXml::GetNode", __LINE__);
        return nullptr;
    }
}

IXMLDOMNodePtr VyxXml::GetChildNode(const IXMLDOMNodePtr& node, const _bstr_t& path, long index)
{
    return GetChildNode2(node, vyxxml_nodes::Text(path), index);
}

IXMLDOMNodePtr VyxXml::GetChildNode2(const IXMLDOMNodePtr& node, const wchar_t* path, long index)
{
    if (!CheckOpened())
        return nullptr;
    try {
        return PickNode(node, vyxxml_nodes::Text(path), index);
    } catch (const _com_error& error) {
        LogComError(error, L"GetChildNode", L"VyxXml::GetChildNode", __LINE__);
        return nullptr;
    }
}

int VyxXml::GetNodeCount(const IXMLDOMNodePtr& node, const _bstr_t& path)
{
    return GetNodeCount2(node, vyxxml_nodes::Text(path));
}

int VyxXml::GetNodeCount2(const IXMLDOMNodePtr& node, const wchar_t* path)
{
    if (!CheckOpened())
        return node ? 0 : -1;
    try {
        const IXMLDOMNodePtr from = node ? node : IXMLDOMNodePtr(m_pDoc);
        const IXMLDOMNodeListPtr list = from->selectNodes(vyxxml_nodes::Text(path));
        return list ? static_cast<int>(list->Getlength()) : 0;
    } catch (const _com_error& error) {
        LogComError(error, L"GetNodeCount", L"VyxXml::GetNodeCount", __LINE__);
        return -1;
    }
}

IXMLDOMNodePtr VyxXml::AddSingleNode(const IXMLDOMNodePtr& parent, const CString& name)
{
    IXMLDOMElementPtr element = m_pDoc->createElement(name);
    if (parent)
        return IXMLDOMNodePtr(parent)->appendChild(element);
    return m_pDoc->appendChild(element);
}

IXMLDOMNodePtr VyxXml::AddPath(const IXMLDOMNodePtr& node, const CString& path, const CString& text, long index,
                               const wchar_t* function)
{
    if (!CheckOpened())
        return nullptr;
    try {
        CStringArray steps;
        const int count = VyxGF::SplitText(path, L"/", 0, steps);
        IXMLDOMNodePtr current = node;
        for (int i = 0; i < count; ++i) {
            const CString& step = steps.GetAt(i);
            if (step.IsEmpty())
                throw _com_error(E_INVALIDARG, L"empty path step");
            IXMLDOMNodePtr found = PickNode(current, step, i == count - 1 ? index : 0);
            current = found ? found : AddSingleNode(current, step);
        }
        if (!current)
            throw _com_error(E_INVALIDARG, L"empty path");
        current->Puttext(text);
        return current;
    } catch (const _com_error& error) {
        LogComError(error, node ? L"AddChildNode" : L"AddNode", function, __LINE__);
        return nullptr;
    }
}

IXMLDOMNodePtr VyxXml::AddNode2(const wchar_t* path, const wchar_t* text, long index)
{
    return AddPath(nullptr, vyxxml_nodes::Text(path), vyxxml_nodes::Text(text), index, L"VyxXml::AddNode");
}

IXMLDOMNodePtr VyxXml::AddChildNode(const IXMLDOMNodePtr& node, const _bstr_t& path, const _bstr_t& text, long index)
{
    return AddPath(node, vyxxml_nodes::Text(path), vyxxml_nodes::Text(text), index, L"VyxXml::AddChildNode");
}

IXMLDOMNodePtr VyxXml::AddChildNode2(const IXMLDOMNodePtr& node, const wchar_t* path, const wchar_t* text,
                                     long index)
{
    return AddPath(node, vyxxml_nodes::Text(path), vyxxml_nodes::Text(text), index, L"VyxXml::AddChildNode");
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

void VyxXml::RemoveMatches(const IXMLDOMNodePtr& node, const CString& path)
{
    try {
        const IXMLDOMNodeListPtr matches = node->selectNodes(path);
        for (long i = matches->Getlength() - 1; i >= 0; --i) {
            IXMLDOMNodePtr match = matches->Getitem(i);
            IXMLDOMNodePtr parent = match->GetparentNode();
            if (parent)
                parent->removeChild(match);
        }
    } catch (const _com_error& error) {
        LogComError(error, L"RemoveChildNodeAll", L"VyxXml::RemoveChildNodeAll", __LINE__);
    }
}

void VyxXml::RemoveChildNodeAll(const IXMLDOMNodePtr& node, const _bstr_t& path)
{
    RemoveMatches(node, vyxxml_nodes::Text(path));
}

void VyxXml::RemoveChildNodeAll2(const IXMLDOMNodePtr& node, const wchar_t* path)
{
    RemoveMatches(node, vyxxml_nodes::Text(path));
}

void VyxXml::GetNodeText(const IXMLDOMNodePtr& node, _bstr_t& out)
{
    out = node ? _bstr_t(node->Gettext()) : _bstr_t(L"");
}

void VyxXml::GetNodeText2(const IXMLDOMNodePtr& node, CString& out)
{
    out = node ? node->Gettext() : CString();
}

void VyxXml::SetNodeText(const IXMLDOMNodePtr& node, const _bstr_t& text)
{
    if (node)
        IXMLDOMNodePtr(node)->Puttext(vyxxml_nodes::Text(text));
}

void VyxXml::SetNodeText2(const IXMLDOMNodePtr& node, const wchar_t* text)
{
    if (node)
        IXMLDOMNodePtr(node)->Puttext(vyxxml_nodes::Text(text));
}

void VyxXml::GetChildNodeText(const IXMLDOMNodePtr& node, const _bstr_t& path, _bstr_t& out, long index)
{
    IXMLDOMNodePtr found = GetChildNode(node, path, index);
    GetNodeText(found, out);
    SafeRelease(found);
}

void VyxXml::GetChildNodeText2(const IXMLDOMNodePtr& node, const wchar_t* path, CString& out, long index)
{
    IXMLDOMNodePtr found = GetChildNode2(node, path, index);
    GetNodeText2(found, out);
    SafeRelease(found);
}

void VyxXml::SetChildNodeText(const IXMLDOMNodePtr& node, const _bstr_t& path, const _bstr_t& text, long index)
{
    SetChildNodeText2(node, vyxxml_nodes::Text(path), vyxxml_nodes::Text(text), index);
}

void VyxXml::SetChildNodeText2(const IXMLDOMNodePtr& node, const wchar_t* path, const wchar_t* text, long index)
{
    IXMLDOMNodePtr found = GetChildNode2(node, path, index);
    if (found)
        SetNodeText2(found, text);
    else
        found = AddChildNode2(node, path, text, index);
    SafeRelease(found);
}

void VyxXml::GetNodeAttribute(const IXMLDOMNodePtr& node, const _bstr_t& name, _bstr_t& out)
{
    CString text;
    GetNodeAttribute2(node, vyxxml_nodes::Text(name), text);
    out = _bstr_t(text);
}

void VyxXml::GetNodeAttribute2(const IXMLDOMNodePtr& node, const wchar_t* name, CString& out)
{
    out.Empty();
    if (!node)
        return;
    const IXMLDOMElementPtr element(node);
    if (!element) {
        LogError(E_FAIL, L"the node holds no attributes", L"GetNodeAttribute", L"VyxXml::GetNodeAttribute", __LINE__);
        return;
    }
    try {
        out = element->getAttribute(vyxxml_nodes::Text(name));
    } catch (const _com_error& error) {
        LogComError(error, L"GetNodeAttribute", L"VyxXml::GetNodeAttribute", __LINE__);
    }
}

void VyxXml::SetNodeAttribute(const IXMLDOMNodePtr& node, const _bstr_t& name, const _bstr_t& value)
{
    SetNodeAttribute2(node, vyxxml_nodes::Text(name), vyxxml_nodes::Text(value));
}

void VyxXml::SetNodeAttribute2(const IXMLDOMNodePtr& node, const wchar_t* name, const wchar_t* value)
{
    IXMLDOMElementPtr element(node);
    if (!element) {
        LogError(E_POINTER, L"the node holds no attributes", L"SetNodeAttribute", L"VyxXml::SetNodeAttribute",
                 __LINE__);
        return;
    }
    try {
        element->setAttribute(vyxxml_nodes::Text(name), vyxxml_nodes::Text(value));
    } catch (const _com_error& error) {
        LogComError(error, L"SetNodeAttribute", L"VyxXml::SetNodeAttribute", __LINE__);
    }
}

void VyxXml::GetChildNodeAttribute(const IXMLDOMNodePtr& node, const _bstr_t& path, const _bstr_t& attribute,
                                   _bstr_t& out, long index)
{
    CString text;
    GetChildNodeAttribute2(node, vyxxml_nodes::Text(path), vyxxml_nodes::Text(attribute), text, index);
    out = _bstr_t(text);
}

void VyxXml::GetChildNodeAttribute2(const IXMLDOMNodePtr& node, const wchar_t* path, const wchar_t* attribute,
                                    CString& out, long index)
{
    IXMLDOMNodePtr found = GetChildNode2(node, path, index);
    GetNodeAttribute2(found, attribute, out);
    SafeRelease(found);
}

void VyxXml::SetChildNodeAttribute(const IXMLDOMNodePtr& node, const _bstr_t& path, const _bstr_t& attribute,
                                   const _bstr_t& value, long index)
{
    SetChildNodeAttribute2(node, vyxxml_nodes::Text(path), vyxxml_nodes::Text(attribute), vyxxml_nodes::Text(value),
                           index);
}

void VyxXml::SetChildNodeAttribute2(const IXMLDOMNodePtr& node, const wchar_t* path, const wchar_t* attribute,
                                    const wchar_t* value, long index)
{
    IXMLDOMNodePtr found = GetChildNode2(node, path, index);
    if (!found)
        found = AddChildNode2(node, path, L"", index);
    if (found)
        SetNodeAttribute2(found, attribute, value);
    SafeRelease(found);
}
