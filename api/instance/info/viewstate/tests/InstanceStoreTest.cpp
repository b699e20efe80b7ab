// The instance record's life cycle: presentation-state links, shutters, added frames,
// unloading, the copied viewing state and the image store that outlives its record.
#include "api/instance/tests/InstanceTestKit.h"

#include "api/host/IVMemoryManager.h"
#include "api/host/XmlHelpers.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "base/Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace instancestoretest {

// Gives the tests write access to the state held in m_record. The document has no frame_info
// child, yet the record starts with one frame: adding one brings the count to 2.
class Record : public CVDataInstanceInfo {
public:
    Record() : CVDataInstanceInfo(0, CreateXMLDocument(L"instance", FALSE), nullptr, 2) {}
    void SetFrameSelectionMode(int mode) { m_record.m_nFrameSelectionMode = mode; }
    void SetStudy(CVDataStudyInfo* study) { m_record.m_pParentStudy = study; }
    void SetViewing(int rotate, int flip, int inverse, const CString& annotation)
    {
        m_record.m_nOldRotate = rotate;
        m_record.m_nOldFlip = flip;
        m_record.m_nOldInverse = inverse;
        m_record.WriteRare().m_strOldAnnotation = annotation;
        // The flag travels with the text; the copy must report it through
        // IsAnnotationNShutterUpdated.
        m_record.m_nAnnotationUpdated = 1;
    }
};

// Stands in for the memory manager and counts the non-null blocks handed to it. It frees nothing
// and does not touch the data, so the store can still be inspected afterwards.
class CountingMemory : public IVMemoryManager {
public:
    int ReleaseImageMemory(CLData* data) override
    {
        if (data == nullptr)
            return 0;
        ++released;
        return 1;
    }
    int released = 0;
};

TEST(InstanceStoreTest, PresentationStateLinks)
{
    Record record;
    // Starts at -1 so that the 0 expected below proves the call wrote the count.
    int count = -1;
    EXPECT_EQ(record.ViewState().GetGSPSLink(0, nullptr, count), 0);
    EXPECT_EQ(count, 0);
    // Adding a link answers 2, and adding the same pair again answers 0 and leaves the count at 1.
    EXPECT_EQ(record.ViewState().PutGSPSLink(3, 0), 2);
    EXPECT_EQ(record.ViewState().PutGSPSLink(3, 0), 0);
    EXPECT_EQ(record.ViewState().GetGSPSLink(0, nullptr, count), 2);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(record.ViewState().PutGSPSLink(1, -1), 2);
    EXPECT_EQ(record.ViewState().GetGSPSLink(0, nullptr, count), 2);
    EXPECT_EQ(count, 2);
    // The first argument selects: 0 matches both links, 5 matches one of them.
    EXPECT_EQ(record.ViewState().GetGSPSLink(5, nullptr, count), 2);
    EXPECT_EQ(count, 1);
    // Without a study the objects are null, the count as asked.
    CDcmObject* objects[2] = {reinterpret_cast<CDcmObject*>(1), reinterpret_cast<CDcmObject*>(1)};
    EXPECT_EQ(record.ViewState().GetGSPSLink(0, objects, count), 2);
    EXPECT_EQ(objects[0], nullptr);
    EXPECT_EQ(objects[1], nullptr);
}

TEST(InstanceStoreTest, ShuttersFramesAndTheCopiedViewingState)
{
    Record record;
    // A null shutter is ignored and does not switch the flag on.
    record.AddDICOMShutter(nullptr);
    EXPECT_EQ(record.Attributes().IsDICOMShutter(), 0);
    auto shutter = std::make_unique<_DICOM_SHUTTER>();
    shutter->shape = 0;
    // The record takes ownership here, so the local pointer is empty afterwards.
    record.AddDICOMShutter(std::move(shutter));
    EXPECT_EQ(record.Attributes().IsDICOMShutter(), 1);
    EXPECT_EQ(record.GetDICOMShutters().size(), 1u);
    record.ViewState().ClearDICOMShutter();
    EXPECT_EQ(record.Attributes().IsDICOMShutter(), 0);
    record.AddDICOMShutter(std::make_unique<_DICOM_SHUTTER>()); // freed with the record

    // Set before the frame is added, because the new frame takes its spacing and windowing from
    // the existing one.
    record.GetFrameInfo(0)->SetPixelSpace(CVPoint2D<double>{0.5, 0.25});
    record.GetFrameInfo(0)->SetWindowing(40, 400);
    EXPECT_EQ(record.ViewState().AddFrame4OldDB(), 1);
    EXPECT_EQ(record.GetFrameCount(), 2);
    const CVDataFrameInfo* added = record.GetFrameInfo(1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetPixelSpace().x, 0.5);
    EXPECT_EQ(added->GetWindowingWidth(), 400);
    EXPECT_EQ(added->GetFrameIndex(), 1);
    // Each GetImageData is paired with a ReleaseImageData, and the count is read between the two
    // while the store is held.
    CLImage* store = record.GetImageData();
    const int records = store->GetFrameDataCount();
    record.ReleaseImageData();
    EXPECT_GE(records, 1);

    Record enhanced;
    // In this mode the added frame can be fetched by index, but the frame count stays at 1.
    enhanced.SetFrameSelectionMode(1);
    enhanced.ViewState().AddFrame4OldDB();
    EXPECT_EQ(enhanced.GetFrameCount(), 1);
    EXPECT_NE(enhanced.GetFrameInfo(1), nullptr);

    Record source;
    source.SetViewing(90, 1, 1, L"LN1\\");
    source.GetFrameInfo(0)->SetWindowing(10, 20);
    // The source flags its windowing as changed before the copy; the width of 20 must arrive along
    // with the rotation, flip, inversion and annotation.
    source.GetFrameInfo(0)->SetWindowingUpdatedFlag(1);
    Record copy;
    EXPECT_EQ(copy.CopyPSInfo(&source), 2);
    EXPECT_EQ(copy.ViewState().GetOldRotate(), 90);
    EXPECT_EQ(copy.ViewState().GetOldFlip(), 1);
    EXPECT_EQ(copy.ViewState().GetOldInverse(), 1);
    EXPECT_EQ(copy.GetOldAnnotation(), L"LN1\\");
    EXPECT_EQ(copy.ViewState().IsAnnotationNShutterUpdated(), 1);
    EXPECT_EQ(copy.GetFrameInfo(0)->GetWindowingWidth(), 20);

    // The path set here becomes the first entry of the file locations.
    record.ViewState().SetLocalFullPath(L"/media/a.dcm");
    ASSERT_FALSE(record.Locations().GetFileLocations().empty());
    EXPECT_EQ(record.Locations().GetFileLocations()[0], L"/media/a.dcm");
    EXPECT_EQ(record.GetParentFrameOfReferenceUID(), L"");
}

TEST(InstanceStoreTest, UnloadingTwiceFreesOnce)
{
    ScopedLookups lookups;
    CountingMemory memory;
    lookups.SetViewer(corbant::kViewerMemoryManager, &memory);
    Record record;
    record.ViewState().AddFrame4OldDB();
    CLImage* store = record.GetImageData();
    for (int i = 0; i < store->GetFrameDataCount(); ++i) {
        CLData* data = store->LockFrameData(i);
        // Gives each record a state other than 0, so that the 0 read back after unloading shows a
        // reset.
        data->m_nState = 6;
        data->m_nLoadFlags = 0x20;
        store->UnlockFrameData(i);
    }
    const int records = store->GetFrameDataCount();
    record.ReleaseImageData();
    // A leftover progress value; unloading must put it back to 0 along with the data.
    record.GetFrameInfo(0)->SetDownloadedOffset(100);
    EXPECT_EQ(record.ViewState().UnloadImage(), 1);
    // Each record of the store reaches the manager exactly once.
    EXPECT_EQ(memory.released, records);
    EXPECT_EQ(record.GetFrameInfo(0)->GetDownloadedOffset(), 0u);
    store = record.GetImageData();
    EXPECT_EQ(store->LockFrameData(0)->m_nState, 0);
    store->UnlockFrameData(0);
    record.ReleaseImageData();
    // The manager forgets what it released; asked again it finds nothing to free.
    EXPECT_EQ(record.ViewState().UnloadImage(), 1);
    // With no manager registered, unloading still answers 1.
    lookups.SetViewer(corbant::kViewerMemoryManager, nullptr);
    EXPECT_EQ(record.ViewState().UnloadImage(), 1);
}

TEST(InstanceStoreTest, AStoreHeldByTheLoaderOutlivesItsRecord)
{
    auto record = std::make_unique<Record>();
    std::shared_ptr<CLImage> held = record->ViewState().ShareImageData();
    ASSERT_NE(held, nullptr);
    // The two flags fix the order: the loader touches the store, the record is destroyed, then the
    // loader goes on. Without them the record might outlive all of the loader's work and the test
    // would prove nothing.
    std::atomic<bool> marked{false};
    std::atomic<bool> go{false};
    std::thread loader([&] {
        // Each use locks and unlocks the frame again, so no pointer is kept across the wait.
        CLData* data = held->LockFrameData(0);
        data->m_nRequestMark = 1;
        held->UnlockFrameData(0);
        marked = true;
        while (!go)
            std::this_thread::yield();
        // Works on the frame after the record is gone, then lets go of it.
        data = held->LockFrameData(0);
        data->m_nRequestMark = 0;
        data->m_nState = 6;
        held->UnlockFrameData(0);
        EXPECT_EQ(held->GetKeepMark(), 1);
        // Gives up the last reference on the loader's thread. The lambda captured the pointer by
        // reference, so the main thread must leave it alone until the join.
        held.reset();
    });
    while (!marked)
        std::this_thread::yield();
    // The loader is spinning at this point, and its shared pointer is what keeps the store alive.
    record.reset();
    go = true;
    loader.join();

    // Without a holder the store goes with the record.
    std::weak_ptr<CLImage> watched;
    {
        Record alone;
        // The temporary shared pointer dies at the end of this statement and the weak one does not
        // count as a holder, so the store has to go when the scope ends.
        watched = alone.ViewState().ShareImageData();
    }
    EXPECT_TRUE(watched.expired());
}

} // namespace instancestoretest
