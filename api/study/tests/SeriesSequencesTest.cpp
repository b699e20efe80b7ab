// Passes over the slice positions against a numpy oracle; sorting, thumbnails and the
// presentation-state links of a series.
#include "StudyTestKit.h"

#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/CallerID.h"
#include "base/CodePage.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace seriessequencestest {

namespace fs = std::filesystem;

// Opens the protected rebuild of the sequences to the tests.
class TestSeries : public CVDataSeriesInfo {
public:
    using CVDataSeriesInfo::CVDataSeriesInfo;
    using CVDataSeriesInfo::ReflashSequenceData;
};

// One file for the Python script to write. When hasPosition is false, the writer puts the word
// none in place of x, y and z, so their values don't matter.
struct Instance {
    std::string uid;
    int number;
    int frames;
    bool hasPosition;
    double x, y, z;
};

// The passes (sequences) and the C-sequences of one case, each as its number and its member UIDs
// in order. The number becomes the last component of the sequence UID; C-sequence numbers start at
// 1000. A current of "cseq" means that the C-sequences are the set in use after a rebuild.
struct Grouping {
    std::vector<std::pair<int, std::vector<std::string>>> sequences;
    std::vector<std::pair<int, std::vector<std::string>>> cSequences;
    std::string current;
};

// Writes the files with pydicom and reads back the grouping numpy computed on its own, for
// every case's folder from one start.
std::vector<Grouping> MakeAllFiles(const std::vector<std::pair<fs::path, std::vector<Instance>>>& cases)
{
    std::string arguments;
    for (const auto& [folder, instances] : cases) {
        const fs::path list = folder / "instances.txt";
        // The stream is local to the loop body, so each list is flushed and closed before Python
        // starts.
        std::ofstream out(list);
        for (const Instance& i : instances) {
            out << i.uid << ' ' << i.number << ' ' << i.frames << ' ';
            if (i.hasPosition)
                out << i.x << ' ' << i.y << ' ' << i.z << '\n';
            else
                out << "none\n";
        }
        arguments += " " + testkit::Quote(list) + " " + testkit::Quote(folder);
    }
    std::string output;
    const int status =
        testkit::RunPython(testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "passes.py") + arguments, &output);
    EXPECT_EQ(status, 0) << output;
    // The list begins with one open entry. SEQ and C-sequence lines fill the last entry; a CURRENT
    // line completes it and opens the next.
    std::vector<Grouping> groupings(1);
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        // Fetched anew for each line, because emplace_back below may move the entries and leave an
        // older reference dangling.
        Grouping& grouping = groupings.back();
        if (kind == "CURRENT") {
            words >> grouping.current;
            groupings.emplace_back();
            continue;
        }
        int number = 0;
        words >> number;
        std::vector<std::string> uids;
        for (std::string uid; words >> uid;)
            uids.push_back(uid);
        (kind == "SEQ" ? grouping.sequences : grouping.cSequences).emplace_back(number, uids);
    }
    // After the last CURRENT line one empty entry is left over: 8 cases give 9 entries, cut back
    // to 8. If the script stopped early, the missing cases become empty groupings, so indexing by
    // case stays in range.
    groupings.resize(cases.size());
    return groupings;
}

Grouping MakeFiles(const fs::path& folder, const std::vector<Instance>& instances)
{
    // MakeAllFiles returns exactly one entry for each case, so front() exists even when the script
    // failed.
    return MakeAllFiles({{folder, instances}}).front();
}

// Copies count strings out of an array owned by the series. With a count of 0 the pointer is never
// read, so null is allowed then.
std::vector<std::string> Strings(const CString* array, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(base::ToNarrow(array[i].str()));
    return out;
}

// Instance number k + 1 at position k of the slice positions, pass after pass.
std::vector<Instance> Passes(int passes, int positions, double step)
{
    std::vector<Instance> instances;
    for (int p = 0; p < passes; ++p) {
        for (int k = 0; k < positions; ++k) {
            // Numbers run on through the passes: with 10 positions, the first instance of the
            // second pass is 1 * 10 + 0 + 1 = 11 and lies at z 5.0 again, like instance 1.
            const int n = p * positions + k + 1;
            instances.push_back({"1.2.3." + std::to_string(n), n, 1, true, 10.0, -20.0, 5.0 + k * step});
        }
    }
    return instances;
}

// The two counts are written by hand. They are checked against the oracle first, so an error in
// the script can't pass as the expected result.
struct PassCase {
    const char* what;
    std::vector<Instance> instances;
    int sequences;
    int cSequences;
};

std::vector<PassCase> PassCases()
{
    std::vector<PassCase> cases;
    cases.push_back({"2 passes over 10 positions", Passes(2, 10, 5.0), 2, 10});
    cases.push_back({"10 passes over 3 positions", Passes(10, 3, 5.0), 10, 3});
    // A step of 0.0 puts all six instances at z 5.0, so there are no separate positions to form
    // passes from.
    std::vector<Instance> shared = Passes(1, 6, 0.0);
    cases.push_back({"one shared position", shared, 0, 0});
    std::vector<Instance> origin = Passes(2, 4, 5.0);
    for (Instance& i : origin)
        i.x = i.y = i.z = 0.0;
    cases.push_back({"all at the origin", origin, 0, 0});
    std::vector<Instance> multi = Passes(2, 10, 5.0);
    // A single member with three frames is enough for the whole series to get no sequences, though
    // the positions still form two clean passes.
    multi[4].frames = 3;
    cases.push_back({"a multi-frame member", multi, 0, 0});
    std::vector<Instance> reversed = Passes(2, 10, 5.0);
    // Reverses just the order in which the files are handed over; numbers and positions stay
    // paired. The counts must equal those of the first case, so grouping can't depend on file
    // order.
    std::reverse(reversed.begin(), reversed.end());
    cases.push_back({"files in reverse number order", reversed, 2, 10});
    std::vector<Instance> irregular = Passes(2, 10, 5.0);
    // The second pass starts at the third position and wraps round.
    for (int k = 0; k < 10; ++k)
        irregular[static_cast<size_t>(10 + k)].z = 5.0 + ((k + 2) % 10) * 5.0;
    // Instance 11 lies at z 15.0 and instance 19 at 5.0, while instances 1 and 9 lie at 5.0 and
    // 45.0. The passes cover the same positions but not in step, so two sequences remain and no
    // C-sequences.
    cases.push_back({"a pass that starts elsewhere", irregular, 2, 0});
    std::vector<Instance> gaps = Passes(3, 4, 2.5);
    // Instance 99 has no position and must not disturb the others: the counts stay at 3 passes and
    // 4 positions.
    gaps.push_back({"1.2.3.99", 99, 1, false, 0, 0, 0});
    cases.push_back({"a member without position", gaps, 3, 4});
    return cases;
}

TEST(SeriesSequencesTest, PassesEqualTheNumpyGrouping)
{
    studytest::Session session;
    ASSERT_TRUE(session.Started());
    const std::vector<PassCase> cases = PassCases();
    // The size is read before the entry is added, so the folders are named passes_0, passes_1 and
    // so on, and the cases don't overwrite each other's files.
    std::vector<std::pair<fs::path, std::vector<Instance>>> made;
    for (const PassCase& c : cases)
        made.emplace_back(studytest::Scratch("passes_" + std::to_string(made.size())), c.instances);
    const std::vector<Grouping> groupings = MakeAllFiles(made);
    int index = 0;
    for (const PassCase& c : cases) {
        const fs::path folder = made[static_cast<size_t>(index)].first;
        // The increment belongs here, after the folder was taken with the same index; folder,
        // grouping and case must stay in step.
        const Grouping& expected = groupings[static_cast<size_t>(index++)];
        ASSERT_EQ(static_cast<int>(expected.sequences.size()), c.sequences) << c.what << " (the oracle)";
        ASSERT_EQ(static_cast<int>(expected.cSequences.size()), c.cSequences) << c.what << " (the oracle)";
        std::vector<fs::path> files;
        for (const Instance& i : c.instances)
            files.push_back(folder / i.uid);
        std::vector<CString> paths = studytest::Paths(files);
        TestSeries series(paths.data(), static_cast<int>(paths.size()), nullptr);
        ASSERT_EQ(series.GetInstanceCount(), static_cast<int>(c.instances.size())) << c.what;
        // Building the series from paths does not fill the sequences, so the rebuild is asked for
        // explicitly.
        series.ReflashSequenceData();

        const CString seriesUID = series.GetSeriesUID(0, -1);
        EXPECT_EQ(series.Sequences().IsCSequence(), expected.current == "cseq" ? 1 : 0) << c.what;
        // The count and the member lookups below work on the current set. Where the C-sequences
        // are current, one switch brings the plain passes forward, so that they can be compared
        // with the oracle's.
        if (expected.current == "cseq") {
            EXPECT_EQ(series.ChangeSequenceMode(), 1) << c.what;
        }
        EXPECT_EQ(series.GetSequenceCount(), static_cast<int>(expected.sequences.size())) << c.what;
        for (size_t s = 0; s < expected.sequences.size(); ++s) {
            CString uid;
            uid.Format(L"%s.%d", seriesUID.GetString(), expected.sequences[s].first);
            EXPECT_EQ(series.GetSequenceUID(static_cast<int>(s)), uid) << c.what;
            int count = 0;
            const CString* members = series.GetSequenceRefArr(uid, count);
            EXPECT_EQ(Strings(members, count), expected.sequences[s].second) << c.what << " sequence " << s;
            // This array runs parallel to the members: one series UID for each instance, here the
            // same one throughout.
            const CString* seriesUIDs = series.Sequences().GetSequenceRefSeriesArr(uid, count);
            for (int m = 0; m < count; ++m)
                EXPECT_EQ(seriesUIDs[m], seriesUID);
        }
        for (size_t s = 0; s < expected.cSequences.size(); ++s) {
            int count = 0;
            // C-sequences are reached by a zero-based index, so number 1001 becomes index 1. This
            // lookup works whichever set is current.
            const CString* members =
                series.Sequences().GetCSequenceRefArrBySequencIndex(expected.cSequences[s].first - 1000, count);
            EXPECT_EQ(Strings(members, count), expected.cSequences[s].second) << c.what << " C-sequence " << s;
        }
        // Starting at -1 shows that the call itself sets the count to 0 when the index is one past
        // the end.
        int count = -1;
        EXPECT_EQ(
            series.Sequences().GetCSequenceRefArrBySequencIndex(static_cast<int>(expected.cSequences.size()), count),
            nullptr);
        EXPECT_EQ(count, 0);
    }
}

TEST(SeriesSequencesTest, LookupsOfTheCurrentAndTheAlternateSet)
{
    studytest::Session session;
    const fs::path folder = studytest::Scratch("passes_lookups");
    const std::vector<Instance> instances = Passes(10, 3, 5.0);
    MakeFiles(folder, instances);
    std::vector<fs::path> files;
    for (const Instance& i : instances)
        files.push_back(folder / i.uid);
    std::vector<CString> paths = studytest::Paths(files);
    TestSeries series(paths.data(), static_cast<int>(paths.size()), nullptr);
    // Before the first rebuild there are no sequences: a lookup gives -1, a mode switch returns 0,
    // and the alternate search resets the position to -1.
    EXPECT_EQ(series.Sequences().GetSequenceIndex(L"x"), -1);
    EXPECT_EQ(series.ChangeSequenceMode(), 0);
    int where = 5;
    EXPECT_EQ(series.Sequences().FindAlternateSequenceWithInstance(L"1.2.3.1", &where), L"");
    EXPECT_EQ(where, -1);
    series.ReflashSequenceData();

    // Ten passes over three positions make the C-sequences the current set and the passes the
    // alternate one. The next test, with two passes over three positions, starts with the passes
    // instead.
    ASSERT_EQ(series.Sequences().IsCSequence(), 1);
    const CString seriesUID = series.GetSeriesUID(0, -1);
    const CString second = seriesUID + L".1001";
    EXPECT_EQ(series.Sequences().GetSequenceIndex(second), 1);
    EXPECT_EQ(series.Sequences().GetSequenceIndex(CString(L"")), -1);
    // The instance at the second position of the fourth pass.
    EXPECT_EQ(series.Sequences().FindAlternateSequenceWithInstance(L"1.2.3.11", &where), seriesUID + L".3");
    // Instance 11 is 3 * 3 + 1 + 1, so it belongs to pass 3 and stands at index 1 within it, both
    // counted from zero.
    EXPECT_EQ(where, 1);
    // Files were handed over in number order, so index 10 is instance 11, at the second position
    // and therefore in C-sequence 1.
    EXPECT_EQ(series.Sequences().GetCSequenceIndex(series.GetInstanceInfo(10)), 1);
    EXPECT_EQ(series.Sequences().GetCSequenceIndex(nullptr), -1);
    where = 7;
    EXPECT_EQ(series.Sequences().FindAlternateSequenceWithInstance(L"9.9", &where), L"");
    // Once sequences exist, an unknown instance leaves the position untouched, unlike the search
    // before the first rebuild. Callers have to test the returned UID, not the position.
    EXPECT_EQ(where, 7);

    // Arrays handed out stay readable after the sequences are rebuilt.
    int count = 0;
    const CString* members = series.GetSequenceRefArr(second, count);
    ASSERT_EQ(count, 10);
    series.ReflashSequenceData();
    series.CreateInstance(nullptr, 0);
    // The second C-sequence holds the second position of each pass, so its last member is 9 * 3 +
    // 1 + 1 = 29. The pointer was taken before the rebuild and the CreateInstance call and must
    // still be readable.
    EXPECT_EQ(members[9], L"1.2.3.29");
}

TEST(SeriesSequencesTest, SequenceUIDsMatchWithoutCaseOnlyInTheIndexLookup)
{
    studytest::Session session;
    const fs::path folder = studytest::Scratch("passes_case");
    std::vector<Instance> instances = Passes(2, 3, 5.0);
    MakeFiles(folder, instances);
    std::vector<fs::path> files;
    for (const Instance& i : instances)
        files.push_back(folder / i.uid);
    std::vector<CString> paths = studytest::Paths(files);
    TestSeries series(paths.data(), static_cast<int>(paths.size()), nullptr);
    // Digits and dots have no case. Without letters in the UID before the rebuild, MakeUpper would
    // change nothing and the two lookups could not differ.
    series.AddInstanceUID(L".ab");
    series.ReflashSequenceData();
    ASSERT_EQ(series.GetSequenceCount(), 2);
    CString upper = series.GetSequenceUID(1);
    upper.MakeUpper();
    EXPECT_EQ(series.Sequences().GetSequenceIndex(upper), 1);
    int count = -1;
    EXPECT_EQ(series.GetSequenceRefArr(upper, count), nullptr);
    EXPECT_EQ(count, 0);
}

// Instances are named a, b, c and so on in document order, so a sort result can be read as a short
// word. The names remain letters for up to 26 instances.
IXMLDOMNodePtr NumberedSeries(const std::vector<int>& numbers, int frames = 1)
{
    std::string text = "<series><modality>CT</modality>";
    char name = 'a';
    for (int number : numbers) {
        text += std::string("<instance><sop_instance_uid>") + name + "</sop_instance_uid><image_no>" +
                std::to_string(number) + "</image_no>";
        for (int f = 0; f < frames; ++f)
            text += "<frame_info/>";
        text += "</instance>";
        ++name;
    }
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_EQ(document->loadXML(CString((text + "</series>").c_str())), VARIANT_TRUE);
    return document->GetdocumentElement();
}

TEST(SeriesSequencesTest, SortingIsStableAndMovesTheIndex)
{
    // The input is a=3, b=1, c=2, d=1. Sorting gives b, d, c, a: b and d share number 1 and keep
    // their document order.
    CVDataSeriesInfo series(NumberedSeries({3, 1, 2, 1}), nullptr, 0, CString(), 0);
    EXPECT_EQ(series.Instances().SortInstanceByImageNo(), 2);
    std::wstring order;
    for (int i = 0; i < series.GetInstanceCount(); ++i)
        order += series.GetInstanceInfo(i)->GetSOPInstanceUID().str();
    EXPECT_EQ(order, L"bdca");
    // The UID index must be moved along with the instances; a stale one would still return the
    // positions from before the sort.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(series.Instances().FindSOPIndex(series.GetInstanceInfo(i)->GetSOPInstanceUID()), i);

    // Ordinals go to the positions after the first sort: b=4, d=2, c=9, a=2. The second sort gives
    // d, a, b, c, with the tie between d and a again kept in order.
    const int ordinals[] = {4, 2, 9, 2};
    for (int i = 0; i < 4; ++i)
        series.GetInstanceInfo(i)->Identity().SetOrdinal(ordinals[i]);
    EXPECT_EQ(series.SortInstanceByOrdinal(), 2);
    order.clear();
    for (int i = 0; i < series.GetInstanceCount(); ++i)
        order += series.GetInstanceInfo(i)->GetSOPInstanceUID().str();
    EXPECT_EQ(order, L"dabc");
    EXPECT_EQ(series.GetMinOrdinal(), 2);

    EXPECT_EQ(series.PutGSPSLink(L"c", 7, 8), 2);
    // Adding the same link again returns 0 and stores nothing, which is why the count below is 1.
    // Instance c is at index 3 after the second sort.
    EXPECT_EQ(series.PutGSPSLink(L"c", 7, 8), 0);
    int count = 0;
    EXPECT_EQ(series.GetInstanceInfo(3)->ViewState().GetGSPSLink(8, nullptr, count), 2);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(series.PutGSPSLink(L"zz", 1, 1), 0);
}

TEST(SeriesSequencesTest, ThumbnailsAskForAndReleaseTheMiddleFrameOfTheMiddleInstance)
{
    ScopedLookups lookups;
    studytest::FakeLoader loader;
    studytest::FakeRelations relations;
    studytest::FakeParameter parameter;
    // The key must equal the caller's relationId, since that is how the thumbnail code finds the
    // parameter to notify.
    relations.parameters[12] = &parameter;
    lookups.SetViewer(corbant::kViewerLoader, &loader);
    lookups.SetViewer(corbant::kViewerRelationManager, &relations);
    _CALLERID caller;
    caller.viewId = 3;
    caller.imageIndex = 4;
    caller.relationId = 12;

    // Five instances of seven frames: 5 / 2 = 2 and 7 / 2 = 3 pick the third instance and its
    // fourth frame. Both indices also end the caller text, "0/3/12/4/2/3".
    CVDataSeriesInfo series(NumberedSeries({1, 2, 3, 4, 5}, 7), nullptr, 0, CString(), 0);
    int image = 0;
    loader.image = &image;
    // The return value is null even when the loader has an image at once; the image reaches the
    // caller through the parameter set below.
    EXPECT_EQ(series.GetThumbnail(caller), nullptr);
    ASSERT_EQ(loader.requests.size(), 1u);
    EXPECT_EQ(loader.requests[0].code, 1);
    EXPECT_EQ(loader.requests[0].target, series.GetInstanceInfo(2)->GetFrameInfo(3));
    EXPECT_EQ(loader.requests[0].callerText, L"0/3/12/4/2/3");
    EXPECT_EQ(loader.requests[0].modeText, L"1");
    ASSERT_EQ(parameter.sets.size(), 1u);
    EXPECT_EQ(CVParamIDGen::FetchID(parameter.sets[0].id), 10412u);
    EXPECT_EQ(CVParamIDGen::FetchParamIndex(parameter.sets[0].id), 4);
    EXPECT_EQ(CVParamIDGen::FetchViewID(parameter.sets[0].id), 3);
    EXPECT_EQ(parameter.sets[0].value, &image);
    EXPECT_EQ(parameter.sets[0].extra[0], 4);
    EXPECT_EQ(parameter.sets[0].extra[1], 3);

    EXPECT_EQ(series.ReleaseThumbnail(caller), 2);
    ASSERT_EQ(loader.releases.size(), 1u);
    EXPECT_EQ(loader.releases[0].code, 3);
    // The release has to name the same frame and the same caller text as the request, so that the
    // loader can match the two.
    EXPECT_EQ(loader.releases[0].target, loader.requests[0].target);
    EXPECT_EQ(loader.releases[0].callerText, loader.requests[0].callerText);

    // No image yet: nothing until it arrives; a failed request tells the parameter at once.
    loader.image = nullptr;
    series.GetThumbnail(caller);
    EXPECT_EQ(parameter.sets.size(), 1u);
    // An answer of 0 is a failed request. It sets the parameter with a different ID and a null
    // value, whereas an image that is just not there yet sets nothing.
    loader.frameAnswer = 0;
    series.GetThumbnail(caller);
    ASSERT_EQ(parameter.sets.size(), 2u);
    EXPECT_EQ(CVParamIDGen::FetchID(parameter.sets[1].id), 10424u);
    EXPECT_EQ(parameter.sets[1].value, nullptr);

    CVDataSeriesInfo empty(nullptr, nullptr, 0, CString(), 0);
    EXPECT_EQ(empty.GetThumbnail(caller), nullptr);
    EXPECT_EQ(empty.ReleaseThumbnail(caller), 2);
    // The three requests come from the three earlier GetThumbnail calls; a series without
    // instances never reaches the loader, for a request or a release.
    EXPECT_EQ(loader.requests.size(), 3u);
}

} // namespace seriessequencestest
