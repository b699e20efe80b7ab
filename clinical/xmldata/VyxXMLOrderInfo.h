// The order behind a clinical document ("OrderInfo"); value codes 201 to 207.
#pragma once

#include "xmldata/FeyrunExport.h"
#include "xmldata/VyxXMLName.h"

#include "base/Bstr.h"
#include "xml/XMLDOMNode.h"

class VyxXml;

// The fields are public and can be set directly. GetValue, GetValueEx and WriteToXML are const and
// leave them alone, while ReadFromXML and Clear are not const.
class FEYRUN_EXPORT VyxXMLOrderInfo {
public:
    virtual ~VyxXMLOrderInfo();
    void Clear();
    int GetValue(unsigned code, _bstr_t& out) const;
    int GetValueEx(unsigned code, int index, _bstr_t& out) const;
    int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element);
    int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const;

    _bstr_t ID;
    _bstr_t Date;
    _bstr_t Time;
    _bstr_t Department;
    _bstr_t RoomNumber;
    // The author is a structured name with its own type, unlike the plain text fields around it.
    VyxXMLName AuthorName;
    _bstr_t Comment;
};
