// The data manager as maker and owner of data units: made only for a loaded study, each
// with its own number, released once.
#include "viewer/loading/VDataManager.h"

#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/tests/VolumeRecord.h"
#include "api/study/VDataUnit.h"
#include "viewer/loading/IVStoreHandles.h"
#include "viewer/loading/tests/ViewerTestHost.h"

#include <gtest/gtest.h>

namespace dataunitcreationtest {

using namespace viewertesthost;

CVDataStudyInfo* TwoSeriesStudy()
{
    IXMLDOMDocumentPtr document = Parse(
        L"<study><study_key>K</study_key><study_instance_uid>3.1</study_instance_uid>"
        L"<series><series_instance_uid>3.1.1</series_instance_uid><modality>MG</modality>"
        L"<instance><sop_instance_uid>3.1.1.1</sop_instance_uid>"
        L"<frame_info>1</frame_info></instance>"
        L"<instance><sop_instance_uid>3.1.1.2</sop_instance_uid>"
        L"<frame_info>1</frame_info></instance></series>"
        L"<series><series_instance_uid>3.1.2</series_instance_uid><modality>MG</modality>"
        L"<instance><sop_instance_uid>3.1.2.1</sop_instance_uid><frame_info>1</frame_info></instance></series>"
        L"</study>");
    auto* study = new CVDataStudyInfo(document->GetdocumentElement(), 0);
    IXMLDOMNodeListPtr nodes = SelectNodes(document->GetdocumentElement(), L"series");
    for (long i = 0; nodes && i < nodes->Getlength(); ++i)
        study->CreateSeries(nodes->Getitem(i), 0, 0, 0, 0);
    return study;
}

TEST(DataUnitCreationTest, UnitsAreMadeForLoadedStudiesAndReleasedOnce)
{
    CVDataManager manager;
    ASSERT_EQ(manager.AddLoadedStudy(TwoSeriesStudy()), 2);
    manager.SetNextDataUnitID(40);

    const struct {
        const wchar_t* study;
        const wchar_t* series;
        int laterality;
        int rows; // -1: no unit
    } cases[] = {
        {L"3.1", L"3.1.1", -1, 2},
        {L"3.1", L"3.1.2", -1, 1},
        {L"3.9", L"3.1.1", -1, -1}, // not loaded
        {L"3.1 ", L"3.1.1", -1, -1}, // compared exactly
        {L"", L"", -1, -1},
    };
    std::vector<CVDataUnit*> made;
    for (const auto& c : cases) {
        CVDataUnit* unit = manager.CreateDataUnit(c.study, c.series, CString(), 1, c.laterality);
        SCOPED_TRACE(testing::Message() << static_cast<const wchar_t*>(c.study) << " " << c.series << " "
                                        << c.laterality);
        if (c.rows < 0) {
            EXPECT_EQ(unit, nullptr);
            continue;
        }
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetNumOfInstance(), c.rows);
        EXPECT_EQ(unit->GetVolumeID(), 40u + made.size());
        EXPECT_TRUE(manager.HoldsDataUnit(unit));
        made.push_back(unit);
    }
    EXPECT_EQ(manager.GetDataUnitCount(), 2);

    // A unit the manager does not hold is neither deleted nor counted.
    CVDataUnit foreign;
    EXPECT_EQ(manager.ReleaseDataUnit(&foreign), 0);
    EXPECT_EQ(manager.ReleaseDataUnit(nullptr), 0);
    EXPECT_EQ(manager.ReleaseDataUnit(made[0]), 2);
    EXPECT_FALSE(manager.HoldsDataUnit(made[0]));
    EXPECT_EQ(manager.ReleaseDataUnit(made[0]), 0);
    EXPECT_EQ(manager.GetDataUnitCount(), 1);

    // Units still held go before the studies they show.
    manager.ReleaseAll();
    EXPECT_EQ(manager.GetDataUnitCount(), 0);
    EXPECT_EQ(manager.CreateDataUnitForKeys(L"3.1", nullptr), nullptr);
    EXPECT_EQ(manager.CreateDataUnitForDimension(L"3.1", L"D", L"", L"", 0), nullptr);
}

// A record that counts its deletion.
class CountedRecord : public CLVolume {
public:
    CountedRecord(int slices, int& deleted) : CLVolume(slices), m_deleted(deleted) {}
    ~CountedRecord() override { ++m_deleted; }

private:
    int& m_deleted;
};

// Volumes the notifier reported: handle 90 names a new record of the slices each time it is
// taken (as each build of the loader gives one), nothing else does.
class UnitVolumeHandles : public IVStoreHandles {
public:
    void* FindImageStore(ULONGLONG) override { return nullptr; }
    void* FindVolume(ULONGLONG handle) override { return handle == 90 ? &slices : nullptr; }
    void* TakeVolume(ULONGLONG handle) override
    {
        if (handle != 90)
            return nullptr;
        ++taken;
        auto* record = new CountedRecord(slices.SliceCount(), deleted);
        slices.Fill(*record);
        return static_cast<CLVolume*>(record);
    }
    void ReleasePending(ULONGLONG, int) override {}
    TestVolumeRecord slices{64, 48, 2};
    int taken = 0;
    int deleted = 0;
};

CString VolumeDocument(const wchar_t* type, unsigned int unit, const wchar_t* address)
{
    CString text;
    text.Format(L"<loader><response><notification_message_type>%s</notification_message_type><volume>"
                L"<volume_id>v</volume_id><caller_id>%u/64/48/%d</caller_id><volume_addr>%s</volume_addr>"
                L"</volume></response></loader>",
                type, unit, 2, address);
    return text;
}

// A built volume reaches the data unit of its number, with the record's size; a
// handle of no reported volume or a number of no unit changes no unit.
TEST(DataUnitCreationTest, VolumesReachTheUnitOfTheirNumber)
{
    CVDataManager manager;
    UnitVolumeHandles handles;
    manager.SetStoreHandles(&handles);
    ASSERT_EQ(manager.AddLoadedStudy(TwoSeriesStudy()), 2);
    manager.SetNextDataUnitID(70);
    CVDataUnit* first = manager.CreateDataUnit(L"3.1", L"3.1.1", CString(), 1, -1);
    CVDataUnit* second = manager.CreateDataUnit(L"3.1", L"3.1.2", CString(), 1, -1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->GetVolumeData(), nullptr);
    const auto send = [&](const wchar_t* type, unsigned int unit, const wchar_t* address) {
        return manager.OnLoaderNotification(Parse(VolumeDocument(type, unit, address))->GetdocumentElement());
    };
    EXPECT_EQ(send(L"NMT_ORD_VOLUME_LOAD_INFO", 71, L"91"), 0);
    EXPECT_EQ(second->GetVolumeData()->IsVolumeLoaded(), 0);
    EXPECT_EQ(send(L"NMT_ORD_VOLUME_COURSE_INFO", 71, L"90"), 0);
    EXPECT_EQ(second->GetVolumeData()->IsVolumeLoaded(), 1);
    EXPECT_EQ(second->GetVolumeData()->GetVolX(), 64);
    EXPECT_EQ(second->GetVolumeData()->GetSliceNum(), 2);
    EXPECT_EQ(first->GetVolumeData()->IsVolumeLoaded(), 0);
    EXPECT_EQ(manager.GetLastVolumeUnit(), 71u);
    EXPECT_EQ(handles.deleted, 1) << "the installed record is read and goes";
    EXPECT_EQ(send(L"NMT_ORD_VOLUME_LOAD_INFO", 99, L"90"), 0);
    EXPECT_EQ(manager.GetLastVolumeUnit(), 99u) << "also when no unit has the number";
    EXPECT_EQ(first->GetVolumeData()->IsVolumeLoaded(), 0);
    // Records nobody installs are freed: one for no unit, one for a unit already loaded.
    EXPECT_EQ(handles.deleted, 2);
    EXPECT_EQ(send(L"NMT_ORD_VOLUME_LOAD_INFO", 71, L"90"), 0);
    EXPECT_EQ(second->GetVolumeData()->GetSliceNum(), 2);
    EXPECT_EQ(handles.taken, 3);
    EXPECT_EQ(handles.deleted, 3);
    manager.SetStoreHandles(nullptr);
    manager.ReleaseAll();
}

} // namespace dataunitcreationtest
