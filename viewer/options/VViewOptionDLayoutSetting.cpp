/*
 * Runs an options page that lists default layouts by modality and lets them be created, edited,
 * deleted and reset, with preview windows for the monitors. The constructor registers a dialog
 * template built in code; OnInitDialog then attaches the control members, applies zoom and themes,
 * and loads the ordinary or the multi-patient entries. From there OnCommand routes clicks and list
 * changes to handlers, while m_nMode decides which controls are enabled and whether OnOK saves an
 * edited entry, a new one or nothing. A click on a preview selects an image box in m_model and
 * refreshes the monitor settings. Entries live in a settings node that Root fetches and Store
 * writes back.
 */
#include "viewer/options/VViewOptionDLayoutSetting.h"

#include "Wendril/EXListCtrlTheme.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/RImage.h"
#include "Ylvane/XMsgBox.h"
#include "ui/ClientDC.h"
#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/options/DefaultLayoutPageValues.h"
#include "viewer/protocol/VHPMonitorWnd.h"
#include "viewer/protocol/VHPUIParam.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CVViewOptionDLayoutSetting, CXPropertyPage)

namespace vviewoptiondlayoutsetting {

using Page = CVViewOptionDLayoutSetting;
constexpr UINT kPageTheme = 909000022, kButtonTheme = 901000022, kListTheme = 902000022, kLabelTheme = 912000022,
               kEditTheme = 904000022, kEntryListTheme = 907000022, kListGround = 101001250;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// The first six entries pair by index with m_labels, so the order here decides which label object
// gets which control. The binding and theming loops stop at index 5 and leave the last entry
// alone.
constexpr UINT kLabelIds[7] = {7202, 7204, 7285, 7374, 7375, 7376, 0xFFFF};

// Has to run before the base class is given kTemplateId, which is why the constructor calls it
// inside a comma expression in its initializer list. The static local makes the registration
// happen once per process, however many pages are constructed.
void RegisterTemplate()
{
    static const bool registered = [] {
        CDialogTemplate t(L"Default layout", WS_CHILD | WS_CAPTION | DS_CONTROL, 0, 0, 450, 440, L"Tahoma", 9);
        // Single selection is what lets SelectedRow treat the first selected row as the only one.
        // LVS_SHOWSELALWAYS keeps that row marked while the focus is in the fields being edited.
        t.Control(L"", Page::kList, L"SysListView32",
                  LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 250, 128);
        t.LText(L" Modality", Page::kModalityLabel, 265, 7, 178, 10);
        t.EditText(Page::kName, 265, 18, 178, 13, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER);
        t.LText(L" Select matching type", 0xFFFF, 265, 36, 178, 10);
        t.ComboBox(Page::kMatching, 265, 47, 178, 13, kDropList);
        t.LText(L" Toolbar", Page::kToolbarLabel, 265, 65, 178, 10);
        t.ComboBox(Page::kToolbarPreset, 265, 76, 178, 13, kDropList);
        t.AutoCheckBox(L" Use hanging protocol", Page::kUseHP, 265, 96, 178, 10, WS_TABSTOP);
        t.AutoCheckBox(L"Multi patient", Page::kMultiPatient, 265, 112, 178, 10, WS_TABSTOP);
        // The row is spaced by hand in dialog units: a width of 50 plus a gap of 5 gives 7, 62,
        // 117, 172 and 227. A wider button means moving those to its right.
        const struct {
            const wchar_t* caption;
            UINT id;
            short x;
        } buttons[] = {{L" New", Page::kNew, 7},
                       {L" Edit", Page::kEdit, 62},
                       {L" Save", Page::kSave, 117},
                       {L" Delete", Page::kDelete, 172},
                       {L" Reset", Page::kReset, 227}};
        for (const auto& b : buttons)
            t.PushButton(b.caption, static_cast<int>(b.id), b.x, 141, 50, 14, WS_TABSTOP);
        t.LText(L" Cell layout", Page::kCellLayoutLabel, 15, 177, 55, 10);
        t.ComboBox(Page::kCellLayout, 72, 175, 70, 13, kDropList);
        const struct {
            const wchar_t* caption;
            UINT id;
            short x, y;
        } checks[] = {{L" Combine series", Page::kCombine, 160, 177},
                      {L" Multiframe unfold", Page::kUnfold, 300, 177},
                      {L" Use sequence", Page::kUseSequence, 15, 195},
                      {L" Select all sequences", Page::kAllSequences, 160, 195},
                      {L" AutoPlay(Multiframe image)", Page::kAutoPlay, 300, 195},
                      {L" Use Monitor Cine Mode", Page::kCineMode, 15, 213},
                      {L" Thumbnail using first image of series", Page::kFirstImage, 160, 213}};
        // Columns start at 15, 160 and 300, so a width of 135 ends at 150 or 295, short of the
        // next column. The first-image box may be 200 wide, ending at 360, because its row has
        // nothing in the third column.
        for (const auto& c : checks)
            t.AutoCheckBox(c.caption, static_cast<int>(c.id), c.x, c.y, c.id == Page::kFirstImage ? 200 : 135, 10,
                           WS_TABSTOP);
        t.LText(L" Image set layout", Page::kLayoutLabel, 15, 380, 90, 10);
        t.ComboBox(Page::kImageSetLayout, 15, 391, 90, 13, kDropList);
        t.ComboBox(Page::kStudyType, 110, 391, 125, 13, kDropList & ~WS_VISIBLE);
        t.AutoCheckBox(L" Show worklist", Page::kShowWorklist, 242, 393, 90, 10, WS_TABSTOP);
        t.AutoCheckBox(L" Hide worklist", Page::kHideWorklist, 338, 393, 90, 10, WS_TABSTOP);
        t.LText(L" Toolbar POS", Page::kToolbarPosLabel, 15, 413, 55, 10);
        t.ComboBox(Page::kToolbarPos, 72, 411, 100, 13, kDropList);
        t.LText(L" Thumbnail POS", Page::kThumbnailPosLabel, 180, 413, 55, 10);
        t.ComboBox(Page::kThumbnailPos, 237, 411, 70, 13, kDropList);
        t.AutoCheckBox(L"Image mode", Page::kImageMode, 315, 413, 60, 10, WS_TABSTOP);
        // The two step buttons have no caption; LoadButtonImages gives them their pictures.
        t.PushButton(L"", static_cast<int>(Page::kPrevious), 390, 409, 20, 14, WS_TABSTOP);
        t.PushButton(L"", static_cast<int>(Page::kNext), 415, 409, 20, 14, WS_TABSTOP);
        // Last, so that the controls they frame stay above them.
        t.GroupBox(L" Display property", Page::kDisplayGroup, 7, 162, 436, 70);
        t.GroupBox(L" Monitor layout", Page::kMonitorGroup, 7, 236, 436, 198);
        AfxRegisterDialogTemplate(Page::kTemplateId, t);
        return true;
    }();
    (void)registered;
}

// The result is in screen coordinates, as GetWindowRect reports them. It is used to look up the
// scale ratio and the resource manager for the place where the window stands.
POINT CentreOf(const CWnd& wnd)
{
    CRect rect;
    wnd.GetWindowRect(&rect);
    return rect.CenterPoint();
}

// The bitmaps of the two monitor buttons by zoom: previous, then next.
std::pair<UINT, UINT> StepBitmaps(int zoom)
{
    // Three zoom bands: up to 119, 120 to 159, and 160 upwards. A zoom of 125 fails both tests and
    // gets 6080 and 6083.
    if (zoom <= 119)
        return {6079, 6082};
    if (zoom >= 160)
        return {6081, 6078};
    return {6080, 6083};
}

// A column wide enough for the widest of texts in the list's font, with the cell's margins;
// never narrower than least.
int ColumnWidth(CWnd& list, const std::vector<CString>& texts, int least)
{
    // Without a window there is no device context or font to measure with, so the minimum has to
    // do.
    if (list.GetSafeHwnd() == nullptr)
        return least;
    CClientDC dc(&list);
    // A fresh device context holds the system font, which would give the wrong widths; the list's
    // own font is selected for measuring and the old one put back before the context is released.
    CFont* old = dc.SelectObject(list.GetFont());
    int widest = 0;
    for (const CString& text : texts)
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
    dc.SelectObject(old);
    // With a least width of 120, a widest text of 130 pixels gives 146, while one of 90 gives 106
    // and is raised to 120.
    return std::max(least, widest + 16);
}

} // namespace vviewoptiondlayoutsetting

// Only these three messages go through the map. Button clicks and combo box changes are dispatched
// in OnCommand, which passes the edit control's change notification on to the base class so that
// it can reach this map.
BEGIN_MESSAGE_MAP(CVViewOptionDLayoutSetting, CXPropertyPage)
    ON_WM_DESTROY()
    ON_NOTIFY(LVN_ITEMCHANGED, CVViewOptionDLayoutSetting::kList, OnListItemChanged)
    ON_EN_CHANGE(CVViewOptionDLayoutSetting::kName, OnModalityChange)
END_MESSAGE_MAP()

CVViewOptionDLayoutSetting::CVViewOptionDLayoutSetting()
    : CXPropertyPage((vviewoptiondlayoutsetting::RegisterTemplate(), kTemplateId))
{
}

CVViewOptionDLayoutSetting::~CVViewOptionDLayoutSetting()
{
    // OnDestroy clears the previews as well, so by now there may be nothing left to clear. This
    // call covers a page that is deleted without its window having been destroyed through that
    // handler.
    ClearPreviews();
}

// Returns null for an index outside the range. The window stays owned by m_previews, so callers
// must not delete it or keep the pointer past ClearPreviews. The range test relies on
// GetPreviewCount never exceeding the size of m_previews.
CVHPMonitorWnd* CVViewOptionDLayoutSetting::GetPreview(int index) const
{
    return index >= 0 && index < GetPreviewCount() ? m_previews[static_cast<size_t>(index)].get() : nullptr;
}

// Attaches the control members to the template's controls; no values are moved here. A new control
// needs an entry in one of these tables as well as in the template, or its member stays without a
// window.
void CVViewOptionDLayoutSetting::DoDataExchange(CDataExchange* dx)
{
    CXPropertyPage::DoDataExchange(dx);
    const auto bind = [this](CWnd& control, UINT id) {
        // UpdateData can bring this method round repeatedly, and a control may be subclassed only
        // once, so members that already have a window are skipped. An id with no control in the
        // dialog is passed over too.
        if (control.GetSafeHwnd() == nullptr && ::GetDlgItem(m_hWnd, static_cast<int>(id)) != nullptr)
            control.SubclassDlgItem(id, this);
    };
    bind(m_list, kList);
    bind(m_name, kName);
    const struct {
        CEXComboBox& box;
        UINT id;
    } lists[] = {{m_matching, kMatching},        {m_toolbarPreset, kToolbarPreset},
                 {m_cellLayout, kCellLayout},    {m_imageSetLayout, kImageSetLayout},
                 {m_studyType, kStudyType},      {m_toolbarPos, kToolbarPos},
                 {m_thumbnailPos, kThumbnailPos}};
    for (const auto& l : lists)
        bind(l.box, l.id);
    const struct {
        CEXButton& button;
        UINT id;
    } buttons[] = {{m_useHP, kUseHP},
                   {m_new, kNew},
                   {m_edit, kEdit},
                   {m_save, kSave},
                   {m_delete, kDelete},
                   {m_reset, kReset},
                   {m_multiPatient, kMultiPatient},
                   {m_combine, kCombine},
                   {m_unfold, kUnfold},
                   {m_useSequence, kUseSequence},
                   {m_allSequences, kAllSequences},
                   {m_autoPlay, kAutoPlay},
                   {m_cineMode, kCineMode},
                   {m_firstImage, kFirstImage},
                   {m_showWorklist, kShowWorklist},
                   {m_hideWorklist, kHideWorklist},
                   {m_imageMode, kImageMode},
                   {m_previous, kPrevious},
                   {m_next, kNext},
                   {m_displayGroup, 7283},
                   {m_monitorGroup, kMonitorGroup}};
    for (const auto& b : buttons)
        bind(b.button, b.id);
    for (int i = 0; i < 6; ++i)
        bind(m_labels[i], vviewoptiondlayoutsetting::kLabelIds[i]);
}

// The order matters: zoom first, then the base class, then the control members, and only after
// those the images, themes and entries that need them.
BOOL CVViewOptionDLayoutSetting::OnInitDialog()
{
    namespace d = dlayoutpage;
    const CWnd* parent = GetParent();
    // The parent's centre is preferred when it has a window, otherwise the page's own is used. The
    // ratio becomes a whole percentage by truncation, so 1.25 gives 125.
    SetZoomPercent(static_cast<int>(GetResRatio(vviewoptiondlayoutsetting::CentreOf(
                                        parent != nullptr && parent->GetSafeHwnd() != nullptr ? *parent : *this)) *
                                    100));
    CXPropertyPage::OnInitDialog();
    // Runs DoDataExchange, so the control members have their windows before they are given icons,
    // themes and texts below.
    UpdateData(FALSE);
    LoadButtonImages();
    ApplyThemes();
    m_unfold.SetWindowText(CVViewerMLSupport::GetString(dlayoutpage::kUnfoldText));
    m_studyType.ShowWindow(SW_HIDE);
    m_model = std::make_unique<CVHPUIParam>();
    m_nMode = kBrowse;
    m_nLastRow = -1;
    CVLayoutManager* layout = d::Layout();
    // Setting the check from code sends no click notification, so the multi-patient entries are
    // loaded explicitly here. Any other display mode, or no layout manager at all, loads the
    // ordinary entries.
    if (layout != nullptr && layout->GetDisplayMode() == 1) {
        m_multiPatient.SetCheck(BST_CHECKED);
        FillLayoutLists();
        LoadEntryListMultiPatient();
    } else {
        LoadEntryList();
    }
    for (CWnd* control : std::initializer_list<CWnd*>{
             &m_name, &m_combine, &m_unfold, &m_useHP, &m_useSequence, &m_allSequences, &m_cineMode, &m_autoPlay,
             &m_firstImage, &m_matching, &m_cellLayout, &m_imageSetLayout, &m_studyType, &m_toolbarPos, &m_thumbnailPos,
             &m_showWorklist, &m_imageMode, &m_save})
        control->EnableWindow(FALSE);
    // Passes the current mode instead of assuming kBrowse, so a mode set while the entries were
    // loading would be kept.
    SetMode(m_nMode);
    return TRUE;
}

void CVViewOptionDLayoutSetting::LoadButtonImages()
{
    const auto [previous, next] = vviewoptiondlayoutsetting::StepBitmaps(GetZoomPercent());
    const auto make = [](UINT id) {
        auto image = std::make_unique<CRImage>();
        // Pure magenta is handed over as the mask colour.
        image->SetResource(L"Halvex.dll", id, 4, 1, 0, 0, MASK_MODE_COLOR, RGB(255, 0, 255));
        return image;
    };
    m_previousImage = make(previous);
    m_nextImage = make(next);
    // The buttons get bare pointers while the page keeps ownership, so the images must outlive
    // their use as icons; OnDestroy clears the icons before it frees them.
    m_previous.SetIcon(m_previousImage.get());
    m_next.SetIcon(m_nextImage.get());
}

void CVViewOptionDLayoutSetting::ApplyThemes()
{
    namespace v = vviewoptiondlayoutsetting;
    auto* resources = static_cast<CEXResMngr*>(GetResManager(v::CentreOf(*this)));
    // Without a resource manager the page still works and simply keeps its unthemed look.
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(v::kPageTheme));
    for (CEXButton* button :
         {&m_useHP,        &m_new,          &m_edit,         &m_save,         &m_delete,       &m_reset,
          &m_multiPatient, &m_combine,      &m_unfold,       &m_useSequence,  &m_allSequences, &m_autoPlay,
          &m_cineMode,     &m_firstImage,   &m_showWorklist, &m_hideWorklist, &m_imageMode,    &m_previous,
          &m_next,         &m_displayGroup, &m_monitorGroup})
        button->SetTheme(resources->GetTheme(v::kButtonTheme));
    for (CEXComboBox* box : {&m_matching, &m_toolbarPreset, &m_cellLayout, &m_imageSetLayout, &m_studyType,
                             &m_toolbarPos, &m_thumbnailPos})
        box->SetTheme(resources->GetTheme(v::kListTheme));
    for (int i = 0; i < 6; ++i)
        m_labels[i].SetTheme(resources->GetTheme(v::kLabelTheme));
    m_name.SetTheme(resources->GetTheme(v::kEditTheme));
    // The list's rows are drawn on the page's dark list ground, as the exam columns' are.
    if (auto* source = dynamic_cast<CEXListCtrlTheme*>(resources->GetTheme(v::kEntryListTheme))) {
        // The background colour is changed on a private copy, because the theme comes from the
        // resource manager and may serve other lists. The list is given a pointer to the copy, so
        // m_listTheme must live until OnDestroy detaches it.
        m_listTheme = std::make_unique<CEXListCtrlTheme>(*source);
        m_listTheme->m_crBk = resources->GetColor(v::kListGround);
        m_list.SetTheme(m_listTheme.get());
    }
}

void CVViewOptionDLayoutSetting::ResetListColumns()
{
    // Deleting column 0 moves the others down, so the same index is used until DeleteColumn
    // reports that none is left.
    while (m_list.DeleteColumn(0) != FALSE) {
    }
    // The matching column holds the longest matching type whole, in the list's font.
    namespace d = dlayoutpage;
    const CString matching = CVViewerMLSupport::GetString(d::kMatchingTypeText);
    // The heading is measured along with the types, so a heading longer than all of them still
    // fits.
    std::vector<CString> matchingTexts{matching};
    for (UINT text : d::kMatchingTexts)
        matchingTexts.push_back(CVViewerMLSupport::GetString(text));
    m_list.InsertColumn(0, CVViewerMLSupport::GetString(d::kModalityText), LVCFMT_LEFT, 80);
    m_list.InsertColumn(1, matching, LVCFMT_LEFT, vviewoptiondlayoutsetting::ColumnWidth(m_list, matchingTexts, 120));
    m_list.InsertColumn(2, CVViewerMLSupport::GetString(d::kToolboxText), LVCFMT_LEFT, 100);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
}

// The matching types, the list columns, the image-set layouts, the special study types and the
// two position lists, each emptied first.
void CVViewOptionDLayoutSetting::FillLayoutLists()
{
    namespace d = dlayoutpage;
    m_matching.ResetContent();
    // The type's number is stored as item data on the row AddString returns, so it can be read
    // back whatever position or translation the text has.
    for (int i = 0; i < 3; ++i)
        m_matching.SetItemData(m_matching.AddString(CVViewerMLSupport::GetString(d::kMatchingTexts[i])),
                               static_cast<DWORD_PTR>(i));
    ResetListColumns();
    m_imageSetLayout.ResetContent();
    m_studyType.ResetContent();
    CVLayoutManager* layout = d::Layout();
    if (CVParamLayout* param = layout != nullptr ? layout->GetParamLayout() : nullptr) {
        const CString enhanced = CVViewerMLSupport::GetString(d::kEnhancedLayoutText);
        // Names are read until the first empty one, with 256 as the upper limit, so a gap in the
        // presets hides those after it. The enhanced layout is held back here: presets A,
        // enhanced, B are listed as A, B and then enhanced, provided there is a study type.
        for (int i = 0; i < 256; ++i) {
            const CString name = param->GetISPresetName(i);
            if (name.IsEmpty())
                break;
            if (name != enhanced)
                m_imageSetLayout.AddString(name);
        }
        for (int i = 0; i < 256; ++i) {
            const CString type = param->GetStudyTypeName(i);
            if (type.IsEmpty())
                break;
            m_studyType.AddString(type);
        }
        // The enhanced layout closes the list where there are study types to choose for it: a
        // monitor given it takes the cells of its study type's layout, over which the frames
        // of an enhanced object's dimensions are paged. Without it here only a settings file
        // could name it.
        if (m_studyType.GetCount() > 0)
            m_imageSetLayout.AddString(enhanced);
    }
    FillFixedLists();
}

// No item data is stored for these two lists, so a row's place in the array is what identifies the
// choice. Reordering the text ids changes which index each choice has.
void CVViewOptionDLayoutSetting::FillFixedLists()
{
    static constexpr UINT toolbarTexts[9] = {1379, 1376, 1380, 1377, 1381, 1383, 1382, 1384, 1378};
    static constexpr UINT thumbnailTexts[5] = {1385, 1387, 1386, 1388, 1378};
    m_toolbarPos.ResetContent();
    for (UINT text : toolbarTexts)
        m_toolbarPos.AddString(CVViewerMLSupport::GetString(text));
    m_thumbnailPos.ResetContent();
    for (UINT text : thumbnailTexts)
        m_thumbnailPos.AddString(CVViewerMLSupport::GetString(text));
    // Index -1 addresses the selection field, not the rows of the drop-down. The matching list
    // serves as the model for the other boxes, and a failed query, being negative, leaves their
    // heights unchanged.
    const int height = m_matching.GetItemHeight(-1);
    if (height > 0)
        for (CEXComboBox* box :
             {&m_toolbarPreset, &m_cellLayout, &m_imageSetLayout, &m_studyType, &m_toolbarPos, &m_thumbnailPos})
            box->SetItemHeight(-1, static_cast<UINT>(height));
}

// Browsing enables the multi-patient box, New and Edit; either editing mode enables the entry's
// fields and Save instead. The two groups are never enabled together, so the list cannot be
// switched by these controls in the middle of an edit. Delete, Reset and the step buttons are not
// touched here.
void CVViewOptionDLayoutSetting::SetMode(int mode)
{
    m_nMode = mode;
    const BOOL browsing = mode == kBrowse ? TRUE : FALSE;
    const BOOL editing = mode == kNewEntry || mode == kEditEntry ? TRUE : FALSE;
    for (CWnd* control : std::initializer_list<CWnd*>{&m_multiPatient, &m_new, &m_edit})
        control->EnableWindow(browsing);
    for (CWnd* control : std::initializer_list<CWnd*>{
             &m_name, &m_combine, &m_unfold, &m_useHP, &m_useSequence, &m_allSequences, &m_cineMode, &m_matching,
             &m_toolbarPreset, &m_save, &m_autoPlay, &m_firstImage, &m_showWorklist, &m_toolbarPos, &m_thumbnailPos})
        control->EnableWindow(editing);
    if (m_hideWorklist.IsWindowVisible())
        m_hideWorklist.EnableWindow(editing);
    // Comes last because it reads the m_nMode set above and decides the lists that depend on the
    // selected monitor as well.
    EnableMonitorControls();
}

// The per-monitor lists follow the mode and, with a selected monitor, its image-set layout.
void CVViewOptionDLayoutSetting::EnableMonitorControls()
{
    namespace d = dlayoutpage;
    const bool editing = m_nMode == kNewEntry || m_nMode == kEditEntry;
    const int monitor = m_model != nullptr ? m_model->GetSelectedDisplaySet() : -1;
    // With no layout chosen, or no settings for the monitor (-1 when there is no model), the mode
    // alone decides. The study type stays off, as it depends on the name of a layout.
    if (m_imageSetLayout.GetCurSel() < 0 || !m_settings.Has(monitor)) {
        m_imageSetLayout.EnableWindow(editing ? TRUE : FALSE);
        m_cellLayout.EnableWindow(editing ? TRUE : FALSE);
        m_imageMode.EnableWindow(editing ? TRUE : FALSE);
        m_studyType.EnableWindow(FALSE);
        return;
    }
    const CString name = m_settings.At(monitor).Imageset_Layout_Name;
    const bool worklist = name == d::kWorklist;
    // These two layouts take no cell layout or image mode of their own. While editing, the
    // enhanced one leaves the layout and study type lists enabled; a worklist monitor is the
    // reverse, with its layout locked but cell layout and image mode open. Outside editing all
    // four are disabled.
    const bool special = name == CVViewerMLSupport::GetString(d::kLayoutChoiceText) ||
                         name == CVViewerMLSupport::GetString(d::kEnhancedLayoutText);
    m_imageSetLayout.EnableWindow(editing && !worklist ? TRUE : FALSE);
    m_cellLayout.EnableWindow(editing && !special ? TRUE : FALSE);
    m_imageMode.EnableWindow(editing && !special ? TRUE : FALSE);
    m_studyType.EnableWindow(
        editing && !worklist && name == CVViewerMLSupport::GetString(d::kEnhancedLayoutText) ? TRUE : FALSE);
}

// Returning TRUE ends the handling here; ids and codes not listed go on to the base class,
// including clicks on check boxes that need no immediate action.
BOOL CVViewOptionDLayoutSetting::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case kNew:
            NewEntry();
            return TRUE;
        case kEdit:
            SetMode(kEditEntry);
            return TRUE;
        case kSave:
            SaveEntry(SelectedRow());
            return TRUE;
        case kDelete:
            DeleteEntry();
            return TRUE;
        case kReset:
            ResetAll();
            return TRUE;
        case kMultiPatient:
            // The box is an automatic one and has already toggled when the click arrives, so the
            // check read here is the new state.
            if (m_multiPatient.GetCheck() == BST_CHECKED)
                LoadEntryListMultiPatient();
            else
                LoadEntryList();
            return TRUE;
        case kImageMode:
            OnImageMode();
            return TRUE;
        case kShowWorklist:
            OnShowWorklist();
            return TRUE;
        case kPrevious:
            OnStep(0);
            return TRUE;
        case kNext:
            OnStep(1);
            return TRUE;
        default:
            break;
        }
    } else if (code == CBN_SELCHANGE) {
        switch (id) {
        case kToolbarPos:
            OnToolbarPos();
            return TRUE;
        case kThumbnailPos:
            OnThumbnailPos();
            return TRUE;
        case kImageSetLayout:
            OnImageSetLayout();
            return TRUE;
        case kStudyType:
            OnStudyType();
            return TRUE;
        case kCellLayout:
            OnCellLayout();
            return TRUE;
        default:
            break;
        }
    }
    return CXPropertyPage::OnCommand(wParam, lParam);
}

// Catches left and right button presses on the preview windows before they are dispatched, so the
// page can react without the previews having to notify it. The message is not swallowed and still
// goes to the base class afterwards.
BOOL CVViewOptionDLayoutSetting::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && (msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN) && m_model != nullptr)
        for (const auto& preview : m_previews) {
            if (preview->GetSafeHwnd() == nullptr || preview->GetSafeHwnd() != msg->hwnd || preview->IsEnabled() == 0)
                continue;
            CRect client;
            preview->GetClientRect(&client);
            // The coordinates are signed 16-bit values relative to the preview. Without the cast
            // to short, a position of -1 would be read as 65535.
            const POINT point{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
            // The selection has to be made first, since the settings shown next are those of the
            // monitor selected in the model.
            m_model->SelectImageBoxAt(preview->GetMonitorNo(), client, point);
            ShowMonitorSettings();
            break;
        }
    return CXPropertyPage::PreTranslateMessage(msg);
}

// An edit still open when the dialog is confirmed is saved without Save having been pressed. In
// browse mode there is nothing pending and nothing is written.
void CVViewOptionDLayoutSetting::OnOK()
{
    CXPropertyPage::OnOK();
    if (m_nMode == kEditEntry)
        SaveEditedEntry(SelectedRow());
    else if (m_nMode == kNewEntry)
        SaveNewEntry();
}

void CVViewOptionDLayoutSetting::OnCancel()
{
    // Dropping back to browse mode means an open edit no longer counts as pending, so OnOK would
    // not save it.
    m_nMode = kBrowse;
    CXPropertyPage::OnCancel();
}

void CVViewOptionDLayoutSetting::OnDestroy()
{
    // WM_DESTROY reaches the page before its child windows are destroyed, so the list can still be
    // told to let go of the theme that the page owns.
    m_list.SetTheme(static_cast<CEXListCtrlTheme*>(nullptr));
    CXPropertyPage::OnDestroy();
    ClearPreviews();
    // Icons are cleared before the images behind them are freed; the other way round the buttons
    // would hold dangling pointers for a while.
    m_previous.SetIcon(nullptr);
    m_next.SetIcon(nullptr);
    m_previousImage.reset();
    m_nextImage.reset();
    // From here on m_model is null, which PreTranslateMessage and EnableMonitorControls both check
    // for.
    m_model.reset();
}

// Gives -1 both when nothing is selected and when the list has no window, so callers must be ready
// for a row that does not exist.
int CVViewOptionDLayoutSetting::SelectedRow() const
{
    return m_list.GetSafeHwnd() != nullptr ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

// With no selection GetCurSel is negative and the text stays empty.
CString CVViewOptionDLayoutSetting::SelectedText(const CEXComboBox& box) const
{
    CString text;
    const int index = box.GetCurSel();
    if (index >= 0)
        box.GetLBText(index, text);
    return text;
}

// The result is null when there is no settings manager, so it must be tested before use, as Store
// does with its argument.
IXMLDOMNodePtr CVViewOptionDLayoutSetting::Root() const
{
    IXSettingManager* settings = dlayoutpage::Settings();
    return settings != nullptr ? settings->GetSettingNode(dlayoutpage::kElementPath) : IXMLDOMNodePtr();
}

bool CVViewOptionDLayoutSetting::Store(IXMLDOMNodePtr root) const
{
    IXSettingManager* settings = dlayoutpage::Settings();
    // The tests run left to right, so the node is handed over only when both manager and root
    // exist. A zero result means the node was refused, and then nothing is saved.
    if (settings == nullptr || !root || settings->SetSettingNode(L"Layout_Setting", L"Default_Layout", root) == 0)
        return false;
    settings->SaveSetting();
    return true;
}

int CVViewOptionDLayoutSetting::MonitorCount() const
{
    IXMonitorManager* monitors = dlayoutpage::Monitors();
    // Without a monitor manager a single monitor is assumed, so callers do not get zero for that
    // reason.
    return monitors != nullptr ? monitors->GetMonitorCount() : 1;
}
