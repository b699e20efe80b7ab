// The user's settings of the 2D view, kept in the section "_2D" of the viewer configuration:
// overlay items, scrolling, cine, synchronisation, mouse buttons, reset, save and capture
// options, outline and magnifying glass. Read and changed by numeric property id.
#pragma once

#include "api/config/VProperties.h"

#include <map>

class CV2DProperties : public CVProperties {
public:
    CV2DProperties();
    ~CV2DProperties() override;

    int InitDefaultProperties() override;
    int ReceivePropertyXML(IXMLDOMNodePtr node) override;
    int WritePropertyXML(IXMLDOMNodePtr node) override;
    // Integers by pointer to int; 10140 and 10141 by CString; 12028 by double.
    int SetProperty(UINT id, void* in, void* extra) override;
    int GetProperty(UINT id, void* out, void* in) override;
    void SetFUName(CString name) override { m_fuName = name; }
    CString GetFUName() override { return m_fuName; }

private:
    void SetGroupDefaults(const wchar_t* group);
    void ReadGroup(IXMLDOMNodePtr section, const wchar_t* group);
    void ReadDisplay(IXMLDOMNodePtr section);
    void ReadOption(IXMLDOMNodePtr section);
    void WriteGroup(IXMLDOMNodePtr section, const wchar_t* group);

    std::map<UINT, int> m_values;
    CString m_pageMiddle;
    CString m_pageLast;
    double m_zoomOffset = 2.0;
    int m_syncAllMark = 1;
};
