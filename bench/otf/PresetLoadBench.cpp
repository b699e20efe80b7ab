// Loading the 70 built-in presets of the gallery, their thumbnails made (each JPEG decoded and
// fitted into 120 x 120), beside ImageMagick's convert reading and resizing the same 70 JPEGs
// in one process.
#include "common/ScratchFolder.h"
#include "common/TimedPeer.h"

#include "otf/OTFPresetFile.h"
#include "otf/OTFPresetPack.h"
#include "otf/VDlgPresetControl.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Unpacks the presets once and writes the JPEG of each to a file of its own, so that convert reads
// the same pictures that our loader finds inside the preset files.
struct PresetFixture {
    benchkit::ScratchFolder folder{"bench-otf-presets"};
    fs::path root;
    std::string pictures; // the members' JPEGs as words of the shell
    bool good = false;

    PresetFixture() : root(folder.path() / "Preset_OTF")
    {
        const fs::path program = PELIDOR_PRESET_PACK_FOLDER;
        good = otfpresetpack::Unpack((program / "PRESET_OTF.dat").string(), (program / "PRESET_OTF.csv").string(),
                                     root.string());
        int n = 0;
        for (const otfpresetpack::Member& m : otfpresetpack::Members()) {
            otfpresetfile::Contents contents;
            // A preset that cannot be read is left out and not counted, so n ends below 70 and
            // good becomes false.
            if (!otfpresetfile::Read((root / m.category / m.file).string(), contents))
                continue;
            const fs::path jpeg = folder.path() / ("member" + std::to_string(n++) + ".jpg");
            std::ofstream(jpeg, std::ios::binary)
                .write(reinterpret_cast<const char*>(contents.picture.data()),
                       static_cast<std::streamsize>(contents.picture.size()));
            // Each path is quoted and led by a space, so the whole string can follow the word
            // convert directly.
            pictures += " " + benchkit::ShellQuoted(jpeg.string());
        }
        good = good && n == 70;
    }
};

PresetFixture& Presets()
{
    static PresetFixture fixture;
    return fixture;
}

void BM_LoadBuiltInPresets_Gorvane(benchmark::State& state)
{
    PresetFixture& f = Presets();
    if (!f.good) {
        state.SkipWithError("the built-in pack did not unpack");
        return;
    }
    for (auto _ : state) {
        int loaded = 0;
        for (const char* category : otfpresetpack::Categories()) {
            // A new list for each category, so every iteration loads from nothing, and freeing the
            // presets is timed as well.
            OTFPresetList list;
            CVDlgPresetControl::LoadPresetFile(CString((f.root / category).wstring().c_str()), &list);
            for (const auto& preset : list)
                loaded += preset->GetImage() != nullptr ? 1 : 0;
        }
        // Counts thumbnails over all categories, not presets: one that loaded without a picture
        // fails the run.
        if (loaded != 70) {
            state.SkipWithError("not every preset got its thumbnail");
            return;
        }
    }
}
BENCHMARK(BM_LoadBuiltInPresets_Gorvane)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadBuiltInPresets_convert(benchmark::State& state)
{
    PresetFixture& f = Presets();
    // -resize keeps each picture's proportions within 120 x 120, and null: discards the result, so
    // no time goes into encoding or writing it.
    benchkit::RunPeerProcess(state, "convert" + f.pictures + " -resize 120x120 null:", "convert did not run");
}
BENCHMARK(BM_LoadBuiltInPresets_convert)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
