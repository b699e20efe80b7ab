// The report document: its table of stock designs, the house designs it builds, the refusal
// of designs it cannot build (nothing changes), and the diagnosis lines paged over the
// ordinary page and the uses of the extra page, as the tables show them.
#include "DraskenTestKit.h"

#include "ecg/VyxREDataSource.h"
#include "ecg/VyxREDocument.h"
#include "ecg/VyxREFile.h"
#include "ecg/VyxREOBJ_DiagnosisTable.h"
#include "ecg/VyxREOBJ_Grid.h"
#include "ecg/VyxREOBJ_Wave.h"
#include "ecg/VyxREPage_Vyx.h"

#include "gdi/TolvaskOBJ_Line.h"
#include "gdi/Tolvask_Text.h"
#include "gdi/Tolvask_Util.h"

#include "base/StringArray.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>

namespace {

namespace fs = std::filesystem;
using draskentest::Narrow;

// The position in this list is the design's ID, so the order is as binding as the spelling. A name
// inserted in the middle would shift the IDs after it, and options files store those IDs.
TEST(VyxREDocumentTest, StockDesignTableNamesEveryDesign)
{
    const char* const names[] = {
        "Vyx 12Ch", "Vyx 6Ch", "Vyx 3Ch", "Vyx 3Ch+1Rh", "Vyx 3Ch+3Rh", "FreeStyle 12Ch", "FreeStyle 12Ch 2Pg",
        "FreeStyle 12Ch 4Pg", "FreeSytle 6Ch", "FreeSytle 6Ch+1Rh", "FreeSytle 3Ch+1Rh", "FreeSytle 3Ch+3Rh",
        "Fukuda 2 by helf", "Fukuda 2 by half[Viewer]", "GE 2by 10s", "GE 4by 10s", "GE 2by 5s", "GE 2by 5s 1Rh",
        "GE 4by 2.5s 1Rh", "GE 4by 2.5s 3Rh", "GE Muse 2by 10s", "GE Muse 4by 10s", "GE Muse 2by 5s",
        "GE Muse 2by 5s 1Rh", "GE Muse 4by 2.5s 1Rh", "GE Muse 4by 2.5s 3Rh", "Philips 12X1", "Philips 6X2",
        "Philips 3X4", "Philips 3X4+1Rh", "Philips 3X4+3Rh"};
    // The count is asserted before the loop, which takes its limit from the list here; the 31
    // entries have the IDs 0 to 30.
    ASSERT_EQ(VyxREDocument::GetStockDesignCount(), std::size(names));
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
        CString name;
        // 99 is no ID of the table, so a call that reports success without setting the ID is
        // caught.
        unsigned id = 99;
        ASSERT_EQ(VyxREDocument::GetStockDesignInfo(i, name, id), 1);
        EXPECT_EQ(Narrow(name), names[i]);
        EXPECT_EQ(id, static_cast<unsigned>(i));
        EXPECT_TRUE(VyxREDocument::isValidDesignID(static_cast<unsigned>(i)));
    }
    // 31 is the first index past the end. The two negative ones catch a range test that looks at
    // the upper end only. On refusal both outputs must keep what the caller put in.
    for (int outside : {31, -1, INT_MIN}) {
        CString name(L"kept");
        unsigned id = 77;
        EXPECT_EQ(VyxREDocument::GetStockDesignInfo(outside, name, id), 0);
        EXPECT_EQ(Narrow(name), "kept");
        EXPECT_EQ(id, 77u);
    }
    EXPECT_FALSE(VyxREDocument::isValidDesignID(31));
    EXPECT_EQ(VyxREDocument::GetDefaultDesignID(), 3u);

    VyxREDocument document;
    EXPECT_EQ(Narrow(document.GetHeader().strID), "Tolvask_RE1001");
    EXPECT_EQ(Narrow(document.GetHeader().strType), "RE");
    // A new document has no page until a design is selected, though its display info already holds
    // defaults.
    EXPECT_EQ(document.GetPageCount(), 0u);
    EXPECT_EQ(document.GetDisplayInfo().nRhythmLead3, VYX_ECG_LEAD_V5);
}

// Lead strips and rhythm strips sit in the same list of wave objects and are told apart by their
// value ID, so the tests count by ID instead of taking the list's size.
int CountOf(const std::vector<Tolvask_Object*>& objects, unsigned valueId)
{
    int n = 0;
    for (const Tolvask_Object* object : objects)
        n += object->GetValueID() == valueId ? 1 : 0;
    return n;
}

TEST(VyxREDocumentTest, HouseDesignsBuildTheirPages)
{
    struct Expected {
        unsigned id;
        int leads, rhythms;
        float height;
    };
    // The designs share the width of 297; only design 0 is taller, at 276. Twelve leads are
    // expected in each, with rhythm strips in designs 3 and 4 alone.
    const Expected table[] = {{0, 12, 0, 276}, {1, 12, 0, 210}, {2, 12, 0, 210}, {3, 12, 1, 210}, {4, 12, 3, 210}};
    for (const Expected& e : table) {
        SCOPED_TRACE(e.id);
        VyxREDocument document;
        ASSERT_EQ(document.SelectStockDesign(e.id), 1);
        ASSERT_EQ(document.GetPageCount(1), 1u);
        auto* page = DYNAMIC_DOWNCAST(VyxREPage_Vyx, document.GetPage(0));
        // The cast gives null for a page of another class, so this line checks the type and also
        // guards the calls that follow.
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetID(), 0u);
        EXPECT_EQ(page->GetDesignSize().Width, 297);
        EXPECT_EQ(page->GetDesignSize().Height, e.height);
        EXPECT_EQ(page->GetGridObjects().size(), 1u);
        EXPECT_EQ(CountOf(page->GetWaveObjects(), VYX_RE_VALUE_LEAD_WAVE), e.leads);
        EXPECT_EQ(CountOf(page->GetWaveObjects(), VYX_RE_VALUE_RHYTHM_WAVE), e.rhythms);
        EXPECT_EQ(page->GetDiagnosisDispCount(), 10);
        // The extra page is kept apart from the ordinary one. It has a grid and a diagnosis table
        // but no waves, as it exists to take the lines that do not fit.
        auto* extra = DYNAMIC_DOWNCAST(VyxREPage_Vyx, document.GetExtraPage());
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(extra->GetID(), 1u);
        EXPECT_TRUE(extra->GetLeadGeometry().bExtraPage);
        EXPECT_EQ(extra->GetGridObjects().size(), 1u);
        EXPECT_TRUE(extra->GetWaveObjects().empty());
        EXPECT_EQ(extra->GetDiagnosisObjects().size(), 1u);
        EXPECT_EQ(page->GetDocument(), &document);
    }
    // Within a row of design 1 the leads run I|V1; in design 4 I aVR V1 V4 and the rhythm strips
    // take the display info's leads.
    VyxREDocument document;
    ASSERT_EQ(document.SelectStockDesign(4), 1);
    auto* page = DYNAMIC_DOWNCAST(VyxREPage, document.GetPage(0));
    std::vector<int> leads;
    // The static cast relies on the list holding wave objects only. The numbers run row by row: 0,
    // 3, 6, 9 is I, aVR, V1, V4. The three rhythm strips come last with -1, since their leads are
    // not fixed by the design.
    for (Tolvask_Object* object : page->GetWaveObjects())
        leads.push_back(static_cast<VyxREOBJ_Wave*>(object)->GetLead());
    EXPECT_EQ(leads, (std::vector<int>{0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11, -1, -1, -1}));
}

TEST(VyxREDocumentTest, RefusedDesignLeavesTheDocumentAsItWas)
{
    VyxREDocument document;
    ASSERT_EQ(document.SelectStockDesign(2), 1);
    // The raw pointers are kept for their identity. After a refusal the same objects must still be
    // there; a document that cleared its pages first and rebuilt them would give other addresses
    // or none.
    Tolvask_Page* page = document.GetPage(0);
    Tolvask_Page* extra = document.GetExtraPage();
    const int objects = page->GetObjectCount();
    // Above the table.
    for (unsigned id : {31u, 32u, UINT_MAX}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(document.SelectStockDesign(id), 0);
        EXPECT_EQ(document.GetPageCount(1), 1u);
        EXPECT_EQ(document.GetPage(0), page);
        EXPECT_EQ(document.GetExtraPage(), extra);
        EXPECT_EQ(page->GetObjectCount(), objects);
    }
    // A copy taken before and after a refusal is the same design.
    VyxREDocument copy;
    ASSERT_EQ(copy.Copy(&document, 0), 1);
    EXPECT_EQ(copy.GetPage(0)->GetObjectCount(), objects);
    ASSERT_NE(copy.GetExtraPage(), nullptr);
    EXPECT_TRUE(DYNAMIC_DOWNCAST(VyxREPage_Vyx, copy.GetPage(0)));
    // After several refusals the document must still accept a design: the default is design 3,
    // with its single rhythm strip.
    document.SelectDefaultDesign();
    EXPECT_EQ(CountOf(DYNAMIC_DOWNCAST(VyxREPage, document.GetPage(0))->GetWaveObjects(), VYX_RE_VALUE_RHYTHM_WAVE),
              1);
}

// The report file with `diagnoses` statements ("Dx-01" ...), the first `commented` of them with
// a comment, and `confirmed` confirmed statements ("Cf-01" ...).
void FillStatements(VyxREFile& file, int diagnoses, int commented, int confirmed)
{
    for (int i = 1; i <= diagnoses; ++i) {
        CString statement, comment;
        statement.Format(L"Dx-%02d", i);
        // Statements past the commented ones are added with an empty comment, not left out, so the
        // number of diagnoses does not depend on the comments.
        if (i <= commented)
            comment.Format(L"note %02d", i);
        file.m_Examination.AddDiagnosis(_bstr_t(statement.GetString()), _bstr_t(comment.GetString()));
    }
    for (int i = 1; i <= confirmed; ++i) {
        CString statement;
        statement.Format(L"Cf-%02d", i);
        file.m_Examination.AddConfirmedDiagnosis(_bstr_t(statement.GetString()));
    }
}

// Column 0 of the page's diagnosis table, row by row.
std::vector<std::string> TableLines(Tolvask_Page* page)
{
    // Objects other than tables are passed over. An unused row still adds an empty string, so the
    // index into the result equals the row on the page.
    std::vector<std::string> lines;
    for (Tolvask_Object* object : DYNAMIC_DOWNCAST(VyxREPage, page)->GetDiagnosisObjects())
        if (auto* table = DYNAMIC_DOWNCAST(VyxREOBJ_DiagnosisTable, object))
            for (int i = 0; i < table->GetRowCount(); ++i)
                lines.push_back(Narrow(table->GetObject_Tolvask_Text(i, 0)->GetText()));
    return lines;
}

// Members are destroyed in reverse order, so the document goes first, then the source, then the
// file the source points to. Reordering them would turn that round.
struct DocumentReport {
    VyxREFile file;
    VyxREDataSource source;
    VyxREDocument document;
};

std::unique_ptr<DocumentReport> MakeReport(unsigned design, int diagnoses, int commented, int confirmed)
{
    // The report is built on the heap because the source keeps the address of its sibling file;
    // handing over the pointer leaves that address valid.
    auto report = std::make_unique<DocumentReport>();
    draskentest::FillTwelveLeads(report->file, 10, 0);
    FillStatements(report->file, diagnoses, commented, confirmed);
    report->source.SetREFile(&report->file);
    EXPECT_EQ(report->document.SelectStockDesign(design), 1);
    return report;
}

TEST(VyxREDocumentTest, DiagnosesPageOverTheExtraPage)
{
    auto report = MakeReport(2, 25, 0, 0);
    VyxREDocument& document = report->document;
    document.RefreshData(&report->source);
    ASSERT_EQ(document.GetPageCount(), 3u);
    EXPECT_EQ(document.GetExtraPageCount(), 2u);
    EXPECT_EQ(DYNAMIC_DOWNCAST(VyxREPage, document.GetPage(0))->GetDiagnosisStartIndex(), 0);
    EXPECT_EQ(document.GetExtraPageDiagnosisStart(), 10);
    EXPECT_FLOAT_EQ(document.GetWaveDuration(), 10);
    EXPECT_EQ(TableLines(document.GetPage(0)).front(), "Dx-01");
    EXPECT_EQ(TableLines(document.GetPage(0)).back(), "Dx-10");
    const fs::path dir = draskentest::Scratch("document_pages");
    // Each picture of an extra use prepares it: uses start at lines 10 and 20.
    for (int use = 0; use < 2; ++use) {
        const fs::path png = dir / ("use" + std::to_string(use) + ".png");
        // Index 0 is the ordinary page, so the uses of the extra page start at 1. Both uses share
        // one page object, which is why its start index and texts are read right after each
        // picture and not at the end.
        ASSERT_EQ(document.MakeImagePage(1 + use, draskentest::Wide(png), TOLVASK_IMAGEFORMAT_PNG, 100, nullptr), 1);
        auto* extra = DYNAMIC_DOWNCAST(VyxREPage, document.GetExtraPage());
        EXPECT_EQ(extra->GetDiagnosisStartIndex(), 10 + 10 * use);
        const std::vector<std::string> lines = TableLines(extra);
        EXPECT_EQ(lines.front(), use == 0 ? "Dx-11" : "Dx-21");
        // Row 4 is the fifth line: 11 + 4 gives Dx-15 and 21 + 4 gives Dx-25, the last statement.
        // Row 5 must then be empty in the second use, or it would still show Dx-16 from the first.
        EXPECT_EQ(lines[4], use == 0 ? "Dx-15" : "Dx-25");
        EXPECT_EQ(lines[5], use == 0 ? "Dx-16" : "");
    }
    CStringArray files;
    ASSERT_EQ(document.MakeImage(draskentest::Wide(dir / "all.png"), files, TOLVASK_IMAGEFORMAT_PNG, 100, nullptr), 1);
    EXPECT_EQ(files.GetSize(), 3);
    EXPECT_TRUE(fs::exists(dir / "all_002.png"));
}

TEST(VyxREDocumentTest, MergedAndSeparateListsCountTheirExtraPages)
{
    // 12 diagnoses and 3 confirmed on one merged page of 10: 5 lines remain, one extra page.
    auto merged = MakeReport(2, 12, 0, 3);
    merged->document.RefreshData(&merged->source);
    EXPECT_EQ(merged->document.GetExtraPageCount(), 1u);
    EXPECT_EQ(merged->document.GetExtraPageDiagnosisStart(), 10);
    // Side by side on the ordinary and the extra page: 2 diagnoses remain, one extra page.
    auto separate = MakeReport(2, 12, 0, 3);
    // Merging is switched off on both pages and before RefreshData, which is the call that counts
    // the lines. Side by side the longer list decides, here 12, and the 3 confirmed lines take no
    // rows of their own.
    DYNAMIC_DOWNCAST(VyxREPage, separate->document.GetPage(0))->SetMergedDiagnosis(0);
    DYNAMIC_DOWNCAST(VyxREPage, separate->document.GetExtraPage())->SetMergedDiagnosis(0);
    separate->document.RefreshData(&separate->source);
    EXPECT_EQ(separate->document.GetExtraPageCount(), 1u);
    // 31 statements on separate pages: 21 remain, three extra pages.
    auto many = MakeReport(2, 31, 0, 0);
    DYNAMIC_DOWNCAST(VyxREPage, many->document.GetPage(0))->SetMergedDiagnosis(0);
    DYNAMIC_DOWNCAST(VyxREPage, many->document.GetExtraPage())->SetMergedDiagnosis(0);
    many->document.RefreshData(&many->source);
    EXPECT_EQ(many->document.GetExtraPageCount(), 3u);
    // Without diagnoses: no extra page, every start index kept, the extra start 0.
    auto none = MakeReport(2, 0, 0, 0);
    // A start index set by hand survives a refresh without diagnoses; 4 is chosen because it
    // differs from the 0 that a reset would leave.
    DYNAMIC_DOWNCAST(VyxREPage, none->document.GetPage(0))->SetDiagnosisStartIndex(4);
    none->document.RefreshData(&none->source);
    EXPECT_EQ(none->document.GetPageCount(), 1u);
    EXPECT_EQ(DYNAMIC_DOWNCAST(VyxREPage, none->document.GetPage(0))->GetDiagnosisStartIndex(), 4);
    EXPECT_EQ(none->document.GetExtraPageDiagnosisStart(), 0);
    // The diagnosis list alone.
    auto diagnosesOnly = MakeReport(2, 12, 0, 3);
    diagnosesOnly->source.SetDiagnosisDisplayMode(VYX_ECG_DIAGNOSIS_DIAGNOSES);
    diagnosesOnly->document.RefreshData(&diagnosesOnly->source);
    EXPECT_EQ(diagnosesOnly->document.GetExtraPageCount(), 1u);
    // A source without a file gives no extra page.
    VyxREDataSource unbound;
    merged->document.RefreshData(&unbound);
    EXPECT_EQ(merged->document.GetExtraPageCount(), 0u);
}

TEST(VyxREDocumentTest, ExtraPageShowingNoLinesGivesNoExtraPages)
{
    auto report = MakeReport(3, 25, 0, 0);
    auto* extra = DYNAMIC_DOWNCAST(VyxREPage, report->document.GetExtraPage());
    // With no lines per use, the 15 statements left over could never be placed however many uses
    // were added. The count has to be 0 here, neither a division by zero nor an endless run of
    // pages.
    extra->SetDiagnosisDispCount(0);
    report->document.RefreshData(&report->source);
    EXPECT_EQ(report->document.GetPageCount(), 1u);
    EXPECT_EQ(report->document.GetExtraPageCount(), 0u);
    EXPECT_EQ(TableLines(report->document.GetPage(0)).back(), "Dx-10");
    const fs::path dir = draskentest::Scratch("document_zero_lines");
    CStringArray files;
    EXPECT_EQ(report->document.MakeImage(draskentest::Wide(dir / "one.png"), files, TOLVASK_IMAGEFORMAT_PNG, 100,
                                         nullptr),
              1);
    EXPECT_EQ(files.GetSize(), 1);
}

TEST(VyxREDocumentTest, PagesFollowTheDocumentSettings)
{
    auto report = MakeReport(1, 0, 0, 0);
    VyxREDocument& document = report->document;
    __VYX_RE_DISPLAY_INFO info;
    info.nSpeed = VYX_ECG_SPEED_50;
    info.nRhythmLead1 = VYX_ECG_LEAD_V3;
    document.SetDisplayInfo(info);
    auto* page = DYNAMIC_DOWNCAST(VyxREPage, document.GetPage(0));
    // The addresses are compared, not the contents: the page refers to the document's own display
    // info, so a later change there reaches it without being copied.
    EXPECT_EQ(page->GetDisplayInfo(), &document.GetDisplayInfo());
    // The refresh also hands the document's display info to the source, so the rhythm lead chosen
    // above is seen there. At 50 mm/s ten seconds need 500 mm in place of 250, which is where the
    // extra 250 comes from.
    document.RefreshData(&report->source);
    EXPECT_EQ(report->source.GetDisplayInfo().nRhythmLead1, VYX_ECG_LEAD_V3);
    // Ten seconds at 50 mm/s double the width of the page and its grid.
    EXPECT_FLOAT_EQ(page->GetPageScaleX(), (297.0f + 250.0f) / 297.0f);
    document.SetWaveAccessory(VYX_ECG_SEPARATOR_TICK, VYX_ECG_GAIN_STYLE_PULSE, VYX_ECG_GAIN_DISPLAY_LEFT);
    document.EnableOverlayMode(1, Gdiplus::Color(0xFF123456));
    // The settings are checked on the extra page too, since it is not among the ordinary pages and
    // could be missed when they are passed on.
    for (VyxREPage* each : {page, DYNAMIC_DOWNCAST(VyxREPage, document.GetExtraPage())}) {
        EXPECT_EQ(each->GetSepStyle(), VYX_ECG_SEPARATOR_TICK);
        EXPECT_EQ(each->GetGainStyle(), VYX_ECG_GAIN_STYLE_PULSE);
        EXPECT_EQ(each->GetGainDisplay(), VYX_ECG_GAIN_DISPLAY_LEFT);
        EXPECT_TRUE(each->IsOverlayMode());
    }
    // A copy takes the settings and is refreshed with them.
    VyxREDocument copy;
    ASSERT_EQ(copy.Copy(&document, 1), 1);
    EXPECT_EQ(copy.GetDisplayInfo().nSpeed, VYX_ECG_SPEED_50);
    EXPECT_FLOAT_EQ(copy.GetWaveDuration(), 10);
    EXPECT_FLOAT_EQ(copy.GetPage(0)->GetPageScaleX(), (297.0f + 250.0f) / 297.0f);
    // In ten-second mode a 35 s recording shows three rows on the 12-channel page.
    auto longer = std::make_unique<DocumentReport>();
    draskentest::FillTwelveLeads(longer->file, 35, 0);
    longer->source.SetREFile(&longer->file);
    ASSERT_EQ(longer->document.SelectStockDesign(0), 1);
    // The mode is set before the refresh, which lays out the rows. 35 seconds give three rows of
    // ten; the last five seconds get no row of their own.
    longer->document.EnableTenSecondMode(1);
    longer->document.RefreshData(&longer->source);
    EXPECT_EQ(DYNAMIC_DOWNCAST(VyxREPage, longer->document.GetPage(0))->GetGeneratedRows().size(), 3u);
}

// Right edges of the objects anchored right (and of the texts placed against them), the
// separator line's right end and the severity line's width on the house page of a recording.
struct RightEdges {
    // Objects sharing a value ID overwrite one another, so the map keeps the last one on the page.
    std::map<unsigned, float> margins;  // by value id: page width - right edge
    float lineEnd = 0;
    float severityWidth = 0;
    float pageWidth = 0;
};

// Builds and refreshes the whole report, then returns plain numbers, so nothing in the result
// points into the report that ends with the call.
RightEdges MeasureRightEdges(int seconds)
{
    DocumentReport report;
    draskentest::FillTwelveLeads(report.file, seconds, 0);
    report.source.SetREFile(&report.file);
    EXPECT_EQ(report.document.SelectStockDesign(2), 1);
    report.document.RefreshData(&report.source);
    Tolvask_Page* page = report.document.GetPage(0);
    RightEdges edges;
    edges.pageWidth = page->GetPageSize(Gdiplus::UnitMillimeter, 100).Width;
    for (int i = 0; i < page->GetObjectCount(); ++i) {
        // The branches below depend on their order: lines and the severity object are taken out
        // first and never enter the margins, even if anchored right. In the last condition & binds
        // before ||, so an object counts if it has the right-anchor bit or a reference ID.
        Tolvask_Object* object = page->GetObjectAt(i);
        const Gdiplus::RectF r = object->GetObjectRect(Gdiplus::UnitMillimeter, 100, 1);
        if (DYNAMIC_DOWNCAST(TolvaskOBJ_Line, object) != nullptr)
            edges.lineEnd = r.X + r.Width;
        else if (object->GetValueID() == 10021)
            edges.severityWidth = r.Width;
        else if (object->GetDesignAdjust() & TOLVASK_ADJUST_RIGHT || object->GetRefID())
            edges.margins[object->GetValueID()] = edges.pageWidth - (r.X + r.Width);
    }
    return edges;
}

TEST(VyxREDocumentTest, WiderPageKeepsTheRightBlockAtItsEdge)
{
    // The ten-second page is the base at 297 mm; ten more seconds at 25 mm/s add 250 mm. Comparing
    // the two shows which objects keep their distance from the edge and which stretch.
    const RightEdges ten = MeasureRightEdges(10);
    const RightEdges twenty = MeasureRightEdges(20);
    EXPECT_FLOAT_EQ(ten.pageWidth, 297);
    EXPECT_FLOAT_EQ(twenty.pageWidth, 297 + 250);
    // Institution, department, room, operator; UID, date, PID, status; the filters; application.
    for (unsigned id : {6u, 306u, 308u, 309u, 301u, 302u, 101u, 316u, 10103u, 10101u, 10102u, 5u}) {
        // Both maps are tested for the ID first, because at() throws on a missing key and would
        // hide which object was lost.
        ASSERT_TRUE(ten.margins.count(id)) << id;
        ASSERT_TRUE(twenty.margins.count(id)) << id;
        EXPECT_NEAR(twenty.margins.at(id), ten.margins.at(id), 0.01) << id;
    }
    EXPECT_LT(ten.margins.at(6), 20);  // the block stays at the upper right
    // The line's end has to move by nearly the full 250 mm; 240 leaves a little room. A line left
    // at its old length would fail.
    EXPECT_GT(twenty.lineEnd, ten.lineEnd + 240);
    // The severity object stretches with the page, by 547 / 297 or about 1.84, while the right
    // block above only moves.
    EXPECT_NEAR(twenty.severityWidth, ten.severityWidth * (297 + 250) / 297.0f, 0.01);
}

}  // namespace
