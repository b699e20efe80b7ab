/*
 * Lets the user choose, edit and mask a colour palette and shows the result in a view at once. The
 * palettes are loaded from the user profile, or from the built-in set, into m_list, whose order
 * the combo box mirrors. Nearly every action ends in PaletteUpdate, which rebuilds m_working from
 * the selected palette, applies the mask and hands it to the view. Palette changes set m_changed
 * and go back to the profile only on OK. Mouse moves near the painted bar drag the two mask
 * limits.
 */
#include "api/render2d/VDlgPseudoColor.h"

#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXResMngr.h"
#include "api/dialogs/DialogScaling.h"
#include "api/dialogs/VDlgEditPalette.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/XmlBinary.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/VView.h"
#include "ui/ColorDialog.h"
#include "ui/PaintDC.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

#include <algorithm>

namespace vdlgpseudocolor {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kComboTheme = 902000122;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kUnitTheme = 912000022;
constexpr UINT kColourButtonTheme = 901000500;
constexpr UINT kReadProfile = 1514;
constexpr UINT kStoreProfile = 1513;
// The template creates the unit labels with these ids and ThemeControls finds them again by the
// same ids, in the order points, area, percent.
constexpr int kUnitIds[] = {30063, 30065, 30069};

// The user-profile request of the palette list; with bytes, the value carries them.
IXMLDOMNodePtr ProfileRequest(std::vector<BYTE>* bytes)
{
    // A document or request node that cannot be created gives a null node, which SendProfile
    // recognises and does not send.
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", FALSE);
    if (!root)
        return root;
    IXMLDOMNodePtr request =
        AppendChildElement(root, L"request", L"", 4, L"object", L"USER", L"action", L"USER_PROFILE");
    if (!request)
        return IXMLDOMNodePtr();
    AppendChildElement(request, L"section", L"VIEWER", 0);
    AppendChildElement(request, L"entry", L"2D_PSEUDO_COLOR", 0);
    IXMLDOMNodePtr value = AppendChildElement(request, L"value", L"", 0);
    // Reading sends an empty component; storing puts the palette bytes in the same place.
    if (bytes == nullptr)
        AppendChildElement(value, L"component", L"", 0);
    else
        AppendChildElementBinary(value, L"component", bytes->data(), static_cast<int>(bytes->size()), 0);
    return root;
}

// Sends a profile message to the study list; the answer document (empty when none came).
IXMLDOMNodePtr SendProfile(UINT message, IXMLDOMNodePtr request)
{
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    ModuleMessageRecord record;
    record.originator = settings != nullptr ? settings->GetProfileOwner() : nullptr;
    record.first = request;
    // The answer document exists before the message is sent. If there is no study list or no
    // request, it is returned without a component, which LoadPalette treats like a profile that
    // holds nothing.
    record.second = CreateXMLDocument(L"answer", FALSE);
    if (studyList != nullptr && request)
        studyList->Send(message, nullptr, &record);
    return record.second;
}

} // namespace vdlgpseudocolor

CVDlgPseudoColor::CVDlgPseudoColor(CVView* view, const CString& paletteName, CWnd* parent)
    : m_template(MakeTemplate()), m_view(view), m_currentName(paletteName)
{
    // The view pointer is only borrowed and has to stay valid while the dialog is open; null is
    // allowed and leaves just the dialog's own display. The palette name is what the first
    // UpdatePaletteCombo(-1) searches for.
    InitModalIndirect(&m_template, parent);
}

CVDlgPseudoColor::~CVDlgPseudoColor() = default;

CDialogTemplate CVDlgPseudoColor::MakeTemplate()
{
    CDialogTemplate d(L"Pseudo Color", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 250, 200);
    d.EditText(kUpperField, 8, 6, 30, 12, ES_READONLY | ES_CENTER)
        .EditText(kLowerField, 8, 182, 30, 12, ES_READONLY | ES_CENTER)
        .GroupBox(L"Palette", kPaletteGroup, 70, 4, 174, 50)
        .ComboBox(kPaletteList, 78, 16, 158, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .PushButton(L"Add", kAdd, 78, 34, 48, 14)
        .PushButton(L"Edit", kEdit, 133, 34, 48, 14)
        .PushButton(L"Delete", kDelete, 188, 34, 48, 14)
        .GroupBox(L"Mask", kMaskGroup, 70, 58, 174, 40)
        .AutoRadioButton(L"None", kNone, 78, 72, 40, 10, WS_GROUP)
        .AutoRadioButton(L"Inside", kInside, 120, 72, 40, 10)
        .AutoRadioButton(L"Outside", kOutside, 162, 72, 44, 10)
        .PushButton(L"", kMaskColour, 212, 70, 24, 14)
        .GroupBox(L"Analysis", kAnalysisGroup, 70, 102, 174, 58)
        .EditText(kCountField, 78, 114, 110, 12, ES_READONLY | ES_RIGHT)
        .LText(L"pts", vdlgpseudocolor::kUnitIds[0], 192, 116, 40, 8)
        .EditText(kAreaField, 78, 128, 110, 12, ES_READONLY | ES_RIGHT)
        .LText(L"mm^2", vdlgpseudocolor::kUnitIds[1], 192, 130, 40, 8)
        .EditText(kShareField, 78, 142, 110, 12, ES_READONLY | ES_RIGHT)
        .LText(L"%", vdlgpseudocolor::kUnitIds[2], 192, 144, 40, 8)
        .PushButton(L"Calculate", kCalculate, 70, 164, 60, 14)
        .PushButton(L"Remove pseudo color", kRemove, 134, 164, 110, 14)
        .DefPushButton(L"OK", IDOK, 134, 182, 52, 14)
        .PushButton(L"Cancel", IDCANCEL, 192, 182, 52, 14);
    return d;
}

void CVDlgPseudoColor::ThemeControls()
{
    namespace p = vdlgpseudocolor;
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    // Gives null when there is no resource manager, so the controls below are attached in either
    // case.
    auto theme = [&](UINT id) { return resources != nullptr ? resources->GetTheme(id) : nullptr; };
    if (resources != nullptr)
        SetTheme(theme(p::kDialogTheme));
    // With no theme, or a theme of another type, the cast gives null and m_barBackground keeps its
    // value.
    if (auto* dialogTheme = dynamic_cast<CEXDialogTheme*>(GetTheme()))
        m_barBackground = dialogTheme->m_crBk;
    const UINT buttons[] = {kAdd, kEdit, kDelete, kNone, kInside, kOutside, kCalculate, kRemove};
    for (int i = 0; i < 8; ++i) {
        m_buttons[i].SubclassDlgItem(buttons[i], this);
        m_buttons[i].SetTheme(theme(p::kButtonTheme));
    }
    const UINT groups[] = {4001, 4002, 4003};
    for (int i = 0; i < 3; ++i) {
        m_groups[i].SubclassDlgItem(groups[i], this);
        m_groups[i].SetTheme(theme(p::kButtonTheme));
    }
    m_colourButton.SubclassDlgItem(kMaskColour, this);
    m_colourButton.SetTheme(theme(p::kColourButtonTheme));
    m_colourButton.SetBkColor(m_maskColour, FALSE);
    m_combo.SubclassDlgItem(kPaletteList, this);
    m_combo.SetTheme(theme(p::kComboTheme));
    // The box itself is one line high; its drop list takes the rest.
    const UINT itemHeight = static_cast<UINT>(6.0f + 10.0f * GetResRatio(rect.CenterPoint()));
    // Index -1 sets the height of the closed box and index 0 that of the list rows. A ratio of 1
    // gives 16 pixels, a ratio of 2 gives 26.
    m_combo.SetItemHeight(-1, itemHeight);
    m_combo.SetItemHeight(0, itemHeight);
    const UINT fields[] = {kUpperField, kLowerField, kCountField, kAreaField, kShareField};
    for (int i = 0; i < 5; ++i) {
        m_fields[i].SubclassDlgItem(fields[i], this);
        m_fields[i].SetTheme(theme(p::kEditTheme));
    }
    for (int i = 0; i < 3; ++i) {
        m_units[i].SubclassDlgItem(static_cast<UINT>(p::kUnitIds[i]), this);
        m_units[i].SetTheme(theme(p::kUnitTheme));
    }
}

BOOL CVDlgPseudoColor::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    SetWindowText(CVAPIMLSupport::GetString(95));
    // Attaches m_combo, without which UpdatePaletteCombo returns at once; the list in turn must be
    // loaded before the combo is filled from it.
    ThemeControls();
    LoadPalette();
    m_changed = false;
    UpdatePaletteCombo(-1);
    // The view therefore takes on the selected palette as soon as the dialog opens, before the
    // user does anything.
    PaletteUpdate();
    CheckRadioButton(kNone, kOutside, kNone);
    // Calculate counts between the mask limits, so it stays disabled until OnMaskRadio sees a mask
    // mode.
    if (CWnd* calculate = GetDlgItem(kCalculate))
        calculate->EnableWindow(FALSE);
    // Scaling moves the number fields from which PlaceBar takes its position, and PlaceBar may
    // enlarge the window, so centring has to come last.
    dialogscaling::ScaleByDisplayRatio(*this);
    PlaceBar();
    CenterWindow();
    return TRUE;
}

// The bar: 30r wide, 40r from the window's left edge, 256r high between the number fields.
void CVDlgPseudoColor::PlaceBar()
{
    CRect window;
    GetWindowRect(&window);
    // At least 1, so that each of the 256 palette entries gets one or more pixel rows.
    const float r = std::max(1.0f, GetResRatio(window.CenterPoint()));
    CWnd* upper = GetDlgItem(kUpperField);
    CWnd* lower = GetDlgItem(kLowerField);
    if (upper == nullptr || lower == nullptr)
        return;
    CRect upperRect, lowerRect;
    upper->GetWindowRect(&upperRect);
    lower->GetWindowRect(&lowerRect);
    ScreenToClient(&upperRect);
    ScreenToClient(&lowerRect);
    // The window's left edge in client coordinates, which is negative by the width of the border.
    // With a border of 8 pixels and r = 1 the bar starts at -8 + 40 = 32.
    CPoint origin(window.left, 0);
    ScreenToClient(&origin);
    const int left = origin.x + static_cast<int>(40 * r);
    const int top = upperRect.bottom + 4;
    m_bar = CRect(left, top, left + static_cast<int>(30 * r), top + static_cast<int>(256 * r));
    // The fields are centred over and under the bar; the lower one moves below it.
    const int width = upperRect.Width();
    upper->MoveWindow(m_bar.CenterPoint().x - width / 2, upperRect.top, width, upperRect.Height(), FALSE);
    lower->MoveWindow(m_bar.CenterPoint().x - width / 2, m_bar.bottom + 4, width, lowerRect.Height(), FALSE);
    CRect client;
    GetClientRect(&client);
    // Room for a gap of 4, the lower field and another gap of 4. If the client area is 300 high
    // and 310 is needed, the window grows by 10.
    const int need = m_bar.bottom + 8 + lowerRect.Height();
    if (client.Height() < need)
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + need - client.Height(),
                     SWP_NOMOVE | SWP_NOZORDER);
}

int CVDlgPseudoColor::LoadPalette()
{
    namespace p = vdlgpseudocolor;
    const IXMLDOMNodePtr answer = p::SendProfile(p::kReadProfile, p::ProfileRequest(nullptr));
    const IXMLDOMNodePtr component = answer ? SelectSingleNode(answer, L"//component") : IXMLDOMNodePtr();
    std::vector<std::unique_ptr<CVPaletteObject>> palettes;
    // A component without text counts as no stored palettes and leads to the built-in ones below.
    if (component && !GetNodeText(component).IsEmpty()) {
        unsigned char* bytes = nullptr;
        int length = 0;
        GetNodeBinaryValue(component, &bytes, &length);
        palettes = CVPaletteList::ReadStream(bytes, static_cast<size_t>(std::max(length, 0)));
        // The buffer filled in by GetNodeBinaryValue belongs to this method, so it is released
        // here once ReadStream is done with it. If none was allocated, the pointer is still null
        // and delete[] does nothing.
        delete[] bytes;
    }
    // Nothing usable in the profile (no answer, a count of 0, nothing that fits): the library's.
    if (palettes.empty())
        palettes = CVPaletteList::ReadBuiltIn();
    m_list.Replace(std::move(palettes));
    return m_list.GetCount();
}

int CVDlgPseudoColor::SavePalette()
{
    namespace p = vdlgpseudocolor;
    // Borrowed pointers into m_list, used only until WriteStream returns.
    std::vector<const CVPaletteObject*> palettes;
    for (const auto& palette : m_list.Palettes())
        palettes.push_back(palette.get());
    std::vector<BYTE> bytes;
    // When the stream cannot be written nothing is sent, so the stored profile stays as it is.
    if (!CVPaletteList::WriteStream(palettes, bytes))
        return 0;
    p::SendProfile(p::kStoreProfile, p::ProfileRequest(&bytes));
    return 1;
}

void CVDlgPseudoColor::UpdatePaletteCombo(int index)
{
    if (m_combo.GetSafeHwnd() == nullptr)
        return;
    // The combo is refilled in list order, and the template sets no CBS_SORT, so a combo index is
    // also an index into m_list. PaletteUpdate, OnEdit and OnDelete depend on that.
    m_combo.ResetContent();
    int selected = 0;
    for (int i = 0; i < m_list.GetCount(); ++i) {
        const CString& title = m_list.GetAt(i)->GetTitle();
        m_combo.AddString(title);
        // A negative index means selecting by name: with titles A, B, C and the current name C,
        // entry 2 is selected. A name that is not found leaves entry 0.
        if (index < 0 && title == m_currentName && selected == 0)
            selected = i;
    }
    if (index >= 0)
        selected = index;
    // Caps an index past the end at the last entry. SetCurSel sends no CBN_SELCHANGE, so callers
    // run PaletteUpdate themselves afterwards.
    if (m_list.GetCount() > 0)
        m_combo.SetCurSel(std::min(selected, m_list.GetCount() - 1));
}

void CVDlgPseudoColor::PaletteUpdate()
{
    const int index = m_combo.GetSafeHwnd() != nullptr ? m_combo.GetCurSel() : -1;
    if (CVPaletteObject* palette = m_list.GetAt(index)) {
        // Starts again from the listed palette each time, because the mask is then written into
        // m_working. Without the fresh copy, the colours of earlier limits would remain while a
        // limit is dragged. The palette in the list stays unmasked.
        std::copy(palette->GetPalette(), palette->GetPalette() + CVPaletteObject::kEntries, m_working.begin());
        m_currentName = palette->GetTitle();
    }
    CVPaletteList::ApplyMask(m_working.data(), m_maskMode, m_lower, m_upper, m_maskColour);
    InvalidateRect(&m_bar, FALSE);
    if (m_view != nullptr && m_list.GetCount() > 0)
        m_view->ChangePalette(m_working.data(), m_currentName);
    RefreshFields();
}

void CVDlgPseudoColor::RefreshFields()
{
    CString text;
    // Without a mask the fields show the full range 0 to 255, while m_lower and m_upper keep their
    // values for the next time a mask is switched on.
    text.Format(L"%d", m_maskMode != 0 ? m_upper : 255);
    SetDlgItemText(kUpperField, text);
    text.Format(L"%d", m_maskMode != 0 ? m_lower : 0);
    SetDlgItemText(kLowerField, text);
}

void CVDlgPseudoColor::OnAdd()
{
    std::array<RGBQUAD, CVPaletteObject::kEntries> copy = m_working;
    CVDlgEditPalette editor(this, true, GetNewPaletteName(m_currentName), copy.data());
    if (DOMODAL(&editor) != IDOK)
        return;
    // A typed name that is listed already is made unique, so that titles keep naming one palette.
    m_currentName = GetNewPaletteName(editor.GetPaletteName());
    // The call stands to the left of the || so that it always runs. With m_changed first, a second
    // change would be skipped by short-circuit evaluation.
    m_changed = SavePaletteChangeToList(1, m_currentName, copy.data()) != 0 || m_changed;
    // Selects by name, so the new palette becomes the current one wherever it stands in the list.
    UpdatePaletteCombo(-1);
    PaletteUpdate();
}

void CVDlgPseudoColor::OnEdit()
{
    CVPaletteObject* palette = m_list.GetAt(m_combo.GetCurSel());
    if (palette == nullptr)
        return;
    // The editor works on a copy, so cancelling leaves the listed palette alone. The copy comes
    // from the list and not from m_working, which may contain mask colours.
    std::array<RGBQUAD, CVPaletteObject::kEntries> copy{};
    std::copy(palette->GetPalette(), palette->GetPalette() + CVPaletteObject::kEntries, copy.begin());
    CVDlgEditPalette editor(this, false, m_currentName, copy.data());
    if (DOMODAL(&editor) != IDOK)
        return;
    m_changed = SavePaletteChangeToList(0, m_currentName, copy.data()) != 0 || m_changed;
    PaletteUpdate();
}

void CVDlgPseudoColor::OnDelete()
{
    const int index = m_combo.GetCurSel();
    const int count = m_list.GetCount();
    // The last remaining palette cannot be deleted, so the combo always keeps something to select.
    if (index < 0 || count <= 1)
        return;
    // The selection stays at the same index, which then holds the following palette; only when the
    // last one goes does it step back. Of 5 palettes, deleting index 1 selects 1 and deleting
    // index 4 selects 3.
    const int next = index == count - 1 ? index - 1 : index;
    // Null entries in place of colours ask for removal. m_currentName is the selected title, since
    // PaletteUpdate sets it after each change of selection.
    if (SavePaletteChangeToList(0, m_currentName, nullptr) == 0)
        return;
    m_changed = true;
    // An explicit index is needed, because m_currentName still names the deleted palette until
    // PaletteUpdate runs.
    UpdatePaletteCombo(next);
    PaletteUpdate();
}

void CVDlgPseudoColor::OnMaskRadio()
{
    // Mode 1 is inside, 2 outside and 0 no mask; the other methods only distinguish 0 from the
    // rest.
    m_maskMode = IsDlgButtonChecked(kInside) ? 1 : IsDlgButtonChecked(kOutside) ? 2 : 0;
    PaletteUpdate();
    if (CWnd* calculate = GetDlgItem(kCalculate))
        calculate->EnableWindow(m_maskMode != 0);
    InvalidateRect(&m_bar, FALSE);
}

void CVDlgPseudoColor::OnMaskColour()
{
    CColorDialog dialog(m_maskColour, CC_ANYCOLOR | CC_RGBINIT, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_maskColour = dialog.GetColor();
    m_colourButton.SetBkColor(m_maskColour, TRUE);
    PaletteUpdate();
}

void CVDlgPseudoColor::OnCalculate()
{
    if (m_view == nullptr)
        return;
    int count = 0, width = 0, height = 0;
    double spacingX = 0, spacingY = 0;
    // If the view returns 0, the three result fields keep their previous text.
    if (m_view->GetAreaCalculationFromPseudo(&count, &width, &height, &spacingX, &spacingY, m_lower, m_upper,
                                             m_maskMode) == 0)
        return;
    CString text;
    text.Format(L"%d", count);
    SetDlgItemText(kCountField, text);
    // Multiplied as doubles so that large pictures cannot overflow an int; an empty picture gives
    // a share of 0. For 5000 points in 512 x 512 with a spacing of 0.5 the fields show 5000, 1.91
    // and 1250.00.
    const double pixels = static_cast<double>(width) * height;
    text.Format(L"%.2f", pixels > 0 ? count * 100.0 / pixels : 0.0);
    SetDlgItemText(kShareField, text);
    text.Format(L"%.2f", count * spacingX * spacingY);
    SetDlgItemText(kAreaField, text);
}

void CVDlgPseudoColor::OnOK()
{
    // Saving has to happen before the window is destroyed, because WM_DESTROY empties m_list.
    if (m_changed)
        SavePalette();
    EndDialog(IDOK);
}

BOOL CVDlgPseudoColor::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id) {
    case kPaletteList:
        // Other combo notifications, such as opening the list, are accepted without any effect.
        if (code == CBN_SELCHANGE)
            PaletteUpdate();
        return TRUE;
    case kAdd:
        OnAdd();
        return TRUE;
    case kEdit:
        OnEdit();
        return TRUE;
    case kDelete:
        OnDelete();
        return TRUE;
    case kNone:
    case kInside:
    case kOutside:
        if (code == BN_CLICKED)
            OnMaskRadio();
        return TRUE;
    case kMaskColour:
        OnMaskColour();
        return TRUE;
    case kCalculate:
        OnCalculate();
        return TRUE;
    case kRemove:
        if (m_view != nullptr)
            m_view->RemovePalette();
        return TRUE;
    default:
        break;
    }
    return CEXDialog::OnCommand(wParam, lParam);
}

int CVDlgPseudoColor::StripeHeight() const
{
    // Never 0, so ValueAt can divide by it even before PlaceBar has set the bar. A bar 512 high
    // has stripes of 2.
    return std::max(1, m_bar.Height() / 256);
}

int CVDlgPseudoColor::LimitY(int value) const
{
    // Entry 255 is the top stripe; a limit's line runs through the middle of its stripe.
    const int stripe = StripeHeight();
    // With the top at 30 and stripes of 2, value 255 lies at 31 and value 0 at 30 + 510 + 1 = 541.
    return m_bar.top + (255 - value) * stripe + stripe / 2;
}

int CVDlgPseudoColor::ValueAt(int y) const
{
    // The reverse of LimitY: y = 541 gives 255 - 511 / 2 = 0. Positions above or below the bar are
    // held at 255 and 0, so a drag may run past the ends.
    return std::clamp(255 - (y - m_bar.top) / StripeHeight(), 0, 255);
}

void CVDlgPseudoColor::OnMouseMove(UINT flags, CPoint point)
{
    // While the button is up, each move decides afresh which limit is under the mouse; pressing
    // the button then drags the one chosen last. Without a mask there are no lines to take hold
    // of.
    if ((flags & MK_LBUTTON) == 0) {
        m_drag = kNoDrag;
        if (m_maskMode == 0 || point.x < m_bar.left - 10 || point.x > m_bar.right + 10)
            return;
        // A line can be caught from 2 pixels away. The lower limit is tested first and wins where
        // both lines coincide.
        if (std::abs(point.y - LimitY(m_lower)) <= 2)
            m_drag = kDragLower;
        else if (std::abs(point.y - LimitY(m_upper)) <= 2)
            m_drag = kDragUpper;
        if (m_drag != kNoDrag)
            ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
        return;
    }
    if (m_drag == kNoDrag)
        return;
    const int value = ValueAt(point.y);
    // The dragged limit pushes the other one along, which keeps m_lower <= m_upper. With limits
    // 100 and 150, dragging the lower to 170 sets both to 170.
    if (m_drag == kDragLower) {
        m_lower = value;
        m_upper = std::max(m_upper, m_lower);
    } else {
        m_upper = value;
        m_lower = std::min(m_lower, m_upper);
    }
    // Runs on each move of a drag, so the view follows the limit immediately.
    PaletteUpdate();
}

void CVDlgPseudoColor::OnLButtonDown(CPoint)
{
    // The limit was already chosen by the last move with the button up; only the cursor is set
    // again here.
    if (m_drag != kNoDrag)
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
}

void CVDlgPseudoColor::DrawDialog(CPaintDC* dc)
{
    CEXDialog::DrawDialog(dc);
    // Painted after the base class so that the bar lies on top of the dialog background.
    if (dc != nullptr)
        PaintBar(*dc);
}

void CVDlgPseudoColor::PaintBar(CDC& dc)
{
    // Nothing can be drawn until PlaceBar has given the bar its size.
    if (m_bar.IsRectEmpty())
        return;
    CRect around = m_bar;
    // The limit lines extend 10 pixels past the bar and their 5-pixel pen adds about 2 more, which
    // the 12 covers.
    around.InflateRect(12, 4);
    dc.FillSolidRect(&around, m_barBackground);
    const int stripe = StripeHeight();
    for (int v = 0; v < 256; ++v) {
        const RGBQUAD& e = m_working[static_cast<size_t>(v)];
        // Entry 255 fills the top band and entry 0 the lowest, the same direction that LimitY and
        // ValueAt use.
        const CRect band(m_bar.left, m_bar.top + (255 - v) * stripe, m_bar.right, m_bar.top + (256 - v) * stripe);
        dc.FillSolidRect(&band, RGB(e.rgbRed, e.rgbGreen, e.rgbBlue));
    }
    if (m_maskMode == 0)
        return;
    CPen outer(PS_SOLID, 5, RGB(50, 50, 50));
    CPen inner(PS_SOLID, 3, RGB(255, 255, 255));
    for (const int value : {m_lower, m_upper}) {
        const int y = LimitY(value);
        // The wide dark pen goes first and the narrower white one over it, leaving a dark rim that
        // keeps the line visible on any colour.
        for (CPen* pen : {&outer, &inner}) {
            CPen* old = dc.SelectObject(pen);
            dc.MoveTo(m_bar.left - 10, y);
            dc.LineTo(m_bar.right + 10, y);
            // The old pen is put back before outer and inner go out of scope, since a GDI pen must
            // not be deleted while it is selected.
            dc.SelectObject(old);
        }
    }
}

LRESULT CVDlgPseudoColor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The casts to short keep the sign, as mouse coordinates can be negative. The point has a
    // meaning only for the mouse messages below.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message) {
    case WM_PAINT:
        // With a theme the message goes to the base class instead, and DrawDialog adds the bar.
        if (GetTheme() == nullptr) {
            CPaintDC dc(this);
            PaintBar(dc);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // Reports the background as erased without erasing it, which avoids flicker while the bar
        // is repainted during a drag.
        return TRUE;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), point);
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown(point);
        break;
    case WM_DESTROY:
        // Empties the palette list; m_working is a separate array and is not affected.
        m_list.RemovePalette();
        break;
    default:
        break;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
