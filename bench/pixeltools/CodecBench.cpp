// Frame decoding through the processor against the outside decoders on the same files, in
// the same run: a 512x512 16-bit CT series of 100 frames as RLE, JPEG lossless and JPEG 2000
// lossless, and a 2048x2048 8-bit baseline JPEG. The processor decodes frames held in memory
// with one processor per worker (as the loader's decoding agents do), a worker for every core
// the program may run on; the outside programs read the file, decode and write the result.
// Counters: frames per second of the processor on every core given and on one (one worker on
// a thread held to one core, so that no decoder spreads over the others), of the outside
// program, and the ratio (processor / program).
#include "Ostrel/xImageProcessor.h"

#include "base/UsableCores.h"

#include "common/ScratchFolder.h"
#include "common/SmokePass.h"

#include <pthread.h>
#include <sched.h>

#include <benchmark/benchmark.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const int kCtFrames = benchkit::SmokeOr(8, 100);

struct Series {
    std::string path;          // the compressed file
    std::string tool;          // outside decoder command, %in and %out replaced
    int ts = 0;
    int rows = 0, columns = 0, bits = 0, samples = 1;
    const wchar_t* photometric = L"MONOCHROME2";
    std::vector<std::vector<std::uint8_t>> frames;
};

std::string Folder()
{
    // Removed with everything in it when the program ends.
    static const benchkit::ScratchFolder folder("pelidor-codec-bench-");
    return folder.path().string();
}

void Check(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error("codec bench: " + what);
}

bool Run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A CT-like slice: a disc of soft tissue with bone and noise in air at -1000 HU (stored with
// an offset of 1024), changing gently from slice to slice.
std::vector<Uint16> CtSlice(int size, int slice, std::mt19937& random)
{
    std::vector<Uint16> pixels(std::size_t(size) * size);
    std::normal_distribution<double> noise(0.0, 12.0);
    const double c = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double r = std::hypot(x - c, y - c) / c;
            double hu = -1000;
            if (r < 0.8)
                hu = 40 + 30 * std::sin(x * 0.05 + slice * 0.1) * std::cos(y * 0.04);
            if (r > 0.7 && r < 0.78)
                hu = 700 + 200 * std::sin(y * 0.2 + slice * 0.05);
            pixels[std::size_t(y) * size + x] =
                Uint16(std::clamp(hu + 1024 + noise(random), 0.0, 4095.0));
        }
    return pixels;
}

std::vector<Uint8> Photo(int size)
{
    std::vector<Uint8> pixels(std::size_t(size) * size);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double v = 128 + 60 * std::sin(x * 0.01) * std::cos(y * 0.013) +
                             40 * std::sin((x + y) * 0.002);
            pixels[std::size_t(y) * size + x] = Uint8(std::clamp(v + noise(random), 0.0, 255.0));
        }
    return pixels;
}

void WriteNative(const std::string& path, int size, int frames, int bits, const void* pixels,
                 std::size_t bytes)
{
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    char uid[100];
    ds->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    ds->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid));
    ds->putAndInsertString(DCM_StudyInstanceUID, dcmGenerateUniqueIdentifier(uid));
    ds->putAndInsertString(DCM_SeriesInstanceUID, dcmGenerateUniqueIdentifier(uid));
    ds->putAndInsertString(DCM_Modality, "CT");
    ds->putAndInsertUint16(DCM_Rows, Uint16(size));
    ds->putAndInsertUint16(DCM_Columns, Uint16(size));
    ds->putAndInsertUint16(DCM_BitsAllocated, Uint16(bits));
    ds->putAndInsertUint16(DCM_BitsStored, Uint16(bits == 16 ? 12 : 8));
    ds->putAndInsertUint16(DCM_HighBit, Uint16(bits == 16 ? 11 : 7));
    ds->putAndInsertUint16(DCM_PixelRepresentation, 0);
    ds->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    ds->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    if (frames > 1)
        ds->putAndInsertString(DCM_NumberOfFrames, std::to_string(frames).c_str());
    if (bits == 16)
        ds->putAndInsertUint16Array(DCM_PixelData, static_cast<const Uint16*>(pixels), bytes / 2);
    else
        ds->putAndInsertUint8Array(DCM_PixelData, static_cast<const Uint8*>(pixels), bytes);
    Check(file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good(), "write " + path);
}

std::vector<std::vector<std::uint8_t>> ReadFrames(const std::string& path)
{
    DcmFileFormat file;
    Check(file.loadFile(path.c_str()).good(), "read " + path);
    DcmDataset* ds = file.getDataset();
    DcmElement* element = nullptr;
    Check(ds->findAndGetElement(DCM_PixelData, element).good(), "pixel data");
    DcmPixelSequence* sequence = nullptr;
    Check(static_cast<DcmPixelData*>(element)
              ->getEncapsulatedRepresentation(ds->getOriginalXfer(), nullptr, sequence)
              .good() && sequence, "encapsulated pixel data");
    std::vector<std::vector<std::uint8_t>> frames;
    for (unsigned long i = 1; i < sequence->card(); ++i) {
        DcmPixelItem* item = nullptr;
        sequence->getItem(item, i);
        Uint8* bytes = nullptr;
        item->getUint8Array(bytes);
        frames.emplace_back(bytes, bytes + item->getLength());
    }
    return frames;
}

Series MakeSeries(const std::string& name, const std::string& compress, const std::string& tool,
                  int ts, int size, int frames, int bits)
{
    const std::string native = Folder() + "/" + (bits == 16 ? "ct.dcm" : "photo.dcm");
    if (!std::filesystem::exists(native)) {
        if (bits == 16) {
            std::mt19937 random(1);
            std::vector<Uint16> all;
            for (int f = 0; f < frames; ++f) {
                auto slice = CtSlice(size, f, random);
                all.insert(all.end(), slice.begin(), slice.end());
            }
            WriteNative(native, size, frames, 16, all.data(), all.size() * 2);
        } else {
            const auto photo = Photo(size);
            WriteNative(native, size, 1, 8, photo.data(), photo.size());
        }
    }
    Series s;
    s.path = Folder() + "/" + name + ".dcm";
    Check(Run(compress + " " + native + " " + s.path), compress);
    s.tool = tool + " " + s.path + " " + Folder() + "/" + name + "-out.dcm";
    s.ts = ts;
    s.rows = s.columns = size;
    s.bits = bits;
    s.frames = ReadFrames(s.path);
    Check(int(s.frames.size()) == frames, "frame count of " + name);
    return s;
}

const Series& Rle() { static const Series s = MakeSeries("ct-rle", "dcmcrle", "dcmdrle", DTS_RLE_LOSSLESS, 512, kCtFrames, 16); return s; }
const Series& JpegLossless() { static const Series s = MakeSeries("ct-jpll", "dcmcjpeg +e1", "dcmdjpeg", DTS_JPEG_LOSSLESS_14_SV1, 512, kCtFrames, 16); return s; }
const Series& J2kLossless() { static const Series s = MakeSeries("ct-j2k", "gdcmconv --j2k", "gdcmconv --raw", DTS_JPEG2000_LOSSLESS, 512, kCtFrames, 16); return s; }
const Series& Baseline() { static const Series s = MakeSeries("photo-baseline", "dcmcjpeg +eb", "dcmdjpeg", DTS_JPEG_BASELINE, 2048, 1, 8); return s; }

// Decodes every frame with `workers` threads, one processor each, frames handed out in order.
double DecodeSeconds(const Series& s, unsigned workers)
{
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        CxImageProcessor processor;
        _IMAGE_PROCESS_PARAM p;
        p.nTransferSyntax = s.ts;
        p.nRows = WORD(s.rows);
        p.nColumns = WORD(s.columns);
        p.nBitsAllocated = short(s.bits);
        p.nSamplesPerPixel = short(s.samples);
        p.strPhotometric = s.photometric;
        p.nPlanarConfiguration = 0;
        p.nPixelRepresentation = 0;
        std::vector<BYTE> output(std::size_t(s.rows) * s.columns * (s.bits > 8 ? 2 : 1));
        for (std::size_t i; (i = next.fetch_add(1)) < s.frames.size();) {
            BYTE* out = output.data();
            DWORD length = 0;
            auto& frame = const_cast<std::vector<std::uint8_t>&>(s.frames[i]);
            if (processor.DecompressFrameData(&p, frame.data(), DWORD(frame.size()), out, length, 0) != DTM_SUCCESS)
                failed = true;
            benchmark::DoNotOptimize(out);
        }
    };
    const auto start = Clock::now();
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < workers; ++t)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Check(!failed, "decoding " + s.path);
    return seconds;
}

// DecodeSeconds with one worker on a thread that may run on one core only, the first of those
// this one may run on.
double OneCoreSeconds(const Series& s)
{
    cpu_set_t given;
    CPU_ZERO(&given);
    Check(sched_getaffinity(0, sizeof given, &given) == 0, "cores of the program");
    int core = 0;
    while (core < CPU_SETSIZE && !CPU_ISSET(core, &given))
        ++core;
    double seconds = 0;
    bool held = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        held = pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
        try {
            if (held)
                seconds = DecodeSeconds(s, 1);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    Check(held, "holding the decoding thread to one core");
    return seconds;
}

double ToolSeconds(const Series& s)
{
    const auto start = Clock::now();
    Check(Run(s.tool), s.tool);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Compare(benchmark::State& state, const Series& s)
{
    const unsigned cores = std::max(1u, std::min<unsigned>(unsigned(UsableCores()), unsigned(s.frames.size())));
    double ostrel = 0, single = 0, tool = 0;
    for (auto _ : state) {
        const double all = DecodeSeconds(s, cores);
        state.SetIterationTime(all);
        ostrel += all;
        single += OneCoreSeconds(s);
        tool += ToolSeconds(s);
    }
    const double frames = double(s.frames.size()) * state.iterations();
    state.counters["ostrel_fps"] = frames / ostrel;
    state.counters["ostrel_1core_fps"] = frames / single;
    state.counters["tool_fps"] = frames / tool;
    state.counters["ratio"] = tool / ostrel;
    state.counters["ratio_1core"] = tool / single;
}

void BM_DecodeCtRle(benchmark::State& state) { Compare(state, Rle()); }
void BM_DecodeCtJpegLossless(benchmark::State& state) { Compare(state, JpegLossless()); }
void BM_DecodeCtJ2kLossless(benchmark::State& state) { Compare(state, J2kLossless()); }
void BM_DecodeBaseline2048(benchmark::State& state) { Compare(state, Baseline()); }

BENCHMARK(BM_DecodeCtRle)->UseManualTime()->Iterations(benchkit::SmokeOr(1, 3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeCtJpegLossless)->UseManualTime()->Iterations(benchkit::SmokeOr(1, 3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeCtJ2kLossless)->UseManualTime()->Iterations(benchkit::SmokeOr(1, 3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBaseline2048)->UseManualTime()->Iterations(benchkit::SmokeOr(1, 5))->Unit(benchmark::kMillisecond);

}  // namespace
