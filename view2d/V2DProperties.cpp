#include "view2d/V2DProperties.h"

#include "api/host/XmlHelpers.h"

#include <cwchar>

namespace v2dproperties {

struct Setting {
    const wchar_t* group;
    const wchar_t* key;
    UINT id;
    int groupDefault;
    int keyDefault;
};

constexpr UINT kPageMiddle = 10140;
constexpr UINT kPageLast = 10141;
constexpr UINT kSyncAll = 12122;
constexpr UINT kSyncAllChanged = 12037;
constexpr UINT kGlassSize = 12027;
constexpr UINT kZoomOffset = 12028;
constexpr UINT kIgnorePadding = 10138;
constexpr UINT kWindowingHorizontal = 10205;

// Each group in the order it is written. The two page lists and the zoom offset are kept apart.
constexpr Setting kSettings[] = {
    {L"display", L"windowing", 10100, 1, 1},
    {L"display", L"zoom", 10101, 1, 1},
    {L"display", L"scalebar", 10102, 1, 1},
    {L"display", L"overlay", 10103, 1, 1},
    {L"display", L"annotation", 10104, 1, 1},
    {L"display", L"demographic", 10105, 1, 1},
    {L"display", L"display_page_mid", kPageMiddle, 0, 0},
    {L"display", L"display_page_last", kPageLast, 0, 0},
    {L"display", L"scroll", 10112, 1, 1},
    {L"display", L"scroll_level", 10116, 0, 0},
    {L"display", L"wheel_scroll_level", 10119, 2, 2},
    {L"display", L"scroll_zoom_rate", 10117, 2, 2},
    {L"display", L"scroll_pan_mode", 10130, 0, 0},
    {L"display", L"autoscroll_mode", 10115, 1, 1},
    {L"display", L"autoscroll", 10114, 1, 1},
    {L"display", L"cine_speed", 10201, 20, 20},
    {L"display", L"cineplay_mode", 10118, 0, 0},
    {L"display", L"sync_all", kSyncAll, 1, 1},
    {L"display", L"click_or_wheel_sync", 12125, 0, 0},
    {L"display", L"use_dot_line", 12130, 0, 0},
    {L"display", L"lock_sync_other_exam", 12131, 0, 0},
    {L"display", L"pageindicator", 10131, 0, 0},
    {L"display", L"ignore_padding_value", kIgnorePadding, 1, 1},
    {L"rbutton", L"rbutton_mode", 10200, 2, 1},
    {L"rbutton", L"rbutton_windowing_vertical", 10206, 1, 1},
    {L"rbutton", L"rbutton_windowing_horizontal", kWindowingHorizontal, 3, 2},
    {L"rbutton", L"rbutton_opposite_pan_zoom", 10208, 0, 0},
    {L"lrbutton", L"lrbutton_mode", 10240, 0, 0},
    {L"reset", L"windowing", 10300, 1, 1},
    {L"reset", L"area", 10301, 1, 1},
    {L"reset", L"annotation", 10302, 1, 1},
    {L"reset", L"filter", 10303, 1, 1},
    {L"option", L"smart_zoom", 10202, 1, 1},
    {L"option", L"outline_width", 10203, 2, 3},
    {L"option", L"fit_shutter", 10128, 0, 0},
    {L"option", L"voi", 10129, 0, 0},
    {L"option", L"glass_size", kGlassSize, 200, 200},
    {L"option", L"zoom_offset", kZoomOffset, 0, 0},
    {L"option", L"outline_color", 10204, 65535, 65535},
    {L"option", L"cross_outline_color", 10207, 255, 255},
    {L"save_option", L"confirm_dlg", 10127, 1, 1},
    {L"save_option", L"windowing", 10121, 1, 1},
    {L"save_option", L"calibration", 10122, 1, 1},
    {L"save_option", L"ordinal", 10123, 1, 1},
    {L"save_option", L"annotation_shutter", 10124, 1, 1},
    {L"save_option", L"rotation_flip", 10125, 1, 1},
    {L"save_option", L"inverse", 10126, 1, 1},
    {L"capture_option", L"windowing", 10133, 1, 1},
    {L"capture_option", L"annotation", 10136, 1, 1},
    {L"capture_option", L"scale_bar", 10135, 1, 1},
    {L"capture_option", L"zoom", 10134, 1, 1},
    {L"capture_option", L"demographic", 10137, 1, 1},
};

constexpr const wchar_t* kGroups[] = {L"display", L"rbutton", L"lrbutton", L"reset",
                                      L"option", L"save_option", L"capture_option"};

bool IsKeptApart(UINT id)
{
    return id == kPageMiddle || id == kPageLast || id == kZoomOffset;
}

bool SameGroup(const Setting& setting, const wchar_t* group)
{
    return std::wcscmp(setting.group, group) == 0;
}

// A decimal integer; 0 for text that is no number.
int ToInt(const CString& text)
{
    return static_cast<int>(std::wcstol(static_cast<LPCWSTR>(text), nullptr, 10));
}

double ToDouble(const CString& text)
{
    double value = 0.0;
    return std::swscanf(static_cast<LPCWSTR>(text), L"%lf", &value) == 1 ? value : 0.0;
}

// The key's text and whether it has one (a missing element and an empty text alike).
bool KeyText(IXMLDOMNodePtr group, const wchar_t* key, CString& text)
{
    IXMLDOMNodePtr node = SelectSingleNode(group, key);
    if (!node)
        return false;
    text = GetNodeText(node);
    return !text.IsEmpty();
}

CString FormatInt(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

CString FormatDouble(double value)
{
    CString text;
    text.Format(L"%lf", value);
    return text;
}

} // namespace v2dproperties

CV2DProperties::CV2DProperties() : CVProperties(L"_2D")
{
    for (const auto& setting : v2dproperties::kSettings)
        if (!v2dproperties::IsKeptApart(setting.id))
            m_values[setting.id] = setting.groupDefault;
    m_values[v2dproperties::kWindowingHorizontal] = 2;
}

CV2DProperties::~CV2DProperties() = default;

void CV2DProperties::SetGroupDefaults(const wchar_t* group)
{
    for (const auto& setting : v2dproperties::kSettings)
        if (v2dproperties::SameGroup(setting, group) && !v2dproperties::IsKeptApart(setting.id))
            m_values[setting.id] = setting.groupDefault;
    if (std::wcscmp(group, L"display") == 0) {
        m_pageMiddle.Empty();
        m_pageLast.Empty();
        // The CD-burning property file may say otherwise once it is read.
        m_values[v2dproperties::kIgnorePadding] = 1;
    } else if (std::wcscmp(group, L"option") == 0) {
        m_zoomOffset = 2.0;
    }
}

void CV2DProperties::SetIgnorePadding(int value)
{
    m_values[v2dproperties::kIgnorePadding] = value;
}

int CV2DProperties::InitDefaultProperties()
{
    CVProperties::InitDefaultProperties();
    for (const wchar_t* group : v2dproperties::kGroups)
        SetGroupDefaults(group);
    LoadBurnProperty();
    SetDefaultLists();
    return 2;
}

void CV2DProperties::ReadGroup(IXMLDOMNodePtr section, const wchar_t* group)
{
    IXMLDOMNodePtr node = SelectSingleNode(section, group);
    if (!node) {
        SetGroupDefaults(group);
        return;
    }
    for (const auto& setting : v2dproperties::kSettings) {
        if (!v2dproperties::SameGroup(setting, group) || v2dproperties::IsKeptApart(setting.id) ||
            setting.id == v2dproperties::kGlassSize)
            continue;
        CString text;
        m_values[setting.id] = v2dproperties::KeyText(node, setting.key, text) ? v2dproperties::ToInt(text)
                                                                                : setting.keyDefault;
    }
}

void CV2DProperties::ReadDisplay(IXMLDOMNodePtr section)
{
    IXMLDOMNodePtr display = SelectSingleNode(section, L"display");
    if (!display) {
        SetGroupDefaults(L"display");
        SetGroupDefaults(L"capture_option");
        LoadBurnProperty();
        return;
    }
    ReadGroup(section, L"display");
    CString text;
    m_pageMiddle = v2dproperties::KeyText(display, L"display_page_mid", text) ? text : CString();
    m_pageLast = v2dproperties::KeyText(display, L"display_page_last", text) ? text : CString();
    m_syncAllMark = m_values[v2dproperties::kSyncAll];
    ReadGroup(section, L"capture_option");
}

// The magnifying glass's two values keep what they hold when missing, and the element is
// added to the section handed in.
void CV2DProperties::ReadOption(IXMLDOMNodePtr section)
{
    ReadGroup(section, L"option");
    IXMLDOMNodePtr option = SelectSingleNode(section, L"option");
    if (!option)
        return;
    CString text;
    if (v2dproperties::KeyText(option, L"glass_size", text))
        m_values[v2dproperties::kGlassSize] = v2dproperties::ToInt(text);
    else if (!SelectSingleNode(option, L"glass_size"))
        AppendChildElement(option, L"glass_size", v2dproperties::FormatInt(m_values[v2dproperties::kGlassSize]), 0);
    if (v2dproperties::KeyText(option, L"zoom_offset", text))
        m_zoomOffset = v2dproperties::ToDouble(text);
    else if (!SelectSingleNode(option, L"zoom_offset"))
        AppendChildElement(option, L"zoom_offset", v2dproperties::FormatDouble(m_zoomOffset), 0);
}

int CV2DProperties::ReceivePropertyXML(IXMLDOMNodePtr node)
{
    CVProperties::ReceivePropertyXML(node);
    if (!node)
        return InitDefaultProperties();
    ReadDisplay(node);
    ReadGroup(node, L"rbutton");
    ReadGroup(node, L"lrbutton");
    ReadGroup(node, L"reset");
    ReadOption(node);
    ReadLists(node);
    ReadGroup(node, L"save_option");
    ReadIntensityTable();
    return 2;
}

void CV2DProperties::WriteGroup(IXMLDOMNodePtr section, const wchar_t* group)
{
    IXMLDOMNodePtr node = AppendChildElement(section, group, CString(), 0);
    for (const auto& setting : v2dproperties::kSettings) {
        if (!v2dproperties::SameGroup(setting, group))
            continue;
        CString text;
        if (setting.id == v2dproperties::kPageMiddle)
            text = m_pageMiddle;
        else if (setting.id == v2dproperties::kPageLast)
            text = m_pageLast;
        else if (setting.id == v2dproperties::kZoomOffset)
            text = v2dproperties::FormatDouble(m_zoomOffset);
        else
            text = v2dproperties::FormatInt(m_values[setting.id]);
        AppendChildElement(node, setting.key, text, 0);
    }
}

int CV2DProperties::WritePropertyXML(IXMLDOMNodePtr node)
{
    CVProperties::WritePropertyXML(node);
    if (!node)
        return 0;
    for (const wchar_t* group : v2dproperties::kGroups)
        WriteGroup(node, group);
    // The lists go with the section: a rewritten section would otherwise lose them.
    WriteLists(node);
    m_syncAllMark = m_values[v2dproperties::kSyncAll];
    return 2;
}

int CV2DProperties::SetProperty(UINT id, void* in, void* extra)
{
    if (SetListProperty(id, in, extra) == 2)
        return 2;
    const int base = CVProperties::SetProperty(id, in, extra);
    if (base == 2 || in == nullptr || id == v2dproperties::kSyncAllChanged)
        return base;
    if (id == v2dproperties::kPageMiddle || id == v2dproperties::kPageLast) {
        (id == v2dproperties::kPageMiddle ? m_pageMiddle : m_pageLast) = *static_cast<const CString*>(in);
        return 2;
    }
    if (id == v2dproperties::kZoomOffset) {
        m_zoomOffset = *static_cast<const double*>(in);
        return 2;
    }
    const auto it = m_values.find(id);
    if (it == m_values.end())
        return base;
    it->second = *static_cast<const int*>(in);
    return 2;
}

int CV2DProperties::GetProperty(UINT id, void* out, void* in)
{
    if (GetListProperty(id, out, in) == 2)
        return 2;
    const int base = CVProperties::GetProperty(id, out, in);
    if (base == 2 || out == nullptr)
        return base;
    if (id == v2dproperties::kSyncAllChanged) {
        *static_cast<int*>(out) = m_values[v2dproperties::kSyncAll] != m_syncAllMark ? 1 : 0;
        return 2;
    }
    if (id == v2dproperties::kPageMiddle || id == v2dproperties::kPageLast) {
        *static_cast<CString*>(out) = id == v2dproperties::kPageMiddle ? m_pageMiddle : m_pageLast;
        return 2;
    }
    if (id == v2dproperties::kZoomOffset) {
        *static_cast<double*>(out) = m_zoomOffset;
        return 2;
    }
    const auto it = m_values.find(id);
    if (it == m_values.end())
        return base;
    *static_cast<int*>(out) = it->second;
    return 2;
}
