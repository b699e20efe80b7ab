/*
 * Builds the "Common2" page's dialog in code, shows the stored 2D view settings in its controls
 * and writes them back on apply. Tables tie control ids to property ids, and loading, exchange and
 * saving run over those tables with m_values, keyed by property id, as the shared state. The
 * template is registered before the base class is constructed; OnInitDialog then prepares the
 * controls, loads the values and puts them on screen, in that order. HasOptionStore decides
 * whether a load or an apply covers the whole page or just the first five drop lists.
 */
#include "view2d/V2DPageForCommonProperty2.h"

#include "Wendril/EXResMngr.h"
#include "api/config/VProperties.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "ui/DataExchange.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"

#include <initializer_list>
#include <iterator>
#include <vector>

IMPLEMENT_DYNCREATE(CV2DPageForCommonProperty2, CEXPropertyPage)

namespace v2dpageforcommon2 {

using Page = CV2DPageForCommonProperty2;

constexpr UINT kSliderTheme = 915000231;
constexpr UINT kListTheme = 902000022;
constexpr UINT kLabelTheme = 912000022;
constexpr UINT kButtonTheme = 901000022;
// From here on the constants are property ids, the keys of m_values, not control ids. The three
// modes hold the index of a radio button; the two speeds hold a slider position as a whole number.
constexpr UINT kRightMode = 10200;
constexpr UINT kLrMode = 10240;
constexpr UINT kAutoMode = 10115;
constexpr UINT kAutoSpeedId = 10114;
constexpr UINT kCineSpeedId = 10201;

// The drop lists: the stored value is the entry's index. The five without the option store
// come first, in the order they are loaded.
struct ListRow {
    int control;
    UINT property;
    int fallback;
    std::initializer_list<UINT> texts; // string-table ids; none: numbers below
};
// A text's position in its row is what gets stored, so reordering or inserting texts changes the
// meaning of settings already saved. Shift and wheel share the same four texts but differ in
// default: fallback 0 picks string 1204, fallback 2 picks 1205.
const ListRow kListRows[] = {{Page::kShift, 10116, 0, {1204, 1203, 1205, 1017}},
                             {Page::kZoomRate, 10117, 2, {}},
                             {Page::kPanWheel, 10130, 0, {1320, 1321}},
                             {Page::kCineMode, 10118, 0, {1206, 1207}},
                             {Page::kWheel, 10119, 2, {1204, 1203, 1205, 1017}},
                             {Page::kVertical, 10206, 1, {1316, 1317, 1318, 1319}},
                             {Page::kHorizontal, 10205, 2, {1316, 1317, 1318, 1319}}};
// Splits kListRows by position: rows 0 to 4 are handled in any case, rows 5 and 6 (the two
// direction lists) need the option store. A row inserted among the first five without raising this
// count would push the wheel list out of the group.
constexpr int kAlwaysKept = 5;
// Entries for the row that has no string ids. The index is stored, not the percentage: the default
// 2 means "10", and choosing "20" stores 3.
constexpr const wchar_t* kZoomRates[] = {L"1", L"5", L"10", L"20"};

// Check boxes kept with the option store. 1245 of the table is another command's name, so
// "Apply All On/Off" keeps the template's text.
constexpr struct {
    int control;
    UINT property;
    UINT label;
} kChecks[] = {{30363, 10208, 0},    {Page::kLoop, 10112, 1242}, {Page::kApplyAll, 12122, 0},
               {30351, 12125, 1332}, {30354, 12130, 0},          {30353, 12131, 0}};

// Radio groups: first control, property, default.
constexpr struct {
    int first;
    UINT property;
    // Must equal the number of buttons the template puts in the group, since LoadSettings accepts
    // stored values from 0 to count - 1.
    int count;
    int fallback;
} kRadios[] = {
    {Page::kRightPan, kRightMode, 4, 2}, {Page::kTwoButtonFirst, kLrMode, 4, 0}, {Page::kDragging, kAutoMode, 2, 1}};

// Controls without a row here, such as 30337 ("fps"), keep the text given in the template.
constexpr struct {
    int control;
    UINT label;
} kLabels[] = {{30336, 1240}, {4017, 1063},  {4018, 1064},  {4019, 1066},  {4023, 1248},  {30332, 1246}, {30333, 1247},
               {30329, 1241}, {30278, 1252}, {30280, 1253}, {30330, 1254}, {30331, 1255}, {30342, 1304}, {4020, 1291},
               {4021, 1292},  {30334, 1249}, {30335, 1250}, {30338, 1251}, {30273, 1257}, {30352, 1333}};
constexpr int kPlainLabels[] = {30332, 30333, 30278, 30280, 30330, 30331, 30342, 30334, 30335, 30273, 30276, 30337};
// Radio buttons, check boxes and group frames can share one list because Windows implements them
// all with the BUTTON window class.
constexpr int kButtons[] = {30336, 30339, 30329, 30338, 30352, 4017, 4018, 4019,  4023,  30359, 30360,
                            30361, 30362, 4020,  4021,  30363, 4008, 4022, 30351, 30354, 30353};

// The order of creation carries meaning: DDX_Radio numbers a group's buttons in this order, not by
// id. The right-button values are therefore Pan 0, Zoom 1, Windowing 2 and the second Windowing 3.
void AddMouseControls(CDialogTemplate& t)
{
    // Room for the last radio's "Windowing (reversed)"; the lists keep their texts in 62.
    t.AutoRadioButton(L"Pan", Page::kRightPan, 14, 15, 80, 10, WS_GROUP | WS_TABSTOP);
    t.AutoRadioButton(L"Zoom", Page::kRightZoom, 14, 27, 80, 10);
    t.AutoRadioButton(L"Windowing", Page::kRightWindowing, 14, 39, 80, 10);
    t.AutoRadioButton(L"Windowing", Page::kRightWindowing2, 14, 51, 80, 10);
    t.LText(L"Up / Down", Page::kVerticalLabel, 95, 15, 62, 10);
    // WS_GROUP on this list ends the right-button radio group; without it the group would run on
    // into the controls below.
    t.ComboBox(Page::kVertical, 95, 25, 62, 80, CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP);
    t.LText(L"Left / Right", Page::kHorizontalLabel, 95, 42, 62, 10);
    t.ComboBox(Page::kHorizontal, 95, 52, 62, 80, CBS_DROPDOWNLIST | WS_TABSTOP);
    t.AutoCheckBox(L"Opposite function with Pan and Zoom", Page::kOppositePanZoom, 14, 66, 145, 10, WS_TABSTOP);
    t.AutoRadioButton(L"Pan", Page::kTwoButtonFirst, 14, 97, 34, 10, WS_GROUP | WS_TABSTOP);
    t.AutoRadioButton(L"Zoom", Page::kTwoButtonZoom, 50, 97, 34, 10);
    t.AutoRadioButton(L"Windowing", Page::kTwoButtonWindowing, 86, 97, 60, 10);
    t.AutoRadioButton(L"Autoscroll", Page::kTwoButtonAutoscroll, 14, 110, 60, 10);
    t.AutoCheckBox(L"Sync by click or wheel", Page::kSyncByClick, 14, 141, 140, 10, WS_TABSTOP | WS_GROUP);
    t.AutoCheckBox(L"Use dot line", Page::kUseDotLine, 14, 153, 140, 10, WS_TABSTOP);
    t.AutoCheckBox(L"Lock sync with other exam", Page::kLockSyncOtherExam, 14, 165, 140, 10, WS_TABSTOP);
}

void AddScrollControls(CDialogTemplate& t)
{
    constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    t.AutoCheckBox(L"Check to loop scrolling", Page::kLoop, 175, 15, 140, 10, WS_TABSTOP | WS_GROUP);
    t.LText(L"Wheel scroll", Page::kWheelLabel, 175, 30, 70, 10);
    t.ComboBox(Page::kWheel, 250, 28, 65, 80, kList);
    t.LText(L"Shift + Scroll", Page::kShiftLabel, 175, 45, 70, 10);
    t.ComboBox(Page::kShift, 250, 43, 65, 80, kList);
    t.LText(L"Scroll Zoom Rate(%)", Page::kZoomRateLabel, 175, 60, 70, 10);
    t.LText(L"(Ctrl + Scroll)", Page::kZoomRateKeyLabel, 175, 70, 70, 10);
    t.ComboBox(Page::kZoomRate, 250, 60, 65, 80, kList);
    t.LText(L"Wheel scroll in PAN mode", Page::kPanWheelLabel, 175, 86, 72, 10);
    t.ComboBox(Page::kPanWheel, 250, 84, 65, 80, kList);
    t.AutoRadioButton(L"Auto scroll Dragging mode", Page::kDragging, 175, 102, 140, 10, WS_GROUP | WS_TABSTOP);
    t.AutoRadioButton(L"Auto scroll Cine mode", Page::kCine, 175, 114, 140, 10);
    t.LText(L"Slow", Page::kSlowLabel, 175, 130, 20, 10);
    // Created as a plain trackbar that PrepareSlider subclasses later. Its WS_GROUP closes the
    // pair of radio buttons above, whose values are 0 for dragging and 1 for cine.
    t.Control(L"", Page::kAutoSpeed, L"msctls_trackbar32", WS_TABSTOP | WS_VISIBLE | WS_GROUP, 197, 126, 95, 16);
    t.LText(L"Fast", Page::kFastLabel, 295, 130, 22, 10);
    t.LText(L"Cineplay speed", Page::kCineSpeedLabel, 175, 170, 58, 10);
    t.Control(L"", Page::kCineSpeed, L"msctls_trackbar32", WS_TABSTOP | WS_VISIBLE, 235, 166, 60, 16);
    t.LText(L"fps", Page::kFpsLabel, 298, 170, 20, 10);
    t.LText(L"Cineplay mode", Page::kCineModeLabel, 175, 190, 58, 10);
    t.ComboBox(Page::kCineMode, 235, 188, 80, 80, kList);
    t.AutoCheckBox(L"Apply All On/Off", Page::kApplyAll, 175, 208, 140, 10, WS_TABSTOP);
}

void RegisterCommon2Template()
{
    // A static local is initialised once, so constructing several pages registers the template a
    // single time.
    static const bool registered = [] {
        CDialogTemplate t(L"Common2", WS_CHILD | WS_CAPTION | DS_CONTROL, 0, 0, 330, 250, L"Tahoma", 9);
        AddMouseControls(t);
        AddScrollControls(t);
        // Each frame follows what it frames: it draws over the page's pixels.
        t.GroupBox(L"Mouse right button customize", Page::kRightButtonFrame, 7, 4, 155, 78);
        t.GroupBox(L"Mouse two button customize", Page::kTwoButtonFrame, 7, 86, 155, 40);
        t.GroupBox(L"Crosslink", Page::kCrosslinkFrame, 7, 130, 155, 52);
        t.GroupBox(L"Scroll", Page::kScrollFrame, 168, 4, 155, 146);
        t.GroupBox(L"Title bar", Page::kTitleBarFrame, 168, 156, 155, 68);
        v2dsettings::RegisterTemplate(Page::kTemplate, t);
        return true;
    }();
    (void)registered;
}

} // namespace v2dpageforcommon2

// The comma expression runs the registration first, so the template exists by the time its name
// reaches the base constructor.
CV2DPageForCommonProperty2::CV2DPageForCommonProperty2()
    : CEXPropertyPage((v2dpageforcommon2::RegisterCommon2Template(), v2dsettings::TemplateName(kTemplate)), 0)
{
    namespace c = v2dpageforcommon2;
    for (const auto& check : c::kChecks)
        m_values[check.property] = 0;
    // Shown when there is no option store. With a store, LoadSettings replaces it and uses the
    // fallback 2 from kRadios instead.
    m_values[c::kRightMode] = 0;
    m_values[c::kAutoSpeedId] = 1;
    m_values[c::kAutoMode] = 1;
    // Overrides the 0 that the check box loop gave this property, so it has to stay after that
    // loop.
    m_values[12122] = 1;
    m_values[c::kCineSpeedId] = 0;
    m_values[c::kLrMode] = 0;
    for (const auto& list : c::kListRows)
        m_values[list.property] = list.fallback;
}

CV2DPageForCommonProperty2::CV2DPageForCommonProperty2(const CString& caption) : CV2DPageForCommonProperty2()
{
    m_strCaption = caption;
    // The title points into m_strCaption's buffer; changing that string later means setting this
    // pointer again.
    m_psp.pszTitle = m_strCaption.GetString();
}

// Can run again on the same slider: an attached window is not subclassed twice and an existing
// grip is kept. If subclassing fails, the slider stays without a window, which SliderValue and
// EnableAutoSpeed check for.
void CV2DPageForCommonProperty2::PrepareSlider(CEXMultiSliderCtrl& slider, int id, CEXResMngr* resources, double low,
                                               double high)
{
    if (slider.GetSafeHwnd() == nullptr && !slider.SubclassDlgItem(static_cast<UINT>(id), this))
        return;
    if (resources != nullptr)
        slider.SetTheme(resources->GetTheme(v2dpageforcommon2::kSliderTheme));
    slider.TickDrawing(TRUE);
    slider.SetRange(low, high, FALSE);
    // Loading and saving both address grip 0, so one has to exist before it is made current.
    if (slider.GetCountOfSelGrip() == 0)
        slider.AddSelGrip(1);
    slider.SetCurGrip(0);
}

void CV2DPageForCommonProperty2::FillLists()
{
    namespace c = v2dpageforcommon2;
    const int height = v2dsettings::ListItemHeight(v2dsettings::RatioUnder(this));
    for (const auto& row : c::kListRows) {
        // The lookup yields null for a control with no entry yet, so PrepareControls must fill
        // m_lists before calling here.
        CEXComboBox* list = m_lists[row.control];
        if (list == nullptr)
            continue;
        list->ResetContent();
        int index = 0;
        // The item data carries the index that is stored for the entry, starting at 0 in each
        // list.
        for (UINT text : row.texts)
            list->SetItemData(list->AddString(CV2DMLSupport::GetString(text)), static_cast<DWORD_PTR>(index++));
        if (row.texts.size() == 0)
            for (const wchar_t* rate : c::kZoomRates)
                list->SetItemData(list->AddString(rate), static_cast<DWORD_PTR>(index++));
        v2dsettings::SetItemHeights(*list, height);
    }
}

// The order matters: lists are attached before they are filled, and labels are collected before
// their texts change so that they can be fitted to the final captions at the end.
void CV2DPageForCommonProperty2::PrepareControls()
{
    namespace c = v2dpageforcommon2;
    CEXResMngr* resources = v2dsettings::ResourcesUnder(this);
    PrepareSlider(m_cineSpeed, kCineSpeed, resources, 1, 45);
    PrepareSlider(m_autoSpeed, kAutoSpeed, resources, 0, 2);
    for (const auto& row : c::kListRows)
        m_lists[row.control] = m_controls.DropList(this, row.control, resources, c::kListTheme);
    FillLists();
    std::vector<CEXStatic*> labels;
    for (int id : c::kPlainLabels)
        labels.push_back(m_controls.Label(this, id, resources, c::kLabelTheme));
    for (int id : c::kButtons)
        m_controls.Button(this, id, resources, c::kButtonTheme);
    for (const auto& label : c::kLabels)
        v2dsettings::SetLabel(this, label.control, label.label);
    for (const auto& check : c::kChecks)
        v2dsettings::SetLabel(this, check.control, check.label);
    // With their texts in place: the theme's font is not the template's.
    for (CEXStatic* label : labels)
        if (label != nullptr)
            v2dsettings::FitLabelToCaption(this, *label);
}

// False when either the property manager or its "OPTION" properties are missing. LoadSettings and
// OnApply each ask afresh, so the answer is not cached between them.
bool CV2DPageForCommonProperty2::HasOptionStore() const
{
    auto* manager = static_cast<IVPropertyManager*>(::GetHostViewerObject(corbant::kViewerPropertyManager));
    return manager != nullptr && manager->GetProperties(L"OPTION") != nullptr;
}

void CV2DPageForCommonProperty2::LoadSettings(CVProperties* properties)
{
    namespace c = v2dpageforcommon2;
    const bool all = HasOptionStore();
    for (int i = 0; i < static_cast<int>(std::size(c::kListRows)); ++i) {
        const auto& row = c::kListRows[i];
        // Leaving the loop is enough because the rows that depend on the store come last.
        if (i >= c::kAlwaysKept && !all)
            break;
        m_values[row.property] = v2dsettings::ReadSetting(properties, row.property, m_values[row.property]);
        if (CEXComboBox* list = m_lists[row.control])
            v2dsettings::SelectByValue(*list, m_values[row.property], row.fallback);
    }
    // Without the store, radio buttons, check boxes and speeds keep the constructor's values in
    // m_values.
    if (!all)
        return;
    for (const auto& radio : c::kRadios) {
        const int value = v2dsettings::ReadSetting(properties, radio.property, radio.fallback);
        // A value no button stands for would leave the group empty and store -1.
        m_values[radio.property] = value >= 0 && value < radio.count ? value : radio.fallback;
    }
    for (const auto& check : c::kChecks)
        m_values[check.property] = v2dsettings::ReadSetting(properties, check.property, m_values[check.property]);
    m_values[c::kCineSpeedId] = v2dsettings::ReadSetting(properties, c::kCineSpeedId, m_values[c::kCineSpeedId]);
    m_values[c::kAutoSpeedId] = v2dsettings::ReadSetting(properties, c::kAutoSpeedId, m_values[c::kAutoSpeedId]);
    // The sliders take no part in DoDataExchange, so their values are set here directly; check
    // boxes and radio buttons wait for UpdateData in OnInitDialog.
    m_cineSpeed.SetValueOfSelGrip(0, m_values[c::kCineSpeedId], TRUE);
    m_autoSpeed.SetValueOfSelGrip(0, m_values[c::kAutoSpeedId], TRUE);
}

BOOL CV2DPageForCommonProperty2::OnInitDialog()
{
    namespace c = v2dpageforcommon2;
    CEXPropertyPage::OnInitDialog();
    PrepareControls();
    if (CVProperties* properties = v2dsettings::SheetProperties(this))
        LoadSettings(properties);
    // Has to follow LoadSettings, which changes just m_values for the check boxes and radio
    // buttons.
    UpdateData(FALSE);
    // Setting a radio button from code sends no BN_CLICKED, so OnCommand does not run and the
    // enabled states must be set here. Index 2 is kRightWindowing; 3, the second Windowing, leaves
    // the direction lists disabled.
    EnableDirections(m_values[c::kRightMode] == 2);
    EnableAutoSpeed(m_values[c::kAutoMode] == 1);
    return TRUE;
}

// Serves both directions: UpdateData(FALSE) shows m_values, UpdateData(TRUE) reads the controls
// back into it.
void CV2DPageForCommonProperty2::DoDataExchange(CDataExchange* dx)
{
    namespace c = v2dpageforcommon2;
    CEXPropertyPage::DoDataExchange(dx);
    for (const auto& check : c::kChecks)
        DDX_Check(dx, check.control, m_values[check.property]);
    for (const auto& radio : c::kRadios)
        DDX_Radio(dx, radio.first, m_values[radio.property]);
}

void CV2DPageForCommonProperty2::EnableDirections(BOOL enable)
{
    for (int id : {kVertical, kHorizontal})
        if (CWnd* list = GetDlgItem(id))
            list->EnableWindow(enable);
}

void CV2DPageForCommonProperty2::EnableAutoSpeed(BOOL enable)
{
    if (m_autoSpeed.GetSafeHwnd() != nullptr)
        m_autoSpeed.EnableWindow(enable);
}

BOOL CV2DPageForCommonProperty2::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Clicks change just what is enabled; m_values keeps its old contents until OnApply reads the
    // controls. The cases follow the same rule as the two index tests in OnInitDialog.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kRightPan:
        case kRightZoom:
        case kRightWindowing2:
            EnableDirections(FALSE);
            break;
        case kRightWindowing:
            EnableDirections(TRUE);
            break;
        case kDragging:
            EnableAutoSpeed(FALSE);
            break;
        case kCine:
            EnableAutoSpeed(TRUE);
            break;
        default:
            break;
        }
    }
    return CEXPropertyPage::OnCommand(wParam, lParam);
}

int CV2DPageForCommonProperty2::SliderValue(const CEXMultiSliderCtrl& slider, int fallback) const
{
    double value = 0.0;
    if (slider.GetSafeHwnd() == nullptr || slider.GetValueOfSelGrip(0, value) == 0)
        return fallback;
    // The cast drops the fraction, so a grip at 1.7 is stored as 1.
    return static_cast<int>(value);
}

BOOL CV2DPageForCommonProperty2::OnApply()
{
    namespace c = v2dpageforcommon2;
    CVProperties* properties = v2dsettings::SheetProperties(this);
    if (properties == nullptr)
        return CEXPropertyPage::OnApply();
    // The present value is passed as the fallback, so a slider that can't be read leaves its
    // setting unchanged.
    m_values[c::kCineSpeedId] = SliderValue(m_cineSpeed, m_values[c::kCineSpeedId]);
    m_values[c::kAutoSpeedId] = SliderValue(m_autoSpeed, m_values[c::kAutoSpeedId]);
    const bool all = HasOptionStore();
    for (int i = 0; i < static_cast<int>(std::size(c::kListRows)); ++i) {
        const auto& row = c::kListRows[i];
        if (i >= c::kAlwaysKept && !all)
            break;
        if (CEXComboBox* list = m_lists[row.control])
            m_values[row.property] = v2dsettings::SelectedValue(*list, row.fallback);
        // The two direction lists are read in this loop too, but written further down with the
        // other option settings.
        if (i < c::kAlwaysKept)
            v2dsettings::WriteSetting(properties, row.property, m_values[row.property]);
    }
    if (all) {
        // Must come before the writes below, which take the check box and radio values from
        // m_values.
        UpdateData(TRUE);
        // Lists the properties by hand, so a row added to kChecks or kRadios needs its id here
        // too, or it would be shown and loaded but not saved. The U suffixes give the elements one
        // common type, which the braced list requires.
        for (UINT id : {c::kRightMode, 10206U, 10205U, 10208U, c::kLrMode, c::kCineSpeedId, 10112U, c::kAutoSpeedId,
                        c::kAutoMode, 12122U, 12125U, 12130U, 12131U})
            v2dsettings::WriteSetting(properties, id, m_values[id]);
    }
    // The five lists are stored in any case, so the sheet has something to write.
    v2dsettings::ReportChange(this);
    return CEXPropertyPage::OnApply();
}
