/*
 * Lists a study's image series with check boxes and turns the checked rows into a list of UIDs.
 * The constructor copies the UIDs to be checked at the start, and FillRows compares each series
 * with them. Every row's item data points to a string owned by m_rowUIDs, which OnOK reads back.
 * The result is a separate copy, so it can still be read after the window and its rows are gone.
 */
#include "viewer/workflow/VComboineSelectedSeries.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IVDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

#include <algorithm>

namespace vcomboineselectedseries {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kListTheme = 907000022;
constexpr UINT kButtonTheme = 901000022;
constexpr DWORD kListGridLines = 0x00000001;

void RegisterTemplate()
{
    // Runs at the first construction only; later dialogs use the template already registered.
    static const bool registered = [] {
        CDialogTemplate box(L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 319, 207, L"Tahoma", 9);
        box.Control(L"", CVComboineSelectedSeries::kList, L"SysListView32",
                    LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 7, 305, 170);
        box.DefPushButton(L"OK", IDOK, 205, 184, 50, 14);
        box.PushButton(L"Cancel", IDCANCEL, 262, 184, 50, 14);
        AfxRegisterDialogTemplate(CVComboineSelectedSeries::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

} // namespace vcomboineselectedseries

// The template is registered inside the base class argument, because the base needs a known id.
CVComboineSelectedSeries::CVComboineSelectedSeries(const CString& studyUID, const CStringList& preset, CWnd* parent)
    : CEXDialog((vcomboineselectedseries::RegisterTemplate(), kTemplateId), parent), m_studyUID(studyUID)
{
    for (POSITION p = preset.GetHeadPosition(); p != nullptr;)
        m_preset.push_back(preset.GetNext(p));
}

CVComboineSelectedSeries::~CVComboineSelectedSeries() = default;

CString CVComboineSelectedSeries::GetSelectedSeries(int index) const
{
    // The range test comes before the cast, so a negative index never becomes a huge size_t.
    return index >= 0 && index < GetSelectedCount() ? m_result[static_cast<size_t>(index)] : CString();
}

bool CVComboineSelectedSeries::Preset(const CString& uid) const
{
    return std::find(m_preset.begin(), m_preset.end(), uid) != m_preset.end();
}

BOOL CVComboineSelectedSeries::OnInitDialog()
{
    namespace c = vcomboineselectedseries;
    CEXDialog::OnInitDialog();
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    // Attached before theming and filling, which both work through m_list.
    m_list.SubclassDlgItem(kList, this);
    if (resources != nullptr) {
        SetTheme(resources->GetTheme(c::kDialogTheme));
        m_list.SetTheme(resources->GetTheme(c::kListTheme));
        // Only buttons that are already CEXButton objects get the theme; for others the cast gives
        // null and they are passed over.
        for (const int id : {IDOK, IDCANCEL})
            if (auto* button = dynamic_cast<CEXButton*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, id))))
                button->SetTheme(resources->GetTheme(c::kButtonTheme));
    }
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | c::kListGridLines);

    // Grown by the monitor's zoom from the same corner, then centred with its children.
    const float zoom = resources != nullptr ? resources->GetZoom() : 1.0F;
    // Called before the window is resized, while the children still have their unscaled places;
    // MoveChildByChildInfo applies the same zoom afterwards.
    RegChildInfo();
    MoveWindow(rect.left, rect.top, static_cast<int>(static_cast<float>(rect.Width()) * zoom),
               static_cast<int>(static_cast<float>(rect.Height()) * zoom));
    CenterWindow();
    MoveChildByChildInfo(zoom);

    // Read after the zoom, so that the single column follows the final width of the dialog.
    CRect client;
    GetClientRect(&client);
    m_list.InsertColumn(0, L"", LVCFMT_CENTER, client.Width());
    FillRows();
    return TRUE;
}

void CVComboineSelectedSeries::FillRows()
{
    auto* data = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
    // Without a data manager or a matching study the list stays empty, and OK then gives no UIDs.
    CVDataStudyInfo* study = data != nullptr ? data->FindStudyByUID(m_studyUID) : nullptr;
    if (study == nullptr)
        return;
    for (int i = 0; i < study->GetNumOfSeries(); ++i) {
        CVDataSeriesInfo* series = study->GetSeriesInfoByIndex(i);
        // Series flagged as KO or as non-image get no row, so a row number is not a series index.
        if (series == nullptr || series->IsKOSeries() != 0 || series->IsNonImageSeries() != 0)
            continue;
        const int row = m_list.InsertItem(m_list.GetItemCount(),
                                          series->GetSeriesNO() + L" : " + series->GetSeriesDescription(), 0);
        if (row < 0)
            continue;
        // Each string has its own heap block: growing the vector moves the pointers but not the
        // strings, so item data set earlier stays valid.
        m_rowUIDs.push_back(std::make_unique<CString>(series->GetSeriesUID(0, 0)));
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(m_rowUIDs.back().get()));
        m_list.SetCheck(row, Preset(*m_rowUIDs.back()) ? TRUE : FALSE);
    }
}

void CVComboineSelectedSeries::OnOK()
{
    // Starts afresh, so UIDs from an earlier OK are not kept.
    m_result.clear();
    const int rows = m_list.GetItemCount();
    int checked = 0;
    for (int row = 0; row < rows; ++row) {
        if (!m_list.GetCheck(row))
            continue;
        // Counts checked rows, even those without a UID. With three rows checked and one UID
        // empty, the result holds two but checked is 3, which is still recognised as everything.
        ++checked;
        const auto* uid = reinterpret_cast<const CString*>(m_list.GetItemData(row));
        if (uid != nullptr && !uid->IsEmpty())
            m_result.push_back(*uid);
    }
    // Nothing or everything checked is no combination.
    if (checked == 0 || checked == rows)
        m_result.clear();
    CEXDialog::OnOK();
}

void CVComboineSelectedSeries::ReleaseRows()
{
    // The rows go before the strings, so no row is left with item data pointing to freed memory.
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.DeleteAllItems();
    m_rowUIDs.clear();
}

LRESULT CVComboineSelectedSeries::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        const LRESULT result = CEXDialog::WindowProc(message, wParam, lParam);
        ReleaseRows();
        return result;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
