// The layout parameter's presets as the viewer configuration stores them.
#include "viewer/viewmodel/VParamLayout.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"

#include <cwchar>
#include <tuple>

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

namespace vparamlayoutconfig {

// "3 X 4" as 3 and 4; a part that is no positive whole number reads as 1.
std::pair<int, int> ReadGrid(const CString& text)
{
    const int cross = text.Find(L'X') >= 0 ? text.Find(L'X') : text.Find(L'x');
    const auto whole = [](CString part) {
        part.Trim();
        const long value = part.IsEmpty() || part.SpanIncluding(L"0123456789") != part ? 0 : std::wcstol(part.GetString(), nullptr, 10);
        return value > 0 && value <= 1000 ? static_cast<int>(value) : 1;
    };
    if (cross < 0)
        return {1, 1};
    return {whole(text.Left(cross)), whole(text.Mid(cross + 1))};
}

// "l,t,r,b"; false without three commas.
bool ReadCell(const CString& text, RECT& cell)
{
    int at[3];
    int from = 0;
    for (int& comma : at) {
        comma = text.Find(L',', from);
        if (comma < 0)
            return false;
        from = comma + 1;
    }
    const auto number = [&](int start, int end) {
        return static_cast<int>(std::wcstol(text.Mid(start, end < 0 ? text.GetLength() : end - start).GetString(), nullptr, 10));
    };
    cell = RECT{number(0, at[0]), number(at[0] + 1, at[1]), number(at[1] + 1, at[2]), number(at[2] + 1, -1)};
    return true;
}

_ISPRESETINFO ReadUserPreset(IXMLDOMNodePtr node)
{
    _ISPRESETINFO preset;
    preset.Name = GetAttributeText(node, L"Preset_Layout");
    std::tie(preset.Rows, preset.Columns) = ReadGrid(GetAttributeText(node, L"Preset_XY"));
    std::tie(preset.CellRows, preset.CellColumns) = ReadGrid(GetAttributeText(node, L"Cell_XY"));
    IXMLDOMNodeListPtr ratios = SelectNodes(node, L"Preset_Ratio");
    while (IXMLDOMNodePtr ratio = ratios ? ratios->nextNode() : IXMLDOMNodePtr()) {
        RECT cell{};
        if (ReadCell(GetNodeText(ratio), cell) && cell.right - cell.left > 0 && cell.bottom - cell.top > 0)
            preset.Cells.push_back(cell);
    }
    return preset;
}

CString Joined(const std::vector<CString>& names)
{
    CString text;
    for (const CString& name : names)
        text += name + L"|";
    return text;
}

void Split(const CString& text, std::vector<CString>& names)
{
    names.clear();
    int from = 0;
    while (from < text.GetLength()) {
        const int bar = text.Find(L'|', from);
        names.push_back(bar < 0 ? text.Mid(from) : text.Mid(from, bar - from));
        if (bar < 0)
            break;
        from = bar + 1;
    }
}

IXSettingManager* Settings() { return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager); }

} // namespace vparamlayoutconfig

int CVParamLayout::LoadISPresets(IXMLDOMNodePtr node)
{
    if (!node)
        return 0;
    using vparamlayoutconfig::EnsureChild;
    m_userISPresets.clear();
    m_selectedPresets.clear();
    m_selectedUserPresets.clear();
    int changed = 0;
    IXMLDOMNodePtr users = EnsureChild(node, L"User_Define_Preset", CString(), changed);
    IXMLDOMNodeListPtr presets = users ? SelectNodes(users, L"Presets") : IXMLDOMNodeListPtr();
    while (IXMLDOMNodePtr each = presets ? presets->nextNode() : IXMLDOMNodePtr()) {
        _ISPRESETINFO preset = vparamlayoutconfig::ReadUserPreset(each);
        if (!preset.Name.IsEmpty())
            m_userISPresets.push_back(std::move(preset));
    }
    IXMLDOMNodePtr selected = EnsureChild(node, L"Selected_preset", CString(), changed);
    if (selected) {
        IXMLDOMNodePtr builtIn = EnsureChild(selected, L"Default", vparamlayoutconfig::DefaultSelection(m_isPresets), changed);
        IXMLDOMNodePtr own = EnsureChild(selected, L"UserDefine", CString(), changed);
        SetSelectedPresets(GetNodeText(builtIn));
        SetSelectedUserPresets(GetNodeText(own));
    }
    return changed;
}

void CVParamLayout::LoadISPresetsFromConfig()
{
    IXSettingManager* settings = vparamlayoutconfig::Settings();
    IXMLDOMNodePtr layout = settings != nullptr ? settings->GetSettingNode(L"//General/Layout_Setting") : IXMLDOMNodePtr();
    if (IXMLDOMNodePtr sequence = layout ? SelectSingleNode(layout, L"IS_Preset_Sequence") : IXMLDOMNodePtr())
        LoadISPresets(sequence);
}

int CVParamLayout::SaveISPresets() const
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"IS_Preset_Sequence", FALSE);
    IXMLDOMNodePtr users = AppendChildElement(root, L"User_Define_Preset", CString(), 0);
    if (!users)
        return 0;
    for (const _ISPRESETINFO& preset : m_userISPresets) {
        if (preset.Name.IsEmpty())
            continue;
        CString grid;
        grid.Format(L"%d X %d", preset.Rows, preset.Columns);
        CString cellGrid;
        cellGrid.Format(L"%d X %d", preset.CellRows, preset.CellColumns);
        IXMLDOMNodePtr item = AppendChildElement(users, L"Presets", CString(), 6, L"Preset_Layout", preset.Name.GetString(),
                                                 L"Preset_XY", grid.GetString(), L"Cell_XY", cellGrid.GetString());
        for (const RECT& cell : preset.Cells) {
            CString text;
            text.Format(L"%d,%d,%d,%d", static_cast<int>(cell.left), static_cast<int>(cell.top), static_cast<int>(cell.right),
                        static_cast<int>(cell.bottom));
            AppendChildElement(item, L"Preset_Ratio", text, 0);
        }
    }
    IXMLDOMNodePtr selected = AppendChildElement(root, L"Selected_preset", CString(), 0);
    AppendChildElement(selected, L"Default", vparamlayoutconfig::Joined(m_selectedPresets), 0);
    AppendChildElement(selected, L"UserDefine", vparamlayoutconfig::Joined(m_selectedUserPresets), 0);
    IXSettingManager* settings = vparamlayoutconfig::Settings();
    if (settings == nullptr || settings->SetSettingNode(L"Layout_Setting", L"IS_Preset_Sequence", root) == 0)
        return 0;
    settings->SaveSetting();
    return 1;
}

void CVParamLayout::SetSelectedPresets(const CString& text) { vparamlayoutconfig::Split(text, m_selectedPresets); }

void CVParamLayout::SetSelectedUserPresets(const CString& text) { vparamlayoutconfig::Split(text, m_selectedUserPresets); }

CString CVParamLayout::GetSelectedPreset(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_selectedPresets.size() ? m_selectedPresets[static_cast<size_t>(index)] : CString();
}

CString CVParamLayout::GetSelectedUserPreset(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_selectedUserPresets.size() ? m_selectedUserPresets[static_cast<size_t>(index)]
                                                                                  : CString();
}
