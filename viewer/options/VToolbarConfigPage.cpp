/*
 * Runs a property page that lists the toolbar presets of one kind and shows the selected one as
 * real button groups that can be changed. A selection passes from OnNotify through OnPresetChanged
 * to LoadSelectedPreset, which rebuilds the preview from the controller manager; SavePreset goes
 * the other way and hands the preview's toolboxes and the check boxes back. m_editState decides
 * which controls and drags work and whether leaving a row asks first. m_asking is raised around
 * the page's own list changes so that the notices they cause load nothing. While a preset is being
 * made, the last list row is its unnamed placeholder, and the methods here rely on that position.
 */
#include "viewer/options/VToolbarConfigPage.h"

#include "Wendril/EXResMngr.h"
#include "Wendril/RImage.h"
#include "Ylvane/XButtonBmp.h"
#include "Ylvane/XBufferDC.h"
#include "Ylvane/XMsgBox.h"
#include "Ylvane/XTooltipWnd.h"
#include "api/config/ButtonInfo.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/host/ObjectIds.h"
#include "base/StringArray.h"
#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "ui/PaintDC.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/toolbox/VToolbox.h"
#include "viewer/toolbox/VToolboxMorePage.h"

IMPLEMENT_DYNCREATE(CVToolbarConfigPage, CXPropertyPage)

BEGIN_MESSAGE_MAP(CVToolbarConfigPage, CXPropertyPage)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace toolbar_config_page {

using Page = CVToolbarConfigPage;

// Keys for the resource manager: ApplyThemes looks up the themes and OnPaint the colour.
constexpr UINT kPageTheme = 909000022;
constexpr UINT kTabTheme = 914000021;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kListTheme = 907000022;
constexpr UINT kPageColour = 100001200;
constexpr UINT kPresetTitle = 1169;
constexpr UINT kNoName = 1062;
constexpr UINT kSaveChanges = 1064;
constexpr UINT kTooManyLines = 1081;
// The tool tips' show and hide delays.
constexpr UINT kTooltipShowMs = 500;
constexpr UINT kTooltipHideMs = 1500;
constexpr UINT kNameTaken = 1082;
constexpr UINT kDeletePreset = 1187;
// The two box types handed to CXMsgBox. Callers of Ask compare the answer with IDOK, so closing
// the box in some other way counts as a no.
constexpr int kOkCancel = 0;
constexpr int kOkOnly = 2;
// The list view's grid-line style, which the platform's list draws.
constexpr DWORD kGridLines = 0x00000001;

// The dialog template is built in code and registered under kTemplateId, so this has to run before
// a page is constructed from that id.
void RegisterTemplate()
{
    // The initialiser of a function-local static runs once, on the first call; later pages find
    // the template already registered.
    static const bool registered = [] {
        // As large as the sheet's page area: the preview holds a preset's groups side by side,
        // and the controls under it stay clear of them.
        CDialogTemplate t(L"Toolbars", WS_CHILD | WS_CAPTION | DS_CONTROL, 0, 0, 520, 500, L"Tahoma", 8);
        // The left column as wide as the tool tabs need to show every caption whole; the
        // preview's groups wrap into rows in the rest.
        t.AutoRadioButton(L" Simple", Page::kSimple, 8, 6, 60, 10, WS_GROUP | WS_TABSTOP);
        // Without WS_GROUP this button stays in the group that Simple opens, so checking one of
        // the two clears the other.
        t.AutoRadioButton(L" Advanced", Page::kAdvanced, 70, 6, 60, 10);
        t.EditText(Page::kName, 8, 20, 176, 13, ES_AUTOHSCROLL | WS_TABSTOP);
        t.PushButton(L"New", Page::kNew, 8, 36, 56, 14, WS_TABSTOP);
        t.PushButton(L"Edit", Page::kEdit, 68, 36, 56, 14, WS_TABSTOP);
        t.PushButton(L"Delete", Page::kDelete, 128, 36, 56, 14, WS_TABSTOP);
        t.Control(L"List1", Page::kPresets, L"SysListView32",
                  LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 8, 54, 176,
                  120);
        t.Control(L"Tab1", Page::kTabs, L"SysTabControl32", WS_VISIBLE | WS_TABSTOP, 8, 180, 176, 312);
        // This box is just a frame: the groups are children of the page itself, and LayoutPreview
        // places them inside its rectangle.
        t.GroupBox(L" Toolbar preview ", Page::kPreview, 190, 6, 322, 400);
        // The trash picture above its caption: beside it the caption had no room.
        t.PushButton(L" Trash box ", Page::kTrash, 190, 412, 50, 48);
        t.PushButton(L"Add group", Page::kAddGroup, 246, 412, 60, 14, WS_TABSTOP);
        t.AutoCheckBox(L" Set as default", Page::kDefault, 312, 412, 200, 10, WS_TABSTOP);
        t.AutoCheckBox(L" Set as context toolbar", Page::kContext, 312, 424, 200, 10, WS_TABSTOP);
        t.AutoCheckBox(L" Set as context toolbar - Mammo", Page::kContextMammo, 312, 436, 200, 10, WS_TABSTOP);
        t.AutoCheckBox(L" Display related exam list", Page::kRelatedExams, 312, 448, 200, 10, WS_TABSTOP);
        t.AutoCheckBox(L" Only matched HP list", Page::kMatchedHP, 312, 460, 200, 10, WS_TABSTOP);
        t.PushButton(L"Save", Page::kSave, 408, 482, 50, 14, WS_TABSTOP);
        t.PushButton(L"Cancel", Page::kCancel, 462, 482, 50, 14, WS_TABSTOP);
        AfxRegisterDialogTemplate(Page::kTemplateId, t);
        return true;
    }();
    (void)registered;
}

// Looked up anew at each use and null when the object is absent, which callers test for. The cast
// is unchecked, so the object id and the type must stay paired.
CVGUIControllerManager* Controllers()
{
    return static_cast<CVGUIControllerManager*>(GetViewerObject(corbant::kViewerGUIControllerManager));
}

CVGUIDataManager* Registry()
{
    return static_cast<CVGUIDataManager*>(GetViewerObject(corbant::kViewerGUIDataManager));
}

// The check boxes in the order the preset store takes their flags.
constexpr UINT kFlagBoxes[] = {Page::kDefault, Page::kContext, Page::kContextMammo, Page::kRelatedExams,
                               Page::kMatchedHP};

} // namespace toolbar_config_page

// The comma operator evaluates its left side first, so the template is registered before the base
// class receives its id.
CVToolbarConfigPage::CVToolbarConfigPage() : CXPropertyPage((toolbar_config_page::RegisterTemplate(), kTemplateId)) {}

// Defined here, where the types behind the unique_ptr members are complete; the header only
// declares them forward and could not delete them.
CVToolbarConfigPage::~CVToolbarConfigPage() = default;

CVToolbox* CVToolbarConfigPage::GetGroup(int index) const
{
    return index >= 0 && index < GetGroupCount() ? m_groups[static_cast<size_t>(index)].get() : nullptr;
}

// The range test uses the group count for all three lists, which holds because m_groups,
// m_toolboxes and m_handles grow and shrink together: one index names a group's window, its data
// and its handle.
const CVToolboxData* CVToolbarConfigPage::GetToolboxData(int index) const
{
    return index >= 0 && index < GetGroupCount() ? m_toolboxes[static_cast<size_t>(index)].get() : nullptr;
}

CButton* CVToolbarConfigPage::GetHandle(int index) const
{
    return index >= 0 && index < GetGroupCount() ? m_handles[static_cast<size_t>(index)].get() : nullptr;
}

void CVToolbarConfigPage::DoDataExchange(CDataExchange* dx)
{
    CXPropertyPage::DoDataExchange(dx);
    BindControls();
    CRect rect;
    // The resolution ratio is taken at the centre of the parent window, or of the page itself when
    // there is no parent window yet.
    CWnd* parent = GetParent();
    (parent != nullptr && parent->GetSafeHwnd() != nullptr ? parent : static_cast<CWnd*>(this))->GetWindowRect(&rect);
    const float ratio = GetResRatio(POINT{rect.CenterPoint().x, rect.CenterPoint().y});
    // A ratio of 1.25 becomes 125 percent, and one of zero or less falls back to 100. Tool tip,
    // tool pages, groups and handles are all sized from this value, so it must be set before they
    // are made.
    m_sizePercent = ratio > 0.0f ? static_cast<int>(ratio * 100.0f) : 100;
}

// May be called repeatedly: a control object that already has a window is passed over, since
// attaching it a second time is an error.
void CVToolbarConfigPage::BindControls()
{
    using Page = CVToolbarConfigPage;
    // The order fixes the indices in m_buttons. The trash box must stay at position 6, where
    // LoadTrashImage and OnDestroy address it by number, and the list must not outgrow the array's
    // seven entries.
    const UINT buttons[] = {kNew, kEdit, kDelete, kAddGroup, kSave, kCancel, kTrash};
    for (size_t i = 0; i < std::size(buttons); ++i)
        if (m_buttons[i].GetSafeHwnd() == nullptr)
            m_buttons[i].SubclassDlgItem(buttons[i], this);
    const UINT checks[] = {kSimple, kAdvanced, Page::kDefault, kContext, kContextMammo, kRelatedExams, kMatchedHP};
    for (size_t i = 0; i < std::size(checks); ++i)
        if (m_checks[i].GetSafeHwnd() == nullptr)
            m_checks[i].SubclassDlgItem(checks[i], this);
    if (m_name.GetSafeHwnd() == nullptr)
        m_name.SubclassDlgItem(kName, this);
    if (m_presets.GetSafeHwnd() == nullptr)
        m_presets.SubclassDlgItem(kPresets, this);
    if (m_tabs.GetSafeHwnd() == nullptr)
        m_tabs.SubclassDlgItem(kTabs, this);
    if (m_previewBox.GetSafeHwnd() == nullptr)
        m_previewBox.SubclassDlgItem(kPreview, this);
}

void CVToolbarConfigPage::ApplyThemes()
{
    using namespace toolbar_config_page;
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(POINT{rect.CenterPoint().x, rect.CenterPoint().y}));
    // Without a resource manager the controls keep their plain look and the page still works.
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(kPageTheme));
    m_tabs.SetTheme(resources->GetTheme(kTabTheme));
    for (CEXButton& button : m_buttons)
        button.SetTheme(resources->GetTheme(kButtonTheme));
    m_presets.SetTheme(resources->GetTheme(kListTheme));
}

BOOL CVToolbarConfigPage::OnInitDialog()
{
    using namespace toolbar_config_page;
    CXPropertyPage::OnInitDialog();
    BindControls();
    m_editState = kViewing;
    // The tool tip window has to exist before LoadPresetList, because AddGroup registers the
    // captioned handles with it.
    m_tooltip = std::make_unique<CXTooltipWnd>();
    if (m_tooltip->CreateWithResRatio(this, 0, m_sizePercent))
        m_tooltip->SetDelayTime(toolbar_config_page::kTooltipShowMs, toolbar_config_page::kTooltipHideMs);
    ApplyThemes();
    LoadTrashImage();
    CheckDlgButton(kSimple, BST_CHECKED);
    // Checking the radio button from code sends no click, so OnCommand does not run and the kind
    // is set here to match: 1 for simple, 2 for advanced.
    m_kind = 1;
    m_presets.SetExtendedStyle(LVS_EX_FULLROWSELECT | kGridLines);
    m_presets.InsertColumn(0, CVViewerMLSupport::GetString(kPresetTitle), LVCFMT_LEFT, 200);
    LoadPresetList();
    MakeToolTabs();
    // Comes after MakeToolTabs because it also switches dragging off on the tool pages; pages made
    // later would miss it.
    SetEditState(kViewing);
    return TRUE;
}

// Makes one page for each captioned tool group of the registry and fills it with that group's
// configurable tools. Without a registry or a tab control the page simply has no tools to offer.
void CVToolbarConfigPage::MakeToolTabs()
{
    CVGUIDataManager* registry = toolbar_config_page::Registry();
    if (registry == nullptr || m_tabs.GetSafeHwnd() == nullptr)
        return;
    CRect tabs;
    m_tabs.GetClientRect(&tabs);
    const int side = toolbox::Scaled(40, m_sizePercent);
    // One column fewer than the width holds, and at least one: a width of 260 with a side of 40
    // gives 6 - 1 = 5. The inner max keeps the division from meeting a zero.
    const int columns = std::max(1, tabs.Width() / std::max(1, side) - 1);
    for (int g = 0; g < registry->GetToolsCount(); ++g) {
        CString caption = registry->GetToolsCaption(g);
        // The caption is also the key for the button lookups below, so a group without one cannot
        // be read.
        if (caption.IsEmpty())
            continue;
        auto page = std::make_unique<CVToolboxMorePage>(m_sizePercent, 0, &m_tabs);
        if (!page->CreatePage(&m_tabs))
            continue;
        page->SetColumns(columns);
        const int count = registry->GetBtnCount(caption);
        for (int i = 0; i < count; ++i) {
            // GetBtnInfo takes the index by address, so it gets a copy and the loop counter stays
            // out of its reach.
            int index = i;
            // Only the tools marked configurable are offered.
            if (_BUTTON_INFO* info = registry->GetBtnInfo(caption, &index); info != nullptr && info->State != 0)
                page->AddButton(toolbox::ModuleOfToolFile(info->moduleFileName), info->CommandID);
        }
        page->RecalcLayout();
        // Kept aside because release empties the unique_ptr. When AddItem fails nothing is
        // released, and the page is deleted at the end of this pass.
        CVToolboxMorePage* kept = page.get();
        if (m_tabs.AddItem(caption, page.get()) >= 0) {
            (void)page.release(); // the tab control owns its pages
            m_toolPages.emplace_back(kept);
        }
    }
    m_tabs.Reposition(-1);
    m_tabs.SetCurItem(0);
}

// Refills the list for the current kind and then selects the first row, which loads its preset.
// With no presets or no controller manager the list stays empty and the preview is cleared.
void CVToolbarConfigPage::LoadPresetList()
{
    m_asking = 1;
    m_presets.DeleteAllItems();
    m_asking = 0;
    CStringArray names;
    if (CVGUIControllerManager* controllers = toolbar_config_page::Controllers())
        controllers->GetToolbarPresetInfo(m_kind, names);
    m_asking = 1;
    for (int i = 0; i < names.GetSize(); ++i)
        m_presets.InsertItem(i, names[i], -1);
    m_asking = 0;
    if (m_presets.GetItemCount() > 0)
        SelectRow(0);
    else
        ClearPreview();
}

// The search starts before the first row; the answer is -1 when nothing is selected or the list
// has no window.
int CVToolbarConfigPage::SelectedRow() const
{
    return m_presets.GetSafeHwnd() != nullptr ? m_presets.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CVToolbarConfigPage::SelectRow(int row)
{
    // An index outside the list is ignored, so nothing is selected or loaded for it.
    if (row < 0 || row >= m_presets.GetItemCount())
        return;
    // The page's own selection is no user's choice: it asks nothing and loads once.
    m_asking = 1;
    m_presets.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_asking = 0;
    // A preset being made has nothing stored to load. Callers that want a load must therefore
    // leave kMaking before they call.
    if (m_editState != kMaking)
        LoadSelectedPreset();
}

// Rebuilds the name box, check boxes and groups from the store, so it also throws away whatever
// was changed in the preview. With no row or an empty name everything ends up blank.
void CVToolbarConfigPage::LoadSelectedPreset()
{
    using namespace toolbar_config_page;
    const int row = SelectedRow();
    const CString name = row >= 0 ? m_presets.GetItemText(row, 0) : CString();
    m_name.SetWindowText(name);
    ClearPreview();
    CVGUIControllerManager* controllers = Controllers();
    if (controllers == nullptr || name.IsEmpty()) {
        for (UINT box : kFlagBoxes)
            CheckDlgButton(box, BST_UNCHECKED);
        LayoutPreview(1);
        return;
    }
    // A temporary: AddGroup copies what it needs into m_toolboxes, so edits touch those copies and
    // reach the store through SavePreset.
    CVToolboxDataManager preset;
    controllers->GetToolbarPreset(&preset, name, m_kind, 1);
    // The two context marks and the exam list belong to the simple kind and show as clear for the
    // advanced one; default and matched HP are read for both.
    const bool simple = m_kind == 1;
    const CString context = controllers->GetContextToolbarPreset(L"2D");
    const CString contextMammo = controllers->GetContextToolbarPreset(L"Mammo");
    CheckDlgButton(Page::kDefault, controllers->GetDefaultToolbarPreset(m_kind) == name ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kContext, simple && !context.IsEmpty() && context == name ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kContextMammo,
                   simple && !contextMammo.IsEmpty() && contextMammo == name ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kRelatedExams,
                   simple && controllers->IsShowDisplayListPreset(name, m_kind) != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kMatchedHP,
                   controllers->IsShowOnlyMatcheHPlistPreset(name, m_kind) != 0 ? BST_CHECKED : BST_UNCHECKED);
    const UINT handle = m_sizePercent < 160 ? 6314 : 6063;
    for (int i = 0; i < preset.GetToolboxDataCount(m_kind); ++i)
        if (const CVToolboxData* data = preset.GetToolboxData(m_kind, i))
            AddGroup(*data, handle);
    LayoutPreview(1);
}

// Brings the controls in line with the state. Making and editing enable the same ones, except that
// the context and exam-list boxes also need the simple kind: editing an advanced preset opens the
// name box but leaves those three grey.
void CVToolbarConfigPage::SetEditState(int state)
{
    using namespace toolbar_config_page;
    m_editState = state;
    const BOOL editing = state != kViewing ? TRUE : FALSE;
    const BOOL simpleEditing = editing && m_kind == 1 ? TRUE : FALSE;
    for (UINT id : {static_cast<UINT>(kName), static_cast<UINT>(kAddGroup), static_cast<UINT>(Page::kDefault),
                    static_cast<UINT>(kSave), static_cast<UINT>(kMatchedHP)})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(editing);
    for (UINT id : {static_cast<UINT>(kContext), static_cast<UINT>(kContextMammo), static_cast<UINT>(kRelatedExams)})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(simpleEditing);
    // Tools can be dragged from the tabs just while a preset is open for change, the same
    // condition PreTranslateMessage sets for drags within the preview.
    for (CVToolboxMorePage* page : m_toolPages)
        page->SetDragEnabled(editing);
}

int CVToolbarConfigPage::Ask(UINT textId, int type)
{
    CXMsgBox box(CVViewerMLSupport::GetString(textId), type, this);
    return static_cast<int>(box.DoModal());
}

// Handles the move to another row: settles unsaved edits first, then returns to viewing and loads
// the row. A save that did not go through shows as a state other than kViewing and stops the move.
void CVToolbarConfigPage::OnPresetChanged(int row)
{
    // Ignores the page's own list changes, and the selection of the placeholder while it is being
    // made, since that row is the edit itself.
    if (m_asking != 0 || (m_editState == kMaking && row == m_presets.GetItemCount() - 1))
        return;
    // Unsaved edits are not dropped without asking.
    if (m_editState != kViewing) {
        // The box runs its own message loop, so selection notices that arrive while it is open
        // must not ask again.
        m_asking = 1;
        const bool save = Ask(toolbar_config_page::kSaveChanges, toolbar_config_page::kOkCancel) == IDOK;
        m_asking = 0;
        const int last = m_presets.GetItemCount() - 1;
        if (save) {
            // Saving a new preset names and selects the last row, so the clicked row is remembered
            // by its text and looked up again afterwards. If no row bears that text, row stays -1
            // and nothing is loaded.
            const CString chosen = m_presets.GetItemText(row, 0);
            SavePreset();
            if (m_editState != kViewing)
                return; // not stored: the edit goes on
            row = -1;
            for (int r = 0; r < m_presets.GetItemCount(); ++r)
                if (m_presets.GetItemText(r, 0) == chosen)
                    row = r;
        } else if (m_editState == kMaking && row != last && last >= 0) {
            // A new preset the user declines to save leaves its placeholder, which is the last
            // row, so removing it does not shift the clicked one. With rows 0 to 3 and 3 the
            // placeholder, a click on 1 deletes 3 and goes on to load 1.
            m_presets.DeleteItem(last);
        }
    }
    if (m_editState == kMaking && row == m_presets.GetItemCount() - 1)
        return;
    // Set before the load, because SelectRow loads nothing in kMaking.
    m_editState = kViewing;
    // After a plain click the row is already selected and just needs loading; after a new preset
    // was saved the selection sits on that one and SelectRow moves it back.
    if (row >= 0 && SelectedRow() == row)
        LoadSelectedPreset();
    else if (row >= 0)
        SelectRow(row);
    SetEditState(kViewing);
}

BOOL CVToolbarConfigPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kPresets && header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // The list also reports lost selection and focus changes. Going from row 0 to row 1 brings
        // notices for both rows, and just the one where the selected bit turns on counts.
        const bool selected = (change->uNewState & LVIS_SELECTED) != 0 && (change->uOldState & LVIS_SELECTED) == 0;
        if (selected && change->iItem >= 0)
            OnPresetChanged(change->iItem);
        *result = 0;
        return TRUE;
    }
    return CXPropertyPage::OnNotify(wParam, lParam, result);
}

BOOL CVToolbarConfigPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return CXPropertyPage::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case kNew:
        OnNew();
        return TRUE;
    case kEdit:
        // Editing goes on with the groups already shown; nothing is read again.
        SetEditState(kEditing);
        return TRUE;
    case kDelete:
        OnDelete();
        return TRUE;
    case kCancel:
        OnCancelEdit();
        return TRUE;
    case kSave:
        OnSaveCommand();
        return TRUE;
    case kAddGroup:
        OnAddGroup();
        return TRUE;
    case kSimple:
    case kAdvanced:
        // An automatic radio button has changed its check before the click is reported, so reading
        // Advanced alone gives the new kind.
        m_kind = IsDlgButtonChecked(kAdvanced) == BST_CHECKED ? 2 : 1;
        // Left before LoadPresetList, since its SelectRow would not load the first preset while
        // one is being made.
        m_editState = kViewing;
        LoadPresetList();
        SetEditState(kViewing);
        return TRUE;
    default:
        return CXPropertyPage::OnCommand(wParam, lParam);
    }
}

void CVToolbarConfigPage::OnNew()
{
    if (m_editState != kViewing)
        return;
    m_name.SetWindowText(CString());
    SetEditState(kMaking);
    m_asking = 1;
    // The empty row stands for the new preset until SavePreset names it or it is removed. It must
    // be last: the duplicate check and the cancel path find it by position.
    const int row = m_presets.InsertItem(m_presets.GetItemCount(), L"", -1);
    m_presets.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_asking = 0;
    ClearPreview();
    for (UINT box : toolbar_config_page::kFlagBoxes)
        CheckDlgButton(box, BST_UNCHECKED);
    LayoutPreview(0);
}

void CVToolbarConfigPage::OnDelete()
{
    m_name.SetWindowText(CString());
    const int row = SelectedRow();
    // The last remaining preset cannot be deleted, and without a selected row there is nothing to
    // delete.
    if (m_presets.GetItemCount() < 2 || row < 0)
        return;
    if (Ask(toolbar_config_page::kDeletePreset, toolbar_config_page::kOkCancel) != IDOK)
        return;
    // A preset still being made has no stored entry, so only its row goes. For a stored one the
    // name is read from the row, hence before the row is deleted.
    if (m_editState != kMaking)
        if (CVGUIControllerManager* controllers = toolbar_config_page::Controllers())
            controllers->DeleteToolbarPreset(m_kind, m_presets.GetItemText(row, 0));
    m_asking = 1; // the removal's own selection notices load nothing
    m_presets.DeleteItem(row);
    m_asking = 0;
    m_editState = kViewing;
    // The row above takes over: deleting row 3 selects 2, while deleting row 0 selects the row
    // that moved up into its place.
    SelectRow(row > 0 ? row - 1 : 0);
    SetEditState(kViewing);
}

void CVToolbarConfigPage::OnCancelEdit()
{
    if (m_editState == kEditing) {
        m_editState = kViewing;
        // Loading the stored preset again is what undoes the edits, as nothing has been written to
        // the store yet.
        LoadSelectedPreset();
    } else if (m_editState == kMaking) {
        const int last = m_presets.GetItemCount() - 1;
        // The state changes before SelectRow so that the last stored preset is loaded once the
        // placeholder is gone.
        m_editState = kViewing;
        if (last >= 1) {
            m_asking = 1;
            m_presets.DeleteItem(last);
            m_asking = 0;
            SelectRow(last - 1);
        }
    }
    SetEditState(kViewing);
}

void CVToolbarConfigPage::OnSaveCommand()
{
    if (m_editState == kViewing)
        return;
    CString name;
    m_name.GetWindowText(name);
    // An empty name is reported here because SavePreset returns silently on one. The edit stays
    // open so that the user can supply it.
    if (name.IsEmpty()) {
        Ask(toolbar_config_page::kNoName, toolbar_config_page::kOkOnly);
        return;
    }
    SavePreset();
}

// Stores the preview as the edited or the new preset. It returns no result: success shows in the
// state having become kViewing, and on a failure the edit stays open.
void CVToolbarConfigPage::SavePreset()
{
    using namespace toolbar_config_page;
    CVGUIControllerManager* controllers = Controllers();
    CString name;
    m_name.GetWindowText(name);
    if (controllers == nullptr || name.IsEmpty())
        return;
    // Borrowed pointers in group order; the page keeps ownership of the toolboxes.
    std::vector<const CVToolboxData*> toolboxes;
    for (const auto& data : m_toolboxes)
        toolboxes.push_back(data.get());
    // Filled in the order of kFlagBoxes and passed on by position, so both must change together.
    // With just the context and matched HP boxes checked the flags are 0, 1, 0, 0, 1.
    int flags[5] = {};
    for (size_t i = 0; i < std::size(kFlagBoxes); ++i)
        flags[i] = IsDlgButtonChecked(kFlagBoxes[i]) == BST_CHECKED ? 1 : 0;
    const int row = SelectedRow();
    if (m_editState == kEditing && row >= 0) {
        // The row still holds the old name, by which the manager finds the preset, so its text is
        // replaced after this call.
        controllers->EditToolbarPreset(toolboxes, m_kind, m_presets.GetItemText(row, 0), name, flags[0], flags[1],
                                       flags[2], flags[3], flags[4]);
        m_presets.SetItemText(row, 0, name);
        SetEditState(kViewing);
        return;
    }
    if (m_editState != kMaking)
        return;
    const int last = m_presets.GetItemCount() - 1;
    // Compares with the rows before the placeholder. On a match the state stays kMaking, and the
    // user can choose another name.
    for (int r = 0; r < last; ++r)
        if (m_presets.GetItemText(r, 0) == name) {
            Ask(kNameTaken, kOkOnly);
            return;
        }
    if (last >= 0)
        m_presets.SetItemText(last, 0, name);
    m_asking = 1;
    m_presets.SetItemState(last, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_asking = 0;
    controllers->AddToolbarPreset(toolboxes, m_kind, name, flags[0], flags[1], flags[2], flags[3], flags[4]);
    SetEditState(kViewing);
}

// Asks about unsaved edits, then puts the selected preset into the viewer's own toolbox manager.
// Declining the save does not keep the page open.
void CVToolbarConfigPage::OnOK()
{
    if (m_editState != kViewing && Ask(toolbar_config_page::kSaveChanges, toolbar_config_page::kOkCancel) == IDOK)
        SavePreset();
    const int row = SelectedRow();
    auto* toolbox = static_cast<CVToolboxDataManager*>(GetViewerObject(corbant::kViewerToolboxDataManager));
    CVGUIControllerManager* controllers = toolbar_config_page::Controllers();
    if (row >= 0 && toolbox != nullptr && controllers != nullptr) {
        // Unlike the preview's temporary, this fills the viewer object itself, so the notices
        // below must follow it for the container to find the new data.
        controllers->GetToolbarPreset(toolbox, m_presets.GetItemText(row, 0), m_kind, 1);
        if (CVTBContainerData* container = toolbox->GetTBContainerData()) {
            container->Notify(109);
            container->Notify(102);
        }
    }
    CXPropertyPage::OnOK();
}

void CVToolbarConfigPage::OnDestroy()
{
    ClearPreview();
    // Just the pointers are dropped; the pages belong to the tab control.
    m_toolPages.clear();
    m_dragImage.DeleteImageList();
    // The trash button holds a bare pointer to the picture, so it must let go before the picture
    // is freed.
    m_buttons[6].SetIcon(nullptr);
    m_trashImage.reset();
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->DestroyWindow();
    m_tooltip.reset();
    CXPropertyPage::OnDestroy();
}

// Reports the background as erased because OnPaint fills the whole client area; erasing here as
// well would flicker.
BOOL CVToolbarConfigPage::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    return TRUE;
}

void CVToolbarConfigPage::OnPaint()
{
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    CRect window;
    GetWindowRect(&window);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(POINT{window.CenterPoint().x, window.CenterPoint().y}));
    // Declared after the paint DC and so destroyed before it, while that DC is still valid.
    CXBufferDC buffer(dc.GetSafeHdc(), rect);
    buffer.FillSolidRect(&rect, resources != nullptr ? resources->GetColor(toolbar_config_page::kPageColour)
                                                     : ::GetSysColor(COLOR_BTNFACE));
}
