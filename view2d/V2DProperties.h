// The user's settings of the 2D view, kept in the section "_2D" of the viewer configuration:
// overlay items, scrolling, cine, synchronisation, mouse buttons, reset, save and capture
// options, outline and magnifying glass. Read and changed by numeric property id.
#pragma once

#include "api/config/VProperties.h"
#include "api/config/ZoomTo.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>


// The mammography intensity of one AE title; -1 (-1.0) where the configuration gives none.
// function: 0 linear, 1 sigmoid, 2 logarithmic, 3 exponential; windowing: 0 normal, 1 harder,
// 2 softer, 3 user.
struct _AETITLE_INTENSITY {
    float curvature = -1.0F;
    int function = -1;
    int windowing = -1;
    int key = -1;
    CString name;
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
    // The lists (V2DPropertiesLists.cpp); 2 when the id is theirs.
    enum class ListKind { Presets, ZoomSteps };
    static ListKind KindOf(UINT id);
    void ReadLists(IXMLDOMNodePtr section);
    void SetDefaultLists();
    void InitDefaultLayoutPreset();
    void InitDefaultCustomZoom();
    // Both lists into the section, replacing what it held of them.
    void WriteLists(IXMLDOMNodePtr section) const;
    void AppendListEntries(IXMLDOMNodePtr list, ListKind kind) const;
    // The list into the stored section (a section is made only with createSection).
    void WriteListBack(ListKind kind, bool createSection);
    // The first equal entry, only together with its stored element.
    void RemoveListEntry(ListKind kind, const void* entry);
    void ClearList(ListKind kind);
    void ReadIntensityTable();
    void LoadBurnProperty();
    void SetIgnorePadding(int value);
    const _AETITLE_INTENSITY* IntensityOfKey(int key) const;
    int GetIntensityProperty(UINT id, void* out, void* in) const;
    int GetListProperty(UINT id, void* out, void* in) const;
    int SetListProperty(UINT id, void* in, void* extra);

    std::vector<std::pair<int, int>> m_layoutPresets;
    std::vector<_ZOOM_TO> m_zoomSteps;
    std::vector<std::unique_ptr<_AETITLE_INTENSITY>> m_intensities;

    std::map<UINT, int> m_values;
    CString m_pageMiddle;
    CString m_pageLast;
    double m_zoomOffset = 2.0;
    int m_syncAllMark = 1;
};
