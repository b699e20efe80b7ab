/*
 * Asks which objects a histogram should cover: the selected ones, the shown ones, or a specified
 * one of up to six. m_target holds that choice as 0, 1 or 2, and m_object the index of the checked
 * object or -1. Each click on a target reads the controls again and then enables the object
 * buttons, which can be used only for target 2 and for objects the volume object reports as valid.
 * OnOK reads everything once more before closing.
 */
#include "api/dialogs/VDlgHistogramSetting.h"

#include "Wendril/EXResMngr.h"
#include "api/dialogs/DialogScaling.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/VParameter.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

namespace vdlghistogramsetting {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr unsigned int kObjectCount = 30100;
constexpr unsigned int kObjectInvalid = 30130;

} // namespace vdlghistogramsetting

CVDlgHistogramSetting::CVDlgHistogramSetting(CVParameter* volumeObject, CWnd* parent)
    : m_template(MakeTemplate()), m_volumeObject(volumeObject)
{
    InitModalIndirect(&m_template, parent);
}

CVDlgHistogramSetting::~CVDlgHistogramSetting() = default;

CDialogTemplate CVDlgHistogramSetting::MakeTemplate()
{
    CDialogTemplate d(L"Histogram setting", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 170, 124);
    d.AutoRadioButton(L"Selected", kSelected, 10, 10, 60, 10, WS_GROUP)
        .AutoRadioButton(L"Show", kShow, 10, 24, 60, 10)
        .AutoRadioButton(L"Specified", kSpecified, 10, 38, 60, 10);
    for (int i = 0; i < kObjects; ++i) {
        const wchar_t* names[] = {L"Object 1", L"Object 2", L"Object 3", L"Object 4", L"Object 5", L"Object 6"};
        // Objects fill two columns row by row: index 3 lands at x 90, y 68. WS_GROUP on the first
        // one starts a second radio group, so checking an object does not clear the target above.
        d.AutoRadioButton(names[i], kFirstObject + i, static_cast<short>(20 + (i % 2) * 70),
                          static_cast<short>(54 + (i / 2) * 14), 60, 10, i == 0 ? WS_GROUP : 0);
    }
    d.DefPushButton(L"OK", IDOK, 56, 102, 50, 14).PushButton(L"Cancel", IDCANCEL, 112, 102, 50, 14);
    return d;
}

// Says whether an object button may be enabled. Any doubt means no: without a volume object, or
// when a query does not return 2, the object counts as not selectable.
bool CVDlgHistogramSetting::IsObjectSelectable(int index) const
{
    namespace h = vdlghistogramsetting;
    if (m_target != 2 || m_volumeObject == nullptr)
        return false;
    int count = -1;
    if (m_volumeObject->GetParam(h::kObjectCount, &count, nullptr) != 2)
        count = -1;
    // With a count of 3, indexes 3 to 5 stop here. The fallback count of -1 stops every index.
    if (index >= count)
        return false;
    int invalid = 1;
    // GetParam takes the index through a pointer, so it gets a local copy.
    int position = index;
    if (m_volumeObject->GetParam(h::kObjectInvalid, &invalid, &position) != 2)
        invalid = 1;
    return invalid == 0;
}

BOOL CVDlgHistogramSetting::OnInitDialog()
{
    namespace h = vdlghistogramsetting;
    CEXDialog::OnInitDialog();
    SetWindowText(CVAPIMLSupport::GetString(75));
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    // Relies on nine consecutive control ids from kSelected on, covering the targets and then the
    // objects. OK and Cancel take the last two places.
    for (int i = 0; i < 9; ++i)
        m_buttons[i].SubclassDlgItem(static_cast<UINT>(kSelected + i), this);
    m_buttons[9].SubclassDlgItem(IDOK, this);
    m_buttons[10].SubclassDlgItem(IDCANCEL, this);
    if (resources != nullptr) {
        SetTheme(resources->GetTheme(h::kDialogTheme));
        for (CEXButton& button : m_buttons)
            button.SetTheme(resources->GetTheme(h::kButtonTheme));
    }
    // The target ids have to follow the order of the m_target values, as the value is used as an
    // offset from kSelected.
    CheckRadioButton(kSelected, kSpecified, kSelected + m_target);
    EnableObjects();
    dialogscaling::ScaleByDisplayRatio(*this);
    CenterWindow();
    return TRUE;
}

void CVDlgHistogramSetting::ReadControls()
{
    // If neither of the other two is checked, the target is 0.
    m_target = IsDlgButtonChecked(kShow) ? 1 : IsDlgButtonChecked(kSpecified) ? 2 : 0;
    // The object is read whatever the target is, so m_object can hold an index even when m_target
    // is not 2.
    m_object = -1;
    for (int i = 0; i < kObjects; ++i) {
        if (IsDlgButtonChecked(kFirstObject + i))
            m_object = i;
    }
}

// Depends on m_target through IsObjectSelectable, so after a click ReadControls has to run first.
void CVDlgHistogramSetting::EnableObjects()
{
    for (int i = 0; i < kObjects; ++i) {
        if (CWnd* button = GetDlgItem(kFirstObject + i))
            button->EnableWindow(IsObjectSelectable(i) ? TRUE : FALSE);
    }
}

void CVDlgHistogramSetting::OnOK()
{
    // The buttons must be read while the dialog's controls still exist.
    ReadControls();
    EndDialog(IDOK);
}

BOOL CVDlgHistogramSetting::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // Only clicks on the three targets are handled here, since they alone change which objects are
    // available. A click on an object goes to the base class, and its state is picked up by the
    // next ReadControls.
    if (id >= kSelected && id <= kSpecified && HIWORD(wParam) == BN_CLICKED) {
        ReadControls();
        EnableObjects();
        return TRUE;
    }
    return CEXDialog::OnCommand(wParam, lParam);
}
