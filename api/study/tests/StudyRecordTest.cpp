// The study record: lookups over its four series lists, bookmarks, the site profile and the
// relation framework's slots.
#include "StudyTestKit.h"

#include "api/framework/IVObserver.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVDataManager.h"
#include "api/host/tests/SystemInfoFake.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/CallerID.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <set>

namespace studyrecordtest {

// Instance UIDs are the series UID plus a suffix counted from zero: SeriesOf("1.1", 2) gives the
// instances 1.1.0 and 1.1.1. The lookups below depend on this numbering. With a count of zero the
// element holds no instance at all.
IXMLDOMNodePtr SeriesOf(const std::string& uid, int instances, const std::string& key = "")
{
    std::string text = "<series><modality>CT</modality><series_instance_uid>" + uid +
                       "</series_instance_uid><series_key>" + key + "</series_key>";
    for (int i = 0; i < instances; ++i)
        text += "<instance><sop_instance_uid>" + uid + "." + std::to_string(i) + "</sop_instance_uid></instance>";
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_EQ(document->loadXML(CString((text + "</series>").c_str())), VARIANT_TRUE);
    return document->GetdocumentElement();
}

// A study whose lists and texts the tests fill directly.
class TestStudy : public CVDataStudyInfo {
public:
    // The list number picks one of the four lists: 0 for the image series, 2 for the reports and 3
    // for the ECG series. The unique_ptr hands the series to the study, so the returned pointer is
    // borrowed and ends with the series.
    CVDataSeriesInfo* Add(int list, const std::string& uid, int instances, const std::string& key = "")
    {
        return Series().AppendToList(
            list, std::make_unique<CVDataSeriesInfo>(SeriesOf(uid, instances, key), this, 0, CString(), 0));
    }
    // Writes all three fields at once. A test that changes one of them must repeat the others, or
    // they are overwritten.
    void Set(const CString& modality, const CString& key, const CString& csCode)
    {
        Record().SetModality(modality);
        Record().SetStudyKey(key);
        Record().SetCSCode(csCode);
    }
    void SetStudyUID(const CString& uid) { Record().SetStudyUID(uid); }
    void SetDataUID(unsigned int uid) { ViewState().SetDataUID(uid); }
};

class FakeDataManager : public IVDataManager {
public:
    CVDataStudyInfo* GetCurrentStudy() override { return nullptr; }
    // Post-increment: the first record asking gets 40 and the next one 41.
    unsigned int GetNewDataUID() override { return next++; }
    CVDataStudyInfo* FindOpenedStudyByUID(CString) override { return nullptr; }
    void SetStudyBookmark(CString group, CString uid, int bookmark) override
    {
        // Zero takes the mark away and any other value sets it. Group and UID are joined into one
        // key, so the same UID under another group is a separate mark.
        if (bookmark != 0)
            marks.insert((group + L"|" + uid).str());
        else
            marks.erase((group + L"|" + uid).str());
    }
    BOOL IsStudyBookmarked(CString group, CString uid) override
    {
        return marks.count((group + L"|" + uid).str()) != 0 ? TRUE : FALSE;
    }
    int IsRelatedExamHold() override { return 0; }

    unsigned int next = 40;
    std::set<std::wstring> marks;
};

TEST(StudyRecordTest, DefaultsAndTheDataUIDFromTheDataManager)
{
    ScopedLookups lookups;
    FakeDataManager manager;
    // Registered before the two records are made, because their data UIDs come from this counter.
    lookups.SetViewer(corbant::kViewerDataManager, &manager);
    CVDataStudyInfo first;
    CVDataStudyInfo second;
    EXPECT_EQ(first.GetDataUID(), 40u);
    EXPECT_EQ(second.GetDataUID(), 41u);
    EXPECT_EQ(first.GetType(), L"DATA_STUDY");
    EXPECT_EQ(first.Record().GetOtherPatientID(), L"OtherPatientID");
    EXPECT_EQ(first.Record().GetStudyStatusCode(), -1);
    EXPECT_EQ(first.Record().IsIgnoreTomoVerifiedOrientation(), 1);
    EXPECT_EQ(first.ViewState().GetCurrent3DSeriesIndex(), -1);
    EXPECT_EQ(first.GetRelationID(), 0);
    EXPECT_EQ(first.GetRelationData(), -1);
    EXPECT_EQ(first.Dimensions().GetDimensionIndexRoot()->GetnodeName(), L"D");
    // On empty lists -1 lies before the range, 0 is the first missing entry and 1 is past it. Each
    // index lookup has to answer null for all three.
    for (int i : {-1, 0, 1}) {
        EXPECT_EQ(first.GetSeriesInfo(i), nullptr);
        EXPECT_EQ(first.GetNonImageSeriesInfoByIndex(i), nullptr);
        EXPECT_EQ(first.GetSRSeriesInfoByIndex(i), nullptr);
        EXPECT_EQ(first.GetECGSeriesInfoByIndex(i), nullptr);
        EXPECT_EQ(first.GetGSPS(i), nullptr);
        EXPECT_EQ(first.GetRelatedExam(i), nullptr);
        EXPECT_EQ(first.GetCSRelatedExam(i), nullptr);
    }
}

TEST(StudyRecordTest, LookupsSearchTheFourListsInOrder)
{
    TestStudy study;
    // The UID 1.1 stands in two lists on purpose: an image series with two instances and an ECG
    // series with three. Lookups by UID alone are therefore ambiguous, and the checks below show
    // which of the two answers.
    CVDataSeriesInfo* image = study.Add(0, "1.1", 2, "k1");
    CVDataSeriesInfo* other = study.Add(0, "1.2", 1);
    CVDataSeriesInfo* report = study.Add(2, "2.1", 1, "k2");
    CVDataSeriesInfo* ecg = study.Add(3, "1.1", 3);

    EXPECT_EQ(study.GetSeriesInfo(L"1.1", 0), image);
    EXPECT_EQ(study.GetSeriesInfo(L"2.1", 1), report);
    EXPECT_EQ(study.GetSeriesInfo(L"9.9", 0), nullptr);
    // The index counts within the series' own list, not across all four: 1.2 is the second image
    // series and gives 1, while 2.1 is the only report and gives 0. An unknown UID gives -1.
    EXPECT_EQ(study.GetSeriesIndex(L"1.2", 0), 1);
    EXPECT_EQ(study.GetSeriesIndex(L"2.1", 0), 0);
    EXPECT_EQ(study.GetSeriesIndex(L"9.9", 0), -1);
    // Only the ECG series reaches instance 1.1.2, so this lookup must go on past the image series
    // of the same UID.
    EXPECT_EQ(study.GetSeriesInfo(L"1.1", CString(L"1.1.2")), ecg);
    EXPECT_EQ(study.GetSeriesInfoByKey(L"k2"), report);
    EXPECT_EQ(study.GetInstanceInfo(L"1.1", L"1.1.1"), image->GetInstanceInfo(1));
    // The instance lookup behaves differently from the series lookup above: image series 1.1 ends
    // at 1.1.1, and the ECG instance 1.1.2 is not found through it.
    EXPECT_EQ(study.GetInstanceInfo(L"1.1", L"1.1.2"), nullptr);

    // The last list searched answers: the ECG series has a different count.
    CVDataSeriesInfo probe(SeriesOf("1.1", 2), nullptr, 0, CString(), 0);
    // The probe has as many instances as the image series, yet the answer is -1 because the ECG
    // series has three. With three instances the next probe gives 0, and a UID in no list gives 1.
    EXPECT_EQ(study.IsInSeriesList(&probe), -1);
    CVDataSeriesInfo probe3(SeriesOf("1.1", 3), nullptr, 0, CString(), 0);
    EXPECT_EQ(study.IsInSeriesList(&probe3), 0);
    CVDataSeriesInfo unknown(SeriesOf("9.9", 1), nullptr, 0, CString(), 0);
    EXPECT_EQ(study.IsInSeriesList(&unknown), 1);

    // The answer is 2 for a known and for an unknown series alike, so it does not tell whether one
    // was found. The status of the series does.
    EXPECT_EQ(study.CompleteSeriesLoading(L"1.2", 0), 2);
    EXPECT_EQ(other->State().GetStatus(), 1);
    EXPECT_EQ(study.CompleteSeriesLoading(L"9.9", 0), 2);

    EXPECT_EQ(study.GetNRemoveAtSeriesInfo(5), nullptr);
    // Taking a series out returns it to the caller, who has to delete it; the study no longer
    // counts it.
    CVDataSeriesInfo* taken = study.GetNRemoveAtSeriesInfo(L"2.1", 0);
    EXPECT_EQ(taken, report);
    EXPECT_EQ(study.GetNumOfSRSeries(), 0);
    delete taken;
    // Removes the series of this UID from every list: both the image and the ECG series go, and
    // only 1.2 remains. The pointers image and ecg must not be used after this.
    study.DeleteSeries(L"1.1");
    EXPECT_EQ(study.GetNumOfSeries(), 1);
    EXPECT_EQ(study.GetNumOfECGSeries(), 0);
    EXPECT_EQ(study.RemoveSeries(other), 2);
    EXPECT_EQ(study.GetSeriesCount(), 0);
}

TEST(StudyRecordTest, CombinedSeriesAndViewedFrames)
{
    TestStudy study;
    CVDataSeriesInfo* target = study.Add(0, "1.1", 1);
    target->AddSeries(new CVDataSeriesInfo(SeriesOf("5.5", 1), nullptr, 0, CString(), 0));
    // The lookup answers the series that took the other one in, not the series with the UID
    // itself. So 5.5 leads to target, while 1.1 is in the list but was added to no other series
    // and gives null.
    EXPECT_EQ(study.GetCombineSourceSeries(L"5.5"), target);
    EXPECT_EQ(study.GetCombineSourceSeries(L"1.1"), nullptr);
    EXPECT_EQ(study.GetViewedFrameCount(), 0);
}

TEST(StudyRecordTest, ModalityBookmarksAndTheMainDatabase)
{
    ScopedLookups lookups;
    FakeDataManager manager;
    studytest::FakeProfile profile;
    lookups.SetViewer(corbant::kViewerDataManager, &manager);
    lookups.SetGlobal(corbant::kGlobalInfoFromServer, &profile);
    TestStudy study;
    study.SetStudyUID(L"3.3");

    // In each row the expected modality is the text before the first backslash or slash, and an
    // empty text stays empty. The loop leaves key 12 and an empty CS code behind, which the main
    // database checks further down start from.
    const struct {
        const wchar_t* modality;
        const wchar_t* represent;
    } modalities[] = {{L"CT\\PR", L"CT"}, {L"MR", L"MR"}, {L"", L""}, {L"CT/SR/ECG/DOC", L"CT"}, {L"US/SR", L"US"}};
    for (const auto& m : modalities) {
        study.Set(m.modality, L"12", L"");
        EXPECT_EQ(study.GetRepresentModality(), m.represent);
    }

    EXPECT_EQ(study.GetBookmark(), 0);
    study.SetBookmark(1);
    EXPECT_EQ(study.GetBookmark(), 1);
    // Empties the store without telling the study, so that only its own bookmark can still answer.
    manager.marks.clear();
    EXPECT_EQ(study.GetBookmark(), 1) << "the local bookmark counts without the store";
    study.SetBookmark(0);
    EXPECT_EQ(study.GetBookmark(), 0);

    // With the profile's check off the answer is 1. Once it is on, key 12 without a CS code still
    // gives 1, but key 0 gives 0, and so does key 12 together with a CS code.
    EXPECT_EQ(study.IsFromMainDB(), 1);
    profile.mainDBCheck = 1;
    EXPECT_EQ(study.IsFromMainDB(), 1);
    study.Set(L"CT", L"0", L"");
    EXPECT_EQ(study.IsFromMainDB(), 0);
    study.Set(L"CT", L"12", L"CS1");
    EXPECT_EQ(study.IsFromMainDB(), 0);

    // Letter case and trailing spaces do not matter, but a leading space does: " L" gives 255, the
    // same as an empty text.
    EXPECT_EQ(LateralityCodeFromText(L"l  "), 0);
    EXPECT_EQ(LateralityCodeFromText(L"R"), 1);
    EXPECT_EQ(LateralityCodeFromText(L"b"), 2);
    EXPECT_EQ(LateralityCodeFromText(L" L"), 255);
    EXPECT_EQ(LateralityCodeFromText(L""), 255);
}

struct SystemInfo : SystemInfoFake {
    SystemInfo() { texts[corbant::kSystemInfoTempFolder] = L"/tmp/pelidor/"; }
};

TEST(StudyRecordTest, CopiedTextsAndTheSavePath)
{
    ScopedLookups lookups;
    SystemInfo info;
    lookups.SetGlobal(corbant::kGlobalSystemInfo, &info);
    TestStudy study;
    study.SetStudyUID(L"1.9");
    study.Set(L"CT", L"5", L"C");
    study.Record().SetStudyGroupID(L"G");
    study.Record().SetVerifyTime(L"V");
    study.Record().SetOpenMode(1);
    TestStudy copy;
    study.CopyStringData(&copy);
    EXPECT_EQ(copy.GetStudyUID(), L"1.9");
    EXPECT_EQ(copy.GetModality(), L"CT");
    EXPECT_EQ(copy.GetStudyKey(), L"5");
    EXPECT_EQ(copy.Record().GetCSCode(), L"C");
    EXPECT_EQ(copy.Record().GetStudyGroupID(), L"G");
    EXPECT_EQ(copy.GetVerifyTime(), L"V");
    // The source was set to 1 above. The copy keeps 0, since only the texts are carried over and
    // the open mode is a number.
    EXPECT_EQ(copy.Record().GetOpenMode(), 0);
    EXPECT_EQ(study.GetDICOMSavePath(), L"/tmp/pelidor/");
    // This series is in none of the study's lists; it knows the study only through the parent
    // pointer, and must give the same folder.
    CVDataSeriesInfo series(SeriesOf("1.1", 0), &study, 0, CString(), 0);
    EXPECT_EQ(series.GetDICOMSavePath(), L"/tmp/pelidor/");
}

class CountingObserver : public IVObserver {
public:
    int Update(CVSubject*, std::uint64_t) override { return ++updates; }
    int updates = 0;
};

TEST(StudyRecordTest, RelationSlotsAttachTransferAndCleanUp)
{
    ScopedLookups lookups;
    studytest::FakeRelations relations;
    studytest::FakeParameter parameter;
    lookups.SetViewer(corbant::kViewerRelationManager, &relations);
    TestStudy study;
    // A fixed data UID, because TransferData compares it with the caller's volumeId: 8 is refused
    // with 0 and 9 goes through.
    study.SetDataUID(9);

    CountingObserver observer;
    // Code 1 attaches the observer and code 2 detaches it, which the unchanged count after the
    // second Notify proves. The unknown code 7 also answers 1, so the return value says nothing
    // about what was done.
    EXPECT_EQ(study.ProcessRelation(1, &observer), 1);
    study.Notify(1);
    EXPECT_EQ(observer.updates, 1);
    EXPECT_EQ(study.ProcessRelation(2, &observer), 1);
    study.Notify(1);
    EXPECT_EQ(observer.updates, 1);
    EXPECT_EQ(study.ProcessRelation(7, &observer), 1);

    relations.parameters[4] = &parameter;
    _CALLERID caller;
    caller.viewId = 2;
    caller.imageIndex = 6;
    caller.relationId = 4;
    caller.volumeId = 8;
    int image = 0;
    EXPECT_EQ(study.TransferData(caller, &image, 1, 0, 5), 0);
    EXPECT_TRUE(parameter.sets.empty());
    caller.volumeId = 9;
    EXPECT_EQ(study.TransferData(caller, &image, 1, 0, 5), 2);
    EXPECT_EQ(study.TransferData(caller, nullptr, 2, 0, 5), 2);
    ASSERT_EQ(parameter.sets.size(), 2u);
    // Kind 1 sets parameter 10412 and kind 2 sets 10424. The caller's image index 6 becomes the
    // parameter index and extra[0]. The last argument, 5, arrives in extra[1] for kind 1 only; for
    // kind 2 it is 0, and the null value is passed on as it is.
    EXPECT_EQ(CVParamIDGen::FetchID(parameter.sets[0].id), 10412u);
    EXPECT_EQ(CVParamIDGen::FetchParamIndex(parameter.sets[0].id), 6);
    EXPECT_EQ(CVParamIDGen::FetchViewID(parameter.sets[0].id), 2);
    EXPECT_EQ(parameter.sets[0].extra[0], 6);
    EXPECT_EQ(parameter.sets[0].extra[1], 5);
    EXPECT_EQ(CVParamIDGen::FetchID(parameter.sets[1].id), 10424u);
    EXPECT_EQ(parameter.sets[1].value, nullptr);
    EXPECT_EQ(parameter.sets[1].extra[1], 0);

    CVDataStudyInfo other;
    relations.data[1] = &study;
    relations.data[2] = &other;
    relations.data[3] = &study;
    // The study fills relations 1 and 3 while another record fills 2. Only the slots holding this
    // very study may be cleared.
    EXPECT_EQ(study.CleanUp(), 2);
    EXPECT_EQ(relations.data[1], nullptr);
    EXPECT_EQ(relations.data[2], &other);
    EXPECT_EQ(relations.data[3], nullptr);
}

} // namespace studyrecordtest
