// The user's own image-set presets, and the display-set presets the user stores in the viewer
// configuration; the display sets a modality's units can show.
#include "viewer/viewmodel/VParamLayout.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/xmlhelpers/XmlNodeWalk.h"
#include "viewer/toolbox/VFUManager.h"

#include <algorithm>
#include <memory>

namespace vparamlayoutuserpresets {

IXSettingManager* SettingsOf() { return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager); }

// The stored item of that preset name, compared as an attribute: a name is never made into XPath.
IXMLDOMNodePtr ItemNamed(IXMLDOMNodePtr sequence, const CString& name)
{
    IXMLDOMNodePtr found;
    ForEachSelectedNode(sequence, L"./Item", [&](IXMLDOMNodePtr item) {
        if (!found && GetAttributeText(item, L"Preset_Layout") == name)
            found = item;
    });
    return found;
}

void AppendCells(IXMLDOMNodePtr item, const _DSPRESETINFO& preset)
{
    for (size_t k = 0; k < preset.Cells.size(); ++k) {
        const RECT& cell = preset.Cells[k];
        if (cell.right - cell.left < 1 || cell.bottom - cell.top < 1)
            continue;
        CString index;
        index.Format(L"%d", static_cast<int>(k));
        IXMLDOMNodePtr child = AppendChildElement(item, L"Preset_Item", CString(), 2, L"Index", index.GetString());
        CString ratio;
        ratio.Format(L"%d,%d,%d,%d", static_cast<int>(cell.left), static_cast<int>(cell.top), static_cast<int>(cell.right),
                     static_cast<int>(cell.bottom));
        AppendChildElement(child, L"Preset_Ratio", ratio, 0);
        AppendChildElement(child, L"Preset_FUName", k < preset.CellFUNames.size() ? preset.CellFUNames[k] : CString(), 0);
    }
}

bool Contains(const CString* names, int count, const CString& name)
{
    for (int i = 0; names != nullptr && i < count; ++i)
        if (names[i].CompareNoCase(name) == 0)
            return true;
    return false;
}

} // namespace vparamlayoutuserpresets

CString CVParamLayout::GetUserISPresetName(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_userISPresets.size() ? m_userISPresets[static_cast<size_t>(index)].Name
                                                                            : CString();
}

int CVParamLayout::FindUserISPreset(const CString& name) const
{
    for (size_t i = 0; i < m_userISPresets.size(); ++i)
        if (m_userISPresets[i].Name.CompareNoCase(name) == 0)
            return static_cast<int>(i);
    return -1;
}

std::pair<int, int> CVParamLayout::GetUserISPresetXY(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_userISPresets.size())
        return {1, 1};
    return {m_userISPresets[static_cast<size_t>(index)].Rows, m_userISPresets[static_cast<size_t>(index)].Columns};
}

std::pair<int, int> CVParamLayout::GetUserISPresetCellXY(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_userISPresets.size())
        return {1, 1};
    return {m_userISPresets[static_cast<size_t>(index)].CellRows, m_userISPresets[static_cast<size_t>(index)].CellColumns};
}

void CVParamLayout::AddUserISPreset(const _ISPRESETINFO& preset)
{
    if (FindUserISPreset(preset.Name) < 0)
        m_userISPresets.push_back(preset);
}

void CVParamLayout::UpdateUserISPreset(const _ISPRESETINFO& preset)
{
    const int at = FindUserISPreset(preset.Name);
    if (at >= 0)
        m_userISPresets[static_cast<size_t>(at)] = preset;
}

void CVParamLayout::ReplaceUserISPreset(const CString& old, const _ISPRESETINFO& preset)
{
    const int at = FindUserISPreset(old);
    if (at < 0)
        m_userISPresets.push_back(preset);
    else
        m_userISPresets[static_cast<size_t>(at)] = preset;
}

void CVParamLayout::RemoveUserISPreset(const CString& name)
{
    const int at = FindUserISPreset(name);
    if (at >= 0)
        m_userISPresets.erase(m_userISPresets.begin() + at);
}

_DSPRESETINFO CVParamLayout::GetDSPresetForModality(int index, const CString& modality) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_dsPresets.size())
        return _DSPRESETINFO();
    _DSPRESETINFO copy = m_dsPresets[static_cast<size_t>(index)];
    auto* units = GetViewerObject<CVFUManager>(corbant::kViewerFUManager);
    int startUpCount = 0;
    int modalityCount = 0;
    const std::unique_ptr<CString[]> startUp(units != nullptr ? units->GetStartUpFUNames(startUpCount) : nullptr);
    const std::unique_ptr<CString[]> ofModality(units != nullptr ? units->GetFUNamesByModality(modality, modalityCount) : nullptr);
    for (const CString& name : copy.CellFUNames) {
        const bool accepted = name.IsEmpty() || vparamlayoutuserpresets::Contains(startUp.get(), startUpCount, name) ||
                              vparamlayoutuserpresets::Contains(ofModality.get(), modalityCount, name) ||
                              units == nullptr || units->HasFUGroup(name) == 0;
        if (!accepted)
            return _DSPRESETINFO();
    }
    return copy;
}

int CVParamLayout::SaveDSPreset(const _DSPRESETINFO& preset)
{
    IXSettingManager* settings = vparamlayoutuserpresets::SettingsOf();
    if (settings == nullptr)
        return -1;
    IXMLDOMNodePtr layout = settings->GetSettingNode(L"//General/Layout_Setting");
    if (!layout) {
        IXMLDOMNodePtr general = settings->GetSettingNode(L"//General");
        layout = general ? AppendChildElement(general, L"Layout_Setting", CString(), 0) : CreateXMLDocument(L"Layout_Setting", FALSE);
        settings->SetSettingNode(L"General", L"Layout_Setting", layout);
    }
    IXMLDOMNodePtr sequence = SelectSingleNode(layout, L"DS_Preset_Sequence");
    if (!sequence)
        sequence = AppendChildElement(layout, L"DS_Preset_Sequence", CString(), 0);
    IXMLDOMNodePtr item = vparamlayoutuserpresets::ItemNamed(sequence, preset.Name);
    int result = -1;
    if (item) {
        for (size_t i = 0; i < m_dsPresets.size(); ++i)
            if (m_dsPresets[i].Name.CompareNoCase(preset.Name) == 0) {
                m_dsPresets[i] = preset;
                result = static_cast<int>(i);
                break;
            }
        // Stored but gone from the table (deleted under another letter case): it comes back.
        if (result < 0) {
            result = static_cast<int>(m_dsPresets.size());
            m_dsPresets.push_back(preset);
        }
        RemoveChildElements(item);
    } else {
        result = static_cast<int>(m_dsPresets.size());
        m_dsPresets.push_back(preset);
        CString index;
        index.Format(L"%d", result);
        item = AppendChildElement(sequence, L"Item", CString(), 4, L"Index", index.GetString(), L"Preset_Layout", preset.Name.GetString());
    }
    vparamlayoutuserpresets::AppendCells(item, preset);
    settings->SetSettingNode(L"Layout_Setting", L"DS_Preset_Sequence", sequence);
    return result;
}

void CVParamLayout::DeleteDSPreset(const CString& name)
{
    const auto stored = std::find_if(m_dsPresets.begin(), m_dsPresets.end(),
                                     [&](const _DSPRESETINFO& preset) { return preset.Name.CompareNoCase(name) == 0; });
    const bool removed = stored != m_dsPresets.end();
    if (removed)
        m_dsPresets.erase(stored);
    IXSettingManager* settings = vparamlayoutuserpresets::SettingsOf();
    IXMLDOMNodePtr layout = settings != nullptr ? settings->GetSettingNode(L"//General/Layout_Setting") : IXMLDOMNodePtr();
    IXMLDOMNodePtr sequence = layout ? SelectSingleNode(layout, L"DS_Preset_Sequence") : IXMLDOMNodePtr();
    IXMLDOMNodePtr item = sequence ? vparamlayoutuserpresets::ItemNamed(sequence, name) : IXMLDOMNodePtr();
    if (!item)
        return;
    RemoveNode(item);
    if (removed)
        settings->SetSettingNode(L"Layout_Setting", L"DS_Preset_Sequence", sequence);
}
