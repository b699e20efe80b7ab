#include "api/dialogs/XDlgDICOMFieldInformation.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/XMsgBox.h"
#include "api/config/DcmFieldInfo.h"
#include "api/dialogs/DialogScaling.h"
#include "api/dialogs/XDlgDICOMDictionary.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

#include <cwchar>
#include <initializer_list>
#include <iterator>

namespace xdlgdicomfieldinfo {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kComboTheme = 902000022;

using D = CXDlgDICOMFieldInformation;
constexpr int kEditIds[8] = {D::kLayoutAlignEdit, D::kLineNumberEdit, D::kFieldNameEdit, D::kGroupCodeEdit,
                             D::kElementCodeEdit,  D::kPrefixEdit,     D::kSuffixEdit,    D::kEmptyReplaceEdit};
constexpr int kButtonIds[8] = {IDOK, IDCANCEL, D::kDeleteButton, D::kFieldNameButton,
                               D::kLayoutGroup, D::kDicomGroup, D::kPrefixGroup, D::kAdvancedGroup};
constexpr const wchar_t* kFontSizes[] = {L"8", L"9", L"10", L"12", L"14", L"16", L"24", L"28"};

constexpr std::uint32_t kHeaderValueTags[] = {
    0x00101030u, 0x00080060u, 0x00080070u, 0x00080080u, 0x00080090u, 0x00081030u, 0x0008103Eu,
    0x00081070u, 0x00081090u, 0x00180023u, 0x00181050u, 0x00185100u, 0x00200010u,
};

// A hexadecimal code text ("0x0010", "10", "0019") kept to 16 bits; 0 for no number.
std::uint32_t ReadHexCode(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    wchar_t* end = nullptr;
    const unsigned long long value = std::wcstoull(trimmed.GetString(), &end, 16);
    if (end == trimmed.GetString())
        return 0;
    return static_cast<std::uint32_t>(value & 0xFFFFu);
}

CString CodeText(std::uint32_t half)
{
    CString text;
    text.Format(L"0x%04x", half & 0xFFFFu);
    return text;
}

// The text of the selected entry of a drop-down list, empty without a selection.
CString SelectedText(const CComboBox& box)
{
    CString text;
    const int selected = box.GetCurSel();
    if (selected >= 0)
        box.GetLBText(selected, text);
    return text;
}

} // namespace xdlgdicomfieldinfo

CXDlgDICOMFieldInformation::CXDlgDICOMFieldInformation(CWnd* parent) : m_template(MakeTemplate()), m_fontFace(0)
{
    InitModalIndirect(&m_template, parent);
}

CXDlgDICOMFieldInformation::~CXDlgDICOMFieldInformation() = default;

CDialogTemplate CXDlgDICOMFieldInformation::MakeTemplate()
{
    const DWORD readOnly = ES_AUTOHSCROLL | ES_READONLY;
    const DWORD dropDown = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    CDialogTemplate dialog(L"DICOM Field Information", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 260,
                           234);
    dialog.LText(L"Layout Align", -1, 14, 18, 52, 8)
        .EditText(kLayoutAlignEdit, 70, 16, 62, 12, readOnly)
        .LText(L"Line Number", -1, 140, 18, 50, 8)
        .EditText(kLineNumberEdit, 195, 16, 50, 12, readOnly)
        .LText(L"Field Name", -1, 14, 56, 52, 8)
        .EditText(kFieldNameEdit, 70, 54, 155, 12, readOnly)
        .PushButton(L"...", kFieldNameButton, 228, 54, 18, 12)
        .LText(L"Group Code (Hex)", -1, 14, 72, 64, 8)
        .EditText(kGroupCodeEdit, 80, 70, 50, 12, readOnly)
        .LText(L"Element Code (Hex)", -1, 134, 72, 70, 8)
        .EditText(kElementCodeEdit, 206, 70, 40, 12, readOnly)
        .AutoCheckBox(L"Always Show", kAlwaysShowCheck, 14, 88, 80, 10)
        .AutoCheckBox(L"Header Value", kHeaderValueCheck, 100, 88, 80, 10)
        .LText(L"Prefix", -1, 14, 123, 28, 8)
        .EditText(kPrefixEdit, 45, 121, 80, 12, ES_AUTOHSCROLL)
        .LText(L"Suffix", -1, 135, 123, 28, 8)
        .EditText(kSuffixEdit, 165, 121, 80, 12, ES_AUTOHSCROLL)
        .LText(L"Number Format", -1, 14, 158, 72, 8)
        .ComboBox(kNumberFormatList, 88, 156, 157, 100, dropDown)
        .LText(L"If Empty, Replace to", -1, 14, 174, 72, 8)
        .EditText(kEmptyReplaceEdit, 88, 172, 157, 12, ES_AUTOHSCROLL)
        .LText(L"Font Options", -1, 14, 190, 72, 8)
        .ComboBox(kFontSizeList, 88, 188, 40, 100, dropDown)
        .ComboBox(kFontFaceList, 133, 188, 112, 100, dropDown)
        .PushButton(L"Delete", kDeleteButton, 7, 213, 50, 14)
        .DefPushButton(L"OK", IDOK, 149, 213, 50, 14)
        .PushButton(L"Cancel", IDCANCEL, 203, 213, 50, 14)
        // Group boxes after what they frame: the themed box paints over later siblings.
        .GroupBox(L"Layout Information", kLayoutGroup, 7, 5, 246, 32)
        .GroupBox(L"DICOM Information", kDicomGroup, 7, 41, 246, 62)
        .GroupBox(L"Prefix/Suffix", kPrefixGroup, 7, 108, 246, 32)
        .GroupBox(L"Advanced Setting", kAdvancedGroup, 7, 144, 246, 62);
    return dialog;
}

void CXDlgDICOMFieldInformation::AddDicomDict(std::uint32_t tag, const CString& name)
{
    m_extraDicts.emplace_back(tag, name);
}

void CXDlgDICOMFieldInformation::ShowEntry(const CString& corner, int row, const CString& name, std::uint32_t tag,
                                           const SDcmFieldInfo& entry)
{
    m_strLayoutAlign = corner;
    m_nLineNumber = row;
    m_strFieldName = name;
    m_strGroupCode.Format(L"0x%04x", (tag >> 16) & 0xFFFFu);
    m_strElementCode.Format(L"0x%04x", tag & 0xFFFFu);
    m_strNumberFormat = entry.m_format;
    m_strEmptyReplace = entry.m_default;
    m_strPrefix = entry.m_prefix;
    m_strSuffix = entry.m_suffix;
    m_strFontSize = entry.m_fontSize;
    m_strFontFace = entry.m_fontFace;
    m_bAlwaysShow = entry.m_alwaysShow;
    m_bHeaderValue = entry.m_headerValue;
}

void CXDlgDICOMFieldInformation::TakeEntry(SDcmFieldInfo& entry) const
{
    entry.m_tag = GetTag();
    entry.m_format = m_strNumberFormat;
    entry.m_default = m_strEmptyReplace;
    entry.m_prefix = m_strPrefix;
    entry.m_suffix = m_strSuffix;
    entry.m_fontSize = m_strFontSize;
    entry.m_fontFace = m_strFontFace;
    entry.m_alwaysShow = m_bAlwaysShow;
    entry.m_headerValue = m_bHeaderValue;
}

std::uint32_t CXDlgDICOMFieldInformation::TagOfCodes(const CString& group, const CString& element)
{
    return (xdlgdicomfieldinfo::ReadHexCode(group) << 16) | xdlgdicomfieldinfo::ReadHexCode(element);
}

int CXDlgDICOMFieldInformation::ShowsHeaderValue(std::uint32_t tag)
{
    for (std::uint32_t shown : xdlgdicomfieldinfo::kHeaderValueTags)
        if (shown == tag)
            return 1;
    return 0;
}

CString CXDlgDICOMFieldInformation::WithoutSeparators(CString text)
{
    text.Remove(L';');
    text.Remove(L'/');
    return text;
}

void CXDlgDICOMFieldInformation::ThemeControls()
{
    namespace x = xdlgdicomfieldinfo;
    for (int i = 0; i < 8; ++i) {
        m_edits[i].SubclassDlgItem(static_cast<UINT>(x::kEditIds[i]), this);
        m_buttons[i].SubclassDlgItem(static_cast<UINT>(x::kButtonIds[i]), this);
    }
    m_checks[0].SubclassDlgItem(kAlwaysShowCheck, this);
    m_checks[1].SubclassDlgItem(kHeaderValueCheck, this);
    m_numberFormat.SubclassDlgItem(kNumberFormatList, this);
    m_fontSize.SubclassDlgItem(kFontSizeList, this);
    m_fontFace.SubclassDlgItem(kFontFaceList, this);
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(x::kDialogTheme));
    for (CEXEdit& edit : m_edits)
        edit.SetTheme(resources->GetTheme(x::kEditTheme));
    for (CEXButton& button : m_buttons)
        button.SetTheme(resources->GetTheme(x::kButtonTheme));
    for (CEXButton& check : m_checks)
        check.SetTheme(resources->GetTheme(x::kButtonTheme));
    for (CEXComboBox* box : {&m_numberFormat, &m_fontSize, static_cast<CEXComboBox*>(&m_fontFace)})
        box->SetTheme(resources->GetTheme(x::kComboTheme));
}

namespace xdlgdicomfieldinfo {

// The template gives each box the height of its dropped list: the box itself is one line high,
// as the other dialogs set theirs, or it covers the rows below it and the OK and Cancel row.
void FitSelectionFields(CWnd& dialog, std::initializer_list<CEXComboBox*> boxes)
{
    CRect rect;
    dialog.GetWindowRect(&rect);
    const UINT itemHeight = static_cast<UINT>(6.0f + 10.0f * GetResRatio(rect.CenterPoint()));
    for (CEXComboBox* box : boxes)
        box->SetItemHeight(-1, itemHeight);
}

} // namespace xdlgdicomfieldinfo

void CXDlgDICOMFieldInformation::FillNumberFormats()
{
    m_numberFormat.ResetContent();
    m_numberFormat.AddString(CString(L"      ") + CVAPIMLSupport::GetString(93));
    for (int id : {97, 98, 99})
        m_numberFormat.AddString(CVAPIMLSupport::GetString(static_cast<UINT>(id)));
    const int found = m_strNumberFormat.IsEmpty() ? -1 : m_numberFormat.FindString(-1, m_strNumberFormat);
    m_numberFormat.SetCurSel(found >= 0 ? found : 0);
}

void CXDlgDICOMFieldInformation::InitDemoFontSizeType()
{
    m_fontSize.ResetContent();
    for (const wchar_t* size : xdlgdicomfieldinfo::kFontSizes)
        m_fontSize.AddString(size);
    CRect box;
    m_fontSize.GetWindowRect(&box);
    if (box.Height() > 0)
        m_fontSize.SetItemHeight(0, static_cast<UINT>(box.Height()));

    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    CString xpath;
    xpath.Format(L"//%s/%s/%s", L"viewer_config", L"General", L"GUI_Option");
    IXMLDOMNodePtr node = settings != nullptr ? settings->GetSettingNode(xpath) : IXMLDOMNodePtr();
    CString size = m_strFontSize;
    if (size.IsEmpty()) {
        if (!node || !GetNodeTextByXPath(node, L"Demographic_Font_Size", size) || size.IsEmpty())
            size = L"16";
    }
    m_fontSize.SetCurSel(m_fontSize.FindStringExact(-1, size));

    CString face = m_strFontFace;
    if (face.IsEmpty() && node)
        GetNodeTextByXPath(node, L"Demographic_Font_Face", face);
    if (m_fontFace.GetCount() == 0)
        m_fontFace.RegFonts();
    int found = m_fontFace.FindFace(face);
    if (found < 0)
        found = m_fontFace.FindFace(L"Tahoma");
    m_fontFace.SetCurSel(found);
}

void CXDlgDICOMFieldInformation::UpdateHeaderValueBox()
{
    if (CWnd* box = GetDlgItem(kHeaderValueCheck))
        box->ShowWindow(ShowsHeaderValue(GetTag()) ? SW_SHOW : SW_HIDE);
}

void CXDlgDICOMFieldInformation::SetCodesEditable(BOOL editable)
{
    m_bCodesEditable = editable ? 1 : 0;
    m_edits[3].SetReadOnly(!editable);
    m_edits[4].SetReadOnly(!editable);
}

void CXDlgDICOMFieldInformation::ShowFields()
{
    CString line;
    line.Format(L"%d", m_nLineNumber);
    SetDlgItemText(kLayoutAlignEdit, m_strLayoutAlign);
    SetDlgItemText(kLineNumberEdit, line);
    SetDlgItemText(kFieldNameEdit, m_strFieldName);
    SetDlgItemText(kGroupCodeEdit, m_strGroupCode);
    SetDlgItemText(kElementCodeEdit, m_strElementCode);
    SetDlgItemText(kPrefixEdit, m_strPrefix);
    SetDlgItemText(kSuffixEdit, m_strSuffix);
    SetDlgItemText(kEmptyReplaceEdit, m_strEmptyReplace);
    CheckDlgButton(kAlwaysShowCheck, m_bAlwaysShow ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kHeaderValueCheck, m_bHeaderValue ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CXDlgDICOMFieldInformation::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    SetWindowText(CVAPIMLSupport::GetString(54));
    ThemeControls();
    xdlgdicomfieldinfo::FitSelectionFields(*this, {&m_numberFormat, &m_fontSize, &m_fontFace});
    ShowFields();
    UpdateHeaderValueBox();
    FillNumberFormats();
    InitDemoFontSizeType();
    dialogscaling::ScaleByDisplayRatio(*this);
    CenterWindow();
    return TRUE;
}

void CXDlgDICOMFieldInformation::OnOK()
{
    // Pasted text passes the typed-key filter: the separators go here, from every text.
    const struct {
        int id;
        CString* field;
    } texts[] = {{kFieldNameEdit, &m_strFieldName}, {kGroupCodeEdit, &m_strGroupCode},
                 {kElementCodeEdit, &m_strElementCode}, {kPrefixEdit, &m_strPrefix},
                 {kSuffixEdit, &m_strSuffix}, {kEmptyReplaceEdit, &m_strEmptyReplace}};
    for (const auto& t : texts) {
        GetDlgItemText(t.id, *t.field);
        *t.field = WithoutSeparators(*t.field);
    }
    m_bAlwaysShow = IsDlgButtonChecked(kAlwaysShowCheck) == BST_CHECKED ? 1 : 0;
    m_bHeaderValue = IsDlgButtonChecked(kHeaderValueCheck) == BST_CHECKED ? 1 : 0;
    CString format = xdlgdicomfieldinfo::SelectedText(m_numberFormat);
    const int blank = format.Find(L' ');
    m_strNumberFormat = WithoutSeparators(blank >= 0 ? format.Left(blank) : format);
    m_strFontSize = xdlgdicomfieldinfo::SelectedText(m_fontSize);
    m_strFontFace = WithoutSeparators(xdlgdicomfieldinfo::SelectedText(m_fontFace));
    EndDialog(IDOK);
}

void CXDlgDICOMFieldInformation::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CXDlgDICOMFieldInformation::OnDelete()
{
    CString question = CVAPIMLSupport::GetString(94);
    question.Replace(L"%s", m_strFieldName);
    CXMsgBox box(question, 1, this);
    if (box.DoModal() != IDOK)
        return;
    m_strFieldName.Empty();
    m_strGroupCode = L"0x0000";
    m_strElementCode = L"0x0000";
    for (CString* text : {&m_strNumberFormat, &m_strPrefix, &m_strEmptyReplace, &m_strSuffix, &m_strFontSize,
                          &m_strFontFace})
        text->Empty();
    m_bAlwaysShow = 0;
    m_bHeaderValue = 0;
    ShowFields();
    m_numberFormat.SetCurSel(0);
    m_fontSize.SetCurSel(-1);
    m_fontFace.SetCurSel(-1);
    EndDialog(IDOK);
}

void CXDlgDICOMFieldInformation::ApplyDictionaryChoice(std::uint32_t tag, const CString& name)
{
    m_strFieldName = name;
    if (tag == corbant::kTagUserDefined) {
        m_strGroupCode.Empty();
        m_strElementCode.Empty();
    } else {
        m_strGroupCode = xdlgdicomfieldinfo::CodeText(tag >> 16);
        m_strElementCode = xdlgdicomfieldinfo::CodeText(tag);
    }
    if (m_hWnd == nullptr)
        return;
    SetCodesEditable(tag == corbant::kTagUserDefined);
    UpdateHeaderValueBox();
    ShowFields();
    if (tag == corbant::kTagUserDefined)
        m_edits[3].SetFocus();
}

void CXDlgDICOMFieldInformation::OnBtnFieldName()
{
    // Typed codes after "User define" count as the current tag.
    GetDlgItemText(kGroupCodeEdit, m_strGroupCode);
    GetDlgItemText(kElementCodeEdit, m_strElementCode);
    CXDlgDICOMDictionary dictionary(this);
    dictionary.m_nTag = GetTag();
    dictionary.SetExtraEntries(m_extraDicts);
    if (DOMODAL(&dictionary) != IDOK)
        return;
    ApplyDictionaryChoice(dictionary.m_nTag, dictionary.m_strName);
}

BOOL CXDlgDICOMFieldInformation::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == kDeleteButton) {
            OnDelete();
            return TRUE;
        }
        if (LOWORD(wParam) == kFieldNameButton) {
            OnBtnFieldName();
            return TRUE;
        }
    }
    return CEXDialog::OnCommand(wParam, lParam);
}

BOOL CXDlgDICOMFieldInformation::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_CHAR && (msg->wParam == L';' || msg->wParam == L'/') &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)))
        return TRUE;
    return CEXDialog::PreTranslateMessage(msg);
}

LRESULT CXDlgDICOMFieldInformation::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        m_extraDicts.clear();
    return CEXDialog::WindowProc(message, wParam, lParam);
}
