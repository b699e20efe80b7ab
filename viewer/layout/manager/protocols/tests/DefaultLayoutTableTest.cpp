// The default layout as one table over studies made at test time (dump2dcm, img2dcm): a CT of
// three series, an older CT, an MR series acquired in three passes and a CR, on one and on two
// monitors, for every matching type and both modes. What each virtual monitor shows is read
// against the files' own attributes as dcmdump prints them.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/host/IVLoader.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "testkit/TestKit.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace defaultlayouttabletest {

namespace fs = std::filesystem;
using namespace layouttest;

constexpr const char* kRoot = "1.2.826.0.1.3680043.9.7031";

std::string Narrowed(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

CString Widened(const std::string& text)
{
    return CString(std::wstring(text.begin(), text.end()).c_str());
}

using TableLoaderFake = CountingLoader;

// A study record named by its UID; its other fields come from its files.
class FileStudy : public CVDataStudyInfo {
public:
    explicit FileStudy(const CString& uid) { Record().SetStudyUID(uid); }
};

// A series read from files whose passes over the same slices are found as the loader would.
class PassSeries : public CVDataSeriesInfo {
public:
    using CVDataSeriesInfo::CVDataSeriesInfo;
    using CVDataSeriesInfo::ReflashSequenceData;
};

// One exam on disc: its series, each a list of files.
struct Exam {
    std::string name;
    std::vector<std::vector<fs::path>> series;
};

// An 8 x 8 grey 24-bit bitmap for img2dcm.
void WriteTableBitmap(const fs::path& file, unsigned char grey)
{
    const int side = 8;
    std::string pixels(static_cast<size_t>(side * side * 3), static_cast<char>(grey));
    std::string header = "BM";
    auto le = [&header](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            header += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    le(54 + static_cast<std::uint32_t>(pixels.size()), 4);
    le(0, 4);
    le(54, 4);
    le(40, 4);
    le(side, 4);
    le(side, 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(static_cast<std::uint32_t>(pixels.size()), 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    std::ofstream(file, std::ios::binary) << header << pixels;
}

class DefaultLayoutTableTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
        ASSERT_EQ(m_app.Register(L"LAYOUT_TABLE"), DCM_SUCCESS);
        host.Global(corbant::kGlobalDcmApp, &m_app);
        host.Viewer(corbant::kViewerHPManager, &protocols);
        host.Viewer(corbant::kViewerLoader, &loader);
        folder = Scratch("layout-table");
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        LayoutTest::TearDown();
        m_app.Release();
        CDcmApp::DcmExit();
    }

    fs::path File(const std::string& name) const { return folder / name; }

    // A 4 x 4 image of 16-bit samples written by dump2dcm.
    bool WriteImage(const fs::path& file, const std::string& sopClass, const std::string& modality,
                    const std::string& study, const std::string& date, const std::string& series, int number,
                    double z)
    {
        const std::string sop = series + "." + std::to_string(number);
        return testkit::MakeDicom(file, {
            "(0002,0002) UI =" + sopClass,
            "(0002,0003) UI [" + sop + "]",
            "(0002,0010) UI =LittleEndianExplicit",
            "(0008,0016) UI =" + sopClass,
            "(0008,0018) UI [" + sop + "]",
            "(0008,0020) DA [" + date + "]",
            "(0008,0030) TM [101500]",
            "(0008,0060) CS [" + modality + "]",
            "(0010,0010) PN [Table^Patient]",
            "(0010,0020) LO [T31]",
            "(0020,000d) UI [" + study + "]",
            "(0020,000e) UI [" + series + "]",
            "(0020,0011) IS [" + series.substr(series.rfind('.') + 1) + "]",
            "(0020,0013) IS [" + std::to_string(number) + "]",
            "(0020,0032) DS [0\\0\\" + std::to_string(z) + "]",
            "(0020,0037) DS [1\\0\\0\\0\\1\\0]",
            "(0028,0002) US 1",
            "(0028,0004) CS [MONOCHROME2]",
            "(0028,0010) US 4",
            "(0028,0011) US 4",
            "(0028,0100) US 16",
            "(0028,0101) US 12",
            "(0028,0102) US 11",
            "(0028,0103) US 0",
            "(7fe0,0010) OW 0000\\0001\\0002\\0003\\0004\\0005\\0006\\0007\\0008\\0009\\000a\\000b\\000c\\000d\\000e\\000f",
        }) && fs::exists(file);
    }

    // The MR: one series of nine secondary captures by img2dcm, three passes over three slices.
    bool WriteMR(Exam& exam)
    {
        const std::string study = std::string(kRoot) + ".3";
        const std::string series = study + ".1";
        exam.series.emplace_back();
        for (int number = 1; number <= 9; ++number) {
            const fs::path bmp = File("mr" + std::to_string(number) + ".bmp");
            WriteTableBitmap(bmp, static_cast<unsigned char>(number * 20));
            std::string keys;
            for (const std::string& key : std::vector<std::string>{
                     "Modality=MR", "PatientName=Table^Patient", "PatientID=T31", "StudyDate=20240305",
                     "StudyTime=090000", "StudyInstanceUID=" + study, "SeriesInstanceUID=" + series,
                     "SeriesNumber=1", "SOPInstanceUID=" + series + "." + std::to_string(number),
                     "InstanceNumber=" + std::to_string(number),
                     "ImagePositionPatient=0\\0\\" + std::to_string(2 + ((number - 1) % 3) * 2),
                     "ImageOrientationPatient=1\\0\\0\\0\\1\\0"})
                keys += " -k " + testkit::Quote(key);
            const fs::path dcm = File("mr" + std::to_string(number) + ".dcm");
            std::string out;
            if (testkit::RunTool("img2dcm -i BMP" + keys + " " + testkit::Quote(bmp) + " " + testkit::Quote(dcm), &out) !=
                0) {
                ADD_FAILURE() << out;
                return false;
            }
            exam.series.back().push_back(dcm);
        }
        return true;
    }

    // The four exams of one patient on disc.
    void MakeExams()
    {
        const std::string ct = "CTImageStorage";
        Exam current{"CT", {}};
        for (int s = 1; s <= 3; ++s) {
            current.series.emplace_back();
            for (int n = 1; n <= 2; ++n) {
                const fs::path file = File("ct" + std::to_string(s) + "_" + std::to_string(n) + ".dcm");
                ASSERT_TRUE(WriteImage(file, ct, "CT", std::string(kRoot) + ".1", "20240301",
                                       std::string(kRoot) + ".1." + std::to_string(s), n, n * 1.5));
                current.series.back().push_back(file);
            }
        }
        Exam prior{"PRIOR", {{File("prior.dcm")}}};
        ASSERT_TRUE(WriteImage(prior.series[0][0], ct, "CT", std::string(kRoot) + ".2", "20230115",
                               std::string(kRoot) + ".2.1", 1, 0.0));
        Exam mr{"MR", {}};
        ASSERT_TRUE(WriteMR(mr));
        Exam cr{"CR", {{File("cr.dcm")}}};
        ASSERT_TRUE(WriteImage(cr.series[0][0], "ComputedRadiographyImageStorage", "CR", std::string(kRoot) + ".4",
                               "20231010", std::string(kRoot) + ".4.1", 1, 0.0));
        exams = {current, prior, mr, cr};
    }

    // The oracle's names: each exam's study UID, its series UIDs ("CT2" the second series of the
    // CT), and "MRPASS" the SOP instance UIDs of the MR's first pass: the first file, by instance
    // number, at each position.
    void ReadOracle()
    {
        for (const Exam& exam : exams) {
            names[exam.name] = testkit::DcmdumpValue(exam.series[0][0], "0020,000d");
            for (size_t s = 0; s < exam.series.size(); ++s)
                names[exam.name + std::to_string(s + 1)] = testkit::DcmdumpValue(exam.series[s][0], "0020,000e");
        }
        std::vector<std::pair<int, fs::path>> ordered;
        for (const fs::path& file : exams[2].series[0])
            ordered.push_back({std::stoi(testkit::DcmdumpValue(file, "0020,0013")), file});
        std::sort(ordered.begin(), ordered.end());
        std::set<std::string> positions;
        std::string pass;
        for (const auto& [number, file] : ordered) {
            if (!positions.insert(testkit::DcmdumpValue(file, "0020,0032")).second)
                continue;
            pass += (pass.empty() ? "" : ",") + testkit::DcmdumpValue(file, "0008,0018");
        }
        names["MRPASS"] = pass;
        ASSERT_EQ(positions.size(), 3u) << "the MR covers three slices";
    }

    // The record of an exam as the data manager keeps it: series read from its files, the study
    // fields from the first file's header, the passes of each series found.
    CVDataStudyInfo* Record(const Exam& exam)
    {
        auto* study = new FileStudy(Widened(names[exam.name]));
        for (const std::vector<fs::path>& files : exam.series) {
            std::vector<CString> paths;
            for (const fs::path& file : files)
                paths.push_back(Widened(file.string()));
            auto* series = new PassSeries(paths.data(), static_cast<int>(paths.size()), study);
            series->ReflashSequenceData();
            study->AddSeries(series, 0);
        }
        CDcmObject header;
        if (header.Open(Widened(exam.series[0][0].string())) == DCM_SUCCESS && header.ReadFile(m_app) == DCM_SUCCESS)
            study->ParseStudyDICOMDIRInfo(&header);
        study->Record().SetStudyGroupID(L"T31");
        return study;
    }

    // Every exam loaded; the CT's related exams are the MR and the older CT (both chosen on the
    // study list) and the CR (not chosen).
    void LoadExams()
    {
        for (const Exam& exam : exams)
            data->AddLoadedStudy(Record(exam));
        data->RegisterOpenedStudy(Widened(names["CT"]));
        CVDataStudyInfo* current = data->FindStudyByUID(Widened(names["CT"]));
        for (size_t e : {size_t{2}, size_t{1}, size_t{3}}) {
            CVDataStudyInfo* related = Record(exams[e]);
            related->SetSelectedFlag(e != 3 ? 1 : 0);
            current->AddRelatedExam(related, 0);
        }
    }

    // The completed rules for that many monitors, every monitor sequence with the matching type;
    // the MR opens its first pass.
    void Rules(int count, const wchar_t* matching)
    {
        ASSERT_TRUE(settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout/>"
                                   L"</Layout_Setting></General></viewer_config>"));
        IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
        CVLayoutProtocols::NormalizeDefaultLayout(rules, count);
        IXMLDOMNodeListPtr sequences = SelectNodes(rules, L"Modality_sequence/Monitor_sequence");
        for (long i = 0; sequences && i < sequences->Getlength(); ++i)
            SetAttribute(sequences->Getitem(i), L"Matching_Type", matching);
        IXMLDOMNodePtr mr = SelectSingleNode(rules, L"Modality_sequence[@Name='MR']");
        ASSERT_TRUE(mr);
        SetAttribute(mr, L"Use_sequence", L"1");
        SetAttribute(mr, L"Select_all_sequences", L"0");
        settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    }

    // A new layout manager over that many monitors.
    void Screens(int count)
    {
        if (layout)
            layout->UnInitialize();
        monitors.monitors.clear();
        monitorObjects.clear();
        frames.clear();
        layout = std::make_unique<CVLayoutManager>();
        host.Viewer(corbant::kViewerLayoutManager, layout.get());
        layout->Core().SetVirtualMonitorFactory(
            [](int position) { return std::make_unique<VirtualMonitorFake>(position, -1); });
        monitors.worklistShownOn = -1;
        MakeFrames(false, count);
    }

    // Each virtual monitor as "study/series", then "/" and the instances of the sequence it
    // opens, then "#" and its loading state when it has one.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> shown;
        for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i) {
            CVVirtualMonitor* vm = layout->GetVirtualMonitor(i);
            CString study, series, sequence, dimension;
            vm->GetImageSetKeys(study, series, sequence, dimension);
            std::string text = Narrowed(study) + "/" + Narrowed(series);
            if (!sequence.IsEmpty())
                text += "/" + SequenceMembers(study, series, sequence);
            if (vm->Core().GetLoadingStatus() != 0)
                text += "#" + std::to_string(vm->Core().GetLoadingStatus());
            shown.push_back(text);
        }
        return shown;
    }
    std::string SequenceMembers(const CString& study, const CString& series, const CString& sequence)
    {
        CVDataStudyInfo* record = data->FindStudyByUID(study);
        CVDataSeriesInfo* seriesRecord = record != nullptr ? record->GetSeriesInfo(series, 0) : nullptr;
        int count = 0;
        const CString* members = seriesRecord != nullptr ? seriesRecord->GetSequenceRefArr(sequence, count) : nullptr;
        std::string joined;
        for (int i = 0; members != nullptr && i < count; ++i)
            joined += (i > 0 ? "," : "") + Narrowed(members[i]);
        return joined.empty() ? "?" + Narrowed(sequence) : joined;
    }
    // Every image set carries the rule's combine flag and a display set of one "2D" cell that
    // keeps the image set's own layout.
    void ExpectOneCellImageSets(const CString& modality)
    {
        IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
        CString combineText;
        GetAttribute(CVLayoutProtocols::FindRuleByName(rules, modality), L"Combine_series", combineText);
        const int combine = static_cast<int>(std::wcstol(combineText.GetString(), nullptr, 10));
        for (int set = 0; set < layout->GetVirtualMonitorCount(); ++set) {
            SCOPED_TRACE(testing::Message() << "image set " << set);
            int value = -1;
            ASSERT_EQ(layout->GetParamLayout()->GetParam(CVParamLayout::kCombineSeries, 0, &set, &value), 2);
            EXPECT_EQ(value, combine);
            _DSPRESETINFO preset;
            ASSERT_EQ(layout->GetParamLayout()->GetParam(CVParamLayout::kImageSetPreset, 0, &set, &preset), 2);
            EXPECT_EQ(preset.Name, L"***&&&Display set original string&&&***");
            ASSERT_EQ(preset.Cells.size(), 1u);
            EXPECT_EQ(preset.Cells[0].right, 100);
            ASSERT_EQ(preset.CellFUNames.size(), 1u);
            EXPECT_EQ(preset.CellFUNames[0], L"2D");
        }
    }
    // The expected entry with every {NAME} replaced by the oracle's value.
    std::string Resolve(std::string text)
    {
        for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{')) {
            const size_t close = text.find('}', open);
            const std::string key = text.substr(open + 1, close - open - 1);
            EXPECT_TRUE(names.count(key)) << key;
            text.replace(open, close - open + 1, names[key]);
        }
        return text;
    }

    CDcmApp m_app;
    CVHPManager protocols;
    TableLoaderFake loader;
    fs::path folder;
    std::vector<Exam> exams;
    std::map<std::string, std::string> names;
};

TEST_F(DefaultLayoutTableTest, EveryVirtualMonitorShowsWhatTheRuleAndTheFilesGive)
{
    MakeExams();
    if (HasFatalFailure())
        return;
    ReadOracle();
    if (HasFatalFailure())
        return;
    LoadExams();

    const std::string ct1 = "{CT}/{CT1}";
    const std::string mr = "{MR}/{MR1}/{MRPASS}";
    const std::string none = "/#2002";
    const std::string untouched = "/";
    const struct {
        int monitors;
        const char* current;
        const wchar_t* matching;
        int spread;
        int same;
        std::vector<std::string> shown;  // on two monitors the first entry is the study list's
    } rows[] = {
        {2, "CT", L"0", 0, 0, {ct1, ct1, none, none, none}},
        {2, "CT", L"1", 0, 0, {ct1, ct1, "{CT}/{CT2}", "{CT}/{CT3}", none}},
        {2, "CT", L"2", 0, 0, {ct1, ct1, "{PRIOR}/{PRIOR1}", none, none}},
        {2, "CT", L"3", 0, 0, {untouched, untouched, untouched, untouched, untouched}},
        {2, "CT", L"3", 1, 0, {ct1, ct1, mr, "{PRIOR}/{PRIOR1}", none}},
        {2, "CT", L"3", 0, 1, {ct1, ct1, ct1, ct1, ct1}},
        {2, "MR", L"1", 0, 0, {mr, mr, none, none, none}},
        {2, "CR", L"2", 0, 0, {"{CR}/{CR}", "{CR}/{CR}"}},
        {1, "CT", L"0", 0, 0, {ct1, none, none, none}},
        {1, "CT", L"1", 0, 0, {ct1, "{CT}/{CT2}", "{CT}/{CT3}", none}},
        {1, "CT", L"2", 0, 0, {ct1, "{PRIOR}/{PRIOR1}", none, none}},
        {1, "CT", L"3", 0, 0, {untouched, untouched, untouched, untouched}},
        {1, "CT", L"0", 1, 0, {ct1, mr, "{PRIOR}/{PRIOR1}", none}},
        {1, "CT", L"2", 0, 1, {ct1, ct1, ct1, ct1}},
        {1, "MR", L"1", 0, 0, {mr, none, none, none}},
        {1, "MR", L"2", 0, 0, {"{MR}/{MR1}", none, none, none}},  // this type opens whole series
        {1, "CR", L"0", 0, 0, {"{CR}/{CR}"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.monitors << " monitors, " << row.current << ", matching "
                                        << Narrowed(row.matching) << ", spread " << row.spread << ", same "
                                        << row.same);
        Screens(row.monitors);
        Rules(row.monitors, row.matching);
        data->SetCurrentStudyUID(Widened(names[row.current]));
        const int stops = loader.stops;
        const int starts = loader.starts;
        ASSERT_EQ(layout->ApplyDefaultLayout(L"", row.spread, row.same), 2);
        EXPECT_EQ(loader.stops - stops, loader.starts - starts) << "loading restarts as often as it stopped";
        EXPECT_GT(loader.stops, stops);
        std::vector<std::string> expected;
        for (const std::string& entry : row.shown)
            expected.push_back(Resolve(entry));
        EXPECT_EQ(Shown(), expected);
        EXPECT_EQ(Active(), row.monitors == 2 ? 1 : 0) << "the study list's monitor hands activity on";
        EXPECT_EQ(data->GetLock().HoldsOfThisThread(), 0);
        EXPECT_EQ(monitors.worklistShownOn, row.monitors == 2 ? 0 : -1);
        if (row.monitors == 2) {
            EXPECT_EQ(layout->GetVirtualMonitor(1)->GetFirstMonitor(), 1);
        }
        ExpectOneCellImageSets(Widened(row.current));
    }
}

TEST_F(DefaultLayoutTableTest, ARuleWithoutASequenceForTheMonitorsChangesNothing)
{
    MakeExams();
    if (HasFatalFailure())
        return;
    ReadOracle();
    LoadExams();
    Screens(1);
    Rules(1, L"1");
    data->SetCurrentStudyUID(Widened(names["CT"]));
    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
    const std::vector<std::string> before = Shown();
    ASSERT_EQ(before.size(), 4u);

    // Rules completed for one monitor, a second monitor now in use: no CT sequence for the count.
    monitorObjects.push_back(std::make_unique<MonitorFake>(RECT{1024, 0, 2304, 1024}, frames[0], 1));
    monitors.monitors.push_back(monitorObjects.back().get());
    const int stops = loader.stops;
    const int starts = loader.starts;
    const int layouts = frames[0]->layouts;
    EXPECT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), -1);
    EXPECT_EQ(loader.stops, stops) << "nothing stopped";
    EXPECT_EQ(loader.starts, starts);
    EXPECT_EQ(data->GetLock().HoldsOfThisThread(), 0) << "nothing locked";
    EXPECT_EQ(Shown(), before) << "the virtual monitors keep what they show";
    EXPECT_EQ(frames[0]->layouts, layouts) << "the frame is not laid out again";
}

} // namespace defaultlayouttabletest
