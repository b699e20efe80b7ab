#include "api/render2d/VProSheetWindowingPresets.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/dialogs/VDlgModalityConfig.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/WindowingPresetIds.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VPageWindowingPreset.h"
#include "api/render2d/WindowingPresetOps.h"
#include "base/PtrArray.h"
#include "base/StringArray.h"
#include "ui/CommonControls.h"
#include "ui/TabCtrl.h"
#include "ui/WinStyles.h"

#include <algorithm>

namespace vprosheetwindowingpresets {

constexpr UINT kSheetTheme = 910000022;
constexpr UINT kButtonTheme = 901000022;

CEXResMngr* SheetResources()
{
    return static_cast<CEXResMngr*>(GetResManager(POINT{1011, 0}));
}

} // namespace vprosheetwindowingpresets

CVProSheetWindowingPresets::CVProSheetWindowingPresets(LPCWSTR caption, const CString& modality, unsigned int relation,
                                                       int width, int level, CWnd* parent, UINT selectPage)
    : CEXPropertySheet(caption, parent, selectPage, 1.0f), m_strModality(modality), m_relation(relation),
      m_width(width), m_level(level)
{
    InitializePages();
}

CVProSheetWindowingPresets::CVProSheetWindowingPresets(UINT captionId, CWnd* parent, UINT selectPage)
    : CEXPropertySheet(captionId, parent, selectPage, 1.0f)
{
}

CVProSheetWindowingPresets::~CVProSheetWindowingPresets()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
}

INT_PTR CVProSheetWindowingPresets::DoModal()
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    if (monitors != nullptr)
        monitors->EnableViewerKeys(0);
    const INT_PTR result = CEXPropertySheet::DoModal();
    if (monitors != nullptr)
        monitors->EnableViewerKeys(1);
    return result;
}

void CVProSheetWindowingPresets::InitializePages()
{
    if (!windowingpresets::HasTarget(m_relation))
        return;
    m_modalities.clear();
    CPtrArray names;
    windowingpresets::Ask(m_relation, false, corbant::kPresetModalities, &names, nullptr);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (const auto* name = static_cast<const CString*>(names.GetAt(i)))
            m_modalities.push_back(*name);
    for (const CString& name : m_modalities) {
        m_pages.push_back(std::make_unique<CVPageWindowingPreset>(name, m_relation, m_width, m_level, 0, 0));
        AddPage(m_pages.back().get());
    }
}

CVPageWindowingPreset* CVProSheetWindowingPresets::GetPresetPage(int index) const
{
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(index)].get() : nullptr;
}

void CVProSheetWindowingPresets::ThemeAndTexts()
{
    if (CEXResMngr* resources = vprosheetwindowingpresets::SheetResources())
        SetTheme(resources->GetTheme(vprosheetwindowingpresets::kSheetTheme));
    SetWindowText(CVAPIMLSupport::GetString(13));
    if (CWnd* apply = CWnd::FromHandle(::GetDlgItem(m_hWnd, ID_APPLY_NOW)))
        apply->SetWindowText(CVAPIMLSupport::GetString(14));
    if (CWnd* cancel = CWnd::FromHandle(::GetDlgItem(m_hWnd, IDCANCEL)))
        cancel->SetWindowText(CVAPIMLSupport::GetString(12));
}

void CVProSheetWindowingPresets::PlaceModalityButton(int extraWidth)
{
    HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    if (cancel == nullptr)
        return;
    CRect rect;
    ::GetWindowRect(cancel, &rect);
    ScreenToClient(&rect);
    CRect place(10, rect.top, 10 + rect.Width() + extraWidth, rect.bottom);
    if (m_modalityButton == nullptr) {
        m_modalityButton = std::make_unique<CEXButton>();
        m_modalityButton->Create(L"Modality Config", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, place, this,
                                 kModalityConfigButton);
        if (CEXResMngr* resources = vprosheetwindowingpresets::SheetResources())
            m_modalityButton->SetTheme(resources->GetTheme(vprosheetwindowingpresets::kButtonTheme));
    }
    // The caption in the theme's font is wider than Cancel's room in some fonts: the button takes
    // what its caption needs.
    place.right = place.left + std::max<int>(place.Width(), m_modalityButton->GetPushWidthForCaption());
    m_modalityButton->MoveWindow(&place, TRUE);
}

void CVProSheetWindowingPresets::NameTabsAndSelect()
{
    CTabCtrl* tab = GetTabControl();
    int chosen = 0;
    for (int i = 0; i < static_cast<int>(m_modalities.size()); ++i) {
        if (tab != nullptr) {
            CString text = m_modalities[static_cast<size_t>(i)];
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text.GetBuffer();
            tab->SetItem(i, &item);
            text.ReleaseBuffer();
        }
        if (m_modalities[static_cast<size_t>(i)] == m_strModality)
            chosen = i;
    }
    SetActivePage(chosen);
}

BOOL CVProSheetWindowingPresets::OnInitDialog()
{
    const BOOL result = CEXPropertySheet::OnInitDialog();
    CEXResMngr* resources = vprosheetwindowingpresets::SheetResources();
    const float zoom = resources != nullptr ? resources->GetZoom() : 1.0f;
    ThemeAndTexts();
    if (zoom != 1.0f) {
        RegChildInfo();
        MoveChildByChildInfo(zoom);
        CRect window;
        GetWindowRect(&window);
        window.InflateRect(static_cast<int>(window.Width() * (zoom - 1.0f) / 2.0f),
                           static_cast<int>(window.Height() * (zoom - 1.0f) / 2.0f));
        MoveWindow(&window, FALSE);
    }
    CenterWindow();
    SubClassChild();
    PlaceModalityButton(20);
    NameTabsAndSelect();
    return result;
}

void CVProSheetWindowingPresets::RemovePages()
{
    while (GetPageCount() > 0)
        RemovePage(GetPageCount() - 1);
    m_pages.clear();
    m_modalities.clear();
}

void CVProSheetWindowingPresets::RefreshDlg()
{
    RemovePages();
    InitializePages();
    ThemeAndTexts();
    PlaceModalityButton(10);
    NameTabsAndSelect();
}

void CVProSheetWindowingPresets::OnModalityConfig()
{
    CPtrArray names;
    windowingpresets::Ask(m_relation, false, corbant::kPresetModalities, &names, nullptr);
    CStringArray list;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (const auto* name = static_cast<const CString*>(names.GetAt(i)))
            list.Add(*name);
    CVDlgModalityConfig dialog(&list, nullptr, 0);
    if (DOMODAL(&dialog) != IDOK)
        return;
    windowingpresets::Ask(m_relation, true, corbant::kPresetModalities, &list, nullptr);
    RefreshDlg();
}

BOOL CVProSheetWindowingPresets::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kModalityConfigButton) {
        OnModalityConfig();
        return TRUE;
    }
    return CEXPropertySheet::OnCommand(wParam, lParam);
}

LRESULT CVProSheetWindowingPresets::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        const int id = LOWORD(wParam);
        if (id == IDOK || id == ID_APPLY_NOW) {
            windowingpresets::Ask(m_relation, true, corbant::kPresetSave, nullptr, nullptr, true);
            if (auto* page = dynamic_cast<CVPageWindowingPreset*>(GetActivePage()))
                page->ApplyCurrentPreset();
        } else if (id == IDCANCEL) {
            windowingpresets::Ask(m_relation, true, corbant::kPresetInitialize, nullptr, nullptr, true);
        }
    }
    return CEXPropertySheet::WindowProc(message, wParam, lParam);
}
