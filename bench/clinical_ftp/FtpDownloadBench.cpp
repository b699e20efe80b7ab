// A 64 MB download over explicit TLS from an FTP server on loopback with VyxFtp::GetFileEx,
// against curl --ssl-reqd fetching the same file from the same server in the same run.
#include "utility/VyxFtp.h"
#include "common/RatioReporter.h"
#include "common/SmokePass.h"

#include "base/CodePage.h"
#include "testkit/FtpServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// SmokeOr gives megabytes and the shift by 20 turns them into bytes: 64 becomes 67,108,864 and the
// smoke pass's 4 becomes 4,194,304. The cast comes first so that the shift is done in size_t.
const size_t kFileBytes = static_cast<size_t>(benchkit::SmokeOr(4, 64)) << 20;

CString WideOf(const fs::path& path) { return CString(base::ToWide(path.string(), CP_UTF8).c_str()); }

// One server and one file serve both benchmarks, so the two sides fetch the same bytes.
// curlSeconds carries curl's mean from the first benchmark to the second, which divides by it; 0
// means that nothing has been timed yet.
struct FtpBenchFixture {
    fs::path folder;
    std::unique_ptr<ftpserver::FtpServer> server;
    double curlSeconds = 0;

    FtpBenchFixture()
    {
        folder = fs::temp_directory_path() / ("pelidor_bench_ftp_" + std::to_string(getpid()));
        // A folder left by an earlier process that had the same id is cleared, so the server
        // starts from an empty root.
        fs::remove_all(folder);
        fs::create_directories(folder / "local");
        server = std::make_unique<ftpserver::FtpServer>(folder / "server", ftpserver::Mode::Tls);
        // The fixed seed yields the same bytes on every run, so figures from separate runs rest on
        // equal content.
        std::mt19937 random(5);
        std::string bytes(kFileBytes, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());
        // The unnamed stream closes at the end of this statement, so the whole file is on disk
        // before a transfer can ask for it.
        std::ofstream(server->Root() / "study.bin", std::ios::binary) << bytes;
    }
    ~FtpBenchFixture()
    {
        // The server goes first, as its root lies inside the folder that is deleted next. The
        // error_code overload keeps a failed removal from throwing out of the destructor.
        server.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

FtpBenchFixture& TheFtpFixture()
{
    static FtpBenchFixture fixture;
    return fixture;
}

// Wall time of the whole command, so the start of the shell and of curl, the login and the TLS
// handshake all count. A nonzero exit status gives -1, which callers tell from a time by its sign.
double TimeCurl(FtpBenchFixture& f)
{
    const std::string command = "curl -s --ssl-reqd --cacert " + testkit::Quote(f.server->Authority()) +
                                " --user clinic:secret -o " + testkit::Quote(f.folder / "local" / "curl.bin") + " " +
                                f.server->Address() + "study.bin";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CurlFtpsDownload64MB(benchmark::State& state)
{
    FtpBenchFixture& f = TheFtpFixture();
    if (!f.server->Ready()) {
        state.SkipWithError("the FTP server did not start");
        return;
    }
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
    // Reached only when every iteration succeeded, since a failure returns from inside the loop
    // and leaves curlSeconds as it was.
    f.curlSeconds = total / static_cast<double>(state.iterations());
}
// Iterations(3) and UseManualTime become part of the reported name, as
// "/iterations:3/manual_time". The names given to printRatio in main must change with them.
BENCHMARK(BM_CurlFtpsDownload64MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VyxFtpDownload64MB(benchmark::State& state)
{
    FtpBenchFixture& f = TheFtpFixture();
    if (!f.server->Ready()) {
        state.SkipWithError("the FTP server did not start");
        return;
    }
    // When the curl benchmark was filtered out, a single curl run, taken before the loop, stands
    // in for its mean.
    if (f.curlSeconds == 0)
        f.curlSeconds = TimeCurl(f);
    double total = 0;
    for (auto _ : state) {
        // Like curl, each run logs in afresh.
        const auto start = std::chrono::steady_clock::now();
        VyxFtp ftp;
        ftp.SetCAFile(WideOf(f.server->Authority()));
        // GetFileEx is tried only after Connect has returned 0.
        if (ftp.Connect(WideOf(f.server->Address()), L"clinic", L"secret", f.server->Port()) != 0
            || ftp.GetFileEx(L"study.bin", WideOf(f.folder / "local" / "ours.bin"), 1, 2, nullptr) != 0) {
            state.SkipWithError("the download failed");
            return;
        }
        // The clock is read while ftp still exists, so the work of its destructor is left out of
        // the figure.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    // Above 1: faster than curl; the aim is above 0.8.
    state.counters["ratio_vs_curl"] = f.curlSeconds / (total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_VyxFtpDownload64MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Ours first, as bench/run reads each pair: our time over the peer's.
    reporter.printRatio("a 64 MB download over explicit TLS", "VyxFtp / curl --ssl-reqd", "BM_VyxFtpDownload64MB/iterations:3/manual_time", "BM_CurlFtpsDownload64MB/iterations:3/manual_time");
    benchmark::Shutdown();
    return 0;
}
