// A list of statements, stored as repeated "Statement" children of the element handed in.
#pragma once

#include "xmldata/FeyrunExport.h"

#include "base/Bstr.h"
#include "base/StringArray.h"
#include "xml/XMLDOMNode.h"

class VyxXml;

class FEYRUN_EXPORT VyxXMLStatement {
public:
    virtual ~VyxXMLStatement();
    void Clear();
    void AddStatement(const _bstr_t& text);
    // 0 outside the list.
    int GetStatement(int index, _bstr_t& text) const;
    int GetCount() const;
    int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element);
    // Empty statements are not written.
    int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const;

private:
    CStringArray m_arrStatement;
};
