// Storing a file of 1, 8 and 64 MB in a long binary field of an SQLite table: VyxAdo's
// FileToBlob (1 KB chunks appended to the field) and Update against the sqlite3 program's own
// readfile() insert of the same file, in the same run. The ratio for each size is printed.
#include "utility/VyxAdo.h"
#include "common/RatioReporter.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include "base/CodePage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Times the same update of one row's blob through VyxAdo and through the sqlite3 program, with a
// new database for each store whose single row starts with null data. Payload makes the input file
// once per size and also creates the folder, named after the process, in which the databases go;
// so it has to run before FreshDatabase, as it does in both benchmarks. Setup stays outside the
// measured time, and main deletes the folder after printing the ratios.
fs::path BenchFolder()
{
    std::error_code error;
    const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("pelidor_bench_blob_" + std::to_string(getpid()));
}

// Random bytes: neither side can pass a run of zeros more cheaply.
fs::path Payload(long megabytes)
{
    const fs::path file = BenchFolder() / ("payload" + std::to_string(megabytes) + ".bin");
    if (fs::exists(file))
        return file;
    fs::create_directories(file.parent_path());
    // Seeded by size, so a payload has the same bytes in every run; the shift below turns 8 into
    // 8,388,608 bytes.
    std::mt19937 random(static_cast<unsigned>(megabytes));
    std::vector<char> bytes(static_cast<size_t>(megabytes) << 20);
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(random()); });
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // reader opens it.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

fs::path FreshDatabase(const char* name)
{
    const fs::path file = BenchFolder() / name;
    // A database left by the previous repetition would make CREATE TABLE fail; removing a file
    // that is not there is no error.
    fs::remove(file);
    benchkit::PeerProcessMs("sqlite3 " + benchkit::ShellQuoted(file.string()) +
                            " 'CREATE TABLE doc (id INTEGER PRIMARY KEY, data BLOB); INSERT INTO doc (id) VALUES (1);'");
    return file;
}

long Megabytes(const benchmark::State& state)
{
    // The registered size stays in the benchmark's name even when SmokeOr picks 1, so the lookups
    // in main still match.
    return benchkit::SmokeOr(1, static_cast<int>(state.range(0)));
}

void BM_SqliteReadfileInsert(benchmark::State& state)
{
    const fs::path payload = Payload(Megabytes(state));
    for (auto _ : state) {
        const fs::path db = FreshDatabase("peer.db");
        const double ms = benchkit::PeerProcessMs(
            "sqlite3 " + benchkit::ShellQuoted(db.string()) + " \"UPDATE doc SET data = readfile('" +
            payload.string() + "') WHERE id = 1;\"");
        // A negative time marks a failed run; otherwise 250 ms is passed on as 0.25 s.
        if (ms < 0) {
            state.SkipWithError("sqlite3 did not run");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_SqliteReadfileInsert)->Arg(1)->Arg(8)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(3);

void BM_VyxAdoFileToBlob(benchmark::State& state)
{
    const fs::path payload = Payload(Megabytes(state));
    for (auto _ : state) {
        const fs::path db = FreshDatabase("ours.db");
        // Started once the database exists; connecting and closing are counted, as the peer's
        // process opens and closes its file too.
        const auto start = std::chrono::steady_clock::now();
        VyxAdo ado;
        const CString connection =
            CString(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + base::ToWide(db.string(), CP_UTF8).c_str();
        const CString path(base::ToWide(payload.string(), CP_UTF8).c_str());
        // The order matters: the recordset must be open on the row before FileToBlob fills the
        // field, and Update comes last to store it. The first failure skips the rest.
        if (!ado.Connect(connection) ||
            !ado.OpenRecordset(L"SELECT id, data FROM doc WHERE id = 1", adOpenKeyset, adLockOptimistic) ||
            !ado.FileToBlob(L"data", path) || !ado.Update(vtMissing, vtMissing)) {
            state.SkipWithError("storing failed");
            return;
        }
        ado.CloseRecordset();
        ado.Disconnect();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_VyxAdoFileToBlob)->Arg(1)->Arg(8)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The sqlite3 program's time includes its own start (a few ms): the small file's ratio
    // flatters us the most.
    for (const char* size : {"1", "8", "64"}) {
        // Iterations(1), Repetitions(3) and UseManualTime put these parts into the name, so they
        // have to change together.
        const std::string suffix = std::string("/") + size + "/iterations:1/repeats:3/manual_time";
        reporter.printRatio(std::string("storing a file of ") + size + " MB in a field", "VyxAdo / sqlite3 readfile()",
                            "BM_VyxAdoFileToBlob" + suffix, "BM_SqliteReadfileInsert" + suffix, "aim at most 2");
    }
    fs::remove_all(BenchFolder());
    benchmark::Shutdown();
    return 0;
}
