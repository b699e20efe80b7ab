// The scipy fixtures of the engine's tests: made once per test program by the oracle script,
// read back as index lines and raw arrays.
#pragma once

#include "api/segmentation/VBasicSegment.h"
#include "testkit/TestKit.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace segtest {

// Hands test data from a Python script to the C++ tests through one temporary folder. The static
// is initialised by the first caller, which wipes the folder, runs the script and keeps the path
// for the rest of the program. Family and Array both ask for this path, so whichever is called
// first triggers the run. A test reads its index lines through Family, takes their words in order
// through Line, and loads the arrays named there.
inline const std::filesystem::path& OracleFolder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path out = std::filesystem::path(PELIDOR_TEST_TMP) / "segment_oracle";
        // Files of an earlier run must go first, or a script that wrote nothing would leave old
        // results to be read as new ones.
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        const std::filesystem::path script = std::filesystem::path(PELIDOR_TEST_DATA) / "segment_oracle.py";
        std::string output;
        testkit::RunTool("/usr/bin/python3 " + testkit::Quote(script.string()) + " " + testkit::Quote(out.string()),
                         &output);
        return out;
    }();
    return folder;
}

// One index line, read word by word.
class Line {
public:
    explicit Line(const std::string& text)
    {
        std::istringstream in(text);
        m_words.assign(std::istream_iterator<std::string>(in), std::istream_iterator<std::string>());
    }
    // Each call moves on by one word, so callers must read in the order written. Past the end it
    // gives an empty string, on which Int and Double throw.
    std::string Word() { return m_at < m_words.size() ? m_words[m_at++] : std::string(); }
    int Int() { return std::stoi(Word()); }
    double Double() { return std::stod(Word()); }
    // The count comes first, then low and high of each range: "2 -600 -400 10 20" gives {-600,
    // -400} and {10, 20}.
    std::vector<SEG_THRESHOLD> Ranges()
    {
        std::vector<SEG_THRESHOLD> out(static_cast<std::size_t>(Int()));
        for (SEG_THRESHOLD& r : out) {
            r.low = Int();
            r.high = Int();
        }
        return out;
    }
    std::vector<std::vector<int>> Points(int dims)
    {
        std::vector<std::vector<int>> out(static_cast<std::size_t>(Int()));
        for (auto& p : out)
            for (int k = 0; k < dims; ++k)
                p.push_back(Int());
        return out;
    }

private:
    std::vector<std::string> m_words;
    std::size_t m_at = 0;
};

// A file that can't be opened gives an empty list, so tests assert the number of lines before
// looping.
inline std::vector<Line> Family(const std::string& name)
{
    std::vector<Line> lines;
    std::ifstream in(OracleFolder() / (name + ".txt"));
    for (std::string text; std::getline(in, text);)
        if (!text.empty())
            lines.emplace_back(text);
    return lines;
}

template <typename T>
std::vector<T> Array(const std::string& file)
{
    std::ifstream in(OracleFolder() / file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The division drops trailing bytes that don't fill a T: 7 bytes read as short give 3
    // elements.
    std::vector<T> out(bytes.size() / sizeof(T));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
    return out;
}

// A threshold list owning its ranges.
struct Thresholds {
    explicit Thresholds(const std::vector<SEG_THRESHOLD>& ranges)
    {
        for (const SEG_THRESHOLD& r : ranges)
            list.Add(new SEG_THRESHOLD(r));
    }
    ~Thresholds() { SegFreeThresholds(list); }
    CPtrArray list;
};

inline void AddPoint(CPtrArray& list, double x, double y, double z = 0.0)
{
    list.Add(new CVPoint3D<double>(x, y, z));
}

// Slice pointers over one contiguous stack.
template <typename T>
std::vector<void*> SlicesOf(std::vector<T>& data, int width, int height, int depth)
{
    // The pointers stay valid only while data is not resized. For 4 x 4 x 3 the slices start at
    // elements 0, 16 and 32.
    std::vector<void*> out;
    for (int z = 0; z < depth; ++z)
        out.push_back(data.data() + static_cast<std::size_t>(width) * height * z);
    return out;
}

inline std::vector<unsigned char*> MaskSlicesOf(std::vector<unsigned char>& data, int width, int height, int depth)
{
    std::vector<unsigned char*> out;
    for (int z = 0; z < depth; ++z)
        out.push_back(data.data() + static_cast<std::size_t>(width) * height * z);
    return out;
}

// The pixels at which (mask & bit) != 0 disagrees with expected != 0.
inline int Mismatches(const std::vector<unsigned char>& mask, unsigned char bit, const std::vector<unsigned char>& expected)
{
    int bad = 0;
    // Only the common length is compared; unequal sizes add one below, so an empty fixture can't
    // pass as a match.
    for (std::size_t i = 0; i < mask.size() && i < expected.size(); ++i)
        bad += ((mask[i] & bit) != 0) != (expected[i] != 0) ? 1 : 0;
    return bad + static_cast<int>(mask.size() != expected.size());
}

} // namespace segtest
