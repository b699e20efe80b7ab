// A protocol's image sets filled with the series their selectors choose: a current CT study and
// three priors of its patient (written by pydicom, read back with dcmdump), protocols whose
// image sets use every selector, laid out over two monitors; related exams are opened only
// where an image set chooses them. Also a mammography layout's placements.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/host/ObjectIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/StringArray.h"
#include "testkit/TestKit.h"
#include "viewer/layout/MammoPlacement.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/protocol/HPManagerRecords.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDisplayModule.h"
#include "viewer/protocol/VHPEnvironmentModule.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <fstream>
#include <map>
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace hpimagesettest {

using namespace layouttest;

// One file per series: study label, date, description, request, specialty; series number,
// modality, description, body part.
constexpr const char* kStudiesScript = R"(
import sys
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian
studies = {
    "C":  ("20240601", "CT CHEST",   "CHEST ROUTINE", "RAD",   [(1, "CT", "AXIAL", "CHEST"), (2, "CT", "COR MPR", "CHEST"), (3, "OT", "SCOUT", ""), (4, "CT", "AX T2 LUNG", "CHEST")]),
    "R0": ("20230101", "CT CHEST",   "CHEST ROUTINE", "RAD",   [(1, "CT", "AXIAL", "CHEST"), (2, "CT", "SAG", "CHEST")]),
    "R1": ("20250101", "MR HEAD",    "BRAIN",         "NEURO", [(1, "MR", "T1 SAG", "HEAD")]),
    "R2": ("20220101", "CT ABDOMEN", "ABD PELVIS",    "RAD",   [(1, "CT", "AXIAL", "ABDOMEN"), (5, "CT", "COR", "ABDOMEN")]),
}
for label, (date, description, request, specialty, series) in studies.items():
    for number, modality, seriesDescription, bodyPart in series:
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
        meta.MediaStorageSOPInstanceUID = "2.25.78.%d.%d.1" % (len(label) * 10 + ord(label[-1]), number)
        meta.TransferSyntaxUID = ExplicitVRLittleEndian
        ds = Dataset(); ds.file_meta = meta
        ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
        ds.PatientID, ds.StudyDate, ds.StudyDescription = "P78", date, description
        ds.RequestedProcedureDescription, ds.InstitutionalDepartmentName = request, specialty
        ds.StudyInstanceUID = "2.25.78.%d" % (len(label) * 10 + ord(label[-1]))
        ds.SeriesInstanceUID = ds.StudyInstanceUID + ".%d" % number
        ds.SeriesNumber, ds.Modality, ds.SeriesDescription = number, modality, seriesDescription
        if bodyPart:
            ds.BodyPartExamined = bodyPart
        ds.save_as("%s/%s-%d.dcm" % (sys.argv[1], label, number), write_like_original=False)
)";

// What dcmdump reads of one series file.
struct SeriesFile {
    // ReadSeriesFile fills these fields by position, and they are all strings, so reordering them
    // without reordering its list would compile and mix up the values.
    std::string studyUID;
    std::string seriesUID;
    std::string date;
    std::string description;
    std::string request;
    // Read from the department name tag, where the script stores RAD or NEURO; the same-specialty
    // case depends on these two values.
    std::string specialty;
    // Kept as text: it is turned into a number for sorting, but compared as text with the part
    // after the slash in an expected label.
    std::string number;
    std::string modality;
    std::string seriesDescription;
    // The script writes this tag only when it has a value, so the scout series of the current
    // study has none and does not count as a chest series.
    std::string bodyPart;
};

// Makes a separate dcmdump call for each field, which is why the suite reads the files once and
// shares the result.
SeriesFile ReadSeriesFile(const std::filesystem::path& file)
{
    using testkit::DcmdumpValue;
    return {DcmdumpValue(file, "0020,000d"), DcmdumpValue(file, "0020,000e"), DcmdumpValue(file, "0008,0020"),
            DcmdumpValue(file, "0008,1030"), DcmdumpValue(file, "0032,1060"), DcmdumpValue(file, "0008,1040"),
            DcmdumpValue(file, "0020,0011"), DcmdumpValue(file, "0008,0060"), DcmdumpValue(file, "0008,103e"),
            DcmdumpValue(file, "0018,0015")};
}

// Relies on CString's own narrow-to-wide conversion, which is enough for the plain ASCII texts the
// script writes.
CString Wide(const std::string& text)
{
    return CString(text.c_str());
}

// An image set's selectors by code; texts, or numbers for 1023 and 1026.
using Selectors = std::vector<std::pair<int, const wchar_t*>>;

// What one virtual monitor was given: "C/3" names the current study's series numbered 3,
// "C/C" the current study combined, "C/-" the study without a series, "-" nothing.
struct Expected {
    // Appears in the failure trace, so it should say which rule the image set tests.
    const char* name;
    // An empty list is allowed and leaves the choice to the mode of the call. For code 1012 the
    // source text 0\\3 is the string 0\3; its first number picks the study: 0 the current one, 1
    // the first older prior, -1 the first newer one.
    Selectors selectors;
    const char* shows;
};

// The fixture turns a table of selectors and expected labels into a protocol, and afterwards
// compares the virtual monitors with the same table. Protocol writes the selectors, a test calls
// the layout, then ExpectShown and OpenedPriors read the result. The table index is the image set
// number, so the row order is part of each test.
class HPImageSetTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(false);
        host.Viewer(corbant::kViewerHPManager, &protocols);
        // The cast fixes the pointer to the controller interface itself, whatever parameter type
        // the host's method takes.
        host.Viewer(corbant::kViewerMammoController, static_cast<IVMammoController*>(&controller));
        for (size_t m = 0; m < frames.size(); ++m)
            protocols.CreateHPKey();
        // ExpectShown casts the virtual monitors to LoadingMonitorFake without a check, so this
        // factory must go on making that type.
        layout->Core().SetVirtualMonitorFactory(
            [](int position) { return std::make_unique<LoadingMonitorFake>(position, -1); });
        // The suite set-up only stores the result of the script; its failure is reported here, in
        // each test, with the script's output.
        ASSERT_EQ(written.status, 0) << written.output;
        // Each test works on its own copy. Looking up a label with operator[] would add a missing
        // one, and that must not reach the shared data.
        files = written.files;
        ASSERT_EQ(files.size(), 4u);
        ASSERT_EQ(files["C"].size(), 4u);
        // Index 1 of R2 is its series number 5, because the series are sorted by number and R2 has
        // just 1 and 5.
        ASSERT_EQ(files["R2"][1].bodyPart, "ABDOMEN");
        // Comes last because it builds its records from the files copied above.
        Open();
    }

    // The studies are written and read once for the suite: pydicom and ten dcmdump runs a file
    // take seconds, and no case changes them.
    struct Written {
        // Starts as a failure, so a suite whose script never ran cannot pass the status check.
        int status = -1;
        std::string output;
        std::map<std::string, std::vector<SeriesFile>> files;
    };
    static void SetUpTestSuite() { written = WriteStudies(); }
    static void TearDownTestSuite() { written = Written(); }

    // Runs the script, reads back its files and groups them by study label. When the script fails,
    // it returns early with the status and output and leaves the map empty.
    static Written WriteStudies()
    {
        Written result;
        const std::filesystem::path folder = Scratch("hp-image-sets");
        // The loop below takes any .dcm file in the folder, so one left by an earlier run would
        // add a series.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "make.py") << kStudiesScript;
        result.status = testkit::RunTool(
            "/usr/bin/python3 " + testkit::Quote(folder / "make.py") + " " + testkit::Quote(folder), &result.output);
        if (result.status != 0)
            return result;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".dcm")
                continue;
            const std::string stem = entry.path().stem().string();
            // The label is the file name up to the dash: R2-5.dcm belongs to R2.
            const std::string label = stem.substr(0, stem.find('-'));
            result.files[label].push_back(ReadSeriesFile(entry.path()));
        }
        // A directory is listed in no fixed order, so the series are sorted here. They are
        // compared as numbers, since as text 10 would come before 2. Other code relies on front()
        // being series 1.
        for (auto& [label, series] : result.files)
            std::sort(series.begin(), series.end(),
                      [](const SeriesFile& a, const SeriesFile& b) { return std::stoi(a.number) < std::stoi(b.number); });
        return result;
    }

    // The study record as the study list describes it, its texts as dcmdump read them.
    CVDataStudyInfo* Record(const std::string& label)
    {
        // The label must be one the script wrote; for another, operator[] would add an empty list
        // and front() would be invalid.
        const std::vector<SeriesFile>& series = files[label];
        const SeriesFile& first = series.front();
        CString text;
        // The study's modality is that of its first series: C is a CT study although its series 3
        // is OT.
        text.Format(L"<study><study_key>%s</study_key><study_instance_uid>%s</study_instance_uid><modality>%s</modality>"
                    L"<study_desc>%s</study_desc><study_dttm>%s</study_dttm><request_name>%s</request_name>"
                    L"<specialty>%s</specialty><patient_id>P78</patient_id></study>",
                    Wide(first.studyUID).GetString(), Wide(first.studyUID).GetString(), Wide(first.modality).GetString(),
                    Wide(first.description).GetString(), Wide(first.date).GetString(), Wide(first.request).GetString(),
                    Wide(first.specialty).GetString());
        auto* study = new CVDataStudyInfo(Parse(text)->GetdocumentElement(), 0);
        // Each series gets one image, whose UID is the series UID plus .1. That equals the UID in
        // the file: series 2.25.78.77.1 of C holds image 2.25.78.77.1.1.
        for (const SeriesFile& each : series) {
            CString node;
            node.Format(L"<series><series_instance_uid>%s</series_instance_uid><series_no>%s</series_no>"
                        L"<modality>%s</modality><series_desc>%s</series_desc><bodypart>%s</bodypart>"
                        L"<instance><sop_instance_uid>%s.1</sop_instance_uid><file_location>a.dcm</file_location>"
                        L"</instance></series>",
                        Wide(each.seriesUID).GetString(), Wide(each.number).GetString(), Wide(each.modality).GetString(),
                        Wide(each.seriesDescription).GetString(), Wide(each.bodyPart).GetString(),
                        Wide(each.seriesUID).GetString());
            study->CreateSeries(Parse(node)->GetdocumentElement(), 0, 0, 0, 0);
        }
        // Every record built here gets the same group, the current study and its priors alike.
        study->Record().SetStudyGroupID(L"G");
        return study;
    }

    // The current study with its priors, which it files newest first (R1, R0, R2); each prior
    // is loaded too, as the related-exam search leaves them, but none is opened.
    void Open()
    {
        current = Record("C");
        // Record is called twice per prior, so the related exam and the loaded study are separate
        // objects with one UID. A flag set on one does not show on the other.
        for (const char* prior : {"R0", "R1", "R2"}) {
            current->AddRelatedExam(Record(prior), 0);
            data->AddLoadedStudy(Record(prior));
        }
        data->AddLoadedStudy(current);
        data->RegisterOpenedStudy(current->GetStudyUID());
        data->SetCurrentStudyUID(current->GetStudyUID());
        // The first two frames are told the current study as well, in addition to the data
        // manager.
        for (int m = 0; m < 2; ++m)
            frames[static_cast<size_t>(m)]->SetCurrentStudyKey(current->GetStudyUID());
    }

    // Two screens of "1 X 4", image set v in box v % 4 of screen v / 4; each image set's
    // selectors as given.
    CVHP& Protocol(const std::vector<Expected>& sets, const wchar_t* firstScreen = L"1 X 4")
    {
        // Builds protocol 7 from the table and makes it the manager's current one, replacing any
        // earlier protocol, so a test can call this more than once.
        auto protocol = std::make_unique<CVHP>();
        protocol->SetHPKey(7);
        CVHPEnvironmentModule& environment = *protocol->GetEnvironmentModule();
        environment.SetScreenLayout(L"11");
        environment.SetNumberOfScreens(2);
        for (int s = 0; s < 2; ++s) {
            _HPSCREENDEFINITION screen;
            // The screens lie side by side, 0 to 50 and 50 to 100, on one common scale that the
            // boxes below use too.
            screen.SpatialPosition = RECT{s * 50, 0, s * 50 + 50, 100};
            screen.VirtualMonitorLayout = s == 0 ? firstScreen : L"1 X 4";
            environment.SetScreenDefinition(s, screen);
        }
        for (int v = 0; v < static_cast<int>(sets.size()); ++v) {
            _HPDISPLAYSET set;
            set.DisplaySetNumber = v;
            set.ImageSetNumber = v;
            set.VirtualMonitor = v;
            _HPIMAGEBOX& box = set.ImageBoxes[0];
            // Box 5 is the second on the second screen: 1 * 50 + 1 * 12 + 1 gives 63, and its
            // right edge is 73. The table can hold eight sets, as a ninth would start at 101,
            // beyond the second screen.
            box.Left = (v / 4) * 50 + (v % 4) * 12 + 1;
            box.Right = box.Left + 10;
            box.Top = 1;
            box.Bottom = 99;
            protocol->GetDisplayModule()->SetDisplaySet(v, set);
            for (const auto& [code, value] : sets[static_cast<size_t>(v)].selectors) {
                // These two codes are passed as int and the others as CString. A new numeric code
                // must be added to this condition, or its value is handed over as text.
                if (code == 1023 || code == 1026) {
                    int number = std::stoi(CStringA(value).GetString());
                    protocol->SetValue(code, &v, &number);
                } else {
                    CString text(value);
                    protocol->SetValue(code, &v, &text);
                }
            }
        }
        // The reference is taken before the move. It stays valid afterwards because moving a
        // unique_ptr does not move the object, and it lasts as long as the manager keeps the
        // protocol.
        CVHP& kept = *protocol;
        protocols.RemoveAllHP();
        protocols.AddHP(std::move(protocol));
        protocols.SetCurrentHP(7, 1);
        return kept;
    }

    // The keys the label stands for, from what dcmdump read.
    std::pair<CString, CString> KeysOf(const std::string& shows)
    {
        // Without a study both keys are empty, which is what an untouched virtual monitor is
        // expected to report.
        if (shows == "-")
            return {};
        // R2/5 splits into label R2 and series 5.
        const std::string label = shows.substr(0, shows.find('/'));
        const std::string series = shows.substr(shows.find('/') + 1);
        const CString study = Wide(files[label].front().studyUID);
        if (series == "-")
            return {study, CString()};
        // For the combined study the study key is expected in the series place as well. This is
        // tested before the numbers are searched, as no series is numbered C.
        if (series == "C")
            return {study, study};
        for (const SeriesFile& each : files[label])
            if (each.number == series)
                return {study, Wide(each.seriesUID)};
        // A mistyped label fails the test here instead of passing for an expected empty monitor.
        ADD_FAILURE() << "no series " << shows;
        return {};
    }

    // Compares row v with virtual monitor first + v, so the same rows can be checked on the second
    // screen by passing 4. The ASSERT for a missing monitor leaves this helper but not the calling
    // test.
    void ExpectShown(const std::vector<Expected>& sets, int first)
    {
        for (size_t v = 0; v < sets.size(); ++v) {
            SCOPED_TRACE(sets[v].name);
            auto* monitor = static_cast<LoadingMonitorFake*>(layout->GetVirtualMonitor(first + static_cast<int>(v)));
            ASSERT_NE(monitor, nullptr);
            CString study;
            CString series;
            CString sequence;
            CString dimension;
            monitor->GetImageSetKeys(study, series, sequence, dimension);
            const auto [wantedStudy, wantedSeries] = KeysOf(sets[v].shows);
            EXPECT_EQ(std::string(CStringA(study).GetString()), std::string(CStringA(wantedStudy).GetString()));
            EXPECT_EQ(std::string(CStringA(series).GetString()), std::string(CStringA(wantedSeries).GetString()));
            EXPECT_TRUE(sequence.IsEmpty()) << "no series here has sequences";
            // A study without a series counts as empty too, so C/- expects the same loading status
            // as a lone dash.
            const bool empty = wantedStudy.IsEmpty() || wantedSeries.IsEmpty();
            // Compares two truth values, so it checks both ways: the status must be 2002 where a
            // key is empty and must differ from it where both are set.
            EXPECT_EQ(monitor->Core().GetLoadingStatus() == 2002, empty);
        }
    }

    // Returns the labels in the fixed order R0, R1, R2, whatever order the priors were opened in.
    // It asks the data manager for the current study instead of using the fixture's pointer, and
    // without a current study the list is empty.
    std::vector<CString> OpenedPriors()
    {
        std::vector<CString> opened;
        // An opened prior gets its own bookmark among the current study's related exams.
        const CVDataStudyInfo* current = data->GetCurrentStudy();
        for (const char* prior : {"R0", "R1", "R2"}) {
            const CVDataStudyInfo* exam =
                current != nullptr ? current->GetRelatedExam(Wide(files[prior].front().studyUID)) : nullptr;
            if (exam != nullptr && exam->ViewState().GetLocalBookmark() != 0)
                opened.push_back(CString(prior));
        }
        return opened;
    }

    CVHPManager protocols;
    // Records the calls made on it; Take hands them over, so a test takes once before the step it
    // wants to watch.
    RecordingMammoController controller;
    std::map<std::string, std::vector<SeriesFile>> files;
    // Set by Open and also handed to the data manager; tests use it to change the related exams
    // before the protocol is applied.
    CVDataStudyInfo* current = nullptr;
    static Written written;
};

HPImageSetTest::Written HPImageSetTest::written;

TEST_F(HPImageSetTest, EachImageSetShowsWhatItsSelectorsChoose)
{
    // With the current study of 2024, R1 of 2025 is newer, and R0 of 2023 and R2 of 2022 are
    // older. The third chest series is number 4, because series 3 has no body part. The request
    // ABD skips R0 and finds ABD PELVIS in R2. The lower-case ot and chest show that case does not
    // matter.
    const std::vector<Expected> sets = {
        {"series modality", {{1012, L"0\\3"}, {1040, L"ot"}}, "C/3"},
        {"series number", {{1012, L"0\\3"}, {1014, L"2"}}, "C/2"},
        {"description with all parts", {{1012, L"0\\3"}, {1021, L"AX+T2"}}, "C/4"},
        {"third series of the body part", {{1012, L"0\\3"}, {1038, L"chest"}, {1020, L"3"}}, "C/4"},
        {"first older prior of CT", {{1012, L"1\\3"}, {1010, L"CT"}}, "R0/1"},
        {"first newer prior of MR", {{1012, L"-1\\3"}, {1010, L"MR"}}, "R1/1"},
        {"last prior with a coronal abdomen", {{1012, L"-200\\3"}, {1011, L"ABDOMEN"}, {1021, L"COR"}}, "R2/5"},
        {"first older prior by request", {{1012, L"1\\3"}, {1024, L"ABD"}}, "R2/1"},
    };
    Protocol(sets);
    // Nothing is open before the protocol is applied, so the priors found open at the end were
    // opened by it.
    EXPECT_TRUE(OpenedPriors().empty());
    ASSERT_EQ(layout->ApplyHP(0, nullptr), 2);
    ASSERT_EQ(layout->GetVirtualMonitorCount(), 8);
    // Virtual monitors 0 to 3 belong to the first screen and 4 to 7 to the second.
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ(layout->GetVirtualMonitor(v)->GetFirstMonitor(), v / 4) << v;
    ExpectShown(sets, 0);
    EXPECT_EQ(OpenedPriors(), (std::vector<CString>{L"R0", L"R1", L"R2"}));
}

TEST_F(HPImageSetTest, PriorsComeOnlyWhereChosenAndEmptyChoicesShowNothing)
{
    auto alias = [](const wchar_t* kind, const wchar_t* pattern) {
        auto record = std::make_unique<_HPALIASINFO>();
        record->Type = kind;
        record->Descriptions.Add(pattern);
        return record;
    };
    // The selectors name the alias, not its pattern. ABD leads to ABDOMEN, found in the
    // description of R2 but not in the older CT chest R0; AXI leads to the series AXIAL and not to
    // AX T2 LUNG.
    protocols.SetHPAliasInfo(L"ABD", alias(L"S_DESC", L"ABDOMEN"));
    protocols.SetHPAliasInfo(L"AXI", alias(L"S_DESC", L"=AXIAL"));
    // SAG occurs in R1 and R0, and R1 wins as the newest. The current study has three chest
    // series, so ordinal 4 keeps the study but gives no series, whereas a sequence index too high
    // still gives the series. The one MR prior is NEURO and the current study RAD, so no study is
    // left.
    const std::vector<Expected> sets = {
        {"no abstract prior: first prior with both levels", {{1021, L"SAG"}}, "R1/1"},
        {"combined", {{1012, L"0\\3"}, {1040, L"CT"}, {1023, L"1"}}, "C/C"},
        {"ordinal past the matching series", {{1012, L"0\\3"}, {1038, L"CHEST"}, {1020, L"4"}}, "C/-"},
        {"sequence index past the sequences", {{1012, L"0\\3"}, {1014, L"1"}, {1028, L"5"}}, "C/1"},
        {"same specialty refuses the MR prior", {{1012, L"-100\\3"}, {1010, L"MR"}, {1026, L"1"}}, "-"},
        {"study alias over the description", {{1012, L"1\\3"}, {1036, L"ABD"}}, "R2/1"},
        {"current study with a study-level selector", {{1012, L"0\\3"}, {1010, L"CT"}}, "-"},
        {"description alias", {{1012, L"0\\3"}, {1037, L"AXI"}}, "C/1"},
    };
    Protocol(sets);
    ASSERT_EQ(layout->ApplyHP(0, nullptr), 2);
    ASSERT_EQ(layout->GetVirtualMonitorCount(), 8);
    ExpectShown(sets, 0);
    EXPECT_EQ(OpenedPriors(), (std::vector<CString>{L"R1", L"R2"})) << "the older CT chest prior was never chosen";
}

TEST_F(HPImageSetTest, OneMonitorIsFilledByItsOwnProtocol)
{
    // Rows a to d fill the first screen and e to h the second. The last row asks for a third older
    // prior where there are two, so it stays empty.
    const std::vector<Expected> sets = {
        {"a", {{1012, L"0\\3"}, {1014, L"1"}}, "C/1"}, {"b", {{1012, L"0\\3"}, {1014, L"2"}}, "C/2"},
        {"c", {{1012, L"0\\3"}, {1014, L"3"}}, "C/3"}, {"d", {{1012, L"0\\3"}, {1014, L"4"}}, "C/4"},
        {"e", {{1012, L"1\\3"}}, "R0/1"},              {"f", {{1012, L"-1\\3"}}, "R1/1"},
        {"g", {{1012, L"2\\3"}}, "R2/1"},              {"h", {{1012, L"3\\3"}}, "-"},
    };
    Protocol(sets);
    ASSERT_EQ(layout->ApplyHP(0, nullptr), 2);
    ASSERT_EQ(layout->GetVirtualMonitorCount(), 8);
    // Clears what ApplyHP filled in, so the checks that follow see just what the manipulator does.
    for (int v = 0; v < 8; ++v) {
        layout->GetVirtualMonitor(v)->SetImageSetKeys(L"", L"", L"", L"");
        static_cast<LoadingMonitorFake*>(layout->GetVirtualMonitor(v))->SetLoadingStatus(0);
    }
    // Drops the calls recorded so far; the next Take then holds those of the one manipulator call.
    controller.Take();
    protocols.SetCurrentHPinMonitor(1, 7, 1);
    CVLayoutManipulator manipulator;
    // Monitor 1's image sets are read with their index within the monitor: "a" to "d" again,
    // the series modality and description with the index over all monitors.
    EXPECT_EQ(manipulator.ApplyHPDataLayoutToMonitor(1, 0, 0), 2);
    // The change is announced once and closed once, in this order.
    EXPECT_EQ(controller.Take(), (std::vector<std::string>{"BeginLayoutChange", "EndLayoutChange"}));
    const std::vector<Expected> monitorOne(sets.begin(), sets.begin() + 4);
    // Monitor 1 starts at virtual monitor 4, which now shows row a, series 1 of the current study,
    // where ApplyHP had put row e.
    ExpectShown(monitorOne, 4);
    for (int v = 0; v < 4; ++v) {
        CString study, series, sequence, dimension;
        layout->GetVirtualMonitor(v)->GetImageSetKeys(study, series, sequence, dimension);
        EXPECT_TRUE(study.IsEmpty()) << "monitor 0 is left alone";
    }
    // The mammography twin reads every selector at the virtual monitor's own index.
    EXPECT_EQ(manipulator.ApplyHPDataLayoutToMonitorForMG(1), 2);
    // Here virtual monitor 4 reads row 4, so the prior rows e to h are expected again in their own
    // places.
    const std::vector<Expected> ownIndex(sets.begin() + 4, sets.end());
    ExpectShown(ownIndex, 4);
    // Series order: the virtual monitors at the list's first positions get the series in order.
    EXPECT_EQ(manipulator.ApplyHPDataLayoutToMonitor(1, 0, 1), 2);
    // With the last argument 1 the series go to virtual monitors 0 to 3, although the call names
    // monitor 1.
    ExpectShown(monitorOne, 0);

    // Key -1 takes the protocol off monitor 1, and the same call that returned 2 above must now
    // return -1.
    protocols.SetCurrentHPinMonitor(1, -1, 1);
    EXPECT_EQ(manipulator.ApplyHPDataLayoutToMonitor(1, 0, 0), -1) << "no protocol on the monitor";
}

// The first argument 1 of ApplyHP selects the mode tested here, in which the marks on the related
// exams decide and rows need no study selector.
TEST_F(HPImageSetTest, RelatedModeTakesTheMarkedPriorsInTurn)
{
    // Marks R1 and R2 and clears R0. The marks go on the current study's related exams, not on the
    // loaded copies with the same UIDs.
    for (int i = 0; i < 3; ++i) {
        CVDataStudyInfo* prior = current->GetRelatedExam(i);
        prior->SetSelectedFlag(prior->GetStudyUID() == Wide(files["R0"].front().studyUID) ? 0 : 1);
    }
    // Row 0 is the current study, and each later row takes the next marked prior, newest first:
    // R1, then R2. A series number still applies within the prior, so row 2 shows R2's series 5.
    // Row 3 finds no marked prior left.
    const std::vector<Expected> sets = {
        {"current", {{1014, L"2"}}, "C/2"}, {"first marked", {}, "R1/1"}, {"second marked", {{1014, L"5"}}, "R2/5"},
        {"none left", {}, "-"},
    };
    Protocol(sets);
    ASSERT_EQ(layout->ApplyHP(1, nullptr), 2);
    ExpectShown(sets, 0);
    EXPECT_EQ(OpenedPriors(), (std::vector<CString>{L"R1", L"R2"}));
}

TEST_F(HPImageSetTest, SeriesOrderPastTheListAssignsNothing)
{
    // Three image sets, and the current study's four series: position 3 has no virtual monitor.
    const std::vector<Expected> sets = {{"0", {}, "C/1"}, {"1", {}, "C/2"}, {"2", {}, "C/3"}};
    Protocol(sets);
    // The rows have no selectors, so the expected series 1, 2 and 3 come from list order alone.
    // Series 4 would need a fourth virtual monitor and is dropped without an error or an opened
    // prior.
    int opened = 1;
    ASSERT_EQ(layout->ApplyHP(0, &opened), 2);
    ASSERT_EQ(layout->GetVirtualMonitorCount(), 3);
    ExpectShown(sets, 0);
    EXPECT_TRUE(OpenedPriors().empty());
}

TEST_F(HPImageSetTest, AStudyListFirstScreenLeavesTheSecondVirtualMonitorActive)
{
    const std::vector<Expected> sets = {{"list", {{1012, L"0\\3"}}, "C/1"}, {"next", {{1012, L"0\\3"}}, "C/1"}};
    Protocol(sets, L"Worklist");
    ASSERT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_EQ(Active(), 1);
    // The same rows are applied again with an ordinary first screen. The active virtual monitor
    // goes back to 0, so the first result came from the screen's layout text and does not stick.
    Protocol(sets);
    ASSERT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_EQ(Active(), 0);
}

TEST_F(HPImageSetTest, BadSelectorsChooseNothingAndNeverCrash)
{
    // Adds a second related exam with the UID of R1, so the selectors below also run over a list
    // holding a duplicate.
    CVDataStudyInfo* undated = Record("R1");
    current->AddRelatedExam(undated, 0);
    // Two outcomes are kept apart. A study selector that cannot be read as numbers falls back to
    // the current study and its first series. An ordinal of 0 or below keeps the study but chooses
    // no series, and a prior too far away leaves the virtual monitor without a study.
    const std::vector<Expected> sets = {
        {"no numbers", {{1012, L"\\"}}, "C/1"},
        {"words", {{1012, L"x\\y"}}, "C/1"},
        // The protocol model reads a number beyond int as 0: the current study.
        {"huge", {{1012, L"99999999999999999999\\3"}}, "C/1"},
        {"huge negative", {{1012, L"-99999999999999999999\\3"}}, "C/1"},
        {"ordinal 0", {{1012, L"0\\3"}, {1020, L"0"}}, "C/-"},
        {"negative ordinal", {{1012, L"0\\3"}, {1020, L"-2"}}, "C/-"},
        {"sequence index far past", {{1012, L"0\\3"}, {1028, L"2147483647"}}, "C/1"},
        {"fifth newer prior", {{1012, L"-5\\3"}}, "-"},
    };
    Protocol(sets);
    ASSERT_EQ(layout->ApplyHP(0, nullptr), 2);
    ExpectShown(sets, 0);
}

TEST_F(HPImageSetTest, AMammographyPlacementShowsItsImageInTheStudy)
{
    // A study of two series, the first of four images, the second of three (DX: a mammography
    // record without image sizes would not count as an image series).
    CString text = L"<study><study_key>9.1</study_key><study_instance_uid>9.1</study_instance_uid>"
                   L"<modality>MG</modality><patient_id>P</patient_id></study>";
    auto* study = new CVDataStudyInfo(Parse(text)->GetdocumentElement(), 0);
    for (int s = 0; s < 2; ++s) {
        CString node;
        node.Format(L"<series><series_instance_uid>9.1.%d</series_instance_uid><modality>DX</modality>", s);
        // The image counts differ, four and three, so that an index within the series cannot be
        // mistaken for one within the study.
        for (int i = 0; i < (s == 0 ? 4 : 3); ++i) {
            CString instance;
            instance.Format(L"<instance><sop_instance_uid>9.1.%d.%d</sop_instance_uid><file_location>a.dcm</file_location>"
                            L"</instance>",
                            s, i);
            node += instance;
        }
        node += L"</series>";
        study->CreateSeries(Parse(node)->GetdocumentElement(), 0, 0, 0, 0);
    }
    data->AddLoadedStudy(study);
    data->RegisterOpenedStudy(L"9.1");
    // The expected image indexes are counted from these numbers, so they are checked before the
    // placements are applied.
    ASSERT_EQ(data->GetStudyInfoByKey(L"9.1"), study);
    ASSERT_EQ(study->GetNumOfSeries(), 2);
    ASSERT_EQ(study->GetSeriesInfo(0)->GetInstanceCount(), 4);
    for (int v = 0; v < 4; ++v)
        AddMonitor(0);
    const std::vector<_MAMMO_PLACEMENT> placements = {
        {L"9.1", L"9.1.1.2", L""},  // the third image of the second series
        {L"9.1", L"9.9.9.9", L""},  // in none of the study's series
        {L"8.8", L"8.8.1", L""},    // a study the data manager does not know
        {L"9.1", L"9.1.0.1", L"a key"},
    };
    // Without an active virtual monitor at the start, the check below proves that the call itself
    // makes the first one active.
    int none = -1;
    layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &none, nullptr);
    EXPECT_EQ(layout->Protocols().ApplyDataMammoLayout(placements, 0), 2);
    EXPECT_EQ(Active(), 0) << "no active virtual monitor before: the first";
    for (int v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        auto* monitor = static_cast<VirtualMonitorFake*>(layout->GetVirtualMonitor(v));
        // Monitor 0 expects 6, and the unknown image and unknown study both expect index 0.
        // Monitor 3 expects no entry at all, which differs from being sent image 0.
        const std::vector<int> wanted = v == 0 ? std::vector<int>{6} : v == 3 ? std::vector<int>{} : std::vector<int>{0};
        EXPECT_EQ(monitor->imagesToFU, wanted);
    }
    // Placements past the last virtual monitor are left out.
    std::vector<_MAMMO_PLACEMENT> more(6, placements[0]);
    // Starting at virtual monitor 2, the first two of the six placements go to monitors 2 and 3,
    // and four are left over. Monitor 3 had no entry before, so it must now hold exactly one.
    EXPECT_EQ(layout->Protocols().ApplyDataMammoLayout(more, 2), 2);
    EXPECT_EQ(static_cast<VirtualMonitorFake*>(layout->GetVirtualMonitor(3))->imagesToFU, (std::vector<int>{6}));
}

} // namespace hpimagesettest
