// The volume measure keeper: its "\VM" elements against golden strings and back, merging and
// removal, copies read while other threads add and remove, the style from the configuration and
// its panel shown for a new and for a selected measurement.
#include "api/annotation/VVolumeMeasureManager.h"
#include "api/annotation/VolumeMeasure.h"
#include "api/config/tests/ConfigTestHost.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "ui/UiThread.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <tuple>
#include <string>
#include <thread>
#include <vector>

namespace volumemeasuremanagertest {

// Puts a keeper into the surroundings it reads from: the settings loaded from the given XML, the
// two lookups and a window system for its panel. Both lookups get addresses of this object's own
// members, so a host must stay where it was built and must not be copied.
struct KeeperHost {
    explicit KeeperHost(const std::string& config)
    {
        EXPECT_TRUE(settings.Load(config));
        lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        lookups.Set(corbant::kViewerVolumeMeasureManager, &manager);
        previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
        MakeUiThread();
    }
    // The window system set before the host is put back, so the next test starts from the state
    // this one found.
    ~KeeperHost() { corbant::SetWindowSystem(previous); }
    configtest::Lookups lookups;
    configtest::Settings settings;
    CVVolumeMeasureManager manager;
    corbant::IWindowSystem* previous = nullptr;
};

// Builds a measurement with a single part filled: 0 length, 1 height, 2 width, 3 volume. The
// points are derived from the part so that a mix-up shows in the text: part 2 gives (30, 20) and
// (110, 60). A part outside 0 to 3 would index past the array.
_VOLUME_MEASURE Axis(int mode, const wchar_t* id, const wchar_t* study, int part, double value,
                     const wchar_t* instance)
{
    _VOLUME_MEASURE m;
    m.mode = mode;
    m.id = id;
    m.studyKey = study;
    m.seriesKey = L"S";
    _VOLUME_MEASURE_AXIS* axes[] = {&m.length, &m.height, &m.width, &m.volume};
    axes[part]->value = value;
    axes[part]->points[0] = AnnotatePoint(10.0 * (part + 1), 20.0, 0.0);
    axes[part]->points[1] = AnnotatePoint(110.0, 20.0 * (part + 1), 0.0);
    axes[part]->instanceKey = instance;
    return m;
}

// A finished measurement of four axes, all on instance I1.
void AddFinished(CVVolumeMeasureManager& manager, int mode, const wchar_t* id, const wchar_t* study,
                 const wchar_t* title)
{
    // One value for each part, in the order length, height, width, volume. The golden texts below
    // spell out the same four numbers, so both have to change together.
    const double values[] = {3.25, 2.5, 1.2, 12.75};
    for (int part = 0; part < 4; ++part) {
        const _VOLUME_MEASURE m = Axis(mode, id, study, part, values[part], L"I1");
        // Four calls with the same id, study and mode fill one entry, one part at a time.
        manager.SetVolumeMeasureValue(&m, part);
    }
    // The keeper hands out a copy, so the title and the shown mark take effect only through
    // UpdateVolumeMeasure. A failing ASSERT here leaves this helper but not the test that called
    // it.
    _VOLUME_MEASURE copy;
    ASSERT_EQ(manager.GetCurrentVolumeMeasure(study, L"", id, copy), 1);
    copy.title = title;
    copy.shown = 1;
    // Must follow the title, since a title becomes the first line of the value text.
    copy.valueText = manager.MakeVolumeValue(&copy);
    ASSERT_EQ(manager.UpdateVolumeMeasure(copy), 1);
}

// "mode:id " of every listed measurement of the study, from its written elements.
std::wstring Listed(CVVolumeMeasureManager& manager, const wchar_t* study)
{
    CString text;
    manager.ConvertAnnotation2CLOBData(text, study, L"I");
    std::wstring listed;
    // With "\VM0|A|S1|..." the body starts at "0": its first character is the mode and the text
    // from index 2 to the next bar is the id, giving "0:A ". This relies on modes of one digit.
    for (int at = text.Find(L"\\VM"); at >= 0; at = text.Find(L"\\VM", at + 1)) {
        const CString body = text.Mid(at + 3);
        listed += std::wstring(body.Left(1).GetString()) + L":" + body.Mid(2, body.Find(L'|', 2) - 2).GetString() + L" ";
    }
    return listed;
}

// Returns the ids of the measurements marked as shown. Listed above also finds those that have
// parts but were never finished, which is why the removal test uses that one.
std::vector<std::wstring> Ids(CVVolumeMeasureManager& manager, const wchar_t* study)
{
    std::vector<_VOLUME_MEASURE> list;
    manager.GetVolumeMeasureArr(study, L"", list);
    std::vector<std::wstring> ids;
    for (const auto& m : list)
        ids.emplace_back(m.id.GetString());
    return ids;
}

} // namespace volumemeasuremanagertest

using volumemeasuremanagertest::AddFinished;
using volumemeasuremanagertest::Axis;
using volumemeasuremanagertest::KeeperHost;
using volumemeasuremanagertest::Ids;
using volumemeasuremanagertest::Listed;

// Writes a finished measurement, compares the text, reads it into a second keeper and writes it
// again. Equal texts prove that no field is lost or shifted on the way.
TEST(VolumeMeasureManager, ElementsAreWrittenAsGoldenTextsAndReadBack)
{
    struct Case {
        const char* name;
        int mode;
        const wchar_t* title;
        const wchar_t* instance;
        std::wstring expected;
    };
    // Coordinates are padded to four columns and values have two decimals. Length runs from (10,
    // 20) to (110, 20), hence "  10  20 110  20".
    const std::wstring length = L"  10  20 110  20|3.25|I1|";
    const std::wstring height = L"  20  20 110  40|2.50|I1|";
    // The volume has just its first point in the text, (40, 20), and its closing backslash ends
    // the element.
    const std::wstring tail = L"  30  20 110  60|1.20|I1|  40  20|12.75|I1\\";
    // In mode 1 the stored height is left out of the value text and its three fields stay empty.
    // In the title with separators, the bar and the backslash become the full-width characters
    // U+FF5C and U+FF3C. Those literals are split after the escapes because "b" and "c" are hex
    // digits and would otherwise be taken into them.
    const Case cases[] = {
        {"three axes with a title", 0, L"Cyst", L"I1",
         L"1\\VM0|A|ST|S|Cyst|Cyst\nL : 3.25 cm\nH : 2.50 cm\nW :1.20 cm\nVol. : 12.75 cc|" + length + height + tail},
        {"two axes leave three empty fields", 1, L"", L"I1",
         L"1\\VM1|A|ST|S||L : 3.25 cm\nW :1.20 cm\nVol. : 12.75 cc|" + length + L"|||" + tail},
        {"bars and backslashes of a title do not split the element", 2, L"a|b\\c", L"I1",
         L"1\\VM2|A|ST|S|a\xFF5C" L"b\xFF3C" L"c|a\xFF5C" L"b\xFF3C" L"c\nL : 3.25 cm\nH : 2.50 cm\nW :1.20 cm\nVol. : "
         L"12.75 cc|" + length + height + tail},
        {"an image that carries no label", 0, L"", L"I9", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeeperHost host("<viewer_config/>");
        AddFinished(host.manager, c.mode, L"A", L"ST", c.title);
        // The preset text separates two outcomes: an image without labels returns 1 and empties
        // the text, while a keeper with no measurements returns 0 and leaves it alone.
        CString out = L"untouched";
        EXPECT_EQ(host.manager.ConvertAnnotation2CLOBData(out, L"ST", c.instance), 1);
        EXPECT_EQ(std::wstring(out.GetString()), c.expected);
        if (c.expected.empty())
            continue;
        CVVolumeMeasureManager back;
        // Drops the leading count and puts an element of another kind in front, so the reader has
        // to find "\VM" by itself and pass over what it does not know.
        back.AddVolumeMeasureValueFromServer(L"\\LN0|x\\" + out.Mid(out.Find(L'\\')));
        CString again;
        EXPECT_EQ(back.ConvertAnnotation2CLOBData(again, L"ST", c.instance), 1);
        EXPECT_EQ(std::wstring(again.GetString()), c.expected) << "read back and written again";
        _VOLUME_MEASURE read;
        ASSERT_EQ(back.GetCurrentVolumeMeasure(L"ST", L"", L"A", read), 1);
        // The text has no field for the shown mark; reading an element sets it.
        EXPECT_EQ(read.shown, 1);
        EXPECT_EQ(read.length.points[1].x, 110.0);
        EXPECT_EQ(read.volume.points[0].x, 40.0);
        EXPECT_DOUBLE_EQ(read.volume.value, 12.75);
    }
    CVVolumeMeasureManager empty;
    CString out = L"untouched";
    EXPECT_EQ(empty.ConvertAnnotation2CLOBData(out, L"ST", L"I1"), 0);
    EXPECT_EQ(std::wstring(out.GetString()), L"untouched");
}

// A repeated element must not overwrite the listed one, and an element without its closing
// backslash must not be added.
TEST(VolumeMeasureManager, ReadingKeepsListedIdsAndStopsAtAnUnclosedElement)
{
    CVVolumeMeasureManager manager;
    // The count says 3 while four elements follow: A, B, A again with another title, and C without
    // an end. A and B remain, so the count does not decide how many are taken.
    manager.AddVolumeMeasureValueFromServer(
        L"3\\VM0|A|ST|S|first|t|  1   2   3   4|1.00|I||||   5   6   7   8|2.00|I|   9  10|3.00|I"
        L"\\VM1|B|ST|S|second|t|  1   2   3   4|1.00|I||||   5   6   7   8|2.00|I|   9  10|3.00|I"
        L"\\VM0|A|ST|S|repeat|t||||||||||||I\\VM0|C|ST|S|unclosed|t|");
    std::vector<_VOLUME_MEASURE> list;
    manager.GetVolumeMeasureArr(L"ST", L"", list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::wstring(list[0].title.GetString()), L"first") << "the listed one stays";
    EXPECT_EQ(std::wstring(list[1].title.GetString()), L"second");
    EXPECT_EQ(list[1].mode, 1);
    EXPECT_EQ(list[1].width.points[1].y, 8.0);
    EXPECT_EQ(std::wstring(list[1].volume.instanceKey.GetString()), L"I");

    // Short fields, words for numbers, stray bars: read as far as they go.
    for (const wchar_t* bad : {L"\\VM\\", L"\\VMx|\\", L"\\VM0|D\\", L"\\VM0|E|ST|S|t|v|ab|cd|||||||||||||||\\",
                               L"\\VM", L"\\\\\\VM", L"9999999999\\VM0|F|ST|S|t|v|  -1 99999|nan|I\\"}) {
        // Nothing is compared for these texts: a case passes when reading it and writing the
        // result come to an end without a crash.
        CVVolumeMeasureManager other;
        other.AddVolumeMeasureValueFromServer(bad);
        CString out;
        other.ConvertAnnotation2CLOBData(out, L"ST", L"");
    }
}

TEST(VolumeMeasureManager, AxesMergeByIdStudyAndModeAndRemovalsTakeEveryMatch)
{
    KeeperHost host("<viewer_config/>");
    CVVolumeMeasureManager& m = host.manager;
    struct Merge {
        int mode;
        const wchar_t* id;
        const wchar_t* study;
        int part;
        int result;
    };
    // Rows that open a new entry return its position, 0, 1, 2, 3 and 4. The second row joins the
    // first entry and returns 2, the same number as its part. A different mode or study opens a
    // new entry even for the same id.
    for (const Merge& c : {Merge{0, L"A", L"S1", 0, 0}, Merge{0, L"A", L"S1", 2, 2}, Merge{1, L"A", L"S1", 1, 1},
                           Merge{0, L"A", L"S2", 0, 2}, Merge{0, L"B", L"S1", 3, 3}, Merge{0, L"C", L"S2", 0, 4}}) {
        const _VOLUME_MEASURE axis = Axis(c.mode, c.id, c.study, c.part, 1.5, L"I");
        EXPECT_EQ(m.SetVolumeMeasureValue(&axis, c.part), c.result) << c.part;
    }
    EXPECT_EQ(m.SetVolumeMeasureValue(nullptr, 0), -1);
    _VOLUME_MEASURE merged;
    // Study S1 holds A in modes 0 and 1. The first in the list is returned, the one with length
    // and width; the mode 1 entry has just a height.
    ASSERT_EQ(m.GetCurrentVolumeMeasure(L"S1", L"", L"A", merged), 1);
    EXPECT_DOUBLE_EQ(merged.length.value, 1.5);
    EXPECT_DOUBLE_EQ(merged.width.value, 1.5);
    EXPECT_EQ(merged.shown, 0);
    EXPECT_TRUE(Ids(m, L"S1").empty()) << "nothing is shown before it is titled";

    // With an empty selection there is nothing to remove, which is reported as 0.
    m.SetSelectedID(L"");
    EXPECT_EQ(m.RemoveVolumeMeasure(), 0);

    struct Removal {
        const char* name;
        std::function<void(CVVolumeMeasureManager&)> remove;
        std::wstring s1, s2; // "mode:id" of what stays, in list order
    };
    // Each removal starts from the same five entries. The row "nothing" gives the list before any
    // removal, so the other rows can be read as differences from it.
    const Removal removals[] = {
        {"nothing", [](CVVolumeMeasureManager&) {}, L"0:A 1:A 0:B ", L"0:A 0:C "},
        {"by id, every mode and study", [](CVVolumeMeasureManager& x) { x.DeleteVolumeMeasure(L"A"); }, L"0:B ",
         L"0:C "},
        {"the selected id",
         [](CVVolumeMeasureManager& x) {
             x.SetSelectedID(L"B");
             EXPECT_EQ(x.RemoveVolumeMeasure(), 1);
         },
         L"0:A 1:A ", L"0:A 0:C "},
        {"by study", [](CVVolumeMeasureManager& x) { EXPECT_EQ(x.DeleteVolumeMeasureArr(L"S1"), 1); }, L"",
         L"0:A 0:C "},
        {"all", [](CVVolumeMeasureManager& x) { EXPECT_EQ(x.RemoveAllVolumeMeasure(), 1); }, L"", L""},
    };
    for (const Removal& r : removals) {
        SCOPED_TRACE(r.name);
        // A new keeper for each row, so that one removal cannot affect the next.
        CVVolumeMeasureManager x;
        for (const auto& [mode, id, study] : std::vector<std::tuple<int, const wchar_t*, const wchar_t*>>{
                 {0, L"A", L"S1"}, {1, L"A", L"S1"}, {0, L"B", L"S1"}, {0, L"A", L"S2"}, {0, L"C", L"S2"}}) {
            // The volume part alone, on instance I, is enough for Listed to find the entry.
            const _VOLUME_MEASURE a = Axis(mode, id, study, 3, 1.0, L"I");
            x.SetVolumeMeasureValue(&a, 3);
        }
        r.remove(x);
        EXPECT_EQ(Listed(x, L"S1"), r.s1);
        EXPECT_EQ(Listed(x, L"S2"), r.s2);
    }
}

// Checks the keeper's locking: one thread adds, one removes, and this one copies and writes texts.
// There is no expected content, because the order of the threads is open; the test must simply run
// through.
TEST(VolumeMeasureManager, CopiesAreReadWhileOtherThreadsAddAndRemove)
{
    CVVolumeMeasureManager manager;
    std::atomic<bool> stop{false};
    std::thread adder([&] {
        for (int i = 0; i < 2000; ++i) {
            CString id;
            id.Format(L"%d", i % 50);
            // Ids repeat after 50 steps and parts after 4, so an id that is not removed in between
            // is merged into: id 1 gets part 1 at step 1 and part 3 at step 51.
            _VOLUME_MEASURE a = Axis(0, id, L"ST", i % 4, i, L"I");
            manager.SetVolumeMeasureValue(&a, i % 4);
            // Elements that are read in count as shown, so they are what the copied lists below
            // can contain. Their ids start with R, so removal by id misses them and just the
            // removal by study takes them.
            if (i % 7 == 0)
                manager.AddVolumeMeasureValueFromServer(L"1\\VM0|R" + id + L"|ST|S|t|v||1|I||2|I||3|I||4|I\\");
        }
        // Ends the remover and the reading loop; without it neither would stop.
        stop = true;
    });
    std::thread remover([&] {
        for (int i = 0; !stop; ++i) {
            CString id;
            id.Format(L"%d", i % 50);
            manager.DeleteVolumeMeasure(id);
            if (i % 100 == 0)
                manager.DeleteVolumeMeasureArr(L"ST");
        }
    });
    size_t seen = 0;
    while (!stop) {
        std::vector<_VOLUME_MEASURE> list;
        manager.GetVolumeMeasureArr(L"ST", L"", list);
        // Reads the strings after the call has returned, when the remover may already have deleted
        // the originals.
        for (const auto& m : list)
            seen += static_cast<size_t>(m.id.GetLength() + m.valueText.GetLength());
        CString text;
        manager.ConvertAnnotation2CLOBData(text, L"ST", L"I");
    }
    // Both threads must be joined before the test returns, as destroying a running std::thread
    // ends the program. For that reason no ASSERT may stand between their start and this point.
    adder.join();
    remover.join();
    SUCCEED() << seen;
}

TEST(VolumeMeasureManager, StyleComesFromTheConfigurationWithItsDefaults)
{
    struct Case {
        const char* name;
        const char* config;
        int lineColour, lineStyle, lineWidth;
        int fontColour, fontSize;
        const wchar_t* face;
        int italic;
        int boxShown, background, borderSet;
    };
    // Values are separated by slashes and missing ones keep their defaults: "65280" sets the line
    // colour and leaves style 0 and width 1. The last font value takes what is left, so
    // "1/2/A/B/7/8" has "7/8" as its fifth value, which is read as the italic number 7.
    const Case cases[] = {
        {"no configuration node", "<other/>", 0x50FFFF, 0, 1, 0xFFFFFF, 15, L"Tahoma", 0, 0, 0xFFFFFF, 1},
        {"white, style 2, a two-digit width", "<viewer_config><Annotate_Setting><VolumeMeasure>"
         "<Line>16777215/2/10</Line><Font>255/20/Courier New/1/1</Font><Box>1/0/128/1/64/0</Box>"
         "</VolumeMeasure></Annotate_Setting></viewer_config>",
         16777215, 2, 10, 255, 20, L"Courier New", 1, 1, 128, 0},
        {"short texts keep the rest at their defaults; the last value takes the rest",
         "<viewer_config><Annotate_Setting><VolumeMeasure><Line>65280</Line><Font>1/2/A/B/7/8</Font>"
         "<Box></Box></VolumeMeasure></Annotate_Setting></viewer_config>",
         65280, 0, 1, 1, 2, L"A", 7, 0, 0xFFFFFF, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeeperHost host(c.config);
        _ANNOTATE_PROPERTY_LINE line;
        _ANNOTATE_PROPERTY_FONT font;
        _ANNOTATE_PROPERTY_TEXTBOX box;
        // Before Initialize the structures keep what their constructors gave them. The null
        // pointer shows that a caller may leave out a property it does not need.
        host.manager.GetProperties2(&line, &font, nullptr, &box);
        EXPECT_EQ(line.colourSet, 0) << "nothing copied before the style is read";
        EXPECT_EQ(font.size, 0);
        host.manager.Initialize();
        host.manager.GetProperties2(&line, &font, nullptr, &box);
        EXPECT_EQ(line.colour, c.lineColour);
        EXPECT_EQ(line.style, c.lineStyle);
        EXPECT_EQ(line.width, c.lineWidth);
        EXPECT_EQ(font.colour, c.fontColour);
        EXPECT_EQ(font.size, c.fontSize);
        EXPECT_EQ(std::wstring(font.faceName.GetString()), c.face);
        EXPECT_EQ(font.italic, c.italic);
        EXPECT_EQ(box.boxShown, c.boxShown);
        EXPECT_EQ(box.backgroundColour, c.background);
        EXPECT_EQ(box.borderColourSet, c.borderSet);
    }
}

// Follows one measurement from a new panel through drawing to the toggled panel. The steps build
// on each other, so their order matters.
TEST(VolumeMeasureManager, PanelShowsANewMeasurementAndTogglesForTheSelectedOne)
{
    KeeperHost host("<viewer_config><Annotate_Setting><VolumeMeasure><mode>1</mode></VolumeMeasure></Annotate_Setting>"
              "</viewer_config>");
    CVVolumeMeasureManager& m = host.manager;
    EXPECT_EQ(m.TriggerShowVolumeMeasureDialog(nullptr), 0) << "no measurement of the selected id";
    EXPECT_EQ(m.IsShowVolumeMeasureDlg(), 0);

    EXPECT_EQ(m.ActivateVolumeMeasure(1, nullptr), 1);
    EXPECT_EQ(m.IsShowVolumeMeasureDlg(), 1);
    EXPECT_EQ(m.Panel().GetFormulaMode(), 1);
    const CString first = m.GetCurID();
    // Six digits, a dot, six digits, a dot and six digits make 20 characters.
    EXPECT_EQ(first.GetLength(), 20) << "YYMMDD.HHMMSS.nnnnnn";
    m.SetVolumeValueToDlg(4.567, 0);
    EXPECT_DOUBLE_EQ(m.Panel().GetLength(), 4.57);
    const double values[] = {3.25, 2.5, 1.2, 12.75};
    for (int part = 0; part < 4; ++part) {
        // Stored under mode 0 although the panel's formula is 1. The value text follows the
        // measurement's own mode, which is why the H line is expected below.
        const _VOLUME_MEASURE axis = Axis(0, first, L"ST", part, values[part], L"I1");
        m.SetVolumeMeasureValue(&axis, part);
    }
    // FinishDrawing depends on the status: it returns 1 here and 0 at the end of the test, where
    // the status is 0. The title is set first because it opens the value text.
    m.SetStatus(3);
    m.SetVolumeTitle(L"Liver");
    EXPECT_EQ(m.FinishDrawing(), 1);
    EXPECT_EQ(Ids(m, L"ST"), std::vector<std::wstring>{first.GetString()});
    std::vector<_VOLUME_MEASURE> list;
    m.GetVolumeMeasureArr(L"ST", L"", list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(std::wstring(list[0].valueText.GetString()),
              L"Liver\nL : 3.25 cm\nH : 2.50 cm\nW :1.20 cm\nVol. : 12.75 cc");

    m.Panel().ShowWindow(SW_HIDE);
    m.ActivateVolumeMeasure(1, nullptr);
    // Date and time go down to seconds, so two ids made within one second have to differ in their
    // last six digits.
    EXPECT_NE(std::wstring(m.GetCurID().GetString()), std::wstring(first.GetString())) << "a new id";
    EXPECT_EQ(m.GetStatus(), 0);

    // The activation above left the panel visible, so the first trigger hides it and the second
    // shows it again, filled from the stored measurement.
    m.SetSelectedID(first);
    EXPECT_EQ(m.TriggerShowVolumeMeasureDialog(nullptr), 0) << "a shown panel is hidden";
    EXPECT_EQ(m.TriggerShowVolumeMeasureDialog(nullptr), 1);
    EXPECT_EQ(m.GetPopupFlag(), 1);
    EXPECT_DOUBLE_EQ(m.Panel().GetVolume(), 12.75);
    EXPECT_EQ(std::wstring(m.Panel().GetTitle().GetString()), L"Liver");
    m.SetStatus(0);
    EXPECT_EQ(m.FinishDrawing(), 0);
}
