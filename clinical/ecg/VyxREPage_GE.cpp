/*
 * Builds a 297 x 210 mm page from a layout type and an extra page flag. InitPage looks up the lead
 * rows and the caption, then adds the patient block, the measurements and diagnoses, the footer,
 * and last the grid with its leads. These steps share the geometry, so it has to be set first.
 * Several texts are anchored to the object added before them, and such a chain stops where an
 * object is not created.
 */
#include "ecg/VyxREPage_GE.h"

#include "ecg/VyxRELayoutItems.h"
#include "ecg/VyxREValueIds.h"

#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/TolvaskOBJ_Value.h"
#include "gdi/Tolvask_DataSource.h"

IMPLEMENT_DYNCREATE(VyxREPage_GE, VyxREPage)

namespace vyx_re_page_ge {

constexpr float kWidth = 297;
constexpr float kHeight = 210;
constexpr float kGridHeight = 155;
constexpr float kBottomMargin = 5;
// Both tables below are sized by this. A caption forgotten for a new type would compile and be a
// null pointer.
constexpr int kTypeCount = 10;
constexpr int kDiagnosisLines = 7;
constexpr int kDiagnosisRows = 10;
constexpr Gdiplus::ARGB kRed = 0xFFFF0000;
constexpr Gdiplus::ARGB kDefault = VyxRELayoutItems::kDefaultColor;
constexpr auto kNear = Gdiplus::StringAlignmentNear;
constexpr auto kFar = Gdiplus::StringAlignmentFar;

// Types 0 to 9: six whole rows on two pages; three whole rows on four pages; 6 x 2; 6 x 2 with
// a rhythm strip; 3 x 4 with one and with three rhythm strips.
constexpr __VYX_RE_LEAD_ROWS kGERows[kTypeCount] = {
    {6, 1, 0, 0, 73, 23, 0}, {6, 1, 0, 0, 73, 23, 6}, {3, 1, 0, 0, 85, 40, 0}, {3, 1, 0, 0, 85, 40, 3},
    {3, 1, 0, 0, 85, 40, 6}, {3, 1, 0, 0, 85, 40, 9}, {6, 2, 2, 0, 73, 23, 0}, {6, 2, 2, 1, 70, 20, 0},
    {3, 4, 1, 1, 82, 32, 0}, {3, 4, 1, 3, 73, 23, 0},
};
// Matches kGERows by index. Types 0 and 1 are the two pages of one design and share a caption, as
// do types 2 to 5 for the four-page design.
const wchar_t* const kGECaptions[kTypeCount] = {
    L"2by 10s", L"2by 10s", L"4by 10s", L"4by 10s", L"4by 10s", L"4by 10s", L"2by 5s", L"2by 5s + 1rhythm ld",
    L"4by 2.5s + 1rhythm ld", L"4by 2.5s + 3rhythm ld",
};

}  // namespace vyx_re_page_ge

VyxREPage_GE::VyxREPage_GE(unsigned id, Tolvask_Document* document)
    : VyxREPage(id, Gdiplus::UnitMillimeter, vyx_re_page_ge::kWidth, vyx_re_page_ge::kHeight, document)
{
}

VyxREPage_GE::~VyxREPage_GE() = default;

void VyxREPage_GE::InitPage(int layoutType, int extraPage)
{
    using namespace vyx_re_page_ge;
    m_Geometry = __VYX_RE_LEAD_GEOMETRY{};
    // This flag alone makes a continuation page here. The later pages of a two- or four-page
    // design, such as type 1, keep the full patient block unless it is set.
    m_Geometry.bExtraPage = extraPage ? 1 : 0;
    m_Geometry.fGridHeight = kGridHeight;
    // 210 - 155 - 5 = 50. The 5 mm margin under the grid is the room for the footer.
    m_Geometry.fGridTop = GetDesignSize().Height - kGridHeight - kBottomMargin;
    m_strCaption.Empty();
    // A type outside the table leaves the fresh geometry and an empty caption; the steps below run
    // all the same.
    if (layoutType >= 0 && layoutType < kTypeCount) {
        VyxRELeadArrangement::ApplyRows(m_Geometry, kGERows[layoutType]);
        m_strCaption = kGECaptions[layoutType];
    }
    InitPageLayout_Patient();
    InitPageLayout_Information();
    InitPageLayout_Bottom();
    InitPageLayout_GridAndWave();
}

// Kept apart from the rest of the patient block because the extra page shows this line too.
void VyxREPage_GE::AddPatientLine()
{
    using namespace vyx_re_page_ge;
    VyxRELayoutItems::AddValue(*this, {101, L"ID:", L"", 100, 0, 10, 30, 0, 5, kNear, kNear, kRed, 0});
    const __VYX_RE_LAYOUT_TEXT line[] = {
        {102, 5, 0, 100, 5, kDefault, kNear, 0, nullptr},
        {302, 150, 0, 100, 5, kDefault, kNear, 0, nullptr},
        {303, 175, 0, 100, 5, kDefault, kNear, 0, nullptr},
    };
    for (const __VYX_RE_LAYOUT_TEXT& item : line)
        VyxRELayoutItems::AddText(*this, item);
}

void VyxREPage_GE::AddContinuation()
{
    using namespace vyx_re_page_ge;
    VyxRELayoutItems::AddCaption(*this, L"Continuation", {0, 10, 10, 15, 5, kDefault, kNear, 0, nullptr});
    // The number is anchored to the far edge of this caption, so it is added only if the caption
    // exists.
    TolvaskOBJ_Text* page = VyxRELayoutItems::AddCaption(*this, L"Page", {0, 10, 15, 10, 5, kDefault, kNear, 0, nullptr});
    if (page)
        VyxRELayoutItems::AddText(*this, {TOLVASK_VALUE_PAGE_NUMBER, 0, 0, 15, 5, kRed, kNear, 0, nullptr},
                                  page->GetObjectID(), TOLVASK_ALIGN_FAR);
}

void VyxREPage_GE::InitPageLayout_Patient()
{
    using namespace vyx_re_page_ge;
    AddPatientLine();
    // The continuation texts stand where the age and gender would be, so the extra page leaves
    // those out.
    if (m_Geometry.bExtraPage) {
        AddContinuation();
        return;
    }
    // The age is far-aligned in a box from 5 to 10 and its unit starts at 10, so the two read as
    // one text however many digits the age has.
    VyxRELayoutItems::AddText(*this, {106, 5, 10, 5, 5, kRed, kFar, 0, nullptr});
    VyxRELayoutItems::AddText(*this, {107, 10, 10, 20, 5, kDefault, kNear, 0, nullptr});
    VyxRELayoutItems::AddText(*this, {104, 5, 15, 20, 5, kDefault, kNear, 0, nullptr});
}

void VyxREPage_GE::AddIntervals()
{
    using namespace vyx_re_page_ge;
    // Each line takes 15 + 20 + 10 = 45 mm from 65 and so ends at 110, just where the diagnosis
    // list begins.
    const __VYX_RE_LAYOUT_VALUE intervals[] = {
        {VYX_RE_VALUE_HEART_RATE, L"Vent.rate", L"bpm", 65, 10, 15, 20, 10, 5, kNear, kFar, kRed, 0},
        {VYX_RE_VALUE_PR_INTERVAL, L"PRinterval", L"ms", 65, 15, 15, 20, 10, 5, kNear, kFar, kRed, 0},
        {VYX_RE_VALUE_QRS_DURATION, L"QRS duration", L"ms", 65, 20, 15, 20, 10, 5, kNear, kFar, kRed, 0},
    };
    for (const __VYX_RE_LAYOUT_VALUE& item : intervals)
        VyxRELayoutItems::AddValue(*this, item);
    // QT and QTc share one line with one unit. This value has no unit of its own; the QTc follows
    // with a slash and "ms" comes last, so 400 and 420 read "400/420ms". The offsets of -0.5 pull
    // the parts together.
    TolvaskOBJ_Value* qt = VyxRELayoutItems::AddValue(
        *this, {VYX_RE_VALUE_QT_INTERVAL, L"QT/QTc", L"", 65, 25, 8, 20, 0, 5, kNear, kFar, kRed, 0});
    if (!qt)
        return;
    TolvaskOBJ_Text* qtc =
        VyxRELayoutItems::AddText(*this, {VYX_RE_VALUE_QT_CORRECTED, -0.5f, 0, 2, 5, kRed, kNear, 0, L"/%s"},
                                  qt->GetObjectID(), TOLVASK_ALIGN_FAR);
    if (qtc) {
        // Value ID 0 brings no data here; the text is the fixed "ms" set below.
        TolvaskOBJ_Text* unit = VyxRELayoutItems::AddText(*this, {0, -0.5f, 0, 2, 5, kDefault, kNear, 0, nullptr},
                                                          qtc->GetObjectID(), TOLVASK_ALIGN_FAR);
        if (unit)
            unit->SetText2(L"ms");
    }
}

void VyxREPage_GE::AddAxes()
{
    using namespace vyx_re_page_ge;
    TolvaskOBJ_Text* caption =
        VyxRELayoutItems::AddCaption(*this, L"P-R-T axes", {0, 65, 30, 15, 5, kDefault, kNear, 0, nullptr});
    // Does two jobs: it is the anchor for the next axis and, when 0, the sign to stop. A missing
    // caption or axis therefore ends the chain instead of leaving later axes without an anchor.
    unsigned previous = caption ? caption->GetObjectID() : 0;
    // The first gap parts the values from the caption, the others part the values from each other.
    // The order of the axes has to stay P, R, T to match the caption.
    const float gaps[] = {4, 1, 1};
    const unsigned axes[] = {VYX_RE_VALUE_P_AXIS, VYX_RE_VALUE_R_AXIS, VYX_RE_VALUE_T_AXIS};
    for (int i = 0; i < 3 && previous; ++i) {
        TolvaskOBJ_Text* axis = VyxRELayoutItems::AddText(*this, {axes[i], gaps[i], 0, 2, 5, kRed, kNear, 0, nullptr},
                                                          previous, TOLVASK_ALIGN_FAR);
        previous = axis ? axis->GetObjectID() : 0;
    }
}

// Runs for the extra page as well; its content starts at x 65, to the right of the continuation
// texts.
void VyxREPage_GE::InitPageLayout_Information()
{
    using namespace vyx_re_page_ge;
    AddIntervals();
    AddAxes();
    // Seven lines of 5 mm from 10 end at 45, where the line above the grid starts. The table
    // itself is given ten rows, a separate number from the lines.
    SetDiagnosisDispCount(kDiagnosisLines);
    VyxRELayoutItems::AddListTable(*this, VYX_RE_VALUE_BOTH_LISTS, 110, 10, kDiagnosisRows, 5, kDiagnosisLines, kRed);
    // With the grid's top at 50, the three texts below share the line at 45. The severity box
    // spans the whole page but is centred, while the other two start at 5 and 190.
    const float g = m_Geometry.fGridTop;
    if (TolvaskOBJ_Text* comment = VyxRELayoutItems::AddText(*this, {317, 5, g - 5, 100, 5, kDefault, kNear, 0, nullptr}))
        comment->SetTextAlignVertical(Gdiplus::StringAlignmentNear);
    VyxRELayoutItems::AddText(*this, {316, 190, g - 5, 100, 5, kDefault, kNear, 0, nullptr});
    if (TolvaskOBJ_Text* severity =
            VyxRELayoutItems::AddText(*this, {VYX_RE_VALUE_SEVERITY, 0, g - 5, GetDesignSize().Width, 5, kDefault,
                                              Gdiplus::StringAlignmentCenter, TOLVASK_ADJUST_CENTER_X, nullptr}))
        severity->SetFontStyle(Gdiplus::FontStyleBold);
}

void VyxREPage_GE::InitPageLayout_Bottom()
{
    // 50 + 155 = 205, the top of the 5 mm footer.
    const float b = m_Geometry.fGridTop + m_Geometry.fGridHeight;
    VyxRELayoutItems::AddFilterLine(*this, 5, b, L"%s~");
    VyxRELayoutItems::AddSpeedGainLine(*this, b);
    VyxRELayoutItems::AddCaptionLine(*this, m_strCaption, GetDesignSize().Width, b);
}

void VyxREPage_GE::InitPageLayout_GridAndWave()
{
    __VYX_RE_LEAD_STYLE style;
    // From -1.5 to 298.5 the grid passes the 297 mm page by 1.5 mm on either side.
    style.fGridX = -1.5f;
    style.fGridWidth = 300;
    // Equal to the rhythm strips' x below, so the strips start in line with the first column of
    // leads.
    style.fWaveX = 24;
    style.fRhythmX = 24;
    style.fLabelX = 5;
    style.fLabelY = -15;
    style.nFirstAdjust = TOLVASK_ADJUST_CENTER_X;
    VyxRELeadArrangement::Build(*this, m_Geometry, style);
}
