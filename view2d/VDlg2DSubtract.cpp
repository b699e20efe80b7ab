/*
 * Shows a modal dialog for subtracting mask frames and keeps its values in plain members. A caller
 * fills them through the setters or from a DICOM header, runs DoModal and reads them back through
 * the getters after IDOK; DoDataExchange moves them between members and controls. The dialog
 * template is built in code and has to be registered before the base class constructor receives
 * its name. ReferenceFrames turns the typed frame list into numbers and needs no dialog.
 */
#include "view2d/VDlg2DSubtract.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObjectCommon.h"
#include "Wendril/EXResMngr.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "ui/DataExchange.h"
#include "ui/ResourceModule.h"
#include "ui/WinStyles.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/MLSupport/V2DTextIds.h"

#include <cmath>

namespace vdlg2dsubtract {

using Dialog = CVDlg2DSubtract;

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kStaticTheme = 912000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kEditTheme = 904000022;

// DICOM tags with the group in the high word and the element in the low word: 0x00286100 is
// (0028,6100). The three below are read from inside that sequence's item, not from the header
// itself.
constexpr unsigned long kMaskSubtractionSequence = 0x00286100;
constexpr unsigned long kMaskFrameNumbers = 0x00286110;
constexpr unsigned long kMaskSubPixelShift = 0x00286114;
constexpr unsigned long kApplicableFrameRange = 0x00286102;

const CDialogTemplate& SubtractTemplate()
{
    static const CDialogTemplate dialog = [] {
        CDialogTemplate t(L"Subtraction", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 186, 92, L"Tahoma",
                          9);
        t.AutoCheckBox(L"Negative", Dialog::kNegative, 8, 56, 80, 12, WS_TABSTOP);
        t.LText(L"Shift (X, Y)", Dialog::kShiftLabel, 8, 26, 60, 12);
        t.LText(L"Reference", Dialog::kReferenceLabel, 8, 8, 60, 12);
        t.LText(L"Range", Dialog::kRangeLabel, 8, 42, 60, 12);
        t.PushButton(L"Cancel", IDCANCEL, 128, 72, 50, 14, WS_TABSTOP);
        t.DefPushButton(L"OK", IDOK, 74, 72, 50, 14, WS_TABSTOP);
        t.EditText(Dialog::kShiftY, 128, 24, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER);
        t.EditText(Dialog::kShiftX, 72, 24, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER);
        t.EditText(Dialog::kReference, 72, 6, 106, 12, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER);
        t.EditText(Dialog::kRangeStart, 72, 40, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER);
        t.EditText(Dialog::kRangeEnd, 128, 40, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER);
        return t;
    }();
    return dialog;
}

// The initializer of a function static runs once, so however many dialogs are constructed the
// template is registered a single time.
void RegisterSubtractTemplate()
{
    static const bool registered = [] {
        v2dsettings::RegisterTemplate(Dialog::kTemplate, SubtractTemplate());
        return true;
    }();
    (void)registered;
}

// The plug-in's module is the resource module while the dialog runs.
class SubtractResourceScope {
public:
    // The old handle is saved even when the plug-in has no module handle to set, so the destructor
    // can restore it without a check.
    SubtractResourceScope() : m_previous(AfxGetResourceHandle())
    {
        if (HINSTANCE module = ::Get2DModuleInstance())
            AfxSetResourceHandle(module);
    }
    ~SubtractResourceScope() { AfxSetResourceHandle(m_previous); }
    SubtractResourceScope(const SubtractResourceScope&) = delete;
    SubtractResourceScope& operator=(const SubtractResourceScope&) = delete;

private:
    HINSTANCE m_previous;
};

// Every value of an integer attribute, in order.
std::vector<int> IntValuesOf(CDcmObjectCommon& item, unsigned long tag)
{
    std::vector<int> values;
    int value = 0;
    for (DCMRESULT read = item.GetValue(tag, &value); read == DCM_SUCCESS; read = item.GetNextValue(tag, &value))
        values.push_back(value);
    return values;
}

// GetValue reads the first value and GetNextValue the ones after it. The first result other than
// success ends the loop, so a missing attribute gives an empty vector.
std::vector<double> RealValuesOf(CDcmObjectCommon& item, unsigned long tag)
{
    std::vector<double> values;
    double value = 0.0;
    for (DCMRESULT read = item.GetValue(tag, &value); read == DCM_SUCCESS; read = item.GetNextValue(tag, &value))
        values.push_back(value);
    return values;
}

} // namespace vdlg2dsubtract

// The comma operator registers the template before its name is passed to the base class; a call in
// the constructor body would come too late.
CVDlg2DSubtract::CVDlg2DSubtract(CWnd* parent)
    : CEXDialog((vdlg2dsubtract::RegisterSubtractTemplate(), v2dsettings::TemplateName(kTemplate)), parent)
{
}

CVDlg2DSubtract::~CVDlg2DSubtract() = default;

INT_PTR CVDlg2DSubtract::DoModal()
{
    vdlg2dsubtract::SubtractResourceScope resources;
    return CEXDialog::DoModal();
}

void CVDlg2DSubtract::PrefillFromHeader(CDcmObjectCommon* header, int frames)
{
    namespace d = vdlg2dsubtract;
    // The defaults are set first, so each early return and each missing attribute below leaves a
    // complete set of values.
    m_strReference = L"1";
    m_nShiftX = 0;
    m_nShiftY = 0;
    m_nRangeStart = 1;
    m_nRangeEnd = frames;
    m_nNegative = 0;
    CDcmItem item(1);
    if (header == nullptr || header->GetValue(d::kMaskSubtractionSequence, &item) != DCM_SUCCESS)
        return;
    const std::vector<int> masks = d::IntValuesOf(item, d::kMaskFrameNumbers);
    if (!masks.empty()) {
        CString joined;
        // Only the numbers after the first get a leading comma: masks 3, 4 and 5 become "3,4,5",
        // the form ReferenceFrames reads back.
        for (size_t i = 0; i < masks.size(); ++i) {
            CString number;
            number.Format(i == 0 ? L"%d" : L",%d", masks[i]);
            joined += number;
        }
        m_strReference = joined;
    }
    const std::vector<double> shift = d::RealValuesOf(item, d::kMaskSubPixelShift);
    // The members are whole numbers, so a fraction is cut toward zero: 1.7 becomes 1 and -0.6
    // becomes 0.
    if (!shift.empty())
        m_nShiftX = static_cast<int>(shift[0]);
    if (shift.size() > 1)
        m_nShiftY = static_cast<int>(shift[1]);
    // Only the first pair of the attribute is used. With a single value the end stays at the frame
    // count set above.
    const std::vector<int> range = d::IntValuesOf(item, d::kApplicableFrameRange);
    if (!range.empty())
        m_nRangeStart = range[0];
    if (range.size() > 1)
        m_nRangeEnd = range[1];
}

std::vector<int> CVDlg2DSubtract::ReferenceFrames(const CString& reference)
{
    std::vector<int> frames;
    const std::wstring text(static_cast<LPCWSTR>(reference));
    size_t start = 0;
    // The test includes start equal to the size, which happens after a trailing comma; substr then
    // gives an empty token, which is skipped. "3,,x5" gives 3 and 0, and "2,4-6" gives 2 and 4.
    while (start <= text.size()) {
        const size_t comma = text.find(L',', start);
        const std::wstring token = text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        if (!token.empty()) {
            // A number as far as it reads; anything else is frame 0, which no image holds.
            wchar_t* end = nullptr;
            const long value = std::wcstol(token.c_str(), &end, 10);
            // wcstol returns the limit of long on overflow, so such a number also falls outside
            // the bounds and becomes 0. Negative numbers down to -100000 pass unchanged, so a
            // caller has to check the frame range itself.
            frames.push_back(value > 100000 || value < -100000 ? 0 : static_cast<int>(value));
        }
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    return frames;
}

void CVDlg2DSubtract::DoDataExchange(CDataExchange* dx)
{
    CEXDialog::DoDataExchange(dx);
    DDX_Text(dx, kShiftX, m_nShiftX);
    DDX_Text(dx, kShiftY, m_nShiftY);
    DDX_Text(dx, kRangeStart, m_nRangeStart);
    DDX_Text(dx, kRangeEnd, m_nRangeEnd);
    DDX_Text(dx, kReference, m_strReference);
    DDX_Check(dx, kNegative, m_nNegative);
}

BOOL CVDlg2DSubtract::OnInitDialog()
{
    namespace d = vdlg2dsubtract;
    CEXDialog::OnInitDialog();
    auto* resources = GetGlobalObject<CEXResMngr>(corbant::kGlobalResMngrVeryHigh);
    if (resources != nullptr)
        SetTheme(resources->GetTheme(d::kDialogTheme));
    for (int id : {kReferenceLabel, kShiftLabel, kRangeLabel})
        m_controls.Label(this, id, resources, d::kStaticTheme);
    for (int id : {IDOK, IDCANCEL, static_cast<int>(kNegative)})
        m_controls.Button(this, id, resources, d::kButtonTheme);
    for (int id : {kShiftY, kShiftX, kReference, kRangeStart, kRangeEnd})
        m_controls.Edit(this, id, resources, d::kEditTheme);
    v2dsettings::SetLabel(this, kReferenceLabel, plimsor::kTextReference);
    v2dsettings::SetLabel(this, kShiftLabel, plimsor::kTextShiftXY);
    v2dsettings::SetLabel(this, kNegative, plimsor::kTextNegative);
    v2dsettings::SetLabel(this, IDOK, plimsor::kTextOK);
    v2dsettings::SetLabel(this, IDCANCEL, plimsor::kTextCancel);
    SetWindowText(CV2DMLSupport::GetString(plimsor::kTextSubtraction));
    CenterWindow();
    return TRUE;
}

// UpdateData(TRUE) copies the controls into the members, so the getters return the typed values
// once DoModal has returned IDOK.
void CVDlg2DSubtract::OnOK()
{
    // A value that does not read keeps the dialog open with the exchange's message.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

// There is no UpdateData here, so after a cancel the members still hold what they held before the
// typing.
void CVDlg2DSubtract::OnCancel()
{
    CEXDialog::OnCancel();
}
