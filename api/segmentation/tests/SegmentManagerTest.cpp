// The segmentation parameter's ids and stored forms, and the operation manager's commands and
// undo owner over a real volume object.
#include "api/dialogs/VDlgHistogram.h"
#include "api/framework/IVObserver.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/render2d/VUIBasicSegmentManager.h"
#include "api/render3d/VBasicSegmentExManager.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/render3d/tests/ObjectVolumeFixture.h"
#include "api/segmentation/VBasicSegment.h"
#include "api/segmentation/VBasicSegmentUndo.h"
#include "api/segmentation/VParamBasicSegment.h"
#include "base/MemFile.h"
#include "testkit/TestKit.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// The default index 3 matches the parameters built with 3 in the tests below. Passing another
// index gives an id that belongs to a different function unit.
std::uint64_t SegId(unsigned int id, int fuIndex = 3) { return CVParamIDGen::GenID(L"BASIC", fuIndex, id); }

// Any kind other than grow or region yields a fence. The template id goes into ownerValue, the
// number by which the parameter later finds, updates and removes the request.
std::unique_ptr<SEG_INFO_CMD> Request(int kind, int tool, int templateId)
{
    std::unique_ptr<SEG_INFO_CMD> r;
    switch (kind) {
    case SEG_KIND_GROW: r = std::make_unique<SEG_INFO_GROW>(); break;
    case SEG_KIND_ROI: r = std::make_unique<SEG_INFO_ROI>(); break;
    default: r = std::make_unique<SEG_INFO_FENCE>(); break;
    }
    r->tool = tool;
    r->ownerValue = templateId;
    return r;
}

// A deep copy the parameter handed out; freed by the test.
struct Handed {
    // This also runs with a null request, when the parameter had nothing to hand out, as in the
    // checks for a missing removed template.
    ~Handed() { CVBasicSegment::RemoveTemplate(request); }
    SEG_INFO_CMD* request = nullptr;
};

// Keeps the ids in the order they were told, so a test can check both how often the parameter
// notified and with which id.
class CountingObserver : public IVObserver {
public:
    int Update(CVSubject*, std::uint64_t id) override { return ids.push_back(id), 0; }
    std::vector<std::uint64_t> ids;
};

} // namespace

TEST(ParamBasicSegment, TemplatesAddUpdateRemoveAndTheLastCopies)
{
    CVParamBasicSegment param(3, 0);
    CountingObserver observer;
    param.Attach(&observer);
    // The test keeps ownership of these three requests, and the seed is added a second time
    // further down after its first entry was removed. The ids 11, 12 and 13 identify them from
    // here on.
    auto seed = Request(SEG_KIND_GROW, SEG_TOOL_SEED, 11);
    auto roi = Request(SEG_KIND_ROI, SEG_TOOL_RECTANGLE, 12);
    auto fence = Request(SEG_KIND_FENCE, SEG_TOOL_FENCE, 13);
    // Setting the template id adds a request just as the two add ids do; the answer 2 means
    // handled, and each of the three notifies the observer once.
    EXPECT_EQ(param.SetParam(SegId(MV_BASIC_SEGMENT_TEMPLATE), seed.get(), nullptr), 2);
    EXPECT_EQ(param.SetParam(SegId(MV_BASIC_SEGMENT_ADD), roi.get(), nullptr), 2);
    EXPECT_EQ(param.SetParam(SegId(MV_BASIC_SEGMENT_ADD_3D), fence.get(), nullptr), 2);
    int count = 0;
    EXPECT_EQ(param.GetParam(SegId(MV_BASIC_SEGMENT_COUNT), &count, nullptr), 2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(observer.ids.size(), 3u);
    EXPECT_EQ(observer.ids[0], SegId(MV_BASIC_SEGMENT_TEMPLATE));

    // Another function unit's id reaches nothing and tells nobody.
    EXPECT_EQ(param.GetParam(SegId(MV_BASIC_SEGMENT_COUNT, 4), &count, nullptr), 0);
    EXPECT_EQ(param.SetParam(SegId(MV_BASIC_SEGMENT_REMOVE_ALL, 4), nullptr, nullptr), 0);
    EXPECT_EQ(observer.ids.size(), 3u);

    {
        Handed last;
        // What a read of the template id returns depends on the index: none gives the latest
        // template, 1 the second in order, and -1 the last one removed.
        param.GetParam(SegId(MV_BASIC_SEGMENT_TEMPLATE), &last.request, nullptr);
        ASSERT_NE(last.request, nullptr);
        EXPECT_EQ(last.request->kind, SEG_KIND_FENCE);
        Handed second;
        int index = 1;
        param.GetParam(SegId(MV_BASIC_SEGMENT_TEMPLATE), &second.request, &index);
        ASSERT_NE(second.request, nullptr);
        EXPECT_EQ(second.request->ownerValue, 12);
        Handed found;
        // Finding goes by ownerValue, not by position: 11 is the seed's id, although the seed is
        // at position 0.
        int id = 11;
        param.GetParam(SegId(MV_BASIC_SEGMENT_FIND), &found.request, &id);
        ASSERT_NE(found.request, nullptr);
        EXPECT_EQ(found.request->tool, SEG_TOOL_SEED);
    }

    // A fence takes no update; a region does, and its old form becomes the last removed.
    auto newFence = Request(SEG_KIND_FENCE, SEG_TOOL_FENCE, 13);
    newFence->reverse = 1;
    int fenceId = 13;
    param.SetParam(SegId(MV_BASIC_SEGMENT_UPDATE), newFence.get(), &fenceId);
    {
        Handed stored;
        param.GetParam(SegId(MV_BASIC_SEGMENT_FIND), &stored.request, &fenceId);
        EXPECT_EQ(stored.request->reverse, 0);
    }
    auto newRoi = Request(SEG_KIND_ROI, SEG_TOOL_RECTANGLE, 12);
    // A new region starts with inside set to 1, so 0 marks the updated form and 1 the old one in
    // the checks below.
    static_cast<SEG_INFO_ROI*>(newRoi.get())->inside = 0;
    int roiId = 12;
    param.SetParam(SegId(MV_BASIC_SEGMENT_UPDATE), newRoi.get(), &roiId);
    {
        Handed stored, removed;
        param.GetParam(SegId(MV_BASIC_SEGMENT_FIND), &stored.request, &roiId);
        EXPECT_EQ(static_cast<SEG_INFO_ROI*>(stored.request)->inside, 0);
        int minus = -1;
        param.GetParam(SegId(MV_BASIC_SEGMENT_TEMPLATE), &removed.request, &minus);
        ASSERT_NE(removed.request, nullptr);
        EXPECT_EQ(static_cast<SEG_INFO_ROI*>(removed.request)->inside, 1);
    }

    // Removing a seed keeps a copy until the next add.
    int seedId = 11;
    // The id to remove is passed as the first argument, while an update takes the new request
    // first and the id second.
    EXPECT_EQ(param.SetParam(SegId(MV_BASIC_SEGMENT_REMOVE), &seedId, nullptr), 2);
    {
        Handed removed;
        int minus = -1;
        param.GetParam(SegId(MV_BASIC_SEGMENT_TEMPLATE), &removed.request, &minus);
        ASSERT_NE(removed.request, nullptr);
        EXPECT_EQ(removed.request->ownerValue, 11);
    }
    param.SetParam(SegId(MV_BASIC_SEGMENT_ADD), seed.get(), nullptr);
    {
        Handed removed;
        int minus = -1;
        param.GetParam(SegId(MV_BASIC_SEGMENT_TEMPLATE), &removed.request, &minus);
        EXPECT_EQ(removed.request, nullptr);
    }
    // Removing a fence keeps none; an unknown id changes nothing but still answers.
    param.SetParam(SegId(MV_BASIC_SEGMENT_DELETE), &fenceId, nullptr);
    int unknown = 99;
    const size_t told = observer.ids.size();
    EXPECT_EQ(param.SetParam(SegId(MV_BASIC_SEGMENT_REMOVE), &unknown, nullptr), 2);
    // The observer is told even when no template matched, so a notification does not prove that
    // the list changed.
    EXPECT_EQ(observer.ids.size(), told + 1);
    param.GetParam(SegId(MV_BASIC_SEGMENT_COUNT), &count, nullptr);
    // Three templates, less the seed, plus the seed again, less the fence: two remain, and the
    // unknown id took none away.
    EXPECT_EQ(count, 2);
    {
        Handed removed;
        int minus = -1;
        param.GetParam(SegId(MV_BASIC_SEGMENT_TEMPLATE), &removed.request, &minus);
        EXPECT_EQ(removed.request, nullptr);
    }
    EXPECT_EQ(param.SetParam(SegId(MV_BASIC_SEGMENT_REMOVE_ALL), nullptr, nullptr), 2);
    param.GetParam(SegId(MV_BASIC_SEGMENT_COUNT), &count, nullptr);
    EXPECT_EQ(count, 0);
    // The observer is declared after the parameter and so is destroyed before it; detaching first
    // leaves the parameter no pointer to a dead object.
    param.Detach(&observer);
}

TEST(ParamBasicSegment, EnableFlagThroughResetsXmlAndPresentationState)
{
    CVParamBasicSegment param(3, 0);
    struct Case {
        int stored;
        int answered;
        const char* xml;
    };
    const std::string folder = std::string(PELIDOR_TEST_TMP) + "/segment_param";
    std::filesystem::create_directories(folder);
    // The stored 2 is the case that separates the forms: it is kept as 2 in the stream, but
    // answered as 0 and written to XML as 0, since only 1 counts as on.
    for (const Case& c : {Case{1, 1, "1"}, Case{2, 0, "0"}, Case{0, 0, "0"}}) {
        int flag = c.stored;
        param.SetParam(SegId(MV_BASIC_SEGMENT_ENABLE), &flag, nullptr);
        // Neither 0 nor 1, so a read that writes nothing cannot pass for a valid answer.
        int answer = -1;
        param.GetParam(SegId(MV_BASIC_SEGMENT_ENABLE), &answer, nullptr);
        EXPECT_EQ(answer, c.answered) << c.stored;

        IXMLDOMNodePtr root = CreateXMLDocument(L"FU", TRUE);
        ASSERT_EQ(param.SaveParam(static_cast<void*>(&root)), 2);
        const std::string path = folder + "/fu" + std::to_string(c.stored) + ".xml";
        ASSERT_TRUE(SaveOwnerDocument(root, CString(path.c_str())));
        std::string text;
        // The saved file is read by xmllint, which checks the element's name and place
        // independently of the parameter's own loading code.
        ASSERT_EQ(testkit::RunTool("xmllint --xpath 'string(/FU/SegmentEnable)' " + path, &text), 0);
        // Cuts the line end that the tool prints: for a 1 and a newline the last other character
        // is at 0, so one character is kept. With nothing but newlines the search gives npos, and
        // adding one wraps to 0, an empty string.
        EXPECT_EQ(text.substr(0, text.find_last_not_of('\n') + 1), c.xml) << c.stored;

        // The stream keeps the value as stored; loading reads only 1 as on.
        CMemFile file;
        CVPresentationStateAgent agent;
        agent.SetTarget(&file);
        ASSERT_EQ(param.SaveParam(&agent), 2);
        // An element that does not belong to the parameter follows its data. Loading must stop
        // there and return that id, 77, so that the caller can go on with it.
        agent.SaveElement(77, 0, nullptr);
        const std::vector<BYTE> bytes = file.Data();
        // Sixteen bytes in total. The flag's four bytes follow the first 2 + 2 + 4, which puts
        // them at offset 8, where the raw value is copied out.
        ASSERT_EQ(bytes.size(), 2u + 2 + 4 + 4 + 2 + 2);
        int raw = 0;
        std::memcpy(&raw, bytes.data() + 8, 4);
        EXPECT_EQ(raw, c.stored);
        CVParamBasicSegment back(3, 0);
        agent.SetTarget(&file);
        EXPECT_EQ(back.LoadParam(&agent), 77);
        back.GetParam(SegId(MV_BASIC_SEGMENT_ENABLE), &answer, nullptr);
        EXPECT_EQ(answer, c.answered);
    }

    // A document without the enable element still loads with answer 2, and it switches the flag
    // off rather than leaving the 1 set just before.
    IXMLDOMNodePtr empty = CreateXMLDocument(L"FU", TRUE);
    int on = 1;
    param.SetParam(SegId(MV_BASIC_SEGMENT_ENABLE), &on, nullptr);
    EXPECT_EQ(param.LoadParam(static_cast<void*>(&empty)), 2);
    int answer = -1;
    param.GetParam(SegId(MV_BASIC_SEGMENT_ENABLE), &answer, nullptr);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(param.LoadParam(static_cast<void*>(nullptr)), 0);
    EXPECT_EQ(param.SaveParam(static_cast<void*>(nullptr)), 0);

    // A layout change keeps the switch and drops the templates; 10417 clears both.
    param.SetParam(SegId(MV_BASIC_SEGMENT_ENABLE), &on, nullptr);
    auto seed = Request(SEG_KIND_GROW, SEG_TOOL_SEED, 1);
    param.SetParam(SegId(MV_BASIC_SEGMENT_ADD), seed.get(), nullptr);
    param.Update2DFULayout(0, 0, 0);
    int count = -1;
    param.GetParam(SegId(MV_BASIC_SEGMENT_COUNT), &count, nullptr);
    param.GetParam(SegId(MV_BASIC_SEGMENT_ENABLE), &answer, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(answer, 1);
    param.SetParam(SegId(10417), nullptr, nullptr);
    param.GetParam(SegId(MV_BASIC_SEGMENT_ENABLE), &answer, nullptr);
    EXPECT_EQ(answer, 0);

    // Copies start empty.
    std::unique_ptr<IVParameter> copy(param.Duplicate());
    // The copy is asked with function unit 0, although the original was built for 3: a duplicate
    // does not take over the index, and ids made for 3 are not the ones to use on it.
    EXPECT_EQ(copy->GetParam(CVParamIDGen::GenID(L"BASIC", 0, MV_BASIC_SEGMENT_COUNT), &count, nullptr), 2);
    EXPECT_EQ(count, 0);
}

namespace {

// The layout manager's current data unit and its stop/start calls.
class SegmentLayout : public IVLayoutManager {
public:
    int DoCommand(UINT id, void*, void*, void*) override
    {
        commands += id == 8204 ? 1 : 0;
        return 0;
    }
    int GetValue(UINT id, void* p1, void*) override
    {
        // Only the request for the current data unit is served. The pointer is written even when
        // it is null, and the answer is then 0, which the manager has to take as no data.
        if (id != 9101)
            return 0;
        *static_cast<CVDataUnit**>(p1) = unit;
        return unit != nullptr ? 2 : 0;
    }
    // Stops and starts are counted separately, so a test can check that a command which halted the
    // function units also started them again.
    int StopAllFU(int) override { return ++stopped, 2; }
    int StartFUs(int) override { return ++started, 2; }
    CVDataUnit* unit = nullptr;
    int commands = 0;
    int stopped = 0;
    int started = 0;
};

class UndoCounter : public CVUIBasicSegmentManager {
public:
    // The base constructor attaches the component to the manager registered in the lookups, and
    // its destruction detaches it. A scene with a registered manager must therefore exist first
    // and outlive the component.
    UndoCounter() : CVUIBasicSegmentManager(nullptr) {}
    int Undo() override { return ++undos, 2; }
    int undos = 0;
};

// A scene with a temporary object over a blob; the manager registered as viewer object.
struct ManagerScene {
    ManagerScene() : env("segment_manager"), scene(16, 12, 6)
    {
        env.lookups.SetViewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
        env.lookups.SetViewer(corbant::kViewerSegmentManager, &manager);
        layout.unit = scene.unit.get();
        EXPECT_EQ(scene.object->SetParam(corbant::kVolObjTempAdd, nullptr, nullptr), 2);
        int position = -1;
        scene.object->GetParam(corbant::kVolObjTempPosition, &position, nullptr);
        // The position in the object list is turned into the slot, which is the number of the
        // object's bit in a mask byte. Slot 3, for example, would be bit 0x08.
        scene.object->GetParam(corbant::kVolObjSlot, &slot, &position);
        EXPECT_GE(slot, 0);
        std::vector<unsigned char> mask(scene.SliceBytes() * 6, 0);
        // The blob covers x 5 to 9, y 4 to 7 and z 2 to 3, which makes 5 * 4 * 2 = 40 voxels. Its
        // first voxel is at index 5 + 16 * (4 + 12 * 2) = 453.
        for (int z = 2; z < 4; ++z)
            for (int y = 4; y < 8; ++y)
                for (int x = 5; x < 10; ++x)
                    mask[static_cast<size_t>(x + 16 * (y + 12 * z))] = static_cast<unsigned char>(1u << slot);
        scene.WriteMask(mask);
    }
    // The temporary object's bit of every voxel of the volume's slices.
    std::vector<unsigned char> TempBits()
    {
        std::vector<unsigned char> bits = scene.ReadMask();
        // Cuts the mask to the volume's six slices, so that comparisons and counts do not depend
        // on how many bytes the read returns.
        bits.resize(scene.SliceBytes() * 6);
        // The object's bit is shifted down to 0 or 1, which drops the other objects' bits and lets
        // the voxels be counted by adding the bytes up.
        for (unsigned char& b : bits)
            b = static_cast<unsigned char>((b >> slot) & 1);
        return bits;
    }
    int TempVoxels()
    {
        int n = 0;
        for (unsigned char b : TempBits())
            n += b;
        return n;
    }
    // Members are built in this order and destroyed in reverse, so the manager goes first, while
    // the layout, the scene and the lookups it works with still exist.
    ObjectLookups env;
    ObjectScene scene;
    SegmentLayout layout;
    CVBasicSegmentExManager manager;
    int slot = -1;
};

} // namespace

TEST(BasicSegmentExManager, CommandsWithoutDataRecordNothing)
{
    ScopedLookups lookups;
    CVBasicSegmentExManager manager;
    EXPECT_EQ(manager.ExecuteUndo(), -1);
    using Command = int (CVBasicSegmentExManager::*)();
    // These commands share one signature without arguments, so they can be run from a list of
    // member pointers; those with arguments follow one by one.
    for (Command c : {&CVBasicSegmentExManager::ExecuteDilate, &CVBasicSegmentExManager::ExecuteErode,
                      &CVBasicSegmentExManager::ExecuteResetAll, &CVBasicSegmentExManager::ExecuteDone,
                      &CVBasicSegmentExManager::ExecuteRemove, &CVBasicSegmentExManager::ExecuteInverse,
                      &CVBasicSegmentExManager::ExecuteDuplicate, &CVBasicSegmentExManager::ExecuteCancel,
                      &CVBasicSegmentExManager::ExecuteSubtract, &CVBasicSegmentExManager::ExecuteFillHoles})
        EXPECT_EQ((manager.*c)(), -1);
    EXPECT_EQ(manager.ExecuteRemoveFragment(0), -1);
    EXPECT_EQ(manager.ExecuteUnion(0, 1, -1), -1);
    EXPECT_EQ(manager.ExecuteIntersection(0, 1, 2), -1);
    EXPECT_EQ(manager.ExecuteHistogram(0), -1);
    EXPECT_EQ(manager.UndoSave(30151, nullptr), -1);
    // A command that fails must not claim the undo step, otherwise the next undo would try to take
    // back something that never happened.
    EXPECT_EQ(manager.GetUndoOwner(), CVBasicSegmentExManager::kOwnerNone);
    EXPECT_EQ(manager.ExecuteUndo(), -1);

    // A layout manager without a current data unit is no data either.
    SegmentLayout layout;
    // Now the lookup succeeds but the layout's unit is still null, so the command gets past the
    // first check and must fail at the second.
    lookups.SetViewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
    EXPECT_EQ(manager.ExecuteDilate(), -1);
    EXPECT_EQ(manager.GetUndoOwner(), CVBasicSegmentExManager::kOwnerNone);
    EXPECT_EQ(manager.GetBrushWidth(), 20);
}

TEST(BasicSegmentExManager, UndoAndUndoAgainExchangeTheStep)
{
    ManagerScene s;
    const std::vector<unsigned char> before = s.TempBits();
    ASSERT_EQ(s.TempVoxels(), 40);
    // On the temporary object this command inverts the whole bit: of 16 * 12 * 6 = 1152 voxels the
    // 40 set ones are cleared and the other 1112 are set. Success is 0 here, while an undo answers
    // 2.
    EXPECT_EQ(s.manager.ExecuteSubtract(), 0);
    const std::vector<unsigned char> inverted = s.TempBits();
    EXPECT_EQ(s.TempVoxels(), 16 * 12 * 6 - 40);
    EXPECT_EQ(s.manager.GetUndoOwner(), CVBasicSegmentExManager::kOwnerManager);
    EXPECT_GT(s.layout.stopped, 0);
    EXPECT_EQ(s.layout.stopped, s.layout.started);

    // Undo exchanges the saved state with the current one instead of using it up. The first call
    // brings the blob back, the second the inverted object, and so on in turn.
    EXPECT_EQ(s.manager.ExecuteUndo(), 2);
    EXPECT_EQ(s.TempBits(), before);
    EXPECT_EQ(s.manager.ExecuteUndo(), 2);
    EXPECT_EQ(s.TempBits(), inverted);
    EXPECT_EQ(s.layout.stopped, s.layout.started);

    // A command that cannot run leaves the last step to undo.
    s.layout.unit = nullptr;
    EXPECT_EQ(s.manager.ExecuteDone(), -1);
    s.layout.unit = s.scene.unit.get();
    EXPECT_EQ(s.manager.ExecuteUndo(), 2);
    EXPECT_EQ(s.TempBits(), before);
}

TEST(BasicSegmentExManager, ComponentsOwnTheirStepsUntilTheyDetach)
{
    ManagerScene s;
    auto first = std::make_unique<UndoCounter>();
    auto second = std::make_unique<UndoCounter>();
    // Both components attached themselves when they were built, so the count is already 2;
    // attaching the first again answers 0 and adds no second entry.
    EXPECT_EQ(s.manager.GetComponentCount(), 2);
    EXPECT_EQ(s.manager.Attach(first.get()), 0);
    EXPECT_EQ(s.manager.GetComponentCount(), 2);

    s.manager.UndoNotify(second.get());
    EXPECT_EQ(s.manager.GetUndoOwner(), CVBasicSegmentExManager::kOwnerComponent);
    EXPECT_EQ(s.manager.ExecuteUndo(), 2);
    EXPECT_EQ(second->undos, 1);

    // The first view closes: the owner is still the second, not whoever moved into its place.
    first.reset();
    EXPECT_EQ(s.manager.GetComponentCount(), 1);
    EXPECT_EQ(s.manager.ExecuteUndo(), 2);
    EXPECT_EQ(second->undos, 2);

    // The owner's view closes: nothing to undo.
    second.reset();
    EXPECT_EQ(s.manager.GetUndoComponent(), nullptr);
    // With the owner gone the answer is 0, nothing to undo, unlike the -1 given when there is no
    // data.
    EXPECT_EQ(s.manager.ExecuteUndo(), 0);

    // A component that is not attached takes no ownership; null hands it to the volume object.
    UndoCounter stranger;
    // The stranger attached itself on construction, so the first detach succeeds with 2 and the
    // second finds nothing. From then on its notification is ignored.
    EXPECT_EQ(s.manager.Detach(&stranger), 2);
    EXPECT_EQ(s.manager.Detach(&stranger), 0);
    s.manager.UndoNotify(&stranger);
    EXPECT_EQ(s.manager.ExecuteUndo(), 0);
    EXPECT_EQ(stranger.undos, 0);
    s.manager.UndoNotify(nullptr);
    EXPECT_EQ(s.manager.GetUndoOwner(), CVBasicSegmentExManager::kOwnerVolume);
}

TEST(BasicSegmentExManager, AVolumeStepIsUndoneInTheVolumeObject)
{
    ManagerScene s;
    // As the volume object does when it picks: its own step, then no component.
    const std::vector<unsigned char> bits = s.TempBits();
    // The order matters: the step has to be saved before the object changes, and the notification
    // with null comes last to make the volume object the owner that the undo goes to.
    EXPECT_EQ(s.manager.UndoSave(corbant::kVolObjTempInvertOnly, nullptr), 2);
    s.scene.object->SetParam(corbant::kVolObjTempInvertOnly, nullptr, nullptr);
    s.manager.UndoNotify(nullptr);
    // Confirms that the inversion really changed the bits; without it, an undo that does nothing
    // would pass the next check.
    ASSERT_NE(s.TempBits(), bits);
    EXPECT_EQ(s.manager.ExecuteUndo(), 2);
    EXPECT_EQ(s.TempBits(), bits);
}

TEST(BasicSegmentUndo, MaskCopyIsExchangedOnlyOnItsPlane)
{
    CVBasicSegmentUndo undo;
    std::vector<unsigned char> mask = {1, 2, 3, 4, 5, 6};
    CVMatrix4D plane;
    plane.LoadIdentity();
    EXPECT_EQ(undo.SaveMask(mask.data(), 3, 2, plane), 0);
    EXPECT_EQ(undo.GetBackupKind(), CVBasicSegmentUndo::kBackupMask);
    const std::vector<unsigned char> before = mask;
    std::vector<unsigned char> after = {9, 9, 9, 0, 0, 0};
    mask = after;
    // Differs from the saved identity in one element, the 5. That is enough to refuse the exchange
    // with 0 and leave the mask as it was.
    CVMatrix4D other(1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(undo.SwapMask(mask.data(), 3, 2, other), 0);
    EXPECT_EQ(mask, after);
    // Swapped sides give the same six bytes, so this shows that width and height are compared one
    // by one and not just the total size.
    EXPECT_EQ(undo.SwapMask(mask.data(), 2, 3, plane), 0);
    EXPECT_EQ(undo.SwapMask(mask.data(), 3, 2, plane), 2);
    EXPECT_EQ(mask, before);
    EXPECT_EQ(undo.SwapMask(mask.data(), 3, 2, plane), 2);
    EXPECT_EQ(mask, after);
    int size[2] = {0, 0};
    // After two exchanges the caller's mask holds the changed form again, so the copy inside must
    // be back at the original. The lock is released before the copy is cleared.
    const unsigned char* copy = undo.LockMask(size);
    EXPECT_EQ(std::vector<unsigned char>(copy, copy + 6), before);
    EXPECT_EQ(size[0], 3);
    EXPECT_EQ(undo.UnlockMask(), 2);
    EXPECT_EQ(undo.ClearMask(), 2);
    EXPECT_EQ(undo.GetBackupKind(), CVBasicSegmentUndo::kBackupNone);
    EXPECT_EQ(undo.SwapMask(mask.data(), 3, 2, plane), 0);
}

TEST(BasicSegmentUndo, ObjectBitBackupAndExchange)
{
    CVBasicSegmentUndo undo;
    // Voxel values with and without the object bit 0x04 and the backup bit.
    std::vector<unsigned char> a = {0x00, 0x04, 0x80, 0x84, 0x13, 0x97};
    std::vector<unsigned char> b = {0x05, 0x01, 0xFF, 0x7B, 0x00, 0x80};
    unsigned char* slices[2] = {a.data(), b.data()};
    // The backup bit 0x80 is rebuilt from the object bit, whatever it held before: 0x04 becomes
    // 0x84, a stale 0x80 becomes 0x00, and 0x97 stays 0x97 because its object bit is set.
    const auto expectMarked = [](unsigned char v) {
        return static_cast<unsigned char>((v & 0x7F) | ((v & 0x04) != 0 ? 0x80 : 0));
    };
    std::vector<unsigned char> wantA, wantB;
    for (unsigned char v : a)
        wantA.push_back(expectMarked(v));
    for (unsigned char v : b)
        wantB.push_back(expectMarked(v));
    EXPECT_EQ(undo.MarkObjectBit(slices, 3, 2, 2, 0x04), 2);
    EXPECT_EQ(a, wantA);
    EXPECT_EQ(b, wantB);
    // The step changes the object; exchanging gives it back and keeps the changed form.
    const std::vector<unsigned char> marked = a;
    // The step flips the object bit of the first, second and fifth voxel.
    a[0] ^= 0x04;
    a[1] ^= 0x04;
    a[4] ^= 0x04;
    const std::vector<unsigned char> changed = a;
    // The object bit and the backup bit trade places. The first voxel, flipped to 0x04 with no
    // backup, becomes 0x80; the second, 0x80 after its flip, becomes 0x04. The depth of 1 limits
    // the exchange to the first slice.
    EXPECT_EQ(undo.SwapObjectBit(slices, 3, 2, 1, 0x04), 2);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i] & 0x04, marked[i] & 0x80 ? 0x04 : 0) << i;
        EXPECT_EQ(a[i] & 0x80, changed[i] & 0x04 ? 0x80 : 0) << i;
        // 0x7B is every bit except 0x04 and 0x80, so the other objects' bits have to pass through
        // unchanged.
        EXPECT_EQ(a[i] & 0x7B, changed[i] & 0x7B) << i;
    }
    EXPECT_EQ(undo.SwapObjectBit(slices, 3, 2, 1, 0x04), 2);
    EXPECT_EQ(a, changed);
}

TEST(BasicSegmentUndo, TemplateListsTurnIntoTheInverseStep)
{
    CVBasicSegmentUndo undo;
    auto oldSeed = Request(SEG_KIND_GROW, SEG_TOOL_SEED, 1);
    // A group is recorded by its members, not as one entry. The null member is skipped, which is
    // why the added count below is 1 and not 2.
    SEG_INFO_TEMPLATE group;
    group.requests.Add(new SEG_INFO_ROI());
    group.requests.Add(nullptr);
    static_cast<SEG_INFO_CMD*>(group.requests.GetAt(0))->ownerValue = 2;
    // The second argument selects the list: 0 records a template the step removed, 1 one that it
    // added.
    EXPECT_EQ(undo.AppendTemplate(oldSeed.get(), 0), 2);
    EXPECT_EQ(undo.AppendTemplate(&group, 1), 2);
    EXPECT_EQ(undo.GetRemovedCount(), 1);
    EXPECT_EQ(undo.GetAddedCount(), 1);

    SEG_INFO_TEMPLATE restore, remove;
    // The call hands out what an undo has to restore and what it has to remove, then swaps its own
    // two lists so that the next call describes the opposite step.
    EXPECT_EQ(undo.SwapTemplateLists(&restore, &remove), 2);
    ASSERT_EQ(restore.requests.GetSize(), 1);
    ASSERT_EQ(remove.requests.GetSize(), 1);
    EXPECT_EQ(static_cast<SEG_INFO_CMD*>(restore.requests.GetAt(0))->ownerValue, 1);
    EXPECT_EQ(static_cast<SEG_INFO_CMD*>(remove.requests.GetAt(0))->ownerValue, 2);
    // Now the seed is what the step added, the region what it removed.
    EXPECT_EQ(undo.GetAddedCount(), 1);
    EXPECT_EQ(undo.GetRemovedCount(), 1);
    // Both lists are emptied before they are used again, so the entry at 0 after the next call is
    // the one that call handed out.
    restore.requests.RemoveAll();
    remove.requests.RemoveAll();
    EXPECT_EQ(undo.SwapTemplateLists(&restore, &remove), 2);
    EXPECT_EQ(static_cast<SEG_INFO_CMD*>(restore.requests.GetAt(0))->ownerValue, 2);
    EXPECT_EQ(static_cast<SEG_INFO_CMD*>(remove.requests.GetAt(0))->ownerValue, 1);
    restore.requests.RemoveAll();
    remove.requests.RemoveAll();

    EXPECT_EQ(undo.ForgetTemplate(oldSeed.get()), 2);
    // The seed was forgotten by the call before, so this one finds nothing and answers 0; the
    // region alone is left in the counts.
    EXPECT_EQ(undo.ForgetTemplate(oldSeed.get()), 0);
    EXPECT_EQ(undo.GetRemovedCount() + undo.GetAddedCount(), 1);
    EXPECT_EQ(undo.ResetAll(), 2);
    EXPECT_EQ(undo.GetRemovedCount() + undo.GetAddedCount(), 0);
}

TEST(BasicSegmentExManager, HistogramOfAnObjectAndItsCancelledChoice)
{
    ManagerScene s;
    int position = -1;
    s.scene.object->GetParam(corbant::kVolObjTempPosition, &position, nullptr);
    ASSERT_GE(position, 0);
    // The choice of what to count is not confirmed here: nothing is shown.
    // The dialogs are answered as soon as they are up: the choice cancelled, the histogram
    // read and closed.
    MakeUiThread();
    long long counted = -1;
    // Runs on the UI thread and schedules itself again every 10 ms until a dialog is the active
    // window. It captures by reference, itself included, so it must stay alive while a call is
    // pending.
    std::function<void()> answer = [&] {
        CWnd* up = CWnd::FromHandle(::GetActiveWindow());
        auto* shown = dynamic_cast<CVDlgHistogram*>(up);
        if (up == nullptr || dynamic_cast<CDialog*>(up) == nullptr) {
            RunOnUiThreadAfter(10, answer);
            return;
        }
        // The choice dialog is not a histogram dialog, so shown is null there and it is just
        // cancelled. The count has to be read before the cancel message closes the window.
        if (shown != nullptr)
            counted = shown->GetSelection().count;
        ::SendMessageW(up->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
    // Has to be scheduled before the command, which does not return until its dialog is closed.
    // Each answer closes one dialog, so the second command needs its own.
    RunOnUiThreadAfter(10, answer);
    // With -1 the manager first asks what to count, and cancelling that gives 0. A real position
    // skips the question and shows the histogram at once, which answers 2.
    EXPECT_EQ(s.manager.ExecuteHistogram(-1), 0);
    RunOnUiThreadAfter(10, answer);
    EXPECT_EQ(s.manager.ExecuteHistogram(position), 2);
    // The blob of 5 x 4 x 2 voxels.
    EXPECT_EQ(counted, 40);
    // An object without a bit has no histogram; the mask was given back either way.
    EXPECT_EQ(s.manager.ExecuteHistogram(position + 3), -1);
    // Works as a check on the commands before it: the inversion needs the mask, so it could not
    // succeed if one of them had kept hold of it.
    EXPECT_EQ(s.manager.ExecuteSubtract(), 0);
    EXPECT_EQ(s.TempVoxels(), 16 * 12 * 6 - 40);
}

// The histogram's volume is its voxels times a voxel's true size: a column's width by a row's
// height by the slice interval, for pixels of either shape.
TEST(BasicSegmentExManager, TheHistogramsVolumeIsItsVoxelsTimesTheirTrueSize)
{
    // Two cases have pixels that are not square, one each way round. For the first, 40 * 0.8 * 0.6
    // * 1.5 is 28.8, while using one side twice would give 38.4 or 21.6, far outside the
    // tolerance.
    const struct {
        double row, column, slice;
    } cases[] = {{0.6, 0.8, 1.5}, {0.8, 0.6, 2.5}, {0.5, 0.5, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " \\ " << c.column << ", " << c.slice);
        ManagerScene s;
        // The column spacing goes in first and the row spacing last, after the three direction
        // vectors, so the two are easy to mix up.
        s.scene.Volume()->SetVolumeGeometry(c.column, c.slice, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0),
                                            CVVect4D(0, 0, 1), c.row);
        int position = -1;
        s.scene.object->GetParam(corbant::kVolObjTempPosition, &position, nullptr);
        _SEG_INFO_HISTOGRAM record;
        std::vector<std::int32_t> bins;
        ASSERT_EQ(CVBasicSegmentExManager::FillHistogram(s.scene.unit.get(), 2, position, record, bins), 2);
        // The blob of 5 x 4 x 2 voxels, as the dialog shows it.
        EXPECT_EQ(record.counted, 40);
        CVDlgHistogram dialog(nullptr);
        dialog.SetHistogramInfo(&record);
        // The totals' column: its volume in the third row.
        const double shown = std::wcstod(static_cast<const wchar_t*>(dialog.LabelText(2 * 7 + 2)), nullptr);
        const double expected = 40 * c.column * c.row * c.slice;
        // The label holds formatted text, so the comparison allows one percent: for 28.8 anything
        // within 0.288 is accepted.
        EXPECT_NEAR(shown, expected, expected * 0.01) << static_cast<const wchar_t*>(dialog.LabelText(2 * 7 + 2));
    }
}
