// The series record's own operations: status, counts, header texts and ownership of instances.
#include "StudyTestKit.h"

#include "api/framework/IVGPUManager.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

namespace seriesrecordtest {

namespace fs = std::filesystem;

// Exercises CVDataSeriesInfo on its own, mostly with series parsed from XML and in one test with
// real DICOM files. SeriesOf builds the XML, with instances named u0, u1 and so on. A fake loader,
// profile and GPU manager are placed in the lookups, so a test can check what a series asked of
// them and also that it asked nothing. Instances belong to the series that created them; another
// series may list them, but removing or destroying that list must leave them alive.
IXMLDOMNodePtr SeriesOf(const std::string& modality, int instances, const std::string& extra = "")
{
    std::string text = "<series><modality>" + modality + "</modality><series_instance_uid>7.7</series_instance_uid>";
    // The extra XML goes into each instance, not into the series. With a count of 0 the result is
    // a bare series element.
    for (int i = 0; i < instances; ++i)
        text += "<instance><sop_instance_uid>u" + std::to_string(i) + "</sop_instance_uid>" + extra + "</instance>";
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_EQ(document->loadXML(CString((text + "</series>").c_str())), VARIANT_TRUE);
    return document->GetdocumentElement();
}

TEST(SeriesRecordTest, StatusAndThreeDimensionalViewing)
{
    CVDataSeriesInfo series;
    // The first argument is taken out of the status and the second put in: 3 without 2 and with 4
    // gives 5. Taking out and putting in the same value leaves the status at 3 and returns -1
    // instead of 2.
    EXPECT_EQ(series.ModifyStatus(0, 3), 2);
    EXPECT_EQ(series.ModifyStatus(1, 1), -1);
    EXPECT_EQ(series.State().GetStatus(), 3);
    EXPECT_EQ(series.ModifyStatus(2, 4), 2);
    EXPECT_EQ(series.State().GetStatus(), 5);

    struct Case {
        const char* modality;
        int count;
        int expected;
    };
    // Three CT images are too few and four MR images are enough. Nine US images do not help, since
    // the modality has to fit as well, and lower-case "ct" with four images gives 0.
    const Case cases[] = {{"CT", 3, 0}, {"ct", 4, 0}, {"MR", 4, 1}, {"CT", 5, 1}, {"US", 9, 0}};
    for (const Case& c : cases) {
        CVDataSeriesInfo record(SeriesOf(c.modality, c.count), nullptr, 0, CString(), 0);
        EXPECT_EQ(record.Is3DPossible(), c.expected) << c.modality << c.count;
    }
}

TEST(SeriesRecordTest, NonImageSeriesByModalityAndContent)
{
    struct Case {
        const char* modality;
        const char* sopClass;
        int expected;
    };
    // PR and SR count as non-image by modality alone, even with an empty class. DOC SR and ECG
    // also need a report or waveform class, so with the CT image class they stay image series. The
    // last case is the reverse: a key object class does not turn a CT series into a non-image one.
    const Case cases[] = {
        {"PR", "", 1},
        {"SR", "", 1},
        {"DOC SR", "1.2.840.10008.5.1.4.1.1.88.33", 1},
        {"DOC SR", "1.2.840.10008.5.1.4.1.1.2", 0},
        {"ECG", "1.2.840.10008.5.1.4.1.1.9.1.1", 1},
        {"ECG", "1.2.840.10008.5.1.4.1.1.2", 0},
        {"MG", "1.2.840.10008.5.1.4.1.1.1.2", 1},  // worklist instances have no image size yet
        {"CT", "1.2.840.10008.5.1.4.1.1.88.59", 0},
    };
    for (const Case& c : cases) {
        CVDataSeriesInfo series(SeriesOf(c.modality, 1, std::string("<sop_class_uid>") + c.sopClass + "</sop_class_uid>"),
                                nullptr, 0, CString(), 0);
        EXPECT_EQ(series.IsNonImageSeries(), c.expected) << c.modality << " " << c.sopClass;
    }
}

TEST(SeriesRecordTest, MagneticFieldStrengthAndFrameOfReferenceFromTheHeaders)
{
    studytest::Session session;
    const fs::path folder = studytest::Scratch("record_headers");
    std::vector<fs::path> files;
    // Only the fifth file has a frame of reference and, further down, only the first gets a field
    // strength. Each value can thus come from one file alone, and the series has to look at both
    // ends of the list.
    const char* frames[] = {"", "", "", "", "1.2.4"};
    for (int i = 0; i < 5; ++i) {
        files.push_back(folder / ("IMG" + std::to_string(i)));
        std::vector<std::string> lines = {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.4]",
                                          "(0008,0018) UI [3.3." + std::to_string(i) + "]", "(0008,0060) CS [MR]"};
        if (*frames[i] != '\0')
            lines.push_back(std::string("(0020,0052) UI [") + frames[i] + "]");
        if (i == 0)
            lines.push_back("(0018,0087) DS [3]");
        ASSERT_TRUE(studytest::MakeDicom(files.back(), lines));
    }
    studytest::FakeProfile profile;
    // The series asks this profile whether frames of reference are compared at all; compareFrames
    // is the switch the test turns off and on.
    session.Lookups().SetGlobal(corbant::kGlobalInfoFromServer, &profile);
    studytest::FakeLoader loader;
    session.Lookups().SetViewer(corbant::kViewerLoader, &loader);

    // The fifth file hands its frame of reference to the series while the series is read, so
    // no header is asked for it.
    std::vector<CString> paths = studytest::Paths(files);
    CVDataSeriesInfo series(paths.data(), 5, nullptr);
    EXPECT_EQ(series.GetFrameOfReferenceUID(), L"1.2.4");
    EXPECT_EQ(loader.requests.size(), 0u);
    EXPECT_EQ(series.Attributes().GetMagneticFieldStrength(), L"3");

    // Not compared: empty at once and for good.
    profile.compareFrames = 0;
    // Starting at the second path and taking three files leaves out both the file with the field
    // strength and the one with the frame of reference.
    CVDataSeriesInfo uncompared(paths.data() + 1, 3, nullptr);
    EXPECT_EQ(uncompared.GetFrameOfReferenceUID(), L"");
    profile.compareFrames = 1;
    EXPECT_EQ(uncompared.GetFrameOfReferenceUID(), L"");
    EXPECT_EQ(uncompared.Attributes().GetMagneticFieldStrength(), L"");

    CVDataSeriesInfo empty;
    empty.SetFrameOfReferenceUID(L"1.2");
    // The first value set stays; a later, different one is ignored.
    empty.SetFrameOfReferenceUID(L"1.3");
    EXPECT_EQ(empty.GetFrameOfReferenceUID(), L"1.2");
    EXPECT_EQ(empty.Attributes().GetMagneticFieldStrength(), L"");
}

TEST(SeriesRecordTest, MagneticFieldStrengthWithoutAHeaderAsksTheLoaderOnce)
{
    ScopedLookups lookups;
    studytest::FakeLoader loader;
    lookups.SetViewer(corbant::kViewerLoader, &loader);
    // A CT series answers with an empty text straight away and does not trouble the loader.
    CVDataSeriesInfo ct(SeriesOf("CT", 2), nullptr, 0, CString(), 0);
    EXPECT_EQ(ct.Attributes().GetMagneticFieldStrength(), L"");
    EXPECT_TRUE(loader.requests.empty());
    // Two instances lead to one request, not two. The loader has no header to give, so the text
    // stays empty until it is set directly.
    CVDataSeriesInfo mr(SeriesOf("MR", 2), nullptr, 0, CString(), 0);
    EXPECT_EQ(mr.Attributes().GetMagneticFieldStrength(), L"");
    ASSERT_EQ(loader.requests.size(), 1u);
    EXPECT_EQ(loader.requests[0].code, 14);
    mr.SetMagneticFieldStrength(L"1.5");
    EXPECT_EQ(mr.Attributes().GetMagneticFieldStrength(), L"1.5");
}

// Records the series UIDs in the order of the calls, so a test can tell which release came last.
class RecordingGPU : public IVGPUManager {
public:
    void DestroyHalfVolume(CString seriesUID) override { destroyed.push_back(seriesUID); }
    std::vector<CString> destroyed;
};

TEST(SeriesRecordTest, RemovalsDeleteOnlyTheSeriesOwnInstances)
{
    ScopedLookups lookups;
    RecordingGPU gpu;
    lookups.SetViewer(corbant::kViewerGPUManager, &gpu);
    // Held by a bare pointer because the test deletes it at a chosen moment: after the listing
    // series is gone, and just before the last GPU release is checked.
    auto* owner = new CVDataSeriesInfo(SeriesOf("CT", 2), nullptr, 0, CString(), 0);
    CVDataInstanceInfo* foreign = owner->GetInstanceInfo(1);

    {
        CVDataSeriesInfo lister(SeriesOf("CT", 5), nullptr, 0, CString(), 0);
        // Adding only lists the instance; its parent remains the owner. The lister now holds two
        // instances called u1, its own and this one.
        lister.AddInstance(foreign);
        EXPECT_EQ(lister.GetInstanceCount(), 6);
        // Keeps the given instance and drops the other five: its own u0, u1, u2 and u4 are
        // deleted, while the foreign u1 is only taken off the list.
        lister.RemoveInstanceInfoExpectParam(lister.GetInstanceInfo(3));
        EXPECT_EQ(lister.GetInstanceCount(), 1);
        EXPECT_EQ(lister.GetInstanceInfo(0)->GetSOPInstanceUID(), L"u3");
        // The lookup by UID has to follow the removal: u3 moves from index 3 to 0, and u1 is no
        // longer found.
        EXPECT_EQ(lister.Instances().FindSOPIndex(L"u3"), 0);
        EXPECT_EQ(lister.Instances().FindSOPIndex(L"u1"), -1);
        EXPECT_EQ(foreign->GetSOPInstanceUID(), L"u1");
        lister.AddInstance(foreign);
        lister.RemoveInstanceInfoAll();
        EXPECT_EQ(lister.GetInstanceCount(), 0);
        EXPECT_EQ(foreign->GetParentSeries(), owner);
        // Listed once more and left there, so that the destructor at the end of this block also
        // meets a foreign instance.
        lister.AddInstance(foreign);
    }
    // The series that listed it is gone; the instance lives on in its own series.
    EXPECT_EQ(owner->GetInstanceInfo(1), foreign);
    EXPECT_EQ(foreign->GetSOPInstanceUID(), L"u1");
    EXPECT_FALSE(gpu.destroyed.empty());
    delete owner;
    EXPECT_EQ(gpu.destroyed.back(), L"7.7");
}

TEST(SeriesRecordTest, CountsOrdinalsAndCopies)
{
    CVDataSeriesInfo series(SeriesOf("CT", 3, "<concate_uid>c1</concate_uid>"), nullptr, 0, CString(), 0);
    // The three instances share the UID c1 and count as one image.
    EXPECT_EQ(series.GetConcateImageCount(), 1);
    // This instance has no such UID and counts by itself, which makes two. The shown image count
    // next to it still counts all four one by one.
    series.AddInstance(new CVDataInstanceInfo(0, SeriesOf("CT", 0), &series, 0));
    EXPECT_EQ(series.GetConcateImageCount(), 2);
    EXPECT_EQ(series.Instances().GetShownImageCount(), 4);
    series.GetInstanceInfo(2)->Identity().SetOrdinal(-3);
    // The smallest ordinal is remembered, so the -3 just set does not show yet. Only raising the
    // flag makes the next call search again, and the flag stays raised afterwards.
    EXPECT_EQ(series.GetMinOrdinal(), 1);
    series.SetOrdinalUpdatedFlag(1);
    EXPECT_EQ(series.GetMinOrdinal(), -3);
    EXPECT_EQ(series.IsOrdinalUpdated(), 1);
    CVDataSeriesInfo none;
    EXPECT_EQ(none.SetMinOrdinal(), 0);

    series.SetFMXTemplateType(L"T");
    CVDataSeriesInfo copy;
    EXPECT_EQ(copy.GetSeriesUID(0, -1), L"");
    // Copies the texts of the series but neither its instances nor their UID index, so the copy
    // cannot find u0.
    EXPECT_EQ(series.CopyStringData(&copy), 1);
    EXPECT_EQ(copy.GetSeriesUID(0, -1), L"7.7");
    EXPECT_EQ(copy.GetModality(), L"CT");
    EXPECT_EQ(copy.GetFMXTemplateType(), L"T");
    EXPECT_EQ(copy.GetInstanceCount(), 0);
    EXPECT_EQ(copy.Instances().FindSOPIndex(L"u0"), -1);

    series.AddSeries(new CVDataSeriesInfo(SeriesOf("CT", 1), nullptr, 0, CString(), 0));
    EXPECT_EQ(series.GetCombineSeriesCount(), 1);
    EXPECT_NE(series.GetCombinedSeriesInfo(0), nullptr);
    EXPECT_EQ(series.GetCombinedSeriesInfo(1), nullptr);
    EXPECT_EQ(series.GetInstanceInfo(-1), nullptr);
    // With four instances, 3 is the last valid index. Positions outside the range give null here
    // and do not throw, and so does an unknown key.
    EXPECT_EQ(series.GetInstanceInfo(4), nullptr);
    EXPECT_EQ(series.GetInstanceInfo(L"u2"), series.GetInstanceInfo(2));
    EXPECT_EQ(series.Instances().GetInstanceInfoByKey(L"none"), nullptr);
    EXPECT_EQ(series.UnloadInstanceMemory(), 1);
}

} // namespace seriesrecordtest
