/*
 * Lets the user choose which monitors show the viewer and which one shows the study list, keeping
 * the choice in the Setting_Monitor element. InitOption finds the description stored for the
 * present number of monitors, or makes a default one, and creates a picture and two check boxes
 * for each entry, up to a limit. Clicks pass through OnCommand, which keeps the last shown monitor
 * from being cleared and allows one study list monitor at most. SaveOption writes the controls
 * back by position and announces a restart text when the shown monitors or the taskbar values
 * differ from those read. Pictures and boxes share one index throughout.
 */
#include "viewer/options/VViewOptionSettingMonitor.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "ui/ClientDC.h"
#include "ui/DialogTemplate.h"
#include "ui/SelectedObject.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/options/OptionRecords.h"
#include "viewer/options/VViewOptionSettingMonitorWnd.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CVViewOptionSettingMonitor, CXPropertyPage)

namespace vviewoptionsettingmonitor {

constexpr UINT kPageTheme = 909000022;
constexpr UINT kHintTheme = 912000022;
constexpr UINT kBoxTheme = 901000022;
constexpr UINT kShowText = 1123;
constexpr UINT kWorklistText = 1258;
constexpr wchar_t kSettingPath[] = L"//viewer_config/General/Setting_Monitor";
constexpr DWORD kBoxStyle = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;

using Page = CVViewOptionSettingMonitor;

// Holds only the fixed controls; those for the monitors are created by AddEntry, because their
// number is known only at run time. The static local limits the registration to the first call.
void RegisterTemplate()
{
    static const bool registered = [] {
        CDialogTemplate t(L"Monitors", WS_CHILD | WS_CAPTION | DS_CONTROL, 0, 0, 422, 312, L"Tahoma", 8);
        t.LText(L"To display the viewer through desired monitors check the corresponding boxes.", Page::kHint, 7,
                240, 400, 10);
        t.AutoCheckBox(L"Show the window taskbar.", Page::kTaskbar, 7, 256, 130, 10, WS_TABSTOP);
        t.AutoCheckBox(L"Use display number", Page::kDisplayNumber, 145, 256, 130, 10, WS_TABSTOP);
        t.AutoCheckBox(L" Auto hide viewer", Page::kAutoHide, 283, 256, 130, 10, WS_TABSTOP);
        t.AutoCheckBox(L"Enable merge monitor with taskbar", Page::kMerge, 7, 270, 130, 10, WS_TABSTOP);
        AfxRegisterDialogTemplate(Page::kTemplateId, t);
        return true;
    }();
    (void)registered;
}

IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

// A decimal value; empty or missing gives the fallback.
int NumberOf(IXMLDOMNodePtr node, const wchar_t* name, int fallback)
{
    CString text;
    // A null node also gives the fallback, so the result of a lookup can be passed in untested.
    // Once there is text, the fallback plays no part and LeadingNumber decides.
    if (!node || !GetAttribute(node, name, text) || text.IsEmpty())
        return fallback;
    return optionrecords::LeadingNumber(text);
}

void SetNumber(IXMLDOMNodePtr node, const wchar_t* name, int value)
{
    CString text;
    text.Format(L"%d", value);
    SetAttribute(node, name, text);
}

// A box with no window counts as unchecked, so this may be asked before the controls are attached.
bool Checked(const CButton& box)
{
    return box.GetSafeHwnd() != nullptr && box.GetCheck() == BST_CHECKED;
}

// Unlike Checked, this does not test for a window; the box must be attached or created first.
void SetChecked(CButton& box, bool on)
{
    box.SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

// Gives an empty rectangle when the manager or the monitor is missing.
RECT MonitorRect(IXMonitorManager* monitors, int index)
{
    RECT rect{0, 0, 0, 0};
    if (IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitor(index) : nullptr)
        monitor->GetMonitorRect(&rect);
    return rect;
}

// The position of the first monitor whose display number is the one stored; -1 for none.
int PositionOfNumber(IXMonitorManager* monitors, int number)
{
    const int count = monitors != nullptr ? monitors->GetMonitorCount() : 0;
    for (int i = 0; i < count; ++i) {
        // Serves the trace only; the match below rests on the monitor's number.
        const RECT r = MonitorRect(monitors, i);
        ZeltoTraceEx(L"CVViewOptionSettingMonitor::InitOption() 2(%d, %d, %d, %d, %d)\n", i, r.left, r.top, r.right,
                     r.bottom);
        IXMonitor* monitor = CVViewOptionSettingMonitorWnd::MonitorAtCentre(monitors, i);
        const int shown = monitor != nullptr ? monitor->GetNumber() : -1;
        ZeltoTraceEx(L"CVViewOptionSettingMonitor::InitOption() 2-1(%d, %d)\n", i, shown);
        // The monitor is tested as well as the number, because a missing monitor is given -1 and
        // would otherwise match a search for -1.
        if (monitor != nullptr && shown == number)
            return i;
    }
    return -1;
}

// Selecting "*" takes elements only, so white space and comments in the XML do not shift the
// positions. A null parent gives an empty list.
std::vector<IXMLDOMNodePtr> ChildElements(IXMLDOMNodePtr parent)
{
    std::vector<IXMLDOMNodePtr> children;
    IXMLDOMNodeListPtr list = parent ? SelectNodes(parent, L"*") : IXMLDOMNodeListPtr();
    for (long i = 0; list && i < list->Getlength(); ++i)
        children.push_back(list->Getitem(i));
    return children;
}

// The stored monitor settings; a new, empty element when there are none yet, so that the page
// shows the monitors and OK stores what the user chose.
IXMLDOMNodePtr ReadSetting(IXSettingManager* settings)
{
    if (settings == nullptr)
        return IXMLDOMNodePtr();
    if (IXMLDOMNodePtr setting = settings->GetSettingNode(kSettingPath))
        return setting;
    // The new element is not part of the settings yet; that happens when SaveOption passes it to
    // SetSettingNode.
    return CreateXMLDocument(L"Setting_Monitor", FALSE);
}

// The description of this many monitors when none is stored: as the program runs without one,
// the viewer on every monitor and the study list on the first, by position.
IXMLDOMNodePtr AppendDefaultType(IXMLDOMNodePtr setting, IXMonitorManager* monitors)
{
    // Appends to the element passed in, so the caller's tree holds the new description afterwards.
    // Without monitors, or without a manager, nothing is added and the result is null.
    const int count = monitors != nullptr ? monitors->GetMonitorCount() : 0;
    IXMLDOMNodePtr type = count > 0 ? AppendChildElement(setting, L"Monitor_Type", CString(), 0) : IXMLDOMNodePtr();
    if (!type)
        return IXMLDOMNodePtr();
    // MonitorType searches by this attribute, so it must hold the same number that GetMonitorCount
    // returns.
    SetNumber(type, L"Count", count);
    SetNumber(type, L"UseMonitorIndex", 0);
    SetNumber(type, L"AutoHideViewer", 0);
    for (int k = 0; k < count; ++k) {
        IXMLDOMNodePtr entry = AppendChildElement(type, L"Monitor", CString(), 0);
        IXMonitor* monitor = CVViewOptionSettingMonitorWnd::MonitorAtCentre(monitors, k);
        // Falls back to the position when no monitor is found. With two monitors the entries get
        // Show_Monitor 1 and 1, and Show_Worklist 1 and 0.
        SetNumber(entry, L"DIndex", monitor != nullptr ? monitor->GetNumber() : k);
        SetNumber(entry, L"Show_Monitor", 1);
        SetNumber(entry, L"Show_Worklist", k == 0 ? 1 : 0);
    }
    return type;
}

} // namespace vviewoptionsettingmonitor

// The comma operator registers the template before the base constructor is given its number.
CVViewOptionSettingMonitor::CVViewOptionSettingMonitor()
    : CXPropertyPage((vviewoptionsettingmonitor::RegisterTemplate(), kTemplateId))
{
}

CVViewOptionSettingMonitor::~CVViewOptionSettingMonitor() = default;

// Null for an index out of range, on which ReadByDisplayNumber relies when a number has no
// monitor. The page keeps ownership, and the pointer ends with the next DestroyEntries.
CVViewOptionSettingMonitorWnd* CVViewOptionSettingMonitor::GetPicture(int k) const
{
    return k >= 0 && k < GetPictureCount() ? m_pictures[static_cast<size_t>(k)].get() : nullptr;
}

CEXButton* CVViewOptionSettingMonitor::GetShowBox(int k) const
{
    return k >= 0 && k < static_cast<int>(m_showBoxes.size()) ? m_showBoxes[static_cast<size_t>(k)].get() : nullptr;
}

CEXButton* CVViewOptionSettingMonitor::GetWorklistBox(int k) const
{
    return k >= 0 && k < static_cast<int>(m_worklistBoxes.size()) ? m_worklistBoxes[static_cast<size_t>(k)].get()
                                                                   : nullptr;
}

BOOL CVViewOptionSettingMonitor::OnInitDialog()
{
    namespace m = vviewoptionsettingmonitor;
    CXPropertyPage::OnInitDialog();
    // Pairs each member with its control number by reference, so the loops below work on the
    // page's own buttons.
    const struct {
        CEXButton& box;
        UINT id;
    } fixed[] = {{m_autoHide, kAutoHide}, {m_displayNumber, kDisplayNumber}, {m_taskbar, kTaskbar}, {m_merge, kMerge}};
    // The boxes must be attached before InitOption, which sets their checks.
    for (const auto& f : fixed)
        if (f.box.GetSafeHwnd() == nullptr)
            f.box.SubclassDlgItem(f.id, this);
    CRect rect;
    GetWindowRect(&rect);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()))) {
        SetTheme(resources->GetTheme(m::kPageTheme));
        for (const auto& f : fixed)
            f.box.SetTheme(resources->GetTheme(m::kBoxTheme));
    }
    InitOption();
    CRect client;
    GetClientRect(&client);
    // Comes after InitOption because the controls for the monitors are created there with a mere
    // 10 by 10 rectangle and still have to be placed.
    Layout(client.Width(), client.Height());
    return TRUE;
}

// The settings can hold one description for each number of monitors. With two connected, the
// search is for ./Monitor_Type[@Count='2'], and the choice made for three stays untouched beside
// it.
IXMLDOMNodePtr CVViewOptionSettingMonitor::MonitorType(IXMLDOMNodePtr setting) const
{
    IXMonitorManager* monitors = vviewoptionsettingmonitor::Monitors();
    if (!setting || monitors == nullptr)
        return IXMLDOMNodePtr();
    CString xpath;
    xpath.Format(L"./Monitor_Type[@Count='%d']", monitors->GetMonitorCount());
    return SelectSingleNode(setting, xpath);
}

// Appends to three vectors at once, so it must be called with k = 0, 1, 2 and so on; k then finds
// the picture and both boxes of the same monitor.
void CVViewOptionSettingMonitor::AddEntry(int k)
{
    namespace m = vviewoptionsettingmonitor;
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    auto picture = std::make_unique<CVViewOptionSettingMonitorWnd>(k);
    picture->Create(this, kFirstShowBox + static_cast<UINT>(k));
    // The handler keeps a plain pointer to the page. The page owns the picture, so the picture
    // does not outlive it.
    picture->SetChangedHandler([this] { RereadPictures(); });
    m_pictures.push_back(std::move(picture));
    const struct {
        std::vector<std::unique_ptr<CEXButton>>& boxes;
        UINT first;
        UINT text;
    } kinds[] = {{m_showBoxes, kFirstShowBox, m::kShowText}, {m_worklistBoxes, kFirstWorklistBox, m::kWorklistText}};
    for (const auto& kind : kinds) {
        auto box = std::make_unique<CEXButton>();
        // The control number is the first of its range plus k, which lets OnCommand work back from
        // the number to the index. The rectangle is provisional.
        box->Create(CVViewerMLSupport::GetString(kind.text), m::kBoxStyle, CRect(0, 0, 10, 10), this,
                    kind.first + static_cast<UINT>(k));
        if (resources != nullptr)
            box->SetTheme(resources->GetTheme(m::kBoxTheme));
        kind.boxes.push_back(std::move(box));
    }
}

void CVViewOptionSettingMonitor::InitOption()
{
    namespace m = vviewoptionsettingmonitor;
    // Removes the controls of an earlier run; otherwise AddEntry would append a second set behind
    // them.
    DestroyEntries();
    m_readShown.Empty();
    const IXMLDOMNodePtr setting = m::ReadSetting(m::Settings());
    IXMLDOMNodePtr type = MonitorType(setting);
    if (!type)
        type = m::AppendDefaultType(setting, m::Monitors());
    if (!type)
        return;
    CString text;
    // An attribute that is missing or empty leaves the box as it stands instead of clearing it.
    if (GetAttribute(type, L"UseMonitorIndex", text) && !text.IsEmpty())
        m::SetChecked(m_displayNumber, optionrecords::LeadingNumber(text) != 0);
    if (GetAttribute(type, L"AutoHideViewer", text) && !text.IsEmpty())
        m::SetChecked(m_autoHide, optionrecords::LeadingNumber(text) != 0);
    std::vector<IXMLDOMNodePtr> entries = m::ChildElements(type);
    // OnCommand accepts indexes below kMaxEntries only, so no more entries than that get controls.
    if (static_cast<int>(entries.size()) > kMaxEntries)
        entries.resize(kMaxEntries);
    for (int k = 0; k < static_cast<int>(entries.size()); ++k)
        AddEntry(k);
    // Depends on the check set from UseMonitorIndex above, so the attribute has to be read first.
    if (m::Checked(m_displayNumber))
        ReadByDisplayNumber(entries);
    else
        ReadByPosition(entries);
    const auto checked = std::count_if(m_showBoxes.begin(), m_showBoxes.end(),
                                       [](const std::unique_ptr<CEXButton>& box) { return m::Checked(*box); });
    // With a single monitor shown, its box is disabled so that the user cannot clear it and leave
    // the viewer without a monitor. ClickShowBox keeps up the same rule.
    if (checked == 1)
        for (const auto& box : m_showBoxes)
            if (m::Checked(*box))
                box->EnableWindow(FALSE);
    // Remembers the state as one digit for each picture: "101" means the first and third of three
    // are shown. SaveOption builds the same kind of string and compares the two.
    for (const auto& picture : m_pictures)
        m_readShown += picture->IsShown() != 0 ? L"1" : L"0";
    ReadTaskbar(setting);
}

// Matches entries to monitors by DIndex rather than by order. If entry 0 holds number 2 and the
// monitor at position 1 has that number, picture 1 is turned on.
void CVViewOptionSettingMonitor::ReadByDisplayNumber(const std::vector<IXMLDOMNodePtr>& entries)
{
    namespace m = vviewoptionsettingmonitor;
    IXMonitorManager* monitors = m::Monitors();
    std::vector<int> shown;
    std::vector<int> worklist;
    for (int k = 0; k < static_cast<int>(entries.size()); ++k) {
        const int number = m::NumberOf(entries[static_cast<size_t>(k)], L"DIndex", -1);
        const int show = m::NumberOf(entries[static_cast<size_t>(k)], L"Show_Monitor", 0);
        const int list = m::NumberOf(entries[static_cast<size_t>(k)], L"Show_Worklist", 0);
        // -1 marks an entry with nothing to show, and also one whose DIndex is missing.
        shown.push_back(show != 0 ? number : -1);
        worklist.push_back(list != 0 ? number : -1);
        ZeltoTraceEx(L"CVViewOptionSettingMonitor::InitOption() 1(%d, %d, %d, %d)\n", k, number, show, list);
    }
    for (size_t k = 0; k < shown.size(); ++k) {
        // An entry that is not shown counts as found, so its study list mark is still considered.
        // A shown entry whose number has no picture stays not found, and its mark is skipped.
        bool found = shown[k] == -1;
        if (shown[k] != -1) {
            const int i = m::PositionOfNumber(monitors, shown[k]);
            // PositionOfNumber may give -1 or a position beyond the pictures; GetPicture turns
            // both into null.
            if (CVViewOptionSettingMonitorWnd* picture = GetPicture(i)) {
                picture->SetShown(1);
                m::SetChecked(*GetShowBox(i), true);
                found = true;
            }
        }
        if (found && worklist[k] != -1)
            if (CEXButton* box = GetWorklistBox(m::PositionOfNumber(monitors, worklist[k])))
                m::SetChecked(*box, true);
    }
}

// Entry k belongs to picture k. The pointers are used without a test, so AddEntry must already
// have run for each of these entries.
void CVViewOptionSettingMonitor::ReadByPosition(const std::vector<IXMLDOMNodePtr>& entries)
{
    namespace m = vviewoptionsettingmonitor;
    for (int k = 0; k < static_cast<int>(entries.size()); ++k) {
        const int show = m::NumberOf(entries[static_cast<size_t>(k)], L"Show_Monitor", 0);
        GetPicture(k)->SetShown(show != 0 ? 1 : 0);
        m::SetChecked(*GetShowBox(k), show != 0);
        m::SetChecked(*GetWorklistBox(k), m::NumberOf(entries[static_cast<size_t>(k)], L"Show_Worklist", 0) != 0);
        // Only a shown monitor can be chosen for the study list.
        GetWorklistBox(k)->EnableWindow(show != 0);
    }
}

// The taskbar values sit beside the monitor descriptions, not inside one, so they hold for any
// number of monitors. The merge box can be used only while the taskbar box is checked, a rule that
// OnCommand keeps up later.
void CVViewOptionSettingMonitor::ReadTaskbar(IXMLDOMNodePtr setting)
{
    namespace m = vviewoptionsettingmonitor;
    const IXMLDOMNodePtr property = SelectSingleNode(setting, L"Monitor_property");
    // With nothing stored, the taskbar counts as off and merging is not offered.
    if (!property) {
        m::SetChecked(m_taskbar, false);
        m_merge.EnableWindow(FALSE);
        return;
    }
    CString text;
    if (GetAttribute(property, L"Show_Taskbar", text) && !text.IsEmpty())
        m::SetChecked(m_taskbar, optionrecords::LeadingNumber(text) != 0);
    if (m::Checked(m_taskbar)) {
        if (GetAttribute(property, L"Enable_Merge_with_Taskbar", text) && !text.IsEmpty())
            m::SetChecked(m_merge, optionrecords::LeadingNumber(text) != 0);
        m_merge.EnableWindow(TRUE);
    } else {
        m_merge.EnableWindow(FALSE);
    }
}

void CVViewOptionSettingMonitor::ClickShowBox(int k)
{
    namespace m = vviewoptionsettingmonitor;
    // Must be counted before SetShown below, since the test further down needs the number from
    // before the click.
    const auto shownBefore = std::count_if(m_pictures.begin(), m_pictures.end(),
                                           [](const auto& picture) { return picture->IsShown() != 0; });
    const bool on = m::Checked(*GetShowBox(k));
    GetPicture(k)->SetShown(on ? 1 : 0);
    GetPicture(k)->Invalidate();
    // Clearing one of two shown monitors leaves one, whose box is then locked. Clearing one of
    // three leaves two, so all boxes stay usable; checking another monitor releases the locked
    // box.
    if (shownBefore <= 2 && !on) {
        for (const auto& box : m_showBoxes)
            if (m::Checked(*box)) {
                box->EnableWindow(FALSE);
                break;
            }
    } else {
        for (const auto& box : m_showBoxes)
            box->EnableWindow(TRUE);
    }
    CEXButton& worklist = *GetWorklistBox(k);
    worklist.EnableWindow(on);
    // A hidden monitor cannot keep the study list. The mark is not passed on to another monitor,
    // so afterwards there may be none.
    if (!on)
        m::SetChecked(worklist, false);
}

// Works like a group of radio buttons, except that the clicked box is left alone: clicking a
// checked one clears it, and then no monitor has the study list.
void CVViewOptionSettingMonitor::ClickWorklistBox(int k)
{
    for (int i = 0; i < static_cast<int>(m_worklistBoxes.size()); ++i)
        if (i != k)
            vviewoptionsettingmonitor::SetChecked(*m_worklistBoxes[static_cast<size_t>(i)], false);
}

BOOL CVViewOptionSettingMonitor::OnCommand(WPARAM wParam, LPARAM lParam)
{
    namespace m = vviewoptionsettingmonitor;
    // The boxes are automatic, so they have already changed when BN_CLICKED arrives, and the
    // handlers read the new state.
    if (HIWORD(wParam) == BN_CLICKED) {
        const int id = LOWORD(wParam);
        const int show = id - static_cast<int>(kFirstShowBox);
        const int worklist = id - static_cast<int>(kFirstWorklistBox);
        // An index must lie within the number range and also have controls: the third show box
        // gives 2 and needs at least three pictures. Numbers that fail go on to the next test.
        if (show >= 0 && show < kMaxEntries && show < GetPictureCount())
            ClickShowBox(show);
        else if (worklist >= 0 && worklist < kMaxEntries && worklist < static_cast<int>(m_worklistBoxes.size()))
            ClickWorklistBox(worklist);
        else if (id == static_cast<int>(kTaskbar)) {
            // Turning the taskbar off also clears the merge box, so merging is stored as 0 with
            // it.
            const bool on = m::Checked(m_taskbar);
            if (!on)
                m::SetChecked(m_merge, false);
            m_merge.EnableWindow(on);
        }
    }
    // Every command still reaches the base class, including those handled above.
    return CXPropertyPage::OnCommand(wParam, lParam);
}

// Called through the handler set in AddEntry. Only the pictures are read anew; the check boxes
// keep what the user has chosen.
void CVViewOptionSettingMonitor::RereadPictures()
{
    for (const auto& picture : m_pictures) {
        picture->ReadMonitor();
        picture->Invalidate();
    }
}

void CVViewOptionSettingMonitor::OnOK()
{
    SaveOption();
    CXPropertyPage::OnOK();
}

void CVViewOptionSettingMonitor::SaveOption()
{
    namespace m = vviewoptionsettingmonitor;
    IXSettingManager* settings = m::Settings();
    IXMonitorManager* monitors = m::Monitors();
    // Without a setting manager this is null, the search and the default below then yield nothing,
    // and the function returns before anything is written.
    const IXMLDOMNodePtr setting = m::ReadSetting(settings);
    // Searched again rather than kept from InitOption, so it goes by the number of monitors at the
    // time of saving.
    IXMLDOMNodePtr type = MonitorType(setting);
    if (!type)
        type = m::AppendDefaultType(setting, monitors);
    if (!type)
        return;
    m::SetNumber(type, L"UseMonitorIndex", m::Checked(m_displayNumber) ? 1 : 0);
    const int autoHide = m::Checked(m_autoHide) ? 1 : 0;
    m::SetNumber(type, L"AutoHideViewer", autoHide);
    // Takes effect at once, not only in the stored settings. The manager cannot be null here,
    // because without it neither MonitorType nor AppendDefaultType would have given a type.
    monitors->SetAutoHideViewer(autoHide);
    const std::vector<IXMLDOMNodePtr> entries = m::ChildElements(type);
    CString shownNow;
    // Bounded by both lists: entries beyond the pictures, such as those cut off at kMaxEntries,
    // keep their stored values.
    for (int k = 0; k < static_cast<int>(entries.size()) && k < GetPictureCount(); ++k) {
        const IXMLDOMNodePtr& entry = entries[static_cast<size_t>(k)];
        const int shown = GetPicture(k)->IsShown() != 0 ? 1 : 0;
        m::SetNumber(entry, L"Show_Monitor", shown);
        shownNow += shown != 0 ? L"1" : L"0";
        const CEXButton* worklist = GetWorklistBox(k);
        m::SetNumber(entry, L"Show_Worklist", worklist != nullptr && m::Checked(*worklist) ? 1 : 0);
        // Entry k now describes picture k, even if it was read for another monitor by number. Its
        // DIndex must therefore follow, or the next reading by number would turn on the wrong
        // picture.
        if (IXMonitor* monitor = CVViewOptionSettingMonitorWnd::MonitorAtCentre(monitors, k))
            m::SetNumber(entry, L"DIndex", monitor->GetNumber());
    }
    const bool taskbarChanged = WriteTaskbar(setting);
    // Going from "11" to "10", or changing a taskbar value, brings up the text. Changes to the
    // study list, automatic hiding or the use of display numbers alone do not. The answer is not
    // looked at, and the settings are stored in either case.
    if (shownNow != m_readShown || taskbarChanged)
        CXMsgBox(CVViewerMLSupport::GetString(kRestartText), 2, this).DoModal();
    settings->SetSettingNode(L"General", L"Setting_Monitor", setting);
    settings->SaveSetting();
}

// Whether either taskbar value changed.
bool CVViewOptionSettingMonitor::WriteTaskbar(IXMLDOMNodePtr setting)
{
    namespace m = vviewoptionsettingmonitor;
    IXMLDOMNodePtr property = SelectSingleNode(setting, L"Monitor_property");
    if (!property)
        property = AppendChildElement(setting, L"Monitor_property", CString(), 0);
    if (!property)
        return false;
    // The old values are read before they are overwritten, as the result depends on comparing
    // them.
    const int oldTaskbar = m::NumberOf(property, L"Show_Taskbar", 0);
    const int taskbar = m::Checked(m_taskbar) ? 1 : 0;
    m::SetNumber(property, L"Show_Taskbar", taskbar);
    CString text;
    // Gives a missing value an explicit 0, so leaving the merge box clear does not count as a
    // change.
    if (!GetAttribute(property, L"Enable_Merge_with_Taskbar", text) || text.IsEmpty())
        m::SetNumber(property, L"Enable_Merge_with_Taskbar", 0);
    const int oldMerge = m::NumberOf(property, L"Enable_Merge_with_Taskbar", 0);
    const int merge = m::Checked(m_merge) ? 1 : 0;
    m::SetNumber(property, L"Enable_Merge_with_Taskbar", merge);
    return oldTaskbar != taskbar || oldMerge != merge;
}

// Destroys the windows before the vectors delete their objects. Pointers from GetPicture,
// GetShowBox and GetWorklistBox are invalid afterwards. Used both when the page closes and before
// InitOption builds the entries anew.
void CVViewOptionSettingMonitor::DestroyEntries()
{
    for (auto* boxes : {&m_showBoxes, &m_worklistBoxes})
        for (const auto& box : *boxes)
            if (box->GetSafeHwnd() != nullptr)
                box->DestroyWindow();
    for (const auto& picture : m_pictures)
        if (picture->GetSafeHwnd() != nullptr)
            picture->DestroyWindow();
    m_pictures.clear();
    m_showBoxes.clear();
    m_worklistBoxes.clear();
}

LRESULT CVViewOptionSettingMonitor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        const LRESULT result = CXPropertyPage::WindowProc(message, wParam, lParam);
        // The child windows still exist at WM_DESTROY, so they can be closed here while the page
        // object is intact.
        DestroyEntries();
        return result;
    }
    // A size of zero, as when the window is minimised, gives nothing to arrange and is left out.
    if (message == WM_SIZE && LOWORD(lParam) > 0 && HIWORD(lParam) > 0)
        Layout(LOWORD(lParam), HIWORD(lParam));
    return CXPropertyPage::WindowProc(message, wParam, lParam);
}
