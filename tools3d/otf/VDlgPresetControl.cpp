/*
 * Runs the preset gallery's window: builds its controls, shows the presets of the selected
 * category and turns clicks, menu commands and name prompts into calls on the preset functions.
 * The tree decides which list is current, and gallery indexes follow that list's order, so
 * RebuildGallery has to follow a change of either. Opening unpacks the built-in presets, builds
 * the categories, loads their files and then fills the gallery; destroying the window sends the
 * categories to the host's profile. In picking mode a chosen preset is not applied: its path is
 * kept and the dialog ends.
 */
#include "otf/VDlgPresetControl.h"

#include "otf/OTFDialogSupport.h"
#include "otf/OTFPresetFile.h"
#include "otf/VDlgAddOTFPreset.h"

#include "Gorvane/GorvaneEntry.h"
#include "Gorvane_MLSupport/VGorvaneMLSupport.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/HostObjectIds.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/VDib.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXLogManager.h"
#include "api/host/IXSettingManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "ui/Bitmap.h"
#include "ui/CommonControls.h"
#include "ui/DC.h"
#include "ui/DialogTemplate.h"
#include "ui/FileDialog.h"
#include "ui/ListViewConst.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <mutex>

namespace presetcontrol {

constexpr unsigned int kDialogTheme = 903000022;
constexpr unsigned int kButtonTheme = 901000022;
constexpr UINT kReadProfile = 1514;
constexpr UINT kSaveProfile = 1513;

// Registers the dialog template once per process, however many galleries are constructed. It holds
// just the Add button and the thumbnail list; OnInitDialog creates the tree and the Apply button
// and replaces these positions through OnSize.
void RegisterTemplate()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CDialogTemplate t(L"Preset Control", WS_CHILD, 0, 0, 426, 120, L"Tahoma", 8);
        t.PushButton(L"Add Preset", CVDlgPresetControl::kAddButton, 7, 95, 67, 17)
            .Control(L"", CVDlgPresetControl::kGallery, L"SysListView32",
                     WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 80, 7, 339,
                     106);
        AfxRegisterDialogTemplate(CVDlgPresetControl::kTemplate, t);
    });
}

// The display's colour depth the thumbnails are made in, traced as the gallery adds each.
int TraceBitCount()
{
    auto* info = static_cast<IXSystemInfo*>(GetGlobalObjectUI2(hostobject::kGlobalSystemInfo));
    int depth = 32;
    // A missing info object, a failed query and a depth of zero or less all end in 32, even if the
    // query has overwritten depth.
    if (info == nullptr || info->GetInfo(corbant::kSystemInfoDisplayDepth, &depth, nullptr) == 0 || depth <= 0)
        depth = 32;
    if (auto* log = static_cast<IXLogManager*>(GetGlobalObjectUI2(hostobject::kGlobalLogManager))) {
        CString text;
        text.Format(L"[BitCount] %d", depth);
        log->WriteLog(2, 2, L"Gorvane", L"CVDlgPresetControl", text);
    }
    return depth;
}

IXCommonModule* StudyList()
{
    return static_cast<IXCommonModule*>(GetGlobalObjectUI2(hostobject::kGlobalStudyListModule));
}

} // namespace presetcontrol

BEGIN_MESSAGE_MAP(CVDlgPresetControl, CEXDialog)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CVDlgPresetControl::CVDlgPresetControl(CVView* view, CWnd* parent) : CEXDialog(kTemplate, parent), m_view(view)
{
    presetcontrol::RegisterTemplate();
}

CVDlgPresetControl::~CVDlgPresetControl()
{
    // The window has to go while this class and its members still exist, because OnDestroy reads
    // the tree for the profile. In the base destructor both would be gone already.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

INT_PTR CVDlgPresetControl::DoModal()
{
    return CEXDialog::DoModal();
}

BOOL CVDlgPresetControl::OnInitDialog()
{
    // Unpacking comes before LoadCategories reads the folders, so that built-in presets show at
    // the first opening. Its result is not needed: without a pack the user's own files still load.
    UnpackPreset();
    CEXDialog::OnInitDialog();
    CEXResMngr* resources = otfdialog::ResManagerUnderCursor();
    if (ITheme* theme = otfdialog::ThemeOf(resources, presetcontrol::kDialogTheme))
        SetTheme(theme);
    ITheme* buttonTheme = otfdialog::ThemeOf(resources, presetcontrol::kButtonTheme);
    if (m_add.SubclassDlgItem(kAddButton, this) && buttonTheme != nullptr)
        m_add.SetTheme(buttonTheme);
    CRect addPlace(10, 145, 110, 170);
    if (m_add.GetSafeHwnd() != nullptr) {
        m_add.GetWindowRect(&addPlace);
        ScreenToClient(&addPlace);
    }
    m_apply.Create(L"Apply Preset", WS_CHILD | WS_VISIBLE, addPlace, this, kApplyButton);
    if (buttonTheme != nullptr)
        m_apply.SetTheme(buttonTheme);
    // Add and Apply share one place and exactly one is shown. The mode is read here, so SetFromAHP
    // has to be called before the window is created.
    m_add.ShowWindow(m_picking ? SW_HIDE : SW_SHOW);
    m_apply.ShowWindow(m_picking ? SW_SHOW : SW_HIDE);
    if (m_picking)
        CenterWindow(GetParent());
    m_list.SubclassDlgItem(kGallery, this);
    m_list.SetBkColor(RGB(200, 200, 200));
    m_list.SetTextBkColor(RGB(200, 200, 200));
    m_list.SetTextColor(RGB(0, 0, 0));
    m_tree.CreateTree(this, CRect(10, 10, 110, 145));
    if (ReadProfile() != 0)
        LoadCategories();
    CRect client;
    GetClientRect(&client);
    // A WM_SIZE sent before the tree existed was ignored by OnSize, so the first layout is asked
    // for here.
    OnSize(0, client.Width(), client.Height());
    RebuildGallery();
    return TRUE;
}

// Builds the request for both reading and saving. The 4 counts the strings after it, two attribute
// names with their values. For reading, the value element stays empty; for saving, the tree writes
// its categories below it.
IXMLDOMDocumentPtr CVDlgPresetControl::MakeProfileRequest(bool withComponent) const
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    if (!root)
        return IXMLDOMDocumentPtr();
    IXMLDOMNodePtr request =
        AppendChildElement(root, L"request", CString(), 4, L"object", L"USER", L"action", L"USER_PROFILE");
    AppendChildElement(request, L"section", L"VIEWER", 0);
    AppendChildElement(request, L"entry", L"OTF_PRESET", 0);
    AppendChildElement(request, L"type", L"C", 0);
    IXMLDOMNodePtr value = AppendChildElement(request, L"value", CString(), 0);
    if (withComponent)
        m_tree.MakeComponent(AppendChildElement(value, L"component", CString(), 0));
    return GetOwnerDocument(root);
}

int CVDlgPresetControl::ReadProfile()
{
    IXMLDOMDocumentPtr request = MakeProfileRequest(false);
    if (!request)
        return 0;
    // A host without a profile store answers as the study list that does not keep one (-1).
    int result = -1;
    if (IXCommonModule* studyList = presetcontrol::StudyList()) {
        auto* settings = static_cast<IXSettingManager*>(GetGlobalObjectUI2(hostobject::kGlobalSettingManager));
        ModuleMessageRecord record;
        record.originator = settings != nullptr ? settings->GetProfileOwner() : nullptr;
        record.first = request;
        record.second = CreateEmptyXMLDocument(TRUE);
        result = studyList->Send(presetcontrol::kReadProfile, nullptr, &record);
    }
    // Of the answers, 0 alone counts as a refusal: no categories are built and OnInitDialog skips
    // LoadCategories. A missing study list leaves -1 and goes on like a successful answer.
    if (result == 0)
        return 0;
    // The answer does not change the categories: they are the built-in ones and their folders.
    m_tree.BuildCategories();
    return 1;
}

void CVDlgPresetControl::SendProfile()
{
    IXCommonModule* studyList = presetcontrol::StudyList();
    IXMLDOMDocumentPtr request = MakeProfileRequest(true);
    if (studyList == nullptr || !request)
        return;
    auto* settings = static_cast<IXSettingManager*>(GetGlobalObjectUI2(hostobject::kGlobalSettingManager));
    ModuleMessageRecord record;
    record.originator = settings != nullptr ? settings->GetProfileOwner() : nullptr;
    record.first = request;
    record.second = CreateEmptyXMLDocument(TRUE);
    studyList->Send(presetcontrol::kSaveProfile, nullptr, &record);
}

void CVDlgPresetControl::OnDestroy()
{
    // The profile goes first because it is filled from the tree, whose window still exists while
    // its parent handles WM_DESTROY.
    SendProfile();
    RemoveAllItems();
    CEXDialog::OnDestroy();
}

void CVDlgPresetControl::OnSize(UINT, int cx, int cy)
{
    // The tree's handle tells whether OnInitDialog has got far enough for a layout. A client area
    // of 640 by 200 gives a tree 145 high, the button at 165 and a gallery of 510 by 180; the
    // lower bound of 1 keeps a small window from producing negative sizes.
    if (cx <= 0 || cy <= 0 || m_tree.GetSafeHwnd() == nullptr)
        return;
    if (m_add.GetSafeHwnd() != nullptr)
        m_add.MoveWindow(10, cy - 35, 100, 25);
    if (m_apply.GetSafeHwnd() != nullptr)
        m_apply.MoveWindow(10, cy - 35, 100, 25);
    m_tree.MoveWindow(10, 10, 100, std::max(1, cy - 55));
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.MoveWindow(120, 10, std::max(1, cx - 130), std::max(1, cy - 20));
}

// Takes the image list off the control before deleting it, so the control does not keep a dead
// handle. The next AddThumbnail creates a new one and starts again at position 0.
void CVDlgPresetControl::RemoveAllItems()
{
    if (m_list.GetSafeHwnd() != nullptr) {
        m_list.DeleteAllItems();
        m_list.SetImageList(nullptr, LVSIL_NORMAL);
    }
    m_thumbnails.DeleteImageList();
    m_items = 0;
}

void CVDlgPresetControl::AddThumbnail(const CVViewingPreset& preset)
{
    if (m_thumbnails.GetSafeHandle() == nullptr) {
        m_thumbnails.Create(kThumb, kThumb, ILC_COLOR32 | ILC_MASK, 0, 8);
        m_list.SetImageList(&m_thumbnails, LVSIL_NORMAL);
    }
    // A preset without a picture keeps -1 and is still inserted with its name; leaving it out
    // would shift the later items against the preset list.
    int image = -1;
    if (CVDib* picture = preset.GetImage()) {
        // The thumbnail is already fitted into the cell, kept in its aspect with black margins.
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap cell;
        cell.CreateCompatibleBitmap(&screen, kThumb, kThumb);
        {
            CBitmap* old = memory.SelectObject(&cell);
            memory.FillSolidRect(0, 0, kThumb, kThumb, RGB(0, 0, 0));
            picture->Draw(&memory, CPoint(0, 0), CSize(kThumb, kThumb));
            // The bitmap has to leave the memory DC before the image list can take it.
            memory.SelectObject(old);
        }
        memory.DeleteDC();
        ::ReleaseDC(nullptr, screen.Detach());
        // Black is the mask colour, so the black margins become transparent and show the gallery's
        // grey.
        image = m_thumbnails.Add(&cell, RGB(0, 0, 0));
        presetcontrol::TraceBitCount();
    }
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = m_items;
    const CString name = preset.GetPresetName();
    item.pszText = const_cast<LPWSTR>(name.GetString());
    item.iImage = image;
    if (m_list.InsertItem(&item) >= 0)
        m_items = m_list.GetItemCount();
}

// Refills the gallery in list order, which makes each item's index that of its preset. With no
// category selected the gallery ends up empty.
void CVDlgPresetControl::RebuildGallery()
{
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    RemoveAllItems();
    if (OTFPresetList* list = GetCurrentList())
        for (const auto& preset : *list)
            AddThumbnail(*preset);
    UpdateWindow();
    Invalidate(TRUE);
}

// Returns 0 for an index outside the current list, 2 when a path was picked, and otherwise what
// ApplyViewingPreset returns. After picking, the dialog ends with IDOK and the caller fetches the
// path with GetSelectedPresetPath.
int CVDlgPresetControl::ApplyItem(int index)
{
    OTFPresetList* list = GetCurrentList();
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->size()))
        return 0;
    const CVViewingPreset& preset = *(*list)[static_cast<size_t>(index)];
    if (m_picking) {
        m_selectedPath = preset.GetPresetPath();
        EndDialog(IDOK);
        return 2;
    }
    return ApplyViewingPreset(preset);
}

void CVDlgPresetControl::OnApplySelection()
{
    if (m_list.GetSafeHwnd() == nullptr || m_list.GetSelectedCount() != 1)
        return;
    ApplyItem(m_list.GetNextItem(-1, LVNI_SELECTED));
}

void CVDlgPresetControl::OnDeleteSelection()
{
    // Positions are collected first and deleted from the back, since a deletion moves later
    // presets down by one: with 1 and 3 selected, deleting 1 first would turn 3 into 2.
    std::vector<int> selected;
    for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED))
        selected.push_back(i);
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        DeletePreset(*it);
    RebuildGallery();
}

void CVDlgPresetControl::OnAddPreset()
{
    CString name;
    // A refused name is offered again for correction until it is usable or the user cancels. The
    // duplicate check is made here because AddOTFPreset makes none.
    for (;;) {
        CVDlgAddOTFPreset dialog(name, this);
        if (dialog.DoModal() != IDOK)
            return;
        name = dialog.GetName();
        if (otfpresetfile::IsAcceptableName(name) && IsPresetName(name) == 0)
            break;
        CXMsgBox box(CVGorvaneMLSupport::GetString(kNameRefused), 0, nullptr);
        if (box.DoModal() != IDOK)
            return;
    }
    AddOTFPreset(name);
}

void CVDlgPresetControl::OnRename()
{
    OTFPresetList* list = GetCurrentList();
    const int index = m_list.GetSafeHwnd() != nullptr ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->size()))
        return;
    CString name = (*list)[static_cast<size_t>(index)]->GetPresetName();
    for (;;) {
        CVDlgAddOTFPreset dialog(name, this);
        if (dialog.DoModal() != IDOK)
            return;
        name = dialog.GetName();
        // RenamePreset checks the name itself. A file that could not be renamed also gives false
        // and so leads to the same message and another try.
        if (RenamePreset(index, name))
            return;
        CXMsgBox box(CVGorvaneMLSupport::GetString(kNameRefused), 0, nullptr);
        if (box.DoModal() != IDOK)
            return;
    }
}

void CVDlgPresetControl::OnPresetImport()
{
    if (GetCurrentList() == nullptr)
        return;
    CFileDialog dialog(TRUE, L"Preset file", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       L"Preset files (*.save)|*.save|All files (*.*)|*.*|", this);
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return;
    ImportPresets(dialog.GetPathName());
}

BOOL CVDlgPresetControl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kAddButton:
        OnAddPreset();
        return TRUE;
    case kApplyButton:
    case kMenuApply:
        OnApplySelection();
        return TRUE;
    case kDelete:
    case kMenuDelete:
        OnDeleteSelection();
        return TRUE;
    case kMenuImport:
        OnPresetImport();
        return TRUE;
    case kMenuRename:
        OnRename();
        return TRUE;
    case kClose:
        PostMessage(WM_CLOSE);
        return TRUE;
    default:
        return CEXDialog::OnCommand(wParam, lParam);
    }
}

BOOL CVDlgPresetControl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && wParam == kGallery && header->code == NM_DBLCLK) {
        OnApplySelection();
        return TRUE;
    }
    if (header != nullptr && wParam == kGallery && header->code == NM_RCLICK) {
        OTFPresetList* list = GetCurrentList();
        const int index = m_list.GetNextItem(-1, LVNI_SELECTED);
        if (list != nullptr && index >= 0 && index < static_cast<int>(list->size()))
            ShowMenu();
        return TRUE;
    }
    // GetCurrentList now returns another list; without the rebuild, the old items' indexes would
    // be used on the new category's presets.
    if (header != nullptr && wParam == CVPresetTreeView::kControlId && header->code == TVN_SELCHANGED) {
        RebuildGallery();
        return TRUE;
    }
    return CEXDialog::OnNotify(wParam, lParam, result);
}

BOOL CVDlgPresetControl::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
        return TRUE;
    if (msg != nullptr && msg->message == WM_MOUSEMOVE && m_add.GetSafeHwnd() != nullptr &&
        msg->hwnd == m_add.GetSafeHwnd() && ::GetFocus() != m_add.GetSafeHwnd())
        m_add.SetFocus();
    return CEXDialog::PreTranslateMessage(msg);
}

// WS_CAPTION is made of two style bits, one of them WS_BORDER, so the test compares with the whole
// constant: a border alone does not count as a caption.
LRESULT CVDlgPresetControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // As a bare child panel it has no caption: the themed frame's caption band would take the
    // clicks meant for its top rows.
    if (message == WM_NCHITTEST && (GetStyle() & WS_CAPTION) != WS_CAPTION)
        return HTCLIENT;
    return CEXDialog::WindowProc(message, wParam, lParam);
}

void CVDlgPresetControl::ShowMenu()
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    menu.AppendMenu(MF_STRING, kMenuApply, L"Apply");
    menu.AppendMenu(MF_STRING, kMenuDelete, L"Delete");
    menu.AppendMenu(MF_STRING, kMenuRename, L"Rename");
    menu.AppendMenu(MF_STRING, kMenuImport, L"Import preset file..");
    POINT cursor{};
    ::GetCursorPos(&cursor);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

void CVDlgPresetControl::ShowPresetDialog(int show)
{
    if (GetSafeHwnd() == nullptr)
        return;
    if (show == 0) {
        ShowWindow(SW_HIDE);
        return;
    }
    CWnd* parent = GetParent();
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const CRect monitor = otfdialog::MonitorRectAt(cursor);
    CRect p;
    if (parent != nullptr)
        parent->GetWindowRect(&p);
    // Starts three quarters into the parent, measured from its left or right edge depending on
    // which half of the monitor it lies in. On a monitor from 0 to 1920, a parent from 0 to 1000
    // gives x = 750, and one from 920 to 1920 gives 1920 - 750 - 640 = 530. A parent from 0 to
    // 1800 would give 1350, which overruns the edge, so x becomes 1275, 5 pixels inside.
    const int o = p.Width() * 3 / 4;
    int x = 0;
    if (p.CenterPoint().x < monitor.CenterPoint().x) {
        x = p.left + o;
        if (!(x + 640 < monitor.right))
            x = monitor.right - 645;
    } else {
        x = p.right - o - 640;
        if (!(x > monitor.left))
            x = monitor.left + 5;
    }
    MoveWindow(x, p.top + 210, 640, 200, TRUE);
    // The null handle means HWND_TOP, so this call raises the window as well as showing it;
    // position and size stay as MoveWindow set them.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}
