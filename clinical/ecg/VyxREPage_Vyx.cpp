/*
 * Builds the house ECG report page from a layout type and a continuation flag. InitPage stores the
 * flag, lets SetGeometry choose page size, grid and lead rows, and then runs four steps that place
 * the header, the middle block, the footer and the grid with its leads. The steps share m_Geometry
 * and the design size, and most positions are derived from the grid's top or bottom edge. The
 * footer is a static method that works on any page handed to it, so it takes width and position as
 * arguments.
 */
#include "ecg/VyxREPage_Vyx.h"

#include "ecg/VyxRELayoutItems.h"
#include "ecg/VyxREValueIds.h"

#include "gdi/TolvaskOBJ_Line.h"
#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/TolvaskOBJ_TiedText.h"
#include "gdi/Tolvask_DataSource.h"

IMPLEMENT_DYNCREATE(VyxREPage_Vyx, VyxREPage)

namespace vyx_re_page_vyx {

constexpr float kWidth = 297;
constexpr float kHeight = 210;
constexpr float kTwelveHeight = 276;  // the 12-channel page is taller
constexpr float kGridTop = 65;
constexpr float kTwelveGrid = 206;
constexpr float kGrid = 140;
constexpr float kBottomMargin = 5;
constexpr Gdiplus::ARGB kRed = 0xFFFF0000;
constexpr Gdiplus::ARGB kBlue = 0xFF0000FF;
constexpr Gdiplus::ARGB kGreen = 0xFF008000;
constexpr Gdiplus::ARGB kGrey = 0xFFA9A9A9;
constexpr Gdiplus::ARGB kBlack = 0xFF000000;
constexpr Gdiplus::ARGB kDefaultColor = VyxRELayoutItems::kDefaultColor;
constexpr int kDiagnosisLines = 10;

// Rows, columns, segment type, rhythm strips, first row below the grid top and pitch of types 1 to 4.
struct VyxLayoutType {
    int rows, columns, segment, rhythm;
    float offset, pitch;
};
// Entry 0 belongs to layout type 1, since type 0 is set up in code. Offsets count from the grid
// top at 65: type 1 has its rows from 85 to 85 + 5 * 20 = 185, leaving 20 mm above and below in a
// grid that ends at 205.
constexpr VyxLayoutType kVyxTypes[] = {
    {6, 2, 2, 0, 20, 20},
    {3, 4, 1, 0, 35, 40},
    {3, 4, 1, 1, 25, 30},
    {3, 4, 1, 3, 20, 20},
};

}  // namespace vyx_re_page_vyx

VyxREPage_Vyx::VyxREPage_Vyx(unsigned id, Tolvask_Document* document)
    : VyxREPage(id, Gdiplus::UnitMillimeter, vyx_re_page_vyx::kWidth, vyx_re_page_vyx::kHeight, document)
{
}

VyxREPage_Vyx::~VyxREPage_Vyx() = default;

void VyxREPage_Vyx::SetGeometry(int layoutType)
{
    using namespace vyx_re_page_vyx;
    // InitPage stores the flag before this call, so it has to be carried over the reset, which
    // otherwise clears the rows and strips of an earlier layout.
    const int extra = m_Geometry.bExtraPage;
    m_Geometry = __VYX_RE_LEAD_GEOMETRY{};
    m_Geometry.bExtraPage = extra;
    if (layoutType == 0) {
        // The grid runs from 65 to 271 and leaves 5 mm of the 276 for the footer. Its rows lie at
        // 80 to 80 + 11 * 16 = 256.
        SetDesignSize(Gdiplus::UnitMillimeter, kWidth, kTwelveHeight);
        m_Geometry.fGridTop = kGridTop;
        m_Geometry.fGridHeight = kTwelveGrid;
        m_Geometry.fFirstRowY = kGridTop + 15;
        m_Geometry.fRowPitch = 16;
        m_Geometry.nRows = 12;
        m_Geometry.nColumns = 1;
        return;
    }
    // Sets the normal height again, which matters when the same page object had the taller
    // twelve-channel layout before.
    SetDesignSize(Gdiplus::UnitMillimeter, kWidth, kHeight);
    m_Geometry.fGridHeight = kGrid;
    m_Geometry.fGridTop = kHeight - kGrid - kBottomMargin;
    // Page size and grid are already set at this point, so an unknown type still gives a complete
    // page, just without leads.
    if (layoutType < 1 || layoutType > 4)
        return;
    const VyxLayoutType& type = kVyxTypes[layoutType - 1];
    m_Geometry.nRows = type.rows;
    m_Geometry.nColumns = type.columns;
    m_Geometry.nSegmentType = type.segment;
    m_Geometry.nRhythmCount = type.rhythm;
    m_Geometry.fFirstRowY = m_Geometry.fGridTop + type.offset;
    m_Geometry.fRowPitch = type.pitch;
}

void VyxREPage_Vyx::InitPage(int layoutType, int extraPage)
{
    // The flag comes first and the geometry second because the steps below read the flag, the page
    // width and the grid edges while they place their items.
    m_Geometry.bExtraPage = extraPage ? 1 : 0;
    SetGeometry(layoutType);
    InitPageLayout_Top();
    InitPageLayout_Middle();
    InitPageLayout_Bottom();
    InitPageLayout_GridAndWave();
}

void VyxREPage_Vyx::InitPageLayout_Top()
{
    using namespace vyx_re_page_vyx;
    constexpr auto alignNear = Gdiplus::StringAlignmentNear;
    constexpr auto alignFar = Gdiplus::StringAlignmentFar;
    const float w = GetDesignSize().Width;
    // Items 106 and 107 form a pair: the first ends at x 60, aligned far, and the second starts
    // there, aligned near, so their texts stand next to each other.
    const __VYX_RE_LAYOUT_TEXT header[] = {
        {101, 10, 5, 30, 5, kDefaultColor, alignNear, 0, nullptr},  {317, 10, 15, w, 5, kGrey, alignNear, 0, nullptr},
        {302, 55, 5, 30, 5, kDefaultColor, alignNear, 0, nullptr},  {106, 55, 10, 5, 5, kDefaultColor, alignFar, 0, nullptr},
        {107, 60, 10, 20, 5, kDefaultColor, alignNear, 0, nullptr}, {303, 80, 5, 30, 5, kDefaultColor, alignNear, 0, nullptr},
        {104, 80, 10, 20, 5, kDefaultColor, alignNear, 0, nullptr}, {102, 105, 5, 30, 5, kDefaultColor, alignNear, 0, nullptr},
    };
    for (const __VYX_RE_LAYOUT_TEXT& item : header)
        VyxRELayoutItems::AddText(*this, item);
    // A continuation page gets the page number at the right and returns before the institution
    // block, which would occupy the same corner.
    if (m_Geometry.bExtraPage) {
        VyxRELayoutItems::AddText(*this, {TOLVASK_VALUE_PAGE_NUMBER, w - 20, 5, 15, 5, kDefaultColor, alignFar, 0, L"Page %s"});
        return;
    }
    // Four rows of 4 mm from y 2 end at 18, just above the separating line that
    // InitPageLayout_Middle draws at 19.
    const __VYX_RE_LAYOUT_VALUE institution[] = {
        {6, L"Institution:", L"", 230, 2, 20, 30, 0, 4, alignFar, alignNear, kRed, TOLVASK_ADJUST_RIGHT},
        {306, L"Dept:", L"", 230, 6, 20, 30, 0, 4, alignFar, alignNear, kDefaultColor, TOLVASK_ADJUST_RIGHT},
        {308, L"Room:", L"", 230, 10, 20, 30, 0, 4, alignFar, alignNear, kDefaultColor, TOLVASK_ADJUST_RIGHT},
        {309, L"Operator:", L"", 230, 14, 20, 30, 0, 4, alignFar, alignNear, kDefaultColor, TOLVASK_ADJUST_RIGHT},
    };
    for (const __VYX_RE_LAYOUT_VALUE& item : institution)
        VyxRELayoutItems::AddValue(*this, item);
}

void VyxREPage_Vyx::AddMeasurements()
{
    using namespace vyx_re_page_vyx;
    constexpr auto alignNear = Gdiplus::StringAlignmentNear;
    constexpr auto alignFar = Gdiplus::StringAlignmentFar;
    // All measurements share one column and differ only in ID, label and y. At 4 mm a row the last
    // axis, at 56, ends at 60, exactly where the severity text of AddStudyLines begins.
    const auto measured = [](unsigned id, const wchar_t* label, float y) {
        return __VYX_RE_LAYOUT_VALUE{id, label, L"", 10, y, 15, 20, 0, 4, alignNear, alignFar, kDefaultColor, 0};
    };
    const __VYX_RE_LAYOUT_VALUE intervals[] = {
        measured(VYX_RE_VALUE_HEART_RATE, L"Rate", 20),         measured(VYX_RE_VALUE_RR_INTERVAL, L"RR", 24),
        measured(VYX_RE_VALUE_PR_INTERVAL, L"PR interval", 28), measured(VYX_RE_VALUE_QRS_DURATION, L"QRSD", 32),
        measured(VYX_RE_VALUE_QT_INTERVAL, L"QT", 36),          measured(VYX_RE_VALUE_QT_CORRECTED, L"QTc", 40)};
    for (const __VYX_RE_LAYOUT_VALUE& item : intervals)
        VyxRELayoutItems::AddValue(*this, item);
    VyxRELayoutItems::AddAxisCaption(*this, 15, 44, kBlue);
    const __VYX_RE_LAYOUT_VALUE axes[] = {measured(VYX_RE_VALUE_P_AXIS, L"P", 48),
                                          measured(VYX_RE_VALUE_R_AXIS, L"QRS", 52),
                                          measured(VYX_RE_VALUE_T_AXIS, L"T", 56)};
    for (const __VYX_RE_LAYOUT_VALUE& item : axes)
        VyxRELayoutItems::AddValue(*this, item);
}

void VyxREPage_Vyx::AddDiagnosisTable()
{
    using namespace vyx_re_page_vyx;
    // Tells the page how many diagnoses it shows; it has to equal the number of lines in the table
    // below, hence the shared constant.
    SetDiagnosisDispCount(kDiagnosisLines);
    VyxRELayoutItems::AddDiagnosisTable(*this, 50, 20, kDiagnosisLines, kRed, kBlack, kBlue);
}

void VyxREPage_Vyx::AddStudyLines()
{
    using namespace vyx_re_page_vyx;
    constexpr auto alignFar = Gdiplus::StringAlignmentFar;
    const float w = GetDesignSize().Width;
    // The three right-hand lines are placed upwards from the grid top. With the grid at 65 they
    // start at 47, 53 and 59, each 6 mm high, so the last one ends on the grid's edge.
    const float g = m_Geometry.fGridTop;
    if (auto* severity =
            VyxRELayoutItems::AddText(*this, {VYX_RE_VALUE_SEVERITY, 0, g - 5, w, 5, kRed,
                                              Gdiplus::StringAlignmentCenter, TOLVASK_ADJUST_SCALE_WIDTH, nullptr}))
        severity->SetFontStyle(Gdiplus::FontStyleBold);
    // Passes its argument through, null included, so that a call can wrap AddText and the caller
    // still gets the object. 14 points are about 4.9 mm and fit the 6 mm boxes.
    const auto large = [](TolvaskOBJ_Text* text) {
        if (text)
            text->SetFontSize(14, Gdiplus::UnitPoint);
        return text;
    };
    large(VyxRELayoutItems::AddText(*this, {301, w - 110, g - 18, 100, 6, kGreen, alignFar, TOLVASK_ADJUST_RIGHT, L"[ UID : %s ]"}));
    TolvaskOBJ_Text* date =
        large(VyxRELayoutItems::AddText(*this, {302, w - 20, g - 12, 10, 6, kGreen, alignFar, TOLVASK_ADJUST_RIGHT, L"/ Date : %s ]"}));
    // The patient text is tied to the date object, so -13 is an offset from it and not a page
    // position. Its opening bracket is closed by the date text, and without a date object it is
    // left out.
    if (date)
        large(VyxRELayoutItems::AddText(*this, {101, -13, 0, 10, 6, kGreen, alignFar, 0, L"[ PID : %s"}, date->GetObjectID()));
    large(VyxRELayoutItems::AddText(*this, {316, w - 110, g - 6, 100, 6, kGreen, alignFar, TOLVASK_ADJUST_RIGHT, nullptr}));
}

void VyxREPage_Vyx::InitPageLayout_Middle()
{
    const float w = GetDesignSize().Width;
    // The page owns the line after the move. It is drawn from 5 mm to 5 mm before the right edge
    // and is set to stretch.
    auto line = std::make_unique<TolvaskOBJ_Line>(Gdiplus::UnitMillimeter, 5, 19, w - 5, 19, this);
    line->SetDesignAdjust(TOLVASK_ADJUST_STRETCH);
    AddOwnedObject(std::move(line));
    // None of these three tests the continuation flag, so a continuation page receives the same
    // middle block as the first page.
    AddMeasurements();
    AddDiagnosisTable();
    AddStudyLines();
}

void VyxREPage_Vyx::AddFooter(VyxREPage& page, float width, float bottom)
{
    using namespace vyx_re_page_vyx;
    constexpr auto alignNear = Gdiplus::StringAlignmentNear;
    constexpr auto alignFar = Gdiplus::StringAlignmentFar;
    // Being static, this method cannot see the geometry of the page it fills; the caller has to
    // pass the lower edge of its own grid, and the items need 5 mm below it.
    const float b = bottom;
    VyxRELayoutItems::AddText(page, {1, 5, b, 20, 5, kDefaultColor, alignNear, 0, nullptr});
    const __VYX_RE_LAYOUT_VALUE settings[] = {
        {VYX_RE_VALUE_SPEED, L"Speed:", L"mm/sec", 50, b, 12, 7, 12, 5, alignNear, alignFar, kRed, 0},
        {VYX_RE_VALUE_LIMB_GAIN, L"Limb:", L"mm/mV", 110, b, 10, 7, 12, 5, alignNear, alignFar, kRed, 0},
        {VYX_RE_VALUE_CHEST_GAIN, L"Chest:", L"mm/mV", 145, b, 10, 7, 12, 5, alignNear, alignFar, kRed, 0},
    };
    for (const __VYX_RE_LAYOUT_VALUE& item : settings)
        VyxRELayoutItems::AddValue(page, item);
    // The three filter texts widen to their texts and follow each other as one line.
    TolvaskOBJ_Text* mains = VyxRELayoutItems::AddText(
        page, {VYX_RE_VALUE_AC_FILTER, 210, b, 2, 5, kDefaultColor, alignNear, TOLVASK_ADJUST_RIGHT, L"F %s~"});
    // Each filter text is attached to the far side of the one before, so a missing object ends the
    // chain instead of leaving a text without its anchor. With the values 50, 0.05 and 35 the line
    // reads "F 50~ 0.05- 35 Hz W".
    TolvaskOBJ_Text* high =
        mains ? VyxRELayoutItems::AddText(page,
                                          {VYX_RE_VALUE_HIGH_PASS, 1.5f, 0, 2, 5, kDefaultColor, alignNear, 0, nullptr},
                                          mains->GetObjectID(), TOLVASK_ALIGN_FAR)
              : nullptr;
    if (high)
        VyxRELayoutItems::AddText(page, {VYX_RE_VALUE_LOW_PASS, 0, 0, 2, 5, kDefaultColor, alignNear, 0, L"- %s Hz W"},
                                  high->GetObjectID(), TOLVASK_ALIGN_FAR);
    VyxRELayoutItems::AddText(page, {5, width - 15, b, 10, 5, kDefaultColor, alignFar, TOLVASK_ADJUST_RIGHT, nullptr});
}

void VyxREPage_Vyx::InitPageLayout_Bottom()
{
    // Gives 65 + 140 = 205 on the normal page and 65 + 206 = 271 on the twelve-channel page, in
    // both cases 5 mm above the page edge.
    AddFooter(*this, GetDesignSize().Width, m_Geometry.fGridTop + m_Geometry.fGridHeight);
}

void VyxREPage_Vyx::InitPageLayout_GridAndWave()
{
    __VYX_RE_LEAD_STYLE style;
    // The grid is wider than the page, from -1.5 to 298.5 on 297 mm, so that it covers both edges.
    style.fGridX = -1.5f;
    style.fGridWidth = 300;
    style.fWaveX = 24;
    style.fRhythmX = 24;
    style.fLabelX = 5;
    // Labels sit 15 mm above their row. In the twelve-channel layout, with its 16 mm pitch, the
    // first label lands at 80 - 15 = 65, right on the grid top, and the others 1 mm below the row
    // before; a larger offset would pass both.
    style.fLabelY = -15;
    VyxRELeadArrangement::Build(*this, m_Geometry, style);
}
