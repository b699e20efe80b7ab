/*
 * Builds a 253 x 220 mm page whose grid fills the lower 175 mm, with patient data, measurements
 * and two lists above it. InitPage sets the geometry, adds the grid and leads, and then the header
 * and the middle block. The extra page flag travels in the geometry: the header adds a page number
 * for it, while the middle block is built the same way on both kinds of page. The header line is a
 * chain in which each text is anchored to the one before, so its order matters.
 */
#include "ecg/VyxREPage_Fukuda_Viewer.h"

#include "ecg/VyxRELayoutItems.h"
#include "ecg/VyxREValueIds.h"

#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/Tolvask_DataSource.h"

#include <iterator>

IMPLEMENT_DYNCREATE(VyxREPage_Fukuda_Viewer, VyxREPage)

namespace vyx_re_page_fukuda_viewer {

constexpr float kWidth = 253;
constexpr float kHeight = 220;
constexpr float kGridHeight = 175;
constexpr int kDiagnosisLines = 6;
constexpr Gdiplus::ARGB kRed = 0xFFFF0000;
constexpr Gdiplus::ARGB kBlue = 0xFF0000FF;
constexpr Gdiplus::ARGB kGreen = 0xFF008000;
constexpr Gdiplus::ARGB kSilver = 0xFFC0C0C0;
constexpr Gdiplus::ARGB kDefault = VyxRELayoutItems::kDefaultColor;
constexpr auto kNear = Gdiplus::StringAlignmentNear;
constexpr auto kFar = Gdiplus::StringAlignmentFar;
// The first row lies one pitch below the grid's top, 45 + 22 = 67. The rhythm strip is the seventh
// row, at 67 + 6 * 22 = 199, still inside the page.
constexpr __VYX_RE_LEAD_ROWS kViewerRows = {6, 2, 2, 1, 67, 22, 0};

// Lets null through, so it can wrap an add call directly and the caller tests the result once. The
// blue set here replaces the default colour given in the header items.
TolvaskOBJ_Text* HeaderText(TolvaskOBJ_Text* text)
{
    if (text) {
        text->SetFontSize(14, Gdiplus::UnitPoint);
        text->SetTextColor(static_cast<unsigned long>(kBlue));
    }
    return text;
}

}  // namespace vyx_re_page_fukuda_viewer

VyxREPage_Fukuda_Viewer::VyxREPage_Fukuda_Viewer(unsigned id, Tolvask_Document* document)
    : VyxREPage(id, Gdiplus::UnitMillimeter, vyx_re_page_fukuda_viewer::kWidth, vyx_re_page_fukuda_viewer::kHeight,
                document)
{
    // The base page starts with merged diagnoses. This page shows diagnoses and statements in two
    // separate lists, so merging is turned off.
    SetMergedDiagnosis(0);
}

VyxREPage_Fukuda_Viewer::~VyxREPage_Fukuda_Viewer() = default;

void VyxREPage_Fukuda_Viewer::InitPage(int, int extraPage)
{
    using namespace vyx_re_page_fukuda_viewer;
    m_Geometry = __VYX_RE_LEAD_GEOMETRY{};
    // Any non-zero flag is stored as 1. It has to be set before the grid and header steps, which
    // take it from the geometry.
    m_Geometry.bExtraPage = extraPage ? 1 : 0;
    m_Geometry.fGridHeight = kGridHeight;
    // 220 - 175 = 45, so the grid ends exactly at the page's bottom and no footer fits beneath it.
    m_Geometry.fGridTop = GetDesignSize().Height - kGridHeight;
    VyxRELeadArrangement::ApplyRows(m_Geometry, kViewerRows);
    InitPageLayout_GridAndWave();
    InitPageLayout_Top();
    InitPageLayout_Middle();
}

void VyxREPage_Fukuda_Viewer::InitPageLayout_Top()
{
    using namespace vyx_re_page_fukuda_viewer;
    HeaderText(VyxRELayoutItems::AddText(*this, {302, 5, 1, 100, 8, kDefault, kNear, 0, nullptr}));
    HeaderText(VyxRELayoutItems::AddText(*this, {303, 35, 1, 100, 8, kDefault, kNear, 0, nullptr}));
    // Name, gender, age and its unit, and the patient ID follow each other as one line.
    const __VYX_RE_LAYOUT_TEXT chain[] = {
        {102, 60, 1, 2, 8, kDefault, kNear, 0, L"%s /"}, {104, 0, 0, 2, 8, kDefault, kNear, 0, L"%s /"},
        {106, 0, 0, 2, 8, kDefault, kNear, 0, nullptr},  {107, 0, 0, 2, 8, kDefault, kNear, 0, nullptr},
        {101, 0, 0, 2, 8, kDefault, kNear, 0, L"/ %s"},
    };
    // The ID of the text added last, used as the anchor of the next one. The first text ignores it
    // and stands at its own position, 60 and 1; for the others the x and y in the table are
    // offsets from the anchor, all 0. The line reads name / gender / age and unit / ID.
    unsigned previous = 0;
    for (size_t i = 0; i < std::size(chain); ++i) {
        // The ID keeps the line's top; the others are centred on the text before.
        const TOLVASK_ALIGNMENT anchorY = i + 1 == std::size(chain) ? TOLVASK_ALIGN_NEAR : TOLVASK_ALIGN_CENTER;
        TolvaskOBJ_Text* text = HeaderText(i == 0 ? VyxRELayoutItems::AddText(*this, chain[i])
                                                  : VyxRELayoutItems::AddText(*this, chain[i], previous,
                                                                              TOLVASK_ALIGN_FAR, anchorY));
        // Without this text the rest of the line has nothing to follow, so the chain ends here.
        if (!text)
            break;
        previous = text->GetObjectID();
    }
    // The box starts at 253 - 20 = 233 and is 15 mm wide; being far-aligned, the page number ends
    // at 248.
    if (m_Geometry.bExtraPage)
        VyxRELayoutItems::AddText(*this, {TOLVASK_VALUE_PAGE_NUMBER, GetDesignSize().Width - 20, 5, 15, 5, kDefault,
                                          kFar, 0, L"Page %s"});
}

void VyxREPage_Fukuda_Viewer::InitPageLayout_Middle()
{
    using namespace vyx_re_page_fukuda_viewer;
    // The unit's first character decides the width kept for it: "bpm" gets 10 mm and the empty
    // unit of QTc gets 0. The pointer is read, so a value without a unit needs an empty string,
    // not null. A full line takes 5 + 10 + 15 + 10 = 40 mm and so ends before the diagnosis list
    // at 50.
    const auto measured = [](unsigned id, const wchar_t* label, const wchar_t* unit, float y) {
        return __VYX_RE_LAYOUT_VALUE{id, label, unit, 5, y, 10, 15, *unit ? 10.0f : 0.0f, 5, kFar, kFar, kRed, 0};
    };
    const __VYX_RE_LAYOUT_VALUE values[] = {
        measured(VYX_RE_VALUE_HEART_RATE, L"HR:", L"bpm", 10),
        measured(VYX_RE_VALUE_RR_INTERVAL_SEC, L"R-R:", L"sec", 14),
        measured(VYX_RE_VALUE_PR_INTERVAL_SEC, L"P-R:", L"sec", 18),
        measured(VYX_RE_VALUE_QRS_DURATION_SEC, L"QRS:", L"sec", 22),
        measured(VYX_RE_VALUE_QT_INTERVAL_SEC, L"QT:", L"sec", 26),
        measured(VYX_RE_VALUE_QT_CORRECTED, L"QTc:", L"", 30),
        measured(VYX_RE_VALUE_R_AXIS, L"AXIS:", L"deg", 34),
    };
    for (const __VYX_RE_LAYOUT_VALUE& item : values)
        VyxRELayoutItems::AddValue(*this, item);
    // One constant sets the page's diagnosis count and the size of both lists, which keeps them in
    // step. Six lines of 5 mm from 10 end at 40, where the severity line starts.
    SetDiagnosisDispCount(kDiagnosisLines);
    VyxRELayoutItems::AddListTable(*this, VYX_RE_VALUE_DIAGNOSIS, 50, 10, kDiagnosisLines, 5, kDiagnosisLines, kSilver);
    if (TolvaskOBJ_Text* result =
            VyxRELayoutItems::AddCaption(*this, L"Result:", {0, 150, 10, 100, 5, kBlue, kNear, 0, nullptr}))
        result->SetFontStyle(Gdiplus::FontStyleBoldItalic);
    VyxRELayoutItems::AddListTable(*this, VYX_RE_VALUE_CONFIRMED, 165, 10, kDiagnosisLines, 5, kDiagnosisLines,
                                   kDefault);
    // Fills the 5 mm between the lists and the grid, from 40 to 45, and is centred over the page's
    // design width.
    if (TolvaskOBJ_Text* severity = VyxRELayoutItems::AddText(
            *this, {VYX_RE_VALUE_SEVERITY, 0, m_Geometry.fGridTop - 5, GetDesignSize().Width, 5, kGreen,
                    Gdiplus::StringAlignmentCenter, TOLVASK_ADJUST_CENTER_X, nullptr}))
        severity->SetFontStyle(Gdiplus::FontStyleBoldItalic);
}

void VyxREPage_Fukuda_Viewer::InitPageLayout_GridAndWave()
{
    __VYX_RE_LEAD_STYLE style;
    // From -1.5 a width of 300 reaches 298.5, far beyond the 253 mm page, so neither side edge of
    // the grid shows.
    style.fGridX = -1.5f;
    style.fGridWidth = 300;
    style.fWaveX = 1;
    style.fRhythmX = 1;
    style.fLabelX = 3;
    style.fLabelY = -12;
    style.nFirstAdjust = TOLVASK_ADJUST_CENTER_X;
    style.bGainPos = 1;
    style.fGainX = 1;
    style.fGainY = 5;
    style.nGainAlign = TOLVASK_ALIGN_NEAR;
    style.fGainWidth = 2.5f;
    VyxRELeadArrangement::Build(*this, m_Geometry, style);
}
