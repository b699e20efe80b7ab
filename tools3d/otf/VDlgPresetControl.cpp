#include "otf/VDlgPresetControl.h"

#include "otf/OTFDialogSupport.h"
#include "otf/OTFPresetFile.h"
#include "otf/OTFSorvithImport.h"
#include "otf/VDlgAddOTFPreset.h"

#include "Gorvane/GorvaneEntry.h"
#include "Gorvane_MLSupport/VGorvaneMLSupport.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/IVParameter.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "Ylvane/HostObjectIds.h"
#include "api/render2d/VDib.h"
#include <fstream>
#include <iterator>
#include "api/host/IVRelationManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/render2d/VView.h"
#include "api/render3d/VVolumeObject.h"
#include "api/study/VDataUnit.h"
#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "ui/FileDialog.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace presetcontrol {

constexpr unsigned int kDialogTheme = 903000022;
constexpr unsigned int kButtonTheme = 901000022;
constexpr unsigned int kNameRefused = 6;

void RegisterTemplate()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CDialogTemplate t(L"Preset Control", WS_CHILD, 0, 0, 426, 120, L"Tahoma", 8);
        t.PushButton(L"Add Preset", CVDlgPresetControl::kAddButton, 7, 95, 67, 17)
            .Control(L"", CVDlgPresetControl::kGallery, L"SysListView32",
                     WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 80, 7, 339,
                     106);
        AfxRegisterDialogTemplate(CVDlgPresetControl::kTemplate, t);
    });
}

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
}

std::uint64_t SetId(unsigned int id, int index = 0) { return CVParamIDGen::GenID(CString(), 0, id, index); }

} // namespace presetcontrol

BEGIN_MESSAGE_MAP(CVDlgPresetControl, CEXDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CVDlgPresetControl::CVDlgPresetControl(CVView* view, CWnd* parent) : CEXDialog(kTemplate, parent), m_view(view)
{
    presetcontrol::RegisterTemplate();
}

CVDlgPresetControl::~CVDlgPresetControl()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

CString CVDlgPresetControl::PresetRoot()
{
    auto* info = static_cast<IXSystemInfo*>(GetGlobalObjectUI2(hostobject::kGlobalSystemInfo));
    CString common;
    if (info != nullptr)
        info->GetInfo(10013, &common, nullptr);
    if (common.IsEmpty())
        return CString();
    return common + L"Preset_OTF";
}

BOOL CVDlgPresetControl::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    CEXResMngr* resources = otfdialog::ResManagerUnderCursor();
    if (ITheme* theme = otfdialog::ThemeOf(resources, presetcontrol::kDialogTheme))
        SetTheme(theme);
    if (m_add.SubclassDlgItem(kAddButton, this))
        if (ITheme* theme = otfdialog::ThemeOf(resources, presetcontrol::kButtonTheme))
            m_add.SetTheme(theme);
    m_list.SubclassDlgItem(kGallery, this);
    m_list.SetBkColor(RGB(200, 200, 200));
    m_list.SetTextBkColor(RGB(200, 200, 200));
    m_list.SetTextColor(RGB(0, 0, 0));
    m_tree.CreateTree(this, CRect(10, 10, 110, 145));
    m_apply.Create(L"Apply Preset", WS_CHILD | WS_VISIBLE, CRect(10, 145, 110, 170), this, kApplyButton);
    m_add.ShowWindow(m_picking ? SW_HIDE : SW_SHOW);
    m_apply.ShowWindow(m_picking ? SW_SHOW : SW_HIDE);
    m_tree.BuildCategories();
    LoadCategories();
    CRect client;
    GetClientRect(&client);
    OnSize(0, client.Width(), client.Height());
    RebuildGallery();
    return TRUE;
}

void CVDlgPresetControl::LoadCategories()
{
    const CString root = PresetRoot();
    if (root.IsEmpty())
        return;
    std::error_code ignored;
    for (HTREEITEM item = m_tree.GetRootItem(); item != nullptr; item = m_tree.GetNextSiblingItem(item)) {
        const CString folder = root + L"/" + m_tree.GetItemText(item);
        std::filesystem::create_directories(otfpresetfile::ToPath(folder), ignored);
        LoadPresetFile(folder, m_tree.ListOf(item));
    }
    m_tree.SelectItem(m_tree.GetRootItem());
}

void CVDlgPresetControl::LoadPresetFile(const CString& folder, OTFPresetList* list)
{
    if (list == nullptr)
        return;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(otfpresetfile::ToPath(folder), error), end; !error && it != end;
         it.increment(error))
        if (it->path().extension() == ".pst")
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        otfpresetfile::Contents contents;
        if (!otfpresetfile::Read(file.string(), contents))
            continue;
        auto item = std::make_unique<OTFPresetItem>();
        item->path = CString(file.wstring().c_str());
        item->name = otfpresetfile::PresetNameOf(CString(file.filename().wstring().c_str()));
        item->info = std::move(contents.info);
        list->push_back(std::move(item));
    }
}

void CVDlgPresetControl::OnSize(UINT, int cx, int cy)
{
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

void CVDlgPresetControl::RebuildGallery()
{
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    m_list.DeleteAllItems();
    if (OTFPresetList* list = GetCurrentList())
        for (size_t i = 0; i < list->size(); ++i)
            m_list.InsertItem(static_cast<int>(i), (*list)[i]->name);
    Invalidate(TRUE);
    UpdateWindow();
}

IVParameter* CVDlgPresetControl::VolumeObject() const
{
    IVRelationManager* relations = presetcontrol::Relations();
    auto* unit = relations != nullptr && m_view != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(m_view, 0))
                                                           : nullptr;
    return unit != nullptr ? unit->GetVolumeObject() : nullptr;
}

int CVDlgPresetControl::ApplyViewingPreset(const OTFPresetItem& preset)
{
    IVParameter* object = VolumeObject();
    if (object == nullptr)
        return 0;
    int current = 0;
    object->GetParam(presetcontrol::SetId(10206), &current, nullptr);
    int length = static_cast<int>(preset.info.size());
    object->SetParam(presetcontrol::SetId(10220, current), const_cast<unsigned char*>(preset.info.data()), &length);
    int none = 0;
    object->SetParam(presetcontrol::SetId(10227), &none, nullptr);
    return 2;
}

int CVDlgPresetControl::IsPresetName(const CString& name) const
{
    if (OTFPresetList* list = GetCurrentList())
        for (const auto& preset : *list)
            if (preset->name.CompareNoCase(name) == 0)
                return 1;
    return 0;
}

int CVDlgPresetControl::AddOTFPreset(const CString& name, const std::vector<unsigned char>& picture)
{
    OTFPresetList* list = GetCurrentList();
    IVParameter* object = VolumeObject();
    const CString root = PresetRoot();
    if (list == nullptr || object == nullptr || root.IsEmpty() || !otfpresetfile::IsAcceptableName(name))
        return 0;
    int current = 0;
    object->GetParam(presetcontrol::SetId(10206), &current, nullptr);
    unsigned char* block = nullptr;
    int length = 0;
    object->GetParam(presetcontrol::SetId(10220, current), &block, &length);
    auto item = std::make_unique<OTFPresetItem>();
    if (block != nullptr && length > 0)
        item->info.assign(block, block + length);
    delete[] block;
    const CString folder = root + m_tree.GetSelectedPath();
    std::error_code ignored;
    std::filesystem::create_directories(otfpresetfile::ToPath(folder), ignored);
    item->path = folder + L"/" + name + L".pst";
    item->name = name;
    otfpresetfile::Contents contents{item->info, picture};
    if (!otfpresetfile::Write(otfpresetfile::ToPath(item->path), contents))
        return 0;
    list->push_back(std::move(item));
    RebuildGallery();
    return 1;
}

void CVDlgPresetControl::DeletePreset(int index)
{
    OTFPresetList* list = GetCurrentList();
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->size()))
        return;
    std::error_code error;
    std::filesystem::remove(otfpresetfile::ToPath((*list)[static_cast<size_t>(index)]->path), error);
    if (error)
        return;
    list->erase(list->begin() + index);
}

int CVDlgPresetControl::ApplyItem(int index)
{
    OTFPresetList* list = GetCurrentList();
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->size()))
        return 0;
    const OTFPresetItem& preset = *(*list)[static_cast<size_t>(index)];
    if (m_picking) {
        m_selectedPath = preset.path;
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
    for (;;) {
        CVDlgAddOTFPreset dialog(name, this);
        if (dialog.DoModal() != IDOK)
            return;
        name = dialog.GetName();
        if (otfpresetfile::IsAcceptableName(name) && IsPresetName(name) == 0)
            break;
        CXMsgBox box(CVGorvaneMLSupport::GetString(presetcontrol::kNameRefused), 0, nullptr);
        if (box.DoModal() != IDOK)
            return;
    }
    // The preset's picture is the view's rendering as shown, kept as a JPEG beside the preset.
    std::vector<unsigned char> picture;
    const CString root = PresetRoot();
    if (m_view != nullptr && !root.IsEmpty()) {
        CVDib shot;
        const CString scratch = root + m_tree.GetSelectedPath() + L"/" + name + L".img";
        if (m_view->GetCaptureImage(10117, &shot) != 0 && shot.WriteJPG(scratch) != 0) {
            std::ifstream in(otfpresetfile::ToPath(scratch), std::ios::binary);
            picture.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::error_code ignored;
        std::filesystem::remove(otfpresetfile::ToPath(scratch), ignored);
    }
    AddOTFPreset(name, picture);
}

BOOL CVDlgPresetControl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kAddButton:
        OnAddPreset();
        return TRUE;
    case kApplyButton:
        OnApplySelection();
        return TRUE;
    case kDelete:
    case kMenuDelete:
        OnDeleteSelection();
        return TRUE;
    case kMenuApply:
        OnApplySelection();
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
        ShowMenu();
        return TRUE;
    }
    if (header != nullptr && wParam == CVPresetTreeView::kControlId && header->code == TVN_SELCHANGED) {
        RebuildGallery();
        return TRUE;
    }
    return CEXDialog::OnNotify(wParam, lParam, result);
}

LRESULT CVDlgPresetControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // As a bare child panel it has no caption: the themed frame's caption band would take the
    // clicks meant for its top rows.
    if (message == WM_NCHITTEST && (GetStyle() & WS_CAPTION) != WS_CAPTION)
        return HTCLIENT;
    if (message == WM_CONTEXTMENU) {
        ShowMenu();
        return 0;
    }

    return CEXDialog::WindowProc(message, wParam, lParam);
}

int CVDlgPresetControl::ImportPresets(const CString& path)
{
    OTFPresetList* list = GetCurrentList();
    const CString root = PresetRoot();
    if (list == nullptr || root.IsEmpty())
        return 0;
    const CString folder = root + m_tree.GetSelectedPath();
    std::error_code ignored;
    std::filesystem::create_directories(otfpresetfile::ToPath(folder), ignored);
    int added = 0;
    for (otfsorvith::Entry& entry : otfsorvith::ReadSaveFile(otfpresetfile::ToPath(path))) {
        CString name = entry.name;
        while (IsPresetName(name) != 0)
            name += L"_1";
        auto item = std::make_unique<OTFPresetItem>();
        item->name = name;
        item->path = folder + L"/" + name + L".pst";
        item->info = std::move(entry.info);
        if (!otfpresetfile::Write(otfpresetfile::ToPath(item->path), {item->info, entry.bitmap}))
            continue;
        list->push_back(std::move(item));
        ++added;
    }
    if (added > 0)
        RebuildGallery();
    return added;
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

bool CVDlgPresetControl::RenamePreset(int index, const CString& name)
{
    OTFPresetList* list = GetCurrentList();
    const CString root = PresetRoot();
    if (list == nullptr || root.IsEmpty() || index < 0 || index >= static_cast<int>(list->size()) ||
        !otfpresetfile::IsAcceptableName(name) || IsPresetName(name) != 0)
        return false;
    OTFPresetItem& preset = *(*list)[static_cast<size_t>(index)];
    const CString path = root + m_tree.GetSelectedPath() + L"/" + name + L".pst";
    std::error_code error;
    std::filesystem::rename(otfpresetfile::ToPath(preset.path), otfpresetfile::ToPath(path), error);
    if (error)
        return false;
    preset.name = name;
    preset.path = path;
    RebuildGallery();
    return true;
}

void CVDlgPresetControl::OnRename()
{
    OTFPresetList* list = GetCurrentList();
    const int index = m_list.GetSafeHwnd() != nullptr ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->size()))
        return;
    CString name = (*list)[static_cast<size_t>(index)]->name;
    for (;;) {
        CVDlgAddOTFPreset dialog(name, this);
        if (dialog.DoModal() != IDOK)
            return;
        name = dialog.GetName();
        if (RenamePreset(index, name))
            return;
        CXMsgBox box(CVGorvaneMLSupport::GetString(presetcontrol::kNameRefused), 0, nullptr);
        if (box.DoModal() != IDOK)
            return;
    }
}
