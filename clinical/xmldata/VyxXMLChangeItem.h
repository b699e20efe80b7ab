// One change of a modification: the element (and attribute) it touched with the value before
// and after, encoded by the value type.
#pragma once

#include "xmldata/FeyrunExport.h"

#include "base/Bstr.h"
#include "xml/XMLDOMNode.h"

class VyxXml;
class VyxXMLName;
class VyxXMLStatement;

enum VYXXML_VTYPE : int {
    VYXXML_VTYPE_NONE = -1,
    VYXXML_VTYPE_STRING = 0,
    VYXXML_VTYPE_NAME = 1,
    VYXXML_VTYPE_STATEMENT = 2,
};

class FEYRUN_EXPORT VyxXMLChangeItem {
public:
    VyxXMLChangeItem() = default;
    VyxXMLChangeItem(const VyxXMLChangeItem& other) = default;
    VyxXMLChangeItem& operator=(const VyxXMLChangeItem& other) = default;
    virtual ~VyxXMLChangeItem();

    void Clear();
    void SetValue(int valueType, const _bstr_t& newValue);
    void SetValueName(const VyxXMLName& name);
    void SetValueStatement(const VyxXMLStatement& list);
    int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element);
    // 0 for a value type outside the three known ones, after Code, Node and Attribute.
    int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const;

    // Names are Full, Family, Given, Middle, Prefix, Suffix joined by "^".
    static void EncodeXMLName(const VyxXMLName& name, _bstr_t& out);
    static void DecodeXMLName(const _bstr_t& text, VyxXMLName& name);
    // Statements joined by "^"; empty pieces are dropped when decoding.
    static void EncodeXMLStatement(const VyxXMLStatement& list, _bstr_t& out);
    static void DecodeXMLStatement(const _bstr_t& text, VyxXMLStatement& list);

    _bstr_t Code;
    _bstr_t Node;
    _bstr_t Attribute;
    int ValueType = VYXXML_VTYPE_NONE;
    _bstr_t OldValue;
    _bstr_t NewValue;
};
