/*
 * Shows the demographic layouts of the 2D settings as corner grids of DICOM fields and lets a
 * double-click edit one cell. Opening the page builds the field names, then the controls and
 * grids, then fills the list and shows its first row. A list row leads through LayoutOfRow to a
 * layout in the working model m_model, whose corner lists LoadGrid writes into the grids as tag
 * plus name. EditCell goes the other way: it changes the model's entry in place, refreshes the
 * cell and marks the page changed.
 */
#include "view2d/V2DPageForDemographic.h"

#include "Wendril/EXResMngr.h"
#include "api/config/VProperties.h"
#include "api/dialogs/DemographicCell.h"
#include "api/dialogs/DemographicTagTable.h"
#include "api/dialogs/XDlgDICOMFieldInformation.h"
#include "ui/CommonControls.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/MLSupport/V2DTextIds.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CV2DPageForDemographic, CEXPropertyPage)

namespace v2dpagefordemographic {

using Page = CV2DPageForDemographic;

constexpr UINT kButtonTheme = 901000022;
constexpr UINT kListTheme = 907000022;
constexpr UINT kGridFont = 207000212;
constexpr UINT kGridText = 107003202;
constexpr UINT kGridBk = 107005202;
constexpr UINT kGridCurText = 107004202;
constexpr UINT kGridCurBk = 107006202;
constexpr UINT kGridLine = 107002202;
constexpr UINT kDisabledBk = 101003300;
// Rows times columns, here 27, is also the least number of entries a corner list needs before
// LoadGrid shows it.
constexpr int kRows = 9;
constexpr int kCols = 3;

// Indexed by Corner, so the order must follow that enum and not the numeric ids, which run 16191,
// 16189, 16192, 16190.
constexpr int kGridIds[Page::kCornerCount] = {Page::kTopLeftGrid, Page::kTopRightGrid, Page::kBottomLeftGrid,
                                              Page::kBottomRightGrid};
constexpr const wchar_t* kCornerNames[Page::kCornerCount] = {L"Top Left", L"Top Right", L"Bottom Left",
                                                             L"Bottom Right"};
constexpr int kButtons[] = {Page::kAdd,        Page::kEdit,      Page::kRemove,     Page::kCopy,
                            Page::kCopyToDisc, Page::kListGroup, Page::kEditorGroup};

// The editor's frame is wide enough that each of its grids' cells shows a long field name such as
// "Spacing Between Slices" whole in the grid's font; the layout list and its buttons span it.
constexpr short kFrameWidth = 500;
// Works out to 446: the list spans 10 to 440 and the 52-unit buttons 446 to 498, inside the frame
// that ends at 504.
constexpr short kButtonLeft = kFrameWidth - 54;

void RegisterDemographicTemplate()
{
    // The static initialiser runs once per process, so further pages reuse the registered
    // template.
    static const bool registered = [] {
        CDialogTemplate t(L"Demographic Info", WS_CHILD | WS_CAPTION | DS_CONTROL, 0, 0, kFrameWidth + 8, 318,
                          L"Tahoma", 9);
        t.Control(L"", Page::kList, L"SysListView32",
                  LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 10, 12,
                  kButtonLeft - 16, 62);
        t.PushButton(L"Add", Page::kAdd, kButtonLeft, 12, 52, 14, WS_TABSTOP);
        t.PushButton(L"Edit", Page::kEdit, kButtonLeft, 28, 52, 14, WS_TABSTOP);
        t.PushButton(L"Remove", Page::kRemove, kButtonLeft, 44, 52, 14, WS_TABSTOP);
        t.PushButton(L"Copy", Page::kCopy, kButtonLeft, 60, 52, 14, WS_TABSTOP);
        // Spans 414 to 504, flush with the right edge of the frames, and sits below the editor
        // frame, which ends at 294.
        t.PushButton(L"Copy to Pelidor", Page::kCopyToDisc, kFrameWidth - 86, 298, 90, 14, WS_TABSTOP);
        // The frames follow what they frame: they draw over the page's pixels.
        t.GroupBox(L"Demographic Layout", Page::kListGroup, 4, 2, kFrameWidth, 78);
        t.GroupBox(L"Demographic Layout Editor", Page::kEditorGroup, 4, 84, kFrameWidth, 210);
        v2dsettings::RegisterTemplate(Page::kTemplate, t);
        return true;
    }();
    (void)registered;
}

// ShowRow dereferences the result unchecked, so a corner added to its loop needs a case here
// first.
CDcmFieldInfoArray* CornerList(SLayout4Demographic& layout, int corner)
{
    switch (corner) {
    case Page::kTopLeft:
        return &layout.m_topLeft;
    case Page::kTopRight:
        return &layout.m_topRight;
    case Page::kBottomLeft:
        return &layout.m_bottomLeft;
    case Page::kBottomRight:
        return &layout.m_bottomRight;
    default:
        return nullptr;
    }
}

} // namespace v2dpagefordemographic

// The comma expression registers the template before its name reaches the base constructor; a
// constructor body would run too late for that.
CV2DPageForDemographic::CV2DPageForDemographic()
    : CEXPropertyPage((v2dpagefordemographic::RegisterDemographicTemplate(), v2dsettings::TemplateName(kTemplate)), 0)
{
}

CV2DPageForDemographic::CV2DPageForDemographic(const CString& caption) : CV2DPageForDemographic()
{
    m_strCaption = caption;
    // The page header keeps only a pointer to the text, so the caption lives in a member that
    // lasts as long as the page.
    m_psp.pszTitle = m_strCaption.GetString();
}

// Defined here and not in the header because the unique_ptr to CVProperties needs the complete
// type to delete it, and the header only declares the class.
CV2DPageForDemographic::~CV2DPageForDemographic() = default;

void CV2DPageForDemographic::BuildFieldList()
{
    // The imaging library's page table, with Content Time before Acquisition Time and the
    // presentation-state content attributes before the field of view, as this page lists them.
    std::vector<demographictags::TagName> tags = demographictags::PageTags();
    const auto acquisition = std::find_if(tags.begin(), tags.end(), [](const auto& t) { return t.tag == 0x00080032u; });
    const auto content = std::find_if(tags.begin(), tags.end(), [](const auto& t) { return t.tag == 0x00080033u; });
    // Swaps the two positions and leaves the entries between them alone; with either tag absent
    // the order stays as it came.
    if (acquisition != tags.end() && content != tags.end())
        std::iter_swap(acquisition, content);
    std::vector<demographictags::TagName> presentation;
    for (const auto& entry : demographictags::DictionaryTags())
        if ((entry.tag >> 16) == 0x0070u)
            presentation.push_back(entry);
    const auto fieldOfView =
        std::find_if(tags.begin(), tags.end(), [](const auto& t) { return t.tag == corbant::kTagFieldOfView; });
    // Without a field of view entry the iterator is end() and the block is appended. The insert
    // invalidates the iterators found above, so it comes after their last use.
    tags.insert(fieldOfView, presentation.begin(), presentation.end());
    m_fields.clear();
    for (const auto& entry : tags) {
        SDcmInfo field;
        field.SetTag(entry.tag);
        field.SetTagName(entry.name);
        m_fields.push_back(field);
    }
}

CString CV2DPageForDemographic::GetDcmNameByTag(std::uint32_t tag) const
{
    // The first match wins, so the order set by BuildFieldList decides which name a repeated tag
    // shows.
    for (const SDcmInfo& field : m_fields)
        if (field.GetTag() == tag)
            return field.GetTagName();
    if (tag == 0)
        return CString();
    CString text;
    // Group and element are printed without leading zeros: an unlisted tag 0x00091002 becomes
    // "(0x9, 0x1002)".
    text.Format(L"(0x%X, 0x%X)", static_cast<unsigned>(tag >> 16), static_cast<unsigned>(tag & 0xFFFFu));
    return text;
}

void CV2DPageForDemographic::PrepareControls()
{
    namespace d = v2dpagefordemographic;
    CEXResMngr* resources = v2dsettings::ResourcesUnder(this);
    for (int id : d::kButtons)
        m_controls.Button(this, id, resources, d::kButtonTheme);
    v2dsettings::SetLabel(this, kCopyToDisc, plimsor::kTextCopyToPelidor);
    // A window can be attached to a control object only once, hence the check for an existing
    // handle.
    if (m_list.GetSafeHwnd() == nullptr)
        m_list.SubclassDlgItem(kList, this);
    if (resources != nullptr)
        m_list.SetTheme(resources->GetTheme(d::kListTheme));
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Column 0 holds the modality and column 1 the layout name. LayoutOfRow reads both back as
    // lookup keys, so the column order must not change alone.
    m_list.InsertColumn(0, CV2DMLSupport::GetString(plimsor::kTextModality), LVCFMT_CENTER, 70);
    m_list.InsertColumn(1, CV2DMLSupport::GetString(plimsor::kTextLayoutName), LVCFMT_LEFT, 190);
}

void CV2DPageForDemographic::CreateGrids()
{
    namespace d = v2dpagefordemographic;
    for (int corner = 0; corner < kCornerCount; ++corner) {
        // The size is a placeholder; LayoutGrids gives the grids their real place once the page is
        // filled.
        m_grids[corner].CreateEx(0, L"AfxWnd", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this,
                                 static_cast<UINT>(d::kGridIds[corner]));
        m_grids[corner].SetCountOfCell(d::kRows, d::kCols, 0);
        // Above the editor's frame, which paints its face over what lies below it.
        ::SetWindowPos(m_grids[corner].m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    // A disabled window gets no mouse input, so a double-click on this corner does not open the
    // field dialog. This stands before the resource check so that it holds without a theme too.
    m_grids[kBottomRight].EnableWindow(FALSE);
    CEXResMngr* resources = v2dsettings::ResourcesUnder(this);
    if (resources == nullptr)
        return;
    for (CEXSimpleGrid& grid : m_grids) {
        if (CRFont* font = resources->GetFont(d::kGridFont))
            grid.SetFont(*font, 0);
        grid.SetTextColor(resources->GetColor(d::kGridText), 0);
        grid.SetBkColorOfCell(resources->GetColor(d::kGridBk), 0);
        grid.SetCurTextColor(resources->GetColor(d::kGridCurText), 0);
        grid.SetCurBkColorOfCell(resources->GetColor(d::kGridCurBk), 0);
        grid.SetLineColor(resources->GetColor(d::kGridLine));
    }
    // Must follow the loop, which gives this grid the normal background as well.
    m_grids[kBottomRight].SetBkColorOfCell(resources->GetColor(d::kDisabledBk), 0);
}

BOOL CV2DPageForDemographic::OnInitDialog()
{
    CEXPropertyPage::OnInitDialog();
    // The order matters: LoadGrid takes its cell texts from this list, the list rows need the
    // columns from PrepareControls, and LoadGrid skips a grid that has no window yet.
    BuildFieldList();
    PrepareControls();
    CreateGrids();
    // Without a settings object m_model stays null, and the actions on layouts check for that and
    // do nothing.
    CVProperties* settings = v2dsettings::SheetProperties(this);
    if (settings == nullptr)
        return FALSE;
    FillLayoutList();
    if (m_list.GetItemCount() > 0) {
        ShowRow(0, 0);
        SelectRow(0);
    }
    LayoutGrids();
    return TRUE;
}

LRESULT CV2DPageForDemographic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class runs first so that the frame already has its new place when the grids are
    // measured against it.
    const LRESULT result = CEXPropertyPage::WindowProc(message, wParam, lParam);
    // The sheet places the template's children by its zoom; the grids follow their frame.
    if (message == WM_SIZE || message == WM_SHOWWINDOW)
        LayoutGrids();
    return result;
}

void CV2DPageForDemographic::LayoutGrids()
{
    // Size messages can arrive before the controls exist; a later call then does the placing.
    CWnd* frame = GetDlgItem(kEditorGroup);
    if (frame == nullptr)
        return;
    CRect inner;
    // The frame's rectangle comes in screen coordinates, while MoveWindow on a child expects the
    // page's client coordinates.
    frame->GetWindowRect(&inner);
    ScreenToClient(&inner);
    inner.left += 10;
    inner.right -= 10;
    inner.bottom -= 10;
    inner.top += 20;
    // Leaves a gap of 6 pixels between the columns, or 7 for an odd width: 400 gives w = 197 and a
    // right column starting at 203. The heights work the same way.
    const int w = inner.Width() / 2 - 3;
    const int h = inner.Height() / 2 - 3;
    const CPoint origins[kCornerCount] = {{inner.left, inner.top},
                                          {inner.right - w, inner.top},
                                          {inner.left, inner.bottom - h},
                                          {inner.right - w, inner.bottom - h}};
    for (int corner = 0; corner < kCornerCount; ++corner)
        if (m_grids[corner].GetSafeHwnd() != nullptr)
            m_grids[corner].MoveWindow(origins[corner].x, origins[corner].y, w, h, TRUE);
}

void CV2DPageForDemographic::LoadGrid(CEXSimpleGrid& grid, const CDcmFieldInfoArray& corner)
{
    const int rows = grid.GetCountOfRow();
    const int cols = grid.GetCountOfCol();
    // A list shorter than the grid is skipped whole, which leaves the former cells in place, so
    // the index below cannot run past its end.
    if (grid.GetSafeHwnd() == nullptr || static_cast<int>(corner.size()) < rows * cols)
        return;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            // Lists are stored row by row: in a 9 x 3 grid, row 2 and column 1 is entry 7.
            const std::uint32_t tag = corner[static_cast<size_t>(row * cols + col)].m_tag;
            // The cell keeps the raw tag as data beside the readable name, so both must be set
            // together.
            grid.SetDataOfCell(row, col, tag, 0);
            grid.SetTextOfCell(row, col, GetDcmNameByTag(tag), 0);
        }
}

void CV2DPageForDemographic::ShowRow(int row, int redraw)
{
    SLayout4Demographic* layout = LayoutOfRow(row);
    if (layout == nullptr)
        return;
    // The bottom-right corner is left out: its grid is disabled and is neither loaded nor cleared
    // by this page.
    for (int corner : {kTopLeft, kTopRight, kBottomLeft}) {
        LoadGrid(m_grids[corner], *v2dpagefordemographic::CornerList(*layout, corner));
        if (redraw != 0 && m_grids[corner].GetSafeHwnd() != nullptr)
            m_grids[corner].Invalidate();
    }
}

void CV2DPageForDemographic::ClearGrids()
{
    for (int corner : {kTopLeft, kTopRight, kBottomLeft}) {
        CEXSimpleGrid& grid = m_grids[corner];
        for (int row = 0; row < grid.GetCountOfRow(); ++row)
            for (int col = 0; col < grid.GetCountOfCol(); ++col) {
                // Tag 0 with an empty text is the same state LoadGrid produces for an unused
                // entry.
                grid.SetDataOfCell(row, col, 0, 0);
                grid.SetTextOfCell(row, col, CString(), 0);
            }
        if (grid.GetSafeHwnd() != nullptr)
            grid.Invalidate();
    }
}

int CV2DPageForDemographic::CornerOf(HWND hwnd) const
{
    // The null check keeps a missing handle from matching a grid whose window has not been
    // created, as both would be null.
    for (int corner = 0; corner < kCornerCount; ++corner)
        if (hwnd != nullptr && m_grids[corner].GetSafeHwnd() == hwnd)
            return corner;
    return -1;
}

BOOL CV2DPageForDemographic::PreTranslateMessage(MSG* msg)
{
    const int corner = CornerOf(msg->hwnd);
    // With no list row selected there is no layout to edit, so the message takes the normal route.
    if (corner < 0 || msg->message != WM_LBUTTONDBLCLK || SelectedRow() < 0)
        return CEXPropertyPage::PreTranslateMessage(msg);
    EditCell(&m_grids[corner]);
    // TRUE ends the message here; the grid itself does not receive the double-click.
    return TRUE;
}

void CV2DPageForDemographic::FillFieldDialog(CXDlgDICOMFieldInformation& dialog, int corner, int row,
                                             const CString& name, std::uint32_t tag, const SDcmFieldInfo& entry) const
{
    dialog.ShowEntry(v2dpagefordemographic::kCornerNames[corner], row, name, tag, entry);
}

int CV2DPageForDemographic::EditCell(CEXSimpleGrid* grid)
{
    // CornerOf compares window handles, so a grid that is not one of this page's four gives -1 and
    // the result 0.
    const int corner = grid != nullptr ? CornerOf(grid->GetSafeHwnd()) : -1;
    if (corner < 0)
        return 0;
    SLayout4Demographic* layout = LayoutOfRow(SelectedRow());
    CDcmFieldInfoArray* list = layout != nullptr ? v2dpagefordemographic::CornerList(*layout, corner) : nullptr;
    SDemographicCell cell;
    if (!cell.Read(*grid, list))
        return 1;
    // A reference into the working model, not a copy: what TakeFieldDialog writes is already in
    // the layout.
    SDcmFieldInfo& entry = *cell.entry;
    CXDlgDICOMFieldInformation dialog(this);
    FillFieldDialog(dialog, corner, cell.row, cell.name, cell.tag, entry);
    // The order of the two tests matters: the answer is taken over only after OK. Cancel or a
    // refused text leaves entry, grid and change flag as they were, and still returns 1.
    if (RunFieldDialog(dialog) != IDOK || TakeFieldDialog(dialog, entry) == 0)
        return 1;
    // The dialog may have chosen another tag, so data and text are both set again from the entry.
    grid->SetDataOfCell(cell.row, cell.col, entry.m_tag, 0);
    grid->SetTextOfCell(cell.row, cell.col, GetDcmNameByTag(entry.m_tag), 0);
    Invalidate();
    grid->Invalidate();
    MarkChanged();
    return 1;
}
