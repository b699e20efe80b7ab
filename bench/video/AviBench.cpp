// 300 frames of 512 x 512 into an AVI through CVAVIFile, uncompressed and as DivX (MPEG-4),
// beside ffmpeg writing the same raw frames with the same codec in the same run. Aim: within
// 1.2 times the peer.
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include "api/framework/VDib.h"
#include "api/video/VAVIFile.h"
#include "testkit/TestKit.h"
#include "video/VideoCompressors.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace avibench {

namespace fs = std::filesystem;

// Both sides follow this count: Write walks the stored dibs, and ffmpeg reads frames.bgr until it
// ends.
const int kFrames = benchkit::SmokeOr(20, 300);
// The ffmpeg command in Peer spells the size out as 512x512, so a change here must be made there
// too.
constexpr int kSize = 512;

// Holds the same pictures twice, as dibs in memory for CVAVIFile and as one headerless file for
// ffmpeg. Write and Peer call Get before their loops, so building the set is not timed.
struct Frames {
    static Frames& Get()
    {
        static Frames frames;
        return frames;
    }
    // The order of these members matters: folder is taken from scratch and raw from folder, and
    // the constructor body opens raw.
    benchkit::ScratchFolder scratch{"pelidor_bench_avi_"};
    fs::path folder = scratch.path();
    std::vector<std::unique_ptr<CVDib>> dibs;
    fs::path raw = folder / "frames.bgr";

private:
    Frames()
    {
        std::ofstream out(raw, std::ios::binary);
        for (int i = 0; i < kFrames; ++i) {
            auto dib = std::make_unique<CVDib>(CSize(kSize, kSize), 24);
            const int stride = dib->Bpl();
            // The fill covers the whole stride, padding included, while the file gets only kSize *
            // 3 bytes a row. x / 3 is the pixel column, so the three channels are equal: byte 7 of
            // row 10 in frame 1 gets 2 + 10 + 2 = 14. The pattern repeats after 128 frames.
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < stride; ++x)
                    dib->GetBMPImage()[y * stride + x] = static_cast<unsigned char>((x / 3 + y + i * 2) & 0xFF);
            // ffmpeg takes the rows top first.
            for (int y = kSize - 1; y >= 0; --y)
                out.write(reinterpret_cast<const char*>(dib->GetBMPImage() + y * stride), kSize * 3);
            dibs.push_back(std::move(dib));
        }
    }
};

void Write(benchmark::State& state, DWORD codec)
{
    Frames& f = Frames::Get();
    const fs::path file = f.folder / "ours.avi";
    for (auto _ : state) {
        // Made anew in each pass on the same path, so opening and destroying the writer count in
        // the time.
        CVAVIFile avi(file.wstring().c_str(), kSize, kSize);
        for (const auto& dib : f.dibs)
            if (!avi.AddFrame(dib.get(), 20, codec)) {
                state.SkipWithError("a frame was refused");
                return;
            }
        avi.Compress();
    }
}

void Peer(benchmark::State& state, const std::string& codec)
{
    Frames& f = Frames::Get();
    // Raw video carries no header, so size, pixel format and rate must stand before -i. With -y
    // each pass overwrites peer.avi.
    const std::string command = "ffmpeg -v error -y -f rawvideo -pix_fmt bgr24 -s 512x512 -r 20 -i " +
                                testkit::Quote(f.raw) + " " + codec + " " + testkit::Quote(f.folder / "peer.avi");
    for (auto _ : state) {
        const double ms = benchkit::PeerProcessMs(command);
        if (ms < 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        // The library wants seconds here: 1500 ms is reported as 1.5.
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_AVI_Raw(benchmark::State& state) { Write(state, 0); }
void BM_Ffmpeg_Raw(benchmark::State& state) { Peer(state, "-c:v rawvideo -pix_fmt bgr24"); }
void BM_AVI_DivX(benchmark::State& state) { Write(state, MakeFourCC('D', 'I', 'V', 'X')); }
// -g 0 and -bf 0 make every frame a key frame, and -vtag writes the same four characters that the
// CVAVIFile side passes.
void BM_Ffmpeg_DivX(benchmark::State& state) { Peer(state, "-c:v mpeg4 -vtag DIVX -q:v 3 -g 0 -bf 0 -pix_fmt yuv420p"); }

// Iterations and UseManualTime add to the reported name, and main looks results up by that full
// name.
BENCHMARK(BM_AVI_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Ffmpeg_Raw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_AVI_DivX)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Ffmpeg_DivX)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace avibench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char* what;
        const char* names;
        const char* ours;
        const char* peer;
    } figures[] = {
        {"256 MiB file over https", "Download / curl", "BM_Download_Https", "BM_Curl_Https"},
        {"256 MiB file from a Samba share", "Download / smbclient get", "BM_Download_Share", "BM_Smbclient_Share"},
        {"300 frames of 512 x 512 uncompressed", "CVAVIFile / ffmpeg", "BM_AVI_Raw", "BM_Ffmpeg_Raw"},
        {"300 frames of 512 x 512 as DivX", "CVAVIFile / ffmpeg", "BM_AVI_DivX", "BM_Ffmpeg_DivX"},
    };
    // BM_AVI_Raw is looked up as BM_AVI_Raw/iterations:3, and its peer as
    // BM_Ffmpeg_Raw/iterations:3/manual_time.
    for (const auto& f : figures)
        reporter.printRatio(f.what, f.names, std::string(f.ours) + "/iterations:3",
                            std::string(f.peer) + "/iterations:3/manual_time", "aim: within 1.2");
    // Stands outside the table because its first name ends in real_time and its aim differs.
    reporter.printRatio("1080p H.264 decoded to BGRA pictures", "MovieDecoder / ffmpeg -pix_fmt bgra -f null",
                        "BM_Decode_H264_1080p/iterations:3/real_time", "BM_Ffmpeg_H264_1080p/iterations:3/manual_time",
                        "aim: within 1.25");
    benchmark::Shutdown();
    return 0;
}
