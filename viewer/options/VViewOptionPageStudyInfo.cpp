/*
 * Builds one options page and moves its values between the controls, the running viewer and the
 * setting XML. The constructor registers the dialog template before the base class asks for it;
 * OnInitDialog then attaches the combo boxes, creates three child dialogs inside group frames and
 * loads the values. Loading reads the layout manager's parameters and the toolbox data manager,
 * not the XML. Saving goes the other way: the controls are compared with the live parameters,
 * differences are sent as commands, and the XML element is filled and handed to the setting
 * manager. The child dialogs belong to the page and go when it receives WM_DESTROY.
 */
#include "viewer/options/VViewOptionPageStudyInfo.h"

#include "Wendril/EXResMngr.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/workflow/VDlgExamInfo.h"

#include <iterator>

IMPLEMENT_DYNCREATE(CVViewOptionPageStudyInfo, CXPropertyPage)

namespace vviewoptionpagestudyinfo {

constexpr UINT kPageTheme = 909000022;
constexpr UINT kListTheme = 902000022;
constexpr wchar_t kGuiOptionPath[] = L"//viewer_config/General/GUI_Option";
// These three commands carry no wanted state, so WriteSwitches sends one only when the check box
// differs from the current parameter.
constexpr UINT kFlipImageSetTitle = 8206;
constexpr UINT kFlipDisplaySetTitle = 8305;
constexpr UINT kFlipPresetBox = 8311;
constexpr UINT kRefreshMonitors = 8102;
constexpr UINT kPatientTabRequest = 1014;
constexpr unsigned int kRefreshTabs = 173;
constexpr unsigned int kRefreshToolbox = 100;
constexpr DWORD kEditableList = CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
// The field codes offered on a tab line and their texts.
constexpr int kCodes[] = {0, 5, 6, 8, 9, 10, 11, 12, 15, 18, 19, 20, 21};
// Paired with kCodes by index: code 5 at index 1 goes with text 1096. A new code needs its text at
// the same place.
constexpr UINT kCodeTexts[] = {1091, 1096, 1097, 1098, 1099, 1100, 1101, 1102, 1105, 1254, 1255, 1256, 1293};
// Catches a missing entry, but not two lists of equal length in a different order.
static_assert(std::size(kCodes) == std::size(kCodeTexts));

using Page = CVViewOptionPageStudyInfo;

// The right column is wide enough for " Related exam combo box information " to read whole in the
// theme's font; the sheet takes the general page's width, so the room is there.
constexpr short kRightWidth = 170;
// Keeps the boxes within the frame's right edge: one starting at 288 ends at 448, while the frame
// starting at 283 ends at 453.
constexpr short kRightCheckWidth = kRightWidth - 10;

// The static local makes the lambda run on the first call only, so creating the page again does
// not register the template twice.
void RegisterTemplate()
{
    static const bool registered = [] {
        CDialogTemplate t(L"Study information", WS_CHILD | WS_CAPTION | DS_CONTROL, 0, 0, 288 + kRightWidth, 312,
                          L"Tahoma", 8);
        t.GroupBox(L" Opened exam list information", Page::kOpenedExamListGroup, 7, 5, 134, 190);
        t.GroupBox(L" Image set titlebar information ", Page::kImageSetTitleGroup, 145, 5, 134, 190);
        t.GroupBox(L" Related exam combo box information ", Page::kRelatedExamGroup, 283, 5, kRightWidth, 176);
        t.AutoCheckBox(L"Hide the related exam list opened.", Page::kHideRelated, 288, 184, kRightCheckWidth, 10,
                       WS_TABSTOP);
        t.LText(L"Max tab count", Page::kMaxTabsLabel, 14, 214, 60, 10);
        t.ComboBox(Page::kMaxTabs, 80, 212, 40, 13, kEditableList);
        const UINT labels[3] = {7407, 7410, 7413};
        const wchar_t* numbers[3] = {L"1", L"2", L"3"};
        for (int line = 0; line < 3; ++line) {
            const auto y = static_cast<short>(232 + 22 * line);
            t.LText(numbers[line], static_cast<int>(labels[line]), 14, static_cast<short>(y + 2), 10, 10);
            t.ComboBox(static_cast<int>(Page::kLineLists[2 * line]), 28, y, 120, 13, kEditableList);
            t.ComboBox(static_cast<int>(Page::kLineLists[2 * line + 1]), 152, y, 120, 13, kEditableList);
        }
        t.GroupBox(L" Patient tab information", Page::kPatientTabGroup, 7, 200, 272, 106);
        t.AutoCheckBox(L" Image set title bar On/Off", Page::kImageSetTitle, 290, 214, kRightCheckWidth - 4, 10,
                       WS_TABSTOP);
        t.AutoCheckBox(L" Display set title bar On/Off", Page::kDisplaySetTitle, 290, 230, kRightCheckWidth - 4, 10,
                       WS_TABSTOP);
        t.AutoCheckBox(L" Display set preset On/Off", Page::kPresetBox, 290, 246, kRightCheckWidth - 4, 10, WS_TABSTOP);
        t.AutoCheckBox(L" Patient tab On/Off", Page::kPatientTab, 290, 262, kRightCheckWidth - 4, 10, WS_TABSTOP);
        t.GroupBox(L" Title bar On/Off ", Page::kTitleBarGroup, 283, 200, kRightWidth, 106);
        AfxRegisterDialogTemplate(Page::kTemplateId, t);
        return true;
    }();
    (void)registered;
}

CVLayoutManager* Layout()
{
    return GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
}

CVToolboxDataManager* Toolbox()
{
    return GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
}

// Does nothing when there is no toolbox manager or it has no container, so callers need not test
// first.
void RefreshTool(unsigned int tool)
{
    CVToolboxDataManager* toolbox = Toolbox();
    if (CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr)
        container->RefreshButton(tool, 0);
}

// The parameter's value, the preset kept when the parameter does not answer.
int Parameter(CVLayoutManager* layout, ULONGLONG id, int preset)
{
    // Starting from the preset also covers a missing layout manager or parameter layout: GetParam
    // is then not called and the preset comes back unchanged.
    int value = preset;
    if (CVParamLayout* parameters = layout != nullptr ? layout->GetParamLayout() : nullptr)
        parameters->GetParam(id, 0, &value, nullptr);
    return value;
}

// Without a layout manager or parameter layout the value is dropped silently; the caller gets no
// sign of it.
void SetParameter(CVLayoutManager* layout, ULONGLONG id, int value)
{
    if (CVParamLayout* parameters = layout != nullptr ? layout->GetParamLayout() : nullptr)
        parameters->SetParam(id, 0, &value, nullptr);
}

// Updates the key in place and appends it only when that fails, so repeated saves do not pile up
// duplicates. The key serves both as XPath and as element name, so it must be a plain child name.
void WriteKey(IXMLDOMNodePtr element, const wchar_t* key, const CString& text)
{
    if (!SetNodeTextByXPath(element, key, text, FALSE))
        AppendChildElement(element, key, text, 0);
}

} // namespace vviewoptionpagestudyinfo

// The comma operator runs the registration before the base constructor receives kTemplateId, so
// the template is known by the time the base class can look for it.
CVViewOptionPageStudyInfo::CVViewOptionPageStudyInfo()
    : CXPropertyPage((vviewoptionpagestudyinfo::RegisterTemplate(), kTemplateId))
{
}

CVViewOptionPageStudyInfo::~CVViewOptionPageStudyInfo() = default;

// The returned array is static: the caller must not free it and may keep the pointer. The count
// pointer is written without a test, so it must not be null.
const int* CVViewOptionPageStudyInfo::OfferedCodes(int* count)
{
    *count = static_cast<int>(std::size(vviewoptionpagestudyinfo::kCodes));
    return vviewoptionpagestudyinfo::kCodes;
}

// UpdateData can bring control here more than once, and a control may be subclassed only once,
// hence the handle tests.
void CVViewOptionPageStudyInfo::DoDataExchange(CDataExchange* dx)
{
    CXPropertyPage::DoDataExchange(dx);
    if (m_maxTabs.GetSafeHwnd() == nullptr)
        m_maxTabs.SubclassDlgItem(kMaxTabs, this);
    for (int i = 0; i < 6; ++i)
        if (m_lines[i].GetSafeHwnd() == nullptr)
            m_lines[i].SubclassDlgItem(kLineLists[i], this);
}

BOOL CVViewOptionPageStudyInfo::OnInitDialog()
{
    namespace s = vviewoptionpagestudyinfo;
    CXPropertyPage::OnInitDialog();
    // Ensures that the combo boxes are attached before they are given themes and filled below.
    UpdateData(FALSE);
    CRect rect;
    // The resource manager is chosen by a point on the screen: the centre of the parent window, or
    // of the page itself when it has no parent window.
    const CWnd* parent = GetParent();
    (parent != nullptr && parent->GetSafeHwnd() != nullptr ? parent : static_cast<const CWnd*>(this))
        ->GetWindowRect(&rect);
    // When there is no resource manager the themes are left out, and the page is still built and
    // loaded.
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()))) {
        SetTheme(resources->GetTheme(s::kPageTheme));
        m_maxTabs.SetTheme(resources->GetTheme(s::kListTheme));
        for (CEXComboBox& line : m_lines)
            line.SetTheme(resources->GetTheme(s::kListTheme));
    }
    CreateExamInfo();
    LoadStudyInfoOption();
    return TRUE;
}

// Fills m_examInfo in the order of the table, which is not the order of the kinds: slot 1 holds
// kind 2 and slot 2 holds kind 1. Callers of GetExamInfo pass the slot, not the kind.
void CVViewOptionPageStudyInfo::CreateExamInfo()
{
    const struct {
        int kind;
        UINT group;
        int bottomCut;
    } placed[] = {{0, 1052, 0}, {2, 1049, 0}, {1, 1053, 5}};
    for (int i = 0; i < 3; ++i) {
        // One column as wide as the list, so that the attribute names can be read in the frame.
        auto dialog = std::make_unique<CVDlgExamInfo>(placed[i].kind, this, 1);
        // On failure the slot stays null and the local pointer frees the dialog; the save and
        // destroy loops therefore test every slot.
        if (!dialog->Create(CVDlgExamInfo::kTemplateId, this))
            continue;
        dialog->ShowWindow(SW_SHOW);
        if (CWnd* group = GetDlgItem(placed[i].group)) {
            CRect frame;
            group->GetWindowRect(&frame);
            // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its
            // parent's client coordinates.
            ScreenToClient(&frame);
            // Leaves a margin inside the group frame and more room at the top for its title. A
            // frame of 0, 0, 200, 300 becomes 10, 20, 190, 290, and for the third dialog the
            // bottom is 285.
            frame.DeflateRect(10, 10);
            frame.top += 10;
            frame.bottom -= placed[i].bottomCut;
            dialog->MoveWindow(&frame, TRUE);
        }
        m_examInfo[i] = std::move(dialog);
    }
}

// Gives each list the coded choices followed by the empty one. The empty choice carries item data
// 0, the same as the real code 0, so it has to be recognised by its place or its text, not by its
// data.
void CVViewOptionPageStudyInfo::FillLineLists()
{
    namespace s = vviewoptionpagestudyinfo;
    const CString empty = CVViewerMLSupport::GetString(kEmptyChoiceText);
    for (CEXComboBox& line : m_lines) {
        line.ResetContent();
        for (size_t i = 0; i < std::size(s::kCodes); ++i) {
            const int index = line.AddString(CVViewerMLSupport::GetString(s::kCodeTexts[i]));
            line.SetItemData(index, static_cast<DWORD_PTR>(s::kCodes[i]));
        }
        // Must stay the last item added, because LoadStudyInfoOption takes the last index to be
        // the empty choice.
        const int index = line.AddString(empty);
        line.SetItemData(index, 0);
    }
}

// Can be run again on an open page, since each list is emptied before it is filled.
int CVViewOptionPageStudyInfo::LoadStudyInfoOption()
{
    namespace s = vviewoptionpagestudyinfo;
    CVLayoutManager* layout = s::Layout();
    const struct {
        ULONGLONG parameter;
        UINT box;
    } switches[] = {{CVParamLayout::kVMTitlebars, kImageSetTitle},
                    {CVParamLayout::kViewTitlebars, kDisplaySetTitle},
                    {CVParamLayout::kPresetBoxes, kPresetBox},
                    {CVParamLayout::kThumbnailBarShown, kPatientTab},
                    {CVParamLayout::kAuxValueB, kHideRelated}};
    int value = 0;
    for (const auto& sw : switches) {
        value = s::Parameter(layout, sw.parameter, value);
        CheckDlgButton(static_cast<int>(sw.box), value != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    m_maxTabs.ResetContent();
    for (int count = 6; count <= 10; ++count) {
        CString text;
        text.Format(L"%d", count);
        m_maxTabs.SetItemData(m_maxTabs.AddString(text), static_cast<DWORD_PTR>(count));
    }
    const int tabs = s::Parameter(layout, CVParamLayout::kAuxCount, kDefaultTabCount);
    // The index follows from the list starting at 6: a count of 8 selects index 2. Any count
    // outside 6 to 10 selects nothing, which WriteTabCount reads as kDefaultTabCount.
    m_maxTabs.SetCurSel(tabs >= 6 && tabs <= 10 ? tabs - 6 : -1);
    FillLineLists();
    CVToolboxDataManager* toolbox = s::Toolbox();
    for (int i = 0; i < 6; ++i) {
        const int code = toolbox != nullptr ? toolbox->GetPatientTabInfo(i / 2, i % 2) : -1;
        // Starts at the empty choice and keeps it when no code matches. The search stops short of
        // that item, so code 0 can only select the real entry with that code.
        int selected = m_lines[i].GetCount() - 1;
        for (int item = 0; item < m_lines[i].GetCount() - 1; ++item)
            if (static_cast<int>(m_lines[i].GetItemData(item)) == code) {
                selected = item;
                break;
            }
        m_lines[i].SetCurSel(selected);
    }
    m_maxTabs.ChangeType(0);
    for (CEXComboBox& line : m_lines)
        line.ChangeType(0);
    return 1;
}

// The save reads the controls, so it comes before the base class acts on OK.
void CVViewOptionPageStudyInfo::OnOK()
{
    SaveStudyInfoOption();
    CXPropertyPage::OnOK();
}

// Applies the page to the running viewer first and stores the XML afterwards, then asks for the
// refreshes, so that these see the new state. Without a setting manager the viewer is still
// updated and only the storing is left out.
int CVViewOptionPageStudyInfo::SaveStudyInfoOption()
{
    namespace s = vviewoptionpagestudyinfo;
    for (const auto& dialog : m_examInfo)
        if (dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
            dialog->ApplyColumnSelection(FALSE);
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    IXMLDOMNodePtr element = settings != nullptr ? settings->GetSettingNode(s::kGuiOptionPath) : IXMLDOMNodePtr();
    // With no stored node yet, a new element collects the keys. If this fails too, the switches
    // and tab count are skipped, while the patient tabs are still written.
    if (!element)
        element = CreateXMLDocument(L"GUI_Option", FALSE);
    CVLayoutManager* layout = s::Layout();
    if (element) {
        WriteSwitches(element, layout);
        WriteTabCount(element, layout);
    }
    WritePatientTabs();
    // WriteSwitches stores this switch but does not change the viewer. The request names no wanted
    // state, so it is sent only when the box and the current parameter disagree.
    const bool tabsShown = IsDlgButtonChecked(kPatientTab) == BST_CHECKED;
    if (layout != nullptr && (s::Parameter(layout, CVParamLayout::kThumbnailBarShown, 0) != 0) != tabsShown)
        layout->ApplyDataLayout(s::kPatientTabRequest, nullptr, nullptr, nullptr);
    if (settings != nullptr && element) {
        // Puts the filled element into the settings before SaveSetting is called on them.
        settings->SetSettingNode(L"General", L"GUI_Option", element);
        settings->SaveSetting();
    }
    s::RefreshTool(s::kRefreshToolbox);
    if (layout != nullptr)
        layout->DoCommand(s::kRefreshMonitors, nullptr, nullptr, nullptr);
    return 1;
}

// Writes all five keys even without a layout manager; only the live changes need one.
void CVViewOptionPageStudyInfo::WriteSwitches(IXMLDOMNodePtr element, CVLayoutManager* layout)
{
    namespace s = vviewoptionpagestudyinfo;
    const struct {
        const wchar_t* key;
        UINT box;
        ULONGLONG parameter;
        // Zero means that no command belongs to the switch: kHideRelated is set as a parameter,
        // and kPatientTab is left to SaveStudyInfoOption.
        UINT flip;
    } switches[] = {{L"VM_Titlebar_OnOff", kImageSetTitle, CVParamLayout::kVMTitlebars, s::kFlipImageSetTitle},
                    {L"View_Titlebar_OnOff", kDisplaySetTitle, CVParamLayout::kViewTitlebars, s::kFlipDisplaySetTitle},
                    {L"NoDisplay_RelatedExam", kHideRelated, CVParamLayout::kAuxValueB, 0},
                    {L"IS_DSPreset_Combobox_OnOff", kPresetBox, CVParamLayout::kPresetBoxes, s::kFlipPresetBox},
                    {L"Patient_tab_OnOff", kPatientTab, CVParamLayout::kThumbnailBarShown, 0}};
    for (const auto& sw : switches) {
        const bool on = IsDlgButtonChecked(static_cast<int>(sw.box)) == BST_CHECKED;
        s::WriteKey(element, sw.key, on ? L"1" : L"0");
        if (layout == nullptr)
            continue;
        if (sw.box == kHideRelated) {
            s::SetParameter(layout, sw.parameter, on ? 1 : 0);
            continue;
        }
        if (sw.flip == 0)
            continue;
        // With the parameter at 1 and the box clear, the command is sent; with both on, nothing
        // happens. Only the preset box command receives the old value, as a pointer to this local.
        int previous = s::Parameter(layout, sw.parameter, 0);
        if ((previous != 0) != on)
            layout->DoCommand(sw.flip, sw.flip == s::kFlipPresetBox ? &previous : nullptr, nullptr, nullptr);
    }
}

// Leaves both the XML and the parameter alone when the count is unchanged. With the parameter at 8
// and 10 chosen, "10" is written to both.
void CVViewOptionPageStudyInfo::WriteTabCount(IXMLDOMNodePtr element, CVLayoutManager* layout)
{
    namespace s = vviewoptionpagestudyinfo;
    const int selected = m_maxTabs.GetCurSel();
    const int count = selected >= 0 ? static_cast<int>(m_maxTabs.GetItemData(selected)) : kDefaultTabCount;
    if (count == s::Parameter(layout, CVParamLayout::kAuxCount, kDefaultTabCount))
        return;
    CString text;
    text.Format(L"%d", count);
    s::WriteKey(element, L"Patient_tab_MaxCount", text);
    s::SetParameter(layout, CVParamLayout::kAuxCount, count);
}

void CVViewOptionPageStudyInfo::WritePatientTabs()
{
    namespace s = vviewoptionpagestudyinfo;
    CVToolboxDataManager* toolbox = s::Toolbox();
    if (toolbox == nullptr)
        return;
    // Clears the stored attributes first, so a choice the user has emptied does not survive from
    // the last save.
    toolbox->ResetPatientTabInfo();
    const CString empty = CVViewerMLSupport::GetString(kEmptyChoiceText);
    for (int i = 0; i < 6; ++i) {
        const int selected = m_lines[i].GetCurSel();
        if (selected < 0)
            continue;
        CString text;
        m_lines[i].GetLBText(selected, text);
        // Compares the text because the item data is 0 for the empty choice and for code 0 alike.
        // If a line's first list is empty and its second holds code 5, a single call adds 5 to
        // that line.
        if (text != empty)
            toolbox->AddPatientTabInfo(i / 2, static_cast<int>(m_lines[i].GetItemData(selected)));
    }
    // Follows all the additions, and the tool is refreshed after it.
    toolbox->UpdatePatientTabInfo();
    s::RefreshTool(s::kRefreshTabs);
}

// Destroys each window before its object is deleted. Slots already empty are passed over, so a
// second call does no harm.
void CVViewOptionPageStudyInfo::DestroyExamInfo()
{
    for (auto& dialog : m_examInfo) {
        if (dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
            dialog->DestroyWindow();
        dialog.reset();
    }
}

LRESULT CVViewOptionPageStudyInfo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        // At WM_DESTROY the child windows still exist, so after the base class has done its part
        // the dialogs can be closed in an orderly way.
        const LRESULT result = CXPropertyPage::WindowProc(message, wParam, lParam);
        DestroyExamInfo();
        return result;
    }
    return CXPropertyPage::WindowProc(message, wParam, lParam);
}
