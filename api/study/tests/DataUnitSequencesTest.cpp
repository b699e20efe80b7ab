// The passes of a combined selection against the grouping of the pydicom and numpy oracle:
// sequences numbered after the study, C-sequences from 1000, the look-ups, and the rows of one
// sequence against pydicom's positions.
#include "StudyTestKit.h"

#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/CodePage.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace dataunitsequencestest {

namespace fs = std::filesystem;

class Study : public CVDataStudyInfo {
public:
    // The study UID is the stem of the sequence UIDs the tests expect: sequence 2 is this UID
    // followed by ".2".
    Study() { Record().SetStudyUID(L"1.2.826.0.1.3680043.10.1437.8"); }
};

// Each pair holds a sequence number and the SOP instance UIDs of its members in order; the tests
// compare that order too, not just the membership.
struct Oracle {
    std::vector<std::pair<int, std::vector<std::string>>> sequences;
    std::vector<std::pair<int, std::vector<std::string>>> cSequences;
};

// Files of three passes over four positions (instance n at position (n - 1) mod 4), written by
// the oracle, which prints the grouping.
Oracle MakePasses(const fs::path& folder, std::vector<fs::path>& files, int frameOfFifth = 1)
{
    const fs::path list = folder / "instances.txt";
    {
        std::ofstream out(list);
        for (int n = 1; n <= 12; ++n) {
            const std::string uid = "1.2.3." + std::to_string(n);
            // One line per instance: UID, number, frame count, then x, y and z. Instance 6 gets z
            // = 5.0 + (5 mod 4) * 2.5 = 7.5, the same as instances 2 and 10. Instance 5 alone can
            // be given another frame count.
            out << uid << ' ' << n << ' ' << (n == 5 ? frameOfFifth : 1) << " 10 -20 " << 5.0 + ((n - 1) % 4) * 2.5
                << '\n';
            files.push_back(folder / uid);
        }
    }
    std::string output;
    EXPECT_EQ(testkit::RunPython(testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "passes.py") + " " +
                                     testkit::Quote(list) + " " + testkit::Quote(folder),
                                 &output),
              0)
        << output;
    Oracle oracle;
    std::istringstream lines(output);
    // A line reads as a kind, a number and then UIDs up to its end. Lines of a kind other than SEQ
    // and CSEQ are dropped, so further output of the script does not disturb the result.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        int number = 0;
        words >> kind >> number;
        std::vector<std::string> uids;
        for (std::string uid; words >> uid;)
            uids.push_back(uid);
        if (kind == "SEQ")
            oracle.sequences.emplace_back(number, uids);
        else if (kind == "CSEQ")
            oracle.cSequences.emplace_back(number, uids);
    }
    return oracle;
}

std::vector<std::string> Strings(const CString* array, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(base::ToNarrow(array[i].str()));
    return out;
}

CString Numbered(const CString& base, int number)
{
    CString uid;
    uid.Format(L"%s.%d", base.GetString(), number);
    return uid;
}

TEST(DataUnitSequencesTest, ThreePassesOverFourPositionsMatchTheOracle)
{
    studytest::Session session;
    ASSERT_TRUE(session.Started());
    const fs::path folder = studytest::Scratch("unit_passes");
    std::vector<fs::path> files;
    const Oracle oracle = MakePasses(folder, files);
    // Twelve instances over four positions make three passes of four members, and seen the other
    // way four C-sequences of three. The loops below index by these sizes, so a wrong count stops
    // the test here.
    ASSERT_EQ(oracle.sequences.size(), 3u);
    ASSERT_EQ(oracle.cSequences.size(), 4u);
    Study study;
    std::vector<CString> paths = studytest::Paths(files);
    auto* series = new CVDataSeriesInfo(paths.data(), static_cast<int>(paths.size()), &study);
    study.AddSeries(series, 0);
    CVDataUnit unit;
    const std::vector<CString> selection = {series->GetSeriesUID(0, -1)};
    ASSERT_EQ(unit.MakeCombineSelectedSeries(&study, &selection), 2);

    const CString base = study.GetStudyUID();
    ASSERT_EQ(unit.GetSequenceCount(), 3);
    EXPECT_EQ(unit.IsCSequence(), 0);
    for (size_t s = 0; s < oracle.sequences.size(); ++s) {
        const CString uid = Numbered(base, oracle.sequences[s].first);
        EXPECT_EQ(unit.GetSequenceUID(static_cast<int>(s)), uid);
        int count = 0;
        const CString* members = unit.GetSequenceRefArr(uid, count);
        EXPECT_EQ(Strings(members, count), oracle.sequences[s].second) << s;
        const CString* seriesUIDs = unit.GetSequenceRefSeriesArr(uid, count);
        // The series array runs parallel to the member array and has the same count; with a single
        // series selected, its last entry must name that series.
        ASSERT_EQ(count, 4);
        EXPECT_EQ(seriesUIDs[3], series->GetSeriesUID(0, -1));
    }
    for (size_t s = 0; s < oracle.cSequences.size(); ++s) {
        int count = 0;
        // This look-up takes an index from 0, while the oracle numbers C-sequences from 1000, so
        // number 1002 is asked for as 2.
        const CString* members = unit.GetCSequenceRefArrBySequencIndex(oracle.cSequences[s].first - 1000, count);
        EXPECT_EQ(Strings(members, count), oracle.cSequences[s].second) << s;
        EXPECT_EQ(count, 3);
    }
    int count = 0;
    EXPECT_EQ(unit.GetCSequenceRefArrBySequencIndex(-1, count), nullptr);
    EXPECT_EQ(count, 0);
    CString lower = Numbered(base, 2);
    lower.MakeLower();
    // The look-up gives the place in the sequence list, here equal to the number at the end of the
    // UID; an empty UID gives -1.
    EXPECT_EQ(unit.GetSequenceIndex(lower), 2);
    EXPECT_EQ(unit.GetSequenceIndex(L""), -1);
    int position = 0;
    // Instance 6 lies at position (6 - 1) mod 4 = 1, hence C-sequence 1001. Its members are
    // instances 2, 6 and 10, so instance 6 stands at index 1 among them.
    EXPECT_EQ(unit.FindAlternateSequenceWithInstance(L"1.2.3.6", &position), Numbered(base, 1001));
    EXPECT_EQ(position, 1);
    EXPECT_EQ(unit.GetCSequenceIndex(6), 2); // row 6 holds instance 7 at the third position

    // One pass: its rows at the oracle's positions, read back from the files by pydicom.
    const CString pass = Numbered(base, 1);
    // Changing the sequence replaces the unit's twelve rows by the four of that pass, which is why
    // the look-up by row 6 has to come before it.
    ASSERT_EQ(unit.ChangeSequence(pass), 2);
    ASSERT_EQ(unit.GetNumOfInstance(), 4);
    EXPECT_EQ(unit.GetNumOfTotalFrames(), 4);
    for (int row = 0; row < 4; ++row) {
        std::string z;
        testkit::RunPython("-c 'import sys, pydicom; print(float(pydicom.dcmread(sys.argv[1])"
                           ".ImagePositionPatient[2]))' " +
                               testkit::Quote(folder / oracle.sequences[1].second[static_cast<size_t>(row)]),
                           &z);
        EXPECT_NEAR(unit.GetFrameInfo(static_cast<unsigned int>(row))->Get3DPosition().z, std::stod(z), 1e-9) << row;
    }
    // Switching the mode turns from passes to C-sequences, so the same unit now counts four
    // sequences instead of three.
    EXPECT_EQ(unit.ChangeSequenceMode(), 1);
    EXPECT_EQ(unit.IsCSequence(), 1);
    EXPECT_EQ(unit.GetSequenceCount(), 4);
}

TEST(DataUnitSequencesTest, AMultiFrameMemberOrAnEmptyUnitHasNoSequences)
{
    studytest::Session session;
    ASSERT_TRUE(session.Started());
    const fs::path folder = studytest::Scratch("unit_passes_multi");
    std::vector<fs::path> files;
    // Giving instance 5 two frames is enough to leave the whole selection without sequences, for
    // the oracle and for the unit alike.
    const Oracle oracle = MakePasses(folder, files, 2);
    EXPECT_TRUE(oracle.sequences.empty());
    Study study;
    std::vector<CString> paths = studytest::Paths(files);
    auto* series = new CVDataSeriesInfo(paths.data(), static_cast<int>(paths.size()), &study);
    study.AddSeries(series, 0);
    CVDataUnit unit;
    const std::vector<CString> selection = {series->GetSeriesUID(0, -1)};
    ASSERT_EQ(unit.MakeCombineSelectedSeries(&study, &selection), 2);
    EXPECT_EQ(unit.GetSequenceCount(), 0);
    EXPECT_EQ(unit.ChangeSequenceMode(), 0);
    // Starts at a value the call cannot leave by chance: -1 afterwards proves that a failed search
    // writes the position.
    int position = 7;
    EXPECT_EQ(unit.FindAlternateSequenceWithInstance(L"1.2.3.1", &position), L"");
    EXPECT_EQ(position, -1);
    // A unit built without a study has to answer the look-ups with zero, an empty text or -1.
    CVDataUnit empty;
    EXPECT_EQ(empty.GetSequenceCount(), 0);
    EXPECT_EQ(empty.GetSequenceUID(0), L"");
    EXPECT_EQ(empty.GetCSequenceIndex(0), -1);
}

} // namespace dataunitsequencestest
