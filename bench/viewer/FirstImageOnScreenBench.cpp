// The first image on screen after the open message, in the viewer module with its default layout
// and the program's 2D plug-in (offscreen): from the study list's message 1000 until the 2D view
// holds the renderer's bitmap of the first image and has painted it. Two studies: a series of
// 512 x 512 JPEG lossless CT images and one 2500 x 3000 JPEG 2000 CR. Each iteration opens the
// study, waits for the image, closes it, then runs dcmj2pnm and gdcmconv --raw on the same file
// as whole processes, so that the three meet the same load; the counters are their medians.
// dcmj2pnm has no JPEG 2000 decoder: the CR has gdcmconv alone beside it.
// Paging: a study of eight one-image series opened in the default 2 x 2 layout, its monitor
// paged forward (layout data command 1023) until the four virtual monitors have painted the
// next four series, beside dcmj2pnm converting the same four files.
#include "common/TimedPeer.h"
#include "common/SmokePass.h"

#include "Ambrel/DcmApp.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "testkit/TestKit.h"
#include "ui/UiThread.h"
#include "ui/WinApp.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/XQuenrrAdarov.h"
#include "viewer/module/tests/ModuleTestHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace firstimageonscreen {

namespace fs = std::filesystem;

constexpr const char* kCtStudy = "1.2.826.0.1.3680043.2.1125.62.1";
constexpr const char* kCrStudy = "1.2.826.0.1.3680043.2.1125.62.2";
constexpr const char* kPagingStudy = "1.2.826.0.1.3680043.2.1125.62.3";

struct Study {
    std::string uid;
    std::vector<fs::path> files;
    fs::path answer;
    // The series number of each file; empty: all in series 1.
    std::vector<int> seriesOf;
    int SeriesOf(size_t file) const { return file < seriesOf.size() ? seriesOf[file] : 1; }
};

fs::path Folder()
{
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("pelidor-bench-first-screen-" + std::to_string(::getpid()));
        fs::remove_all(f);
        fs::create_directories(f / "tmp");
        return f;
    }();
    return folder;
}

// Samples that vary over the image, so that no codec sees a flat picture.
void WritePixels(const fs::path& file, int rows, int columns, int seed)
{
    std::string bytes(static_cast<size_t>(rows) * columns * 2, '\0');
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const auto value = static_cast<unsigned>((x * 7 + y * 3 + seed * 131 + ((x * y) >> 6)) % 4096);
            const size_t at = (static_cast<size_t>(y) * columns + x) * 2;
            bytes[at] = static_cast<char>(value & 0xFF);
            bytes[at + 1] = static_cast<char>(value >> 8);
        }
    std::ofstream(file, std::ios::binary) << bytes;
}

bool MakeImage(const fs::path& native, const std::string& study, const std::string& sop, const char* sopClass,
               const char* modality, int number, int rows, int columns, int series = 1)
{
    const std::string seriesNumber = std::to_string(series);
    const fs::path raw = native.string() + ".pixels";
    WritePixels(raw, rows, columns, number);
    return testkit::MakeDicom(native, {
        "(0002,0010) UI =LittleEndianExplicit", std::string("(0008,0016) UI [") + sopClass + "]",
        "(0008,0018) UI [" + sop + "]", std::string("(0008,0060) CS [") + modality + "]",
        "(0010,0010) PN [First^Image]", "(0010,0020) LO [P62]", "(0008,0020) DA [20240105]",
        "(0008,0030) TM [101500]", "(0020,000d) UI [" + study + "]", "(0020,000e) UI [" + study + "." + seriesNumber + "]",
        "(0020,0011) IS [" + seriesNumber + "]", "(0020,0013) IS [" + std::to_string(number) + "]", "(0028,0002) US 1",
        "(0028,0004) CS [MONOCHROME2]", "(0028,0010) US " + std::to_string(rows),
        "(0028,0011) US " + std::to_string(columns), "(0028,0100) US 16", "(0028,0101) US 12",
        "(0028,0102) US 11", "(0028,0103) US 0", "(0028,1050) DS [2048]", "(0028,1051) DS [4096]",
        "(7fe0,0010) OW =" + raw.string()});
}

// The study list's answer for a medium study, asking to be shown.
void WriteAnswer(const Study& study, const char* sopClass, const char* modality)
{
    std::ofstream out(study.answer);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<worklist><vol><volume_code>LOCAL</volume_code></vol>"
        << "<response status=\"SUCCESS\" component=\"DICOMDIR\" open=\"T\"><study component=\"DICOMDIR\">"
        << "<study_key>" << study.uid << "</study_key><study_instance_uid>" << study.uid << "</study_instance_uid>"
        << "<study_dttm>2024-01-05</study_dttm><patient_id>P62</patient_id><patient_name>First^Image</patient_name>"
        << "<modality>" << modality << "</modality>";
    for (size_t i = 0; i < study.files.size(); ++i) {
        const std::string series = std::to_string(study.SeriesOf(i));
        if (i == 0 || study.SeriesOf(i) != study.SeriesOf(i - 1))
            out << (i == 0 ? "" : "</series>") << "<series><series_instance_uid>" << study.uid << "." << series
                << "</series_instance_uid><series_no>" << series << "</series_no><modality>" << modality
                << "</modality>";
        out << "<instance><sop_instance_uid>" << study.uid << "." << series << "." << i + 1
            << "</sop_instance_uid><sop_class_uid>" << sopClass << "</sop_class_uid><image_no>" << i + 1
            << "</image_no><file_location>" << study.files[i].string() << "</file_location></instance>";
    }
    out << "</series></study></response></worklist>\n";
}

// The study's image number n: written natively, then compressed by the encoder's command line
// ("<encoder> in out").
bool AddImage(Study& study, const char* sopClass, const char* modality, int n, int rows, int columns,
              const std::string& encoder, int series = 1)
{
    const std::string stem = (Folder() / (std::string(modality) + std::to_string(series) + "-" + std::to_string(n))).string();
    const fs::path native = stem + ".native";
    const fs::path file = stem + ".dcm";
    const std::string sop = study.uid + "." + std::to_string(series) + "." + std::to_string(study.files.size() + 1);
    if (!MakeImage(native, study.uid, sop, sopClass, modality, n, rows, columns, series) ||
        testkit::RunTool(encoder + " " + testkit::Quote(native) + " " + testkit::Quote(file)) != 0)
        return false;
    study.files.push_back(file);
    study.seriesOf.push_back(series);
    return true;
}

// A series of 512 x 512 CT images, JPEG lossless (dcmcjpeg's first-order predictor).
const Study& CtStudy()
{
    static const Study study = [] {
        constexpr const char* kCtImage = "1.2.840.10008.5.1.4.1.1.2";
        Study s{kCtStudy, {}, Folder() / "ct-answer.xml"};
        const int images = benchkit::SmokeOr(2, 100);
        for (int n = 1; n <= images; ++n)
            if (!AddImage(s, kCtImage, "CT", n, 512, 512, "dcmcjpeg +e1"))
                return Study{};
        WriteAnswer(s, kCtImage, "CT");
        return s;
    }();
    return study;
}

// One 2500 x 3000 CR, JPEG 2000 lossless (gdcmconv's encoder).
const Study& CrStudy()
{
    static const Study study = [] {
        constexpr const char* kCrImage = "1.2.840.10008.5.1.4.1.1.1";
        Study s{kCrStudy, {}, Folder() / "cr-answer.xml"};
        if (!AddImage(s, kCrImage, "CR", 1, benchkit::SmokeOr(300, 3000), benchkit::SmokeOr(250, 2500), "gdcmconv --j2k"))
            return Study{};
        WriteAnswer(s, kCrImage, "CR");
        return s;
    }();
    return study;
}

// Eight series of one 512 x 512 CT image each, JPEG lossless.
const Study& PagingStudy()
{
    static const Study study = [] {
        constexpr const char* kCtImage = "1.2.840.10008.5.1.4.1.1.2";
        Study s{kPagingStudy, {}, Folder() / "paging-answer.xml", {}};
        for (int series = 1; series <= 8; ++series)
            if (!AddImage(s, kCtImage, "CT", series, 512, 512, "dcmcjpeg +e1", series))
                return Study{};
        WriteAnswer(s, kCtImage, "CT");
        return s;
    }();
    return study;
}

// The viewer module in the tests' host, with the DICOM application and the program folder, where
// the 2D plug-in that the default layout's panes take is found.
class Viewer {
public:
    static Viewer& Get()
    {
        if (!g_started)
            g_started.reset(new Viewer);
        return *g_started;
    }
    // Before the program's statics go: the module's windows still paint while they close.
    static void End() { g_started.reset(); }
    bool Started() const { return m_started; }

    // Milliseconds from the open message to the first image painted in its view; negative when
    // the study did not open or its image did not show within 30 s. messageMs: the message's own
    // handling (the records built and laid out), before the loader's work reaches the view.
    double OpenAndShow(const Study& study, double& messageMs)
    {
        IXMLDOMDocumentPtr answer = CreateEmptyXMLDocument(FALSE);
        answer->load(CString(study.answer.wstring().c_str()));
        ModuleMessageRecord record;
        record.originator = this;
        record.second = answer;
        CVDataManager& data = CVViewerObjectSet::Get().DataManager();
        const auto start = std::chrono::steady_clock::now();
        if (m_module.Send(1000, nullptr, &record) != 1)
            return -1.0;
        messageMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        CVDataFrameInfo* first = FirstFrame(data, study.uid);
        if (first == nullptr)
            return -1.0;
        const auto deadline = start + std::chrono::seconds(30);
        while (first->IsViewed() == 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return -1.0;
            RunQueuedUiWork();
            if (first->IsViewed() == 0)
                std::this_thread::yield();
        }
        // The view was given the bitmap and asked to redraw: the paint runs in the next pass.
        RunQueuedUiWork();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    // Milliseconds from the paging command on monitor 0 (a page forward) until the first images
    // of the series at positions first to first + 3 are painted; negative after 30 s.
    double PageForwardAndShow(const Study& study, int first)
    {
        CVDataManager& data = CVViewerObjectSet::Get().DataManager();
        std::vector<CVDataFrameInfo*> frames;
        for (int s = first; s < first + 4; ++s)
            if (CVDataFrameInfo* frame = FrameOf(data, study.uid, s))
                frames.push_back(frame);
        if (frames.size() != 4)
            return -1.0;
        int monitor = 0;
        int forward = 1027;
        const auto start = std::chrono::steady_clock::now();
        CVViewerObjectSet::Get().LayoutManager().ApplyDataLayout(1023, &monitor, &forward, nullptr);
        const auto deadline = start + std::chrono::seconds(30);
        auto allViewed = [&] {
            for (CVDataFrameInfo* frame : frames)
                if (frame->IsViewed() == 0)
                    return false;
            return true;
        };
        while (!allViewed()) {
            if (std::chrono::steady_clock::now() > deadline)
                return -1.0;
            RunQueuedUiWork();
            if (!allViewed())
                std::this_thread::yield();
        }
        RunQueuedUiWork();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    // Closes every study, so that the next open is a first one again.
    void CloseAll()
    {
        module_test::ClearScreens();
        RunQueuedUiWork();
        CVDataManager& data = CVViewerObjectSet::Get().DataManager();
        data.ReleaseAll();
        data.SetCurrentStudyUID(CString());
        data.StartLoading(0);
        RunQueuedUiWork();
    }

private:
    Viewer()
    {
        if (AfxGetApp() == nullptr) {
            static CWinApp app(L"Halvex first image bench");
        }
        if (!MakeUiThread())
            return;
        g_viewer = this;
        const CString base = CString(Folder().wstring().c_str()) + L"/";
        m_host.systemInfo.texts[10000] = CString(PELIDOR_PROGRAM_DIR) + L"/";
        m_host.systemInfo.texts[10005] = base + L"tmp/";
        m_host.systemInfo.texts[10013] = base;
        m_host.monitors.monitors.push_back(std::make_unique<module_test::HostMonitor>(100));
        m_host.settings.Use(L"<viewer_config><General/></viewer_config>");
        m_host.viewer = &m_module;
        if (CDcmApp::DcmInit() != DCM_SUCCESS || m_app.Register(L"FIRST_SCREEN") != DCM_SUCCESS)
            return;
        m_started = m_module.Init(&Lookup) == 1 && module_test::SendProfile(m_module, this) == 0;
        RunQueuedUiWork();
    }
    ~Viewer()
    {
        CloseAll();
        m_module.Destroy();
        RunQueuedUiWork();
        m_app.Release();
        CDcmApp::DcmExit();
        g_viewer = nullptr;
    }

    static CVDataFrameInfo* FirstFrame(CVDataManager& data, const std::string& uid) { return FrameOf(data, uid, 0); }
    // The first frame of the study's series at that position.
    static CVDataFrameInfo* FrameOf(CVDataManager& data, const std::string& uid, int position)
    {
        CVDataStudyInfo* study = data.FindStudyByUID(CString(std::wstring(uid.begin(), uid.end()).c_str()));
        CVDataSeriesInfo* series =
            study != nullptr && study->GetNumOfSeries() > position ? study->GetSeriesInfo(position) : nullptr;
        CVDataInstanceInfo* instance = series != nullptr ? series->GetInstanceInfo(0) : nullptr;
        return instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
    }
    static void* Lookup(UINT id)
    {
        if (g_viewer == nullptr)
            return nullptr;
        return id == 1000 ? static_cast<void*>(&g_viewer->m_app) : g_viewer->m_host.Lookup(id);
    }

    struct Deleter {
        void operator()(Viewer* viewer) const { delete viewer; }
    };
    static inline std::unique_ptr<Viewer, Deleter> g_started;
    static inline Viewer* g_viewer = nullptr;
    module_test::TestHost m_host;
    CDcmApp m_app;
    CXQuenrrAdarov m_module;
    bool m_started = false;
};

void RunFirstImageOnScreen(benchmark::State& state, const Study& study, bool withDcmj2pnm)
{
    Viewer& viewer = Viewer::Get();
    if (study.files.empty() || !viewer.Started()) {
        state.SkipWithError(study.files.empty() ? "the fixture could not be made" : "the viewer module did not start");
        return;
    }
    const std::string file = testkit::Quote(study.files.front());
    const std::string out = (Folder() / "peer").string();
    std::vector<double> ours, messages, dcmj2pnm, gdcmconv;
    for (auto _ : state) {
        double message = 0;
        const double shown = viewer.OpenAndShow(study, message);
        viewer.CloseAll();
        if (shown < 0) {
            state.SkipWithError("the first image did not reach its view");
            return;
        }
        state.SetIterationTime(shown / 1000.0);
        ours.push_back(shown);
        messages.push_back(message);
        if (withDcmj2pnm)
            dcmj2pnm.push_back(benchkit::PeerProcessMs("dcmj2pnm +Wi 1 " + file + " " + out + ".pgm"));
        gdcmconv.push_back(benchkit::PeerProcessMs("gdcmconv --raw " + file + " " + out + ".dcm"));
    }
    state.counters["median_ms"] = benchkit::Median(ours);
    state.counters["open_message_ms"] = benchkit::Median(messages);
    if (withDcmj2pnm)
        state.counters["dcmj2pnm_ms"] = benchkit::Median(dcmj2pnm);
    state.counters["gdcmconv_ms"] = benchkit::Median(gdcmconv);
}

void BM_FirstImageOnScreenCt512(benchmark::State& state)
{
    RunFirstImageOnScreen(state, CtStudy(), true);
}
// The tests' short pass opens twice: the second open comes after a close, as a reader's next.
BENCHMARK(BM_FirstImageOnScreenCt512)->UseManualTime()->Iterations(benchkit::SmokeOr(2, 9))->Unit(benchmark::kMillisecond);

void BM_FirstImageOnScreenCr2500x3000(benchmark::State& state)
{
    RunFirstImageOnScreen(state, CrStudy(), false);
}
BENCHMARK(BM_FirstImageOnScreenCr2500x3000)->UseManualTime()->Iterations(benchkit::SmokeOr(2, 9))->Unit(benchmark::kMillisecond);

// The study opened and its first page shown, then paged forward (timed); dcmj2pnm converts
// the four files of the next page in the same iteration.
void BM_PagingCt2x2(benchmark::State& state)
{
    Viewer& viewer = Viewer::Get();
    const Study& study = PagingStudy();
    if (study.files.size() != 8 || !viewer.Started()) {
        state.SkipWithError(study.files.empty() ? "the fixture could not be made" : "the viewer module did not start");
        return;
    }
    const std::string out = (Folder() / "peer").string();
    std::vector<double> ours, dcmj2pnm;
    for (auto _ : state) {
        double message = 0;
        const double opened = viewer.OpenAndShow(study, message);
        const double paged = opened < 0 ? -1.0 : viewer.PageForwardAndShow(study, 4);
        viewer.CloseAll();
        if (paged < 0) {
            state.SkipWithError(opened < 0 ? "the study did not open" : "the next page did not reach its views");
            return;
        }
        state.SetIterationTime(paged / 1000.0);
        ours.push_back(paged);
        double peer = 0;
        for (size_t f = 4; f < 8; ++f)
            peer += benchkit::PeerProcessMs("dcmj2pnm +Wi 1 " + testkit::Quote(study.files[f]) + " " + out + ".pgm");
        dcmj2pnm.push_back(peer);
    }
    state.counters["median_ms"] = benchkit::Median(ours);
    // The peer figure is the four files together, as the page shows four images.
    state.counters["dcmj2pnm_ms"] = benchkit::Median(dcmj2pnm);
}
BENCHMARK(BM_PagingCt2x2)->UseManualTime()->Iterations(benchkit::SmokeOr(2, 9))->Unit(benchmark::kMillisecond);

} // namespace firstimageonscreen

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    firstimageonscreen::Viewer::End();
    std::error_code ignored;
    std::filesystem::remove_all(firstimageonscreen::Folder(), ignored);
    benchmark::Shutdown();
    return 0;
}
