// The two editable lists of the 2D settings: the cell-layout presets the layout boxes offer and
// the named zoom steps of the view's menu.
#include "view2d/V2DProperties.h"

#include "xml/XMLDOMElement.h"
#include "xml/XMLDOMNodeList.h"

#include <cwchar>
#include <cwctype>

namespace v2dpropertieslists {

// An attribute's text, its name compared without case; empty when missing.
CString AttributeText(const IXMLDOMNodePtr& node, const wchar_t* name)
{
    IXMLDOMElementPtr element(node);
    if (!element)
        return CString();
    const CString exact = element.getAttribute(name);
    if (!exact.IsEmpty())
        return exact;
    CString lower(name);
    lower.MakeLower();
    CString upper(name);
    upper.MakeUpper();
    const CString low = element.getAttribute(lower);
    return !low.IsEmpty() ? low : element.getAttribute(upper);
}

int LeadingInt(const CString& text)
{
    return static_cast<int>(std::wcstol(static_cast<LPCWSTR>(text), nullptr, 10));
}

float LeadingFloat(const CString& text)
{
    return static_cast<float>(std::wcstod(static_cast<LPCWSTR>(text), nullptr));
}

} // namespace v2dpropertieslists

void CV2DProperties::SetDefaultLists()
{
    m_layoutPresets.clear();
    for (int n : {1, 2, 3, 5, 9})
        m_layoutPresets.emplace_back(n, n);
    m_zoomSteps.clear();
}

void CV2DProperties::ReadLists(IXMLDOMNodePtr section)
{
    namespace lists = v2dpropertieslists;
    IXMLDOMNodePtr presets = SelectSingleNode(section, L"layout_preset_seq");
    if (!presets) {
        for (int n : {1, 2, 3, 5, 9})
            m_layoutPresets.emplace_back(n, n);
    } else {
        IXMLDOMNodeListPtr children = presets.GetchildNodes();
        for (long i = 0; i < children.Getlength(); ++i) {
            IXMLDOMNodePtr child = children.Getitem(i);
            if (!IXMLDOMElementPtr(child))
                continue;
            m_layoutPresets.emplace_back(lists::LeadingInt(lists::AttributeText(child, L"rows")),
                                         lists::LeadingInt(lists::AttributeText(child, L"cols")));
        }
    }
    IXMLDOMNodePtr steps = SelectSingleNode(section, L"custom_zoom_seq");
    if (!steps)
        return;
    IXMLDOMNodeListPtr children = steps.GetchildNodes();
    for (long i = 0; i < children.Getlength(); ++i) {
        IXMLDOMNodePtr child = children.Getitem(i);
        _ZOOM_TO step;
        step.name = lists::AttributeText(child, L"name");
        if (step.name.IsEmpty())
            continue;
        step.zoom = lists::LeadingFloat(lists::AttributeText(child, L"zoom"));
        m_zoomSteps.push_back(step);
    }
}

int CV2DProperties::GetListProperty(UINT id, void* out, void* in) const
{
    if (out == nullptr)
        return 0;
    const int index = in != nullptr ? *static_cast<const int*>(in) : -1;
    switch (id) {
    case 10252:
        *static_cast<int*>(out) = static_cast<int>(m_layoutPresets.size());
        return 2;
    case 10253:
        if (index >= 0 && index < static_cast<int>(m_layoutPresets.size())) {
            static_cast<int*>(out)[0] = m_layoutPresets[static_cast<size_t>(index)].first;
            static_cast<int*>(out)[1] = m_layoutPresets[static_cast<size_t>(index)].second;
        }
        return 2;
    case 12110:
        *static_cast<int*>(out) = static_cast<int>(m_zoomSteps.size());
        return 2;
    case 12111:
        if (index >= 0 && index < static_cast<int>(m_zoomSteps.size()))
            *static_cast<_ZOOM_TO*>(out) = m_zoomSteps[static_cast<size_t>(index)];
        return 2;
    default:
        return 0;
    }
}

int CV2DProperties::SetListProperty(UINT id, void* in, void* extra)
{
    switch (id) {
    case 10250:
        if (in != nullptr)
            m_layoutPresets.emplace_back(static_cast<const int*>(in)[0], static_cast<const int*>(in)[1]);
        return 2;
    case 10254:
        m_layoutPresets.clear();
        return 2;
    case 12112:
        if (in != nullptr)
            m_zoomSteps.push_back(*static_cast<const _ZOOM_TO*>(in));
        return 2;
    case 12114:
        m_zoomSteps.clear();
        return 2;
    default:
        (void)extra;
        return 0;
    }
}
