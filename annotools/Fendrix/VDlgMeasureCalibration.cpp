/*
 * Asks for the two figures of a pixel-spacing calibration and passes them to the tool. The owner
 * stores the starting values with SetMeasureInfo before the window opens; OnInitDialog copies them
 * into the boxes once. From then on the boxes lead: an edit of the count or the length makes
 * OnCommand refresh the members through ReadBoxes. OnOK reads the boxes a last time and calls the
 * tool before it ends the dialog.
 */
#include "Fendrix/VDlgMeasureCalibration.h"

#include "Fendrix/AnnotateDialogLook.h"
#include "Fendrix/VUIMeasureCalibration.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

#include <cmath>
#include <cwchar>

namespace vdlgmeasurecalibration {

constexpr int kLabels[8] = {1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017};

CDialogTemplate MakeTemplate()
{
    CDialogTemplate t(L"", DS_MODALFRAME | WS_POPUP | WS_SYSMENU, 0, 0, 171, 152, L"Tahoma", 9);
    const wchar_t* texts[4] = {L"Measured Pixel Counts", L"Input Real Length", L"Current Pixel X Spacing",
                               L"Current Pixel Y Spacing"};
    const wchar_t* units[4] = {L"pt", L"mm", L"mm", L"mm"};
    const int boxes[4] = {CVDlgMeasureCalibration::kPixelCount, CVDlgMeasureCalibration::kRealLength,
                          CVDlgMeasureCalibration::kSpacingX, CVDlgMeasureCalibration::kSpacingY};
    // Rows stand 22 units apart, at y = 12, 34, 56 and 78. The two spacing rows (i >= 2) are
    // disabled, so the user can change only the count and the length.
    for (int i = 0; i < 4; ++i) {
        const auto y = static_cast<short>(12 + 22 * i);
        t.LText(texts[i], kLabels[i], 7, static_cast<short>(y + 2), 80, 9);
        t.EditText(boxes[i], 90, y, 56, 13, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | (i >= 2 ? WS_DISABLED : 0));
        t.LText(units[i], kLabels[4 + i], 150, static_cast<short>(y + 2), 16, 9);
    }
    t.AutoCheckBox(L"Equal Sides", CVDlgMeasureCalibration::kEqualSides, 7, 102, 80, 12, WS_TABSTOP);
    t.DefPushButton(L"OK", IDOK, 30, 128, 50, 14);
    t.PushButton(L"Cancel", IDCANCEL, 90, 128, 50, 14);
    return t;
}

} // namespace vdlgmeasurecalibration

CVDlgMeasureCalibration::CVDlgMeasureCalibration(CVUIMeasureCalibration* tool, CWnd* parent)
    : m_template(vdlgmeasurecalibration::MakeTemplate()), m_tool(tool)
{
    // Takes the address of m_template, which is why the layout is a member: it has to live as long
    // as the dialog can be opened.
    InitModalIndirect(&m_template, parent);
}

CVDlgMeasureCalibration::~CVDlgMeasureCalibration() = default;

void CVDlgMeasureCalibration::SetMeasureInfo(double realLength, int pixelCount, double spacingX, double spacingY,
                                             int mode)
{
    m_realLength = realLength;
    m_pixelCount = pixelCount;
    m_spacingX = spacingX;
    m_spacingY = spacingY;
    m_mode = mode;
}

// Blank text counts as 0 and succeeds. Otherwise the whole text has to be one finite number, with
// spaces allowed around it: "12.5 " gives 12.5, while "12a" fails and leaves value alone.
bool CVDlgMeasureCalibration::ReadNumber(const CString& text, double& value)
{
    const wchar_t* begin = text.GetString();
    while (*begin == L' ')
        ++begin;
    if (*begin == L'\0') {
        value = 0.0;
        return true;
    }
    wchar_t* end = nullptr;
    const double read = std::wcstod(begin, &end);
    while (end != nullptr && *end == L' ')
        ++end;
    // end == begin means that no digits were found; isfinite turns away "inf", "nan" and an
    // overflow such as 1e999.
    if (end == begin || end == nullptr || *end != L'\0' || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

// %g keeps six significant digits, so 0.1234567 shows as 0.123457.
CString CVDlgMeasureCalibration::NumberText(double value)
{
    CString text;
    text.Format(L"%g", value);
    return text;
}

BOOL CVDlgMeasureCalibration::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    annotatedialog::Look look(*this);
    for (int i = 0; i < 8; ++i)
        look.Theme(m_labels[i], vdlgmeasurecalibration::kLabels[i], annotatedialog::kStaticTheme);
    look.Theme(m_buttons[0], IDOK, annotatedialog::kButtonTheme);
    look.Theme(m_buttons[1], IDCANCEL, annotatedialog::kButtonTheme);
    const int ids[4] = {kPixelCount, kRealLength, kSpacingX, kSpacingY};
    // This copy is needed. Setting the pixel count's text sends EN_CHANGE, and ReadBoxes then
    // reads the still empty boxes as 0 into the members; the loop below fills those boxes from the
    // copy, not from the zeroed members.
    const double values[4] = {m_pixelCount, m_realLength, m_spacingX, m_spacingY};
    for (int i = 0; i < 4; ++i) {
        m_boxes[i].SubclassDlgItem(static_cast<UINT>(ids[i]), this);
        m_boxes[i].SetEditType(CEXMaskValue::TYPE_REAL);
        SetDlgItemText(ids[i], NumberText(values[i]));
    }
    look.Finish(true);
    // Starts ticked. With mode 0 the box is disabled and so stays ticked, and OnOK reports 1 for
    // equal sides.
    CheckDlgButton(kEqualSides, BST_CHECKED);
    if (CWnd* box = GetDlgItem(kEqualSides))
        box->EnableWindow(m_mode != 0 ? TRUE : FALSE);
    return TRUE;
}

void CVDlgMeasureCalibration::ReadBoxes()
{
    double* values[4] = {&m_pixelCount, &m_realLength, &m_spacingX, &m_spacingY};
    const int ids[4] = {kPixelCount, kRealLength, kSpacingX, kSpacingY};
    for (int i = 0; i < 4; ++i) {
        CString text;
        GetDlgItemText(ids[i], text);
        // The result is ignored on purpose of the kept value: half-typed text such as "1e" leaves
        // the member at the last number that could be read.
        ReadNumber(text, *values[i]);
    }
}

BOOL CVDlgMeasureCalibration::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(wParam & 0xFFFF);
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    // The low word is the control and the high word its notification. The message still goes on to
    // the base class, which handles the buttons.
    if (code == EN_CHANGE && (id == kPixelCount || id == kRealLength) && GetSafeHwnd() != nullptr)
        ReadBoxes();
    return CEXDialog::OnCommand(wParam, lParam);
}

void CVDlgMeasureCalibration::OnOK()
{
    ReadBoxes();
    m_equalSides = IsDlgButtonChecked(kEqualSides) == BST_CHECKED ? 1 : 0;
    if (m_tool != nullptr)
        m_tool->UpdateCalibrationInfo(m_realLength, m_pixelCount, m_equalSides);
    EndDialog(IDOK);
}
