/*
 * Has a Python script write the waveform fixtures on first use and reads back the raw samples
 * stored beside them.
 */
#include "WaveformFixtures.h"

#include "testkit/TestKit.h"

#include <fstream>
#include <string>

namespace kestrintest {

const std::filesystem::path& FixtureFolder()
{
    // The initialiser runs once per process, so a failed script is remembered as an empty path and
    // not tried again.
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path = std::filesystem::path(PELIDOR_TEST_TMP) / "waveforms";
        std::filesystem::create_directories(path);
        const std::string script = std::string(PELIDOR_TEST_DATA) + "/make_waveforms.py";
        std::string output;
        if (testkit::RunTool("/usr/bin/python3 " + testkit::Quote(script) + " " + testkit::Quote(path), &output) != 0)
            return std::filesystem::path();
        return path;
    }();
    return folder;
}

std::vector<short> RawSamples(const char* name)
{
    std::ifstream in(FixtureFolder() / (std::string(name) + ".raw"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<short> samples(bytes.size() / 2);
    // The low byte comes first: 0x34, 0x12 gives 0x1234. An odd last byte is dropped, and an
    // unreadable file gives no samples.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(static_cast<unsigned char>(bytes[2 * i]) |
                                        (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return samples;
}

} // namespace kestrintest
