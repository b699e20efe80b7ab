// The tool configuration a hanging protocol carries: its preset names and, per monitor, where
// the toolbar and the thumbnail bar stand, which toolbar shows and whether the bars show.
#include "api/config/VGUIControllerManager.h"

#include "api/config/VToolboxDataManager.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "api/xmlhelpers/XmlNodeWalk.h"

#include <climits>
#include <cwchar>

namespace {

constexpr wchar_t kToolConfigurations[] = L"Tool_Configurations";

// One per-monitor value: its attribute, default, and the manager's accessors.
struct ToolMonitorValue {
    const wchar_t* attribute;
    // Used on reading only, when the attribute is missing or empty.
    int fallback;
    int (CVToolboxDataManager::*get)(int);
    // Takes the value first and the monitor index second.
    void (CVToolboxDataManager::*set)(int, int);
};

// MakeToolboxXML writes from this table and ReadToolMonitors reads from it, so a row added here is
// both stored and loaded. Changing an attribute name makes values stored under the old one read as
// the default.
const ToolMonitorValue kToolMonitorValues[] = {
    {L"Toolbar_Position", 0, &CVToolboxDataManager::GetToolboxPos, &CVToolboxDataManager::SetToolboxPos},
    {L"Toolbar_Type", 1, &CVToolboxDataManager::GetToolboxType, &CVToolboxDataManager::SetToolboxType},
    {L"Toolbar_Visible", 5, &CVToolboxDataManager::GetToolboxVisible, &CVToolboxDataManager::SetToolboxVisible},
    {L"Thumbnail_Position", 0, &CVToolboxDataManager::GetTNPos, &CVToolboxDataManager::SetTNPos},
    {L"Thumbnail_VISIBLE", 5, &CVToolboxDataManager::GetTNVisible, &CVToolboxDataManager::SetTNVisible},
    {L"Thumbnail_Mode", 0, &CVToolboxDataManager::IsTNModeImage, &CVToolboxDataManager::SetTNMode},
};

// Leading blanks and a sign allowed, reading stops at the first other character; no digits
// give 0. Values past the int range are clamped.
int ToolMonitorNumber(const CString& text)
{
    // Where long has 64 bits, the clamp keeps the cast from altering a large number: "3000000000"
    // becomes INT_MAX. Where it has 32 bits, wcstol already stops at the limits.
    const long value = std::wcstol(text.GetString(), nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

CString ToolMonitorText(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

IXMLDOMNodePtr ToolConfigurationsOf(IXMLDOMNodePtr protocol)
{
    // Null when the protocol has no arrangement of its own; UpdateXML then creates the element,
    // and DownLoadXML falls back to the modules' defaults.
    return SelectSingleNode(protocol, kToolConfigurations);
}

void ReadToolMonitors(CVToolboxDataManager& data, IXMLDOMNodePtr sequence)
{
    // Counts each child element whatever its name, so the position in the sequence alone decides
    // which monitor gets the values.
    int monitor = 0;
    // The Index attribute is not read: monitors are taken in document order.
    ForEachSelectedNode(sequence, L"*", [&](IXMLDOMNodePtr element) {
        for (const ToolMonitorValue& v : kToolMonitorValues) {
            CString text;
            // Missing and empty text both take the default, but text without digits counts as
            // given: Toolbar_Visible="" gives 5, while "x" gives 0.
            const bool given = GetAttribute(element, v.attribute, text) && !text.IsEmpty();
            (data.*v.set)(given ? ToolMonitorNumber(text) : v.fallback, monitor);
        }
        ++monitor;
    });
}

} // namespace

// Appends a new General_Information without looking for an old one, so the parent must have none:
// UpdateXML empties the element first, and DownLoadXML passes one it has just created.
int CVGUIControllerManager::MakeToolboxXML(CVToolboxDataManager* data, IXMLDOMNodePtr parent)
{
    if (data == nullptr || !parent)
        return 0;
    IXMLDOMNodePtr general = AppendChildElement(parent, L"General_Information", CString(), 0);
    IXMLDOMNodePtr sequence = general ? AppendChildElement(general, L"Monitor_Sequence", CString(), 0) : nullptr;
    if (!sequence)
        return 0;
    // The thumbnail count sets the number of monitors for the toolbar values as well.
    for (int m = 0; m < data->GetTNCount(); ++m) {
        IXMLDOMNodePtr monitor = AppendChildElement(sequence, L"Monitor", CString(), 0);
        if (!monitor)
            continue;
        SetAttribute(monitor, L"Index", ToolMonitorText(m));
        for (const ToolMonitorValue& v : kToolMonitorValues)
            SetAttribute(monitor, v.attribute, ToolMonitorText((data->*v.get)(m)));
    }
    return 1;
}

int CVGUIControllerManager::UpdateXML(CVToolboxDataManager* data, IXMLDOMNodePtr protocol)
{
    if (data == nullptr || !protocol)
        return 0;
    // An existing element is emptied and reused, so that a second update replaces the layout and
    // does not add another. The preset names on the protocol element are not touched.
    IXMLDOMNodePtr configurations = ToolConfigurationsOf(protocol);
    if (configurations)
        RemoveChildElements(configurations);
    else
        configurations = AppendChildElement(protocol, kToolConfigurations, CString(), 0);
    if (!configurations)
        return 0;
    return MakeToolboxXML(data, configurations) ? 1 : 0;
}

int CVGUIControllerManager::DownLoadXML(CVToolboxDataManager* data, IXMLDOMNodePtr protocol)
{
    if (data == nullptr || !protocol)
        return 0;
    // Clears what an earlier protocol left in the manager. It follows the argument check, so a
    // null protocol leaves the manager's data as it was.
    data->ResetToolboxDataAndToolProperty();
    IXMLDOMNodePtr configurations = ToolConfigurationsOf(protocol);
    // Without an element the modules fill the manager, and the result is written to the protocol,
    // so the next load finds an arrangement there. If the modules brought neither toolboxes nor
    // monitors, control goes on below with the element just written: its Monitor_Sequence is
    // empty, so only the presets are loaded.
    if (!configurations) {
        MakeToolboxData(data);
        configurations = AppendChildElement(protocol, kToolConfigurations, CString(), 0);
        if (!configurations || !MakeToolboxXML(data, configurations))
            return 0;
        // The modules' defaults brought their own per-monitor layout.
        if (data->GetToolBoxCount() > 0 || data->GetTNCount() > 0)
            return 1;
    }
    IXMLDOMNodePtr general = SelectSingleNode(configurations, L"General_Information");
    IXMLDOMNodePtr sequence = general ? SelectSingleNode(general, L"Monitor_Sequence") : nullptr;
    if (!sequence)
        return 0;
    CString simple, advanced;
    // A missing attribute leaves the name empty; the last argument of GetToolbarPreset then lets
    // the type's default preset stand in. Its result is not checked, so a missing preset does not
    // fail the load.
    GetAttribute(protocol, L"Simple", simple);
    GetAttribute(protocol, L"Advanced", advanced);
    GetToolbarPreset(data, simple, 1, 1);
    GetToolbarPreset(data, advanced, 2, 1);
    ReadToolMonitors(*data, sequence);
    return 1;
}
