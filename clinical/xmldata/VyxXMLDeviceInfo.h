// The device that recorded a study ("DeviceInfo").
#pragma once

#include "xmldata/FeyrunExport.h"

#include "base/Bstr.h"
#include "xml/XMLDOMNode.h"

class VyxXml;

class FEYRUN_EXPORT VyxXMLDeviceInfo {
public:
    virtual ~VyxXMLDeviceInfo();
    void Clear();
    // Returns 1 once the five children are handled, 0 for an unusable element or a COM error; it
    // does not call Clear first.
    int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element);
    int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const;

    _bstr_t Vendor;
    _bstr_t Model;
    _bstr_t Modality;
    _bstr_t Code;
    _bstr_t SerialNo;
};
