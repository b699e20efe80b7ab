// 100,000 bound inserts in one transaction and a full read of the rows on an SQLite file:
// VyxAdo's command and recordset against SQLite's own C interface doing the same work in the
// same run. The peer is the only code outside the platform layer that includes sqlite3.h.
#include "utility/VyxAdo.h"
#include "common/RatioReporter.h"
#include "common/SmokePass.h"

#include "base/CodePage.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int kRows = benchkit::SmokeOr(2000, 100000);

// In memory where the system has such a folder: the commit's flush then waits for no disk that
// other programs share, and both sides measure the layers rather than the disk's queue.
fs::path BenchFolder()
{
    std::error_code error;
    const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("pelidor_bench_db_" + std::to_string(getpid()));
}

fs::path FreshDatabase(const char* name)
{
    const fs::path folder = BenchFolder();
    fs::create_directories(folder);
    const fs::path file = folder / name;
    fs::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE study (id INTEGER, uid TEXT, size REAL)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return file;
}

std::string Uid(int i)
{
    return "1.2.840.10008." + std::to_string(i);
}

// Widened by hand: std::to_wstring goes through the wide printf. One allocation, as the
// peer's narrow UID takes.
std::wstring WideUid(int i)
{
    static constexpr wchar_t kRoot[] = L"1.2.840.10008.";
    const std::string number = std::to_string(i);
    std::wstring uid;
    uid.reserve(std::size(kRoot) - 1 + number.size());
    uid.append(kRoot, std::size(kRoot) - 1);
    for (const char digit : number)
        uid.push_back(static_cast<wchar_t>(digit));
    return uid;
}

void BM_SqliteCApiInsertAndRead(benchmark::State& state)
{
    for (auto _ : state) {
        const fs::path file = FreshDatabase("peer.db");
        const auto start = std::chrono::steady_clock::now();
        sqlite3* db = nullptr;
        // Opened as VyxAdo opens its file: one thread uses the connection, so no mutex.
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO study VALUES (?, ?, ?)", -1, &insert, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const std::string uid = Uid(i);
            sqlite3_bind_int(insert, 1, i);
            sqlite3_bind_text(insert, 2, uid.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 3, i * 0.5);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT id, uid, size FROM study", -1, &select, nullptr);
        long long sum = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            // The text is taken as a copy of its own, as the recordset's caller takes a CString.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            const std::string uid(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 1)));
            sum += sqlite3_column_int(select, 0) + static_cast<long long>(uid.size());
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        benchmark::DoNotOptimize(sum);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_SqliteCApiInsertAndRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void BM_VyxAdoInsertAndRead(benchmark::State& state)
{
    for (auto _ : state) {
        const fs::path file = FreshDatabase("ours.db");
        const auto start = std::chrono::steady_clock::now();
        VyxAdo ado;
        const CString connection =
            CString(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + base::ToWide(file.string(), CP_UTF8).c_str();
        if (!ado.Connect(connection) || !ado.BeginTrans()) {
            state.SkipWithError("connect failed");
            return;
        }
        ado.CreateCommand();
        for (int i = 0; i < kRows; ++i) {
            ado.ClearParam();
            ado.AppendParam(L"id", adInteger, adParamInput, 4, _variant_t(i));
            // The caller's text is wide already, as the peer's is narrow.
            ado.AppendParam(L"uid", adVarWChar, adParamInput, 64, _variant_t(WideUid(i).c_str()));
            ado.AppendParam(L"size", adDouble, adParamInput, 8, _variant_t(i * 0.5));
            if (!ado.ExecuteBindingQuery(L"INSERT INTO study VALUES (?, ?, ?)")) {
                state.SkipWithError("insert failed");
                return;
            }
        }
        ado.CommitTrans();
        ado.OpenRecordset(L"SELECT id, uid, size FROM study", adOpenForwardOnly, adLockReadOnly);
        long long sum = 0;
        for (; !ado.IsEOF(); ado.MoveNext()) {
            long id = 0;
            CString uid;
            ado.GetFieldValueByIndex(0, id);
            ado.GetFieldValueByIndex(1, uid);
            sum += id + uid.GetLength();
        }
        benchmark::DoNotOptimize(sum);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_VyxAdoInsertAndRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    // The two sides' repetitions take turns in a shuffled order, so that a stretch of a busy
    // machine slows both rather than one.
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(argv + 1, argv + argc, [](const char* a) { return std::strstr(a, "random_interleaving"); }))
        arguments.insert(arguments.begin() + 1, interleave.data());
    argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Times, ours over the C interface's: 0.7 of its speed is a ratio of 1.43.
    reporter.printRatio("100,000 bound inserts and a full read", "VyxAdo / SQLite C API", "BM_VyxAdoInsertAndRead/iterations:2/repeats:5/manual_time",
                        "BM_SqliteCApiInsertAndRead/iterations:2/repeats:5/manual_time", "aim at most 1.43");
    fs::remove_all(BenchFolder());
    benchmark::Shutdown();
    return 0;
}
