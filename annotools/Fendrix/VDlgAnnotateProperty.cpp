/*
 * The dialog edits the line, font, fill and text box properties of one target: an annotation
 * manager, a spine label or a volume measurement. Opening it themes the controls, reads the target
 * into m_form and shows the result. Each user action then takes one path, from OnCommand to a
 * handler that changes m_form and on to ShowForm, which redraws the controls from it. The target
 * is written only by Apply, which the Apply and OK buttons call; Cancel drops changes not yet
 * applied. The circle diameter is the exception to this path, as it stays in its edit field until
 * Apply reads it.
 */
#include "Fendrix/VDlgAnnotateProperty.h"

#include "Fendrix/AnnotateDialogLook.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "Fendrix/VUISpineLabel.h"
#include "Fendrix/VUIVolumeMeasure.h"
#include "ui/ColorDialog.h"
#include "ui/ComboBox.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

#include <cstdlib>
#include <string>

namespace vdlgannotateproperty {

using Form = CVAnnotatePropertyForm;

// The labels here are only themed; no handler reacts to them.
constexpr int kStatics[] = {30002, 30003, 30001, 1054, 1043, 1035, 1042, 1063, 1062, 1088};
// This list drives the theming, the refresh in ShowForm and the click handling in OnCommand, so a
// new three-state box must be added here and to the form's CheckState and Click.
constexpr int kChecks[] = {Form::kFillTransparency, Form::kBold, Form::kItalic, Form::kDisplay, Form::kBoxTransparency};
constexpr int kSwatches[] = {Form::kLineSwatch, Form::kFillSwatch, Form::kFontSwatch, Form::kBorderSwatch,
                             Form::kBackSwatch};
// Group frames are buttons to Windows, so they are themed with the button class.
constexpr int kGroups[] = {Form::kLineGroup, Form::kFillGroup, Form::kTextGroup, Form::kBoxGroup, Form::kCircleGroup};

void LineAndFill(CDialogTemplate& t)
{
    // A drop-down list takes no typed text, so a choice is always one of the entries. Without a
    // sort style the entries keep the order they were added in, which the form's indexes rely on.
    constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    t.LText(L"Color", Form::kLineColourLabel, 14, 20, 30, 9)
        .PushButton(L"", Form::kLineSwatch, 50, 18, 60, 12)
        .LText(L"Width", Form::kWidthLabel, 14, 38, 30, 9)
        .ComboBox(Form::kWidthList, 50, 36, 60, 12, kList)
        .LText(L"Style", Form::kStyleLabel, 14, 56, 30, 9)
        .ComboBox(Form::kStyleList, 50, 54, 60, 12, kList)
        .LText(L"Color", Form::kFillColourLabel, 128, 20, 30, 9)
        .PushButton(L"", Form::kFillSwatch, 164, 18, 60, 12)
        .Control(L"Transparency", Form::kFillTransparency, L"Button", BS_3STATE | WS_TABSTOP, 128, 38, 96, 10);
}

void TextAndBox(CDialogTemplate& t)
{
    // The check boxes use BS_3STATE rather than the automatic style, so a click does not change
    // them by itself. OnCheckClick works out the next state and ShowForm displays it.
    constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    t.LText(L"Name", Form::kFontNameLabel, 14, 94, 30, 9)
        .ComboBox(Form::kNameList, 44, 92, 66, 12, kList)
        .LText(L"Size", Form::kFontSizeLabel, 14, 112, 30, 9)
        .ComboBox(Form::kSizeList, 44, 110, 66, 12, kList)
        .LText(L"Color", Form::kFontColourLabel, 14, 130, 30, 9)
        .PushButton(L"", Form::kFontSwatch, 44, 128, 66, 12)
        .Control(L" Bold", Form::kBold, L"Button", BS_3STATE | WS_TABSTOP, 14, 148, 90, 10)
        .Control(L" Italic", Form::kItalic, L"Button", BS_3STATE | WS_TABSTOP, 14, 164, 90, 10)
        .LText(L"Line", Form::kBorderLabel, 128, 94, 30, 9)
        .PushButton(L"", Form::kBorderSwatch, 164, 92, 60, 12)
        .LText(L"Back", Form::kBackLabel, 128, 112, 30, 9)
        .PushButton(L"", Form::kBackSwatch, 164, 110, 60, 12)
        .Control(L"Display", Form::kDisplay, L"Button", BS_3STATE | WS_TABSTOP, 128, 130, 96, 10)
        .Control(L"Transparency", Form::kBoxTransparency, L"Button", BS_3STATE | WS_TABSTOP, 128, 146, 96, 10)
        .LText(L"Diameter", Form::kDiameterLabel, 14, 207, 40, 9)
        .EditText(Form::kDiameter, 60, 205, 80, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)
        .PushButton(L"Apply", CVDlgAnnotateProperty::kApply, 7, 226, 60, 14)
        .DefPushButton(L"OK", CVDlgAnnotateProperty::kOk, 110, 226, 58, 14)
        .PushButton(L"Cancel", CVDlgAnnotateProperty::kCancel, 173, 226, 58, 14);
}

CDialogTemplate MakeTemplate()
{
    CDialogTemplate t(L"Annotation Property", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 238, 246,
                      L"Tahoma", 9);
    // The order of creation is also the tab order, so the line and fill controls come before the
    // text and box ones, and the buttons after those.
    LineAndFill(t);
    TextAndBox(t);
    // The frames last, beneath the controls they hold.
    t.GroupBox(L"Line", Form::kLineGroup, 7, 7, 110, 70)
        .GroupBox(L"Fill", Form::kFillGroup, 121, 7, 110, 70)
        .GroupBox(L"Text", Form::kTextGroup, 7, 81, 110, 110)
        .GroupBox(L"Box", Form::kBoxGroup, 121, 81, 110, 110)
        .GroupBox(L"Circle", Form::kCircleGroup, 7, 195, 224, 26);
    return t;
}

CString DiameterText(double value)
{
    CString text;
    // Six decimals, so 12.5 becomes 12.500000. Apply compares against this same format to see
    // whether the user edited the field.
    text.Format(L"%f", value);
    return text;
}

} // namespace vdlgannotateproperty

CVDlgAnnotateProperty::CVDlgAnnotateProperty(CVUIAnnotateManager* manager, CWnd* parent)
    : m_template(vdlgannotateproperty::MakeTemplate()), m_manager(manager), m_names(1)
{
    // The template is passed by address, so it is a member and lives as long as the dialog.
    InitModalIndirect(&m_template, parent);
}

CVDlgAnnotateProperty::~CVDlgAnnotateProperty() = default;

void CVDlgAnnotateProperty::ReadTarget()
{
    // Starting from the form's groups gives the target valid records to fill in.
    _ANNOTATE_PROPERTY_LINE line = m_form.Line();
    _ANNOTATE_PROPERTY_FONT font = m_form.Font();
    _ANNOTATE_PROPERTY_FILL fill = m_form.Fill();
    _ANNOTATE_PROPERTY_TEXTBOX box = m_form.Box();
    // The first target present wins, in the same order as in Apply, so that reading and writing
    // reach the same object. Only a manager can offer a circle diameter.
    if (m_manager != nullptr) {
        m_circle = m_manager->GetMeasureEnableDiameter();
        m_manager->GetProperties(&line, &font, &fill, &box);
    } else if (m_spine != nullptr) {
        m_spine->GetProperties(&line, &font, &fill, &box);
    } else if (m_volume != nullptr) {
        m_volume->GetProperties(&line, &font, &fill, &box);
    }
    // The names are taken from the combo box itself, so an index found by the form is also the
    // index in the list.
    m_fontNames.clear();
    for (int i = 0; i < m_names.GetCount(); ++i) {
        CString name;
        m_names.GetLBText(i, name);
        m_fontNames.push_back(name);
    }
    m_form.SetUp(line, font, fill, box, m_fontNames);
}

void CVDlgAnnotateProperty::FillList(int id, const std::vector<CString>& entries, int selection)
{
    auto* list = static_cast<CComboBox*>(GetDlgItem(id));
    if (list == nullptr)
        return;
    list->ResetContent();
    for (const CString& entry : entries)
        list->AddString(entry);
    // A selection of -1 clears the list's choice. Setting it from code sends no CBN_SELCHANGE, so
    // refilling a list does not lead back into OnListChange.
    list->SetCurSel(selection);
}

void CVDlgAnnotateProperty::ShowForm()
{
    using Form = CVAnnotatePropertyForm;
    // The width list is refilled every time because its entries change with the style. The style
    // and size entries are fixed and are filled once in OnInitDialog.
    FillList(Form::kWidthList, m_form.WidthEntries(), m_form.WidthSelection());
    if (m_names.GetSafeHwnd() != nullptr) {
        // A face not installed here shows as the family it is drawn in.
        const int listed = m_form.NameSelection();
        m_names.SetCurSel(listed >= 0 ? listed : m_names.FindFace(m_form.Font().faceName));
    }
    for (int id : vdlgannotateproperty::kChecks)
        CheckDlgButton(id, static_cast<UINT>(m_form.CheckState(id)));
    for (int id : vdlgannotateproperty::kSwatches) {
        const auto it = m_buttons.find(id);
        // A colour of -1 is skipped, so the button keeps the colour it last had.
        if (it != m_buttons.end() && m_form.SwatchColour(id) >= 0)
            it->second->SetBkColor(static_cast<COLORREF>(m_form.SwatchColour(id)), TRUE);
    }
    // Enabling comes from the form too, so clearing Display, for instance, disables the box's
    // transparency and both its swatches in the same refresh.
    for (int id : {Form::kLineGroup, Form::kLineSwatch, Form::kStyleList, Form::kWidthList, Form::kFillGroup,
                   Form::kFillTransparency, Form::kFillSwatch, Form::kTextGroup, Form::kFontSwatch, Form::kNameList,
                   Form::kSizeList, Form::kBold, Form::kItalic, Form::kBoxGroup, Form::kDisplay, Form::kBoxTransparency,
                   Form::kBorderSwatch, Form::kBackSwatch})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_form.IsEnabled(id) ? TRUE : FALSE);
}

BOOL CVDlgAnnotateProperty::OnInitDialog()
{
    using Form = CVAnnotatePropertyForm;
    CEXDialog::OnInitDialog();
    annotatedialog::Look look(*this);
    // The wrapper objects are stored in maps so that they outlive this method, and ShowForm later
    // finds the swatches there by id.
    for (int id : vdlgannotateproperty::kStatics) {
        auto control = std::make_unique<CEXStatic>();
        look.Theme(*control, id, annotatedialog::kStaticTheme);
        m_statics[id] = std::move(control);
    }
    const auto button = [&](int id, unsigned int theme) {
        auto control = std::make_unique<CEXButton>();
        look.Theme(*control, id, theme);
        m_buttons[id] = std::move(control);
    };
    for (int id : vdlgannotateproperty::kGroups)
        button(id, annotatedialog::kButtonTheme);
    for (int id : vdlgannotateproperty::kChecks)
        button(id, annotatedialog::kButtonTheme);
    for (int id : vdlgannotateproperty::kSwatches)
        button(id, annotatedialog::kSwatchTheme);
    for (int id : {kApply, kOk, kCancel})
        button(id, annotatedialog::kButtonTheme);
    look.Theme(m_style, Form::kStyleList, annotatedialog::kComboTheme);
    look.Theme(m_width, Form::kWidthList, annotatedialog::kComboTheme);
    look.Theme(m_size, Form::kSizeList, annotatedialog::kComboTheme);
    look.Theme(m_names, Form::kNameList, annotatedialog::kComboTheme);
    look.Theme(m_diameter, Form::kDiameter, annotatedialog::kEditTheme);
    // The fonts must be listed before ReadTarget, which copies the names out of this combo box to
    // find the current face.
    m_names.RegFonts();
    ReadTarget();
    // Needs the selections that ReadTarget has just set up.
    FillList(Form::kStyleList, Form::StyleEntries(), m_form.StyleSelection());
    FillList(Form::kSizeList, Form::SizeEntries(), m_form.SizeSelection());
    // The circle controls show only when the manager reported 1. They are disabled as well as
    // hidden, so the keyboard cannot reach them.
    for (int id : {static_cast<int>(Form::kCircleGroup), static_cast<int>(Form::kDiameterLabel),
                   static_cast<int>(Form::kDiameter)})
        if (CWnd* control = GetDlgItem(id)) {
            control->ShowWindow(m_circle == 1 ? SW_SHOW : SW_HIDE);
            control->EnableWindow(m_circle == 1 ? TRUE : FALSE);
        }
    if (m_circle == 1 && m_manager != nullptr)
        SetDlgItemText(Form::kDiameter, vdlgannotateproperty::DiameterText(m_manager->GetMeasureDiameter()));
    // Runs after the target has been read and fills in the width list, font name, boxes and
    // swatches, which the steps above leave out.
    ShowForm();
    look.Finish(true);
    return TRUE;
}

int CVDlgAnnotateProperty::AskColour(int start, int& colour)
{
    // CC_RGBINIT makes the dialog open on the start colour. The output is written only on OK, so
    // cancelling leaves the caller's value alone.
    CColorDialog dialog(static_cast<COLORREF>(start), CC_RGBINIT | CC_ANYCOLOR, this);
    if (dialog.DoModal() != IDOK)
        return 0;
    colour = static_cast<int>(dialog.GetColor());
    return 1;
}

void CVDlgAnnotateProperty::OnCheckClick(int id)
{
    const UINT now = IsDlgButtonChecked(id);
    // A mixed box goes to cleared on the first click, then alternates between checked and cleared;
    // the user cannot bring the mixed state back.
    const int next = now == BST_CHECKED || now == BST_INDETERMINATE ? CVAnnotatePropertyForm::kCleared
                                                                    : CVAnnotatePropertyForm::kChecked;
    m_form.Click(id, next);
    ShowForm();
}

void CVDlgAnnotateProperty::OnSwatch(int id)
{
    int colour = 0;
    // Cancelling changes nothing, not even the flag that marks the colour as set.
    if (AskColour(m_form.StartColour(id), colour) == 0)
        return;
    m_form.ChooseColour(id, colour);
    ShowForm();
}

void CVDlgAnnotateProperty::OnListChange(int id)
{
    using Form = CVAnnotatePropertyForm;
    auto* list = static_cast<CComboBox*>(GetDlgItem(id));
    const int selection = list != nullptr ? list->GetCurSel() : -1;
    // Without a selection there is no text to read and nothing to change.
    if (selection < 0)
        return;
    CString text;
    list->GetLBText(selection, text);
    // Style and width are passed by index, because the form maps positions to values. Size and
    // name are passed as text.
    if (id == Form::kStyleList)
        m_form.ChooseStyle(selection);
    else if (id == Form::kWidthList)
        m_form.ChooseWidth(selection);
    else if (id == Form::kSizeList)
        m_form.ChooseSize(text);
    else if (id == Form::kNameList)
        m_form.ChooseName(text);
    // Needed after a style change above all, since the width list then has other entries.
    ShowForm();
}

void CVDlgAnnotateProperty::Apply()
{
    if (m_manager == nullptr) {
        // Spine labels and volume measurements have no diameter step, so the four groups are all
        // they receive.
        if (m_spine != nullptr)
            m_spine->SetProperties(&m_form.Line(), &m_form.Font(), &m_form.Fill(), &m_form.Box());
        else if (m_volume != nullptr)
            m_volume->SetProperties(&m_form.Line(), &m_form.Font(), &m_form.Fill(), &m_form.Box());
        return;
    }
    if (m_circle == 1 && GetSafeHwnd() != nullptr) {
        CString text;
        GetDlgItemText(CVAnnotatePropertyForm::kDiameter, text);
        // The diameter is sent only if its text differs from the current value as formatted.
        // Otherwise pressing OK on an untouched field would replace the exact value with one
        // rounded to six decimals.
        if (text != vdlgannotateproperty::DiameterText(m_manager->GetMeasureDiameter()))
            m_manager->SetMeasureNewDiameter(std::wcstod(text.GetString(), nullptr));
    }
    m_manager->SetProperties(&m_form.Line(), &m_form.Font(), &m_form.Fill(), &m_form.Box());
}

BOOL CVDlgAnnotateProperty::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using Form = CVAnnotatePropertyForm;
    // The low word holds the control id and the high word the notification code: 0x1040D is
    // control 1037, the size list, with code 1, CBN_SELCHANGE.
    const int id = static_cast<int>(wParam & 0xFFFF);
    const int code = static_cast<int>((wParam >> 16) & 0xFFFF);
    if (code == CBN_SELCHANGE &&
        (id == Form::kStyleList || id == Form::kWidthList || id == Form::kSizeList || id == Form::kNameList)) {
        OnListChange(id);
        return TRUE;
    }
    // The code is tested as well as the id, so that focus and other button notifications are not
    // taken for clicks.
    for (int check : vdlgannotateproperty::kChecks)
        if (id == check && code == BN_CLICKED) {
            OnCheckClick(id);
            return TRUE;
        }
    for (int swatch : vdlgannotateproperty::kSwatches)
        if (id == swatch && code == BN_CLICKED) {
            OnSwatch(id);
            return TRUE;
        }
    switch (id) {
    // Apply writes to the target and leaves the dialog open for further changes.
    case kApply:
        Apply();
        return TRUE;
    case kOk:
        // Applied before the dialog ends, while the diameter field still exists to be read.
        Apply();
        EndDialog(IDOK);
        return TRUE;
    case kCancel:
    // Windows sends IDCANCEL for the Esc key and the caption's close box, so both act like the
    // Cancel button.
    case IDCANCEL:
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CEXDialog::OnCommand(wParam, lParam);
    }
}
