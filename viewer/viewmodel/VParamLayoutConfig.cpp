// The layout parameter's presets as the viewer configuration stores them.
#include "viewer/viewmodel/VParamLayout.h"

#include "api/host/XmlHelpers.h"

#include <cwchar>

int CVParamLayout::AddDSPreset(const _DSPRESETINFO& preset)
{
    for (const _DSPRESETINFO& stored : m_dsPresets)
        if (stored.Name.CompareNoCase(preset.Name) == 0)
            return -1;
    m_dsPresets.push_back(preset);
    return static_cast<int>(m_dsPresets.size()) - 1;
}

namespace vparamlayoutconfig {

// The names of the built-in grids whose first and last characters read as "%d X %d" of the
// name itself, each followed by "|".
CString DefaultSelection(const std::vector<_ISPRESETINFO>& presets)
{
    CString text;
    for (const _ISPRESETINFO& preset : presets) {
        const CString& name = preset.Name;
        if (name.IsEmpty())
            continue;
        CString grid;
        grid.Format(L"%d X %d", static_cast<int>(std::wcstol(name.Left(1).GetString(), nullptr, 10)),
                    static_cast<int>(std::wcstol(name.Right(1).GetString(), nullptr, 10)));
        if (grid == name)
            text += name + L"|";
    }
    return text;
}

IXMLDOMNodePtr EnsureChild(IXMLDOMNodePtr parent, const wchar_t* name, const CString& text, int& changed)
{
    IXMLDOMNodePtr child = SelectSingleNode(parent, name);
    if (!child) {
        child = AppendChildElement(parent, name, text, 0);
        changed = 1;
    }
    return child;
}

} // namespace vparamlayoutconfig

int CVParamLayout::LoadISPresets(IXMLDOMNodePtr node)
{
    if (!node)
        return 0;
    using vparamlayoutconfig::EnsureChild;
    int changed = 0;
    EnsureChild(node, L"User_Define_Preset", CString(), changed);
    IXMLDOMNodePtr selected = EnsureChild(node, L"Selected_preset", CString(), changed);
    if (selected) {
        EnsureChild(selected, L"Default", vparamlayoutconfig::DefaultSelection(m_isPresets), changed);
        EnsureChild(selected, L"UserDefine", CString(), changed);
    }
    ReadISPresetSequence(node);
    return changed;
}
