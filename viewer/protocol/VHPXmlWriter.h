// Writing the stored form of a protocol: child elements with a text or a number, "Item"
// entries with their "Index", and the rectangle text. An element that cannot be made (a text
// that XML cannot carry, a parent that is missing) gives an empty handle and marks the write
// as failed, so that the module reports it.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

class HALVEX_EXPORT CVHPXmlWriter {
public:
    IXMLDOMNodePtr Element(const IXMLDOMNodePtr& parent, const wchar_t* name, const CString& text);
    IXMLDOMNodePtr Element(const IXMLDOMNodePtr& parent, const wchar_t* name, int value);
    // A number plus one, as the stored form counts from 1.
    IXMLDOMNodePtr ElementPlusOne(const IXMLDOMNodePtr& parent, const wchar_t* name, int value);
    IXMLDOMNodePtr Element(const IXMLDOMNodePtr& parent, const wchar_t* name, const CString& text,
                           const wchar_t* attribute, const CString& value);
    // The four selector children: "Selector_Attribute", "_VR", "_Value", "Selector_Value_Number".
    void Selector(const IXMLDOMNodePtr& item, const CString& attribute, const CString& vr, const CString& value, int number);
    // An "Item" whose attribute "Index" holds the key.
    IXMLDOMNodePtr Item(const IXMLDOMNodePtr& parent, int key);
    // "(%.2f,%.2f),(%.2f,%.2f)" of left/100, (100-top)/100, right/100, (100-bottom)/100.
    static CString Rect(int left, int top, int right, int bottom);

    bool IsFailed() const { return m_failed; }
    void Fail() { m_failed = true; }

private:
    IXMLDOMNodePtr Checked(IXMLDOMNodePtr node);

    bool m_failed = false;
};
