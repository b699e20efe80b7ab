/*
 * Keeps the measured values in fields and mirrors them into a dialog window, while the object
 * behind Manager() runs the measurement. Values come in through SetMeasureValue and ShowMeasure,
 * and clicks go back to the manager through OnCommand, OnReset, OnOK and OnCancel. RefreshControls
 * copies the fields to the window, and ReadControls fetches the formula and the title, the two
 * things a user can edit. The chosen formula, 0 to 2, is stored as the mode element under
 * Annotate_Setting/VolumeMeasure.
 */
#include "api/annotation/VDlgSetVolumeMeasure.h"

#include "Wendril/EXResMngr.h"
#include "api/annotation/VVolumeMeasureManager.h"
#include "api/annotation/VolumeMeasure.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace vdlgsetvolumemeasure {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kButtonTheme = 901000022;

IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

CString TwoDecimals(double value)
{
    CString text;
    text.Format(L"%.2f", value);
    return text;
}

} // namespace vdlgsetvolumemeasure

CVDlgSetVolumeMeasure::CVDlgSetVolumeMeasure(CWnd*) : m_template(MakeTemplate()) {}

// The window has to go here, while m_edits and m_buttons still exist: members are destroyed only
// after this body, and the window's controls are subclassed to them.
CVDlgSetVolumeMeasure::~CVDlgSetVolumeMeasure()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

CDialogTemplate CVDlgSetVolumeMeasure::MakeTemplate()
{
    CDialogTemplate d(L"2D Volume Measurement", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 280, 196);
    // The frame after its buttons: a control made earlier lies above the later ones and would
    // hide them and take their clicks.
    d.AutoRadioButton(L"The formula for an ellipsoid ( length (L) * height (H) * Width (W) * 0.52 )", kEllipsoid, 12,
                      14, 256, 10, WS_GROUP)
        .AutoRadioButton(L"The formula for a prolate spheroid ( L * W2 * 0.52 )", kProlate, 12, 27, 256, 10)
        .AutoRadioButton(L"The empiric formula of Lambert ( L * H * W * 0.71 )", kLambert, 12, 40, 256, 10)
        .GroupBox(L"Formula", kFormulaGroup, 6, 4, 268, 52)
        .LText(L"1. Length (L)(+) :", kLengthLabel, 10, 64, 80, 8)
        .EditText(kLength, 96, 62, 60, 12, ES_READONLY | ES_RIGHT)
        .LText(L"cm", kLengthUnit, 160, 64, 20, 8)
        .PushButton(L"Reset Length", kResetLength, 190, 61, 80, 14)
        .LText(L"2. Height (H)(x) :", kHeightLabel, 10, 82, 80, 8)
        .EditText(kHeight, 96, 80, 60, 12, ES_READONLY | ES_RIGHT)
        .LText(L"cm", kHeightUnit, 160, 82, 20, 8)
        .PushButton(L"Reset Height", kResetHeight, 190, 79, 80, 14)
        .LText(L"3. Width (W)(*) :", kWidthLabel, 10, 100, 80, 8)
        .EditText(kWidth, 96, 98, 60, 12, ES_READONLY | ES_RIGHT)
        .LText(L"cm", kWidthUnit, 160, 100, 20, 8)
        .PushButton(L"Reset Width", kResetWidth, 190, 97, 80, 14)
        .LText(L"Volume :", kVolumeLabel, 10, 120, 80, 8)
        .EditText(kVolume, 96, 118, 60, 12, ES_READONLY | ES_RIGHT)
        .LText(L"cc", kVolumeUnit, 160, 120, 20, 8)
        .LText(L"Title :", kTitleLabel, 10, 142, 80, 8)
        .EditText(kTitle, 96, 140, 174, 12, ES_AUTOHSCROLL)
        .DefPushButton(L"OK", IDOK, 164, 172, 50, 14)
        .PushButton(L"Cancel", IDCANCEL, 220, 172, 50, 14);
    return d;
}

BOOL CVDlgSetVolumeMeasure::CreatePanel(CWnd* parent)
{
    // A repeated call keeps the existing window and reports success.
    if (m_hWnd != nullptr)
        return TRUE;
    return CreateIndirect(&m_template, parent);
}

IVVolumeMeasureManager* CVDlgSetVolumeMeasure::Manager()
{
    return GetViewerObject<CVVolumeMeasureManager>(corbant::kViewerVolumeMeasureManager);
}

// Formatting and parsing back makes the kept number equal to the one displayed: 1.23456 becomes
// the text 1.23 and then the number 1.23. Text that does not parse counts as 0.
double CVDlgSetVolumeMeasure::Rounded(double value)
{
    const CString text = vdlgsetvolumemeasure::TwoDecimals(value);
    double parsed = 0;
    return std::swscanf(text.GetString(), L"%lf", &parsed) == 1 ? parsed : 0.0;
}

void CVDlgSetVolumeMeasure::ThemeControls()
{
    namespace v = vdlgsetvolumemeasure;
    // The parent's centre decides the monitor, and so the zoom and the theme set; the panel's own
    // centre serves only when it has no parent.
    CWnd* parent = GetParent();
    CRect rect;
    if (parent != nullptr)
        parent->GetWindowRect(&rect);
    else
        GetWindowRect(&rect);
    m_zoom = GetResRatio(rect.CenterPoint());
    // The manager of that monitor's ratio (below 1.2, below 1.6, above).
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    // This list and the one for the buttons must stay as long as m_edits and m_buttons, 5 and 9
    // entries. Subclassing comes before the null test, so without a resource manager the controls
    // are still attached and only the theming is left out.
    const UINT edits[] = {kLength, kHeight, kWidth, kVolume, kTitle};
    for (int i = 0; i < 5; ++i)
        m_edits[i].SubclassDlgItem(edits[i], this);
    const UINT buttons[] = {kEllipsoid,  kProlate, kLambert, kResetLength, kResetHeight,
                            kResetWidth, IDOK,     IDCANCEL, kFormulaGroup};
    for (int i = 0; i < 9; ++i)
        m_buttons[i].SubclassDlgItem(buttons[i], this);
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(v::kDialogTheme));
    for (CEXEdit& edit : m_edits)
        edit.SetTheme(resources->GetTheme(v::kEditTheme));
    for (CEXButton& button : m_buttons)
        button.SetTheme(resources->GetTheme(v::kButtonTheme));
}

BOOL CVDlgSetVolumeMeasure::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    ThemeControls();
    // Nothing has been measured yet, so there is no line to redraw and nothing to accept.
    // SetMeasureValue enables these buttons once a volume arrives.
    Enable(kResetLength, FALSE);
    Enable(kResetHeight, FALSE);
    Enable(kResetWidth, FALSE);
    Enable(IDOK, FALSE);
    // Read before the refresh, so that the radio buttons come up with the stored formula.
    ReadFormulaMode();
    RefreshControls();
    return TRUE;
}

void CVDlgSetVolumeMeasure::Enable(UINT id, BOOL enable)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(enable);
}

void CVDlgSetVolumeMeasure::EnableRadios(BOOL enable)
{
    for (const UINT id : {kEllipsoid, kProlate, kLambert})
        Enable(id, enable);
}

void CVDlgSetVolumeMeasure::RefreshControls()
{
    // Values may be set before the window exists; the fields keep them and OnInitDialog shows them
    // later.
    if (m_hWnd == nullptr)
        return;
    namespace v = vdlgsetvolumemeasure;
    // The radio ids are consecutive, so the mode is an offset from kEllipsoid: mode 2 gives 30198
    // + 2 = 30200, which is kLambert. The clamp keeps a number from the settings or a record on
    // one of the three buttons.
    CheckRadioButton(kEllipsoid, kLambert, kEllipsoid + std::clamp(m_formulaMode, 0, 2));
    SetDlgItemText(kLength, v::TwoDecimals(m_length));
    SetDlgItemText(kHeight, v::TwoDecimals(m_height));
    SetDlgItemText(kWidth, v::TwoDecimals(m_width));
    SetDlgItemText(kVolume, v::TwoDecimals(m_volume));
    SetDlgItemText(kTitle, m_title);
}

void CVDlgSetVolumeMeasure::ReadControls()
{
    if (m_hWnd == nullptr)
        return;
    // Mode 0 is the fallback when neither of the other two buttons is checked.
    m_formulaMode = IsDlgButtonChecked(kProlate) ? 1 : IsDlgButtonChecked(kLambert) ? 2 : 0;
    GetDlgItemText(kTitle, m_title);
}

// Leaves m_formulaMode alone, so the choice of formula outlasts the measurement.
void CVDlgSetVolumeMeasure::ClearValues()
{
    m_length = m_height = m_width = m_volume = 0;
    m_title.Empty();
    RefreshControls();
}

void CVDlgSetVolumeMeasure::ApplyFormula(int mode, IVVolumeMeasureManager* manager)
{
    m_formulaMode = mode;
    // Mode 1 is the prolate formula, which uses the width twice and needs no height.
    Enable(kHeight, mode != 1);
    if (manager != nullptr)
        manager->SetFomulaMode(mode);
    RefreshControls();
}

void CVDlgSetVolumeMeasure::PrepareNewMeasure()
{
    ClearValues();
    EnableRadios(TRUE);
    Enable(kResetLength, FALSE);
    Enable(kResetHeight, FALSE);
    Enable(kResetWidth, FALSE);
    Enable(IDOK, FALSE);
    // The stored formula is read first and then handed on by ApplyFormula, so panel and manager
    // begin the new measurement with the same mode. ApplyFormula accepts a null manager and then
    // updates the panel only.
    ReadFormulaMode();
    ApplyFormula(m_formulaMode, Manager());
    RefreshControls();
}

// Takes one value by type: 0 length, 1 height, 2 width, 3 volume. The first value locks the
// formula, since the volume depends on it. Another type changes no value but still locks the radio
// buttons and redraws.
int CVDlgSetVolumeMeasure::SetMeasureValue(double value, int type)
{
    EnableRadios(FALSE);
    const double rounded = Rounded(value);
    switch (type) {
    case 0:
        m_length = rounded;
        break;
    case 1:
        m_height = rounded;
        break;
    case 2:
        m_width = rounded;
        break;
    case 3:
        // The volume marks the measurement as complete, so only now can a line be reset or the
        // result accepted.
        m_volume = rounded;
        Enable(kResetLength, TRUE);
        Enable(kResetWidth, TRUE);
        Enable(IDOK, TRUE);
        // There is no height line to redraw under the prolate formula.
        Enable(kResetHeight, m_formulaMode != 1);
        break;
    default:
        break;
    }
    RefreshControls();
    if (IVVolumeMeasureManager* manager = Manager())
        manager->ReDrawView();
    return 0;
}

// Shows a finished record with the formula and all resets locked. A null record leaves the values
// as they were but locks the buttons just the same.
void CVDlgSetVolumeMeasure::ShowMeasure(const _VOLUME_MEASURE* measure)
{
    EnableRadios(FALSE);
    if (measure != nullptr) {
        m_length = Rounded(measure->length.value);
        m_width = Rounded(measure->width.value);
        m_volume = Rounded(measure->volume.value);
        // A prolate record's height takes no part in its volume, so the field shows 0.00 whatever
        // the record holds.
        m_height = measure->mode == 1 ? 0.0 : Rounded(measure->height.value);
        m_title = measure->title;
        m_formulaMode = measure->mode;
        Enable(kHeight, measure->mode != 1);
    }
    Enable(kResetLength, FALSE);
    Enable(kResetHeight, FALSE);
    Enable(kResetWidth, FALSE);
    RefreshControls();
}

void CVDlgSetVolumeMeasure::OnReset(UINT button)
{
    IVVolumeMeasureManager* manager = Manager();
    if (manager == nullptr)
        return;
    // Picks up a title typed so far; the refresh at the end would otherwise overwrite it with the
    // old m_title.
    ReadControls();
    // Only the pressed button stays enabled, so one line at a time is redrawn. The others return
    // when SetMeasureValue delivers a new volume.
    for (const UINT id : {kResetLength, kResetHeight, kResetWidth})
        Enable(id, id == button);
    // The volume was computed from the line being discarded. The other two lengths stay, and the
    // status tells the manager which line to take again: Reset Height, for instance, clears only
    // the height and sends 15.
    m_volume = 0;
    int status = 12;
    if (button == kResetLength) {
        m_length = 0;
    } else if (button == kResetHeight) {
        m_height = 0;
        status = 15;
    } else {
        m_width = 0;
        status = 17;
    }
    manager->SetStatus(status);
    manager->ReDrawView();
    RefreshControls();
}

void CVDlgSetVolumeMeasure::ReadFormulaMode()
{
    IXSettingManager* settings = vdlgsetvolumemeasure::Settings();
    // Each lookup depends on the one before, so a missing level ends in a null mode and
    // m_formulaMode keeps its value. Text that does not start with a number reads as 0.
    const IXMLDOMNodePtr root = settings != nullptr ? settings->GetSettingNode(L"//viewer_config") : IXMLDOMNodePtr();
    const IXMLDOMNodePtr annotate = root ? SelectSingleNode(root, L"Annotate_Setting") : IXMLDOMNodePtr();
    const IXMLDOMNodePtr volume = annotate ? SelectSingleNode(annotate, L"VolumeMeasure") : IXMLDOMNodePtr();
    const IXMLDOMNodePtr mode = volume ? SelectSingleNode(volume, L"mode") : IXMLDOMNodePtr();
    if (!mode)
        return;
    m_formulaMode = static_cast<int>(std::wcstol(GetNodeText(mode).GetString(), nullptr, 10));
}

void CVDlgSetVolumeMeasure::WriteFormulaMode()
{
    IXSettingManager* settings = vdlgsetvolumemeasure::Settings();
    const IXMLDOMNodePtr root = settings != nullptr ? settings->GetSettingNode(L"//viewer_config") : IXMLDOMNodePtr();
    // A root can only come from a non-null settings object, so the calls below use it without
    // another test.
    if (!root)
        return;
    IXMLDOMNodePtr annotate = SelectSingleNode(root, L"Annotate_Setting");
    // Missing levels are created from the top down, because each new element needs its parent, and
    // each is handed to the settings manager.
    if (!annotate) {
        annotate = AppendChildElement(root, L"Annotate_Setting", L"", 0);
        settings->SetSettingNode(L"viewer_config", L"Annotate_Setting", annotate);
    }
    IXMLDOMNodePtr volume = annotate ? SelectSingleNode(annotate, L"VolumeMeasure") : IXMLDOMNodePtr();
    if (!volume && annotate) {
        volume = AppendChildElement(annotate, L"VolumeMeasure", L"", 0);
        settings->SetSettingNode(L"Annotate_Setting", L"VolumeMeasure", volume);
    }
    if (!volume)
        return;
    ReadControls();
    CString text;
    text.Format(L"%d", m_formulaMode);
    // An existing element gets new text instead of a sibling, so that the lookup in
    // ReadFormulaMode finds the latest value.
    if (SelectSingleNode(volume, L"mode"))
        SetNodeTextByXPath(volume, L"mode", text, FALSE);
    else
        AppendChildElement(volume, L"mode", text, 0);
    settings->SetSettingNode(L"Annotate_Setting", L"VolumeMeasure", volume);
    settings->SaveSetting();
}

void CVDlgSetVolumeMeasure::OnOK()
{
    IVVolumeMeasureManager* manager = Manager();
    if (manager == nullptr)
        return;
    // With the popup flag set, OK only clears the flag: no title is written and the values stay.
    if (manager->GetPopupFlag() != 0) {
        manager->SetPopupFlag(0);
    } else {
        ReadControls();
        if (manager->GetStatus() != 0) {
            // The title must be handed over before ClearValues empties it.
            manager->SetVolumeTitle(m_title);
            ClearValues();
        }
    }
    // ClearValues has left the radio buttons as chosen, so the formula can still be read here.
    WriteFormulaMode();
    // The panel is modeless and used again, so it is hidden and the base class's OnOK is not
    // called.
    ShowWindow(SW_HIDE);
}

void CVDlgSetVolumeMeasure::OnCancel()
{
    IVVolumeMeasureManager* manager = Manager();
    if (manager == nullptr)
        return;
    // With the popup flag set the measurement is kept; otherwise cancelling deletes the current
    // one. The redraw follows either way, so the view matches what is left.
    if (manager->GetPopupFlag() != 0) {
        manager->SetPopupFlag(0);
    } else {
        ClearValues();
        manager->DeleteVolumeMeasure(manager->GetCurID());
    }
    manager->ReDrawView();
    manager->SetStateVariable();
    ShowWindow(SW_HIDE);
}

BOOL CVDlgSetVolumeMeasure::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    switch (id) {
    case kEllipsoid:
    case kProlate:
    case kLambert:
        // Buttons also send other notifications; only a click may change the formula. The id gives
        // the mode: 30199 - 30198 = 1 for kProlate.
        if (HIWORD(wParam) == BN_CLICKED) {
            if (IVVolumeMeasureManager* manager = Manager())
                ApplyFormula(static_cast<int>(id - kEllipsoid), manager);
        }
        return TRUE;
    case kResetLength:
    case kResetHeight:
    case kResetWidth:
        OnReset(id);
        return TRUE;
    default:
        break;
    }
    return CEXDialog::OnCommand(wParam, lParam);
}

LRESULT CVDlgSetVolumeMeasure::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Showing the hidden panel unlocks the formula again, so a caller that wants it locked must
    // show the window before calling ShowMeasure or SetMeasureValue.
    if (message == WM_SHOWWINDOW && wParam != 0)
        EnableRadios(TRUE);
    return CEXDialog::WindowProc(message, wParam, lParam);
}
