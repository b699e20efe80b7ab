// The parameter set's commands on several images: changes for the selected or all images and
// their hand-over to linked views, the commands passed to each image, text overlays, the
// magnifier steps, key-image commits, hiding, curve deletion and the field-of-view zoom.
#include "TestHost.h"
#include "StudyFixture.h"

#include "api/render2d/VTICManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVLayoutManager.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VWnd.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/render3d/VDataUnit.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DSyncManager.h"
#include "view2d/V2DView.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace paramsetcommandstest {

// A pane's unit that answers whether it is linked to the others (value 5530).
class LinkedUnit : public CVFunctionUnit {
public:
    explicit LinkedUnit(CVDisplay* display) : CVFunctionUnit(display) {}
    int GetValue(std::uint64_t id, void* value, void* extra) override
    {
        if (id != 5530 || value == nullptr)
            return CVFunctionUnit::GetValue(id, value, extra);
        *static_cast<int*>(value) = linked;
        return 2;
    }
    int linked = 0;
};

// The view's set, made as the function unit makes it.
class CommandedSet : public CV2DParamSet {
public:
    CommandedSet() : CV2DParamSet(0) {}
};

// The records a virtual monitor keeps for the series of a sequence, by kind; every window is
// on monitor 3.
class SequenceLayout : public IVLayoutManager {
public:
    struct Record {
        int mode = 0;
        double first = 0.0;
        double second = 0.0;
    };
    int DoCommand(UINT, void*, void*, void*) override { return 0; }
    int GetValue(UINT id, void* p1, void* p2) override
    {
        if (id == 9305 && p1 != nullptr && p2 != nullptr)
            *static_cast<int*>(p1) = 3;
        return 0;
    }
    int GetMonitorSyncInfo(int number, int type, double* value, int* values) override
    {
        const auto found = records.find(type);
        if (number != 3 || found == records.end())
            return 0;
        if (value != nullptr)
            *value = found->second.first;
        if (values != nullptr) {
            values[0] = static_cast<int>(found->second.first);
            values[1] = static_cast<int>(found->second.second);
        }
        return found->second.mode;
    }
    void SetMonitorSyncInfo(int number, int type, int mode, double first, double second) override
    {
        if (number == 3)
            records[type] = Record{mode, first, second};
    }
    std::map<int, Record> records;
};

// "2D" settings answering integer values by id.
class IntSettings : public CVProperties {
public:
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

// An image whose spacing the test sets.
class SpacedImage : public CV2DParam {
public:
    SpacedImage(int index, double spacing) : CV2DParam(index)
    {
        m_width = 4;
        m_height = 3;
        m_spacingX = m_spacingY = spacing;
    }
};

class ParamSetCommands : public ::testing::Test {
protected:
    void Show(int images)
    {
        study = plimsortest::MakeStudy(images);
        unit = std::make_unique<CVDataUnit>(study.get(), CString(L"7.1"), CString(), 1, 1, -1);
        ASSERT_EQ(unit->GetNumOfInstance(), images);
        lookups.SetViewer(corbant::kViewerRelationManager, &host.relations);
        host.relations.SetParamSet(1, &set, 0);
        host.relations.data = unit.get();
        for (int i = 0; i < images; ++i)
            AddImage(set, new CV2DParam(i));
    }
    static void AddImage(CV2DParamSet& owner, CV2DParam* image)
    {
        int valid = 1;
        image->SetParam(CVParamIDGen::GenID(L"2D", 0, 10400, 0), &valid, nullptr);
        owner.AppendImage(image);
    }
    void TearDown() override
    {
        set.RemoveAllComponent();
        host.relations.parameter = nullptr;
        host.relations.data = nullptr;
    }
    int Command(unsigned int id, void* value, void* extra = nullptr, int index = -1)
    {
        bool handled = false;
        return set.SetCommand(CVParamIDGen::GenID(L"2D", 0, id, index), value, extra, handled);
    }
    template <typename T>
    static T ImageValue(CV2DParamSet& owner, int index, unsigned int id)
    {
        T value{};
        owner.GetImage(index)->GetParam(CVParamIDGen::GenID(L"2D", 0, id, index), &value, nullptr);
        return value;
    }
    int SetSwitch(unsigned int id)
    {
        int value = -1;
        set.GetParam(CVParamIDGen::GenID(L"2D", 0, id, -1), &value, nullptr);
        return value;
    }
    CVDataInstanceInfo* Instance(int i) { return unit->GetInstanceInfo(static_cast<unsigned int>(i)); }

    ScopedLookups lookups;
    plimsortest::Host host;
    std::unique_ptr<plimsortest::Study> study;
    std::unique_ptr<CVDataUnit> unit;
    CommandedSet set;
};

} // namespace paramsetcommandstest

using paramsetcommandstest::ParamSetCommands;

TEST_F(ParamSetCommands, AChangeReachesTheChosenImagesAndTheLinkedViews)
{
    Show(4);
    set.GetImage(1)->SetSelected(1);
    set.GetImage(3)->SetSelected(1);
    unsigned int zoomId = 10106;
    double zoom = 2.5;
    ASSERT_EQ(Command(10004, &zoom, &zoomId, 0), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ImageValue<double>(set, i, 10101), i % 2 == 1 ? 2.5 : 0.0) << i;
    // Without the inner id, or for an image the set does not have, nothing is applied.
    EXPECT_EQ(Command(10008, &zoom, nullptr, 0), -1);
    EXPECT_EQ(Command(10008, &zoom, &zoomId, 9), -1);

    // A second view linked to this one takes the change of all images; an unlinked one does not.
    hostfakes::Display display;
    paramsetcommandstest::LinkedUnit here(&display);
    paramsetcommandstest::LinkedUnit there(&display);
    paramsetcommandstest::CommandedSet other;
    AddImage(other, new CV2DParam(0));
    set.SetParentFU(&here);
    other.SetParentFU(&there);
    CV2DSyncManager::Instance().AddParamSet(1, &set);
    CV2DSyncManager::Instance().AddParamSet(2, &other);
    struct Case {
        int hereLinked, thereLinked;
        double zoom;
        double otherSees;
    };
    const Case cases[] = {{1, 1, 3.0, 3.0}, {1, 0, 4.0, 3.0}, {0, 1, 5.0, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        here.linked = c.hereLinked;
        there.linked = c.thereLinked;
        zoom = c.zoom;
        ASSERT_EQ(Command(10008, &zoom, &zoomId, 2), 2);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ImageValue<double>(set, i, 10101), c.zoom) << i;
        EXPECT_EQ(ImageValue<double>(other, 0, 10101), c.otherSees);
    }
    // From another view: a pane that is not linked takes nothing and answers 0.
    here.linked = 0;
    zoom = 6.0;
    EXPECT_EQ(Command(10023, &zoom, &zoomId, 0), 0);
    EXPECT_EQ(ImageValue<double>(set, 0, 10101), 5.0);
    here.linked = 1;
    EXPECT_EQ(Command(10023, &zoom, &zoomId, 0), 2);
    EXPECT_EQ(ImageValue<double>(set, 0, 10101), 6.0);
    CV2DSyncManager::Instance().RemoveParamSet(&set);
    CV2DSyncManager::Instance().RemoveParamSet(&other);
    set.SetParentFU(nullptr);
    other.SetParentFU(nullptr);
    other.RemoveAllComponent();
}

TEST_F(ParamSetCommands, ImageCommandsGoToTheSelectedImagesOrToAll)
{
    Show(3);
    set.GetImage(2)->SetSelected(1);
    int present = 1;
    EXPECT_EQ(Command(10451, &present), 2);
    EXPECT_EQ(ImageValue<int>(set, 0, 10451), 0);
    EXPECT_EQ(ImageValue<int>(set, 2, 10451), 1);

    // Hiding the selected images marks only theirs; hiding all marks every one.
    int hide = 1;
    EXPECT_EQ(Command(31105, &hide), 2);
    EXPECT_EQ(ImageValue<int>(set, 2, 10495), 1);
    EXPECT_EQ(ImageValue<int>(set, 0, 10495), 0);
    EXPECT_EQ(Instance(2)->GetOldHide(), 1);
    EXPECT_EQ(Instance(0)->GetOldHide(), 0);
    EXPECT_EQ(Instance(2)->GetParentSeries()->IsPSUpdated(), 1);
    EXPECT_EQ(Command(31104, &hide), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ImageValue<int>(set, i, 10495), 1) << i;
        EXPECT_EQ(Instance(i)->GetOldHide(), 1) << i;
    }
    hide = 0;
    EXPECT_EQ(Command(31104, &hide), 2);
    EXPECT_EQ(ImageValue<int>(set, 1, 10495), 0);

    // The elapsed time of an image: an image the set does not have answers -1.
    EXPECT_EQ(Command(10414, nullptr, nullptr, 1), 2);
    EXPECT_EQ(Command(10414, nullptr, nullptr, 7), -1);
}

TEST_F(ParamSetCommands, WithoutADataUnitHidingFails)
{
    int hide = 1;
    EXPECT_EQ(Command(31104, &hide), -1);
    EXPECT_EQ(Command(31105, &hide), -1);
    EXPECT_EQ(Command(31041, &hide), 0);
}

TEST_F(ParamSetCommands, DeletingTheSeriesAnnotationsDropsItsCurves)
{
    Show(2);
    CVTICManager curves;
    host.objects[5030] = &curves;
    const CString seriesKey = Instance(0)->GetParentSeries()->GetSeriesKey();
    for (const wchar_t* other : {L"elsewhere", L""}) {
        auto entry = std::make_unique<_TIME_INTENSITY_CURVE>();
        entry->seriesKey = *other != 0 ? CString(other) : seriesKey;
        entry->instanceKey = other;
        curves.AddTICInfo(std::move(entry), 1);
    }
    ASSERT_EQ(curves.GetTICArrayforSeriesKey(seriesKey).size(), 1u);
    bool handled = false;
    int flag = 1;
    // With a flag the command also goes on to the image named by the id.
    set.SetCommand(CVParamIDGen::GenID(L"2D", 0, 11120, 0), &flag, nullptr, handled);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(curves.GetTICArrayforSeriesKey(seriesKey).empty());
    EXPECT_EQ(curves.GetTICArrayforSeriesKey(L"elsewhere").size(), 1u);
    flag = 0;
    EXPECT_EQ(set.SetCommand(CVParamIDGen::GenID(L"2D", 0, 11120, 0), &flag, nullptr, handled), 2);
    EXPECT_TRUE(handled);
}

TEST_F(ParamSetCommands, KeyImageCommitsFollowTheirTable)
{
    struct Case {
        int before;
        int commit;
        int after;
    };
    const Case cases[] = {{0, 1, 0}, {1, 1, 4}, {5, 1, 4}, {4, 1, 4}, {3, 1, 3},
                          {0, 0, 0}, {1, 0, 0}, {5, 0, 4}, {4, 0, 4}, {3, 0, 3}};
    Show(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " commit " << c.commit);
        Instance(0)->Identity().SetKOState(c.before);
        int commit = c.commit;
        EXPECT_EQ(Command(31041, &commit), 2);
        EXPECT_EQ(Instance(0)->GetKOState(), c.after);
    }
}

TEST_F(ParamSetCommands, TextOverlaysHideAndComeBackFromTheSettings)
{
    paramsetcommandstest::IntSettings settings;
    settings.values = {{10105, 1}, {10104, 0}, {10102, 1}, {10101, 0}, {10100, 1}, {10103, 0}};
    host.properties.AddProperties(L"2D", &settings);
    const unsigned int texts[] = {31078, 31079, 31081, 31082, 31083};
    // Only the overlay switch on: the five text switches come back from the settings.
    for (unsigned int id : texts) {
        int off = 0;
        set.SetParam(CVParamIDGen::GenID(L"2D", 0, id, -1), &off, nullptr);
    }
    EXPECT_EQ(Command(10118, nullptr), 2);
    int restored = 0;
    for (unsigned int id : texts)
        restored += SetSwitch(id);
    EXPECT_EQ(restored, 3);
    // Any of them on: all five go off, the overlay switch stays.
    const int overlay = SetSwitch(31080);
    EXPECT_EQ(Command(10118, nullptr), 2);
    for (unsigned int id : texts)
        EXPECT_EQ(SetSwitch(id), 0) << id;
    EXPECT_EQ(SetSwitch(31080), overlay);
    host.properties.RemoveProperties(&settings);
    // Without settings the five come back on.
    EXPECT_EQ(Command(10118, nullptr), 2);
    for (unsigned int id : texts)
        EXPECT_EQ(SetSwitch(id), 1) << id;
}

TEST_F(ParamSetCommands, TheMagnifierNeverGetsSmallerThanFiftyUnits)
{
    Show(1);
    struct Step {
        int step;
        int offset;
    };
    // With glass_size 200: -150 reaches 50 units; any further step down is refused.
    const Step steps[] = {{-100, -100}, {-50, -150}, {-1, -150}, {-60, -150}, {20, -130}};
    for (const Step& s : steps) {
        int step = s.step;
        EXPECT_EQ(Command(10605, &step), 2);
        EXPECT_EQ(SetSwitch(10605), s.offset) << s.step;
    }
}

TEST_F(ParamSetCommands, TheZoomFollowsTheFieldOfView)
{
    Show(3);
    set.RemoveAllComponent();
    // Fields of view 5, 10 and 2.5 (images of 4 x 3 pixels).
    const double spacings[] = {1.0, 2.0, 0.5};
    for (int i = 0; i < 3; ++i)
        AddImage(set, new paramsetcommandstest::SpacedImage(i, spacings[i]));
    set.ZoomByFieldOfView(5.0, 1.5);
    EXPECT_DOUBLE_EQ(ImageValue<double>(set, 0, 10101), 0.0); // the reference itself is kept
    EXPECT_DOUBLE_EQ(ImageValue<double>(set, 1, 10101), 3.0);
    EXPECT_DOUBLE_EQ(ImageValue<double>(set, 2, 10101), 0.75);
    double fov = 0.0;
    double zoom = 0.0;
    set.FindSmallestFieldOfView(100.0, fov, zoom);
    EXPECT_DOUBLE_EQ(fov, 2.5);
    EXPECT_DOUBLE_EQ(zoom, 0.75);
    set.FindSmallestFieldOfView(1.0, fov, zoom);
    EXPECT_DOUBLE_EQ(fov, 1.0);
    EXPECT_DOUBLE_EQ(zoom, -1.0);
    // No shared sequence record is kept outside sequence mode.
    EXPECT_EQ(set.GetSequenceSharedValue(1, &zoom, nullptr), 0);
}

TEST_F(ParamSetCommands, OpenViewsTakeTheScaleOfTheSmallestFieldOfView)
{
    Show(1);
    set.RemoveAllComponent();
    // Fields of view 5 here and 2.5 in the other view.
    AddImage(set, new paramsetcommandstest::SpacedImage(0, 1.0));
    paramsetcommandstest::CommandedSet other;
    AddImage(other, new paramsetcommandstest::SpacedImage(0, 0.5));
    double zoom = 0.8;
    other.GetImage(0)->SetParam(CVParamIDGen::GenID(L"2D", 0, 10106, 0), &zoom, nullptr);
    CV2DSyncManager& sync = CV2DSyncManager::Instance();
    sync.AddParamSet(1, &set);
    sync.AddParamSet(2, &other);
    EXPECT_EQ(sync.FitToCommonScale(), 1);
    EXPECT_DOUBLE_EQ(ImageValue<double>(set, 0, 10101), 1.6) << "twice the field of view, twice the zoom";
    EXPECT_DOUBLE_EQ(ImageValue<double>(other, 0, 10101), 0.8);
    EXPECT_EQ(sync.HasSyncedPair(), 0) << "no function unit links them";
    std::vector<int> keys;
    EXPECT_EQ(sync.GetSyncedKeys(keys), 1);
    EXPECT_TRUE(keys.empty());
    sync.RemoveParamSet(&set);
    sync.RemoveParamSet(&other);
    other.RemoveAllComponent();
    // With no field of view known nothing is rescaled.
    EXPECT_EQ(sync.FitToCommonScale(), 0);
}

TEST_F(ParamSetCommands, ASequencesSharedPanAndZoomReachANewImage)
{
    Show(2);
    paramsetcommandstest::SequenceLayout layout;
    layout.records[0] = {1, 7.0, -3.0};
    layout.records[1] = {1, 2.0, 0.0};
    layout.records[2] = {0, 40.0, 400.0};
    host.objects[corbant::kViewerLayoutManager] = &layout;
    hostfakes::Display display;
    paramsetcommandstest::LinkedUnit pane(&display);
    CV2DView view(0);
    pane.AddView(&view);
    set.SetParentFU(&pane);
    CVWnd window;
    host.relations.paneWindow = &window;

    // Outside sequence mode no record is kept.
    set.FetchSequenceSharedValues();
    int x = 0;
    int y = 0;
    EXPECT_EQ(set.GetSequenceSharedValue(0, &x, &y), 0);
    int on = 1;
    set.SetParam(CVParamIDGen::GenID(L"2D", 0, 5532, -1), &on, nullptr);
    set.FetchSequenceSharedValues();
    EXPECT_EQ(set.GetSequenceSharedValue(0, &x, &y), 1);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, -3);
    double zoom = 0.0;
    EXPECT_EQ(set.GetSequenceSharedValue(1, &zoom, nullptr), 1);
    EXPECT_DOUBLE_EQ(zoom, 2.0);
    EXPECT_EQ(set.GetSequenceSharedValue(2, &x, &y), 0);

    // A new image takes the records that are set.
    ASSERT_EQ(set.GetImage(1)->Reset(6, 0), 2);
    EXPECT_DOUBLE_EQ(ImageValue<double>(set, 1, 10101), 2.0);
    int pan[2] = {0, 0};
    set.GetImage(1)->GetParam(CVParamIDGen::GenID(L"2D", 0, 10102, 1), pan, nullptr);
    EXPECT_EQ(pan[0], 7);
    EXPECT_EQ(pan[1], -3);

    set.SetParentFU(nullptr);
    host.relations.paneWindow = nullptr;
    host.objects.erase(corbant::kViewerLayoutManager);
}
