// The report objects' logic: the data source's diagnosis modes, the wave object's window and
// rectangle, the grid's rulers, the report page's widths, ten-second rows, dates and object
// lists, and the measurement line's texts.
#include "DraskenTestKit.h"

#include "ecg/DraskenUtil.h"
#include "ecg/VyxREDataSource.h"
#include "ecg/VyxREFile.h"
#include "ecg/VyxREOBJ_Grid.h"
#include "ecg/VyxREOBJ_MeasureLine.h"
#include "ecg/VyxREOBJ_Wave.h"
#include "ecg/VyxREPage.h"
#include "ecg/VyxREWave.h"

#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/Tolvask_Document.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using draskentest::Narrow;

// A recording for the geometry tests: size, lead, rate and amplitude are set, but sample values
// are never written, so tests using it can check windows and rectangles but not a drawn trace.
// Wave objects are handed a pointer to the `wave` member, so a Lead has to outlive the use of each
// object bound to it.
class Lead {
public:
    Lead(VYX_ECG_LEAD lead, int samples, int rate = 500)
    {
        wave.AllocWave(static_cast<unsigned long>(samples));
        wave.SetLead(lead);
        wave.nSamplingRate = rate;
        wave.dAmplitude = 5;
    }
    VyxREWave wave;
};

// The 0.01 mm tolerance is finer than one sample. At 500 samples per second and 25 mm/s a sample
// is 0.05 mm wide, so a window that is one sample too long or too short still fails.
void ExpectRect(const Gdiplus::RectF& r, float x, float y, float w, float h, const char* what)
{
    EXPECT_NEAR(r.X, x, 0.01) << what;
    EXPECT_NEAR(r.Y, y, 0.01) << what;
    EXPECT_NEAR(r.Width, w, 0.01) << what;
    EXPECT_NEAR(r.Height, h, 0.01) << what;
}

// Fills both lists once, then switches the display mode on the same source. The mode filters what
// is read and leaves the lists alone, so each case starts from the same two diagnoses and one
// confirmed diagnosis.
TEST(VyxREDataSourceTest, DiagnosisModesFilterTheLists)
{
    VyxREFile file;
    file.m_Examination.AddDiagnosis(L"Sinus rhythm", L"first");
    file.m_Examination.AddDiagnosis(L"Left axis deviation", L"");
    file.m_Examination.AddConfirmedDiagnosis(L"Normal ECG");
    VyxREDataSource source;
    EXPECT_EQ(Narrow(source.GetValue(20002)), "");  // nothing bound
    EXPECT_EQ(source.GetWave(VYX_ECG_LEAD_II), nullptr);
    EXPECT_EQ(source.GetCurrentDiagnosisCount(), 0);
    source.SetREFile(&file);
    struct Case {
        VYX_ECG_DIAGNOSIS_MODE mode;
        const char* diagnosis;  // 10017, 0
        const char* confirmed;  // 10019, 0
        // The joined list puts diagnoses before confirmed ones. When the mode hides the diagnoses,
        // index 0 moves on to the first confirmed entry rather than coming back empty.
        const char* both;       // 10020, 0
        int count, countDiagnoses, countConfirmed;
    };
    const Case cases[] = {
        {VYX_ECG_DIAGNOSIS_BOTH, "Sinus rhythm", "Normal ECG", "Sinus rhythm", 3, 2, 1},
        {VYX_ECG_DIAGNOSIS_DIAGNOSES, "Sinus rhythm", "", "Sinus rhythm", 2, 2, 0},
        {VYX_ECG_DIAGNOSIS_CONFIRMED, "", "Normal ECG", "Normal ECG", 1, 0, 1},
    };
    for (const Case& c : cases) {
        source.SetDiagnosisDisplayMode(c.mode);
        EXPECT_EQ(Narrow(source.GetValueEx(10017, 0)), c.diagnosis) << c.mode;
        EXPECT_EQ(Narrow(source.GetValueEx(10019, 0)), c.confirmed) << c.mode;
        EXPECT_EQ(Narrow(source.GetValueEx(10020, 0)), c.both) << c.mode;
        EXPECT_EQ(source.GetCurrentDiagnosisCount(), c.count) << c.mode;
        // Asking for one kind is still subject to the display mode: in confirmed mode the
        // diagnoses count as 0 although the file holds two.
        EXPECT_EQ(source.GetCurrentDiagnosisCount(VYX_ECG_DIAGNOSIS_DIAGNOSES), c.countDiagnoses) << c.mode;
        EXPECT_EQ(source.GetCurrentDiagnosisCount(VYX_ECG_DIAGNOSIS_CONFIRMED), c.countConfirmed) << c.mode;
    }
    // Only the limb gain is changed. Value 20002 has to follow it, while 20001 still gives the 25
    // mm/s text from the default display info, here asked for with index 3.
    __VYX_RE_DISPLAY_INFO info;
    info.nLimbGain = VYX_ECG_GAIN_20;
    source.SetDisplayInfo(info);
    EXPECT_EQ(Narrow(source.GetValue(20002)), Narrow(DraskenUtil::GetGainString(VYX_ECG_GAIN_20, 0)));
    EXPECT_EQ(Narrow(source.GetValueEx(20001, 3)), Narrow(DraskenUtil::GetSpeedString(VYX_ECG_SPEED_25, 0)));
    // A mode outside the three tested ones counts nothing, even with entries in both lists.
    EXPECT_EQ(source.GetCurrentDiagnosisCount(static_cast<VYX_ECG_DIAGNOSIS_MODE>(5)), 0);
}

// Checks which samples a segment type and position select, and the rectangle that follows. The
// baseline at y = 60 lies in the middle of a 100 mm high rectangle, hence the expected top of 10
// in each case.
TEST(VyxREOBJ_WaveTest, WindowAndRectangle)
{
    struct Case {
        const char* name;
        int samples;
        int type, position, start, end;
        int leftGain, rightGain, tenSecond;
        int first, last;
        float x, width;
    };
    // At 20 samples per millimetre the width is (last - first + 1) / 20. Quarter 2 of 5000 samples
    // runs from 2 * 1250 = 2500 to 3750 inclusive, so 1251 / 20 = 62.55 mm. Row 1 likewise takes
    // 5001 samples, 250.05 mm. A gain mark adds 12 mm, and only the left one also moves x, from 20
    // to 8.
    const Case cases[] = {
        {"whole", 5000, 0, 0, 0, 0, 0, 0, 0, 0, 4999, 20, 250},
        {"left mark", 5000, 0, 0, 0, 0, 1, 0, 0, 0, 4999, 8, 262},
        {"both marks", 5000, 0, 0, 0, 0, 1, 1, 0, 0, 4999, 8, 274},
        {"quarter 2", 5000, 1, 2, 0, 0, 0, 0, 0, 2500, 3750, 20, 62.55f},
        {"half 1", 5000, 2, 1, 0, 0, 0, 0, 0, 2500, 4999, 20, 125},
        {"ten seconds, row 1", 12000, 0, 1, 0, 0, 0, 0, 1, 5000, 10000, 20, 250.05f},
        {"range to the end", 3000, 6, 0, 100, -1, 0, 0, 0, 100, 2999, 20, 145},
    };
    for (const Case& c : cases) {
        Lead lead(VYX_ECG_LEAD_II, c.samples);
        VyxREOBJ_Wave wave(Gdiplus::UnitMillimeter, 20, 60, 0, 0);
        wave.SetWave(&lead.wave, c.type, c.position, c.start, c.end);
        // A negative end means up to the end of the recording. Right after SetWave the end reads
        // as the sample count, 3000; once the rectangle has been asked for it reads as the last
        // index, 2999. That is why it is checked both here and below.
        if (c.type == 6 && c.end < 0) {
            EXPECT_EQ(wave.GetEndSample(), c.samples) << c.name;
        }
        wave.SetLeftGainStyle(static_cast<VYX_ECG_GAIN_STYLE>(c.leftGain));
        wave.SetRightGainStyle(static_cast<VYX_ECG_GAIN_STYLE>(c.rightGain));
        wave.EnableTenSecondMode(c.tenSecond);
        const Gdiplus::RectF r = wave.GetObjectRect(Gdiplus::UnitMillimeter, 100, 1);
        EXPECT_EQ(wave.GetStartSample(), c.first) << c.name;
        EXPECT_EQ(wave.GetEndSample(), c.last) << c.name;
        ExpectRect(r, c.x, 10, c.width, 100, c.name);
    }
    // Without a wave the rectangle is all zero, and even the position given to the constructor
    // does not show in it.
    VyxREOBJ_Wave unbound(Gdiplus::UnitMillimeter, 20, 60, 0, 0);
    ExpectRect(unbound.GetObjectRect(Gdiplus::UnitMillimeter, 100, 1), 0, 0, 0, 0, "unbound");
}

// The cases with a single mark have the same width, 262 mm, so only x tells the sides apart: 20
// with the mark on the right, 8 with it on the left. Swapped sides would pass a check of the width
// alone.
TEST(VyxREOBJ_WaveTest, RowsTakeEachGainMarkOfTheirTemplateFromItsOwnSide)
{
    const struct {
        int leftGain, rightGain;
        float x, width;
    } cases[] = {{0, 1, 20, 262}, {1, 0, 8, 262}, {1, 1, 8, 274}};
    for (const auto& c : cases) {
        Lead lead(VYX_ECG_LEAD_II, 5000);
        VyxREOBJ_Wave templ(Gdiplus::UnitMillimeter, 20, 60, 0, 0);
        templ.SetWave(&lead.wave, 0, 0, 0, 0);
        templ.SetLeftGainStyle(static_cast<VYX_ECG_GAIN_STYLE>(c.leftGain));
        templ.SetRightGainStyle(static_cast<VYX_ECG_GAIN_STYLE>(c.rightGain));
        VyxREOBJ_Wave row(Gdiplus::UnitMillimeter, 20, 60, 0, 0);
        // The row gets no SetWave of its own, so a rectangle that isn't empty also shows that the
        // template's wave came across. Copy, by contrast, drops the binding.
        row.CopyRowTemplate(templ);
        const std::string what = std::to_string(c.leftGain) + " " + std::to_string(c.rightGain);
        ExpectRect(row.GetObjectRect(Gdiplus::UnitMillimeter, 100, 1), c.x, 10, c.width, 100, what.c_str());
    }
}

TEST(VyxREOBJ_WaveTest, GainPositionLabelsAndBinding)
{
    struct Inset {
        float offset;
        TOLVASK_ALIGNMENT align;
        float inset;
    };
    // The inset is how far the mark reaches to the left of the trace's start, and never less than
    // 0. Near alignment takes the offset alone (-12 gives 12, +1 gives 0), centre adds 5 and far
    // adds 10, so -2 gives 7 and 12.
    for (const Inset& c : {Inset{1, TOLVASK_ALIGN_NEAR, 0}, Inset{-12, TOLVASK_ALIGN_NEAR, 12},
                           Inset{-2, TOLVASK_ALIGN_CENTER, 7}, Inset{-2, TOLVASK_ALIGN_FAR, 12}}) {
        VyxREOBJ_Wave wave;
        wave.SetGainPos(c.offset, 0, c.align, 5);
        EXPECT_FLOAT_EQ(wave.GetGainInset(), c.inset) << c.offset << " " << c.align;
    }
    VyxREFile file;
    file.m_WaveInfo.nSamplingRate = 500;
    for (VYX_ECG_LEAD lead : {VYX_ECG_LEAD_V1, VYX_ECG_LEAD_V7})
        file.GetWave(lead)->AllocWaveEx(lead, 500, 5, 10);
    VyxREDataSource source;
    source.SetREFile(&file);
    __VYX_RE_DISPLAY_INFO info;
    info.nLimbGain = VYX_ECG_GAIN_5;
    info.nChestGain = VYX_ECG_GAIN_20;
    VyxREOBJ_Wave rhythm(Gdiplus::UnitMillimeter, 20, 60, 0, 0);
    rhythm.SetValueID(VYX_RE_VALUE_RHYTHM_WAVE);
    // A null wave is allowed here: the call only sets the segment type, and SetDataValue then
    // finds the wave in the source through the value ID set before it.
    rhythm.SetWave(nullptr, 4, 0, 0, 0);
    rhythm.SetDataValue(&source);
    EXPECT_EQ(rhythm.GetLead(), VYX_ECG_LEAD_V1);
    ASSERT_EQ(rhythm.GetWave(), file.GetWave(VYX_ECG_LEAD_V1));
    EXPECT_EQ(rhythm.GetGain(&info), VYX_ECG_GAIN_20);
    rhythm.InvertWave(1);
    // The rectangle itself is ignored. The call stands between inverting the wave and reading its
    // label, which then carries a minus sign before the lead's name.
    rhythm.GetObjectRect(Gdiplus::UnitMillimeter, 100, 1);
    EXPECT_EQ(Narrow(rhythm.GetText().GetText()), "-" + Narrow(DraskenUtil::GetLeadString(VYX_ECG_LEAD_V1)));
    VyxREOBJ_Wave v7;
    v7.SetWave(file.GetWave(VYX_ECG_LEAD_V7), 0, 0, 0, 0);
    // V7 is expected to take the limb gain, while V1 above takes the chest gain; the two gains
    // differ so that the choice shows.
    EXPECT_EQ(v7.GetGain(&info), VYX_ECG_GAIN_5);
    // A copy keeps the settings but not the binding; the snapshot owns its samples.
    VyxREOBJ_Wave copy;
    copy.Copy(&rhythm);
    EXPECT_EQ(copy.GetWave(), nullptr);
    EXPECT_EQ(copy.GetLead(), VYX_ECG_LEAD_V1);
    rhythm.TakeDataSnapshot();
    ASSERT_NE(rhythm.GetWave(), nullptr);
    // The snapshot replaces the pointer into the file with a wave of the object's own, at full
    // length: 10 s at 500 samples per second is 5000.
    EXPECT_NE(rhythm.GetWave(), file.GetWave(VYX_ECG_LEAD_V1));
    EXPECT_EQ(rhythm.GetWave()->GetSampleCount(), 5000);
}

// Ten seconds need 250 mm at 25 mm/s but only 125 mm at 12.5 mm/s. The trace is centred in the
// room left over: 20 + (250 - 125) / 2 = 82.5.
TEST(VyxREOBJ_WaveTest, HalfSpeedCentresInTheFullRoom)
{
    Lead lead(VYX_ECG_LEAD_II, 5000);
    VyxREPage page(1, Gdiplus::UnitMillimeter, 297, 210);
    page.SetFullWaveSeconds(10);
    __VYX_RE_DISPLAY_INFO info;
    info.nSpeed = VYX_ECG_SPEED_12_5;
    page.SetDisplayInfo(info);
    auto* wave = new VyxREOBJ_Wave(Gdiplus::UnitMillimeter, 20, 60, 0, 0, &page);
    wave->SetWave(&lead.wave, 0, 0, 0, 0);
    page.AddObject(wave);
    ExpectRect(wave->GetObjectRect(Gdiplus::UnitMillimeter, 100, 1), 82.5f, 10, 125, 100, "12.5 mm/s");
    // With this page setting the trace starts at its design position again. The change is made on
    // the page, not on the wave, so the wave is marked as modified before its rectangle is read a
    // second time.
    page.SetScale_12d5(1);
    wave->SetModify(1);
    EXPECT_NEAR(wave->GetObjectRect(Gdiplus::UnitMillimeter, 100, 1).X, 20, 0.01);
}

// Ruler 0 moves the left edge out by 10 and leaves the right edge at 260. Rulers 1 and 3 add 2 mm
// each, one above and one below, giving y = 18 and height 104. Ruler 4 adds nothing to the
// rectangle.
TEST(VyxREOBJ_GridTest, RulersWidenTheRectangle)
{
    VyxREOBJ_Grid grid(Gdiplus::UnitMillimeter, 10, 20, 250, 100);
    grid.SetGridRuler(0, 10, 0);
    grid.SetGridRuler(1, 2, 5);
    grid.SetGridRuler(3, 2, 0);
    grid.SetGridRuler(4, 1, 1);
    ExpectRect(grid.GetObjectRect(Gdiplus::UnitMillimeter, 100, 1), 0, 18, 260, 104, "rulers");
    grid.GetGridPen().SetPenColor(0xFF112233ul);
    VyxREOBJ_Grid copy(Gdiplus::UnitMillimeter, 10, 20, 250, 100);
    // Copy takes over the pen but not the rulers, so the copy's rectangle stays at its constructed
    // size.
    copy.Copy(&grid);
    EXPECT_EQ(copy.GetGridPen().GetPenColor().GetValue(), 0xFF112233u);
    ExpectRect(copy.GetObjectRect(Gdiplus::UnitMillimeter, 100, 1), 10, 20, 250, 100, "copy has no rulers");
}

TEST(VyxREPageTest, WidthFollowsTheRecording)
{
    struct Case {
        float seconds;
        int tenSecond;
        float scale;
    };
    // Up to 10 s the 297 mm page is wide enough. Beyond that it grows by 25 mm per second: 20 s
    // gives 297 + 10 * 25 = 547 and 25 s gives 672. Ten-second mode keeps the width, since the
    // rest goes into rows.
    const Case cases[] = {{8, 0, 1}, {10, 0, 1}, {20, 0, 547.0f / 297}, {25, 0, 672.0f / 297}, {25, 1, 1}};
    for (const Case& c : cases) {
        VyxREPage page(1, Gdiplus::UnitMillimeter, 297, 210);
        page.SetFullWaveSeconds(c.seconds);
        page.EnableTenSecondMode(c.tenSecond);
        // The scale is read after this call, which has to work without a data source.
        page.RefreshData(nullptr, 1);
        EXPECT_NEAR(page.GetPageScaleX(), c.scale, 1e-5) << c.seconds;
        EXPECT_NEAR(page.GetPageScaleY(), 1, 1e-6);
    }
}

// Generated rows show the first wave's recording in ten-second pieces. Their number is also held
// down by the waves on the page: 35 s gives three rows with 12 waves but two with 2.
TEST(VyxREPageTest, TenSecondRows)
{
    struct Case {
        float seconds;
        int waves;
        bool grid;
        int rows;
        float pitch, top;
        bool templateVisible;
    };
    // With a grid the rows share its height less 20 mm: (206 - 20) / 3 = 62, or 93 for two rows,
    // starting 20 mm below the grid's top. Without a grid they start at the template's own y of
    // 60, 20 mm apart, and the template stays visible. A 10 s recording gets no rows.
    const Case cases[] = {{35, 12, true, 3, 62, 30, false}, {35, 2, true, 2, 93, 30, false},
                          {10, 12, true, 0, 0, 0, true},     {35, 12, false, 3, 20, 60, true}};
    for (const Case& c : cases) {
        Lead lead(VYX_ECG_LEAD_II, static_cast<int>(c.seconds * 500));
        VyxREPage page(1, Gdiplus::UnitMillimeter, 297, 210);
        if (c.grid)
            page.AddObject(new VyxREOBJ_Grid(Gdiplus::UnitMillimeter, 10, 10, 277, 206, &page));
        VyxREOBJ_Wave* first = nullptr;
        for (int i = 0; i < c.waves; ++i) {
            auto* wave = new VyxREOBJ_Wave(Gdiplus::UnitMillimeter, 20, 60, 0, 0, &page);
            if (i == 0) {
                wave->SetWave(&lead.wave, 0, 0, 0, 0);
                first = wave;
            }
            page.AddObject(wave);
        }
        page.SetFullWaveSeconds(c.seconds);
        page.EnableTenSecondMode(1);
        page.RefreshWaveObj();
        page.RefreshWaveObj();  // the second call replaces the rows of the first
        const auto& rows = page.GetGeneratedRows();
        ASSERT_EQ(static_cast<int>(rows.size()), c.rows) << c.seconds << " " << c.waves;
        // Rows count as page objects, so rows left over from the first refresh would show up in
        // this total.
        EXPECT_EQ(page.GetObjectCount(), (c.grid ? 1 : 0) + c.waves + c.rows);
        EXPECT_EQ(first->IsVisible(), c.templateVisible ? 1 : 0);
        for (int j = 0; j < c.rows; ++j) {
            auto* row = static_cast<VyxREOBJ_Wave*>(rows[static_cast<size_t>(j)]);
            EXPECT_NEAR(row->GetDesignPosY(), c.top + j * c.pitch, 0.01) << j;
            EXPECT_EQ(row->GetSegmentPosition(), j);
            // Rows point at the template's wave instead of copying its samples; the segment
            // position picks the piece each one shows.
            EXPECT_EQ(row->GetWave(), &lead.wave);
        }
    }
}

TEST(VyxREPageTest, DatesAndTimesOfHeaderTexts)
{
    struct Case {
        const wchar_t* format;
        const wchar_t* value;
        bool time;
        const char* shown;
    };
    // A value that does not parse is shown as it came: an incomplete date, or an hour of 25. An
    // empty format also leaves the value unchanged.
    const Case cases[] = {
        {L"%Y/%m/%d", L"2009-03-15", false, "2009/03/15"}, {L"%Y/%m/%d", L"2009-3", false, "2009-3"},
        {L"", L"2009-03-15", false, "2009-03-15"},          {L"%H:%M", L"14:05:09", true, "14:05"},
        {L"%H:%M", L"14:05", true, "14:05"},                {L"%H:%M", L"25:00:00", true, "25:00:00"},
    };
    for (const Case& c : cases) {
        VyxREPage page;
        __VYX_RE_DISPLAY_INFO info;
        (c.time ? info.strTimeFormat : info.strDateFormat) = c.format;
        page.SetDisplayInfo(info);
        const _bstr_t value(c.value);
        EXPECT_EQ(Narrow(c.time ? page.GetTimeString(value) : page.GetDateString(value)), c.shown)
            << Narrow(CString(c.value));
    }
}

// One object can sit in several of the page's lists, so each way of removing it must clear it from
// all of them; otherwise a later refresh would reach a deleted object.
TEST(VyxREPageTest, ObjectsLeaveTheListsEveryWay)
{
    Lead lead(VYX_ECG_LEAD_II, 15000);
    auto build = [&](VyxREPage& page) {
        page.AddObject(new VyxREOBJ_Grid(Gdiplus::UnitMillimeter, 10, 10, 277, 190, &page));
        auto* wave = new VyxREOBJ_Wave(Gdiplus::UnitMillimeter, 20, 60, 0, 0, &page);
        wave->SetWave(&lead.wave, 0, 0, 0, 0);
        page.AddObject(wave);
        auto* text = new TolvaskOBJ_Text(Gdiplus::UnitMillimeter, 10, 150, 100, 5, &page);
        // This value ID is what puts the text among the page's diagnosis objects.
        text->SetValueID(10019);
        page.AddObject(text);
        page.SetFullWaveSeconds(30);
        page.EnableTenSecondMode(1);
        page.RefreshWaveObj();
    };
    const auto lists = [](VyxREPage& page) {
        return page.GetGridObjects().size() + page.GetWaveObjects().size() + page.GetDiagnosisObjects().size() +
               page.GetGeneratedRows().size();
    };
    VyxREPage page(1, Gdiplus::UnitMillimeter, 297, 210);
    build(page);
    ASSERT_EQ(page.GetGeneratedRows().size(), 1u);
    EXPECT_EQ(lists(page), 5u);  // grid, two waves, the text, one row
    // Objects keep the order they were added in: grid 0, wave 1, text 2, and the generated row
    // last.
    page.RemoveObject(page.GetObjectAt(2)->GetObjectID());  // the text
    EXPECT_TRUE(page.GetDiagnosisObjects().empty());
    // The row is listed both as a wave and as a generated row, so one removal has to shorten both
    // lists.
    page.RemoveObject(page.GetGeneratedRows()[0]->GetObjectID());
    EXPECT_TRUE(page.GetGeneratedRows().empty());
    EXPECT_EQ(page.GetWaveObjects().size(), 1u);
    page.RemoveObjectAll();
    EXPECT_EQ(lists(page), 0u);
    page.RefreshWaveObj();  // nothing left to reach

    VyxREPage source(1, Gdiplus::UnitMillimeter, 297, 210);
    build(source);
    // The target is filled as well, so that Copy has to replace existing objects, a generated row
    // among them, rather than fill an empty page.
    build(page);
    page.Copy(&source);
    EXPECT_EQ(page.GetObjectCount(), source.GetObjectCount());
    EXPECT_EQ(page.GetWaveObjects().size(), 2u);  // the copied row is a plain wave now
    EXPECT_TRUE(page.GetGeneratedRows().empty());
    // The copied row is no longer known as generated, so a refresh does not remove it. The total
    // staying at the source's four objects shows that no second row is added beside it.
    page.RefreshWaveObj();
    EXPECT_EQ(page.GetObjectCount(), source.GetObjectCount());
}

TEST(VyxREOBJ_MeasureLineTest, ValueTexts)
{
    struct Case {
        bool amplitude;
        float value;
        int speedOrGain;
        int kind1, kind2;
        const char* text;
    };
    // Each kind picks a unit, and a kind that does not suit the quantity is left out together with
    // the slash. Worked values: 1.5 mV * 10 mm/mV = 15.00 mm, 60 / 0.8 s = 75.0 bpm, 0.4 s * 50
    // mm/s = 20.00 mm. A duration of 0 has no rate and gives -1.0 instead of a division by zero.
    const Case cases[] = {
        {true, 1.5f, VYX_ECG_GAIN_10, 4, 0, "1.5 mV / 15.00 mm"},
        {true, 1.5f, VYX_ECG_GAIN_10, 4, 1, "1.5 mV"},
        {true, 0.25f, VYX_ECG_GAIN_2_5, 5, 9, "250 uV"},
        {false, 0.8f, VYX_ECG_SPEED_25, 2, 3, "800 msec / 75.0 bpm"},
        {false, 0, VYX_ECG_SPEED_50, 3, 4, "-1.0 bpm"},
        {false, 0.4f, VYX_ECG_SPEED_50, 0, 1, "20.00 mm / 0.40 sec"},
    };
    for (const Case& c : cases) {
        VyxREOBJ_MeasureLine line(Gdiplus::UnitMillimeter);
        if (c.amplitude)
            line.SetAmplitude(c.value, static_cast<VYX_ECG_GAIN>(c.speedOrGain), c.kind1, c.kind2);
        else
            line.SetDuration(c.value, static_cast<VYX_ECG_SPEED>(c.speedOrGain), c.kind1, c.kind2);
        EXPECT_EQ(Narrow(line.GetValueBox().GetText()), c.text);
    }
}

// The line's direction decides where the box goes, not the quantity measured: both cases carry an
// amplitude. The box's size depends on the text, so expectations are built from the measured box
// rather than fixed numbers.
TEST(VyxREOBJ_MeasureLineTest, RectangleMakesRoomForTheBox)
{
    Gdiplus::Bitmap bitmap(400, 400, Gdiplus::PixelFormat24bppRGB);
    Gdiplus::Graphics g(&bitmap);
    g.SetPageUnit(Gdiplus::UnitMillimeter);
    struct Case {
        float x1, y1, x2, y2;
        bool vertical;
    };
    for (const Case& c : {Case{50, 20, 50, 40, true}, Case{10, 30, 60, 30, false}}) {
        VyxREOBJ_MeasureLine line(Gdiplus::UnitMillimeter);
        line.SetLine(c.x1, c.y1, c.x2, c.y2);
        line.SetAmplitude(1.5f, VYX_ECG_GAIN_10, 4, 0);
        const Gdiplus::RectF box = line.GetValueRectEx(Gdiplus::UnitMillimeter, 100, 1);
        const Gdiplus::RectF r = line.GetObjectRect(Gdiplus::UnitMillimeter, 100, 1);
        // An empty box would let the checks below pass without showing that any room was made.
        ASSERT_GT(box.Width, 0);
        if (c.vertical)
            ExpectRect(r, 50, 20, box.Width, 20, "vertical");
        else
            ExpectRect(r, 10, 30, 50, box.Height, "horizontal");
        line.Draw(&g, r.X, r.Y, 100);
        // The origin is read after Draw, which is given the rectangle's own corner. The box stands
        // 2 mm beside the line (50 + 2 = 52, or 30 + 2 = 32) and is centred along its length.
        const Gdiplus::PointF at = line.GetValueOrigin();
        if (c.vertical) {
            EXPECT_NEAR(at.X, 52, 0.01);
            EXPECT_NEAR(at.Y, 20 + (20 - box.Height) / 2, 0.01);
        } else {
            EXPECT_NEAR(at.X, 10 + (50 - box.Width) / 2, 0.01);
            EXPECT_NEAR(at.Y, 32, 0.01);
        }
    }
    VyxREOBJ_MeasureLine line;
    VyxREOBJ_MeasureLine other;
    // A measurement line refuses to be copied, even from another of its own type, and reports this
    // with 0.
    EXPECT_EQ(line.Copy(&other), 0);
}

}  // namespace
