/*
 * Fills a 345 x 140 mm page with one fixed layout: grid and leads, a header, a panel at the right
 * and a footer. InitPage sets the geometry first because the header takes its gain line from the
 * lead rows and the footer its height from the grid. The right panel is placed from the design
 * width alone and shows the header's patient values a second time, so a change to those values
 * usually concerns both steps.
 */
#include "ecg/VyxREPage_Fukuda.h"

#include "ecg/VyxRELayoutItems.h"
#include "ecg/VyxREValueIds.h"

#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/TolvaskOBJ_Value.h"

IMPLEMENT_DYNCREATE(VyxREPage_Fukuda, VyxREPage)

namespace vyx_re_page_fukuda {

constexpr float kWidth = 345;
constexpr float kHeight = 140;
constexpr float kPanel = 55;  // the right panel's distance from the right edge
constexpr Gdiplus::ARGB kRed = 0xFFFF0000;
constexpr Gdiplus::ARGB kBlue = 0xFF0000FF;
constexpr Gdiplus::ARGB kRest = 0xFFFF3232;
constexpr Gdiplus::ARGB kDefault = VyxRELayoutItems::kDefaultColor;
constexpr auto kNear = Gdiplus::StringAlignmentNear;
constexpr auto kFar = Gdiplus::StringAlignmentFar;
// Six rows in two columns hold the twelve leads. The first row lies one row pitch below the grid's
// top: 5 + 20 = 25.
constexpr __VYX_RE_LEAD_ROWS kFukudaRows = {6, 2, 2, 0, 25, 20, 0};

// Shared by the header and the right panel, which differ only in position, width and adjust flag.
// The style is set only when a caption came back.
void AddRestCaption(VyxREPage& page, float x, float width, unsigned adjust)
{
    if (TolvaskOBJ_Text* rest = VyxRELayoutItems::AddCaption(page, L"REST", {0, x, 0, width, 5, kRest, kNear, adjust, nullptr}))
        rest->SetFontStyle(Gdiplus::FontStyleBoldItalic);
}

}  // namespace vyx_re_page_fukuda

VyxREPage_Fukuda::VyxREPage_Fukuda(unsigned id, Tolvask_Document* document)
    : VyxREPage(id, Gdiplus::UnitMillimeter, vyx_re_page_fukuda::kWidth, vyx_re_page_fukuda::kHeight, document)
{
    // The base page starts with this flag off; its flag for 50 is already on and stays so.
    SetScale_12d5(1);
}

VyxREPage_Fukuda::~VyxREPage_Fukuda() = default;

// Both arguments are ignored, so each call builds the same layout.
void VyxREPage_Fukuda::InitPage(int, int)
{
    m_Geometry = __VYX_RE_LEAD_GEOMETRY{};
    m_Geometry.fGridTop = 5;
    m_Geometry.fGridHeight = 130;
    VyxRELeadArrangement::ApplyRows(m_Geometry, vyx_re_page_fukuda::kFukudaRows);
    // The grid is wide enough to run beneath the right panel. Added after the texts, it would no
    // longer lie under them.
    InitPageLayout_GridAndWave();
    InitPageLayout_Top();
    InitPageLayout_Right();
    InitPageLayout_Bottom();
}

void VyxREPage_Fukuda::InitPageLayout_Top()
{
    using namespace vyx_re_page_fukuda;
    AddRestCaption(*this, 5, 100, 0);
    VyxRELayoutItems::AddValue(*this, {101, L"ID:", L"", 85, 0, 8, 30, 0, 5, kNear, kNear, kRed, 0});
    VyxRELayoutItems::AddText(*this, {302, 5, 5, 100, 5, kDefault, kNear, 0, nullptr});
    VyxRELayoutItems::AddText(*this, {303, 25, 5, 100, 5, kDefault, kNear, 0, nullptr});
    VyxRELayoutItems::AddValue(*this, {102, L"NAME:", L"", 85, 5, 12, 30, 0, 5, kNear, kNear, kRed, 0});
    VyxRELayoutItems::AddText(*this, {104, 132, 5, 100, 5, kDefault, kNear, 0, nullptr});
    VyxRELayoutItems::AddText(*this, {106, 145, 5, 5, 5, kRed, kFar, 0, nullptr});
    VyxRELayoutItems::AddText(*this, {107, 150, 5, 20, 5, kDefault, kNear, 0, nullptr});
    // The gains over the two columns, half a row above the first row.
    const float y = m_Geometry.fFirstRowY - m_Geometry.fRowPitch / 2;
    // With a first row at 25 and a pitch of 20, y is 25 - 10 = 15, clear of the second header
    // line, which ends at 10. Label, value and unit take 35 + 5 + 15 = 55 mm, so the limb gain
    // ends at 65, well before the chest gain at 150.
    const __VYX_RE_LAYOUT_VALUE gains[] = {
        {VYX_RE_VALUE_LIMB_GAIN, L"I, II, III, aVR, aVL, aVF ", L"mm/mV", 10, y, 35, 5, 15, 5, kNear, kNear, kRed, 0},
        {VYX_RE_VALUE_CHEST_GAIN, L"V1, V2, V3, V4, V5, V6 ", L"mm/mV", 150, y, 35, 5, 15, 5, kNear, kNear, kRed,
         TOLVASK_ADJUST_CENTER_X},
    };
    // Only the label, the list of leads, turns bold; the gain and its unit are left as they were
    // added.
    for (const __VYX_RE_LAYOUT_VALUE& item : gains)
        if (TolvaskOBJ_Value* value = VyxRELayoutItems::AddValue(*this, item))
            value->GetLabel().SetFontStyle(Gdiplus::FontStyleBold);
}

void VyxREPage_Fukuda::InitPageLayout_Right()
{
    using namespace vyx_re_page_fukuda;
    const float w = GetDesignSize().Width;
    // The panel's left edge, 345 - 55 = 290. Several boxes below are given the whole page width
    // and run past the edge of the page; they are near-aligned, so their text still starts at the
    // given x and the width is merely room.
    const float r = w - kPanel;
    constexpr unsigned right = TOLVASK_ADJUST_RIGHT;
    AddRestCaption(*this, r, w, right);
    VyxRELayoutItems::AddText(*this, {302, r, 5, w, 5, kDefault, kNear, right, nullptr});
    VyxRELayoutItems::AddText(*this, {303, r + 20, 5, w, 5, kDefault, kNear, right, nullptr});
    VyxRELayoutItems::AddCaption(*this, L"[ID_INFORMATION]", {0, r, 15, w, 5, kBlue, kNear, right, nullptr});
    // The lines are 4 mm apart while their boxes are 5 mm high, so neighbours overlap by 1 mm. Sex
    // and age share the line at 27: the age's label starts at r + 25 and its value at r + 35, and
    // the age unit added below starts at r + 40, which leaves 5 mm for the number.
    const __VYX_RE_LAYOUT_VALUE patient[] = {
        {101, L"ID:", L"", r, 19, 8, 30, 0, 5, kNear, kNear, kRed, right},
        {102, L"NAME:", L"", r, 23, 12, 30, 0, 5, kNear, kNear, kRed, right},
        {104, L"SEX:", L"", r, 27, 10, 30, 0, 5, kNear, kNear, kRed, right},
        {106, L"AGE:", L"", r + 25, 27, 10, 30, 0, 5, kNear, kNear, kRed, right},
    };
    for (const __VYX_RE_LAYOUT_VALUE& item : patient)
        VyxRELayoutItems::AddValue(*this, item);
    VyxRELayoutItems::AddText(*this, {107, r + 40, 27, w, 5, kDefault, kNear, right, nullptr});
    VyxRELayoutItems::AddCaption(*this, L"[MEASUREMENT]", {0, r, 50, w, 5, kBlue, kNear, right, nullptr});
    // These lines keep the 4 mm step, from 55 to 79. Label and value are far-aligned, so the
    // colons and the last digits line up in columns.
    const __VYX_RE_LAYOUT_VALUE measured[] = {
        {VYX_RE_VALUE_HEART_RATE, L"HR:", L"bpm", r, 55, 10, 15, 10, 5, kFar, kFar, kRed, right},
        {VYX_RE_VALUE_RR_INTERVAL_SEC, L"R-R:", L"sec", r, 59, 10, 15, 10, 5, kFar, kFar, kRed, right},
        {VYX_RE_VALUE_PR_INTERVAL_SEC, L"P-R:", L"sec", r, 63, 10, 15, 10, 5, kFar, kFar, kRed, right},
        {VYX_RE_VALUE_QRS_DURATION_SEC, L"QRS:", L"sec", r, 67, 10, 15, 10, 5, kFar, kFar, kRed, right},
        {VYX_RE_VALUE_QT_INTERVAL_SEC, L"QT:", L"sec", r, 71, 10, 15, 10, 5, kFar, kFar, kRed, right},
        {VYX_RE_VALUE_QT_CORRECTED, L"QTc:", L"", r, 75, 10, 15, 0, 5, kFar, kFar, kRed, right},
        {VYX_RE_VALUE_R_AXIS, L"AXIS:", L"deg", r, 79, 10, 15, 0, 5, kFar, kFar, kRed, right},
    };
    for (const __VYX_RE_LAYOUT_VALUE& item : measured)
        VyxRELayoutItems::AddValue(*this, item);
    if (TolvaskOBJ_Text* status = VyxRELayoutItems::AddText(*this, {316, r, 115, w, 5, kRed, kNear, right, nullptr}))
        status->SetFontStyle(Gdiplus::FontStyleBoldItalic);
}

void VyxREPage_Fukuda::InitPageLayout_Bottom()
{
    using namespace vyx_re_page_fukuda;
    const float w = GetDesignSize().Width;
    // The grid's bottom edge, 5 + 130 = 135; the footer fills the last 5 mm of the page.
    const float b = m_Geometry.fGridTop + m_Geometry.fGridHeight;
    VyxRELayoutItems::AddValue(*this, {VYX_RE_VALUE_SPEED, L"", L"mm/sec", 5, b, 0, 10, 15, 5, kFar, kFar, kRed, 0});
    VyxRELayoutItems::AddCaption(*this, L"2 by half",
                                 {0, 0, b, w, 5, kDefault, Gdiplus::StringAlignmentCenter, TOLVASK_ADJUST_CENTER_X, nullptr});
    // The box runs from 330 to 340 and is far-aligned, so the text ends 5 mm before the page's
    // right edge.
    VyxRELayoutItems::AddText(*this, {5, w - 15, b, 10, 5, kDefault, kFar, TOLVASK_ADJUST_RIGHT, nullptr});
}

void VyxREPage_Fukuda::InitPageLayout_GridAndWave()
{
    __VYX_RE_LEAD_STYLE style;
    // With a width of 345 + 3 = 348 the grid runs from -0.3 to 347.7, so both of its side edges
    // fall outside the page.
    style.fGridX = -0.3f;
    style.fGridWidth = GetDesignSize().Width + 3;
    style.bRulers = 1;
    style.fRulerInner = 4;
    style.fRulerOuter = 2;
    style.fWaveX = 15;
    style.fLabelX = 5;
    style.fLabelY = -8;
    style.nFirstAdjust = TOLVASK_ADJUST_CENTER_X;
    style.bGainPos = 1;
    style.fGainX = -2;
    style.fGainY = 5;
    style.nGainAlign = TOLVASK_ALIGN_FAR;
    style.fGainWidth = 2.5f;
    VyxRELeadArrangement::Build(*this, m_Geometry, style);
}
