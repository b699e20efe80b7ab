/*
 * Holds the state that scout lines are drawn from: the followed data unit, its current image, the
 * frame chosen on each monitor, the synchronised positions and the user's options. The image and
 * monitor setters store first and then call Notify, so a listener that reads back finds the new
 * value; they notify only while m_nScoutMode is nonzero. A forced change of unit goes through
 * DropCurrentDataUnit and then SetSourceUnit, because SetSourceUnit ignores a unit it already
 * follows. An attached navigator dialog is fed whether or not the scout mode is on. LoadSettings
 * fills the options from the settings XML, and SetSetting writes a changed one back.
 */
#include "viewer/viewmodel/VScoutManager.h"

#include "viewer/workflow/VDlgSetSpineLabel.h"
#include "viewer/workflow/VDlgSimpleView.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/StandInJournal.h"
#include "api/framework/ZeltoTrace.h"
#include "base/CodePage.h"
#include "api/framework/VParamIDGen.h"
#include "api/config/VStateVariablesManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSettingManager.h"
#include "api/host/LayoutQueryIds.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/viewmodel/ScoutNoticeIds.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

namespace vscoutmanager {

constexpr const wchar_t* kScoutSettingPath = L"//viewer_config/General/Scout_Setting";

// A setting's text as a decimal integer; text that is no number reads as 0.
int SettingNumber(const CString& text)
{
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.GetString(), &end, 10);
    // The parse stops at the first character that is no digit, so "12px" gives 12, while "px"
    // leaves end at the start of the text and gives 0.
    return end != text.GetString() && value >= INT32_MIN && value <= INT32_MAX ? static_cast<int>(value) : 0;
}

CString Decimal(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

} // namespace vscoutmanager

CVScoutManager::CVScoutManager() = default;

CVScoutManager::~CVScoutManager()
{
    ClearScoutInfo();
    m_currentOPT.RemoveAll();
}

// The parameter is one of the scout_notices ids; GenID joins it to "BASIC" to form the key the
// listeners know. Without a state-variable manager the notice is dropped silently.
void CVScoutManager::Notify(unsigned int parameter)
{
    if (auto* states = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager)) {
        std::uint64_t id = CVParamIDGen::GenID(L"BASIC", parameter);
        states->SetParam(2, &id, nullptr);
    }
}

// Forgets the unit, its planes and its monitor, but leaves m_nFirstImageIndex and
// m_currentInstance as they were until FollowUnit reads them again. Nobody is notified, so the
// caller has to follow a unit or send the notice itself.
void CVScoutManager::DropCurrentDataUnit()
{
    m_pCurrentDataUnit = nullptr;
    m_currentOPT.RemoveAll();
    m_nCurrentMonitorIndex = -1;
}

void CVScoutManager::ResetCurrentDataUnit()
{
    DropCurrentDataUnit();
}

CVDataUnit* CVScoutManager::GetSourceImage(int* firstImageIndex)
{
    if (firstImageIndex != nullptr)
        *firstImageIndex = m_nFirstImageIndex;
    return m_pCurrentDataUnit;
}

int CVScoutManager::SetScoutSync(int value)
{
    m_nScoutSync = value;
    return 2;
}

// Attaches the dialog, or detaches the present one when given null. The pointer is not owned, so a
// dialog must be detached before it is destroyed.
int CVScoutManager::SetNavigatorDialog(CVDlgSimpleView* dialog)
{
    m_pNavigator = dialog;
    if (dialog != nullptr) {
        // Both flags have to be set before SetSourceUnit runs: it returns at once while
        // m_nScoutActive is 0, and Announce feeds the dialog only while it is attached. The drop
        // makes even the unit followed so far count as new, so that the new dialog receives it.
        m_nScoutActive = 1;
        m_nNavigatorAttached = 1;
        DropCurrentDataUnit();
        CVDataUnit* unit = nullptr;
        if (auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager)) {
            layout->GetValue(corbant::kQueryHoveredDataUnit, &unit, nullptr);
            // The dialog opens under the pointer, which then rests on no monitor: the active
            // monitor's unit (the pane the preview was asked from) is the one read.
            if (unit == nullptr) {
                layout->GetValue(corbant::kQueryActiveDataUnitValue, &unit, nullptr);
                // The query's hold on the active monitor's lock is closed at once, as elsewhere.
                if (unit != nullptr)
                    layout->DoCommand(corbant::kLayoutVirtualMonitorValue, nullptr, nullptr, nullptr);
            }
        }
        SetSourceUnit(unit);
    } else {
        // The manager stays active after a detach if the scout mode still needs it; otherwise
        // SetSourceUnit becomes a no-op.
        m_nNavigatorAttached = 0;
        if (m_nScoutMode == 0)
            m_nScoutActive = 0;
    }
    return 2;
}

int CVScoutManager::SetLocalizerPoint(CVPoint3D<double> point, CString key1, CString key2)
{
    m_localizerPoint = point;
    m_strLocalizerKey1 = key1;
    m_strLocalizerKey2 = key2;
    return 2;
}

// Returns 1 and fills the point only if it was stored under a matching first key; on 0 the
// caller's point is left untouched.
int CVScoutManager::GetLocalizerPoint(CVPoint3D<double>* out, CString key1, CString key2)
{
    if (out == nullptr || key1 != m_strLocalizerKey1)
        return 0;
    auto* profile = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    // The second key matters only when the profile compares frames of reference. It must then be
    // present on both sides and equal, so two missing keys do not count as a match.
    if (profile != nullptr && profile->IsFrameOfReferenceCompared() != 0 &&
        (key2.IsEmpty() || m_strLocalizerKey2.IsEmpty() || key2 != m_strLocalizerKey2))
        return 0;
    *out = m_localizerPoint;
    return 1;
}

void CVScoutManager::SetColonSyncPosition(const _COLON_SYNC_POSITION* position)
{
    if (position != nullptr)
        m_colonPosition = *position;
}

_COLON_SYNC_POSITION* CVScoutManager::GetColonSyncPosition(_COLON_SYNC_POSITION* out)
{
    if (out != nullptr)
        *out = m_colonPosition;
    return out;
}

void CVScoutManager::SetMPRSyncPosition(const _MPR_SYNC_POSITION* position)
{
    if (position != nullptr)
        m_mprPosition = *position;
}

_MPR_SYNC_POSITION* CVScoutManager::GetMPRSyncPosition(_MPR_SYNC_POSITION* out)
{
    if (out != nullptr)
        *out = m_mprPosition;
    return out;
}

// Returns 1 when the image or frame really changed, even if no notice was sent, and 0 for null or
// a repeat. The navigator is fed in either mode.
int CVScoutManager::SetSourceSelection(const _SCOUT_CURRENT_INSTANCE* instance, int notify)
{
    if (instance == nullptr || (instance->sopInstanceUID == m_currentInstance.sopInstanceUID &&
                                instance->frameNo == m_currentInstance.frameNo))
        return 0;
    m_currentInstance = *instance;
    if (m_nScoutMode != 0 && notify != 0)
        Notify(scout_notices::kScoutCurrentInstanceChanged);
    FeedNavigatorCurrent();
    return 1;
}

void CVScoutManager::GetSourceSelection(_SCOUT_CURRENT_INSTANCE* out)
{
    if (out != nullptr)
        *out = m_currentInstance;
}

int CVScoutManager::SetSourceImage(int firstImageIndex, const CString& sopInstanceUID, int frameNo)
{
    // The index alone decides whether anything changed: a call with the same index but another UID
    // or frame is ignored.
    if (firstImageIndex == m_nFirstImageIndex)
        return 2;
    m_nFirstImageIndex = firstImageIndex;
    m_currentInstance = _SCOUT_CURRENT_INSTANCE{sopInstanceUID, frameNo};
    // This creates the monitor's entry if there is none, which SetMonitorSelection relies on,
    // since it updates existing entries only.
    m_frameSelections[m_nCurrentMonitorIndex] =
        _VM_SCOUT_FRAME_SEL_INFO{m_nCurrentMonitorIndex, sopInstanceUID, frameNo};
    if (m_nScoutMode != 0)
        Notify(scout_notices::kScoutCurrentImageChanged);
    FeedNavigatorCurrent();
    return 2;
}

void CVScoutManager::SetMonitorSelection(const _VM_SCOUT_FRAME_SEL_INFO* selection, int notify)
{
    if (selection == nullptr)
        return;
    const auto found = m_frameSelections.find(selection->monitorIndex);
    if (found == m_frameSelections.end())
        return;
    found->second = *selection;
    if (m_nScoutMode != 0 && notify != 0) {
        // GetNotifyingMonitor returns this index while the notice is being delivered, so a
        // listener can tell which monitor changed; outside the call it is -1.
        m_nChangedMonitorIndex = selection->monitorIndex;
        Notify(scout_notices::kScoutMonitorFrameSelected);
        m_nChangedMonitorIndex = -1;
    }
}

int CVScoutManager::GetMonitorSelection(int monitorIndex, _VM_SCOUT_FRAME_SEL_INFO* out)
{
    const auto found = m_frameSelections.find(monitorIndex);
    if (found == m_frameSelections.end() || out == nullptr)
        return 0;
    *out = found->second;
    return 1;
}

void CVScoutManager::SetSpineLabelProperties(_ANNOTATE_PROPERTY_FONT* font, _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    // Font and box are applied together or not at all.
    if (font != nullptr && box != nullptr)
        m_spineLabels.SetSpineLabelProperties(*font, *box);
}

void CVScoutManager::RemoveStudyScouts(CString studyUID)
{
    std::erase_if(m_scoutInfos, [&studyUID](const auto& set) { return set->studyUID == studyUID; });
}

// The member is one of this object's option fields and the key is its attribute name in the
// settings XML. The new value is in place before the unit is followed again, so views that redraw
// on the notice already read it.
int CVScoutManager::SetSetting(int& member, int value, const wchar_t* key)
{
    member = value;
    // Saved before the drop, which clears the pointer. Without the drop, SetSourceUnit would see
    // the same unit and return without telling the views.
    CVDataUnit* const followed = m_pCurrentDataUnit;
    DropCurrentDataUnit();
    CVDataUnit* unit = nullptr;
    if (auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager))
        layout->GetValue(corbant::kQueryHoveredDataUnit, &unit, nullptr);
    // The monitor toolbar's boxes are clicked away from every pane, where no monitor is hovered:
    // the lines then follow the unit they followed, drawn again with the new setting.
    SetSourceUnit(unit != nullptr ? unit : followed);
    WriteScoutSetting(key, value);
    return 2;
}

void CVScoutManager::WriteScoutSetting(const wchar_t* key, int value)
{
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    IXMLDOMNodePtr node =
        settings != nullptr ? settings->GetSettingNode(vscoutmanager::kScoutSettingPath) : IXMLDOMNodePtr();
    if (!node)
        return;
    if (IXMLDOMNodePtr properties = SelectSingleNode(node, L"Properties"))
        SetAttribute(properties, key, vscoutmanager::Decimal(value));
    // The node goes back to the manager after the attribute is set, since the change was made on
    // the node and not through the manager.
    settings->SetSettingNode(L"General", L"Scout_Setting", node);
}

void CVScoutManager::LoadSettings()
{
    using namespace vscoutmanager;
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    m_spineLabels.LoadSpineLabelSettings(settings != nullptr ? settings->GetSettingNode(L"//viewer_config")
                                                             : IXMLDOMNodePtr());
    if (settings == nullptr)
        return;
    // Set when a node or attribute had to be filled in, so that a complete configuration is read
    // without being written back.
    bool changed = false;
    IXMLDOMNodePtr node = settings->GetSettingNode(kScoutSettingPath);
    if (!node) {
        node = CreateXMLDocument(L"Scout_Setting", FALSE);
        changed = true;
    }
    if (!node)
        return;
    IXMLDOMNodePtr properties = SelectSingleNode(node, L"Properties");
    if (!properties) {
        properties = AppendChildElement(node, L"Properties", CString(), 0);
        changed = true;
    }
    // Ties each attribute name to the field it loads. The fields still hold their initial values
    // here, and these serve as the defaults.
    const struct {
        const wchar_t* key;
        int* value;
    } entries[] = {{L"auto_sync", &m_nAutoSync},
                   {L"scout_line", &m_nScoutLine},
                   {L"all_lines", &m_nAllLines},
                   {L"focus_image", &m_nFocusImage}};
    for (const auto& entry : entries) {
        CString text;
        // An empty attribute counts as missing: the field keeps its default and that default is
        // written out. With no auto_sync, for example, m_nAutoSync stays 1 and "1" is stored.
        if (!properties || !GetAttribute(properties, entry.key, text) || text.IsEmpty()) {
            if (properties)
                SetAttribute(properties, entry.key, Decimal(*entry.value));
            changed = true;
        } else {
            *entry.value = SettingNumber(text);
        }
    }
    if (!changed)
        return;
    settings->SetSettingNode(L"General", L"Scout_Setting", node);
    settings->SaveSetting();
}

void CVScoutManager::SetReferenceData(CVDataUnit* unit)
{
    NoteStandInCall(unit != nullptr ? "CVScoutManager::SetReferenceData" : "CVScoutManager::SetReferenceData -");
}

void CVScoutManager::SetActiveSeries(CString studyUID, CString seriesKey)
{
    ZeltoTraceEx(L"CVScoutManager::SetActiveSeries %s %s\n", studyUID.GetString(), seriesKey.GetString());
    NoteStandInCall("CVScoutManager::SetActiveSeries " + base::ToNarrow(studyUID.str(), CP_UTF8) + " " +
                    base::ToNarrow(seriesKey.str(), CP_UTF8));
}

void CVScoutManager::SetNavigatorWnd(CWnd* window)
{
    SetPreviewWnd(window);
    // Any window can be the preview, but only a CVDlgSimpleView becomes the navigator. Passing the
    // dialog already attached does nothing more, which avoids dropping and reading the unit again.
    // A null window clears the preview pointer and leaves the navigator attached.
    if (auto* dialog = dynamic_cast<CVDlgSimpleView*>(window); dialog != nullptr && dialog != m_pNavigator)
        SetNavigatorDialog(dialog);
}
