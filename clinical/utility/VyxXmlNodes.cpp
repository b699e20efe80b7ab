// The node operations of the XML document that find and read: the document node and its
// children by position, nodes selected by a query below the document or a node, counts,
// and the name, text, markup and attributes of a node.
#include "utility/VyxXml.h"

#include "utility/VyxXmlText.h"

#include "common/VyxGF.h"
#include "common/VyxResult.h"

using vyxxml_text::Text;

IXMLDOMNodePtr VyxXml::PickFromList(const IXMLDOMNodeListPtr& list, long index)
{
    if (!list)
        return nullptr;
    // Signed: a negative index is the DOM's to refuse, without an entry.
    if (list->Getlength() > index)
        return list->Getitem(index);
    SetLog_Warning(Vyx_LOGCAT_APP, VyxResult::GetResultString(-102), L"Order is not valid", 0);
    return nullptr;
}

IXMLDOMNodePtr VyxXml::GetRootNode()
{
    if (!CheckOpened())
        return nullptr;
    if (!m_pDoc) {
        LogError(E_POINTER, VyxGF::FormatMsg(static_cast<DWORD>(E_POINTER), nullptr), L"QueryInterface",
                 L"VyxXml::GetRootNode", __LINE__);
        return nullptr;
    }
    return IXMLDOMNodePtr(m_pDoc);
}

IXMLDOMNodePtr VyxXml::GetNode(long index)
{
    if (!CheckOpened())
        return nullptr;
    try {
        const IXMLDOMNodePtr root = GetRootNode();
        return root ? PickFromList(root->GetchildNodes(), index) : nullptr;
    } catch (const _com_error& error) {
        LogComError(error, L"GetNode", L"VyxXml::GetNode", __LINE__);
        return nullptr;
    }
}

IXMLDOMNodePtr VyxXml::FindNode(const CString& query, long index)
{
    if (!CheckOpened())
        return nullptr;
    try {
        return PickFromList(m_pDoc->selectNodes(query), index);
    } catch (const _com_error& error) {
        LogComError(error, L"GetNode", L"VyxXml::GetNode", __LINE__);
        return nullptr;
    }
}

IXMLDOMNodePtr VyxXml::GetNode(const _bstr_t& query, long index) { return FindNode(Text(query), index); }

IXMLDOMNodePtr VyxXml::GetNode2(const wchar_t* query, long index) { return FindNode(Text(query), index); }

IXMLDOMNodePtr VyxXml::GetChildNode(const IXMLDOMNodePtr& node, long index)
{
    if (!node)
        return GetNode(index);
    if (!CheckOpened())
        return nullptr;
    try {
        return PickFromList(node->GetchildNodes(), index);
    } catch (const _com_error& error) {
        LogComError(error, L"GetChildNode", L"VyxXml::GetChildNode", __LINE__);
        return nullptr;
    }
}

IXMLDOMNodePtr VyxXml::FindChildNode(const IXMLDOMNodePtr& node, const CString& query, long index)
{
    if (!node)
        return FindNode(query, index);
    if (!CheckOpened())
        return nullptr;
    try {
        return PickFromList(node->selectNodes(query), index);
    } catch (const _com_error& error) {
        LogComError(error, L"GetChildNode", L"VyxXml::GetChildNode", __LINE__);
        return nullptr;
    }
}

IXMLDOMNodePtr VyxXml::GetChildNode(const IXMLDOMNodePtr& node, const _bstr_t& query, long index)
{
    return FindChildNode(node, Text(query), index);
}

IXMLDOMNodePtr VyxXml::GetChildNode2(const IXMLDOMNodePtr& node, const wchar_t* query, long index)
{
    return FindChildNode(node, Text(query), index);
}

IXMLDOMNodePtr VyxXml::GetParentNode(const IXMLDOMNodePtr& node)
{
    if (!CheckOpened() || !node)
        return nullptr;
    return node->GetparentNode();
}

int VyxXml::GetChildCount(const IXMLDOMNodePtr& node)
{
    if (!CheckOpened())
        return 0;
    try {
        return static_cast<int>(node->GetchildNodes()->Getlength());
    } catch (const _com_error& error) {
        LogComError(error, L"GetChildCount", L"VyxXml::GetChildCount", __LINE__);
        return -1;
    }
}

int VyxXml::CountNodes(const IXMLDOMNodePtr& node, const CString& query)
{
    if (!CheckOpened())
        return node ? 0 : -1;
    try {
        const IXMLDOMNodePtr from = node ? node : IXMLDOMNodePtr(m_pDoc);
        const IXMLDOMNodeListPtr list = from->selectNodes(query);
        return list ? static_cast<int>(list->Getlength()) : 0;
    } catch (const _com_error& error) {
        LogComError(error, L"GetNodeCount", L"VyxXml::GetNodeCount", __LINE__);
        return -1;
    }
}

int VyxXml::GetNodeCount(const _bstr_t& query) { return CountNodes(nullptr, Text(query)); }

int VyxXml::GetNodeCount2(const wchar_t* query) { return CountNodes(nullptr, Text(query)); }

int VyxXml::GetNodeCount(const IXMLDOMNodePtr& node, const _bstr_t& query) { return CountNodes(node, Text(query)); }

int VyxXml::GetNodeCount2(const IXMLDOMNodePtr& node, const wchar_t* query) { return CountNodes(node, Text(query)); }

int VyxXml::IsHasChildren(const IXMLDOMNodePtr& node)
{
    if (!CheckOpened() || !node)
        return 0;
    return node->hasChildNodes();
}

void VyxXml::GetNodeName(const IXMLDOMNodePtr& node, _bstr_t& out) { out = _bstr_t(node ? node->GetnodeName() : CString()); }

void VyxXml::GetNodeName2(const IXMLDOMNodePtr& node, CString& out) { out = node ? node->GetnodeName() : CString(); }

void VyxXml::GetNodeText(const IXMLDOMNodePtr& node, _bstr_t& out) { out = _bstr_t(node ? node->Gettext() : CString()); }

void VyxXml::GetNodeText2(const IXMLDOMNodePtr& node, CString& out) { out = node ? node->Gettext() : CString(); }

void VyxXml::GetNodeXML(const IXMLDOMNodePtr& node, _bstr_t& out) { out = _bstr_t(node ? node->Getxml() : CString()); }

void VyxXml::GetNodeXML2(const IXMLDOMNodePtr& node, CString& out) { out = node ? node->Getxml() : CString(); }

int VyxXml::ReadAttribute(const IXMLDOMNodePtr& node, const CString& name, CString& out)
{
    try {
        const IXMLDOMElementPtr element(node);
        if (!element)
            throw _com_error(E_FAIL, L"The node holds no attributes.");
        const IXMLDOMAttributePtr attribute = element->getAttributeNode(name);
        out = attribute ? attribute->Getvalue() : CString();
        return 1;
    } catch (const _com_error& error) {
        LogComError(error, L"GetNodeAttribute", L"VyxXml::GetNodeAttribute", __LINE__);
        return 0;
    }
}

void VyxXml::GetNodeAttribute(const IXMLDOMNodePtr& node, const _bstr_t& name, _bstr_t& out)
{
    CString text;
    if (!node)
        out = _bstr_t(L"");
    else if (ReadAttribute(node, Text(name), text))
        out = _bstr_t(text);
}

void VyxXml::GetNodeAttribute2(const IXMLDOMNodePtr& node, const wchar_t* name, CString& out)
{
    out.Empty();
    if (node && !ReadAttribute(node, Text(name), out))
        out.Empty();
}

// Found and read in one call: the found node goes with the temporary, only the text stays.
void VyxXml::GetNodeXML(const _bstr_t& query, _bstr_t& out, long index) { GetNodeXML(GetNode(query, index), out); }

void VyxXml::GetNodeXML2(const wchar_t* query, CString& out, long index) { GetNodeXML2(GetNode2(query, index), out); }

void VyxXml::GetNodeText(const _bstr_t& query, _bstr_t& out, long index) { GetNodeText(GetNode(query, index), out); }

void VyxXml::GetNodeText2(const wchar_t* query, CString& out, long index) { GetNodeText2(GetNode2(query, index), out); }

void VyxXml::GetNodeAttribute(const _bstr_t& query, const _bstr_t& name, _bstr_t& out, long index)
{
    GetNodeAttribute(GetNode(query, index), name, out);
}

void VyxXml::GetNodeAttribute2(const wchar_t* query, const wchar_t* name, CString& out, long index)
{
    GetNodeAttribute2(GetNode2(query, index), name, out);
}

void VyxXml::GetChildNodeXML(const IXMLDOMNodePtr& node, const _bstr_t& query, _bstr_t& out, long index)
{
    GetNodeXML(GetChildNode(node, query, index), out);
}

void VyxXml::GetChildNodeXML2(const IXMLDOMNodePtr& node, const wchar_t* query, CString& out, long index)
{
    GetNodeXML2(GetChildNode2(node, query, index), out);
}

void VyxXml::GetChildNodeText(const IXMLDOMNodePtr& node, const _bstr_t& query, _bstr_t& out, long index)
{
    GetNodeText(GetChildNode(node, query, index), out);
}

void VyxXml::GetChildNodeText2(const IXMLDOMNodePtr& node, const wchar_t* query, CString& out, long index)
{
    GetNodeText2(GetChildNode2(node, query, index), out);
}

void VyxXml::GetChildNodeAttribute(const IXMLDOMNodePtr& node, const _bstr_t& query, const _bstr_t& attribute,
                                   _bstr_t& out, long index)
{
    GetNodeAttribute(GetChildNode(node, query, index), attribute, out);
}

void VyxXml::GetChildNodeAttribute2(const IXMLDOMNodePtr& node, const wchar_t* query, const wchar_t* attribute,
                                    CString& out, long index)
{
    GetNodeAttribute2(GetChildNode2(node, query, index), attribute, out);
}
