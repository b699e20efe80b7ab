// The identity of a clinical document ("DocumentInfo"); value codes 1 to 7.
#pragma once

#include "xmldata/FeyrunExport.h"

#include "base/Bstr.h"
#include "xml/XMLDOMNode.h"

class VyxXml;

class FEYRUN_EXPORT VyxXMLDocumentInfo {
public:
    virtual ~VyxXMLDocumentInfo();
    void Clear();
    // Fills out and returns 1 for a known code; otherwise returns 0 and leaves out as it was.
    int GetValue(unsigned code, _bstr_t& out) const;
    // The index is ignored, since a code has one value here; the result is that of GetValue.
    int GetValueEx(unsigned code, int index, _bstr_t& out) const;
    int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element);
    int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const;

    _bstr_t ID;
    _bstr_t Type;
    _bstr_t Version;
    _bstr_t Author;
    _bstr_t Application;
    _bstr_t InstitutionName;
    _bstr_t MatchingUID;
};
