/*
 * Lays out an ECG report page whose geometry is settled first and then read by four layout steps:
 * header, measurements, footer, and grid with leads. InitPage fills m_Geometry and m_bSinglePage,
 * and the steps use these two to place their items and to decide what to leave out. Each step adds
 * its objects to the page itself, mostly through VyxRELayoutItems. The footer is borrowed from
 * VyxREPage_Vyx, and the grid and leads are built by VyxRELeadArrangement.
 */
#include "ecg/VyxREPage_Philips.h"

#include "ecg/VyxRELayoutItems.h"
#include "ecg/VyxREPage_Vyx.h"
#include "ecg/VyxREValueIds.h"

#include "gdi/TolvaskOBJ_Line.h"
#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/Tolvask_DataSource.h"

IMPLEMENT_DYNCREATE(VyxREPage_Philips, VyxREPage)

namespace vyx_re_page_philips {

constexpr float kWidth = 297;
constexpr float kHeight = 210;
constexpr float kGridHeight = 140;
constexpr float kSingleGridHeight = 180;
constexpr float kBottomMargin = 5;
constexpr int kTypeCount = 5;
constexpr int kDiagnosisLines = 8;
constexpr Gdiplus::ARGB kRed = 0xFFFF0000;
constexpr Gdiplus::ARGB kBlue = 0xFF0000FF;
constexpr Gdiplus::ARGB kDefault = VyxRELayoutItems::kDefaultColor;
constexpr auto kNear = Gdiplus::StringAlignmentNear;
constexpr auto kFar = Gdiplus::StringAlignmentFar;

// Types 0 to 4: twelve whole rows on the single page; 6 x 2; 3 x 4 without, with one and with
// three rhythm strips.
constexpr __VYX_RE_LEAD_ROWS kPhilipsRows[kTypeCount] = {
    {12, 1, 0, 0, 39, 14, 0}, {6, 2, 2, 0, 85, 20, 0}, {3, 4, 1, 0, 100, 40, 0},
    {3, 4, 1, 1, 90, 30, 0},  {3, 4, 1, 3, 85, 20, 0},
};

}  // namespace vyx_re_page_philips

VyxREPage_Philips::VyxREPage_Philips(unsigned id, Tolvask_Document* document)
    : VyxREPage(id, Gdiplus::UnitMillimeter, vyx_re_page_philips::kWidth, vyx_re_page_philips::kHeight, document)
{
}

VyxREPage_Philips::~VyxREPage_Philips() = default;

void VyxREPage_Philips::InitPage(int layoutType, int extraPage)
{
    using namespace vyx_re_page_philips;
    const float height = GetDesignSize().Height;
    // Starting from a fresh geometry drops the rows of an earlier call, so an unknown layout type
    // cannot inherit leads from the previous layout.
    m_Geometry = __VYX_RE_LEAD_GEOMETRY{};
    m_Geometry.bExtraPage = extraPage ? 1 : 0;
    m_Geometry.fGridHeight = kGridHeight;
    // The grid is anchored at the page bottom: 210 - 140 - 5 = 65, which leaves the last 5 mm for
    // the footer.
    m_Geometry.fGridTop = height - kGridHeight - kBottomMargin;
    m_bSinglePage = 0;
    if (layoutType >= 0 && layoutType < kTypeCount)
        VyxRELeadArrangement::ApplyRows(m_Geometry, kPhilipsRows[layoutType]);
    // The taller grid starts at 210 - 180 - 5 = 25 and takes the room of the measurement block.
    // The diagnosis count must be set to 0 here because InitPageLayout_Middle returns before it
    // sets one for this layout.
    if (layoutType == 0) {
        m_Geometry.fGridHeight = kSingleGridHeight;
        m_Geometry.fGridTop = height - kSingleGridHeight - kBottomMargin;
        m_bSinglePage = 1;
        SetDiagnosisDispCount(0);
    }
    // The steps read the geometry and the single-page flag, so both have to be final before the
    // first of them runs.
    InitPageLayout_Top();
    InitPageLayout_Middle();
    InitPageLayout_Bottom();
    InitPageLayout_GridAndWave();
}

void VyxREPage_Philips::InitPageLayout_Top()
{
    using namespace vyx_re_page_philips;
    const float w = GetDesignSize().Width;
    const __VYX_RE_LAYOUT_TEXT header[] = {
        {101, 15, 5, 30, 5, kDefault, kNear, 0, nullptr}, {317, 15, 15, w, 5, kDefault, kNear, 0, nullptr},
        {302, 60, 5, 30, 5, kDefault, kNear, 0, nullptr}, {106, 60, 10, 5, 5, kRed, kFar, 0, nullptr},
        {107, 65, 10, 20, 5, kDefault, kNear, 0, nullptr}, {303, 85, 5, 30, 5, kDefault, kNear, 0, nullptr},
        {104, 85, 10, 20, 5, kDefault, kNear, 0, nullptr}, {102, 110, 5, 30, 5, kDefault, kNear, 0, nullptr},
    };
    for (const __VYX_RE_LAYOUT_TEXT& item : header)
        VyxRELayoutItems::AddText(*this, item);
    // Tested before the single-page flag, so that a continuation page of the twelve-row layout
    // still gets its page number.
    if (m_Geometry.bExtraPage) {
        VyxRELayoutItems::AddText(*this, {TOLVASK_VALUE_PAGE_NUMBER, w - 20, 5, 15, 5, kDefault, kFar, 0, L"Page %s"});
        return;
    }
    if (m_bSinglePage)
        return;
    VyxRELayoutItems::AddText(*this, {6, 0, 4, w - 5, 4, kDefault, kFar, TOLVASK_ADJUST_RIGHT, nullptr});
    const __VYX_RE_LAYOUT_VALUE place[] = {
        {306, L"Dept:", L"", 250, 8, 20, 30, 0, 4, kFar, kNear, kRed, TOLVASK_ADJUST_RIGHT},
        {308, L"Room:", L"", 250, 12, 20, 30, 0, 4, kFar, kNear, kRed, TOLVASK_ADJUST_RIGHT},
    };
    for (const __VYX_RE_LAYOUT_VALUE& item : place)
        VyxRELayoutItems::AddValue(*this, item);
}

void VyxREPage_Philips::InitPageLayout_Middle()
{
    using namespace vyx_re_page_philips;
    const float w = GetDesignSize().Width;
    // The page takes ownership of the line, so the design adjustment is set before the pointer is
    // moved away.
    auto line = std::make_unique<TolvaskOBJ_Line>(Gdiplus::UnitMillimeter, 15, 19, w - 5, 19, this);
    line->SetDesignAdjust(TOLVASK_ADJUST_STRETCH);
    AddOwnedObject(std::move(line));
    if (m_bSinglePage)
        return;
    // Rows are 4 mm high and follow each other every 4 mm: intervals from 20 to 40, the axis
    // caption at 44, axes from 48 to 56. The last one ends at 60, above the grid top at 65.
    const auto measured = [](unsigned id, const wchar_t* label, float y) {
        return __VYX_RE_LAYOUT_VALUE{id, label, L"", 25, y, 15, 10, 0, 4, kNear, kFar, kRed, 0};
    };
    const __VYX_RE_LAYOUT_VALUE values[] = {
        measured(VYX_RE_VALUE_HEART_RATE, L"Rate", 20),         measured(VYX_RE_VALUE_RR_INTERVAL, L"RR", 24),
        measured(VYX_RE_VALUE_PR_INTERVAL, L"PR interval", 28), measured(VYX_RE_VALUE_QRS_DURATION, L"QRSD", 32),
        measured(VYX_RE_VALUE_QT_INTERVAL, L"QT", 36),          measured(VYX_RE_VALUE_QT_CORRECTED, L"QTc", 40),
    };
    for (const __VYX_RE_LAYOUT_VALUE& item : values)
        VyxRELayoutItems::AddValue(*this, item);
    VyxRELayoutItems::AddAxisCaption(*this, 25, 44, kBlue);
    const __VYX_RE_LAYOUT_VALUE axes[] = {measured(VYX_RE_VALUE_P_AXIS, L"P", 48),
                                          measured(VYX_RE_VALUE_R_AXIS, L"QRS", 52),
                                          measured(VYX_RE_VALUE_T_AXIS, L"T", 56)};
    for (const __VYX_RE_LAYOUT_VALUE& item : axes)
        VyxRELayoutItems::AddValue(*this, item);
    // The count and the table take the same constant; if they differed, the number of diagnoses
    // the page claims to show would not match its lines.
    SetDiagnosisDispCount(kDiagnosisLines);
    VyxRELayoutItems::AddDiagnosisTable(*this, 60, 20, kDiagnosisLines, kRed, kRed, kRed);
    if (TolvaskOBJ_Text* severity =
            VyxRELayoutItems::AddText(*this, {VYX_RE_VALUE_SEVERITY, 0, 56, w, 5, kDefault,
                                              Gdiplus::StringAlignmentCenter, TOLVASK_ADJUST_SCALE_WIDTH, nullptr}))
        severity->SetFontStyle(Gdiplus::FontStyleBold);
    VyxRELayoutItems::AddText(*this, {316, 205, 56, 100, 5, kDefault, kNear, TOLVASK_ADJUST_RIGHT, nullptr});
}

void VyxREPage_Philips::InitPageLayout_Bottom()
{
    // The grid ends at 205 in both cases, as 65 + 140 or 25 + 180, so the 5 mm high footer just
    // reaches the page edge at 210.
    VyxREPage_Vyx::AddFooter(*this, GetDesignSize().Width, m_Geometry.fGridTop + m_Geometry.fGridHeight);
}

void VyxREPage_Philips::InitPageLayout_GridAndWave()
{
    __VYX_RE_LEAD_STYLE style;
    // A grid of 300 mm from -1.5 overlaps the 297 mm page by 1.5 mm on both sides, so no blank
    // strip shows at the edges.
    style.fGridX = -1.5f;
    style.fGridWidth = 300;
    style.fWaveX = 25;
    style.fRhythmX = 24;
    style.fLabelX = 5;
    // Label offsets count from the row. With twelve rows the first one lies at 39, so -15 would
    // put its label at 24, above the grid top of 25, while -8 gives 31.
    style.fLabelY = m_bSinglePage ? -8.0f : -15.0f;
    VyxRELeadArrangement::Build(*this, m_Geometry, style);
}
