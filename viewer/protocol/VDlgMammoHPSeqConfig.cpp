#include "viewer/protocol/VDlgMammoHPSeqConfig.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/ApiHelpers.h"
#include "ui/CommonControls.h"
#include "ui/DataExchange.h"
#include "ui/DC.h"
#include "ui/PaintDC.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/toolbox/VToolbox.h"
#include "viewer/toolbox/VToolboxMorePage.h"

namespace vdlgmammohpseqconfig {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kStaticTheme = 912000022;
constexpr UINT kListTheme = 907000022;
constexpr UINT kNameColumn = 1291;
constexpr UINT kDescColumn = 1101;
constexpr UINT kNoName = 1062;
constexpr UINT kLeaveChanges = 1064;
constexpr UINT kDeleteAsk = 1065;
constexpr UINT kNameTaken = 1082;
constexpr UINT kNoSteps = 1184;
constexpr UINT kLastSequence = 1185;

CDialogTemplate MakeTemplate()
{
    using D = CVDlgMammoHPSeqConfig;
    CDialogTemplate t(L"Mammo hanging protocol loop sequence configuration",
                      DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0, 403, 356, L"Tahoma", 8);
    t.LText(L"Name", D::kNameLabel, 7, 9, 60, 9)
        .EditText(D::kName, 70, 7, 130, 13, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)
        .LText(L"Study description", D::kDescLabel, 208, 9, 66, 9)
        .EditText(D::kDesc, 276, 7, 120, 13, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)
        .Control(L"", D::kList, L"SysListView32", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
                 7, 25, 330, 70)
        .PushButton(L"New", D::kNew, 344, 25, 52, 14)
        .PushButton(L"Edit", D::kEdit, 344, 43, 52, 14)
        .PushButton(L"Delete", D::kDelete, 344, 61, 52, 14)
        .PushButton(L"Save", D::kSave, 344, 79, 52, 14)
        .GroupBox(L" Mammo hanging protocol button ", D::kPaletteGroup, 7, 100, 389, 110)
        .AutoRadioButton(L" Current exam only", D::kCurrent, 7, 214, 120, 10, WS_GROUP | WS_TABSTOP)
        .AutoRadioButton(L" Current exam with prior exams", D::kWithPrior, 130, 214, 150, 10)
        .GroupBox(L" Mammo hanging protocol loop sequence preview ", D::kPreviewGroup, 7, 228, 320, 100)
        .AutoCheckBox(L"All", D::kAllCAD, 15, 292, 30, 10, WS_TABSTOP)
        .AutoCheckBox(L"All", D::kAllQUD, 15, 306, 30, 10, WS_TABSTOP)
        .GroupBox(L" Trash box ", D::kTrash, 332, 228, 64, 100)
        .DefPushButton(L"OK", IDOK, 286, 335, 52, 14)
        .PushButton(L"Cancel", IDCANCEL, 344, 335, 52, 14);
    return t;
}

CString Text(UINT id)
{
    return CVViewerMLSupport::GetString(id);
}

} // namespace vdlgmammohpseqconfig

IMPLEMENT_DYNCREATE(CVDlgMammoHPSeqConfig, CEXDialog)

BEGIN_MESSAGE_MAP(CVDlgMammoHPSeqConfig, CEXDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

bool CVDlgMammoHPSeqConfig::IsWorkflowTool(UINT toolId)
{
    return toolId == 6029 || toolId == 6523 || toolId == 6524 || toolId == 6525;
}

CVDlgMammoHPSeqConfig::CVDlgMammoHPSeqConfig(CVMammoHPSeqManager* manager, CWnd* parent)
    : m_template(vdlgmammohpseqconfig::MakeTemplate()), m_manager(manager)
{
    InitModalIndirect(&m_template, parent);
}

CVDlgMammoHPSeqConfig::~CVDlgMammoHPSeqConfig() = default;

int CVDlgMammoHPSeqConfig::Ask(UINT text, int type)
{
    CXMsgBox box(vdlgmammohpseqconfig::Text(text), type, this);
    return static_cast<int>(box.DoModal());
}

void CVDlgMammoHPSeqConfig::DoDataExchange(CDataExchange* dx)
{
    CEXDialog::DoDataExchange(dx);
    const std::pair<CWnd*, UINT> controls[] = {
        {&m_nameLabel, kNameLabel}, {&m_descLabel, kDescLabel}, {&m_name, kName}, {&m_desc, kDesc},
        {&m_list, kList}, {&m_new, kNew}, {&m_edit, kEdit}, {&m_delete, kDelete}, {&m_save, kSave},
        {&m_paletteGroup, kPaletteGroup}, {&m_previewGroup, kPreviewGroup}, {&m_trash, kTrash},
        {&m_currentRadio, kCurrent}, {&m_withPriorRadio, kWithPrior}, {&m_allCAD, kAllCAD},
        {&m_allQUD, kAllQUD}, {&m_ok, IDOK}, {&m_cancel, IDCANCEL}};
    for (const auto& [control, id] : controls)
        DDX_Control(dx, static_cast<int>(id), *control);
}

void CVDlgMammoHPSeqConfig::BindAndTheme()
{
    CRect window;
    GetWindowRect(&window);
    m_scale = GetResRatio(window.CenterPoint());
    auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint()));
    if (resources == nullptr)
        return;
    using namespace vdlgmammohpseqconfig;
    if (ITheme* t = resources->GetTheme(kDialogTheme))
        SetTheme(t);
    if (ITheme* t = resources->GetTheme(kButtonTheme))
        for (CEXButton* b : {&m_new, &m_edit, &m_delete, &m_save, &m_paletteGroup, &m_previewGroup, &m_trash,
                             &m_currentRadio, &m_withPriorRadio, &m_allCAD, &m_allQUD, &m_ok, &m_cancel})
            b->SetTheme(t);
    if (ITheme* t = resources->GetTheme(kEditTheme)) {
        m_name.SetTheme(t);
        m_desc.SetTheme(t);
    }
    if (ITheme* t = resources->GetTheme(kStaticTheme)) {
        m_nameLabel.SetTheme(t);
        m_descLabel.SetTheme(t);
    }
    if (ITheme* t = resources->GetTheme(kListTheme))
        m_list.SetTheme(t);
}

void CVDlgMammoHPSeqConfig::ScaleControls()
{
    if (m_scale == 1.0f)
        return;
    CRect window;
    GetWindowRect(&window);
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        child->MoveWindow(static_cast<int>(r.left * m_scale), static_cast<int>(r.top * m_scale),
                          static_cast<int>(r.Width() * m_scale), static_cast<int>(r.Height() * m_scale), FALSE);
    }
    SetWindowPos(nullptr, 0, 0, static_cast<int>(window.Width() * m_scale), static_cast<int>(window.Height() * m_scale),
                 SWP_NOMOVE | SWP_NOZORDER);
}

BOOL CVDlgMammoHPSeqConfig::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    BindAndTheme();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CRect list;
    m_list.GetClientRect(&list);
    m_list.InsertColumn(0, vdlgmammohpseqconfig::Text(vdlgmammohpseqconfig::kNameColumn), LVCFMT_LEFT, list.Width() / 2);
    m_list.InsertColumn(1, vdlgmammohpseqconfig::Text(vdlgmammohpseqconfig::kDescColumn), LVCFMT_LEFT, list.Width() / 2);
    CheckDlgButton(kCurrent, BST_CHECKED);
    CheckDlgButton(kWithPrior, BST_UNCHECKED);
    ScaleControls();
    CenterWindow();
    CreatePalette();
    CreatePreview();
    FillList();
    SetMode(kViewing);
    return TRUE;
}

void CVDlgMammoHPSeqConfig::FillList()
{
    if (m_manager == nullptr)
        return;
    ++m_loading;
    for (int i = 0; i < m_manager->GetSequenceCount(); ++i) {
        const int row = m_list.InsertItem(i, m_manager->GetSequenceName(i).GetString(), -1);
        m_list.SetItemText(row, 1, m_manager->GetSequenceStudyDesc(i));
    }
    --m_loading;
    const int chosen = m_manager->GetDefaultSequenceIndex();
    if (chosen >= 0) {
        m_current = m_manager->GetSequenceItems(chosen, 0);
        m_withPrior = m_manager->GetSequenceItems(chosen, 1);
        SelectRow(chosen);
    }
}

int CVDlgMammoHPSeqConfig::SelectedRow() const
{
    return m_list.GetSafeHwnd() != nullptr ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CVDlgMammoHPSeqConfig::SelectRow(int row)
{
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CVDlgMammoHPSeqConfig::SetMode(int mode)
{
    m_mode = mode;
    const BOOL editing = mode != kViewing;
    for (UINT id : {kName, kSave, kAllCAD, kAllQUD})
        if (CWnd* w = GetDlgItem(static_cast<int>(id)))
            w->EnableWindow(editing);
    if (m_palette != nullptr)
        m_palette->SetDragEnabled(editing);
    if (m_preview != nullptr)
        m_preview->EnableWindow(editing);
    for (Boxes& b : m_boxes)
        for (CEXButton* box : {b.cad.get(), b.qud.get()})
            if (box != nullptr && box->GetSafeHwnd() != nullptr)
                box->EnableWindow(editing);
    for (UINT id : {kNew, kEdit})
        if (CWnd* w = GetDlgItem(static_cast<int>(id)))
            w->EnableWindow(mode == kViewing);
    if (CWnd* w = GetDlgItem(kDelete))
        w->EnableWindow(mode == kEditing || mode == kViewing);
}

void CVDlgMammoHPSeqConfig::OnNew()
{
    if (m_mode != kViewing)
        return;
    SetDlgItemText(kName, CString());
    const int row = m_list.InsertItem(m_list.GetItemCount(), L"", -1);
    m_list.SetItemText(row, 1, CString());
    SelectRow(row);
    SetMode(kCreating);
}

void CVDlgMammoHPSeqConfig::OnEdit()
{
    if (m_mode == kViewing)
        SetMode(kEditing);
}

void CVDlgMammoHPSeqConfig::OnDelete()
{
    SetMode(kViewing);
    if (m_list.GetItemCount() == 1) {
        Ask(vdlgmammohpseqconfig::kLastSequence, 2);
        return;
    }
    const int row = SelectedRow();
    if (row < 0 || Ask(vdlgmammohpseqconfig::kDeleteAsk, 1) != IDOK)
        return;
    ++m_loading;
    m_list.DeleteItem(row);
    --m_loading;
    if (m_manager != nullptr)
        m_manager->RemoveSequence(row);
    const int next = row < m_list.GetItemCount() ? row : m_list.GetItemCount() - 1;
    // The list may have moved its selection itself while the row went: shown here either way.
    SelectRow(next);
    m_editedRow = next;
    RebuildPreview(true);
}

bool CVDlgMammoHPSeqConfig::RowNamed(const CString& name) const
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (m_list.GetItemText(row, 0) == name)
            return true;
    return false;
}

bool CVDlgMammoHPSeqConfig::Validate()
{
    CString name;
    GetDlgItemText(kName, name);
    if (name.IsEmpty()) {
        Ask(vdlgmammohpseqconfig::kNoName, 2);
        return false;
    }
    if (m_mode == kCreating && RowNamed(name)) {
        Ask(vdlgmammohpseqconfig::kNameTaken, 2);
        return false;
    }
    // The list on show counts as its preview shows it.
    const _MAMMO_HPSEQ_ITEMS shown = StepsFromPreview();
    const int current = m_radioShown != 0 ? m_current.GetCount() : shown.GetCount();
    const int withPrior = m_radioShown != 0 ? shown.GetCount() : m_withPrior.GetCount();
    if (m_mode == kViewing || (current > 0 && withPrior > 0))
        return true;
    CString caption;
    GetDlgItemText(current == 0 ? kCurrent : kWithPrior, caption);
    CString message;
    message.Format(L"%s(%s)", vdlgmammohpseqconfig::Text(vdlgmammohpseqconfig::kNoSteps).GetString(), caption.GetString());
    CXMsgBox box(message, 2, this);
    box.DoModal();
    return false;
}

void CVDlgMammoHPSeqConfig::StoreSequence()
{
    const int row = m_editedRow >= 0 ? m_editedRow : SelectedRow();
    if ((m_mode != kCreating && m_mode != kEditing) || row < 0 || m_manager == nullptr)
        return;
    _MAMMO_HPSEQ_LIST record;
    GetDlgItemText(kName, record.name);
    GetDlgItemText(kDesc, record.studyDesc);
    ShownStepsRef() = StepsFromPreview();
    record.C = m_current;
    record.CP = m_withPrior;
    if (m_mode == kCreating)
        m_manager->SetSequence(row, record);
    else
        m_manager->UpdateSequence(row, record);
}

void CVDlgMammoHPSeqConfig::OnSave()
{
    if ((m_mode != kCreating && m_mode != kEditing) || !Validate())
        return;
    StoreSequence();
    const int row = m_editedRow >= 0 ? m_editedRow : SelectedRow();
    CString name;
    CString desc;
    GetDlgItemText(kName, name);
    GetDlgItemText(kDesc, desc);
    if (row >= 0) {
        m_list.SetItemText(row, 0, name);
        m_list.SetItemText(row, 1, desc);
    }
    SetMode(kViewing);
}

void CVDlgMammoHPSeqConfig::OnRadio(UINT radio)
{
    // The list on show until this click is stored as its preview left it.
    if ((m_mode == kCreating || m_mode == kEditing) && SelectedRow() >= 0)
        StoreSequence();
    CheckDlgButton(kCurrent, radio == kCurrent ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kWithPrior, radio == kWithPrior ? BST_CHECKED : BST_UNCHECKED);
    m_radioShown = radio == kWithPrior ? 1 : 0;
    RebuildPreview(false);
}

void CVDlgMammoHPSeqConfig::OnSequenceChanged(int row)
{
    if (m_loading != 0 || row < 0)
        return;
    const bool leavingNew = m_mode == kCreating && row != m_editedRow;
    if (leavingNew || m_mode == kEditing) {
        const int left = m_editedRow;
        const bool kept = Ask(vdlgmammohpseqconfig::kLeaveChanges, 0) == IDOK && Validate();
        if (kept && left >= 0) {
            CString name;
            CString desc;
            GetDlgItemText(kName, name);
            GetDlgItemText(kDesc, desc);
            m_list.SetItemText(left, 0, name);
            m_list.SetItemText(left, 1, desc);
            StoreSequence();
        } else if (m_mode == kCreating && left >= 0) {
            ++m_loading;
            m_list.DeleteItem(left);
            --m_loading;
            if (left < row)
                --row;
        }
        SetMode(kViewing);
    }
    m_editedRow = row;
    RebuildPreview(true);
}

void CVDlgMammoHPSeqConfig::OnOK()
{
    if (m_mode == kCreating || m_mode == kEditing) {
        if (Ask(vdlgmammohpseqconfig::kLeaveChanges, 0) != IDOK || !Validate())
            return;
        StoreSequence();
    }
    const int row = SelectedRow();
    if (m_manager != nullptr && row >= 0 && m_list.GetItemCount() == m_manager->GetSequenceCount())
        m_manager->SetDefaultSequence(row, 1);
    CEXDialog::OnOK();
}

BOOL CVDlgMammoHPSeqConfig::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return CEXDialog::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case kNew: OnNew(); return TRUE;
    case kEdit: OnEdit(); return TRUE;
    case kDelete: OnDelete(); return TRUE;
    case kSave: OnSave(); return TRUE;
    case kCurrent:
    case kWithPrior: OnRadio(LOWORD(wParam)); return TRUE;
    case kAllCAD: OnAllCAD(); return TRUE;
    case kAllQUD: OnAllQUD(); return TRUE;
    default: return CEXDialog::OnCommand(wParam, lParam);
    }
}

BOOL CVDlgMammoHPSeqConfig::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && wParam == kList && header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if ((change->uNewState & LVIS_SELECTED) != 0 && (change->uOldState & LVIS_SELECTED) == 0 &&
            SelectedRow() >= 0)
            OnSequenceChanged(change->iItem);
        return TRUE;
    }
    if (header != nullptr && wParam == kDragSource && header->code == LVN_BEGINDRAG) {
        OnBeginDrag();
        return TRUE;
    }
    return CEXDialog::OnNotify(wParam, lParam, result);
}

CRect CVDlgMammoHPSeqConfig::GroupRect(UINT id) const
{
    CRect r;
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) {
        w->GetWindowRect(&r);
        ScreenToClient(&r);
    }
    return r;
}

void CVDlgMammoHPSeqConfig::DrawDialog(CPaintDC* dc)
{
    CEXDialog::DrawDialog(dc);
    const int percent = static_cast<int>(m_scale * 100);
    const UINT resource = percent <= 119 ? 6382 : percent < 160 ? 6383 : 6384;
    CBitmap trash;
    if (trash.Attach(::LoadBitmapW(toolbox::ViewerResources(), MAKEINTRESOURCEW(resource))) == FALSE)
        return;
    const int side = percent < 160 ? 48 : 64;
    const CRect group = GroupRect(kTrash);
    const CPoint centre = group.CenterPoint();
    CDC source;
    source.CreateCompatibleDC(dc);
    CBitmap* old = source.SelectObject(&trash);
    BITMAP info{};
    trash.GetBitmap(&info);
    dc->TransparentBlt(centre.x - side / 2, centre.y - side / 2, side, side, &source, 0, 0, info.bmWidth, info.bmHeight,
                       RGB(255, 0, 255));
    source.SelectObject(old);
}

void CVDlgMammoHPSeqConfig::OnDestroy()
{
    ClearDragState();
    m_dragImages.DeleteImageList();
    m_boxes.clear();
    if (m_preview != nullptr && m_preview->GetSafeHwnd() != nullptr)
        m_preview->DestroyWindow();
    if (m_palette != nullptr && m_palette->GetSafeHwnd() != nullptr)
        m_palette->DestroyWindow();
    m_preview.reset();
    m_palette.reset();
    CEXDialog::OnDestroy();
}
