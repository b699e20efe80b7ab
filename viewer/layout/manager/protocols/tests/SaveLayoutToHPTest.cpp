// The screen saved as a new hanging protocol: the screens it is made for, its display sets and
// boxes and its definition, written as the protocol's XML and read back with xmllint.
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/render2d/VFunctionUnit.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/DisplaySettings.h"
#include "ui/User.h"
#include "viewer/layout/HPSaveChoices.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDefinitionModule.h"
#include "viewer/protocol/VHPDisplayModule.h"
#include "viewer/protocol/VHPEnvironmentModule.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "xml/XMLDOMDocument.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace savelayouttohptest {

using namespace layouttest;

// A monitor with the display settings a screen definition is made of.
class DisplayMonitor : public MonitorFake {
public:
    // Each monitor brings its own colour depth and refresh rate; its rectangle and frame are left
    // to MonitorFake.
    DisplayMonitor(RECT rect, CWnd* frame, int bits, int hertz) : MonitorFake(rect, frame, 1), m_bits(bits), m_hertz(hertz)
    {
    }
    // Fills just the four fields below and hands back the caller's structure, so every other field
    // keeps what the caller put there. The size comes from the monitor's own rectangle, so it
    // cannot drift from the one the desktop is measured by.
    _devicemodeW* GetDisplaySettings(_devicemodeW* settings) override
    {
        RECT rect{};
        GetMonitorRect(&rect);
        // Width and height are differences, not right and bottom: a second monitor from 1920 to
        // 3840 is 1920 wide.
        settings->dmPelsWidth = static_cast<DWORD>(rect.right - rect.left);
        settings->dmPelsHeight = static_cast<DWORD>(rect.bottom - rect.top);
        settings->dmBitsPerPel = static_cast<DWORD>(m_bits);
        settings->dmDisplayFrequency = static_cast<DWORD>(m_hertz);
        return settings;
    }

private:
    int m_bits;
    int m_hertz;
};

// The desktop is the union of the monitors.
class DesktopFake : public MonitorManagerFake {
public:
    // The argument is ignored: the answer spans all monitors whichever is asked for. Positions in
    // the saved protocol are fractions of this rectangle.
    RECT GetMonitorsRect(int) override
    {
        // The union starts from an empty rectangle at the origin, so the origin is part of the
        // result even if no monitor touches it. The tests here put their first monitor at (0, 0),
        // which keeps the fractions exact.
        RECT all{0, 0, 0, 0};
        for (MonitorFake* monitor : monitors) {
            RECT rect{};
            monitor->GetMonitorRect(&rect);
            all = RECT{std::min(all.left, rect.left), std::min(all.top, rect.top), std::max(all.right, rect.right),
                       std::max(all.bottom, rect.bottom)};
        }
        return all;
    }
};

// A unit whose property text tells what it shows.
class PropertyUnit : public CVFunctionUnit {
public:
    explicit PropertyUnit(const wchar_t* text) : CVFunctionUnit(nullptr), m_text(text) {}
    // Only 5520 with somewhere to write is answered here, by copying the text into the caller's
    // CString and returning 1. Other ids, and 5520 with a null value, fall through to the base
    // unit.
    int GetValue(std::uint64_t id, void* value, void* extra) override
    {
        if (id == 5520 && value != nullptr) {
            *static_cast<CString*>(value) = m_text;
            return 1;
        }
        return CVFunctionUnit::GetValue(id, value, extra);
    }

private:
    CString m_text;
};

// Builds a screen out of fakes, saves it through the layout manager and reads the result as XML. A
// test calls Screens first, then ImageSet for each virtual monitor, then NewProtocol, because each
// step uses what the one before has added.
class SaveLayoutToHPTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // Registered after the base set-up and by address: the desktop is still empty here, and
        // monitors added later by Screens are seen without registering again.
        host.Global(corbant::kGlobalMonitorManager, &desktop);
    }
    // Two frames and their monitors at these rectangles, bits and rates.
    void Screens(const std::vector<RECT>& rects, const std::vector<int>& bits, int hertz = 60)
    {
        // Rectangles and bits are paired by position, so bits needs at least as many entries as
        // rects. The rate is shared by all the monitors.
        for (size_t i = 0; i < rects.size(); ++i) {
            auto* frame = layout->AddViewerFrame(std::make_unique<FrameFake>());
            frame->CreateEx(0, AfxRegisterWndClass(0), L"Frame", WS_POPUP | WS_VISIBLE, rects[i], nullptr, 0);
            frames.push_back(frame);
            // The fixture owns the monitor and the desktop gets a plain pointer to it, so an entry
            // must stay in the list for as long as the desktop is used.
            shown.push_back(std::make_unique<DisplayMonitor>(rects[i], frame, bits[i], hertz));
            desktop.monitors.push_back(shown.back().get());
            int index = static_cast<int>(i);
            // Every screen starts with a one-cell layout name; Name replaces it for one monitor
            // afterwards.
            CString name = L"1 X 1";
            Param().SetParam(CVParamLayout::kISLayoutName, 0, &index, &name);
        }
    }
    CVParamLayout& Param() { return *layout->GetParamLayout(); }
    void Name(int monitor, const wchar_t* name)
    {
        // SetParam takes its value through a pointer, so the text needs a named CString that
        // outlives the call.
        CString text = name;
        Param().SetParam(CVParamLayout::kISLayoutName, 0, &monitor, &text);
    }
    // An image set of panes on the monitor at these fractions (left, right, top, bottom), its
    // virtual monitor laid out over as many entries.
    VirtualMonitorFake* ImageSet(int monitor, const std::vector<std::vector<double>>& panes, const wchar_t* preset)
    {
        // The record is appended before the count is read, so count - 1 is the index of the new
        // image set. With two sets already there the count becomes 3, and the panes below get
        // index 2.
        Param().SetParam(CVParamLayout::kAppendVirtualMonitor, 0, nullptr, nullptr);
        int count = 0;
        Param().GetParam(CVParamLayout::kVirtualMonitorCount, 0, &count, nullptr);
        VirtualMonitorFake* vm = AddMonitor(monitor);
        // Whatever layout the new fake starts with is dropped, so that its entries come from the
        // panes given here and nothing else.
        vm->GetInfo().RemoveAll();
        for (size_t p = 0; p < panes.size(); ++p) {
            _WINDOWPANE_INFO pane;
            // Numbers run on across image sets, so a pane's index is unique within a test: the
            // first set with two panes takes 0 and 1, and the next set starts at 2.
            pane.Index = nextPane++;
            pane.ViewerFrmIndex = monitor;
            pane.ImageSetIndex = count - 1;
            pane.DisplaySetIndex = count - 1;
            // Position within this image set, from 0, next to the set's pane total. The saved
            // protocol is expected to show such numbers as Combine_Index and Combine_Count when
            // the panes stay separate entries.
            pane.CombinedIndex = static_cast<int>(p);
            pane.CombinedNum = static_cast<int>(panes.size());
            pane.SetRatio(panes[p][0], panes[p][1], panes[p][2], panes[p][3]);
            pane.Show = 1;
            pane.FUName = L"2D";
            // A recognisable text that lets a test tell whether saving kept the stored property or
            // replaced it with the unit's own.
            pane.FUProperty = L"<FU_Property kept=\"1\"/>";
            // The pane goes to two places, the parameter record and the virtual monitor's own
            // layout. Both are needed: saving is checked against the pane records as well as the
            // entries of the layout.
            Param().SetParam(CVParamLayout::kAddPane, 0, &pane, nullptr);
            vm->GetInfo().AddPane(pane);
        }
        // An index of -1 adds a record instead of changing an existing one.
        int append = -1;
        _IMAGESETINFO record;
        record.Name = preset;
        Param().SetParam(CVParamLayout::kImageSetInfo, 0, &append, &record);
        return vm;
    }
    std::unique_ptr<CVHP> NewProtocol()
    {
        auto protocol = std::make_unique<CVHP>();
        // The default protocol is made for the monitors present at this moment, so Screens has to
        // run first.
        protocol->MakeDefaultHP(static_cast<int>(desktop.monitors.size()));
        return protocol;
    }
    static IXMLDOMDocumentPtr Written(CVHP& protocol)
    {
        // The protocol is written under a fresh root each time, so a second call does not see
        // elements of the first. A failed write is reported but the document is still returned,
        // and the field checks then fail too.
        IXMLDOMNodePtr root = CreateXMLDocument(L"Hanging_Protocol", TRUE);
        EXPECT_EQ(protocol.WriteXML(root), 1);
        return GetOwnerDocument(root);
    }
    static std::string Screen(const IXMLDOMDocumentPtr& document, int index, const std::string& field)
    {
        // The item is found by its Index attribute, which counts from 0, not by its place in the
        // sequence. XPath's string() gives empty text for a missing element, so an expected empty
        // value would not prove that the element exists.
        return XPath(document, "string(//Nominal_Screen_Definition_Sequence/Item[@Index='" + std::to_string(index) +
                                   "']/" + field + ")");
    }
    // A field of a display set; "count(...)" counts within it.
    static std::string Set(const IXMLDOMDocumentPtr& document, int index, const std::string& field)
    {
        const std::string set = "//Display_Sets_Sequence/Item[@Index='" + std::to_string(index) + "']/";
        // The prefix has six characters, and what follows keeps its closing bracket.
        // "count(Image_Boxes_Sequence/Item)" for set 0 becomes
        // "count(//Display_Sets_Sequence/Item[@Index='0']/Image_Boxes_Sequence/Item)".
        if (field.rfind("count(", 0) == 0)
            return XPath(document, "count(" + set + field.substr(6));
        return XPath(document, "string(" + set + field + ")");
    }
    CVDataStudyInfo* Open(const wchar_t* uid)
    {
        // One CT study dated 2024, made loaded, opened and current, which is the state a save asks
        // for. The pointer stays usable for reading its UID after it has been handed to the data
        // manager.
        CVDataStudyInfo* study = MakeStudy(uid, L"G", {L"CT"}, L"20240101");
        data->AddLoadedStudy(study);
        data->RegisterOpenedStudy(study->GetStudyUID());
        data->SetCurrentStudyUID(study->GetStudyUID());
        return study;
    }

    DesktopFake desktop;
    // Owns the monitors the desktop points to. Declared after the desktop, so it is destroyed
    // before it.
    std::vector<std::unique_ptr<DisplayMonitor>> shown;
    // Stands for loaded data: a virtual monitor given its address counts as showing something,
    // while one without it has no image set in the saved protocol.
    CVDataUnit shownData;
    int nextPane = 0;
};

// Checks size, depth, rate, layout name and position of two equal screens. Positions are written
// as (left, top),(right, bottom) with the vertical axis pointing up, so the top edge is 1.00 and
// the bottom edge 0.00.
TEST_F(SaveLayoutToHPTest, ScreenDefinitionsTellTheMonitorsAsTheyStand)
{
    // The two depths differ on purpose: each screen fills one of the two bit depth fields and
    // leaves 0 in the other, 32 going to the grayscale field and 8 to the colour field.
    Screens({RECT{0, 0, 1920, 1080}, RECT{1920, 0, 3840, 1080}}, {32, 8});
    Name(1, L"2 X 2");
    std::unique_ptr<CVHP> protocol = NewProtocol();
    EXPECT_EQ(layout->Protocols().SaveHPScreenDefinition(protocol->GetEnvironmentModule(), protocol.get()), 1);
    IXMLDOMDocumentPtr document = Written(*protocol);
    const struct {
        int screen;
        const char* field;
        const char* value;
    } cases[] = {
        {0, "Number_Of_Vertical_Pixels", "1080"},
        {0, "Number_Of_Horizontal_Pixels", "1920"},
        {0, "Screen_Minimum_Grayscale_Bit_Depth", "32"},
        {0, "Screen_Minimum_Col_Bit_Depth", "0"},
        {0, "Application_Maximum_Repaint_Time", "60"},
        {0, "Virtual_Monitor_Layout", "1 X 1"},
        // Side by side on a desktop spanning both: (0, 0, 50, 100) and (50, 0, 100, 100).
        {0, "Display_Environment_Spatial_Position", "(0.00,1.00),(0.50,0.00)"},
        {1, "Display_Environment_Spatial_Position", "(0.50,1.00),(1.00,0.00)"},
        {1, "Screen_Minimum_Grayscale_Bit_Depth", "0"},
        {1, "Screen_Minimum_Col_Bit_Depth", "8"},
        {1, "Virtual_Monitor_Layout", "2 X 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Screen(document, c.screen, c.field), c.value) << c.screen << " " << c.field;
    std::vector<RECT> cells;
    // The layout name must also work as a preset after saving: "2 X 2" on screen 1 gives back four
    // rectangles.
    EXPECT_TRUE(protocol->GetEnvironmentModule()->GetVirtualMonitorRects(1, cells));
    EXPECT_EQ(cells.size(), 4u) << "the preset's cells";
}

// The name alone does not make a screen the study list's. The hidden frame is saved as "Worklist"
// though its name is "1 X 1", and the shown frame named "Worklist" is saved as "1 X 1".
TEST_F(SaveLayoutToHPTest, AHiddenFrameIsTheStudyListsScreenAndScreensWithoutAMonitorAreLeft)
{
    // The widths are unequal so that the boundary falls on half a percent, which shows how the
    // position is rounded.
    Screens({RECT{0, 0, 1000, 800}, RECT{1000, 0, 1600, 800}}, {24, 24}, 75);
    Name(1, L"Worklist");
    frames[0]->ShowWindow(SW_HIDE);
    std::unique_ptr<CVHP> protocol = NewProtocol();
    // The protocol claims one screen more than there are monitors; the extra one must not reach
    // the XML.
    protocol->GetEnvironmentModule()->SetNumberOfScreens(3);
    layout->Protocols().SaveHPScreenDefinition(protocol->GetEnvironmentModule(), protocol.get());
    IXMLDOMDocumentPtr document = Written(*protocol);
    EXPECT_EQ(Screen(document, 0, "Virtual_Monitor_Layout"), "Worklist");
    EXPECT_EQ(Screen(document, 1, "Virtual_Monitor_Layout"), "1 X 1") << "a shown frame is never the list's";
    // 1000 / 1600 = 62.5 per cent, truncated.
    EXPECT_EQ(Screen(document, 0, "Display_Environment_Spatial_Position"), "(0.00,1.00),(0.62,0.00)");
    // The refresh rate of 75 is written unchanged.
    EXPECT_EQ(Screen(document, 1, "Application_Maximum_Repaint_Time"), "75");
    EXPECT_EQ(XPath(document, "count(//Nominal_Screen_Definition_Sequence/Item)"), "2")
        << "the third screen has no monitor record";
}

// Covers how panes become display sets. Panes that remain separate entries of the layout are boxes
// of one combined set, while panes that join into one entry get a set each. Here that gives 1 + 1
// + 2 = 4 sets.
TEST_F(SaveLayoutToHPTest, DisplaySetsAndBoxesFollowTheVirtualMonitorsAndTheirPanes)
{
    Screens({RECT{0, 0, 1000, 1000}, RECT{1000, 0, 2000, 1000}}, {32, 32});
    Name(0, L"1 X 2");
    // One virtual monitor over two parts of the monitor apart (two entries of its layout), one
    // over one part.
    ImageSet(0, {{0.0, 0.335, 0.0, 1.0}, {0.35, 0.5, 0.0, 1.0}}, L"1 X 2");
    // The lower edge at 0.505 counts as 50 percent. From the bottom that is 1.00 - 0.50, hence the
    // 0.50 expected in the box's second corner.
    ImageSet(0, {{0.5, 1.0, 0.0, 0.505}}, L"ONE");
    // Two panes side by side make one entry: a display set each.
    ImageSet(1, {{0.0, 0.5, 0.0, 1.0}, {0.5, 1.0, 0.0, 1.0}}, L"TWO");
    std::unique_ptr<CVHP> protocol = NewProtocol();
    // Screen definitions are saved before display sets, since a box's position is its share of the
    // screen's rectangle. On screen 1, which runs from 50 to 100, a pane covering the left half
    // ends at 75.
    layout->Protocols().SaveHPScreenDefinition(protocol->GetEnvironmentModule(), protocol.get());
    EXPECT_EQ(layout->Protocols().SaveHPDisplaySets(protocol->GetDisplayModule(), protocol.get()), 1);
    IXMLDOMDocumentPtr document = Written(*protocol);
    EXPECT_EQ(XPath(document, "count(//Display_Sets_Sequence/Item)"), "4") << "the default's sets are gone";
    // Three ways of counting meet in this table: sets are looked up by an Index from 0, Item[1] is
    // XPath's place counted from 1, and image set, virtual monitor and box numbers start at 1
    // while Combine_Index starts at 0. Sets 2 and 3 share image set number 3 because they come
    // from the same virtual monitor.
    const struct {
        int set;
        const char* field;
        const char* value;
    } cases[] = {
        {0, "Combine_Count", "2"},
        {0, "Image_Set_Number", "1"},
        {0, "Virtual_Monitor_Number", "1"},
        {0, "Display_Set_PresetLayout", "1 X 2"},
        {0, "count(Image_Boxes_Sequence/Item)", "2"},
        {0, "Filter_Operations_Sequence/Item/Filter_By_Category", "IMAGE_PLANE"},
        {0, "Filter_Operations_Sequence/Item/Filter_By_Attribute_Presence", "NOT_PRESENT"},
        {0, "Show_Grayscale_Inverted", "NO"},
        {0, "Show_Acq_Techniques_Flag", "NO"},
        {0, "Image_Boxes_Sequence/Item[1]/Image_Box_Layout_Type", "TILED"},
        {0, "Image_Boxes_Sequence/Item[1]/Image_Box_Number", "1"},
        {0, "Image_Boxes_Sequence/Item[2]/Image_Box_Number", "2"},
        {0, "Image_Boxes_Sequence/Item[2]/Combine_Index", "1"},
        // Screen 0 is (0, 0, 50, 100): 33 % of 50 is 16.5 and 35 % 17.5, halves up to 17 and 18.
        {0, "Image_Boxes_Sequence/Item[1]/Display_Environment_Spatial_Position", "(0.00,1.00),(0.17,0.00)"},
        {0, "Image_Boxes_Sequence/Item[2]/Display_Environment_Spatial_Position", "(0.18,1.00),(0.25,0.00)"},
        {0, "Image_Boxes_Sequence/Item[1]/FUName", "2D"},
        {1, "Combine_Count", "1"},
        {1, "Image_Set_Number", "2"},
        {1, "Display_Set_PresetLayout", "ONE"},
        {1, "count(Image_Boxes_Sequence/Item)", "1"},
        {1, "Image_Boxes_Sequence/Item[1]/Display_Environment_Spatial_Position", "(0.25,1.00),(0.50,0.50)"},
        {2, "Image_Set_Number", "3"},
        {2, "Combine_Count", "1"},
        {2, "Image_Boxes_Sequence/Item[1]/Display_Environment_Spatial_Position", "(0.50,1.00),(0.75,0.00)"},
        {3, "Image_Set_Number", "3"},
        {3, "count(Image_Boxes_Sequence/Item)", "1"},
        {3, "Image_Boxes_Sequence/Item[1]/Display_Environment_Spatial_Position", "(0.75,1.00),(1.00,0.00)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Set(document, c.set, c.field), c.value) << c.set << " " << c.field;
}

// A monitor that holds the study list is saved as one full-size box, whatever image sets are laid
// out on it.
TEST_F(SaveLayoutToHPTest, TheStudyListsMonitorIsOneWhole2DBox)
{
    Screens({RECT{0, 0, 1000, 1000}, RECT{1000, 0, 2000, 1000}}, {32, 32});
    CWnd list;
    // The list must be a child of the second frame, as its window is what marks that monitor as
    // the list's. Unlike the hidden frame in the earlier test, this frame stays visible.
    list.CreateEx(0, AfxRegisterWndClass(0), L"List", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, frames[1], 0);
    desktop.worklist = list.GetSafeHwnd();
    ImageSet(0, {{0.0, 1.0, 0.0, 1.0}}, L"ONE");
    // Two half-width image sets on the list's monitor. Saved as they are they would make three
    // sets with the one on monitor 0, but two are expected.
    ImageSet(1, {{0.0, 0.5, 0.0, 1.0}}, L"LEFT");
    ImageSet(1, {{0.5, 1.0, 0.0, 1.0}}, L"RIGHT");
    std::unique_ptr<CVHP> protocol = NewProtocol();
    layout->Protocols().SaveHPScreenDefinition(protocol->GetEnvironmentModule(), protocol.get());
    layout->Protocols().SaveHPDisplaySets(protocol->GetDisplayModule(), protocol.get());
    IXMLDOMDocumentPtr document = Written(*protocol);
    EXPECT_EQ(XPath(document, "count(//Display_Sets_Sequence/Item)"), "2") << "one set for both list cells";
    EXPECT_EQ(Set(document, 1, "Display_Set_PresetLayout"), "1 X 1");
    EXPECT_EQ(Set(document, 1, "count(Image_Boxes_Sequence/Item)"), "1");
    EXPECT_EQ(Set(document, 1, "Image_Boxes_Sequence/Item/FUName"), "2D");
    EXPECT_EQ(Set(document, 1, "Image_Boxes_Sequence/Item/Display_Environment_Spatial_Position"),
              "(0.50,1.00),(1.00,0.00)");
    EXPECT_EQ(Set(document, 1, "Image_Set_Number"), "2");
    // The desktop forgets the handle before the window is destroyed, so it never holds the handle
    // of a window that is gone.
    desktop.worklist = nullptr;
    list.DestroyWindow();
}

// Saves twice with the same protocol. The first try, with no study open, must return 0 and change
// nothing; the second must fill every part.
TEST_F(SaveLayoutToHPTest, SavingNeedsAnOpenStudyAndKeepsWhatEachUnitShows)
{
    Screens({RECT{0, 0, 1000, 1000}}, {32});
    VirtualMonitorFake* first = ImageSet(0, {{0.0, 0.5, 0.0, 1.0}}, L"A");
    VirtualMonitorFake* second = ImageSet(0, {{0.5, 1.0, 0.0, 1.0}}, L"B");
    PropertyUnit unit(L"<FU_Property cells=\"2 X 2\"/>");
    // Only the first virtual monitor has a unit, so one save shows both outcomes for the property
    // text.
    first->unit2D = &unit;
    HPSaveChoices choices;
    choices.HPName = L"CT-1-saved";
    choices.Modality = L"CT";
    choices.ImageSets.resize(2);
    choices.ImageSets[0].CombineSeries = 1;
    std::unique_ptr<CVHP> protocol = NewProtocol();
    // Taken before the refused save, so that the check does not depend on how many sets the
    // default protocol has.
    const int setsBefore = static_cast<int>(protocol->GetDisplayModule()->GetDisplaySets().size());
    EXPECT_EQ(layout->SaveLayoutToHP(protocol.get(), &choices), 0) << "no study is open";
    EXPECT_EQ(static_cast<int>(protocol->GetDisplayModule()->GetDisplaySets().size()), setsBefore);
    EXPECT_EQ(protocol->GetDefinitionModule()->GetName(), CString(L"Default HP"));

    CVDataStudyInfo* study = Open(L"1.5");
    first->SetImageSetKeys(study->GetStudyUID(), study->GetStudyUID(), L"", L"");
    // The keys tell which study is shown, and the data unit makes the monitor count as showing
    // data. The second monitor gets neither.
    first->dataUnit = &shownData;
    EXPECT_EQ(layout->SaveLayoutToHP(protocol.get(), &choices), 1);
    _WINDOWPANE_INFO record;
    // Pane records are read by the index ImageSet gave them: 0 is the pane of the first virtual
    // monitor, 1 that of the second.
    int key = 0;
    Param().GetParam(CVParamLayout::kPaneRecord, 0, &record, &key);
    EXPECT_EQ(record.FUProperty, CString(L"<FU_Property cells=\"2 X 2\"/>")) << "the unit's text is kept";
    key = 1;
    Param().GetParam(CVParamLayout::kPaneRecord, 0, &record, &key);
    EXPECT_EQ(record.FUProperty, CString(L"<FU_Property kept=\"1\"/>")) << "no unit: the stored text stays";
    (void)second;
    IXMLDOMDocumentPtr document = Written(*protocol);
    EXPECT_EQ(protocol->GetDefinitionModule()->GetName(), CString(L"CT-1-saved"));
    EXPECT_EQ(protocol->GetDefinitionModule()->GetImageSetCount(), 1) << "only a virtual monitor showing data";
    // The text has two parts split by one backslash, doubled in the literal. The first is the
    // place of the study, 0 for the current one; the second is the number of related exams.
    CString prior;
    int set = 0;
    protocol->GetDefinitionValue(1012, &set, &prior);
    EXPECT_EQ(prior, CString(L"0\\0")) << "the current study, no related exams";
    // This is the CombineSeries chosen for the first image set, carried through to the protocol.
    int combine = 0;
    protocol->GetDefinitionValue(1023, &set, &combine);
    EXPECT_EQ(combine, 1);
    int level = 0;
    protocol->GetDefinitionValue(1007, &level, nullptr);
    EXPECT_EQ(level, 3);
    // The empty virtual monitor still gets its display set, so there are two sets for one image
    // set.
    EXPECT_EQ(XPath(document, "count(//Display_Sets_Sequence/Item)"), "2");
    EXPECT_EQ(Screen(document, 0, "Number_Of_Vertical_Pixels"), "1000");
}

// The image sets' selectors from the records and what each virtual monitor shows: the current
// study, a prior counted among the older exams, a later exam counted from the last, an exam
// without its historic order, the shown series' place and a record copied from no protocol.
TEST_F(SaveLayoutToHPTest, ImageSetsFindTheirStudyAndSeriesAgain)
{
    Screens({RECT{0, 0, 1000, 1000}}, {32});
    CVDataStudyInfo* current = MakeStudy(L"1.9", L"G", {L"CT", L"CT"}, L"20210101");
    data->AddLoadedStudy(current);
    data->RegisterOpenedStudy(L"1.9");
    data->SetCurrentStudyUID(L"1.9");
    const struct {
        const wchar_t* uid;
        const wchar_t* modality;
        const wchar_t* date;
    } exams[] = {{L"1.8", L"CT", L"20200101"}, {L"1.7", L"MR", L"20190101"}, {L"1.6", L"CT", L"20180101"},
                 {L"1.5", L"CT", L"20220101"}};
    // Each exam is made twice as separate objects with one UID: one in the current study's list of
    // related exams, one among the loaded studies.
    for (const auto& exam : exams) {
        current->AddRelatedExam(MakeStudy(exam.uid, L"G", {exam.modality}, exam.date), 0);
        data->AddLoadedStudy(MakeStudy(exam.uid, L"G", {exam.modality}, exam.date));
    }
    // The prior is place, backslash, number of related exams. The 2018 exam is 2: with the
    // modality in use the older CT exams are those of 2020 and 2018, and the MR of 2019 is passed
    // over, though it still counts in the 4. The 2022 exam is -1, counted from the last. Without
    // historic order the place is -100, except that the current study stays 0. The ordinal counts
    // from 1 and is empty without series order. This local array hides the fixture's member of the
    // same name.
    const struct {
        const wchar_t* study;
        const wchar_t* series;
        int historic;
        int seriesOrder;
        const wchar_t* prior;
        const wchar_t* ordinal;
    } shown[] = {
        {L"1.9", L"1.9.1", 0, 1, L"0\\4", L"2"},
        {L"1.6", L"1.6.0", 1, 0, L"2\\4", L""},
        {L"1.5", L"1.5.0", 1, 1, L"-1\\4", L"1"},
        {L"1.8", L"1.8.0", 0, 0, L"-100\\4", L""},
    };
    HPSaveChoices choices;
    for (int n = 0; n < 4; ++n) {
        // Each virtual monitor is 0.2 wide at steps of 0.25, so number 1 runs from 0.25 to 0.45.
        VirtualMonitorFake* vm = ImageSet(0, {{0.25 * n, 0.25 * n + 0.2, 0.0, 1.0}}, L"1 X 1");
        vm->SetImageSetKeys(shown[n].study, shown[n].series, L"", L"");
        vm->dataUnit = &shownData;
        _HPSAVEISINFO record;
        record.Modality = L"CT";
        record.UseModality = 1;
        record.UseHistoricOrder = shown[n].historic;
        record.UseSeriesOrder = shown[n].seriesOrder;
        // Records pair with virtual monitors by position, so each one is added in the same turn as
        // its monitor.
        choices.ImageSets.push_back(record);
    }
    // A fifth virtual monitor showing nothing has no image set.
    ImageSet(0, {{0.9, 1.0, 0.0, 1.0}}, L"1 X 1");
    // Keeps one record for each virtual monitor, the empty one included.
    choices.ImageSets.emplace_back();
    std::unique_ptr<CVHP> protocol = NewProtocol();
    // An assertion, as the selectors read below mean nothing unless the save worked.
    ASSERT_EQ(layout->SaveLayoutToHP(protocol.get(), &choices), 1);
    EXPECT_EQ(protocol->GetDefinitionModule()->GetImageSetCount(), 4);
    for (int n = 0; n < 4; ++n) {
        CString prior, ordinal, modality;
        int index = n;
        protocol->GetDefinitionValue(1012, &index, &prior);
        protocol->GetDefinitionValue(1020, &index, &ordinal);
        protocol->GetDefinitionValue(1010, &index, &modality);
        EXPECT_EQ(prior, CString(shown[n].prior)) << n;
        EXPECT_EQ(ordinal, CString(shown[n].ordinal)) << n;
        EXPECT_EQ(modality, CString(L"CT")) << n;
    }
    // Display sets follow virtual monitors, not data: five here against four image sets.
    EXPECT_EQ(XPath(Written(*protocol), "count(//Display_Sets_Sequence/Item)"), "5");
}

} // namespace savelayouttohptest
