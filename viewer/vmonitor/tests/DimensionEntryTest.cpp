// The dimension and key-list entry points with the data manager's own units: one stack of an
// enhanced MR made with pydicom, in numpy.lexsort order of its Dimension Index Values, and
// series combined in the order listed.
#include "MonitorDataFixture.h"

#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "testkit/TestKit.h"

#include <filesystem>
#include <sstream>

namespace monitordatatest {

namespace {

// Study, series, dimension, sequence: the last two are swapped against the order in which
// GetImageSetKeys fills them.
std::vector<std::string> ShownKeysOf(Monitor& monitor)
{
    CString study, series, sequence, dimension;
    monitor.GetImageSetKeys(study, series, sequence, dimension);
    return {Narrow(study), Narrow(series), Narrow(dimension), Narrow(sequence)};
}

// Lists the frame index in the first column of each row, so the result is the order on display and
// can be compared directly with the sorted order from the script.
std::vector<int> FrameIndexesOf(CVDataUnit& unit)
{
    std::vector<int> frames;
    for (int row = 0; row < unit.GetNumOfInstance(); ++row)
        frames.push_back(unit.GetFrameInfo(row, 0)->GetFrameIndex());
    return frames;
}

} // namespace

TEST_F(MonitorDataTest, TheDimensionAndKeyListEntriesShowTheManagersOwnUnits)
{
    // Three steps up from this source file lead to the viewer folder, so moving this test or the
    // script breaks the path.
    const std::filesystem::path script =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "loading" / "tests" /
        "enhanced_mr_fixture.py";
    std::string output;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(script) + " " +
                                   testkit::Quote(viewertesthost::Scratch("entry_mr.dcm")),
                               &output),
              0)
        << output;
    // The script prints the study's XML, then "ORDER " and the frame numbers. The marker is six
    // characters long, hence the +6; what stands before it is parsed as XML.
    const size_t order = output.find("ORDER ");
    ASSERT_NE(order, std::string::npos) << output;
    std::vector<int> lexsorted;
    std::istringstream numbers(output.substr(order + 6));
    for (int frame = 0; numbers >> frame;)
        lexsorted.push_back(frame);
    const std::string xml = output.substr(0, order);
    IXMLDOMDocumentPtr document = viewertesthost::Parse(CString(std::wstring(xml.begin(), xml.end()).c_str()));
    auto* study = new CVDataStudyInfo(document->GetdocumentElement(), 0);
    study->CreateSeries(SelectSingleNode(document->GetdocumentElement(), L"series"), 0, 0, 0, 0);
    ASSERT_EQ(data.AddLoadedStudy(study), 2);
    // From here on the manager builds real units, whose row order is what this test compares.
    data.managerUnits = true;
    const CString uid = study->GetStudyUID();
    const CString dimension = study->GetDimensionUID(0);
    CString first;
    CString second;
    // Fills first and second, which the dimension entry takes below, so it has to run before the
    // loop.
    ASSERT_EQ(study->SortDefaultDimension(dimension, first, second), 2);

    Monitor monitor(0);
    // Stack 1 comes before stack 0, so a call that ignored the group and showed the first stack
    // would fail at once.
    for (const int group : {1, 0}) {
        SCOPED_TRACE(group);
        // As the layout does before each cell's image: a monitor that keeps its keys keeps its unit.
        monitor.SetImageSetKeys(L"", L"", L"", L"");
        EXPECT_EQ(monitor.SetDataByDimension(uid, dimension, first, second, group), 2);
        ASSERT_NE(monitor.GetDataUnit(), nullptr);
        EXPECT_EQ(monitor.GetDataUnit()->GetCurDimensionIndex(), group);
        // Each stack has 20 frames: group 1 is compared with sorted positions 20 to 39, group 0
        // with 0 to 19. The script must therefore list at least 40 frames.
        EXPECT_EQ(FrameIndexesOf(*monitor.GetDataUnit()),
                  std::vector<int>(lexsorted.begin() + 20 * group, lexsorted.begin() + 20 * group + 20));
        // The dimension UID also stands in the series place, since a stack is opened by dimension
        // and not by series.
        EXPECT_EQ(ShownKeysOf(monitor), (std::vector<std::string>{Narrow(uid), Narrow(dimension), Narrow(dimension), ""}));
    }
    // A dimension the study lacks: no unit for it, the first series shown whole.
    EXPECT_EQ(monitor.SetDataByDimension(uid, L"1.2.3.404", first, second, 0), 2);
    EXPECT_EQ(ShownKeysOf(monitor)[1], Narrow(study->GetSeriesInfo(0)->GetSeriesUID(0, -1)));

    AddStudy(L"8.1", {{L"8.1.1", 2}, {L"8.1.2", 1}});
    CStringList keys;
    // Listed against the order in which the series were added, so the rows show which order wins:
    // the one image of 8.1.2 first, then the two of 8.1.1.
    keys.AddTail(L"8.1.2");
    keys.AddTail(L"8.1.1");
    EXPECT_EQ(monitor.SetDataByKeyList(L"8.1", &keys, 0), 2);
    ASSERT_NE(monitor.GetDataUnit(), nullptr);
    std::vector<std::string> shown;
    for (int row = 0; row < monitor.GetDataUnit()->GetNumOfInstance(); ++row)
        shown.push_back(Narrow(monitor.GetDataUnit()->GetFrameInfo(row, 0)->GetParentInstance()->GetSOPInstanceUID()));
    EXPECT_EQ(shown, (std::vector<std::string>{"8.1.2.1", "8.1.1.1", "8.1.1.2"}));
    monitor.Destroy();
}

} // namespace monitordatatest
