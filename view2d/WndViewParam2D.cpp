/*
 * Runs a panel of controls for 2D view settings and converts between those controls and a
 * ViewParam_2D XML element. OnCreate builds and fills the controls; SetPropertyNode passes a node
 * through ReceiveXML to ReadElements, and ApplyViewParam goes back through BuildPropertyXML to
 * WriteElements. In between, OnCommand reacts to the user. Layout, page type, page number and page
 * location live in members, while the other settings are read from the controls when the XML is
 * written. Several lists are stored by item index, so the order in which they are filled is part
 * of the stored format.
 */
#include "view2d/WndViewParam2D.h"

#include "Wendril/EXResMngr.h"
#include "api/config/VProperties.h"
#include "api/dialogs/VDlgConfigLayout.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVObserver.h"
#include "api/host/ObjectIds.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/XmlHelpers.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/Property2DIds.h"
#include "view2d/Wnd2DFUTool.h"
#include "view2d/MLSupport/V2DTextIds.h"

#include <algorithm>
#include <cwchar>

namespace wndviewparam2d {

using Panel = CVWndViewParam2D;

constexpr UINT kComboTheme = 902000022;
constexpr UINT kStaticTheme = 912000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kPageTypeTheme = 902000132;

constexpr UINT kFitText = 1345;
constexpr UINT kTrueSizeText = 1346;
constexpr UINT kUserDefinedText = 1347;
constexpr UINT kDefaultWindowText = 1348;
// This is a stored sort value, not a list index: in kSortItems it belongs to the last entry, index
// 8. Code that selects it therefore searches the item data.
constexpr int kDefaultSort = 10;
// Without CBS_SORT the lists keep the order in which items were added. IsLastItem and the settings
// stored by index depend on that.
constexpr DWORD kDropList = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST;

// The sort items: text and the stored value.
constexpr struct {
    UINT text;
    int value;
} kSortItems[] = {{1218, 1}, {1219, 2}, {1217, 3}, {1212, 4}, {1213, 5}, {1214, 6}, {1215, 7}, {1216, 8}, {1211, 10}};

// Rounds the scale to a whole percentage before choosing the theme set: below 120 ordinary, 120 to
// 159 high, from 160 very high. A scale of 1.25 gives 125 and so the high set. Callers test the
// result for null and then leave the control without a theme.
CEXResMngr* PanelResources(float scale)
{
    const int ratio = static_cast<int>(scale * 100.0F + 0.5F);
    const auto id = ratio < 120 ? corbant::kGlobalResMngrOrdinary
                                : (ratio < 160 ? corbant::kGlobalResMngrHigh : corbant::kGlobalResMngrVeryHigh);
    return GetGlobalObject<CEXResMngr>(id);
}

// Null when there is no property manager or it returns no "2D" set. The layout code then works
// with its built-in list instead of stored presets.
CVProperties* PanelSettings2D()
{
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    return manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
}

CString Text(UINT id)
{
    return CV2DMLSupport::GetString(id);
}

CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// The element's text read with "%d"; fallback when the element is missing or holds no number.
int ReadNumber(IXMLDOMNodePtr parent, const wchar_t* name, int fallback)
{
    CString text;
    if (!GetNodeTextByXPath(parent, name, text) || text.IsEmpty())
        return fallback;
    int value = 0;
    // swscanf stops at the first character that is no digit, so "350.5" reads as 350 and trailing
    // text is ignored. Text with no leading number gives the fallback.
    return std::swscanf(static_cast<LPCWSTR>(text), L"%d", &value) == 1 ? value : fallback;
}

// The helpers below go through this test, so a control that was not created, or whose window is
// gone, is skipped and reads as empty text.
bool IsWindowControl(const CWnd* control)
{
    return control != nullptr && control->GetSafeHwnd() != nullptr;
}

CString SelectedText(const CComboBox* box)
{
    CString text;
    if (IsWindowControl(box) && box->GetCurSel() >= 0)
        box->GetLBText(box->GetCurSel(), text);
    return text;
}

CString WindowText(const CWnd* control)
{
    CString text;
    if (IsWindowControl(control))
        control->GetWindowText(text);
    return text;
}

// SetCurSel sends no CBN_SELCHANGE to the parent. Code that selects an item here must itself
// update whatever OnCommand would have updated for a user's choice.
void Select(CComboBox* box, int item)
{
    if (IsWindowControl(box))
        box->SetCurSel(item);
}

// A text that is not in the list makes FindStringExact return -1, and SetCurSel(-1) then clears
// the selection.
void SelectText(CComboBox* box, UINT textId)
{
    if (IsWindowControl(box))
        box->SetCurSel(box->FindStringExact(-1, Text(textId)));
}

void Show(CWnd* control, bool show)
{
    if (IsWindowControl(control))
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void Enable(CWnd* control, bool enable)
{
    if (IsWindowControl(control))
        control->EnableWindow(enable ? TRUE : FALSE);
}

void Place(CWnd* control, int x, int y, int width, int height)
{
    if (IsWindowControl(control))
        control->MoveWindow(x, y, width, height, FALSE);
}

// Serves the magnification and windowing boxes, where FillFixedBoxes adds the user-defined item
// last. An item added after it would stop the matching edits from appearing.
bool IsLastItem(const CComboBox* box)
{
    return IsWindowControl(box) && box->GetCount() > 0 && box->GetCurSel() == box->GetCount() - 1;
}

} // namespace wndviewparam2d

BEGIN_MESSAGE_MAP(CVWndViewParam2D, CVWndViewParam)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CVWndViewParam2D::CVWndViewParam2D(SIZE size)
    : CVWndViewParam(CSize(size.cx, size.cy)), m_rows(size.cx), m_cols(size.cy), m_monitorRows(size.cx),
      m_monitorCols(size.cy)
{
    // The constructor's size carries rows in cx and columns in cy, but SetLayout is given columns
    // first. A size of (2, 3) means 2 rows and 3 columns and is passed on as CSize(3, 2). The
    // other SetLayout calls here use the same order.
    SetLayout(CSize(m_cols, m_rows));
}

CVWndViewParam2D::~CVWndViewParam2D()
{
    // The window goes while the control members are still alive, since members are destroyed only
    // after this body has run.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

int CVWndViewParam2D::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    // A result of -1 from CreateControls makes the creation of the whole panel window fail.
    return CreateControls();
}

// Hands ownership of the label to the caller, or returns null when its window can't be created.
// The size is a placeholder until ArrangeControls runs. A non-zero textId replaces the given text
// with the string from the resources, so the literal is only the caption at creation.
CEXStatic* CVWndViewParam2D::AddLabel(const wchar_t* text, UINT textId, bool visible)
{
    auto label = std::make_unique<CEXStatic>();
    if (!label->Create(text, WS_CHILD | (visible ? WS_VISIBLE : 0), CRect(0, 0, 10, 10), this))
        return nullptr;
    if (CEXResMngr* resources = wndviewparam2d::PanelResources(m_scale))
        label->SetTheme(resources->GetTheme(wndviewparam2d::kStaticTheme));
    if (textId != 0)
        label->SetWindowText(wndviewparam2d::Text(textId));
    CEXStatic* made = label.get();
    label.release();
    return made;
}

CEXComboBox* CVWndViewParam2D::AddBox(UINT id, DWORD style, UINT theme)
{
    auto box = std::make_unique<CEXComboBox>();
    if (!box->Create(style, CRect(0, 0, 10, 100), this, id))
        return nullptr;
    if (CEXResMngr* resources = wndviewparam2d::PanelResources(m_scale))
        box->SetTheme(resources->GetTheme(theme));
    return box.release();
}

// The edit is created hidden. ShowZoomEdit, ShowWindowingEdits or ShowPageControls reveals it once
// the related list calls for it.
CEXEdit* CVWndViewParam2D::AddEdit(UINT id)
{
    auto edit = std::make_unique<CEXEdit>();
    if (!edit->Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 10, 10), this, id))
        return nullptr;
    if (CEXResMngr* resources = wndviewparam2d::PanelResources(m_scale))
        edit->SetTheme(resources->GetTheme(wndviewparam2d::kEditTheme));
    return edit.release();
}

CEXButton* CVWndViewParam2D::AddCheck(UINT id, UINT textId)
{
    auto check = std::make_unique<CEXButton>();
    if (!check->Create(wndviewparam2d::Text(textId), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 10, 10), this,
                       id))
        return nullptr;
    if (CEXResMngr* resources = wndviewparam2d::PanelResources(m_scale))
        check->SetTheme(resources->GetTheme(wndviewparam2d::kButtonTheme));
    return check.release();
}

// Creates the controls, then fills them, then settles which page control shows. The order matters
// because FillFixedBoxes uses the boxes without testing them.
int CVWndViewParam2D::CreateControls()
{
    namespace d = wndviewparam2d;
    m_layoutLabel.reset(AddLabel(L"Layout", plimsor::kTextLayout, true));
    m_layoutBox.reset(AddBox(kLayoutBox, d::kDropList, d::kComboTheme));
    m_magnificationLabel.reset(AddLabel(L"Magnification", plimsor::kTextMagnification, true));
    m_magnificationBox.reset(AddBox(kMagnificationBox, d::kDropList, d::kComboTheme));
    m_zoomLabel.reset(AddLabel(L"", plimsor::kTextZoom, false));
    m_zoomEdit.reset(AddEdit(kZoomEdit));
    m_windowingLabel.reset(AddLabel(L"Windowing", plimsor::kTextWindowing, true));
    m_windowingBox.reset(AddBox(kWindowingBox, d::kDropList, d::kComboTheme));
    m_widthLabel.reset(AddLabel(L"", plimsor::kTextWidth, false));
    m_widthEdit.reset(AddEdit(kWidthEdit));
    m_levelLabel.reset(AddLabel(L"", plimsor::kTextLevel, false));
    m_levelEdit.reset(AddEdit(kLevelEdit));
    m_filterLabel.reset(AddLabel(L"Filter", plimsor::kTextFilter, true));
    m_filterKindBox.reset(AddBox(kFilterKindBox, d::kDropList, d::kComboTheme));
    m_filterStrengthBox.reset(AddBox(kFilterStrengthBox, d::kDropList, d::kComboTheme));
    m_sortLabel.reset(AddLabel(L"Sort", plimsor::kTextSort, true));
    m_sortBox.reset(AddBox(kSortBox, d::kDropList, d::kComboTheme));
    m_pageNumberEdit.reset(AddEdit(kPageNumberEdit));
    m_pageLocationBox.reset(AddBox(kPageLocationBox, d::kDropList, d::kComboTheme));
    m_rotateLabel.reset(AddLabel(L"Rotate", plimsor::kTextRotate, true));
    m_rotateBox.reset(AddBox(kRotateBox, d::kDropList, d::kComboTheme));
    m_autoStateCheck.reset(AddCheck(kAutoStateCheck, plimsor::kTextApplyStatesAutomatically));
    m_overlayCheck.reset(AddCheck(kOverlayCheck, plimsor::kTextOverlays));
    m_pageTypeBox.reset(AddBox(kPageTypeBox, d::kDropList, d::kPageTypeTheme));
    // A missing box, edit or check box stops the creation here, before anything is filled. Labels
    // are left out of the test: a missing one only leaves its place blank, as Place and Show skip
    // it.
    for (CWnd* control : std::initializer_list<CWnd*>{
             m_layoutBox.get(), m_magnificationBox.get(), m_zoomEdit.get(), m_windowingBox.get(), m_widthEdit.get(),
             m_levelEdit.get(), m_filterKindBox.get(), m_filterStrengthBox.get(), m_sortBox.get(),
             m_pageNumberEdit.get(), m_pageLocationBox.get(), m_rotateBox.get(), m_autoStateCheck.get(),
             m_overlayCheck.get(), m_pageTypeBox.get()})
        if (control == nullptr)
            return -1;
    FillFixedBoxes();
    FillLayoutBox(true);
    ShowPageControls();
    return 0;
}

// Item positions carry meaning. Filter strength, page location and rotation are stored as the
// index itself, filter kind index 0 stands for the stored 5 and index 1 for 1, and the
// user-defined items must stay last. Only the sort list is free of this, as its stored value
// travels as item data.
void CVWndViewParam2D::FillFixedBoxes()
{
    namespace d = wndviewparam2d;
    for (UINT id : {d::kFitText, d::kTrueSizeText, d::kUserDefinedText})
        m_magnificationBox->AddString(d::Text(id));
    m_magnificationBox->SetCurSel(0);
    for (UINT id : {d::kDefaultWindowText, d::kUserDefinedText})
        m_windowingBox->AddString(d::Text(id));
    m_windowingBox->SetCurSel(0);
    for (UINT id : {1351u, 1352u})
        m_filterKindBox->AddString(d::Text(id));
    m_filterKindBox->SetCurSel(0);
    for (UINT id : {1067u, 1208u, 1209u, 1210u})
        m_filterStrengthBox->AddString(d::Text(id));
    m_filterStrengthBox->SetCurSel(0);
    for (const auto& item : d::kSortItems)
        m_sortBox->SetItemData(m_sortBox->AddString(d::Text(item.text)), static_cast<DWORD_PTR>(item.value));
    for (int i = 0; i < m_sortBox->GetCount(); ++i)
        if (static_cast<int>(m_sortBox->GetItemData(i)) == d::kDefaultSort)
            m_sortBox->SetCurSel(i);
    for (UINT id : {1367u, 1368u, 1369u})
        m_pageLocationBox->AddString(d::Text(id));
    m_pageLocationBox->SetCurSel(0);
    m_rotateBox->AddString(L"NONE");
    for (UINT id = 1336; id <= 1340; ++id)
        m_rotateBox->AddString(d::Text(id));
    m_rotateBox->SetCurSel(0);
    m_pageTypeBox->AddString(L"page no");
    m_pageTypeBox->AddString(L"page location");
    m_pageTypeBox->SetCurSel(0);
    // Setting the text of this single-line edit sends EN_CHANGE, so OnCommand passes the "1" to
    // TakePageNumberText and the page number member follows.
    m_pageNumberEdit->SetWindowText(L"1");
    m_overlayCheck->SetCheck(1);
}

// Rebuilds the list from the stored presets, or from five built-in layouts without settings, and
// ends it with "Config...". With addCurrent, or when no preset is stored, the current layout gets
// an item of its own unless one already matches. Without it, a current layout outside the presets
// ends up with no selection.
void CVWndViewParam2D::FillLayoutBox(bool addCurrent)
{
    if (!wndviewparam2d::IsWindowControl(m_layoutBox.get()))
        return;
    // Read before the list is emptied and put back after it is refilled, so that the rebuild keeps
    // the item height. GetItemHeight gives -1 on failure, which the later test leaves out.
    const int height = m_layoutBox->GetItemHeight(0);
    m_layoutBox->ResetContent();
    int presets = 0;
    if (CVProperties* settings = wndviewparam2d::PanelSettings2D()) {
        settings->GetProperty(plimsor::kProp2DPresetCount, &presets, nullptr);
        for (int i = 0; i < presets; ++i) {
            int pair[2] = {0, 0};
            settings->GetProperty(plimsor::kProp2DPresetAt, pair, &i);
            m_layoutBox->AddString(CVWnd2DFUTool::LayoutText(pair[0], pair[1]));
        }
    } else {
        for (const wchar_t* item : {L"1 x 1", L"2 x 2", L"3 x 3", L"5 x 5", L"9 x 9"})
            m_layoutBox->AddString(item);
        presets = 5;
    }
    if (addCurrent || presets == 0) {
        bool found = false;
        for (int i = 0; i < m_layoutBox->GetCount() && !found; ++i) {
            CString text;
            m_layoutBox->GetLBText(i, text);
            int rows = 0;
            int cols = 0;
            // Layouts are compared as numbers, not as text, so "2 x 2" and "2 X 2" count as the
            // same item. The parser takes two characters from each end, which fits rows and
            // columns up to 99: "10 X 12" gives 10 and 12.
            CVWnd2DFUTool::ParseLayoutText(text, rows, cols);
            found = rows == m_rows && cols == m_cols;
        }
        if (!found) {
            CString current;
            current.Format(L"%d X %d", m_rows, m_cols);
            m_layoutBox->AddString(current);
        }
    }
    // This must remain the last item: ChooseLayout recognizes it by position and SelectLayoutItem
    // leaves it out of its search.
    m_layoutBox->AddString(L"Config...");
    if (height > 0)
        m_layoutBox->SetItemHeight(0, static_cast<UINT>(height));
    SelectLayoutItem();
}

// Selects the item that matches m_rows and m_cols. The loop stops one short of the end to skip
// "Config...", and without a match the selection is cleared.
void CVWndViewParam2D::SelectLayoutItem()
{
    if (!wndviewparam2d::IsWindowControl(m_layoutBox.get()))
        return;
    for (int i = 0; i + 1 < m_layoutBox->GetCount(); ++i) {
        CString text;
        m_layoutBox->GetLBText(i, text);
        int rows = 0;
        int cols = 0;
        CVWnd2DFUTool::ParseLayoutText(text, rows, cols);
        if (rows == m_rows && cols == m_cols) {
            m_layoutBox->SetCurSel(i);
            return;
        }
    }
    m_layoutBox->SetCurSel(-1);
}

// Changes rows and cols only after OK, so on any other answer the caller's numbers stay as they
// were.
INT_PTR CVWndViewParam2D::RunLayoutDialog(int& rows, int& cols)
{
    CVDlgConfigLayout dialog(nullptr);
    const INT_PTR answer = DOMODAL(&dialog);
    if (answer == IDOK)
        dialog.GetLayout(&rows, &cols);
    return answer;
}

// Takes a layout either from the chosen item or from the configuration dialog, then passes it to
// SetLayout and tells the observer.
void CVWndViewParam2D::ChooseLayout()
{
    const int selected = m_layoutBox->GetCurSel();
    if (selected < 0)
        return;
    if (selected != m_layoutBox->GetCount() - 1) {
        CString text;
        m_layoutBox->GetLBText(selected, text);
        CVWnd2DFUTool::ParseLayoutText(text, m_rows, m_cols);
    } else {
        int rows = m_rows;
        int cols = m_cols;
        if (RunLayoutDialog(rows, cols) == IDOK) {
            // The preset count is read only after the dialog has closed, because OK may have
            // changed the stored presets.
            CVProperties* settings = wndviewparam2d::PanelSettings2D();
            int presets = 0;
            if (settings != nullptr)
                settings->GetProperty(plimsor::kProp2DPresetCount, &presets, nullptr);
            // The dialog has stored its presets; without any the layout stays as it was.
            if (settings == nullptr || presets > 0) {
                m_rows = rows;
                m_cols = cols;
            }
            // With presets stored, the list shows exactly those. Otherwise the current layout is
            // added, so that the list has an item to select.
            FillLayoutBox(settings == nullptr || presets == 0);
        }
        // After a cancelled dialog the box still shows "Config...". This moves the selection back
        // to the layout in force.
        SelectLayoutItem();
    }
    // Runs on every path that got past the empty selection, a cancelled dialog included, and then
    // passes the unchanged layout.
    SetLayout(CSize(m_cols, m_rows));
    if (IVObserver* owner = GetObserver())
        owner->Update(GetSubject(), kLayoutChanged);
}

void CVWndViewParam2D::ShowZoomEdit()
{
    const bool user = wndviewparam2d::IsLastItem(m_magnificationBox.get());
    wndviewparam2d::Show(m_zoomEdit.get(), user);
    wndviewparam2d::Show(m_zoomLabel.get(), user);
    Invalidate();
}

void CVWndViewParam2D::ShowWindowingEdits()
{
    const bool user = wndviewparam2d::IsLastItem(m_windowingBox.get());
    for (CWnd* control :
         std::initializer_list<CWnd*>{m_widthEdit.get(), m_levelEdit.get(), m_widthLabel.get(), m_levelLabel.get()})
        wndviewparam2d::Show(control, user);
    Invalidate();
}

// The page number edit and the page location list share one place in the panel, so one of them is
// hidden whenever the other shows.
void CVWndViewParam2D::ShowPageControls()
{
    wndviewparam2d::Show(m_pageNumberEdit.get(), m_pageType == 0);
    wndviewparam2d::Show(m_pageLocationBox.get(), m_pageType == 1);
}

void CVWndViewParam2D::EnableDisplayBoxes(bool enable)
{
    wndviewparam2d::Enable(m_magnificationBox.get(), enable);
    wndviewparam2d::Enable(m_windowingBox.get(), enable);
}

// Splits the text into a mark, a leading "=", and a number. "=5" gives mark 1 and page 5, a lone
// "=" gives mark 1 and page 1, and "=x" or "x" gives mark 0 and page 1. Zero becomes 1, while a
// negative number is kept here and raised to 1 by WriteElements. Empty text changes nothing, so
// clearing the edit while typing keeps the last page.
void CVWndViewParam2D::TakePageNumberText(const CString& text)
{
    if (text.IsEmpty())
        return;
    const bool mark = text[0] == L'=';
    const CString number = mark ? text.Mid(1) : text;
    m_bPageNumberMark = mark ? 1 : 0;
    if (mark && number.IsEmpty()) {
        m_nPageNumber = 1;
        return;
    }
    int value = 0;
    if (std::swscanf(static_cast<LPCWSTR>(number), L"%d", &value) != 1) {
        m_bPageNumberMark = 0;
        m_nPageNumber = 1;
        return;
    }
    m_nPageNumber = value == 0 ? 1 : value;
}

BOOL CVWndViewParam2D::OnCommand(WPARAM wParam, LPARAM lParam)
{
    namespace d = wndviewparam2d;
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // BN_CLICKED is zero, the same code a menu command carries. Comparing the handle in lParam
    // makes sure the message came from the check box itself.
    const bool fromCheck =
        reinterpret_cast<HWND>(lParam) == (m_autoStateCheck ? m_autoStateCheck->GetSafeHwnd() : nullptr);
    if (code == CBN_SELCHANGE && id == kLayoutBox) {
        ChooseLayout();
    } else if (code == CBN_SELCHANGE && id == kMagnificationBox) {
        ShowZoomEdit();
    } else if (code == CBN_SELCHANGE && id == kWindowingBox) {
        ShowWindowingEdits();
    } else if (code == EN_CHANGE && id == kPageNumberEdit) {
        TakePageNumberText(d::WindowText(m_pageNumberEdit.get()));
    } else if (code == CBN_SELCHANGE && id == kPageTypeBox) {
        // Anything but the second item, no selection included, counts as the page number type.
        m_pageType = m_pageTypeBox->GetCurSel() == 1 ? 1 : 0;
        ShowPageControls();
    } else if (code == CBN_SELCHANGE && id == kPageLocationBox) {
        m_pageLocation = m_pageLocationBox->GetCurSel();
    } else if (id == kAutoStateCheck && fromCheck && code == BN_CLICKED) {
        const bool checked = m_autoStateCheck->GetCheck() != 0;
        if (checked) {
            // Automatic presentation states take over magnification and windowing: both go back to
            // their first item and are locked until the box is unchecked. The edits are updated by
            // hand, as selecting from code sends no notification.
            d::Select(m_magnificationBox.get(), 0);
            d::Select(m_windowingBox.get(), 0);
            ShowZoomEdit();
            ShowWindowingEdits();
        }
        EnableDisplayBoxes(!checked);
    }
    // The base class sees each command as well, including those handled above.
    return CVWndViewParam::OnCommand(wParam, lParam);
}

// Holds only rows and columns. ReadElements has a fallback for each of the other settings, so a
// short element like this one can be read back.
IXMLDOMNodePtr CVWndViewParam2D::CreateDefaultXML()
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"ViewParam_2D", FALSE);
    if (root) {
        AppendChildElement(root, L"rows", m_rows, 0);
        AppendChildElement(root, L"cols", m_cols, 0);
    }
    return root;
}

// Despite its name this hands data out: value points to a node pointer that receives a new default
// document. The result 1 says only that value was given; the node itself may be empty if the
// document could not be created.
int CVWndViewParam2D::SetViewParam(void* value)
{
    if (value == nullptr)
        return 0;
    *static_cast<IXMLDOMNodePtr*>(value) = CreateDefaultXML();
    return 1;
}

// The node is stored before it is read, because ReceiveXML may call BuildPropertyXML, which gets
// its target from GetPropertyXML and not from a parameter.
int CVWndViewParam2D::SetPropertyNode(IXMLDOMNodePtr node)
{
    m_property = node;
    return ReceiveXML(node);
}

// The XML is rebuilt from the controls even when value is null, so a call without an output still
// updates the property node. Returns 0 when no text could be produced.
int CVWndViewParam2D::ApplyViewParam(void* value)
{
    const CString text = BuildPropertyXML();
    if (value != nullptr)
        *static_cast<CString*>(value) = text;
    return text.IsEmpty() ? 0 : 1;
}

void CVWndViewParam2D::ShowDefaults()
{
    namespace d = wndviewparam2d;
    d::Select(m_windowingBox.get(), 0);
    d::SelectText(m_magnificationBox.get(), d::kFitText);
    d::Select(m_filterStrengthBox.get(), 0);
    if (d::IsWindowControl(m_sortBox.get()))
        for (int i = 0; i < m_sortBox->GetCount(); ++i)
            if (static_cast<int>(m_sortBox->GetItemData(i)) == d::kDefaultSort)
                m_sortBox->SetCurSel(i);
    m_pageType = 0;
    m_pageLocation = 0;
    d::Select(m_pageTypeBox.get(), 0);
    d::Select(m_pageLocationBox.get(), 0);
    d::Select(m_rotateBox.get(), 0);
    if (d::IsWindowControl(m_autoStateCheck.get()))
        m_autoStateCheck->SetCheck(0);
    if (d::IsWindowControl(m_overlayCheck.get()))
        m_overlayCheck->SetCheck(1);
    EnableDisplayBoxes(true);
}

// Reads the settings element, or adds one and shows defaults when the node has none. The calls
// after that bring the layout list, the hidden edits and the base class in line, since changes
// made from code raise no list notifications. Returns 0 only for an empty node.
int CVWndViewParam2D::ReceiveXML(IXMLDOMNodePtr node)
{
    if (!node)
        return 0;
    IXMLDOMNodePtr element = SelectSingleNode(node, L"ViewParam_2D");
    if (!element) {
        BuildPropertyXML();
        ShowDefaults();
    } else {
        ReadElements(element);
    }
    FillLayoutBox(true);
    ShowZoomEdit();
    ShowWindowingEdits();
    ShowPageControls();
    SetLayout(CSize(m_cols, m_rows));
    return 1;
}

// Moves the element's values into members and controls. Missing rows or columns keep the present
// layout; the other settings have fixed fallbacks, apart from the monitor layout and the page
// number, which stay as they are.
void CVWndViewParam2D::ReadElements(IXMLDOMNodePtr element)
{
    namespace d = wndviewparam2d;
    m_rows = d::ReadNumber(element, L"rows", m_rows);
    m_cols = d::ReadNumber(element, L"cols", m_cols);
    // Reading can change the document: an element without a monitor layout gets the panel's own
    // one, and the two reads below then find these values.
    if (!SelectSingleNode(element, L"monitor_rows")) {
        AppendChildElement(element, L"monitor_rows", m_monitorRows, 0);
        AppendChildElement(element, L"monitor_cols", m_monitorCols, 0);
    }
    m_monitorRows = d::ReadNumber(element, L"monitor_rows", m_monitorRows);
    m_monitorCols = d::ReadNumber(element, L"monitor_cols", m_monitorCols);
    const int width = d::ReadNumber(element, L"window_width", 0);
    // Width 0, or none, stands for the default window, and the level is then ignored. For any
    // other width the edits get the element's raw text, so "350.5" is shown in full although the
    // test only sees 350.
    if (width == 0) {
        d::SelectText(m_windowingBox.get(), d::kDefaultWindowText);
    } else {
        d::SelectText(m_windowingBox.get(), d::kUserDefinedText);
        if (d::IsWindowControl(m_widthEdit.get()))
            m_widthEdit->SetWindowText(GetChildText(element, L"window_width"));
        if (d::IsWindowControl(m_levelEdit.get()))
            m_levelEdit->SetWindowText(GetChildText(element, L"window_level"));
    }
    // Zero means fit, -1 true size, and any other number is a user-defined zoom whose text goes to
    // the edit. A stored 150 thus selects the last item and shows "150".
    const int zoom = d::ReadNumber(element, L"zoom", 0);
    d::SelectText(m_magnificationBox.get(),
                  zoom == 0 ? d::kFitText : (zoom == -1 ? d::kTrueSizeText : d::kUserDefinedText));
    if (zoom != 0 && zoom != -1 && d::IsWindowControl(m_zoomEdit.get()))
        m_zoomEdit->SetWindowText(GetChildText(element, L"zoom"));
    // Only a stored 5 selects the first item; every other value, a missing one included, selects
    // the second. WriteElements maps the items back to 5 and 1.
    d::Select(m_filterKindBox.get(), d::ReadNumber(element, L"filter_type", 0) == 5 ? 0 : 1);
    d::Select(m_filterStrengthBox.get(), d::ReadNumber(element, L"filter_strength", 0));
    const int sort = d::ReadNumber(element, L"sort_option", d::kDefaultSort);
    // A value that matches no item leaves the selection as it was.
    if (d::IsWindowControl(m_sortBox.get()))
        for (int i = 0; i < m_sortBox->GetCount(); ++i)
            if (static_cast<int>(m_sortBox->GetItemData(i)) == sort)
                m_sortBox->SetCurSel(i);
    m_pageType = d::ReadNumber(element, L"display_page_type", 0) == 1 ? 1 : 0;
    d::Select(m_pageTypeBox.get(), m_pageType);
    m_pageLocation = d::ReadNumber(element, L"display_page_location", 0);
    d::Select(m_pageLocationBox.get(), m_pageLocation);
    CString page;
    if (GetNodeTextByXPath(element, L"page_no", page) && !page.IsEmpty()) {
        // Called directly so that the member is set even when the edit doesn't exist. With the
        // edit present, its EN_CHANGE runs the same parsing again with the same result.
        TakePageNumberText(page);
        if (d::IsWindowControl(m_pageNumberEdit.get()))
            m_pageNumberEdit->SetWindowText(page);
    }
    d::Select(m_rotateBox.get(), d::ReadNumber(element, L"rotate_type", 0));
    const int automatic = d::ReadNumber(element, L"auto_gsps_apply", 0);
    if (d::IsWindowControl(m_autoStateCheck.get()))
        m_autoStateCheck->SetCheck(automatic != 0 ? 1 : 0);
    if (d::IsWindowControl(m_overlayCheck.get()))
        m_overlayCheck->SetCheck(d::ReadNumber(element, L"overlay_onoff", 1) != 0 ? 1 : 0);
    // SetCheck sends no click, so the lock on the two boxes has to be applied here as well.
    EnableDisplayBoxes(automatic == 0);
}

int CVWndViewParam2D::SelectedSortValue() const
{
    if (!wndviewparam2d::IsWindowControl(m_sortBox.get()) || m_sortBox->GetCurSel() < 0)
        return wndviewparam2d::kDefaultSort;
    return static_cast<int>(m_sortBox->GetItemData(m_sortBox->GetCurSel()));
}

// Gives the stored form of the magnification: the edit's text for "User Defined", -1 for "True
// size", and 0 for any other text or no selection.
CString CVWndViewParam2D::ZoomText() const
{
    const CString selected = wndviewparam2d::SelectedText(m_magnificationBox.get());
    if (selected == L"User Defined")
        return wndviewparam2d::WindowText(m_zoomEdit.get());
    return selected == L"True size" ? CString(L"-1") : CString(L"0");
}

// Adds one child per setting and expects an empty element, as it appends without looking for
// existing children. A box with no selection returns -1, which is stored as 0 for filter strength
// and rotation.
void CVWndViewParam2D::WriteElements(IXMLDOMNodePtr element)
{
    namespace d = wndviewparam2d;
    const bool userWindow = d::SelectedText(m_windowingBox.get()) == L"User Defined";
    // The page number counts only for the page number type; for a page location, 1 is stored. The
    // mark is written in either case, so page 5 with the mark becomes "=5", the form
    // TakePageNumberText reads.
    const int page = m_pageType == 0 ? (m_nPageNumber < 1 ? 1 : m_nPageNumber) : 1;
    CString pageText;
    pageText.Format(m_bPageNumberMark != 0 ? L"=%d" : L"%d", page);
    const int strength = d::IsWindowControl(m_filterStrengthBox.get()) ? m_filterStrengthBox->GetCurSel() : 0;
    const int rotate = d::IsWindowControl(m_rotateBox.get()) ? m_rotateBox->GetCurSel() : 0;
    const int filterFirst = d::IsWindowControl(m_filterKindBox.get()) && m_filterKindBox->GetCurSel() == 0;
    AppendChildElement(element, L"rows", m_rows, 0);
    AppendChildElement(element, L"cols", m_cols, 0);
    AppendChildElement(element, L"monitor_rows", m_monitorRows, 0);
    AppendChildElement(element, L"monitor_cols", m_monitorCols, 0);
    AppendChildElement(element, L"window_width", userWindow ? d::WindowText(m_widthEdit.get()) : CString(L"0"), 0);
    AppendChildElement(element, L"window_level", userWindow ? d::WindowText(m_levelEdit.get()) : CString(L"0"), 0);
    AppendChildElement(element, L"zoom", ZoomText(), 0);
    AppendChildElement(element, L"filter_type", filterFirst ? 5 : 1, 0);
    AppendChildElement(element, L"filter_strength", strength < 0 ? 0 : strength, 0);
    AppendChildElement(element, L"sort_option", SelectedSortValue(), 0);
    AppendChildElement(element, L"display_page_type", m_pageType, 0);
    AppendChildElement(element, L"display_page_location", m_pageLocation, 0);
    AppendChildElement(element, L"page_no", pageText, 0);
    AppendChildElement(element, L"rotate_type", rotate < 0 ? 0 : rotate, 0);
    AppendChildElement(element, L"auto_gsps_apply",
                       d::IsWindowControl(m_autoStateCheck.get()) ? m_autoStateCheck->GetCheck() : 0, 0);
    AppendChildElement(element, L"overlay_onoff",
                       d::IsWindowControl(m_overlayCheck.get()) ? m_overlayCheck->GetCheck() : 1, 0);
}

CString CVWndViewParam2D::BuildPropertyXML()
{
    IXMLDOMNodePtr property = GetPropertyXML();
    if (!property)
        return CString();
    // All children of the property node are removed first, so repeated calls leave a single
    // settings element instead of piling them up. Anything else stored under the node goes too.
    RemoveChildElements(property);
    IXMLDOMNodePtr element = AppendChildElement(property, L"ViewParam_2D", CString(), 0);
    if (element)
        WriteElements(element);
    IXMLDOMDocumentPtr document = GetOwnerDocument(property);
    // The text is that of the whole owner document, not just of the new element.
    return document ? document->Getxml() : CString();
}

// Flag 1 forces the page number type and locks the type list. Any other flag only unlocks it: a
// page location type that was switched off earlier does not come back.
int CVWndViewParam2D::RestrictPageType(int flag)
{
    if (flag == 1) {
        if (m_pageType == 1) {
            m_pageType = 0;
            wndviewparam2d::Select(m_pageTypeBox.get(), 0);
            ShowPageControls();
        }
        wndviewparam2d::Enable(m_pageTypeBox.get(), false);
    } else {
        wndviewparam2d::Enable(m_pageTypeBox.get(), true);
    }
    return 1;
}

void CVWndViewParam2D::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A minimized window reports a width of zero, for which there is nothing to arrange.
    if (cx > 0)
        ArrangeControls(cx);
}

// Lays the controls out in three columns from the top down, with y moving on by each row's height
// plus a gap of 2. Only the width decides the columns; heights follow the scale.
void CVWndViewParam2D::ArrangeControls(int width)
{
    namespace d = wndviewparam2d;
    // Width 334 gives columns of 100 at 0, 101 and 202, ending at 302: of the 34 pixels taken off,
    // two are the gaps and 32 stay free on the right.
    const int column = (width - 34) / 3;
    const int x[3] = {0, column + 1, 2 * column + 2};
    const int label = static_cast<int>(18 * m_scale);
    // A combo's window is its closed box, its list drops in a window of its own: placed taller,
    // a box would cover the labels under it.
    const int box = static_cast<int>(25 * m_scale);
    for (CEXComboBox* combo :
         {m_layoutBox.get(), m_magnificationBox.get(), m_windowingBox.get(), m_filterKindBox.get(),
          m_filterStrengthBox.get(), m_sortBox.get(), m_pageLocationBox.get(), m_rotateBox.get(), m_pageTypeBox.get()})
        if (d::IsWindowControl(combo)) {
            // Index -1 sets the height of the closed box and 0 that of the list's items. At scale
            // 1 both are 18 inside a box of 25.
            combo->SetItemHeight(-1, static_cast<UINT>(box - 7));
            combo->SetItemHeight(0, static_cast<UINT>(box - 7));
        }
    int y = 0;
    d::Place(m_layoutLabel.get(), x[0], y, column, label);
    d::Place(m_magnificationLabel.get(), x[1], y, column, label);
    d::Place(m_zoomLabel.get(), x[2], y, column, label);
    y += label + 2;
    d::Place(m_layoutBox.get(), x[0], y, column, box);
    d::Place(m_magnificationBox.get(), x[1], y, column, box);
    d::Place(m_zoomEdit.get(), x[2], y, column, box);
    y += box + 2;
    d::Place(m_windowingLabel.get(), x[0], y, column, label);
    d::Place(m_widthLabel.get(), x[1], y, column, label);
    d::Place(m_levelLabel.get(), x[2], y, column, label);
    y += label + 2;
    d::Place(m_windowingBox.get(), x[0], y, column, box);
    d::Place(m_widthEdit.get(), x[1], y, column, box);
    d::Place(m_levelEdit.get(), x[2], y, column, box);
    y += box + 2;
    d::Place(m_filterLabel.get(), x[0], y, column, label);
    d::Place(m_pageTypeBox.get(), x[2], y, column, box);
    y += label + 2;
    // The filter's two lists share the first two columns: the strength's longest item ("Apply
    // Presentation State") takes what the kind's shorter ones leave.
    const int pair = 2 * column + 1;
    const int kindNeeds = d::IsWindowControl(m_filterKindBox.get()) ? m_filterKindBox->GetFittingWidth() : 0;
    const int strengthNeeds =
        d::IsWindowControl(m_filterStrengthBox.get()) ? m_filterStrengthBox->GetFittingWidth() : 0;
    // The strength list gets the width it needs as far as the kind list can spare it, but never
    // less than a column. With columns of 100, pair is 201; if the kind needs 60 and the strength
    // 150, the strength gets 140 and the kind 60. If both are short, each gets 100.
    const int strength = std::max(column, std::min(strengthNeeds, pair - 1 - kindNeeds));
    d::Place(m_filterKindBox.get(), x[0], y, pair - 1 - strength, box);
    d::Place(m_filterStrengthBox.get(), x[0] + pair - strength, y, strength, box);
    // The page type box above stands in a label row but is as high as a box, so this control moves
    // down by the difference. At scale 1 the type box spans 94 to 119 and this one starts at 121.
    d::Place(m_pageNumberEdit.get(), x[2], y + box - label, column, box);
    d::Place(m_pageLocationBox.get(), x[2], y + box - label, column, box);
    // Adds the same difference once more, so that the next row clears the lowered page control: at
    // scale 1 that ends at 146 and the labels start at 148.
    y += box + 2 + box - label;
    d::Place(m_sortLabel.get(), x[0], y, column, label);
    d::Place(m_rotateLabel.get(), x[2], y, column, label);
    y += label + 2;
    d::Place(m_sortBox.get(), x[0], y, 2 * column + 1, box);
    d::Place(m_rotateBox.get(), x[2], y, column, box);
    y += box + 2;
    // The presentation state's check box takes its whole caption ("Apply presentation state"
    // is wider than a column at 100 %), the overlays' one follows it.
    int autoState = column;
    if (d::IsWindowControl(m_autoStateCheck.get()))
        autoState = std::clamp(m_autoStateCheck->GetWidthWithoutText() + m_autoStateCheck->GetTextWidth() + 4, column,
                               2 * column);
    d::Place(m_autoStateCheck.get(), x[0], y, autoState, box);
    d::Place(m_overlayCheck.get(), x[0] + autoState + 1, y, column, box);
}
