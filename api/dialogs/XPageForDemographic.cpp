#include "api/dialogs/XPageForDemographic.h"

#include "Wendril/EXListCtrl.h"
#include "Wendril/EXResMngr.h"
#include "api/config/VProperties.h"
#include "api/dialogs/DemographicCell.h"
#include "api/dialogs/DemographicTagTable.h"
#include "api/dialogs/XDlgDICOMFieldInformation.h"
#include "api/dialogs/XSheetForProperties.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/WindowHelpers.h"
#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

IMPLEMENT_DYNCREATE(CXPageForDemographic, CEXPropertyPage)

namespace xpagefordemographic {

constexpr UINT kGroupTheme = 901000022;
constexpr UINT kGridFont = 207000212;
constexpr UINT kGridText = 107003202;
constexpr UINT kGridBk = 107005202;
constexpr UINT kGridCurText = 107004202;
constexpr UINT kGridCurBk = 107006202;
constexpr UINT kGridLine = 107002202;
constexpr UINT kDisabledBk = 101003300;
constexpr int kListIndent = 5;

constexpr int kGridIds[CXPageForDemographic::kCornerCount] = {
    CXPageForDemographic::kTopLeftGrid, CXPageForDemographic::kTopRightGrid, CXPageForDemographic::kBottomLeftGrid,
    CXPageForDemographic::kBottomRightGrid};
constexpr const wchar_t* kCornerNames[CXPageForDemographic::kCornerCount] = {L"Top Left", L"Top Right",
                                                                              L"Bottom Left", L"Bottom Right"};

} // namespace xpagefordemographic

CXPageForDemographic::CXPageForDemographic()
    : CEXPropertyPage((RegisterTemplate(), static_cast<UINT>(kTemplate)), 0)
{
}

CXPageForDemographic::CXPageForDemographic(const CString& caption) : CXPageForDemographic()
{
    SetCaption(caption);
}

CXPageForDemographic::~CXPageForDemographic() = default;

void CXPageForDemographic::RegisterTemplate()
{
    static const bool registered = [] {
        CDialogTemplate page(L"Demographic Info", WS_CHILD | DS_CONTROL, 0, 0, 300, 220);
        page.GroupBox(L"Demographic Layout Editor", kGroupBox, 4, 2, 292, 214);
        AfxRegisterDialogTemplate(static_cast<UINT>(kTemplate), page);
        return true;
    }();
    (void)registered;
}

void CXPageForDemographic::SetCaption(const CString& caption)
{
    m_strCaption = caption;
    m_psp.pszTitle = m_strCaption.GetString();
}

BOOL CXPageForDemographic::Create(UINT templateId, CWnd* parent)
{
    RegisterTemplate();
    return CEXPropertyPage::Create(templateId, parent);
}

void CXPageForDemographic::RegDcmInfo(std::uint32_t tag, const CString& name)
{
    SDcmInfo entry;
    entry.SetTag(tag);
    entry.SetTagName(name);
    m_dcmInfos.push_back(entry);
}

void CXPageForDemographic::InitDcmInfo()
{
    EmptyDcmInfo(m_dcmInfos);
    for (const demographictags::TagName& entry : demographictags::PageTags())
        RegDcmInfo(entry.tag, entry.name);
}

const SDcmInfo* CXPageForDemographic::GetDcmInfo(std::uint32_t tag) const
{
    for (const SDcmInfo& entry : m_dcmInfos)
        if (entry.GetTag() == tag)
            return &entry;
    return nullptr;
}

CString CXPageForDemographic::GetDcmNameByTag(std::uint32_t tag) const
{
    if (tag == 0)
        return CString();
    if (const SDcmInfo* entry = GetDcmInfo(tag))
        return entry->GetTagName();
    CString text;
    text.Format(L"(0x%X, 0x%X)", static_cast<unsigned>(tag >> 16), static_cast<unsigned>(tag & 0xFFFFu));
    return text;
}

int CXPageForDemographic::LoadDataOfDemographicGrid(CEXSimpleGrid* grid, const CDcmFieldInfoArray* list)
{
    if (grid == nullptr || grid->GetSafeHwnd() == nullptr || list == nullptr)
        return 0;
    const int rows = grid->GetCountOfRow();
    const int cols = grid->GetCountOfCol();
    if (static_cast<int>(list->size()) < rows * cols)
        return 0;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const std::uint32_t tag = (*list)[static_cast<size_t>(row * cols + col)].m_tag;
            grid->SetDataOfCell(row, col, tag, 0);
            grid->SetTextOfCell(row, col, GetDcmNameByTag(tag), 0);
        }
    }
    return 1;
}

SModality4Demographic* CXPageForDemographic::GetModality4Demographic(const CString& name) const
{
    CWnd* parent = GetParent();
    auto* sheet = dynamic_cast<CXSheetForProperties*>(parent);
    CVProperties* properties = sheet != nullptr ? sheet->GetProperties() : nullptr;
    return properties != nullptr ? properties->GetModality4Demographic(name) : nullptr;
}

SLayout4Demographic* CXPageForDemographic::DefaultLayout() const
{
    SModality4Demographic* modality = GetModality4Demographic(L"DEFAULT");
    return modality != nullptr ? modality->GetLayout4Demographic(L"DEFAULT") : nullptr;
}

CDcmFieldInfoArray* CXPageForDemographic::CornerList(SLayout4Demographic& layout, int corner)
{
    switch (corner) {
    case kTopLeft:
        return &layout.m_topLeft;
    case kTopRight:
        return &layout.m_topRight;
    case kBottomLeft:
        return &layout.m_bottomLeft;
    case kBottomRight:
        return &layout.m_bottomRight;
    default:
        return nullptr;
    }
}

int CXPageForDemographic::LoadDataOfDemographicGrid(const CString& modality, const CString& layout, int redraw)
{
    SModality4Demographic* found = GetModality4Demographic(modality);
    SLayout4Demographic* corners = found != nullptr ? found->GetLayout4Demographic(layout) : nullptr;
    if (corners == nullptr)
        return 0;
    for (int corner : {kTopLeft, kTopRight, kBottomLeft}) {
        LoadDataOfDemographicGrid(&m_grids[corner], CornerList(*corners, corner));
        if (redraw && m_grids[corner].GetSafeHwnd() != nullptr)
            m_grids[corner].Invalidate();
    }
    return 1;
}

int CXPageForDemographic::InitGrid(CEXSimpleGrid* grid)
{
    namespace x = xpagefordemographic;
    if (grid == nullptr)
        return 0;
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources == nullptr)
        return 0;
    if (CRFont* font = resources->GetFont(x::kGridFont))
        grid->SetFont(*font, 0);
    grid->SetTextColor(resources->GetColor(x::kGridText), 0);
    grid->SetBkColorOfCell(resources->GetColor(x::kGridBk), 0);
    grid->SetCurTextColor(resources->GetColor(x::kGridCurText), 0);
    grid->SetCurBkColorOfCell(resources->GetColor(x::kGridCurBk), 0);
    grid->SetLineColor(resources->GetColor(x::kGridLine));
    return 1;
}

int CXPageForDemographic::InsertData2List(CEXListCtrl* list, int row, const SDcmInfo* entry)
{
    if (list == nullptr || entry == nullptr || row < 0 || row > list->GetItemCount())
        return 0;
    CString tag;
    tag.Format(L"(%04hX,%04hX)", static_cast<unsigned short>(entry->GetTag() >> 16),
               static_cast<unsigned short>(entry->GetTag() & 0xFFFFu));
    const int inserted = list->InsertItem(row, tag, -1);
    if (inserted < 0)
        return 0;
    list->SetItemText(inserted, 1, entry->GetTagName());
    list->SetItemData(inserted, entry->GetTag());
    list->SetIndent(inserted, 0, xpagefordemographic::kListIndent);
    list->SetIndent(inserted, 1, xpagefordemographic::kListIndent);
    return 1;
}

void CXPageForDemographic::DeleteSelectedItem(CEXListCtrl* list)
{
    if (list == nullptr)
        return;
    for (int row = list->GetItemCount() - 1; row >= 0; --row)
        if (list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)
            list->DeleteItem(row);
}

BOOL CXPageForDemographic::OnInitDialog()
{
    namespace x = xpagefordemographic;
    const BOOL result = CEXPropertyPage::OnInitDialog();
    SetWindowText(CVAPIMLSupport::GetString(73));
    InitDcmInfo();
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    m_group.SubclassDlgItem(kGroupBox, this);
    if (resources != nullptr)
        m_group.SetTheme(resources->GetTheme(x::kGroupTheme));
    for (int corner = 0; corner < kCornerCount; ++corner) {
        CEXSimpleGrid& grid = m_grids[corner];
        grid.CreateEx(0, L"AfxWnd", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this,
                      static_cast<UINT>(x::kGridIds[corner]));
        grid.SetCountOfCell(kGridRows, kGridCols, 0);
    }
    m_grids[kBottomRight].EnableWindow(FALSE);
    for (CEXSimpleGrid& grid : m_grids)
        InitGrid(&grid);
    if (resources != nullptr)
        m_grids[kBottomRight].SetBkColorOfCell(resources->GetColor(x::kDisabledBk), 0);
    LoadDataOfDemographicGrid(L"DEFAULT", L"DEFAULT", 1);
    RecalcLayout();
    return result;
}

void CXPageForDemographic::RecalcLayout()
{
    if (m_hWnd == nullptr)
        return;
    CRect inner;
    GetClientRect(&inner);
    inner.left += 10;
    inner.right -= 10;
    inner.bottom -= 10;
    inner.top += 20;
    const int w = inner.Width() / 2;
    const int h = inner.Height() / 2;
    const CPoint origins[kCornerCount] = {{inner.left, inner.top},
                                          {inner.right - w + 3, inner.top},
                                          {inner.left, inner.bottom - h + 3},
                                          {inner.right - w + 3, inner.bottom - h + 3}};
    for (int corner = 0; corner < kCornerCount; ++corner) {
        if (m_grids[corner].GetSafeHwnd() == nullptr)
            continue;
        m_grids[corner].MoveWindow(origins[corner].x, origins[corner].y, w - 3, h - 3, TRUE);
    }
}

LRESULT CXPageForDemographic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CEXPropertyPage::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE)
        RecalcLayout();
    return result;
}

int CXPageForDemographic::CornerOf(HWND hwnd) const
{
    for (int corner = 0; corner < kCornerCount; ++corner)
        if (hwnd != nullptr && m_grids[corner].GetSafeHwnd() == hwnd)
            return corner;
    return -1;
}

BOOL CXPageForDemographic::PreTranslateMessage(MSG* msg)
{
    const int corner = CornerOf(msg->hwnd);
    if (corner < 0 || msg->message != WM_LBUTTONDBLCLK)
        return CEXPropertyPage::PreTranslateMessage(msg);
    EditCell(&m_grids[corner]);
    return TRUE;
}

void CXPageForDemographic::FillFieldDialog(CXDlgDICOMFieldInformation& dialog, int corner, int row,
                                           const CString& name, std::uint32_t tag, const SDcmFieldInfo& entry) const
{
    dialog.ShowEntry(xpagefordemographic::kCornerNames[corner], row, name, tag, entry);
}

int CXPageForDemographic::EditCell(CEXSimpleGrid* grid)
{
    const int corner = grid != nullptr ? CornerOf(grid->GetSafeHwnd()) : -1;
    if (corner < 0)
        return 0;
    SLayout4Demographic* layout = DefaultLayout();
    CDcmFieldInfoArray* list = layout != nullptr ? CornerList(*layout, corner) : nullptr;
    SDemographicCell cell;
    if (!cell.Read(*grid, list))
        return 1;
    SDcmFieldInfo& entry = *cell.entry;
    CXDlgDICOMFieldInformation dialog(this);
    FillFieldDialog(dialog, corner, cell.row, cell.name, cell.tag, entry);
    if (RunFieldDialog(dialog) != IDOK)
        return 1;
    dialog.TakeEntry(entry);
    grid->SetDataOfCell(cell.row, cell.col, entry.m_tag, 0);
    grid->SetTextOfCell(cell.row, cell.col, GetDcmNameByTag(entry.m_tag), 0);
    Invalidate();
    grid->Invalidate();
    if (auto* sheet = dynamic_cast<CXSheetForProperties*>(GetParent()))
        sheet->ChangedProperties();
    return 1;
}

INT_PTR CXPageForDemographic::RunFieldDialog(CXDlgDICOMFieldInformation& dialog)
{
    return DOMODAL(&dialog);
}
