/*
 * Builds a 297 x 210 mm page from a layout type. InitPage looks up the type's lead rows and
 * caption, stores both in the page, and then runs three steps that add the header, the footer and
 * the grid with its leads. The steps read only that stored state, so it has to be complete before
 * the first one; its lead offset also decides whether the page is a first or a continuation page.
 */
#include "ecg/VyxREPage_FS.h"

#include "ecg/VyxRELayoutItems.h"

#include "gdi/Tolvask_DataSource.h"

IMPLEMENT_DYNCREATE(VyxREPage_FS, VyxREPage)

namespace vyx_re_page_fs {

constexpr float kWidth = 297;
constexpr float kHeight = 210;
constexpr float kGridTop = 5;
constexpr float kGridHeight = 200;
// Sizes both tables below. Raising it without adding a caption still compiles and leaves a null
// pointer in the last place.
constexpr int kTypeCount = 11;
constexpr Gdiplus::ARGB kRed = 0xFFFF0000;

// Types 0 to 10: twelve rows; six rows on two pages; three rows on four pages; 6 x 2; 6 x 2
// with a rhythm strip; 3 x 4 with one and with three rhythm strips.
constexpr __VYX_RE_LEAD_ROWS kFSRows[kTypeCount] = {
    {12, 1, 0, 0, 21, 16, 0}, {6, 1, 0, 0, 34, 29, 0}, {6, 1, 0, 0, 34, 29, 6}, {3, 1, 0, 0, 52, 47, 0},
    {3, 1, 0, 0, 52, 47, 3},  {3, 1, 0, 0, 52, 47, 6}, {3, 1, 0, 0, 52, 47, 9}, {6, 2, 2, 0, 34, 29, 0},
    {6, 2, 2, 1, 31, 26, 0},  {3, 4, 1, 1, 46, 41, 0}, {3, 4, 1, 3, 34, 29, 0},
};
// Runs parallel to kFSRows by index. The pages of one design share a caption: types 1 and 2 are
// both "12Ch 2Pg".
const wchar_t* const kFSCaptions[kTypeCount] = {L"12Ch",     L"12Ch 2Pg", L"12Ch 2Pg", L"12Ch 4Pg",
                                                L"12Ch 4Pg", L"12Ch 4Pg", L"12Ch 4Pg", L"6Ch",
                                                L"6Ch 1Rh",  L"3Ch 1Rh",  L"3Ch 3Rh"};

}  // namespace vyx_re_page_fs

VyxREPage_FS::VyxREPage_FS(unsigned id, Tolvask_Document* document)
    : VyxREPage(id, Gdiplus::UnitMillimeter, vyx_re_page_fs::kWidth, vyx_re_page_fs::kHeight, document)
{
}

VyxREPage_FS::~VyxREPage_FS() = default;

void VyxREPage_FS::InitPage(int layoutType, int)
{
    using namespace vyx_re_page_fs;
    m_Geometry = __VYX_RE_LEAD_GEOMETRY{};
    m_Geometry.fGridTop = kGridTop;
    m_Geometry.fGridHeight = kGridHeight;
    m_strCaption.Empty();
    // Any other type keeps the fresh geometry and an empty caption, and the three steps below
    // still run.
    if (layoutType >= 0 && layoutType < kTypeCount) {
        VyxRELeadArrangement::ApplyRows(m_Geometry, kFSRows[layoutType]);
        m_strCaption = kFSCaptions[layoutType];
    }
    InitPageLayout_Top();
    InitPageLayout_Bottom();
    InitPageLayout_GridAndWave();
}

void VyxREPage_FS::InitPageLayout_Top()
{
    using namespace vyx_re_page_fs;
    constexpr auto alignNear = Gdiplus::StringAlignmentNear;
    constexpr Gdiplus::ARGB kDefault = VyxRELayoutItems::kDefaultColor;
    // A continuation page gets only these two texts; the patient ID and the other header texts
    // stay on the first page.
    if (IsContinuation()) {
        VyxRELayoutItems::AddCaption(*this, L"Continuation", {0, 5, 0, 50, 5, kDefault, alignNear, 0, nullptr});
        VyxRELayoutItems::AddText(*this, {TOLVASK_VALUE_PAGE_NUMBER, 50, 0, 100, 5, kDefault, alignNear, 0, L"Page %s"});
        return;
    }
    VyxRELayoutItems::AddValue(*this, {101, L"ID:", L"", 100, 0, 10, 30, 0, 5, alignNear, alignNear, kRed, 0});
    const __VYX_RE_LAYOUT_TEXT header[] = {
        {102, 5, 0, 100, 5, kDefault, alignNear, 0, nullptr},
        {302, 150, 0, 100, 5, kDefault, alignNear, 0, nullptr},
        {303, 175, 0, 100, 5, kDefault, alignNear, 0, nullptr},
    };
    for (const __VYX_RE_LAYOUT_TEXT& item : header)
        VyxRELayoutItems::AddText(*this, item);
}

void VyxREPage_FS::InitPageLayout_Bottom()
{
    // The grid's bottom edge, 5 + 200 = 205, which leaves 5 mm of the 210 mm page for the footer.
    const float b = m_Geometry.fGridTop + m_Geometry.fGridHeight;
    if (!IsContinuation()) {
        VyxRELayoutItems::AddFilterLine(*this, 5, b, L"F %s~");
        VyxRELayoutItems::AddSpeedGainLine(*this, b);
    }
    VyxRELayoutItems::AddCaptionLine(*this, m_strCaption, GetDesignSize().Width, b);
}

void VyxREPage_FS::InitPageLayout_GridAndWave()
{
    __VYX_RE_LEAD_STYLE style;
    style.fGridX = 0;
    // 3 mm more than the page's width, so the grid reaches past the right edge.
    style.fGridWidth = 300;
    style.fWaveX = 25;
    style.fRhythmX = 24;
    style.fLabelX = 5;
    style.fLabelY = -8;
    style.nFirstAdjust = TOLVASK_ADJUST_CENTER_X;
    VyxRELeadArrangement::Build(*this, m_Geometry, style);
}
