// A 256 MiB instance file through CVFileDownloader::Download from nginx over https (slices of
// 5 MiB on fresh connections) and from a Samba share, beside curl and smbclient's get of the
// same file in the same run. Aim: within 1.2 times each peer.
#include "common/RatioReporter.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include "api/video/tests/NginxServer.h"
#include "api/video/tests/TransferTestHost.h"
#include "testkit/ShareServer.h"

#include "api/video/VFileDownloader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <random>

namespace transferbench {

namespace fs = std::filesystem;

// Widened before the multiplication: 256 gives 268435456 bytes.
const size_t kFileBytes = static_cast<size_t>(benchkit::SmokeOr(8, 256)) * 1024 * 1024;

// One host, both servers and the test file serve all four benchmarks, and are set up on the first
// Get, before timing starts.
class TransferFixture {
public:
    static TransferFixture& Get()
    {
        static TransferFixture fixture;
        return fixture;
    }
    // Must stay the first member: the servers and store take their paths from host.folder, and
    // host is destroyed after them.
    transfertest::TransferTestHost host{"bench_transfer"};
    nginxserver::NginxServer web{host.folder / "nginx"};
    shareserver::ShareServer share{host.folder / "smb"};
    fs::path store = host.folder / "store.bin";

private:
    TransferFixture()
    {
        std::vector<char> bytes(kFileBytes);
        // The fixed seed gives the same bytes in every run, and random bytes leave compression
        // nothing to gain.
        std::mt19937 random(1);
        for (char& c : bytes)
            c = static_cast<char>(random());
        // The stream is a temporary, closed at the end of this statement, so the copy below finds
        // the file complete.
        std::ofstream(web.Root() / "auth" / "big.bin", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        fs::copy_file(web.Root() / "auth" / "big.bin", share.Share() / "big.bin", fs::copy_options::overwrite_existing);
        // The keys WEB and SMB are the names that Download puts after the bar, as in big.bin|WEB.
        host.profile.volumes[L"WEB"] = {CString(), transfertest::Wide(web.HttpsBase("/auth/")), L"test", L"secret"};
        host.profile.volumes[L"SMB"] = {CString(), L"\\\\127.0.0.1\\images\\", L"root", L"secret"};
    }
};

void Download(benchmark::State& state, bool viaShare)
{
    TransferFixture& f = TransferFixture::Get();
    // Only the server in use is asked, so one that did not start skips its own pair of benchmarks
    // and leaves the other pair running.
    if (!(viaShare ? f.share.Ready() : f.web.Ready())) {
        state.SkipWithError("the server could not be started here");
        return;
    }
    f.host.lookups.Reinstall();
    // The profile is shared between benchmarks, so the value is set each time; otherwise the
    // previous benchmark's choice would remain.
    f.host.profile.shareAccess = viaShare ? 1 : 0;
    for (auto _ : state) {
        CVFileDownloader downloader;
        downloader.SetCAFile(transfertest::Wide(f.web.CAFile().string()));
        downloader.SetSharePort(f.share.Port());
        // A pass counts only if Download returns 1 and the stored file has the full length. The
        // size is asked for only after a 1, since file_size throws when the file is missing.
        if (downloader.Download(viaShare ? L"big.bin|SMB" : L"big.bin|WEB", CString(),
                                transfertest::Wide(f.store.string()), 0, 0, 0) != 1 ||
            fs::file_size(f.store) != kFileBytes) {
            state.SkipWithError("the download failed");
            return;
        }
    }
    // Three passes of 256 MiB make 805306368 bytes, from which the library works out the rate.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void Peer(benchmark::State& state, bool viaShare)
{
    TransferFixture& f = TransferFixture::Get();
    if (!(viaShare ? f.share.Ready() : f.web.Ready())) {
        state.SkipWithError("the server could not be started here");
        return;
    }
    // Both peers write to the same store path as Download. curl needs --fail, because without it
    // an HTTP error page would be saved and the run would pass as a success.
    const std::string command =
        viaShare ? "smbclient //127.0.0.1/images -p " + std::to_string(f.share.Port()) +
                       " -U root%secret -c 'get big.bin " + f.store.string() + "'"
                 : "curl -s --fail --cacert " + testkit::Quote(f.web.CAFile()) + " -u test:secret -o " +
                       testkit::Quote(f.store) + " " + f.web.HttpsBase("/auth/big.bin");
    for (auto _ : state) {
        const double ms = benchkit::PeerProcessMs(command);
        if (ms < 0) {
            state.SkipWithError("the peer failed");
            return;
        }
        // Only the time measured for the peer process is reported, so this needs UseManualTime in
        // the registrations below.
        state.SetIterationTime(ms / 1000.0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void BM_Download_Https(benchmark::State& state) { Download(state, false); }
void BM_Curl_Https(benchmark::State& state) { Peer(state, false); }
void BM_Download_Share(benchmark::State& state) { Download(state, true); }
void BM_Smbclient_Share(benchmark::State& state) { Peer(state, true); }

// The table in AviBench.cpp finds these results by name, so a new name or iteration count must be
// carried over there.
BENCHMARK(BM_Download_Https)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Curl_Https)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_Download_Share)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Smbclient_Share)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace transferbench
