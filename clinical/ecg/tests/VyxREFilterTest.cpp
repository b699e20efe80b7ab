// Baseline, smoothing and mains filters: the stated step responses, refusals, saturation, and
// whole signals against numpy's integer steps and scipy.signal.lfilter.
#include "DraskenTestKit.h"

#include "ecg/VyxREFilter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using draskentest::Python;
using draskentest::Scratch;

namespace {

using Samples = std::vector<short>;

// One row of the filter table: the filter call in run gets a copy of input and edits it in place,
// then its return value is checked against result and the samples against expected. The table
// covers small signals whose answers can be worked out by hand; the second test runs the same
// filters over a long trace and lets numpy and scipy judge the output.
struct FilterCase {
    const char* name;
    Samples input;
    // Takes the buffer and its length and returns the filter's status, 1 for done and 0 for
    // refused. Rows that test a bad count ignore the length and pass 0 or -3 themselves, so the
    // buffer still holds real samples that a refused call must not touch.
    std::function<int(short*, int)> run;
    int result;
    Samples expected; // empty: the samples stay as they were
};

// Builds a signal from runs of equal values, in order: {{0, 5}, {1000, 5}} gives five zeros and
// then five samples of 1000. A negative count would turn into a huge size_t, so counts must be
// zero or more.
Samples Repeat(std::initializer_list<std::pair<short, int>> runs)
{
    Samples out;
    for (const auto& [value, times] : runs)
        out.insert(out.end(), size_t(times), value);
    return out;
}

// Writes the samples as bare 16-bit values in the machine's own byte order, without a header. The
// script reads them as '<i2', so the two agree on a little-endian host.
void WriteSamples(const fs::path& file, const Samples& samples)
{
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before Python opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * 2));
}

// Reads a raw file back into samples. The count comes from the file size, two bytes a sample, so
// an odd last byte is dropped and a file that can't be opened gives an empty vector, which the
// size check in the caller catches.
Samples ReadSamples(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    Samples values(bytes.size() / 2);
    std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
}

} // namespace

TEST(VyxREFilter, CasesAsATable)
{
    using F = VyxREFilter;
    // Type 2 on this step can be followed by hand. The forward pass leaves 1000, 996, 992, 988,
    // 984 after the step; the backward pass starts from the last value, 984, so these become 16,
    // 12, 8, 4, 0 and the zeros before the step go to about -984.
    const Samples step = Repeat({{0, 5}, {1000, 5}});
    // With the five taps of type 1 the third output is 100 * (0.000365 + 0.209536) = 20.99,
    // rounded to 21, and the fourth is 79.01, rounded to 79. From the fifth on the sum rounds to
    // 100.
    const Samples ramp = {0, 100, 100, 100, 100, 100, 100};
    const std::vector<FilterCase> cases = {
        {"high-pass of a constant is zero", Samples(40, 1234), [](short* x, int n) { return F::HighpassFilter(x, n, 1); },
         1, Samples(40, 0)},
        {"high-pass type 2 of a step", step, [](short* x, int n) { return F::HighpassFilter(x, n, 2); }, 1,
         {-968, -972, -976, -980, -984, 16, 12, 8, 4, 0}},
        {"high-pass of one sample", {500}, [](short* x, int n) { return F::HighpassFilter(x, n, 0); }, 1, {0}},
        {"high-pass type 3 is unknown", step, [](short* x, int n) { return F::HighpassFilter(x, n, 3); }, 0, {}},
        {"high-pass type -1 is unknown", step, [](short* x, int n) { return F::HighpassFilter(x, n, -1); }, 0, {}},
        {"high-pass of no samples", step, [](short* x, int) { return F::HighpassFilter(x, 0, 0); }, 0, {}},
        {"high-pass of a negative count", step, [](short* x, int) { return F::HighpassFilter(x, -3, 0); }, 0, {}},
        {"high-pass saturates a full-range step", Repeat({{-32768, 5}, {32767, 5}}),
         [](short* x, int n) { return F::HighpassFilter(x, n, 2); }, 1,
         {-32768, -32768, -32768, -32768, -32768, 1048, 785, 524, 262, 0}},
        {"low-pass type 1 of a ramp", ramp, [](short* x, int n) { return F::LowpassFilter(x, n, 1); }, 1,
         {0, 0, 21, 79, 100, 100, 100}},
        {"low-pass shorter than its taps is all warm-up", {0, 100, 100},
         [](short* x, int n) { return F::LowpassFilter(x, n, 0); }, 1, {0, 0, 1}},
        {"low-pass type 2 is unknown", ramp, [](short* x, int n) { return F::LowpassFilter(x, n, 2); }, 0, {}},
        {"low-pass of no samples", ramp, [](short* x, int) { return F::LowpassFilter(x, 0, 1); }, 0, {}},
        {"low-pass keeps a full-scale level", Samples(30, 32767), [](short* x, int n) { return F::LowpassFilter(x, n, 0); },
         1, [] { Samples s(30, 32767); const Samples warm = {0, 5, 387, 2062, 6079, 12586, 20181, 26688, 30705, 32380, 32762};
                 // The first eleven outputs are warm-up, and the first sample does not count in
                 // them: output 0 is 0, output 1 is 32767 * 0.0001458 = 4.8, rounded to 5. From
                 // index 11 the taps are filled and, as they add up to 1, the level stays at 32767
                 // without overflowing.
                 std::copy(warm.begin(), warm.end(), s.begin()); return s; }()},
        {"notch type 1 is unknown", step, [](short* x, int n) { return F::NotchFilter(x, n, 1, 500); }, 0, {}},
        {"notch of two samples changes nothing", {7, 9}, [](short* x, int n) { return F::NotchFilter(x, n, 0, 500); }, 1, {}},
        {"notch at a sampling rate of 0", step, [](short* x, int n) { return F::NotchFilter(x, n, 0, 0); }, 0, {}},
        {"notch at a negative sampling rate", step, [](short* x, int n) { return F::NotchFilter(x, n, 0, -500); }, 0, {}},
        {"notch of no samples", step, [](short* x, int) { return F::NotchFilter(x, 0, 0, 500); }, 0, {}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The filters overwrite their input, so they work on a copy and c.input stays available
        // for the comparison below.
        Samples samples = c.input;
        EXPECT_EQ(c.run(samples.data(), int(samples.size())), c.result);
        // An empty expected list means the input must come back unchanged. This covers the refused
        // calls and also the two-sample notch, which reports success.
        EXPECT_EQ(samples, c.expected.empty() ? c.input : c.expected);
    }
    // A full-range step rings past both 16-bit limits in the notch: the overshoot is held at
    // the limit instead of wrapping to the other sign.
    const Samples fullStep = Repeat({{-32768, 20}, {32767, 40}});
    Samples notched = fullStep;
    ASSERT_EQ(VyxREFilter::NotchFilter(notched.data(), int(notched.size()), 0, 500), 1);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(notched[i], -32768) << i;
    for (int i = 22; i <= 25; ++i)
        EXPECT_EQ(notched[i], 32767) << i;
    // The recursion starts at the third sample with its earlier outputs taken as zero. That leaves
    // only the input terms: -32768 * 0.9029 * (2 - 2 * 0.7290) is about -16037, and it is stored
    // at index 0.
    EXPECT_EQ(notched[0], -16037);
    // The output for sample i + 2 is stored at i, so the step at index 20 is already visible at
    // 18.
    EXPECT_EQ(notched[18], 25074) << "the step shows two samples early";
}

TEST(VyxREFilter, WholeSignalsAgreeWithNumpyAndScipy)
{
    const fs::path dir = Scratch("filters");
    const std::string raw = (dir / "input.raw").string();
    // Half a minute of a trace at 500 Hz: beats, 60 Hz mains, a wandering baseline and noise.
    ASSERT_EQ(Python(dir, "import numpy as np\n"
                          "rng = np.random.default_rng(7)\n"
                          "t = np.arange(4000) / 500.0\n"
                          "x = 900 * np.sin(2 * np.pi * 1.2 * t) ** 15 + 300 * np.sin(2 * np.pi * 60 * t)\n"
                          "x += 1500 * np.sin(2 * np.pi * 0.3 * t) + rng.normal(0, 40, t.size)\n"
                          "np.round(x).astype('<i2').tofile('" + raw + "')\nprint('ok')\n"),
              "ok");
    const Samples input = ReadSamples(raw);
    ASSERT_EQ(input.size(), 4000u);
    // Runs one filter on a fresh copy of the trace and saves the result under the name that got()
    // in the script below opens. The names here and there must stay the same.
    const auto filtered = [&](const std::string& name, const std::function<int(short*, int)>& run) {
        Samples s = input;
        EXPECT_EQ(run(s.data(), int(s.size())), 1) << name;
        WriteSamples(dir / (name + ".raw"), s);
    };
    // The type number is also the index into the script's list of divisors, 2474, 825 and 247, so
    // both must keep the same order.
    for (int type = 0; type < 3; ++type)
        filtered("high" + std::to_string(type), [type](short* x, int n) { return VyxREFilter::HighpassFilter(x, n, type); });
    for (int type = 0; type < 2; ++type)
        filtered("low" + std::to_string(type), [type](short* x, int n) { return VyxREFilter::LowpassFilter(x, n, type); });
    filtered("notch", [](short* x, int n) { return VyxREFilter::NotchFilter(x, n, 0, 500); });

    // The script computes reference outputs and prints eight numbers, mostly the largest
    // difference per filter. The low-pass comparison skips the first len(h) samples because the
    // warm-up differs from lfilter's. The notch comparison starts at 200, when the different
    // starting state has died away, and shifts the reference by two samples. The mains check takes
    // bin 60 * 3000 / 500 = 360 and gives 1 if more than 5 % of the input's amplitude is left.
    const std::string answer = Python(dir,
        "import numpy as np, scipy.signal as ss\n"
        "d = '" + dir.string() + "/'\n"
        "x = np.fromfile(d + 'input.raw', '<i2').astype(np.int64)\n"
        "def tdiv(a, b):\n"
        "    return int(abs(a) // b) * (1 if a >= 0 else -1)\n"
        "def high(x, k):\n"
        "    w = np.zeros_like(x); acc = int(x[0]) * 16; y = 0\n"
        "    for i in range(len(x)):\n"
        "        acc += tdiv(y, k); y = int(x[i]) * 16 - acc; w[i] = tdiv(y, 16)\n"
        "    out = np.zeros_like(x); acc = int(w[-1]) * 16; y = 0\n"
        "    for i in range(len(x) - 1, -1, -1):\n"
        "        acc += tdiv(y, k); y = int(w[i]) * 16 - acc; out[i] = tdiv(y, 16)\n"
        "    return np.clip(out, -32768, 32767)\n"
        "def got(name):\n"
        "    return np.fromfile(d + name + '.raw', '<i2').astype(np.int64)\n"
        "bad = [int(np.abs(got('high%d' % t) - high(x, k)).max()) for t, k in enumerate([2474, 825, 247])]\n"
        "h0 = [0.0001457967885750735, 0.01167807476601493, 0.05109171906844705, 0.1225992792589286,\n"
        "      0.1985764491387546, 0.2318173619585595, 0.1985764491387546, 0.1225992792589286,\n"
        "      0.05109171906844705, 0.01167807476601493, 0.0001457967885750735]\n"
        "h1 = [0.000364903978156086, 0.2095358475710793, 0.5801984969015291, 0.2095358475710793,\n"
        "      0.000364903978156086]\n"
        "for name, h in (('low0', h0), ('low1', h1)):\n"
        "    ref = ss.lfilter(h, [1.0], x.astype(float))\n"
        "    bad.append(float(np.abs(got(name)[len(h):] - np.trunc(ref[len(h):] + 0.5)).max()))\n"
        "w = 376.99104 / 500; q = np.cos(w); r = 0.8999999761581421; e = 0.01000000476837215\n"
        "g = r + e / (2 * (abs(q) + 1))\n"
        "ref = ss.lfilter([g, -2 * q * g, g], [1.0, -2 * q * r, 0.8099999570846563], x.astype(float))\n"
        "n = got('notch')\n"
        "bad.append(float(np.abs(n[200:-2] - ref[202:]).max()))\n"
        "bad.append(int((n[-2:] != x[-2:]).sum()))\n"
        "mains = lambda s: abs(np.fft.rfft(s[500:3500])[int(60 * 3000 / 500)])\n"
        "bad.append(int(mains(n.astype(float)) > 0.05 * mains(x.astype(float))))\n"
        "print(' '.join('%g' % b for b in bad))\n");
    std::istringstream numbers(answer);
    double high0, high1, high2, low0, low1, notch, tail, mains;
    // The order of extraction must match the order in which the script appends to bad. A Python
    // error message in place of numbers fails here and is shown in full.
    ASSERT_TRUE(numbers >> high0 >> high1 >> high2 >> low0 >> low1 >> notch >> tail >> mains) << answer;
    // The high-pass works in whole numbers, in sixteenths of a sample unit with division towards
    // zero, so the reference can be matched exactly.
    EXPECT_EQ(high0, 0);
    EXPECT_EQ(high1, 0);
    EXPECT_EQ(high2, 0);
    // The low-pass and notch references are floating point, so a difference of one unit is allowed
    // for rounding.
    EXPECT_LE(low0, 1.0);
    EXPECT_LE(low1, 1.0);
    EXPECT_LE(notch, 1.0);
    EXPECT_EQ(tail, 0) << "the last two samples keep their input";
    EXPECT_EQ(mains, 0) << "the notch removes the 60 Hz component";
}
