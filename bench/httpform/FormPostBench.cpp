// DcmStore of 50 files of 1 MB to a local stand-in of the web server, against curl -F posting
// the same parts to the same server in the same run.
#include "httpform/Ulvant.h"
#include "common/RatioReporter.h"
#include "common/SmokePass.h"

#include "base/CodePage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both posts loop over this one count, so they send the same number of parts; the benchmark names
// and the printed label say 50 even in a smoke pass of 5.
const int kFiles = benchkit::SmokeOr(5, 50);
constexpr size_t kFileBytes = 1 << 20;

// Wraps text as one shell word; a quote inside closes the word, adds an escaped quote and reopens
// it, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Owns the folder, the files and the server process for the whole run, and carries curl's mean
// time from one benchmark to the other.
struct FormBenchFixture {
    fs::path folder;
    std::vector<std::string> files;
    long serverPid = 0;
    unsigned short port = 0;
    double curlSeconds = 0;

    FormBenchFixture()
    {
        folder = fs::temp_directory_path() / ("pelidor_bench_form_" + std::to_string(getpid()));
        // A port file left under a reused process id would end the wait below before the new
        // server has written its own.
        fs::remove_all(folder);
        fs::create_directories(folder / "server");
        std::mt19937 random(7);
        std::string bytes(kFileBytes, '\0');
        for (int i = 0; i < kFiles; ++i) {
            for (char& b : bytes)
                b = static_cast<char>(random());
            files.push_back((folder / ("image" + std::to_string(i) + ".dcm")).string());
            std::ofstream(files.back(), std::ios::binary) << bytes;
        }
        std::ofstream(folder / "server" / "reply.json") << R"({"status": 200, "type": "text/xml", "body": "<DcmStore/>"})";
        // The shell puts the server in the background and echoes its process id, the one line read
        // from the pipe; the server's own output is redirected so that it cannot mix with that
        // line.
        const std::string command = "setsid /usr/bin/python3 " + Quoted(PELIDOR_FORM_SERVER) + " " +
                                    Quoted((folder / "server").string()) + " > /dev/null 2>&1 & echo $!";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char pid[32] = {};
            if (fgets(pid, sizeof pid, pipe) != nullptr)
                serverPid = std::atol(pid);
            pclose(pipe);
        }
        // The port file is the sign that the server is up; if none appears within 60 seconds, port
        // stays 0.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(folder / "server" / "port") && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream(folder / "server" / "port") >> port;
    }
    ~FormBenchFixture()
    {
        // The id stays 0 when the launch gave none, and kill with 0 would signal this program's
        // own process group.
        if (serverPid > 0)
            kill(static_cast<pid_t>(serverPid), SIGKILL);
        // Taking the error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

// Built on the first call, before that benchmark's timed loop, and destroyed after main returns.
FormBenchFixture& TheFormFixture()
{
    static FormBenchFixture fixture;
    return fixture;
}

// Seconds for one post, the start of the shell and of curl included, or -1 when the command fails.
double TimeCurl(FormBenchFixture& f)
{
    // The empty Expect header keeps curl from waiting for a go-ahead before it sends the body, and
    // --noproxy keeps proxy settings out of the way.
    std::string command = "curl -s --noproxy '*' -o /dev/null -H 'Expect:' --form-string patient_id=P1 --form-string "
                          "patient_name=DOE^JOHN";
    for (int i = 0; i < kFiles; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "dicom%02d", i);
        // File 2 goes as part dicom02, with its full path as the file name in place of curl's
        // default, the last path component.
        command += " -F " + Quoted(std::string(name) + "=@" + f.files[static_cast<size_t>(i)] +
                                   ";type=application/dicom;filename=" + f.files[static_cast<size_t>(i)]);
    }
    command += " http://127.0.0.1:" + std::to_string(f.port) + "/DcmStore";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CurlFormPost50x1MB(benchmark::State& state)
{
    FormBenchFixture& f = TheFormFixture();
    double total = 0;
    for (auto _ : state) {
        const double seconds = TimeCurl(f);
        if (seconds < 0) {
            state.SkipWithError("curl failed");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    f.curlSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CurlFormPost50x1MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UlvantDcmStore50x1MB(benchmark::State& state)
{
    FormBenchFixture& f = TheFormFixture();
    // Still 0 when the curl benchmark was filtered out or failed: a single post then stands in for
    // the mean of five.
    if (f.curlSeconds == 0)
        f.curlSeconds = TimeCurl(f);
    DcmStoreInfo info;
    info.m_strPatientID = L"P1";
    info.m_strPatientName = L"DOE^JOHN";
    info.m_nFileType = 1;
    for (const std::string& file : f.files)
        info.m_listFiles.AddTail(CString(base::ToWide(file, CP_UTF8).c_str()));
    CUlvant agent;
    double total = 0;
    for (auto _ : state) {
        // Like curl, each file is read and sent within the timed run.
        const auto start = std::chrono::steady_clock::now();
        if (agent.DcmStore(L"127.0.0.1", f.port, FALSE, L"/DcmStore", info, nullptr) != WA_OK) {
            state.SkipWithError("DcmStore failed");
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        // With curl at 0.30 s and a total of 1.25 s over 5 iterations, the mean is 0.25 s and the
        // counter 1.2.
        total += seconds;
    }
    // Above 1: faster than curl -F with the same parts; the aim is above 1/1.2.
    state.counters["ratio_vs_curl"] = f.curlSeconds / (total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UlvantDcmStore50x1MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Leaving here starts no server, as the fixture is made only inside a benchmark.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The names looked up below carry the iteration count and manual_time suffix of the
    // registrations, so a change there must be made here too. This ratio runs opposite to the
    // counter: below 1 means faster than curl.
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Ours first, as bench/run reads each pair: our time over the peer's.
    reporter.printRatio("50 files of 1 MB posted as forms", "Ulvant / curl -F", "BM_UlvantDcmStore50x1MB/iterations:5/manual_time", "BM_CurlFormPost50x1MB/iterations:5/manual_time");
    benchmark::Shutdown();
    return 0;
}
