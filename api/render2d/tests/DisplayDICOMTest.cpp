// The DICOM text overlay drawn into a bitmap over a study made with dump2dcm: the corner texts
// as the layouts give them, the view-state column, the orientation letters against pydicom and
// numpy, and the cases where nothing may be drawn.
#include "OverlayFixture.h"

#include "api/render2d/VTextBox.h"
#include "api/dialogs/VDlgUITextControlBkgnd.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/host/IVDataManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "ui/UiThread.h"
#include "api/host/XmlHelpers.h"
#include "api/framework/VVect4D.h"
#include "xml/MsXml.h"

#include <algorithm>
#include <sstream>

namespace display_dicom_test {

using overlay_fixture::DrawnText;
using overlay_fixture::Overlay;

// COLORREF keeps red in the low byte, so this is red 0x80, green 0x80, blue 0x40.
constexpr COLORREF kTextColour = 0x408080;
// Row direction (1, 0, 0), then column direction (0, 1, 0), separated by backslashes as DICOM
// does. The right edge therefore faces the patient's left and the bottom edge the back.
const std::string kAxial = "1\\0\\0\\0\\1\\0";

TEST_F(Overlay, CornersAndViewStateAreDrawnInTheTextColourWhereThePartsPlaceThem)
{
    Build("corners", {kAxial});
    // DrawCell returns 2 when the overlay was drawn and 0 when it refused. The drawn list then
    // holds the texts in drawing order, the top-left corner first.
    ASSERT_EQ(DrawCell(), 2);
    // 400 x 300: F = 11, base height trunc(10 x 16 / 15) = 10.
    EXPECT_EQ(overlay->GetFontHeight(), 10);
    ASSERT_FALSE(overlay->drawn.empty());
    const DrawnText& first = overlay->drawn.front();
    EXPECT_EQ(first.text.rfind(L"[*]", 0), 0u) << first.text;
    EXPECT_NE(first.text.find(L"OVERLAY"), std::wstring::npos) << first.text;
    EXPECT_EQ(first.rect.left, 4);
    EXPECT_EQ(first.rect.top, 4);
    // Patient's sex follows the name with a separator though the age between is empty.
    EXPECT_NE(overlay->Find(L"|F"), nullptr);
    EXPECT_NE(overlay->Find(L"P123"), nullptr);
    // Counting pixels of the exact text colour shows that glyphs reached the bitmap; the drawn
    // list alone would not prove it.
    EXPECT_GT(CountColour(first.rect, kTextColour), 10);

    const DrawnText* ww = overlay->Find(L"WW : 400");
    const DrawnText* wl = overlay->Find(L"WL : 40");
    const DrawnText* zoom = overlay->Find(L"Zoom : 100.00%");
    ASSERT_NE(ww, nullptr);
    ASSERT_NE(wl, nullptr);
    ASSERT_NE(zoom, nullptr);
    // The column grows upwards from the bottom-right corner: WW ends at 296, WL one line above it
    // and Zoom two lines above.
    const int line = ww->rect.Height();
    EXPECT_EQ(ww->rect.bottom, 300 - 4);
    EXPECT_EQ(ww->rect.right, 400 - 4);
    EXPECT_EQ(wl->rect.bottom, ww->rect.bottom - line);
    EXPECT_EQ(zoom->rect.bottom, wl->rect.bottom - line);
    EXPECT_GT(CountColour(ww->rect, kTextColour), 10);
    // No progressive loading left: no "P :" line and nothing to click.
    EXPECT_TRUE(overlay->GetHotRect().IsRectNull());

    const DrawnText* right = overlay->Find(L"[L]");
    const DrawnText* bottom = overlay->Find(L"[P]");
    ASSERT_NE(right, nullptr);
    ASSERT_NE(bottom, nullptr);
    // The right letter stands 10 pixels further in than the view-state column, ending at 386
    // instead of 396.
    EXPECT_EQ(right->rect.right, 400 - 4 - 10);
    EXPECT_EQ(bottom->rect.bottom, 300 - 4);
    EXPECT_GT(CountColour(right->rect, kTextColour), 1);
    EXPECT_GT(CountColour(bottom->rect, kTextColour), 1);
}

TEST_F(Overlay, ViewStateLinesFollowTheirParameters)
{
    Build("state", {kAxial});
    struct Case {
        int width;
        double zoom;
        int progressive;
        int slab0, slab1;
        int cine;
        std::vector<std::wstring> shown;
        std::vector<std::wstring> absent;
    };
    // A row gives width, zoom, progressive value, slab pair and cine, then the texts that must and
    // must not appear. A width of -1 leaves the number out, a zoom of 0 drops its line, and a
    // progressive value of 40 brings the P line.
    const Case cases[] = {
        {400, 1.5, 100, 0, 0, 0, {L"WW : 400", L"Zoom : 150.00%"}, {L"P : 100 %"}},
        {-1, 1.0, 100, 0, 0, 0, {L"WW :", L"WL :"}, {L"WW : -1"}},
        {0, 0.0, 100, 0, 0, 0, {L"WW :"}, {L"Zoom : 0.00%"}},
        {400, 1.0, 40, 3, 7, 0, {L"P : 40 %", L"Slab : 3 ~ 7"}, {}},
        {400, 1.0, 100, 0, 0, 1, {L"FPS:1.0"}, {}},
    };
    // Params and layout live through the whole loop, so each case sets all of these fields again;
    // otherwise the slab of one case would show up in the next.
    for (const Case& c : cases) {
        params.ints[{10701, 0}] = c.width;
        params.zoom = c.zoom;
        params.ints[{10485, 0}] = c.progressive;
        params.slab[0] = c.slab0;
        params.slab[1] = c.slab1;
        layout.cine = c.cine;
        ASSERT_EQ(DrawCell(), 2);
        for (const std::wstring& text : c.shown)
            EXPECT_NE(overlay->Find(text), nullptr) << std::string(text.begin(), text.end());
        for (const std::wstring& text : c.absent)
            EXPECT_EQ(overlay->Find(text), nullptr) << std::string(text.begin(), text.end());
        // Looks for any line beginning with Zoom, since the absent list would miss one with
        // another number.
        bool zoomLine = false;
        for (const DrawnText& d : overlay->drawn)
            zoomLine = zoomLine || d.text.rfind(L"Zoom", 0) == 0;
        EXPECT_EQ(zoomLine, c.zoom > 0.0);
        EXPECT_EQ(overlay->GetHotRect().IsRectNull(), c.progressive == 100);
    }
    // A VOI LUT that is present but not in use is not announced.
    params.ints[{31110, 0}] = 1;
    DrawCell();
    EXPECT_EQ(overlay->Find(L"VOI LUT applied"), nullptr);
    params.ints[{31112, 0}] = 1;
    DrawCell();
    EXPECT_NE(overlay->Find(L"VOI LUT applied"), nullptr);
}

// The percentage picker over the clicked number, driven as a user drags it: released at the
// bar's right end the frame's progressive loading value becomes 100 and the view's observers
// hear of 10485; at its left end the value opened with; a cancelled picker changes nothing.
TEST_F(Overlay, ThePercentagePickerSetsTheFramesProgressiveLoadingValue)
{
    Build("picker", {kAxial});
    // Below 100 the percentage is drawn, which gives the picker its hot rectangle; at 100 there
    // would be nothing to click.
    params.ints[{10485, 0}] = 40;
    ASSERT_EQ(DrawCell(), 2);
    ASSERT_FALSE(overlay->GetHotRect().IsRectNull());
    CVDataFrameInfo* frame = unit->GetFrameInfo(0, 0);
    ASSERT_NE(frame, nullptr);
    // The window system is a global setting, so the previous one is kept and put back after the
    // last case.
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    ASSERT_TRUE(MakeUiThread());
    // The order matters. The first case sets the frame to 100, the cancel must leave it there, and
    // the left end must then give 40, which shows that the bar starts from the value set above and
    // not from the frame's 100.
    const struct {
        int end; // 1 the bar's right end, 0 its left end, -1 a cancel
        int result;
        int value;
    } cases[] = {{1, 2, 100}, {-1, 0, 100}, {0, 2, 40}};
    for (const auto& c : cases) {
        params.changed.clear();
        CRect shown;
        // Queued before MakeControl, which does not return while the picker is open. The lambda
        // runs inside that call, so its references to c and shown are still valid.
        RunOnUiThreadAfter(50, [&] {
            // The picker is created inside MakeControl and not handed out, so it is found as the
            // window holding the mouse capture.
            auto* picker = dynamic_cast<CVDlgUITextControlBkgnd*>(CWnd::FromHandlePermanent(::GetCapture()));
            ASSERT_NE(picker, nullptr) << "the picker holds the mouse";
            picker->GetWindowRect(&shown);
            const CRect bar = picker->GetArea();
            if (c.end < 0) {
                ::SendMessageW(picker->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                return;
            }
            // x goes in the low word and y in the high word. The move reaches the chosen end
            // first, and the release then takes the value there.
            const LPARAM at =
                MAKELPARAM(static_cast<WORD>(c.end == 1 ? bar.right : bar.left), static_cast<WORD>(bar.top));
            ::SendMessageW(picker->m_hWnd, WM_MOUSEMOVE, 0, at);
            ::SendMessageW(picker->m_hWnd, WM_LBUTTONUP, 0, at);
        });
        EXPECT_EQ(overlay->MakeControl(), c.result) << c.end;
        EXPECT_EQ(frame->GetProgressiveLoadingValue(), c.value) << c.end;
        // Observers hear of a change once, and not at all after a cancel.
        EXPECT_EQ(params.changed.size(), c.result == 2 ? 1U : 0U) << c.end;
        if (!params.changed.empty()) {
            EXPECT_EQ(CVParamIDGen::FetchID(params.changed[0]), 10485U);
            EXPECT_EQ(CVParamIDGen::FetchParamIndex(params.changed[0]), 0);
        }
        // As wide as the number, three pixels left of it.
        EXPECT_EQ(shown.Width(), overlay->GetHotRect().Width()) << c.end;
    }
    corbant::SetWindowSystem(previous);
}

TEST_F(Overlay, FieldsTakeTheirDressingAndLongCommentsAreCut)
{
    Build("fields", {kAxial});
    EXPECT_EQ(overlay->GetDisplayInfo(0x00100020, 0, 0, 0, L"", L"ID ", L"!", L"-"), L"ID P123!");
    // The last three arguments are prefix, suffix and default. The study has no value for this
    // tag, so the default takes the value's place inside the dressing.
    EXPECT_EQ(overlay->GetDisplayInfo(0x00181030, 0, 0, 0, L"", L"ID ", L"!", L"none"), L"ID none!");
    // A row without a frame gives no text at all: the default alone.
    EXPECT_EQ(overlay->GetDisplayInfo(0x00100020, 0, 5, 0, L"", L"ID ", L"!", L"none"), L"none");
    site.limit = 10;
    // The limit counts the characters before the dots: "A comment " is 10 long with its trailing
    // space. A limit of 0, as set below, means no cut.
    EXPECT_EQ(overlay->GetDisplayInfo(0x00204000, 0, 0, 0, L"", L"", L"", L""), L"A comment ...");
    site.limit = 0;
    EXPECT_EQ(overlay->GetDisplayInfo(0x00204000, 0, 0, 0, L"", L"", L"", L""), L"A comment of twenty-five");
    // Without a data unit the dressing stays round the default.
    relations.data = nullptr;
    EXPECT_EQ(overlay->GetDisplayInfo(0x00100020, 0, 0, 0, L"", L"<", L">", L"-"), L"<->");
}

TEST_F(Overlay, ShownFlagsDecideWhatStaysWhileDemographicsAreOff)
{
    Build("shown", {kAxial});
    CDcmFieldInfoArray corner(27);
    CString key = L"CT/DEFAULT";
    // The array is read, changed and stored back whole, so the other fields of the corner keep
    // their settings.
    properties.GetProperty(corbant::kPropDicomDisplayLT, &corner, &key);
    corner[3].m_alwaysShow = 1; // Patient ID
    properties.SetProperty(corbant::kPropDicomDisplayLT, &corner, &key);
    // Turns the demographics off; the flag set above lets the patient ID through while the name
    // disappears.
    params.ints[{31078, -1}] = 0;
    ASSERT_EQ(DrawCell(), 2);
    EXPECT_NE(overlay->Find(L"P123"), nullptr);
    for (const DrawnText& d : overlay->drawn)
        EXPECT_EQ(d.text.find(L"OVERLAY"), std::wstring::npos);
    // No orientation letters without demographics, the view state still drawn.
    EXPECT_EQ(overlay->Find(L"[L]"), nullptr);
    EXPECT_NE(overlay->Find(L"WW : 400"), nullptr);
}

TEST_F(Overlay, NothingIsDrawnWithoutWhatTheOverlayNeeds)
{
    Build("missing", {kAxial}, 39, 300);
    EXPECT_EQ(DrawCell(), 0); // F = 1, base height 0
    EXPECT_TRUE(overlay->drawn.empty());
    EXPECT_EQ(CountColour(CRect(0, 0, 39, 300), RGB(0, 0, 0)), 39 * 300);

    width = 400;
    RECT cell{0, 0, 400, 300};
    view.SetPosition(&cell);
    // Shows that the wider cell draws, so the refusals below come from the piece taken away and
    // not from the size. Study and property set are put back in turn, to give each refusal one
    // cause.
    ASSERT_EQ(DrawCell(), 2);
    layout.mainStudy.Empty();
    EXPECT_EQ(DrawCell(), 0);
    layout.mainStudy = study.GetStudyUID();
    sets.twoD = nullptr;
    EXPECT_EQ(DrawCell(), 0);
    sets.twoD = &properties;
    relations.data = nullptr;
    EXPECT_EQ(DrawCell(), 0);
    // The successful drawing above put text in this area; the count shows that a refused one
    // leaves the cell wholly black.
    EXPECT_EQ(CountColour(CRect(0, 0, 400, 300), RGB(0, 0, 0)), 400 * 300);
}

// A label placed over the picture keeps clear of the overlay's texts by the rectangles the
// drawing leaves: one a text, holding every pixel it painted, tight to the text rather than to
// the line it was drawn in; a label put on the top-left corner moves clear of them all.
TEST_F(Overlay, TheTextRectanglesHoldWhatWasDrawnAndKeepALabelClear)
{
    Build("extents", {kAxial});
    ASSERT_EQ(DrawCell(), 2);
    const std::vector<CRect>& rects = overlay->GetTextRects();
    // Rectangles and drawn texts are matched by index below, so the counts must agree.
    ASSERT_EQ(rects.size(), overlay->drawn.size());
    int painted = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (memory.GetPixel(x, y) == RGB(0, 0, 0))
                continue;
            ++painted;
            const bool held =
                std::any_of(rects.begin(), rects.end(), [&](const CRect& r) { return r.PtInRect(CPoint(x, y)); });
            EXPECT_TRUE(held) << "a text pixel at " << x << "," << y << " outside every rectangle";
        }
    // Guards against an empty bitmap, for which the loop above would pass without checking a
    // pixel.
    EXPECT_GT(painted, 200);
    for (size_t i = 0; i < rects.size(); ++i) {
        CRect line = overlay->drawn[i].rect;
        line.InflateRect(1, 1);
        CRect inside;
        // The intersection equals the rectangle only if that lies wholly within the line grown by
        // one pixel.
        EXPECT_TRUE(inside.IntersectRect(&rects[i], &line) && inside == rects[i]);
        EXPECT_GT(CountColour(rects[i], kTextColour), 5);
    }
    // The zoom line is drawn in the column's width; its rectangle ends with the text.
    const auto zoom = std::find_if(overlay->drawn.begin(), overlay->drawn.end(),
                                   [](const DrawnText& d) { return d.text == L"Zoom : 100.00%"; });
    ASSERT_NE(zoom, overlay->drawn.end());
    const CRect& zoomRect = rects[static_cast<size_t>(zoom - overlay->drawn.begin())];
    EXPECT_EQ(zoomRect.left, zoom->rect.left - 1);
    EXPECT_LT(zoomRect.right, zoom->rect.right - 4);

    // The label starts as 90 x 40 pixels over the top-left text, and the bounds passed lie five
    // pixels inside the cell.
    const CRect placed =
        CVTextBox::Apart(CRect(6, 6, 96, 46), CRect(5, 5, width - 5, height - 5), rects, CVTextBox::kLabelGap);
    for (const CRect& r : rects) {
        // Growing the label by the gap turns the distance check into a plain overlap check.
        CRect grown = placed;
        grown.InflateRect(CVTextBox::kLabelGap, CVTextBox::kLabelGap);
        CRect common;
        EXPECT_FALSE(common.IntersectRect(&grown, &r)) << placed.left << "," << placed.top;
    }

    // A drawing that cannot be made leaves nothing to keep clear of.
    layout.mainStudy.Empty();
    EXPECT_EQ(DrawCell(), 0);
    // The rectangles of the earlier drawing must be gone, or labels would still avoid texts that
    // are no longer there.
    EXPECT_TRUE(overlay->GetTextRects().empty());
}

TEST_F(Overlay, BaseHeightsFollowTheCellSize)
{
    Build("large", {kAxial}, 1000, 1000);
    ASSERT_EQ(DrawCell(), 2);
    EXPECT_EQ(overlay->GetFontHeight(), 26);
}

TEST_F(Overlay, OrientationLettersMatchTheClosedFormOverPydicomsOrientation)
{
    const std::vector<std::string> orientations = {kAxial, "1\\0\\0\\0\\0\\-1", "0.7071\\0.7071\\0\\0\\0\\-1",
                                                   "0\\1\\0\\0\\0\\-1", "0.1\\0\\0.995\\0\\1\\0"};
    Build("orientation", orientations);
    std::string arguments;
    struct Turn {
        int rotation, flip;
    };
    const Turn turns[] = {{0, 0}, {90, 0}, {180, 0}, {270, 0}, {0, 1}, {90, 1}};
    // The script's answers are read back in the order of its arguments, so this nesting, files
    // outside and turns inside, must match the loop that reads them.
    for (const auto& file : files)
        for (const Turn& t : turns)
            arguments +=
                " " + testkit::Quote(file.string() + ":" + std::to_string(t.rotation) + ":" + std::to_string(t.flip));
    std::string output;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " +
                                   testkit::Quote(std::string(PELIDOR_TEST_DATA) + "/orientation_letters.py") +
                                   arguments,
                               &output),
              0)
        << output;
    std::istringstream expected(output);
    for (size_t i = 0; i < files.size(); ++i)
        for (const Turn& t : turns) {
            params.ints[{10419, -1}] = static_cast<int>(i);
            // 10419 selects the frame, and rotation and flip are keyed by that frame's index.
            params.ints[{10421, static_cast<int>(i)}] = t.rotation;
            params.ints[{10420, static_cast<int>(i)}] = t.flip;
            CString bottom;
            CString right;
            ASSERT_EQ(overlay->GetDirectionInfo(&bottom, &right), 2);
            std::string wantBottom;
            std::string wantRight;
            // Two words a case, bottom first; swapping them would compare the letters of the wrong
            // edges.
            expected >> wantBottom >> wantRight;
            const std::string where = orientations[i] + " " + std::to_string(t.rotation) + "/" + std::to_string(t.flip);
            EXPECT_EQ(std::string(CStringA(bottom).GetString()), wantBottom) << where;
            EXPECT_EQ(std::string(CStringA(right).GetString()), wantRight) << where;
        }
    // The classic cases: axial L/P, turned 90 A/L, coronal L/F, the oblique row P and L.
    params.ints[{10419, -1}] = 0;
    params.ints[{10421, 0}] = 90;
    params.ints[{10420, 0}] = 0;
    CString bottom;
    CString right;
    overlay->GetDirectionInfo(&bottom, &right);
    EXPECT_EQ(right, L"[A]");
    EXPECT_EQ(bottom, L"[L]");
    // Positive x is L and positive y is P. Components of 0.7071 both give a letter, while those of
    // 0.1 in the next line are too small for one and leave empty brackets.
    EXPECT_EQ(CV2DUIDisplayDICOM::GetDirectionText(CVVect4D(0.7071, 0.7071, 0)), L"[PL]");
    EXPECT_EQ(CV2DUIDisplayDICOM::GetDirectionText(CVVect4D(0.1, -0.1, 0.1)), L"[]");
}

TEST_F(Overlay, AnAllZeroOrientationGivesNoLetters)
{
    Build("zero", {"0\\0\\0\\0\\0\\0"});
    CString bottom = L"kept";
    // A marker text: a return of 0 must leave the outputs as they were.
    CString right = L"kept";
    EXPECT_EQ(overlay->GetDirectionInfo(&bottom, &right), 0);
    EXPECT_EQ(bottom, L"kept");
    ASSERT_EQ(DrawCell(), 2);
    // A text may begin with a bracket only if it is the [*] mark, so even empty brackets from an
    // orientation would fail here.
    for (const DrawnText& d : overlay->drawn)
        EXPECT_TRUE(d.text.front() != L'[' || d.text.rfind(L"[*]", 0) == 0)
            << std::string(d.text.begin(), d.text.end());
}

// The data manager of the related-exam mark: the opened main study by its UID.
class OpenedStudies : public IVDataManager {
public:
    CVDataStudyInfo* GetCurrentStudy() override { return main; }
    unsigned int GetNewDataUID() override { return 0; }
    CVDataStudyInfo* FindOpenedStudyByUID(CString uid) override
    {
        // Answers for the one study in main, and with null for any other UID or while none is
        // open.
        return main != nullptr && main->GetStudyUID() == uid ? main : nullptr;
    }
    void SetStudyBookmark(CString, CString, int) override {}
    BOOL IsStudyBookmarked(CString, CString) override { return FALSE; }
    int IsRelatedExamHold() override { return 0; }

    // Not owned: the test holds the study and must replace or clear this pointer once it is freed.
    CVDataStudyInfo* main = nullptr;
};

// Builds a study from a small XML record. The strings are joined in unescaped, so they must not
// hold markup characters. The result comes from new, and the caller has to take charge of it.
CVDataStudyInfo* StudyOf(const std::wstring& uid, const std::wstring& date, const std::wstring& csCode = L"")
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_EQ(document->loadXML(CString((L"<study><study_key>K" + uid + L"</study_key><study_instance_uid>" + uid +
                                         L"</study_instance_uid><study_dttm>" + date + L"</study_dttm><cs_code>" +
                                         csCode + L"</cs_code></study>")
                                            .c_str())),
              VARIANT_TRUE);
    return new CVDataStudyInfo(document->GetdocumentElement(), 0);
}

TEST_F(Overlay, ARelatedExamIsMarkedBesideTheMainStudy)
{
    Build("related", {kAxial});
    OpenedStudies opened;
    session.Lookups().SetViewer(corbant::kViewerDataManager, &opened);
    const std::wstring shown = study.GetStudyUID().str();
    // The main study is dated 20240101. A shown study from 2000 is the first one before it, P1;
    // one from 2025 is the nearest after it, ahead of 9.1 from 2030, so N1. For another patient
    // the place in the list counts, here the second, so C2.
    const struct {
        std::vector<std::pair<std::wstring, std::wstring>> related; // UID and date, newest first
        bool otherPatient;
        const wchar_t* mark;
    } cases[] = {
        {{{L"9.1", L"20300101"}, {shown, L"20000101"}}, false, L"[P1]"},
        {{{L"9.1", L"20300101"}, {shown, L"20250101"}}, false, L"[N1]"},
        {{{L"9.1", L"20300101"}, {shown, L"20000101"}}, true, L"[C2]"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CVDataStudyInfo> main(StudyOf(L"9.0", L"20240101"));
        for (const auto& [uid, date] : c.related)
            ASSERT_EQ(c.otherPatient ? main->AddCSRelatedExam(StudyOf(uid, date, L"CS"), 0)
                                     : main->AddRelatedExam(StudyOf(uid, date), 0),
                      2);
        opened.main = main.get();
        layout.mainStudy = L"9.0";
        ASSERT_EQ(DrawCell(), 2);
        ASSERT_FALSE(overlay->drawn.empty());
        const std::wstring& first = overlay->drawn.front().text;
        EXPECT_EQ(first.rfind(c.mark, 0), 0u) << std::string(first.begin(), first.end());
    }
    // The last study was freed with the loop. With null here the lookup finds nothing, although
    // the layout still names 9.0.
    opened.main = nullptr;
    ASSERT_EQ(DrawCell(), 2);
    EXPECT_NE(overlay->drawn.front().text.front(), L'[') << "no main study open: no mark";
}

} // namespace display_dicom_test
