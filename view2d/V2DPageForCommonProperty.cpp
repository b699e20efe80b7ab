#include "view2d/V2DPageForCommonProperty.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/XMsgBox.h"
#include "api/config/VProperties.h"
#include "api/framework/WindowHelpers.h"
#include "ui/ColorDialog.h"
#include "ui/DataExchange.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "view2d/Property2DIds.h"

IMPLEMENT_DYNCREATE(CV2DPageForCommonProperty, CEXPropertyPage)

namespace v2dpageforcommon {

using Page = CV2DPageForCommonProperty;

constexpr UINT kListTheme = 902000022;
constexpr UINT kLabelTheme = 912000022;
constexpr UINT kColourButtonTheme = 901000500;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kOutlineWidthId = 10203;
constexpr UINT kOutlineColourId = 10204;
constexpr UINT kCrossColourId = 10207;
constexpr UINT kGlassSizeId = 12027;
constexpr UINT kZoomOffsetId = 12028;
constexpr UINT kMiddleId = 10140;
constexpr UINT kLastId = 10141;
constexpr int kOutlineWidthDefault = 2;

struct Check {
    int control;
    UINT property;
    UINT label; // 0: the template's text stays
};

// In the order the page reads them. Text 1036 of the table is another command's: "Inverse"
// keeps the template's text.
constexpr Check kChecks[] = {{4015, 10100, 1232},  {4001, 10101, 1233},
                             {4002, 10102, 1234},  {4005, 10104, 1235},
                             {4006, 10105, 1236},  {4016, 10202, 1239},
                             {30344, 10133, 1232}, {30348, 10134, 1233},
                             {30346, 10135, 1234}, {30345, 10136, 1235},
                             {30347, 10137, 1236}, {30316, 10131, 1314},
                             {30287, 10121, 1066}, {30288, 10122, 1221},
                             {30289, 10123, 1222}, {30290, 10124, 1223},
                             {30291, 10125, 1224}, {30292, 10126, 0},
                             {30286, 10127, 1225}, {30314, 10128, 0},
                             {30315, 10129, 0},    {Page::kIgnorePadding, 10138, 1357}};

// Group frames and labels; 1148 of the table is another tool's name, so "Magnification" stays.
constexpr Check kLabels[] = {{30325, 0, 1228}, {30281, 0, 1295}, {30283, 0, 1296}, {30349, 0, 1330},
                             {30327, 0, 0},    {3023, 0, 1293},  {3020, 0, 1294},  {30328, 0, 1231}};
constexpr int kPlainLabels[] = {30281, 30283, 30349, 3023, 3020};
constexpr int kFrames[] = {30325, 30327, 30343, 30328, 30359};

void AddCommonChecks(CDialogTemplate& t)
{
    const struct {
        const wchar_t* text;
        int id;
        short x, y;
    } checks[] = {{L"Windowing value", 4015, 14, 15},
                  {L"Zoom factor", 4001, 14, 27},
                  {L"Scale bar", 4002, 14, 39},
                  {L"Annotation", 4005, 14, 51},
                  {L"Demographic info", 4006, 14, 63},
                  {L"Ignore padding value", Page::kIgnorePadding, 90, 63},
                  {L"Fit to shutter", 30314, 14, 75},
                  {L"VOI On/Off", 30315, 14, 87},
                  {L"Page indicator On/Off", 30316, 14, 99},
                  {L"Smart zoom", 4016, 175, 15},
                  {L"Windowing value", 30344, 175, 77},
                  {L"Zoom factor", 30348, 175, 89},
                  {L"Scale bar", 30346, 175, 101},
                  {L"Annotation", 30345, 175, 113},
                  {L"Demographic info", 30347, 175, 125},
                  {L"Windowing", 30287, 175, 157},
                  {L"Calibration", 30288, 175, 169},
                  {L"Ordinal", 30289, 175, 181},
                  {L"Annotation / Shutter", 30290, 175, 193},
                  {L"Rotation / Flip", 30291, 175, 205},
                  {L"Inverse", 30292, 175, 217},
                  {L"Always confirm before saving", 30286, 175, 229}};
    for (const auto& c : checks)
        t.AutoCheckBox(c.text, c.id, c.x, c.y, 140, 10, WS_TABSTOP);
}

void RegisterCommonTemplate()
{
    static const bool registered = [] {
        CDialogTemplate t(L"Common1", WS_CHILD | WS_CAPTION | DS_CONTROL, 0, 0, 330, 250, L"Tahoma", 9);
        AddCommonChecks(t);
        // The themed labels draw one line: the longest, "Cross-Ref Outline color", sets the column.
        t.LText(L"Outline width", Page::kOutlineWidthLabel, 14, 115, 80, 10);
        t.ComboBox(Page::kOutlineWidth, 96, 113, 60, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
        t.LText(L"Outline color", Page::kOutlineColorLabel, 14, 130, 80, 10);
        t.PushButton(L"", Page::kOutlineColor, 96, 128, 60, 12, WS_TABSTOP);
        t.LText(L"Cross-Ref Outline color", Page::kCrossOutlineColorLabel, 14, 145, 80, 10);
        t.PushButton(L"", Page::kCrossOutlineColor, 96, 143, 60, 12, WS_TABSTOP);
        t.LText(L"First", -1, 14, 180, 32, 10);
        t.EditText(Page::kFirstEdit, 50, 178, 100, 12, ES_AUTOHSCROLL | WS_BORDER);
        t.LText(L"Middle", -1, 14, 194, 32, 10);
        t.EditText(Page::kMiddleEdit, 50, 192, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
        t.LText(L"Last", -1, 14, 208, 32, 10);
        t.EditText(Page::kLastEdit, 50, 206, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
        t.LText(L"ex) CR,CT,MR", -1, 50, 222, 100, 10);
        t.LText(L"Magic glass Size", Page::kGlassSizeLabel, 175, 30, 80, 10);
        t.EditText(Page::kGlassSize, 260, 28, 55, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
        t.LText(L"Magic glass Zoom offset", Page::kZoomOffsetLabel, 175, 45, 80, 10);
        t.EditText(Page::kZoomOffset, 260, 43, 55, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
        // Each frame follows what it frames: it draws over the page's pixels.
        t.GroupBox(L"Display", Page::kDisplayFrame, 7, 4, 155, 158);
        t.GroupBox(L"Image Display Page", Page::kDisplayPageFrame, 7, 166, 155, 72);
        t.GroupBox(L"Magnification", Page::kMagnificationFrame, 168, 4, 155, 58);
        t.GroupBox(L"Capture Option (As Shown Only)", Page::kCaptureFrame, 168, 66, 155, 76);
        t.GroupBox(L"Save Option", Page::kSaveFrame, 168, 146, 155, 96);
        v2dsettings::RegisterTemplate(Page::kTemplate, t);
        return true;
    }();
    (void)registered;
}

// Splits at every comma; an empty piece between two commas is an item, a trailing comma none.
std::vector<CString> CommaItems(const CString& list)
{
    std::vector<CString> items;
    int start = 0;
    while (start < list.GetLength()) {
        const int comma = list.Find(L',', start);
        const int end = comma < 0 ? list.GetLength() : comma;
        items.push_back(list.Mid(start, end - start));
        if (comma < 0)
            break;
        start = comma + 1;
    }
    return items;
}

} // namespace v2dpageforcommon

CV2DPageForCommonProperty::CV2DPageForCommonProperty()
    : CEXPropertyPage((v2dpageforcommon::RegisterCommonTemplate(), v2dsettings::TemplateName(kTemplate)), 0)
{
    for (const auto& check : v2dpageforcommon::kChecks)
        m_values[check.property] = 0;
    for (UINT id : {10103U, 10202U, 10121U, 10122U, 10123U, 10124U, 10125U, 10126U, 10127U, 10138U})
        m_values[id] = 1;
    m_values[v2dpageforcommon::kOutlineWidthId] = v2dpageforcommon::kOutlineWidthDefault;
    m_values[v2dpageforcommon::kGlassSizeId] = 200;
}

CV2DPageForCommonProperty::CV2DPageForCommonProperty(const CString& caption) : CV2DPageForCommonProperty()
{
    m_strCaption = caption;
    m_psp.pszTitle = m_strCaption.GetString();
}

CString CV2DPageForCommonProperty::CleanModalityList(const CString& text)
{
    CString clean = text;
    clean.Remove(L' ');
    clean.Remove(L'\t');
    return clean;
}

bool CV2DPageForCommonProperty::ShareModality(const CString& middle, const CString& last)
{
    if (middle.IsEmpty() || last.IsEmpty())
        return false;
    const std::vector<CString> lastItems = v2dpageforcommon::CommaItems(last);
    for (const CString& item : v2dpageforcommon::CommaItems(middle))
        for (const CString& other : lastItems)
            if (item == other)
                return true;
    return false;
}

void CV2DPageForCommonProperty::PrepareControls()
{
    namespace c = v2dpageforcommon;
    CEXResMngr* resources = v2dsettings::ResourcesUnder(this);
    m_outlineWidth = m_controls.DropList(this, kOutlineWidth, resources, c::kListTheme);
    for (int id : c::kPlainLabels)
        m_controls.Label(this, id, resources, c::kLabelTheme);
    for (int id : {kOutlineColor, kCrossOutlineColor})
        m_controls.Button(this, id, resources, c::kColourButtonTheme);
    for (int id : {kFirstEdit, kMiddleEdit, kLastEdit, kGlassSize, kZoomOffset})
        m_controls.Edit(this, id, resources, c::kEditTheme);
    for (const auto& check : c::kChecks)
        m_controls.Button(this, check.control, resources, c::kButtonTheme);
    for (int id : c::kFrames)
        m_controls.Button(this, id, resources, c::kButtonTheme);
    if (m_outlineWidth != nullptr) {
        m_outlineWidth->ResetContent();
        v2dsettings::FillNumbered(*m_outlineWidth, 1, 20);
        v2dsettings::SetItemHeights(*m_outlineWidth, v2dsettings::ListItemHeight(v2dsettings::RatioUnder(this)));
    }
    PaintColourButtons();
    for (const auto& label : c::kLabels)
        v2dsettings::SetLabel(this, label.control, label.label);
    for (const auto& check : c::kChecks)
        v2dsettings::SetLabel(this, check.control, check.label);
    m_values[c::kGlassSizeId] = 200;
    m_dZoomOffset = 2.0;
    if (CWnd* padding = GetDlgItem(kIgnorePadding))
        padding->ShowWindow(SW_HIDE);
    if (CWnd* first = GetDlgItem(kFirstEdit)) {
        first->EnableWindow(FALSE);
        first->SetWindowText(L"others");
    }
}

BOOL CV2DPageForCommonProperty::OnInitDialog()
{
    CEXPropertyPage::OnInitDialog();
    PrepareControls();
    if (CVProperties* properties = v2dsettings::SheetProperties(this))
        ReadSettings(properties);
    UpdateData(FALSE);
    return TRUE;
}

void CV2DPageForCommonProperty::ReadSettings(CVProperties* properties)
{
    namespace c = v2dpageforcommon;
    for (UINT id : {10100U, 10101U, 10102U, 10103U, 10104U, 10105U, 10202U})
        m_values[id] = v2dsettings::ReadSetting(properties, id, m_values[id]);
    properties->GetProperty(c::kMiddleId, &m_strMiddle, nullptr);
    properties->GetProperty(c::kLastId, &m_strLast, nullptr);
    SetDlgItemText(kMiddleEdit, m_strMiddle);
    SetDlgItemText(kLastEdit, m_strLast);
    for (UINT id : {10133U, 10134U, 10135U, 10136U, 10137U, 10131U, c::kOutlineWidthId})
        m_values[id] = v2dsettings::ReadSetting(properties, id, m_values[id]);
    if (m_outlineWidth != nullptr)
        v2dsettings::SelectByValue(*m_outlineWidth, m_values[c::kOutlineWidthId], c::kOutlineWidthDefault);
    m_crOutline =
        static_cast<COLORREF>(v2dsettings::ReadSetting(properties, c::kOutlineColourId, static_cast<int>(m_crOutline)));
    m_crCrossOutline = static_cast<COLORREF>(
        v2dsettings::ReadSetting(properties, c::kCrossColourId, static_cast<int>(m_crCrossOutline)));
    PaintColourButtons();
    m_values[c::kGlassSizeId] = v2dsettings::ReadSetting(properties, c::kGlassSizeId, m_values[c::kGlassSizeId]);
    properties->GetProperty(c::kZoomOffsetId, &m_dZoomOffset, nullptr);
    for (UINT id = 10121; id <= 10129; ++id)
        m_values[id] = v2dsettings::ReadSetting(properties, id, m_values[id]);
    m_values[plimsor::kProp2DIgnorePadding] =
        v2dsettings::ReadSetting(properties, plimsor::kProp2DIgnorePadding, m_values[plimsor::kProp2DIgnorePadding]);
}

void CV2DPageForCommonProperty::PaintColourButtons()
{
    if (auto* outline = dynamic_cast<CEXButton*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kOutlineColor))))
        outline->SetBkColor(m_crOutline, TRUE);
    if (auto* cross = dynamic_cast<CEXButton*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kCrossOutlineColor))))
        cross->SetBkColor(m_crCrossOutline, TRUE);
}

void CV2DPageForCommonProperty::DoDataExchange(CDataExchange* dx)
{
    CEXPropertyPage::DoDataExchange(dx);
    for (const auto& check : v2dpageforcommon::kChecks)
        DDX_Check(dx, check.control, m_values[check.property]);
    DDX_Text(dx, kGlassSize, m_values[v2dpageforcommon::kGlassSizeId]);
    DDX_Text(dx, kZoomOffset, m_dZoomOffset);
}

void CV2DPageForCommonProperty::ChooseColour(COLORREF& colour, int buttonId)
{
    CColorDialog dialog(colour, CC_RGBINIT | CC_ANYCOLOR, this);
    if (DOMODAL(&dialog) != IDOK || dialog.GetColor() == colour)
        return;
    colour = dialog.GetColor();
    PaintColourButtons();
    if (CWnd* button = GetDlgItem(buttonId))
        button->Invalidate();
}

BOOL CV2DPageForCommonProperty::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kOutlineColor)
        ChooseColour(m_crOutline, kOutlineColor);
    else if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kCrossOutlineColor)
        ChooseColour(m_crCrossOutline, kCrossOutlineColor);
    return CEXPropertyPage::OnCommand(wParam, lParam);
}

BOOL CV2DPageForCommonProperty::OnApply()
{
    CVProperties* properties = v2dsettings::SheetProperties(this);
    if (properties == nullptr)
        return CEXPropertyPage::OnApply();
    CString middle, last;
    GetDlgItemText(kMiddleEdit, middle);
    GetDlgItemText(kLastEdit, last);
    middle = CleanModalityList(middle);
    last = CleanModalityList(last);
    if (ShareModality(middle, last)) {
        CXMsgBox(L"Modality Duplicate.\r\n", 2, this).DoModal();
        return FALSE;
    }
    if (!UpdateData(TRUE))
        return FALSE;
    m_strMiddle = middle;
    m_strLast = last;
    WriteSettings(properties);
    v2dsettings::ReportChange(this);
    return CEXPropertyPage::OnApply();
}

void CV2DPageForCommonProperty::WriteSettings(CVProperties* properties)
{
    namespace c = v2dpageforcommon;
    for (UINT id : {10100U, 10101U, 10102U, 10103U, 10104U, 10105U, 10202U})
        v2dsettings::WriteSetting(properties, id, m_values[id]);
    properties->SetProperty(c::kMiddleId, &m_strMiddle, nullptr);
    properties->SetProperty(c::kLastId, &m_strLast, nullptr);
    for (UINT id : {10133U, 10134U, 10135U, 10136U, 10137U, 10131U})
        v2dsettings::WriteSetting(properties, id, m_values[id]);
    if (m_outlineWidth != nullptr)
        m_values[c::kOutlineWidthId] = v2dsettings::SelectedValue(*m_outlineWidth, c::kOutlineWidthDefault);
    v2dsettings::WriteSetting(properties, c::kOutlineWidthId, m_values[c::kOutlineWidthId]);
    v2dsettings::WriteSetting(properties, c::kOutlineColourId, static_cast<int>(m_crOutline));
    v2dsettings::WriteSetting(properties, c::kCrossColourId, static_cast<int>(m_crCrossOutline));
    v2dsettings::WriteSetting(properties, c::kGlassSizeId, m_values[c::kGlassSizeId]);
    properties->SetProperty(c::kZoomOffsetId, &m_dZoomOffset, nullptr);
    for (UINT id = 10121; id <= 10129; ++id)
        v2dsettings::WriteSetting(properties, id, m_values[id]);
    v2dsettings::WriteSetting(properties, plimsor::kProp2DIgnorePadding, m_values[plimsor::kProp2DIgnorePadding]);
}
