// The user's settings of the 2D view, kept in the section "_2D" of the viewer configuration:
// overlay items, scrolling, cine, synchronisation, mouse buttons, reset, save and capture
// options, outline and magnifying glass. Read and changed by numeric property id.
#pragma once

#include "api/config/VProperties.h"

#include <map>
#include <utility>
#include <vector>

// A named zoom step of the view's menu; zoom is a factor (0.5 shows an image at half size).
struct _ZOOM_TO {
    CString name;
    float zoom = 0.0F;
};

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
    // The layout presets and zoom steps (V2DPropertiesLists.cpp); 2 when the id is theirs.
    void ReadLists(IXMLDOMNodePtr section);
    void SetDefaultLists();
    int GetListProperty(UINT id, void* out, void* in) const;
    int SetListProperty(UINT id, void* in, void* extra);

    std::vector<std::pair<int, int>> m_layoutPresets;
    std::vector<_ZOOM_TO> m_zoomSteps;

    std::map<UINT, int> m_values;
    CString m_pageMiddle;
    CString m_pageLast;
    double m_zoomOffset = 2.0;
    int m_syncAllMark = 1;
};
