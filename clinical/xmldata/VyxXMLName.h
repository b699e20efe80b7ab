// A person's name element ("Name", "AuthorName") in six parts, each the text of its child.
#pragma once

#include "xmldata/FeyrunExport.h"

#include "base/Bstr.h"
#include "xml/XMLDOMNode.h"

class VyxName;
class VyxXml;

// GetFullName answers any value outside these two with the stored Full.
enum VYX_NAME_STYLE : int {
    VYX_NAME_FAMILY_FIRST = 0,
    VYX_NAME_GIVEN_FIRST = 1,
};

class FEYRUN_EXPORT VyxXMLName {
public:
    VyxXMLName() = default;
    VyxXMLName(const VyxXMLName& other) = default;
    VyxXMLName& operator=(const VyxXMLName& other) = default;
    // Overwrites all six parts, since the address passed on to FromVyxName is never null.
    VyxXMLName& operator=(const VyxName& name);
    virtual ~VyxXMLName();

    void Clear();
    int IsEmpty() const;
    _bstr_t GetFullName(VYX_NAME_STYLE style, int preferFull) const;
    void FromVyxName(const VyxName* name);
    void ToVyxName(VyxName& name) const;

    int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element);
    int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const;

    // Independent of the parts below: changing Family or Given leaves it as it was, and
    // GetFullName with preferFull then still returns the old text.
    _bstr_t Full;
    _bstr_t Family;
    _bstr_t Given;
    _bstr_t Middle;
    _bstr_t Prefix;
    _bstr_t Suffix;
};
