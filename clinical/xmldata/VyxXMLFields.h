// Field access shared by the record readers and writers of this library (not exported).
#pragma once

#include "utility/VyxXml.h"

#include "base/Bstr.h"
#include "base/CString.h"

namespace vyxxmlfields {

inline CString Str(const _bstr_t& text)
{
    const wchar_t* p = text;
    return p ? CString(p) : CString();
}

inline int IsBlank(const _bstr_t& text) { return text.length() == 0 ? 1 : 0; }

// Whether a reader or writer may touch the element: the wrapper open and the element there.
inline int CanUse(VyxXml& xml, const IXMLDOMNodePtr& element) { return xml.IsOpened() && element ? 1 : 0; }

inline void ReadText(VyxXml& xml, const IXMLDOMNodePtr& element, const wchar_t* child, _bstr_t& field)
{
    CString text;
    xml.GetChildNodeText2(element, child, text, 0);
    field = _bstr_t(text);
}

inline void WriteText(VyxXml& xml, const IXMLDOMNodePtr& element, const wchar_t* child, const _bstr_t& field)
{
    xml.SetChildNodeText2(element, child, Str(field), 0);
}

inline void ReadAttribute(VyxXml& xml, const IXMLDOMNodePtr& element, const wchar_t* child, const wchar_t* name,
                          _bstr_t& field)
{
    CString text;
    xml.GetChildNodeAttribute2(element, child, name, text, 0);
    field = _bstr_t(text);
}

inline void WriteAttribute(VyxXml& xml, const IXMLDOMNodePtr& element, const wchar_t* child, const wchar_t* name,
                           const _bstr_t& field)
{
    xml.SetChildNodeAttribute2(element, child, name, Str(field), 0);
}

// The first child of that name, or null without logging the missing position.
inline IXMLDOMNodePtr FindChild(VyxXml& xml, const IXMLDOMNodePtr& element, const wchar_t* child)
{
    return xml.GetNodeCount2(element, child) > 0 ? xml.GetChildNode2(element, child, 0) : IXMLDOMNodePtr();
}

// The first child of that name, added with an empty text when there is none.
inline IXMLDOMNodePtr FindOrAddChild(VyxXml& xml, const IXMLDOMNodePtr& element, const wchar_t* child)
{
    IXMLDOMNodePtr found = FindChild(xml, element, child);
    return found ? found : xml.AddChildNode2(element, child, L"", 0);
}

}  // namespace vyxxmlfields
