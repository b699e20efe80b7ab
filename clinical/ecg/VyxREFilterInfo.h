// The filter settings a recording was made under ("Filter"): cut-offs as written and two flags.
#pragma once

#include "ecg/DraskenExport.h"

#include "base/Bstr.h"
#include "xml/XMLDOMNode.h"

class VyxXml;

class DRASKEN_EXPORT VyxREFilterInfo {
public:
    VyxREFilterInfo() = default;
    VyxREFilterInfo(const VyxREFilterInfo& other) = default;
    VyxREFilterInfo& operator=(const VyxREFilterInfo& other) = default;
    virtual ~VyxREFilterInfo();

    void Clear();
    int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& node);
    int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& node) const;

    _bstr_t HighPass;
    _bstr_t LowPass;
    _bstr_t AC;
    int bMuscle = 0;
    int bBaseline = 0;
};
