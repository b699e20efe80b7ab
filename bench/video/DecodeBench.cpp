// A 1080p H.264 movie decoded to bottom-up BGRA pictures as fast as the video layer goes (no
// pacing), beside ffmpeg decoding the same file to BGRA into its null sink in the same run.
// Aim: within 1.25 times the peer (0.8 of its speed).
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include "testkit/TestKit.h"
#include "video/MovieDecoder.h"
#include "video/MoviePacket.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace decodebench {

namespace fs = std::filesystem;

// At 25 frames a second, 8 seconds make 200 pictures and 1 second makes 25.
const int kSeconds = benchkit::SmokeOr(1, 8);

struct Movie {
    static Movie& Get()
    {
        static Movie movie;
        return movie;
    }
    benchkit::ScratchFolder scratch{"pelidor_bench_decode_"};
    fs::path folder = scratch.path();
    fs::path file = folder / "movie1080.ts";
    bool made = false;

private:
    Movie()
    {
        // The movie is encoded once, on the first Get, outside the timed loops. -g 25 allows at
        // most 25 frames between key frames, one second of film.
        made = testkit::RunTool("ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=25:duration=" +
                                std::to_string(kSeconds) +
                                " -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 25 -f mpegts " +
                                testkit::Quote(file)) == 0;
    }
};

void BM_Decode_H264_1080p(benchmark::State& state)
{
    Movie& movie = Movie::Get();
    if (!movie.made) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    // Kept outside the loop so that later passes reuse the memory.
    std::vector<std::uint8_t> picture;
    for (auto _ : state) {
        std::string error;
        // Opening is timed on purpose of comparison, since the ffmpeg process also opens the file
        // in each run.
        auto decoder = videolib::MovieDecoder::Open(movie.file.string(), nullptr, &error);
        if (decoder == nullptr) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Four bytes a pixel: 1920 * 4 * 1080 = 8294400. The width is widened first, so the
        // product is not computed in int.
        picture.resize(static_cast<size_t>(decoder->Width()) * 4 * static_cast<size_t>(decoder->Height()));
        videolib::MoviePacket packet;
        int pictures = 0;
        bool ended = false;
        while (!ended) {
            const auto read = decoder->Read(packet);
            // Any result but kRead ends the loop, after one last round that sends the empty
            // packet.
            ended = read != videolib::MovieDecoder::kRead;
            if (!ended && packet.Stream() != decoder->VideoStream())
                continue;
            // The empty packet tells the decoder that no more input comes, so that it gives up the
            // pictures it still holds for reordering. Without it the last ones would be missing
            // from the count.
            if (ended)
                decoder->Send(videolib::MoviePacket());
            else
                decoder->Send(packet);
            int received = 0;
            // One packet may yield no picture or several, so the decoder is emptied before the
            // next read.
            while ((received = decoder->Receive(nullptr)) == 1) {
                decoder->ConvertBottomUp(picture.data(), decoder->FrameWidth() * 4);
                ++pictures;
            }
        }
        benchmark::DoNotOptimize(picture.data());
        // Set anew in each pass, so it shows the pictures of the last pass, not a sum.
        state.counters["pictures"] = pictures;
    }
}

void BM_Ffmpeg_H264_1080p(benchmark::State& state)
{
    Movie& movie = Movie::Get();
    const std::string command = "ffmpeg -v error -i " + testkit::Quote(movie.file) + " -pix_fmt bgra -f null -";
    for (auto _ : state) {
        const double ms = benchkit::PeerProcessMs(command);
        if (ms < 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

// Wall-clock time, to match the peer, which is timed as a whole process.
BENCHMARK(BM_Decode_H264_1080p)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Ffmpeg_H264_1080p)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace decodebench
