// The data manager as maker and owner of data units: made only for a loaded study, each
// with its own number, released once.
#include "viewer/loading/VDataManager.h"

#include "api/host/ObjectIds.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVLoader.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/tests/VolumeRecord.h"
#include "api/render3d/VDataUnit.h"
#include "viewer/loading/IVStoreHandles.h"
#include "viewer/loading/tests/ViewerTestHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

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

// A CT series of five slices: enough for a volume.
CVDataStudyInfo* VolumeStudy()
{
    CString text(L"<study><study_key>V</study_key><study_instance_uid>4.1</study_instance_uid>"
                 L"<series><series_instance_uid>4.1.1</series_instance_uid><modality>CT</modality>");
    for (int i = 1; i <= 5; ++i) {
        CString instance;
        instance.Format(L"<instance><sop_instance_uid>4.1.1.%d</sop_instance_uid><frame_info>1</frame_info></instance>", i);
        text += instance;
    }
    text += L"</series></study>";
    IXMLDOMDocumentPtr document = Parse(text);
    auto* study = new CVDataStudyInfo(document->GetdocumentElement(), 0);
    study->CreateSeries(SelectNodes(document->GetdocumentElement(), L"series")->Getitem(0), 0, 0, 0, 0);
    return study;
}

class ProgressRecorder : public IVLayoutManager {
public:
    int DoCommand(UINT id, void* p1, void* p2, void*) override
    {
        if (id == 8200)
            told.emplace_back(*static_cast<int*>(p1), *static_cast<int*>(p2));
        return 1;
    }
    std::vector<std::pair<int, int>> told;
};

// Accepts the volume order and runs what the test gives while it is being asked.
class AcceptingLoader : public IVLoader {
public:
    int Request(int, void*, CString&, CString&, void**, int, int, int) override { return 0; }
    int ReleaseRequest(int, void**, CString*, int) override { return 0; }
    int Request3D(void*, CString&, CString&, void** volume, CString, CString) override
    {
        *volume = nullptr;
        if (whileAsked)
            whileAsked();
        return 1;
    }
    std::function<void()> whileAsked;
};

// The loader accepts the order and its volume fails to build before the answer is back (the
// failure told on the same thread): the views are left with the failure, not with progress 0.
// A failure told after the answer follows progress 0 and ends the loading all the same.
TEST(DataUnitCreationTest, AVolumeThatFailsWhileAskedEndsItsLoading)
{
    for (const bool during : {true, false}) {
        SCOPED_TRACE(during ? "failed while asked" : "failed later");
        ScopedHost host;
        ProgressRecorder layout;
        AcceptingLoader loader;
        host.Viewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
        host.Viewer(corbant::kViewerLoader, static_cast<IVLoader*>(&loader));
        CVDataManager manager;
        ASSERT_EQ(manager.AddLoadedStudy(VolumeStudy()), 2);
        manager.SetNextDataUnitID(80);
        CVDataUnit* unit = manager.CreateDataUnit(L"4.1", L"4.1.1", CString(), 1, -1);
        ASSERT_NE(unit, nullptr);
        ASSERT_NE(unit->GetVolumeData(), nullptr);
        const auto fail = [&] {
            CString error;
            error.Format(L"<loader><response><notification_message_type>NMT_ORD_VOLUME_ERROR_INFO"
                         L"</notification_message_type><volume><volume_id>v</volume_id><caller_id>%u/0/0/5"
                         L"</caller_id><error_desc>Can't create volume</error_desc></volume></response></loader>",
                         unit->GetVolumeID());
            manager.OnLoaderNotification(Parse(error)->GetdocumentElement());
        };
        if (during)
            loader.whileAsked = fail;
        EXPECT_EQ(unit->GetVolumeData()->SendVolumeORD(0, 0, 5, L"SendVolumeORD"), 1);
        if (!during)
            fail();
        const int number = static_cast<int>(unit->GetVolumeID());
        const std::vector<std::pair<int, int>> expected =
            during ? std::vector<std::pair<int, int>>{{number, 1000}}
                   : std::vector<std::pair<int, int>>{{number, 0}, {number, 1000}};
        EXPECT_EQ(layout.told, expected);
        EXPECT_EQ(unit->GetVolumeData()->SendVolumeORD(0, 0, 5, L"SendVolumeORD"), 0) << "asked once";
        EXPECT_EQ(layout.told, expected);
        manager.ReleaseAll();
    }
}

} // namespace dataunitcreationtest
