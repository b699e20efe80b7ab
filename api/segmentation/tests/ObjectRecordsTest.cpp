// The object records and the slot mapper in their stored forms, and the undo store of a mask:
// sculpt copies exchanged without loss, one object's bit kept in bit 7, files only in the
// per-user temporary folder and gone with the store.
#include "api/framework/VPresentationStateAgent.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/host/tests/SystemInfoFake.h"
#include "api/render3d/VObjectInfo.h"
#include "api/render3d/VObjectMaskManager.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/segmentation/VMapper.h"
#include "base/MemFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Mask = CVScatteredVolume<unsigned char>;

// Runs one save call against a memory file and returns the bytes written. The file is declared
// before the agent that points to it, so it is also destroyed after it.
std::vector<BYTE> SavedStream(const std::function<void(CVPresentationStateAgent*)>& save)
{
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    save(&agent);
    return file.Data();
}

// Reads the slots in list order, so one comparison checks both the count and the order.
std::vector<int> Ids(const CVMapper& mapper)
{
    std::vector<int> ids;
    for (int i = 0; i < mapper.GetCount(); ++i)
        ids.push_back(mapper.GetAt(i));
    return ids;
}

TEST(MapperTest, HandsOutTheLowestFreeSlotAndKeepsItsOrder)
{
    CVMapper mapper(6);
    for (int i = 0; i < 4; ++i)
        mapper.AddNew();
    // RemoveAt takes a position in the list, not a slot number. Here the two still agree, so slot
    // 2 goes and 0, 1, 3 remain.
    mapper.RemoveAt(2);
    EXPECT_EQ(Ids(mapper), (std::vector<int>{0, 1, 3}));
    // The freed slot 2 is handed out first, then 4 and 5. That fills all six slots, so the next
    // request answers -1.
    EXPECT_EQ(mapper.AddNew(), 2);
    EXPECT_EQ(mapper.AddNew(), 4);
    EXPECT_EQ(mapper.AddNew(), 5);
    EXPECT_EQ(mapper.AddNew(), -1);
    EXPECT_EQ(mapper.GetAt(6), -1);
    EXPECT_EQ(mapper.GetAt(-1), -1);
    EXPECT_EQ(mapper.RemoveAt(9), -1);

    CVMapper list(6);
    list.AddNew(); list.AddNew(); list.AddNew(); list.AddNew(); list.AddNew();
    // The second call works on the shortened list 1, 2, 3, 4, where position 2 holds slot 3.
    list.RemoveAt(0); list.RemoveAt(2);  // 1, 2, 4
    // The first move gives 2, 4, 1 and the second 4, 1, 2, so list order and slot order now
    // differ.
    list.MoveToEnd(0); list.MoveToEnd(0); // 4, 1, 2

    ASSERT_EQ(Ids(list), (std::vector<int>{4, 1, 2}));
    EXPECT_EQ(list.MoveToEnd(0), 4);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 4}));

    CVMapper used(6);
    used.AddNew(); used.AddNew(); used.AddNew();
    used.RemoveAt(1);
    // Slots 0 and 2 are in use, which is 0x01 + 0x04 = 0x05; the bit of the removed slot 1 is
    // cleared from 0xFF.
    EXPECT_EQ(used.MaskUsedBits(0xFF), 0x05);
    EXPECT_EQ(used.CopyTo(nullptr), 0);
}

TEST(MapperTest, StoredFormsKeepTheOrderAndDropIdsThatDoNotFit)
{
    CVMapper mapper(6);
    for (int i = 0; i < 6; ++i)
        mapper.AddNew();
    // Each removal shifts the next slot into position 1, so slots 1, 2, 3 and 4 go in turn.
    for (int i = 0; i < 4; ++i)
        mapper.RemoveAt(1); // 0, 5
    mapper.MoveToEnd(0);    // 5, 0
    const std::vector<BYTE> bytes = SavedStream([&](CVPresentationStateAgent* a) { mapper.SaveParam(a); });
    // 5925, capacity, the list of capacity + 1 values ending in -1, 5926.
    ASSERT_EQ(bytes.size(), 2u + 10 + 6 + 7 * 4 + 2);
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CVPresentationStateAgent reader;
    reader.SetTarget(&in);
    // The caller consumes the begin tag; LoadParam then continues from the position behind it.
    ASSERT_EQ(reader.GetNextTag(), CVMapper::kTagBegin);
    CVMapper back(6);
    // The two load forms report success differently: the stream form answers -1, the XML form 2.
    EXPECT_EQ(back.LoadParam(&reader), -1);
    EXPECT_EQ(Ids(back), (std::vector<int>{5, 0}));

    IXMLDOMNodePtr root = CreateXMLDocument(L"Mapper", TRUE);
    // The XML form takes the address of the node smart pointer as void*, not the interface pointer
    // itself.
    EXPECT_EQ(mapper.SaveParam(static_cast<void*>(&root)), 2);
    EXPECT_EQ(GetChildText(root, L"MapList0"), L"5");
    CVMapper fromXml(6);
    EXPECT_EQ(fromXml.LoadParam(static_cast<void*>(&root)), 2);
    EXPECT_EQ(Ids(fromXml), (std::vector<int>{5, 0}));

    // Ids outside the capacity, repeated ids and -1 are dropped; a missing child ends the list.
    IXMLDOMNodePtr bad = CreateXMLDocument(L"Mapper", TRUE);
    AppendChildElement(bad, L"MapSize", L"6", 0);
    // 3 is taken, 9 lies outside the capacity, the second 3 is a repeat, -1 and -7 are no slots,
    // and 1 is taken. Unlike an end mark, the -1 does not stop the reading, or 1 would be lost.
    const wchar_t* values[] = {L"3", L"9", L"3", L"-1", L"-7", L"1"};
    for (int i = 0; i < 6; ++i) {
        CString name;
        name.Format(L"MapList%d", i);
        AppendChildElement(bad, name, values[i], 0);
    }
    CVMapper dropped(6);
    dropped.LoadParam(static_cast<void*>(&bad));
    EXPECT_EQ(Ids(dropped), (std::vector<int>{3, 1}));
}

TEST(ObjectInfoTest, FormsRoundTripAndNamesAreCut)
{
    CVObjectInfo info;
    EXPECT_EQ(info.GetName(), L"!nameless!");
    const int box[6] = {1, 2, 3, 4, 5, 6};
    info.SetBoundingBox(box);
    info.m_nProtected = 1;
    info.m_nShow = 1;
    info.m_nVolume = 1234;
    info.m_nTemporary = 1;
    info.SetName(L"");
    EXPECT_EQ(info.GetName(), L"!nameless!");
    info.SetName(CString(std::wstring(300, L'x').c_str()));
    EXPECT_EQ(info.GetName().GetLength(), 255);
    info.SetName(L"Liver");

    const std::vector<BYTE> bytes = SavedStream([&](CVPresentationStateAgent* a) { info.SaveParam(a); });
    // Each value carries 6 bytes in front of its data. The box takes 24 bytes, the four integers 4
    // each, and the name a fixed 510, which is 255 two-byte characters even for the short name
    // Liver. With the two tags that makes 590.
    EXPECT_EQ(bytes.size(), 2u + (6 + 24) + 4 * (6 + 4) + (6 + 510) + 2);
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CVPresentationStateAgent reader;
    reader.SetTarget(&in);
    ASSERT_EQ(reader.GetNextTag(), CVObjectInfo::kTagBegin);
    CVObjectInfo back;
    EXPECT_EQ(back.LoadParam(&reader), -1);
    int read[6];
    back.GetBoundingBox(read);
    EXPECT_EQ(std::vector<int>(read, read + 6), std::vector<int>(box, box + 6));
    EXPECT_EQ(back.m_nVolume, 1234);
    EXPECT_EQ(back.m_nTemporary, 1);
    EXPECT_EQ(back.GetName(), L"Liver");

    IXMLDOMNodePtr root = CreateXMLDocument(L"Object0", TRUE);
    EXPECT_EQ(info.SaveParam(static_cast<void*>(&root)), 2);
    EXPECT_EQ(GetChildText(root, L"BoundingBox"), L"1 2 3 4 5 6");
    // Editing the node between saving and loading proves that the values below are read from the
    // XML and not left over from info.
    SetNodeTextByXPath(root, L"Name", L"Left kidney", FALSE);
    SetNodeTextByXPath(root, L"Show", L"2", FALSE);
    CVObjectInfo fromXml;
    EXPECT_EQ(fromXml.LoadParam(static_cast<void*>(&root)), 2);
    EXPECT_EQ(fromXml.GetName(), L"Left kidney");
    // The stored 2 is not taken over as it is; the flag comes back as 0, while the valid 1 of the
    // protected flag is kept.
    EXPECT_EQ(fromXml.m_nShow, 0);
    EXPECT_EQ(fromXml.m_nProtected, 1);
    // The cast picks the XML overload; a bare nullptr would fit both pointer overloads and not
    // compile.
    EXPECT_EQ(fromXml.LoadParam(static_cast<void*>(nullptr)), 0);

    CVObjectInfo copy;
    copy.CopyFrom(info);
    // The temporary flag survives the stream form above but is not carried over by CopyFrom.
    EXPECT_EQ(copy.m_nTemporary, 0);
    EXPECT_EQ(copy.GetName(), L"Liver");
}

// A volume of 16 x 12 x 5 and its mask of depth + 2 slices filled with noise.
class MaskStoreTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so volume already exists when store receives its
    // address.
    MaskStoreTest() : store(nullptr, &volume)
    {
        folder = fs::path(PELIDOR_TEST_TMP) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Each test has a folder of its own name, emptied first so that backup files of an earlier
        // run cannot satisfy the existence checks.
        fs::remove_all(folder);
        fs::create_directories(folder);
        system.texts[corbant::kSystemInfoTempFolder] = CString((folder.wstring() + L"/").c_str());
        lookups.SetGlobal(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&system));
        samples.assign(16 * 12 * 5, 0);
        volume.SetSamples(samples.data(), 16, 12, 1, 0, 255, {0, 192, 384, 576, 768});
        mask.Create(16, 12, 7, 0);
        // The noise also fills bit 7, so a backup that relied on this bit being clear at the start
        // would be noticed.
        std::mt19937 random(7);
        for (int z = 0; z < 7; ++z)
            for (size_t i = 0; i < mask.GetSliceBytes(); ++i)
                mask.GetSlice(z)[i] = static_cast<unsigned char>(random());
    }
    std::vector<std::vector<unsigned char>> Snapshot() const
    {
        std::vector<std::vector<unsigned char>> out;
        for (int z = 0; z < 7; ++z)
            out.emplace_back(mask.GetSlice(z), mask.GetSlice(z) + mask.GetSliceBytes());
        return out;
    }
    // The snapshot without bit 7, which holds the backup of the operation.
    std::vector<std::vector<unsigned char>> Bits() const
    {
        auto out = Snapshot();
        for (auto& slice : out)
            for (unsigned char& v : slice)
                v &= 0x7F;
        return out;
    }
    void Scribble(unsigned char value)
    {
        // Changes one byte in each of the five volume slices, at offsets 0, 3, 6, 9 and 12; the
        // two extra mask slices are left alone.
        for (int z = 0; z < 5; ++z)
            mask.GetSlice(z)[z * 3] = value;
    }

    // Supplies the volume directly through the virtual GetVolumeData, so the store can be tested
    // without a data unit. A null volume stands for missing data.
    class OwnVolumeStore : public CVObjectMaskManager {
    public:
        OwnVolumeStore(CVDataUnit* unit, CVVolumeData* v) : CVObjectMaskManager(unit), m_volume(v) {}
        CVVolumeData* GetVolumeData() const override { return m_volume; }

    private:
        CVVolumeData* m_volume;
    };

    fs::path folder;
    ScopedLookups lookups;
    SystemInfoFake system;
    std::vector<unsigned char> samples;
    CVVolumeData volume;
    Mask mask;
    // Declared last and so destroyed first, while the lookups and the system information naming
    // the temporary folder still exist.
    OwnVolumeStore store;
};

TEST_F(MaskStoreTest, SculptUndoAndRedoAlternateBetweenTheTwoMasks)
{
    EXPECT_EQ(store.UndoSculpt(&mask), 0);
    const auto before = Snapshot();
    ASSERT_EQ(store.StoreSculptMask(&mask), 1);
    Scribble(0x11);
    const auto sculpted = Snapshot();
    ASSERT_EQ(store.UndoSculpt(&mask), 1);
    EXPECT_EQ(store.GetSculptState(), 2);
    // The masks are compared inside EXPECT_TRUE, so a mismatch does not print 7 x 192 bytes twice.
    EXPECT_TRUE(Snapshot() == before);
    ASSERT_EQ(store.UndoSculpt(&mask), 1); // acts as redo
    EXPECT_TRUE(Snapshot() == sculpted);
    // Redo also just exchanges the mask with the stored copy: the mask holds the sculpted state
    // here, so the call brings back the state before sculpting.
    ASSERT_EQ(store.RedoSculpt(&mask), 1);
    EXPECT_TRUE(Snapshot() == before);
    store.RemoveAll();
    // With the copies gone, redo answers 0 and must leave the mask as it is.
    EXPECT_EQ(store.RedoSculpt(&mask), 0);
    EXPECT_TRUE(Snapshot() == before);
    // Without volume data nothing is stored.
    OwnVolumeStore none(nullptr, nullptr);
    EXPECT_EQ(none.StoreSculptMask(&mask), 0);
}

TEST_F(MaskStoreTest, OperationBackupsSwapBitSevenOrTheBackupFile)
{
    const auto before = Snapshot();
    // Copies bit 2 of each byte into bit 7 and leaves the lower seven bits alone: 0x04 becomes
    // 0x84, and 0x83 becomes 0x03. The answer is 0 although an undo is possible afterwards, so it
    // does not signal a failure.
    EXPECT_EQ(store.SaveObjectUndo(&mask, 30116, 2, 9), 0);
    for (int z = 0; z < 5; ++z)
        for (size_t i = 0; i < mask.GetSliceBytes(); ++i) {
            const unsigned char v = mask.GetSlice(z)[i], b = before[static_cast<size_t>(z)][i];
            ASSERT_EQ(v & 0x7F, b & 0x7F);
            ASSERT_EQ((v >> 7) & 1, (b >> 2) & 1);
        }
    const auto saved = Bits();
    for (int z = 0; z < 5; ++z)
        for (size_t i = 0; i < mask.GetSliceBytes(); ++i)
            mask.GetSlice(z)[i] ^= 0x04; // the operation changes bit 2
    const auto operated = Bits();
    // Undo exchanges bit 2 with bit 7, which makes a second call a redo. A byte saved as 0x84
    // becomes 0x80 by the operation, 0x04 after the undo and 0x80 again after the second call.
    EXPECT_EQ(store.UndoObject(&mask, 9), 1);
    EXPECT_TRUE(Bits() == saved);
    EXPECT_EQ(store.UndoObject(&mask, 9), 1);
    EXPECT_TRUE(Bits() == operated);

    // The whole-mask kind goes through bkobj$$$ in the temporary folder.
    mask.GetSlice(0)[0] = 0x33;
    const auto whole = Snapshot();
    EXPECT_EQ(store.SaveObjectUndo(&mask, 30132, -1, 9), 1);
    EXPECT_TRUE(fs::exists(folder / "bkobj$$$9"));
    Scribble(0x00);
    const auto cleared = Snapshot();
    // This backup covers whole bytes, so full snapshots including bit 7 are compared. The mask and
    // the file trade contents, and the intermediate tmpobj file must not remain.
    EXPECT_EQ(store.UndoObject(&mask, 9), 1);
    EXPECT_TRUE(Snapshot() == whole);
    EXPECT_FALSE(fs::exists(folder / "tmpobj$$$9"));
    EXPECT_EQ(store.UndoObject(&mask, 9), 1);
    EXPECT_TRUE(Snapshot() == cleared);
    // This kind keeps no backup and also discards the previous one, as the undo that follows finds
    // nothing to restore.
    EXPECT_EQ(store.SaveObjectUndo(&mask, 30100, 1, 9), 0);
    EXPECT_EQ(store.UndoObject(&mask, 9), 0);
}

TEST_F(MaskStoreTest, FilesGoWithTheStore)
{
    {
        // The inner scope ends the store's life before the last check, so it is the destructor
        // that must delete the file.
        OwnVolumeStore own(nullptr, &volume);
        own.SaveObjectUndo(&mask, 30150, -1, 4);
        EXPECT_TRUE(fs::exists(folder / "bkobj$$$4"));
    }
    EXPECT_FALSE(fs::exists(folder / "bkobj$$$4"));
}

} // namespace
