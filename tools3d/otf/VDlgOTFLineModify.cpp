/*
 * Edits one opacity line as four thresholds and a height, and writes it to a parameter set while
 * the dialog is still open. SetUp fills the members before the dialog runs, and ShowValues puts
 * them into the fields. Leaving a field or pressing Enter leads to ApplyValues, which corrects the
 * input, shows it again and calls WriteLine only if something changed. The check box takes its own
 * path and sends its change directly. Values already written are not taken back here when the
 * dialog is cancelled.
 */
#include "otf/VDlgOTFLineModify.h"

#include "Gorvane/GorvaneThemeIds.h"
#include "otf/OTFDialogSupport.h"
#include "otf/OTFView.h"

#include "api/framework/IVParameter.h"
#include "api/framework/OTFParamIds.h"
#include "api/framework/VOTFInfo.h"
#include "api/framework/VParamIDGen.h"
#include "ui/DialogTemplate.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace otftuning {

void RegisterTemplate()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CDialogTemplate t(L"OTF tuning", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 214, 84, L"Tahoma",
                          8);
        t.GroupBox(L" Threshold ", -1, 6, 4, 150, 34);
        // The four ids follow each other and kOpacity comes right after them, so OnInitDialog can
        // attach all five fields in one loop.
        for (int k = 0; k < 4; ++k)
            t.EditText(static_cast<int>(CVDlgOTFLineModify::kFirstThreshold) + k, static_cast<short>(12 + 35 * k), 17,
                       32, 13, ES_AUTOHSCROLL | ES_CENTER);
        t.GroupBox(L" Opacity ", -1, 160, 4, 48, 34)
            .EditText(CVDlgOTFLineModify::kOpacity, 166, 17, 36, 13, ES_AUTOHSCROLL | ES_CENTER)
            .AutoCheckBox(L"Disabled", CVDlgOTFLineModify::kDisabled, 8, 46, 80, 10)
            .DefPushButton(L"OK", IDOK, 104, 63, 50, 14)
            .PushButton(L"Cancel", IDCANCEL, 158, 63, 50, 14);
        AfxRegisterDialogTemplate(CVDlgOTFLineModify::kTemplate, t);
    });
}

// The index is the kind of function in use, so the same parameter id reaches the lines of the
// current kind.
std::uint64_t Id(unsigned int id, int index)
{
    return CVParamIDGen::GenID(CString(), 0, id, index);
}

} // namespace otftuning

BEGIN_MESSAGE_MAP(CVDlgOTFLineModify, CEXDialog)
    ON_EN_KILLFOCUS(CVDlgOTFLineModify::kFirstThreshold, OnFieldLeft)
    ON_EN_KILLFOCUS(CVDlgOTFLineModify::kFirstThreshold + 1, OnFieldLeft)
    ON_EN_KILLFOCUS(CVDlgOTFLineModify::kFirstThreshold + 2, OnFieldLeft)
    ON_EN_KILLFOCUS(CVDlgOTFLineModify::kFirstThreshold + 3, OnFieldLeft)
    ON_EN_KILLFOCUS(CVDlgOTFLineModify::kOpacity, OnFieldLeft)
    ON_BN_CLICKED(CVDlgOTFLineModify::kDisabled, OnDisabledBox)
END_MESSAGE_MAP()

CVDlgOTFLineModify::CVDlgOTFLineModify(CWnd* parent) : CEXDialog(kTemplate, parent)
{
    otftuning::RegisterTemplate();
}

CVDlgOTFLineModify::~CVDlgOTFLineModify() = default;

// Takes the values as they are, without ordering or clamping. The parameter set is not owned and
// has to outlive the dialog's use of it.
void CVDlgOTFLineModify::SetUp(IVParameter* params, int line, const std::array<int, 4>& thresholds, float opacity,
                               int disabled)
{
    m_params = params;
    m_line = line;
    m_thresholds = thresholds;
    m_opacity = opacity;
    m_disabled = disabled;
}

void CVDlgOTFLineModify::ShowValues()
{
    for (int k = 0; k < 4; ++k) {
        CString text;
        text.Format(L"%d", m_thresholds[static_cast<size_t>(k)]);
        SetDlgItemText(static_cast<int>(kFirstThreshold) + k, text);
    }
    CString text;
    text.Format(L"%.2f", static_cast<double>(m_opacity));
    SetDlgItemText(kOpacity, text);
}

BOOL CVDlgOTFLineModify::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    // Opens 10 pixels right of and below the cursor, moved as needed to stay on the monitor.
    const CRect place = otfdialog::KeptOnMonitor(CRect(CPoint(cursor.x + 10, cursor.y + 10), window.Size()));
    MoveWindow(&place, FALSE);
    CEXResMngr* resources = otfdialog::ResManagerUnderCursor();
    ITheme* editTheme = otfdialog::ThemeOf(resources, gorvane::kThemeEdit);
    // The fifth step, k = 4, is the opacity field: 46001 + 4 = 46005.
    for (int k = 0; k < 5; ++k)
        if (m_fields[static_cast<size_t>(k)].SubclassDlgItem(kFirstThreshold + static_cast<UINT>(k), this) &&
            editTheme != nullptr)
            m_fields[static_cast<size_t>(k)].SetTheme(editTheme);
    if (m_box.SubclassDlgItem(kDisabled, this))
        if (ITheme* boxTheme = otfdialog::ThemeOf(resources, gorvane::kThemeButton))
            m_box.SetTheme(boxTheme);
    if (ITheme* theme = otfdialog::ThemeOf(resources, gorvane::kThemeDialog))
        SetTheme(theme);
    ShowValues();
    if (CWnd* box = GetDlgItem(kDisabled)) {
        box->EnableWindow(TRUE);
        box->SetWindowText(L"Disabled");
        box->ShowWindow(SW_SHOW);
    }
    CheckDlgButton(kDisabled, m_disabled != 0 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CVDlgOTFLineModify::ApplyValues()
{
    // Closing can take the focus from a field and so call this once more; the flag keeps
    // half-typed text from being written then.
    if (m_closing != 0 || GetSafeHwnd() == nullptr)
        return;
    // Starts at zero because swscanf leaves a value alone when it finds no number: an empty field
    // counts as 0, and "12.7" is read as 12.
    std::array<int, 4> t{};
    for (int k = 0; k < 4; ++k) {
        CString text;
        GetDlgItemText(static_cast<int>(kFirstThreshold) + k, text);
        std::swscanf(text.GetString(), L"%d", &t[static_cast<size_t>(k)]);
    }
    CString text;
    GetDlgItemText(kOpacity, text);
    float opacity = 0.0f;
    std::swscanf(text.GetString(), L"%f", &opacity);
    if (opacity < 0.0f || opacity > 1.0f) {
        opacity = std::clamp(opacity, 0.0f, 1.0f);
        CString shown;
        shown.Format(L"%.2f", static_cast<double>(opacity));
        SetDlgItemText(kOpacity, shown);
    }
    // Goes from right to left so that each threshold is compared with an already corrected
    // neighbour. 100, 90, 80, 200 becomes 78, 79, 80, 200. The last one never moves, and there is
    // no lower limit: four zeros become -3, -2, -1, 0.
    for (int k = 2; k >= 0; --k)
        if (t[static_cast<size_t>(k)] >= t[static_cast<size_t>(k) + 1])
            t[static_cast<size_t>(k)] = t[static_cast<size_t>(k) + 1] - 1;
    // Written back even if nothing changed, so the fields show the numbers in use and not the
    // typed text.
    for (int k = 0; k < 4; ++k) {
        CString shown;
        shown.Format(L"%d", t[static_cast<size_t>(k)]);
        SetDlgItemText(static_cast<int>(kFirstThreshold) + k, shown);
    }
    // Enter followed by leaving the field applies the same values twice; the second pass ends here
    // without another write.
    if (t == m_thresholds && opacity == m_opacity)
        return;
    m_modified = 1;
    // Stored before the call, since WriteLine takes its points from the members.
    m_thresholds = t;
    m_opacity = opacity;
    WriteLine();
}

void CVDlgOTFLineModify::WriteLine()
{
    if (m_params == nullptr)
        return;
    const int current = CVOTFView::ReadSetInt(m_params, corbant::kOTFSetKind, 0);
    _OTFLINEINFO line;
    int index = m_line;
    // The present line is read first so that what it holds besides its points is kept; a result
    // below 2 leaves the line untouched.
    if (m_params->GetParam(otftuning::Id(corbant::kOTFLine, current), &line, &index) < 2)
        return;
    line.line.Reset();
    // The points form a trapezoid. Thresholds 78, 79, 80, 200 with opacity 0.5 give (78, 0), (79,
    // 0.5), (80, 0.5), (200, 0).
    const double heights[4] = {0.0, m_opacity, m_opacity, 0.0};
    for (int k = 0; k < 4; ++k)
        line.line.AddPoint(m_thresholds[static_cast<size_t>(k)], heights[k], 0.0);
    m_params->SetParam(otftuning::Id(corbant::kOTFLine, current), &line, &index);
}

void CVDlgOTFLineModify::OnFieldLeft()
{
    ApplyValues();
}

// Sends only the line's index and not the new state, so each click has to lead to exactly one
// call. It does not set m_modified, which speaks for thresholds and opacity alone.
void CVDlgOTFLineModify::OnDisabledBox()
{
    m_disabled = IsDlgButtonChecked(kDisabled) == BST_CHECKED ? 1 : 0;
    if (m_params == nullptr)
        return;
    const int current = CVOTFView::ReadSetInt(m_params, corbant::kOTFSetKind, 0);
    int index = m_line;
    m_params->SetParam(otftuning::Id(corbant::kOTFToggleLineDisable, current), &index, nullptr);
}

BOOL CVDlgOTFLineModify::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        // Enter applies the fields and is used up, so it does not press the default OK button and
        // the dialog stays open.
        ApplyValues();
        return TRUE;
    }
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        // Set before EndDialog, so that a field losing the focus during closing finds it in
        // ApplyValues.
        m_closing = 1;
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CEXDialog::PreTranslateMessage(msg);
}
