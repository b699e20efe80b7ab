// Presentation states made by dcmpsmk for an image of the data unit and edited with dcmodify:
// a new image applies the last one when auto-apply is on, and shows the rotation, flip, zoom
// and window that dcmdump reads from it; the stored state comes back under each reset
// option; the display state written into the records reads back unchanged.
#include "TestHost.h"
#include "StudyFixture.h"

#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/tests/DcmTestSession.h"
#include "api/framework/tests/NumpyOracle.h"
#include "api/host/IXSettingManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "Ambrel/DcmObject.h"
#include "base/VirtualMemory.h"
#include "testkit/TestKit.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace presentationstatetest {

namespace fs = std::filesystem;

// "2D" settings with the four reset options.
class ResetOptions : public CVProperties {
public:
    // Callers must pass storage for an int, since the value is written through an untyped pointer.
    // An id missing from the map, or a null destination, gives 0 and leaves the destination
    // untouched; a stored value gives 2.
    int GetProperty(UINT id, void* out, void* in) override
    {
        const auto found = values.find(id);
        if (found == values.end() || out == nullptr)
            return 0;
        *static_cast<int*>(out) = found->second;
        return 2;
    }
    std::map<UINT, int> values;
};

// Values that AddState writes into one presentation state file. A null magnification leaves the
// displayed area item unedited.
struct StateEdit {
    int rotation;
    bool flip;
    int centre;
    int width;
    const char* magnification;
};

// What dcmdump reads from a presentation state and what the view shows for it.
struct Expected {
    int rotation = 0;
    int mirror = 0;
    // 0.0 stands for "the file gives no magnification", and ExpectShown then skips the zoom check.
    double zoom = 0.0;
    int centre = 0;
    int width = 0;
};

// Fixture around one study with one single-frame CT image, shown through one parameter set that
// holds one image. Each test adds states, shows the image and compares the parameters with what
// the files say.
class PresentationStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Started());
        dir = fs::path(PELIDOR_TEST_TMP) / "pset_states";
        // File names are numbered from 1 again in every test, so leftovers of an earlier run must
        // go first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        image = dir / "image.dcm";
        // Three rows of four 16-bit samples, 0x0000 to 0x0b00 in steps of 0x0100, with a window of
        // centre 40 and width 400. AddState hands this file to dcmpsmk, and ShowNewImage rebuilds
        // the same samples in memory.
        ASSERT_TRUE(testkit::MakeDicom(
            image, {"(0002,0002) UI =CTImageStorage", "(0002,0003) UI [7.1.0]", "(0002,0010) UI =LittleEndianExplicit",
                    "(0008,0016) UI =CTImageStorage", "(0008,0018) UI [7.1.0]", "(0008,0060) CS [CT]",
                    "(0010,0010) PN [Probe]", "(0010,0020) LO [P7]", "(0020,000d) UI [7]", "(0020,000e) UI [7.1]",
                    "(0020,0013) IS [1]", "(0028,0002) US 1", "(0028,0004) CS [MONOCHROME2]", "(0028,0010) US 3",
                    "(0028,0011) US 4", "(0028,0030) DS [1\\1]", "(0028,0100) US 16", "(0028,0101) US 12",
                    "(0028,0102) US 11", "(0028,0103) US 0", "(0028,1050) DS [40]", "(0028,1051) DS [400]",
                    "(7fe0,0010) OW 0000\\0100\\0200\\0300\\0400\\0500\\0600\\0700\\0800\\0900\\0a00\\0b00"}));
        // Registered before the parameter set is built; the assertion on auto-apply further down
        // confirms that the setting is on.
        host.objects[corbant::kGlobalSettingManager] = &settings;
        study = plimsortest::MakeStudy(1);
        unit = std::make_unique<CVDataUnit>(study.get(), CString(L"7.1"), CString(), 1, 1, -1);
        ASSERT_EQ(unit->GetNumOfInstance(), 1);
        session.Lookups().SetViewer(corbant::kViewerRelationManager, &host.relations);
        session.Lookups().SetViewer(corbant::kViewerMemoryManager, &frameUses);
        set = std::make_unique<CV2DParamSet>(0);
        ASSERT_EQ(set->IsPresentationStateAutoApply(), 1);
        host.relations.SetParamSet(1, set.get(), 0);
        host.relations.data = unit.get();
        // The fixture keeps a plain pointer and never deletes the image itself; it is reached
        // again through the set, which TearDown empties.
        image0 = new CV2DParam(0);
        set->AppendImage(image0);
        // The view marks an image valid once it has one to show.
        int valid = 1;
        image0->SetParam(CVParamIDGen::GenID(L"2D", 0, 10400, 0), &valid, nullptr);
    }
    // Runs even when SetUp stopped at a failed assertion, so the set may still be null. The host
    // is declared before the set and the unit and therefore outlives them; its pointers are
    // cleared here so that they don't dangle.
    void TearDown() override
    {
        if (set)
            set->RemoveAllComponent();
        host.relations.parameter = nullptr;
        host.relations.data = nullptr;
    }

    // A state made by dcmpsmk with the image's window, edited, linked to the image; what
    // dcmdump reads from it.
    Expected AddState(const StateEdit& edit)
    {
        // The first state becomes state1.dcm, the second state2.dcm, matching the one-based
        // numbers that the tests see as the active index.
        const fs::path state = dir / ("state" + std::to_string(states.size() + 1) + ".dcm");
        // Checks here are EXPECT and not ASSERT, because a fatal googletest assertion can only be
        // used in a function returning void.
        EXPECT_EQ(testkit::RunTool("dcmpsmk +Vw " + testkit::Quote(image) + " " + testkit::Quote(state)), 0);
        std::ostringstream modify;
        // The edits replace values in the file just made, without a backup copy (-nb). The window
        // goes into the first item of the (0028,3110) sequence, not to the top level of the data
        // set.
        modify << "dcmodify -nb -i '(0070,0042)=" << edit.rotation << "' -i '(0070,0041)=" << (edit.flip ? "Y" : "N")
               << "' -i '(0028,3110)[0].(0028,1050)=" << edit.centre << "' -i '(0028,3110)[0].(0028,1051)="
               << edit.width << "'";
        if (edit.magnification != nullptr)
            modify << " -i '(0070,005a)[0].(0070,0100)=MAGNIFY' -i '(0070,005a)[0].(0070,0103)="
                   << edit.magnification << "'";
        modify << ' ' << testkit::Quote(state);
        EXPECT_EQ(testkit::RunTool(modify.str()), 0);
        auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
        auto object = std::make_unique<CDcmObject>();
        EXPECT_EQ(object->Open(CString(state.wstring().c_str())), DCM_SUCCESS);
        EXPECT_EQ(object->ReadFile(*app), DCM_SUCCESS);
        study->AddPresentationState(object.get());
        // The study has linked the state to the image it references: a second link is refused.
        EXPECT_EQ(Instance()->ViewState().PutGSPSLink(static_cast<int>(states.size()), -1), 0);
        // Pushed last: until here states.size() is the zero-based number of the new state, 0 for
        // the first, which the link check above relies on. The vector takes ownership, while the
        // study was given only the plain pointer.
        states.push_back(std::move(object));

        Expected read;
        // std::stoi throws on an empty text, so the rotation must be present in the file; the edit
        // above has written it.
        const int rotation = std::stoi(testkit::DcmdumpAnyValue(state, "0070,0042"));
        const bool flip = testkit::DcmdumpValue(state, "0070,0041") == "Y";
        // The file's rotation and flip are turned into the pair the view should report by an
        // independent script. It gets one line, such as "270 1" for the third state of the first
        // test, and answers with two numbers.
        const std::vector<double> shown =
            RunNumpyOracle("presentation_turn.py", std::to_string(rotation) + (flip ? " 1\n" : " 0\n"));
        EXPECT_EQ(shown.size(), 2u);
        // The size check above doesn't end the function, so the elements are read only when both
        // are there.
        if (shown.size() == 2) {
            read.rotation = static_cast<int>(shown[0]);
            read.mirror = static_cast<int>(shown[1]);
        }
        const std::string magnification = testkit::DcmdumpAnyValue(state, "0070,0103");
        read.zoom = magnification.empty() ? 0.0 : std::stod(magnification);
        read.centre = std::stoi(testkit::DcmdumpValue(state, "0028,1050"));
        read.width = std::stoi(testkit::DcmdumpValue(state, "0028,1051"));
        return read;
    }

    // A new image: its reset, then its decoded pixels as the loader hands them over, which
    // prepare its window.
    void ShowNewImage()
    {
        // The reset comes before the pixels, since handing over the pixels is what prepares the
        // window.
        ASSERT_EQ(image0->Reset(6, 0), 2);
        // Held by the fixture because the parameter gets only a plain pointer; the image must stay
        // alive after this method returns. Another call replaces it.
        pixels = std::make_unique<CLImage>();
        auto data = std::make_unique<CLData>();
        // 24 bytes: 4 columns by 3 rows by 2 bytes per sample.
        data->m_pPixels = static_cast<BYTE*>(VirtualAlloc(nullptr, 24, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        ASSERT_NE(data->m_pPixels, nullptr);
        // Samples run 0, 256, 512 up to 2816, the same as in image.dcm.
        for (int i = 0; i < 12; ++i) {
            const std::uint16_t sample = static_cast<std::uint16_t>(256 * i);
            std::memcpy(data->m_pPixels + 2 * i, &sample, 2);
        }
        data->m_nPixelLength = 24;
        data->m_nColumns = 4;
        data->m_nRows = 3;
        data->m_nState = 6;
        // The frame is moved away here, so all its fields have to be filled in before this line.
        pixels->AddFrameData(std::move(data), 0);
        int key[2] = {Instance()->GetInstanceIndex(), 0};
        ASSERT_EQ(image0->SetParam(CVParamIDGen::GenID(L"2D", 0, 10412, 0), pixels.get(), key), 2);
    }
    CVDataInstanceInfo* Instance() { return unit->GetInstanceInfo(0u); }
    CVDataFrameInfo* Frame() { return unit->GetFrameInfo(0u); }
    // T must be the type that the parameter id writes, as only an untyped address is passed. The
    // return code is ignored; a parameter that writes nothing reads as zero.
    template <typename T>
    T Get(unsigned int id)
    {
        T value{};
        image0->GetParam(CVParamIDGen::GenID(L"2D", 0, id, 0), &value, nullptr);
        return value;
    }
    // Reads the same five values that AddState takes from a file, so the two results can be
    // compared field by field.
    Expected Shown()
    {
        Expected shown;
        shown.rotation = Get<int>(10421);
        shown.mirror = Get<int>(10420);
        shown.zoom = Get<double>(10101);
        shown.centre = Get<int>(10702);
        shown.width = Get<int>(10701);
        return shown;
    }
    void ExpectShown(const Expected& expected)
    {
        const Expected shown = Shown();
        EXPECT_EQ(shown.rotation, expected.rotation);
        EXPECT_EQ(shown.mirror, expected.mirror);
        if (expected.zoom != 0.0) {
            EXPECT_DOUBLE_EQ(shown.zoom, expected.zoom);
        }
        EXPECT_EQ(shown.centre, expected.centre);
        EXPECT_EQ(shown.width, expected.width);
    }

    DcmTestSession session{L"PSET_STATES"};
    plimsortest::Host host;
    // The viewer configuration with "Auto_GSPS_apply" on.
    plimsortest::XmlSettings settings{
        L"<viewer_config><General><GUI_Option><Auto_GSPS_apply>1</Auto_GSPS_apply></GUI_Option></General></viewer_config>"};
    // Before the study: its image stores give their frames back to it as they go.
    plimsortest::FrameUses frameUses;
    fs::path dir;
    fs::path image;
    // Declared ahead of the study, which holds plain pointers to these objects: members are
    // destroyed in reverse order, so the study goes first.
    std::vector<std::unique_ptr<CDcmObject>> states;
    std::unique_ptr<plimsortest::Study> study;
    // Built on the study's plain pointer, hence declared after it and destroyed before it.
    std::unique_ptr<CVDataUnit> unit;
    std::unique_ptr<CV2DParamSet> set;
    CV2DParam* image0 = nullptr;
    std::unique_ptr<CLImage> pixels;
};

} // namespace presentationstatetest

using presentationstatetest::PresentationStates;

TEST_F(PresentationStates, ANewImageAppliesTheLastStateAsDcmdumpReadsIt)
{
    // The three states differ in window and zoom, so applying the wrong one can't pass for the
    // last.
    AddState({90, false, 100, 1000, nullptr});
    AddState({180, true, 300, 600, "1.5"});
    const presentationstatetest::Expected last = AddState({270, true, 55, 220, "2.5"});
    ASSERT_EQ(Get<int>(31001), 3);
    ShowNewImage();
    EXPECT_EQ(Get<int>(31001), 3);
    EXPECT_EQ(Instance()->ViewState().GetActiveGSPSIndex(), 3u);
    ExpectShown(last);
    // The set's own command chooses a state by number for one image.
    int number = 2;
    int index = 0;
    // Starts false, so the true expected below can only come from the call. Zoom 1.5 then
    // identifies the second state.
    bool handled = false;
    ASSERT_EQ(set->SetCommand(CVParamIDGen::GenID(L"2D", 0, 31002, -1), &number, &index, handled), 2);
    EXPECT_TRUE(handled);
    EXPECT_EQ(Instance()->ViewState().GetActiveGSPSIndex(), 2u);
    EXPECT_DOUBLE_EQ(Get<double>(10101), 1.5);
}

TEST_F(PresentationStates, TheStoredStateComesBackUnderEachResetOption)
{
    // Shown before any state exists, so these are the image's own values, the ones a reset should
    // bring back.
    ShowNewImage();
    const presentationstatetest::Expected original = Shown();
    const presentationstatetest::Expected applied = AddState({90, true, 123, 456, "3"});
    // Each flag is the value of one reset option; the name labels failures of that round.
    struct Case {
        const char* name;
        int windowing, turns, annotations, filter;
    };
    const Case cases[] = {
        {"windowing alone", 1, 0, 0, 0}, {"turns alone", 0, 1, 0, 0}, {"annotations alone", 0, 0, 1, 0},
        {"filter alone", 0, 0, 0, 1},    {"all", 1, 1, 1, 1},         {"none", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presentationstatetest::ResetOptions options;
        options.values = {{10300, c.windowing}, {10301, c.turns}, {10302, c.annotations}, {10303, c.filter}};
        host.properties.AddProperties(L"2D", &options);
        ShowNewImage();
        // Each round must start from the applied state; otherwise values left by the previous
        // reset could satisfy the checks.
        ExpectShown(applied);
        // Raised beforehand so that the 0 expected after the reset shows that the reset cleared
        // it.
        Instance()->ViewState().SetGSPSflag(1);
        ASSERT_EQ(image0->Reset(6, 2), 2);
        EXPECT_EQ(Instance()->GetGSPSflag(), 0);
        const presentationstatetest::Expected shown = Shown();
        // An option that is on brings back the image's own value, one that is off keeps the
        // state's. With "windowing alone" the centre and width return to the original while
        // rotation and mirror stay as applied; the annotation and filter options affect none of
        // these four.
        EXPECT_EQ(shown.rotation, c.turns != 0 ? original.rotation : applied.rotation);
        EXPECT_EQ(shown.mirror, c.turns != 0 ? original.mirror : applied.mirror);
        EXPECT_EQ(shown.centre, c.windowing != 0 ? original.centre : applied.centre);
        EXPECT_EQ(shown.width, c.windowing != 0 ? original.width : applied.width);
        // The options object lives for one round only, so it is unregistered before it goes out of
        // scope and the next round registers its own.
        host.properties.RemoveProperties(&options);
    }
}

TEST_F(PresentationStates, TheWrittenRecordsReadBackUnchanged)
{
    const presentationstatetest::Expected applied = AddState({270, false, 80, 160, "2"});
    ShowNewImage();
    ExpectShown(applied);
    ASSERT_EQ(set->UpdateAllPSToData(), 2);
    EXPECT_EQ(Instance()->ViewState().GetOldRotate(), applied.rotation);
    EXPECT_EQ(Instance()->ViewState().GetOldFlip(), applied.mirror);
    // Nothing changed since: nothing to reload, the state stays as shown.
    EXPECT_EQ(image0->UpdateFromData(), 0);
    ExpectShown(applied);
    // Another view turned the image: the reload follows the records, then has nothing more.
    Instance()->ViewState().SetOldFlip(1, 90);
    // The call above takes the mirror first and the rotation second, as the two reads below show:
    // rotation 90, mirror 1.
    EXPECT_EQ(image0->UpdateFromData(), 2);
    EXPECT_EQ(Get<int>(10421), 90);
    EXPECT_EQ(Get<int>(10420), 1);
    // Writing the image's state back brings records and image into agreement, so the next reload
    // returns 0.
    EXPECT_EQ(image0->UpdatePSToData(), 2);
    EXPECT_EQ(image0->UpdateFromData(), 0);
}

TEST_F(PresentationStates, EachChangeIsWrittenBackAsItIsMade)
{
    // The first write and the reload returning 0 set a baseline: image and records agree before
    // any change is made.
    ShowNewImage();
    ASSERT_EQ(image0->UpdatePSToData(), 2);
    ASSERT_EQ(image0->UpdateFromData(), 0);
    // A window step, an inversion and a shutter switched off each reach the records at once,
    // so that a reload from the records finds nothing changed.
    int step = 10;
    image0->SetParam(CVParamIDGen::GenID(L"2D", 0, 10702, 0), &step, nullptr);
    // Compared with what the view reports and not with a fixed number, since the parameter was
    // given a step of 10, not a new centre.
    EXPECT_EQ(Frame()->GetWindowingCenter(), Get<int>(10702));
    EXPECT_EQ(Frame()->IsWindowingUpdated(), 1);
    EXPECT_EQ(image0->UpdateFromData(), 0);
    int invert = 1;
    image0->SetParam(CVParamIDGen::GenID(L"2D", 0, 10422, 0), &invert, nullptr);
    EXPECT_EQ(Instance()->ViewState().GetOldInverse(), 1);
    EXPECT_EQ(Instance()->ViewState().IsInverseUpdated(), 1);
    EXPECT_EQ(image0->UpdateFromData(), 0);
    // The inversion is set through 10422 but read through 10497, and it must survive the reload
    // just made.
    EXPECT_EQ(Get<int>(10497), 1);
    image0->SetParam(CVParamIDGen::GenID(L"2D", 0, 31093, 0), nullptr, nullptr);
    EXPECT_EQ(Instance()->ViewState().IsAnnotationNShutterUpdated(), 1);
    EXPECT_EQ(image0->UpdateFromData(), 0);
}
