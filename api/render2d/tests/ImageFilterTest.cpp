/*
 * Runs the image filter over pseudo-random pictures, writes each input and output as raw files
 * with a line in cases.txt, and leaves the comparison to a Python script, whose exit code decides.
 * The remaining tests use tiny hand-made pictures for refused arguments, untouched borders and
 * resizing. Calls answer 1 when accepted and 0 when refused. The byte version takes the output
 * pointer and the channel count by reference and may change both, so the tests set them again
 * before reusing them.
 */
#include "api/render2d/VImageFilter.h"
#include "testkit/TestKit.h"

#include "RawFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> Noise(std::size_t count, unsigned seed)
{
    // The standard fixes this generator's sequence, so a seed gives the same picture on every
    // platform. A standard distribution would not promise that, hence the plain mask of the low
    // eight bits.
    std::mt19937 random(seed);
    std::vector<unsigned char> values(count);
    for (auto& v : values)
        v = static_cast<unsigned char>(random() & 0xFF);
    return values;
}

} // namespace

TEST(ImageFilter, FiltersEqualScipyInsideTheBorder)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP) / "filters";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream cases(dir / "cases.txt");
    CVImageFilter filter;
    struct Case {
        const char* kind;
        int type, strength, channels;
    };
    // Types 0, 3, 4 and 7 carry a strength of 0 and still run, whereas type 1 would be skipped at
    // 0. Emboss appears with one channel only, because it turns colour into grey and the output
    // would no longer match the channel count listed for the script.
    const Case table[] = {{"median", 0, 0, 1},   {"median", 0, 0, 3},   {"average", 1, 1, 1}, {"average", 1, 3, 3},
                          {"sharpen", 5, 1, 1},  {"sharpen", 5, 3, 3},  {"emboss", 6, 1, 1},  {"emboss", 6, 2, 1},
                          {"emboss", 6, 3, 1},   {"edge", 7, 0, 1},     {"edge", 7, 0, 3},    {"gamma", 3, 0, 1},
                          {"equalize", 4, 0, 1}};
    // The odd, unequal sides expose swapped dimensions and any assumption that rows are padded to
    // four bytes.
    const CSize size(23, 17);
    int n = 0;
    for (const Case& c : table) {
        const std::string name = "case" + std::to_string(n++);
        // The counter has already moved on, so case0 uses seed 1 and each case gets its own
        // picture. For type 4 the values are then cut to seven levels: 0, 40, 80 and so on up to
        // 240.
        auto input = Noise(static_cast<std::size_t>(size.cx * size.cy * c.channels), static_cast<unsigned>(n));
        // Equalisation is tested on a picture with few levels, where the histogram matters.
        if (c.type == 4)
            for (auto& v : input)
                v = static_cast<unsigned char>(v / 40 * 40);
        std::vector<unsigned char> output(input.size(), 0);
        unsigned char* out = output.data();
        int channels = c.channels;
        ASSERT_EQ(filter.ApplyImageFilter(input.data(), channels, size, out, c.type, c.strength), 1) << c.kind;
        // If the filter had redirected the pointer to its input, the buffer written to the file
        // below would still hold zeros.
        EXPECT_EQ(out, output.data());
        render2dtest::WriteRaw(dir / (name + ".in"), input);
        render2dtest::WriteRaw(dir / (name + ".out"), output);
        cases << name << ' ' << c.kind << ' ' << c.strength << ' ' << size.cx << ' ' << size.cy << ' ' << c.channels
              << '\n';
    }
    // Sharpening of signed 16-bit samples, with values that saturate.
    std::vector<short> samples(static_cast<std::size_t>(size.cx * size.cy));
    // The remainder is converted to int before the subtraction, which would wrap in unsigned
    // arithmetic. The samples span -32768 to 32767.
    std::mt19937 random(7);
    for (auto& v : samples)
        v = static_cast<short>(static_cast<int>(random() % 65536) - 32768);
    std::vector<short> sharpened(samples.size(), 0);
    ASSERT_EQ(filter.ApplyImageFilter(samples.data(), 2, size, sharpened.data(), 5, 2), 1);
    render2dtest::WriteRaw(dir / "case16.in", samples);
    render2dtest::WriteRaw(dir / "case16.out", sharpened);
    cases << "case16 sharpen16 2 " << size.cx << ' ' << size.cy << " 1\n";
    // Closing flushes the list; the script could otherwise read it with its last lines missing.
    cases.close();
    std::string report;
    EXPECT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "filters.py") + " " +
                                   testkit::Quote(dir),
                               &report),
              0)
        << report;
}

TEST(ImageFilter, EdgeCasesOfTheTypesAndStrengths)
{
    CVImageFilter filter;
    const CSize size(3, 3);
    std::vector<unsigned char> flat(9, 90);
    // The 7 marks bytes that a filter has not written.
    std::vector<unsigned char> output(9, 7);
    unsigned char* out = output.data();
    int channels = 1;

    EXPECT_EQ(filter.ApplyImageFilter(flat.data(), channels, size, out, 1, 0), 1);
    EXPECT_EQ(out, flat.data());  // strength 0 skips the filter
    // The skipped filter left the pointer on the input picture, so without this line the later
    // calls would write over it.
    out = output.data();
    EXPECT_EQ(filter.ApplyImageFilter(flat.data(), channels, size, out, 1, 4), 0);
    EXPECT_EQ(filter.ApplyImageFilter(flat.data(), channels, size, out, 2, 0), 0);  // grey of grey
    EXPECT_EQ(filter.ApplyImageFilter(flat.data(), channels, size, out, 8, 0), 0);
    EXPECT_EQ(filter.ApplyImageFilter(nullptr, channels, size, out, 0, 0), 0);
    int two = 2;
    EXPECT_EQ(filter.ApplyImageFilter(flat.data(), two, size, out, 0, 0), 0);
    EXPECT_EQ(filter.ApplyImageFilter(flat.data(), channels, CSize(0, 3), out, 0, 0), 0);

    // A 3 x 3 median writes the centre only.
    std::vector<unsigned char> ramp = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(filter.ApplyImageFilter(ramp.data(), channels, size, out, 0, 0), 1);
    // The median of 1 to 9 is 5. The eight border bytes keep their marker, so a caller has to fill
    // the border itself.
    EXPECT_EQ(output, (std::vector<unsigned char>{7, 7, 7, 7, 5, 7, 7, 7, 7}));

    // One grey value equalises to 255; emboss of a flat picture gives 128 inside.
    EXPECT_EQ(filter.ApplyImageFilter(flat.data(), channels, size, out, 4, 0), 1);
    EXPECT_EQ(output, std::vector<unsigned char>(9, 255));
    std::fill(output.begin(), output.end(), 0);
    EXPECT_EQ(filter.ApplyImageFilter(flat.data(), channels, size, out, 6, 3), 1);
    EXPECT_EQ(output[4], 128);

    std::vector<unsigned char> levels = {0, 128, 255};
    std::vector<unsigned char> gamma(3, 0);
    unsigned char* g = gamma.data();
    EXPECT_EQ(filter.ApplyImageFilter(levels.data(), channels, CSize(3, 1), g, 3, 0), 1);
    EXPECT_EQ(gamma[0], 0);
    // This matches a gamma of 2.2: 255 x (128 / 255)^(1 / 2.2) is about 186.4.
    EXPECT_EQ(gamma[1], 186);

    // Colour to grey and emboss of colour report one channel.
    std::vector<unsigned char> rgb(27, 200);
    int three = 3;
    EXPECT_EQ(filter.ApplyImageFilter(rgb.data(), three, size, out, 2, 0), 1);
    EXPECT_EQ(three, 1);
    EXPECT_EQ(output[0], 200);
    // The grey conversion set the count to 1; left so, the next call would take the colour picture
    // for a grey one.
    three = 3;
    EXPECT_EQ(filter.ApplyImageFilter(rgb.data(), three, size, out, 6, 1), 1);
    EXPECT_EQ(three, 1);

    // For 16-bit samples type 1 is refused. Strength 0 is accepted but writes nothing, so the
    // target keeps its -3 and the caller has to go on with the source.
    std::vector<short> samples(9, 5), target(9, -3);
    EXPECT_EQ(filter.ApplyImageFilter(samples.data(), 2, size, target.data(), 1, 1), 0);
    EXPECT_EQ(target, std::vector<short>(9, -3));
    EXPECT_EQ(filter.ApplyImageFilter(samples.data(), 2, size, target.data(), 5, 0), 1);
    EXPECT_EQ(target, std::vector<short>(9, -3));
    EXPECT_EQ(filter.ApplyImageFilter(samples.data(), 1, size, target.data(), 5, 1), 0);
}

TEST(ImageFilter, ResizeScalesGreyAndColourAndRefusesAnUnknownInterpolation)
{
    CVImageFilter filter;
    std::vector<unsigned char> grey = {0, 100, 200, 250};
    std::vector<unsigned char> big(16, 0);
    unsigned char* out = big.data();
    for (int interpolation : {0, 1, 2}) {
        // The size is passed by reference and a refused call zeroes it, so each round starts with
        // a fresh one.
        CSize target(4, 4);
        EXPECT_EQ(filter.ResizeImage(grey.data(), 1, 2, 2, target, out, interpolation), 1);
        EXPECT_EQ(target, CSize(4, 4));
        EXPECT_EQ(big[0], 0) << interpolation;
        EXPECT_NEAR(big[15], 250, interpolation == 2 ? 6 : 0);  // a cubic kernel may overshoot
        EXPECT_LE(big[1], big[2]);
    }
    std::vector<unsigned char> rgb(2 * 2 * 3, 60), bigRgb(4 * 4 * 3, 0);
    unsigned char* outRgb = bigRgb.data();
    CSize target(4, 4);
    EXPECT_EQ(filter.ResizeImage(rgb.data(), 3, 2, 2, target, outRgb, 2), 1);
    EXPECT_EQ(bigRgb, std::vector<unsigned char>(48, 60));
    EXPECT_EQ(filter.ResizeImage(grey.data(), 1, 2, 2, target, out, 3), 0);
    // After a refusal the requested size is gone and must be set again before another call.
    EXPECT_EQ(target, CSize(0, 0));
}
