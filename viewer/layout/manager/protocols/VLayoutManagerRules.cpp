// The default layout rules of the viewer configuration: their completion for the number of
// monitors and the readers by modality. Rules are found by comparing their Name attribute in
// code, so no text of the file becomes part of a query.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerTextIds.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXCommonModule.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/IXSettingManager.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "xml/XMLDOMElement.h"
#include "xml/XMLDOMNodeList.h"
#include "viewer/layout/manager/protocols/DefaultLayoutFormat.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerMLSupport.h"

#include <cwchar>

namespace vlayoutmanagerrules {

// One row of built-in defaults for a modality. The values are held as attribute text so that
// NormalizeDefaultLayout can write them into the XML without conversion. A row only fills gaps:
// combine gives way to an older-form element's value, hangingProtocol to the root's.
struct TableRule {
    const wchar_t* modality;
    const wchar_t* layout;
    const wchar_t* combine;
    const wchar_t* useSequence;
    const wchar_t* hangingProtocol;
    const wchar_t* thumbnailMode;
};

// A modality that already has a rule takes only layout and thumbnailMode from its row, and only
// when the rule has no sequence for the monitor count. CT and MR start with 2 X 2, MR alone uses
// sequences, and MG alone turns the hanging protocol on and has thumbnail mode 1.
constexpr TableRule kTable[] = {
    {L"CT", L"2 X 2", L"0", L"0", L"0", L"0"}, {L"MR", L"2 X 2", L"0", L"1", L"0", L"0"},
    {L"CR", L"1 X 1", L"1", L"0", L"0", L"0"}, {L"US", L"1 X 1", L"0", L"0", L"0", L"0"},
    {L"ES", L"1 X 1", L"0", L"0", L"0", L"0"}, {L"DR", L"1 X 1", L"1", L"0", L"0", L"0"},
    {L"DX", L"1 X 1", L"1", L"0", L"0", L"0"}, {L"XA", L"1 X 1", L"0", L"0", L"0", L"0"},
    {L"MG", L"1 X 1", L"0", L"0", L"1", L"1"}, {L"RF", L"1 X 1", L"1", L"0", L"0", L"0"},
    {L"PT", L"1 X 1", L"0", L"0", L"0", L"0"}, {L"NM", L"1 X 1", L"0", L"0", L"0", L"0"},
};

// The position is the option number taken by GetDefaultLayoutOption, 0 to 7, so the order is part
// of its interface: reordering would make callers read another attribute. A name added at the end
// also needs the range check there widened.
constexpr const wchar_t* kOptionNames[] = {
    L"Combine_series",       L"Cell_layout",       L"Use_sequence",          L"Use_Hangingprotocol",
    L"Select_all_sequences", L"Multiframe_unfold", L"Use_Monitor_Cine_Mode", L"Thumbnail_Using_First_Image",
};

// The attribute's text; empty when it is absent (an empty value reads empty too).
CString Attribute(IXMLDOMNodePtr node, const wchar_t* name)
{
    // Callers pass a null node when no older-form element or rule was found, so GetAttribute has
    // to accept one and leave the text empty; the callers' defaults depend on that.
    CString value;
    GetAttribute(node, name, value);
    return value;
}

IXMLDOMNodePtr ChildWith(IXMLDOMNodePtr parent, const wchar_t* element, const wchar_t* attribute, const CString& value)
{
    return defaultlayout::FindChildWith(parent, element, attribute, value);
}

bool HasAttribute(IXMLDOMNodePtr node, const wchar_t* name)
{
    // Attribute cannot tell an absent attribute from an empty one, so this looks for the attribute
    // node itself. A null node, or one that is not an element, gives false.
    IXMLDOMElementPtr element(node);
    return element && element->getAttributeNode(name);
}

CString Number(int value)
{
    // Plain decimal digits, because counts and indexes are compared as text: in OldRule a stored
    // "2" matches the count 2, while "02" does not.
    CString text;
    text.Format(L"%d", value);
    return text;
}

// The older-form Modality element of that name and monitor count.
IXMLDOMNodePtr OldRule(IXMLDOMNodePtr root, const CString& name, int count)
{
    IXMLDOMNodeListPtr olds = SelectNodes(root, L"Modality");
    // The first match in document order wins, and the name is compared with case. A null list
    // counts as no match.
    for (long i = 0; olds && i < olds->Getlength(); ++i) {
        IXMLDOMNodePtr old = olds->Getitem(i);
        if (Attribute(old, L"Name") == name && Attribute(old, L"Monitor_Count") == Number(count))
            return old;
    }
    return nullptr;
}

IXMLDOMNodePtr AppendElement(IXMLDOMNodePtr parent, const wchar_t* name)
{
    return AppendChildElement(parent, name, L"", 0);
}

// A monitor sequence for count monitors: an older-form element's layouts where it has them.
void AddMonitorSequence(IXMLDOMNodePtr rule, IXMLDOMNodePtr old, int count, const wchar_t* layout,
                        const wchar_t* thumbnailMode)
{
    const CString matching = Attribute(old, L"Matching_Type");
    IXMLDOMNodePtr sequence = AppendElement(rule, L"Monitor_sequence");
    SetAttribute(sequence, L"Matching_Type", matching.IsEmpty() ? CString(L"1") : matching);
    SetAttribute(sequence, L"Monitor_Count", Number(count));
    for (int i = 0; i < count; ++i) {
        IXMLDOMNodePtr monitor = AppendElement(sequence, L"Monitor");
        SetAttribute(monitor, L"Index", Number(i));
        // The older monitor is matched by its Index attribute, not by its place among the
        // children, so a gap in the older element affects only that one monitor.
        IXMLDOMNodePtr oldMonitor = old ? ChildWith(old, L"Monitor", L"Index", Number(i)) : nullptr;
        // A monitor known to the older form keeps its layout name, even on the first monitor, and
        // gets no Tumbnail_mode.
        if (oldMonitor) {
            SetAttribute(monitor, L"Imageset_Layout_Name", Attribute(oldMonitor, L"Imageset_Layout_Name"));
            continue;
        }
        // With several monitors the first is reserved for the study list. For count 3 and layout
        // "2 X 2" the names are Worklist, 2 X 2, 2 X 2; for count 1 the only monitor gets 2 X 2,
        // since it has to show images.
        SetAttribute(monitor, L"Imageset_Layout_Name", count > 1 && i == 0 ? L"Worklist" : layout);
        // A null mode leaves the attribute out, and GetTNModeFromDefaultLayout then sets nothing
        // for that monitor. It reads the same spelling, Tumbnail_mode, so writer and reader must
        // change together.
        if (thumbnailMode != nullptr)
            SetAttribute(monitor, L"Tumbnail_mode", thumbnailMode);
    }
}

bool EmptyOrAbsent(IXMLDOMNodePtr node, const wchar_t* name)
{
    return Attribute(node, name).IsEmpty();
}

// An empty or absent Use_Hangingprotocol becomes "0"; true when it did.
bool CompleteHangingProtocol(IXMLDOMNodePtr rule)
{
    if (!EmptyOrAbsent(rule, L"Use_Hangingprotocol"))
        return false;
    // An existing rule gets 0 whatever the root's own Use_Hangingprotocol says; the root's value
    // is copied only into newly created rules.
    SetAttribute(rule, L"Use_Hangingprotocol", L"0");
    return true;
}

} // namespace vlayoutmanagerrules

IXMLDOMNodePtr CVLayoutProtocols::FindRuleByName(IXMLDOMNodePtr root, CString name)
{
    return defaultlayout::FindEntry(root, name);
}

IXMLDOMNodePtr CVLayoutProtocols::FindRule(IXMLDOMNodePtr root, CString modality)
{
    if (!root)
        return nullptr;
    // An empty modality and one without a rule both end at the rule named by the root's
    // Default_layout. The result is still null when that rule is missing too.
    IXMLDOMNodePtr rule = modality.IsEmpty() ? nullptr : FindRuleByName(root, modality);
    return rule ? rule : FindRuleByName(root, vlayoutmanagerrules::Attribute(root, L"Default_layout"));
}

IXMLDOMNodePtr CVLayoutProtocols::FindMonitorSequence(IXMLDOMNodePtr rule, CString count)
{
    return defaultlayout::FindArrangement(rule, count);
}

int CVLayoutProtocols::NormalizeDefaultLayout(IXMLDOMNodePtr node)
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    // Without a monitor manager the rules are completed for one monitor. A count below 1 from the
    // manager makes the other overload return 0 untouched.
    return NormalizeDefaultLayout(node, monitors != nullptr ? monitors->GetMonitorCount() : 1);
}

// Edits the tree in place and saves nothing itself. The order matters: the default rule comes
// first, then the table's modalities, and only then are the older-form elements removed, because
// both earlier steps still read values from them. The result is 1 when a rule, a monitor sequence
// or a hanging-protocol value was added.
int CVLayoutProtocols::NormalizeDefaultLayout(IXMLDOMNodePtr node, int count)
{
    using namespace vlayoutmanagerrules;
    if (!node || count < 1)
        return 0;
    IXMLDOMNodePtr root = node;
    int changed = 0;
    const CString rootHP = Attribute(root, L"Use_Hangingprotocol");
    const CString countText = Number(count);
    const CString fallback = Attribute(root, L"Default_layout");
    // The test is for presence, not for text: a Default_layout that exists but is empty is kept
    // and handled in the other branch.
    if (!HasAttribute(root, L"Default_layout")) {
        SetAttribute(root, L"Default_layout", L"Default");
        IXMLDOMNodePtr rule = AppendElement(root, L"Modality_sequence");
        SetAttribute(rule, L"Name", L"Default");
        SetAttribute(rule, L"Toolbar_preset", L"");
        SetAttribute(rule, L"Combine_series", L"0");
        SetAttribute(rule, L"Cell_layout", L"1 X 1");
        SetAttribute(rule, L"Use_sequence", L"0");
        SetAttribute(rule, L"Multiframe_unfold", L"0");
        SetAttribute(rule, L"Select_all_sequences", L"0");
        // A value set on the root takes precedence over the built-in one in newly created rules.
        SetAttribute(rule, L"Use_Hangingprotocol", rootHP.IsEmpty() ? CString(L"0") : rootHP);
        AddMonitorSequence(rule, nullptr, count, L"1 X 1", L"0");
        changed = 1;
    } else {
        IXMLDOMNodePtr rule = FindRuleByName(root, fallback);
        // Default_layout names a rule that does not exist yet, so it is built under that name,
        // with the older-form element's toolbar, combine, cell and monitor values where it has
        // them. For a name such as CT this happens before the table loop, which then finds the
        // rule and does not apply its own 2 X 2.
        if (!rule) {
            IXMLDOMNodePtr old = OldRule(root, fallback, count);
            rule = AppendElement(root, L"Modality_sequence");
            SetAttribute(rule, L"Name", fallback);
            SetAttribute(rule, L"Toolbar_preset", Attribute(old, L"Toolbar_preset"));
            CString combine = Attribute(old, L"Combine_series");
            // Without an older value, CT and MR get 0 and other names get 1.
            if (combine.IsEmpty())
                combine = fallback.CompareNoCase(L"CT") == 0 || fallback.CompareNoCase(L"MR") == 0 ? L"0" : L"1";
            SetAttribute(rule, L"Combine_series", combine);
            const CString cells = Attribute(old, L"Cell_layout");
            SetAttribute(rule, L"Cell_layout", cells.IsEmpty() ? CString(L"1 X 1") : cells);
            SetAttribute(rule, L"Use_sequence", fallback == L"MR" ? L"1" : L"0");
            SetAttribute(rule, L"Select_all_sequences", L"1");
            SetAttribute(rule, L"Use_Hangingprotocol", rootHP.IsEmpty() ? CString(L"0") : rootHP);
            AddMonitorSequence(rule, old, count, L"1 X 1", nullptr);
            changed = 1;
        } else {
            if (CompleteHangingProtocol(rule))
                changed = 1;
            // The rule may have been written for another number of monitors; its other sequences
            // stay and one for the present count is added beside them.
            if (!FindMonitorSequence(rule, countText)) {
                AddMonitorSequence(rule, OldRule(root, fallback, count), count, L"1 X 1", nullptr);
                changed = 1;
            }
        }
    }
    for (const TableRule& entry : kTable) {
        IXMLDOMNodePtr rule = FindRuleByName(root, entry.modality);
        // Looked up even when the rule exists, since a missing monitor sequence may still take its
        // layouts from the older element.
        IXMLDOMNodePtr old = OldRule(root, entry.modality, count);
        if (!rule) {
            rule = AppendElement(root, L"Modality_sequence");
            SetAttribute(rule, L"Name", entry.modality);
            SetAttribute(rule, L"Toolbar_preset", Attribute(old, L"Toolbar_preset"));
            SetAttribute(rule, L"Multiframe_unfold", L"0");
            const CString combine = Attribute(old, L"Combine_series");
            SetAttribute(rule, L"Combine_series", combine.IsEmpty() ? CString(entry.combine) : combine);
            SetAttribute(rule, L"Use_sequence", entry.useSequence);
            SetAttribute(rule, L"Select_all_sequences", L"0");
            // For MG with nothing on the root this writes 1 from the table; a root value of 0
            // would write 0 instead.
            SetAttribute(rule, L"Use_Hangingprotocol", rootHP.IsEmpty() ? CString(entry.hangingProtocol) : rootHP);
            AddMonitorSequence(rule, old, count, entry.layout, entry.thumbnailMode);
            changed = 1;
            continue;
        }
        if (CompleteHangingProtocol(rule))
            changed = 1;
        if (!FindMonitorSequence(rule, countText)) {
            AddMonitorSequence(rule, old, count, entry.layout, entry.thumbnailMode);
            changed = 1;
        }
    }
    // The values for this monitor count have been taken over by now. Elements for other counts
    // stay, so a later run with such a count can still use them.
    IXMLDOMNodeListPtr olds = SelectNodes(root, L"Modality");
    for (long i = 0; olds && i < olds->Getlength(); ++i)
        if (IXMLDOMNodePtr old = olds->Getitem(i); Attribute(old, L"Monitor_Count") == countText)
            RemoveNode(old);
    IXMLDOMNodeListPtr rules = SelectNodes(root, L"Modality_sequence");
    for (long i = 0; rules && i < rules->Getlength(); ++i) {
        IXMLDOMNodePtr rule = rules->Getitem(i);
        // This pass reaches rules outside the table, such as ones added by hand. Rules without a
        // name are left alone because a lookup by name could not reach them.
        if (EmptyOrAbsent(rule, L"Name") || FindMonitorSequence(rule, countText))
            continue;
        IXMLDOMNodePtr sequence = AppendElement(rule, L"Monitor_sequence");
        SetAttribute(sequence, L"Matching_Type", L"1");
        SetAttribute(sequence, L"Monitor_Count", countText);
        // Here the first monitor also gets 1 X 1, not Worklist, which is why AddMonitorSequence is
        // not used.
        for (int m = 0; m < count; ++m) {
            IXMLDOMNodePtr monitor = AppendElement(sequence, L"Monitor");
            SetAttribute(monitor, L"Index", Number(m));
            SetAttribute(monitor, L"Imageset_Layout_Name", L"1 X 1");
        }
        changed = 1;
    }
    return changed;
}

IXMLDOMNodePtr CVLayoutProtocols::GetDefaultLayoutNode() const
{
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    // Null without a setting manager; the callers in this class test for it before reading.
    return settings != nullptr ? settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout") : nullptr;
}

// Only a rule carrying the option sets the result: a later modality without it leaves it.
void CVLayoutProtocols::GetDefaultLayoutOption(CString& value, CString modalities, int option)
{
    using namespace vlayoutmanagerrules;
    value.Empty();
    if (option < 0 || option > 7)
        return;
    IXMLDOMNodePtr root = GetDefaultLayoutNode();
    if (!root)
        return;
    // Option 3 has a second attribute for display mode 1. The chosen name also applies to the
    // default rule read at the end.
    const wchar_t* name = option == 3 && m_core.m_nDisplayMode == 1 ? L"Use_Hangingprotocol_MP" : kOptionNames[option];
    const CString fallback = Attribute(root, L"Default_layout");
    int start = 0;
    // The comparison includes the length so that an empty list or a trailing bar gives one last
    // empty code, which is skipped. For "CT|mr" the first pass reads CT and sets start to 3; the
    // second finds no bar, reads MR and sets start to 6, past the length of 5.
    while (start <= modalities.GetLength()) {
        const int bar = modalities.Find(L'|', start);
        CString code = bar < 0 ? modalities.Mid(start) : modalities.Mid(start, bar - start);
        start = bar < 0 ? modalities.GetLength() + 1 : bar + 1;
        code.Trim();
        code.MakeUpper();
        // The default rule must not override a more specific one: with Default_layout CT and the
        // list "MR|CT", MR's value stands. It is read below only when no listed modality gave a
        // value.
        if (code.IsEmpty() || code == fallback)
            continue;
        IXMLDOMNodePtr rule = FindRuleByName(root, code);
        if (!rule)
            continue;
        const CString found = Attribute(rule, name);
        if (!found.IsEmpty())
            value = found;
    }
    if (value.IsEmpty())
        value = Attribute(FindRuleByName(root, fallback), name);
}

int CVLayoutProtocols::GetCombineSeriesOfModality(IXMLDOMNodePtr root, CString modality) const
{
    const CString combine = vlayoutmanagerrules::Attribute(FindRule(root, modality), L"Combine_series");
    // Missing, empty or non-numeric text reads as 0.
    return static_cast<int>(std::wcstol(combine.GetString(), nullptr, 10));
}

bool CVLayoutProtocols::GetDefaultCellGrid(CString modality, int& rows, int& columns) const
{
    IXMLDOMNodePtr root = GetDefaultLayoutNode();
    if (!root)
        return false;
    const CString cells = vlayoutmanagerrules::Attribute(FindRule(root, modality), L"Cell_layout");
    // True only means that the default layout exists. A rule without Cell_layout passes empty
    // text, and rows and columns are then whatever ReadCellLayout makes of it.
    defaultlayout::ReadCellLayout(cells, rows, columns);
    return true;
}

void CVLayoutProtocols::SetOpenRelatedExam(int value)
{
    // Tested before the open studies, so setting the present value again neither shows the message
    // nor saves.
    if (value == m_core.m_nOpenRelatedExam)
        return;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    // The mode cannot change while studies are open: the user is asked to close them, and both the
    // member and the stored setting keep their old value.
    if (data != nullptr && data->GetOpenedStudyCount() > 0) {
        CXMsgBox(CVViewerMLSupport::GetString(viewer_texts::kTextCloseExamsFirst), 2, nullptr).DoModal();
        return;
    }
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    if (settings == nullptr)
        return;
    IXMLDOMNodePtr options = settings->GetSettingNode(L"//viewer_config/General/GUI_Option");
    // A configuration without the node gets a new one in a document of its own, so it becomes part
    // of the settings only through SetSettingNode below.
    if (!options)
        options = CreateXMLDocument(L"GUI_Option", FALSE);
    IXMLDOMNodePtr openMode = SelectSingleNode(options, L"OpenMode");
    if (!openMode)
        openMode = AppendChildElement(options, L"OpenMode", L"", 0);
    m_core.m_nOpenRelatedExam = value;
    SetAttribute(openMode, L"Open_Related_Exam", vlayoutmanagerrules::Number(value));
    settings->SetSettingNode(L"General", L"GUI_Option", options);
    settings->SaveSetting();
    // Sent after the member and the file hold the new value. The message carries the address of
    // the member itself, not of a copy.
    if (auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule))
        studyList->Send(corbant::kMsgOpenRelatedExamChanged, nullptr, &m_core.m_nOpenRelatedExam);
}

void CVLayoutProtocols::SetOpenTNMode(int value)
{
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    // Set before the manager is tested, so the mode takes effect for the running viewer even when
    // it cannot be saved.
    m_core.m_nOpenTNMode = value;
    if (settings == nullptr)
        return;
    IXMLDOMNodePtr options = settings->GetSettingNode(L"//viewer_config/General/GUI_Option");
    if (!options)
        options = CreateXMLDocument(L"GUI_Option", FALSE);
    IXMLDOMNodePtr openMode = SelectSingleNode(options, L"OpenMode");
    if (!openMode)
        openMode = AppendChildElement(options, L"OpenMode", L"", 0);
    SetAttribute(openMode, L"Open_TN_Mode", vlayoutmanagerrules::Number(value));
    settings->SetSettingNode(L"General", L"GUI_Option", options);
    settings->SaveSetting();
}

void CVLayoutProtocols::GetTNModeFromDefaultLayout(CVDataStudyInfo* study, CVToolboxDataManager* toolbox)
{
    IXMLDOMNodePtr root = GetDefaultLayoutNode();
    if (!root) {
        ZeltoTraceEx(L"Error occured in GetTNModeFromDefaultLayout 1\n");
        return;
    }
    // Without a study the modality is empty, and FindRule goes to the default rule. The number at
    // the end of each trace tells which lookup failed: settings, rule or monitor sequence.
    IXMLDOMNodePtr rule = FindRule(root, study != nullptr ? study->GetModality() : CString());
    if (!rule) {
        ZeltoTraceEx(L"Error occured in GetTNModeFromDefaultLayout 2\n");
        return;
    }
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    IXMLDOMNodePtr sequence =
        FindMonitorSequence(rule, vlayoutmanagerrules::Number(monitors != nullptr ? monitors->GetMonitorCount() : 0));
    if (!sequence) {
        ZeltoTraceEx(L"Error occured in GetTNModeFromDefaultLayout 3\n");
        return;
    }
    IXMLDOMNodeListPtr entries = SelectNodes(sequence, L"*");
    // The monitor number passed on is the element's place in the sequence, not its Index
    // attribute, so the elements must stand in monitor order, as AddMonitorSequence writes them.
    // Without a toolbox nothing is read.
    for (long i = 0; toolbox != nullptr && entries && i < entries->Getlength(); ++i) {
        const CString mode = vlayoutmanagerrules::Attribute(entries->Getitem(i), L"Tumbnail_mode");
        if (!mode.IsEmpty())
            toolbox->SetTNMode(static_cast<int>(std::wcstol(mode.GetString(), nullptr, 10)), static_cast<int>(i));
    }
}
