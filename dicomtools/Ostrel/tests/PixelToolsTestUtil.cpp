/*
 * Builds DICOM fixtures on disk and reads back what command-line tools write. MakeDicom is the
 * longest path: a template is loaded and filled, stored as a dump, and turned into a DICOM file by
 * a shell command whose output is logged. File contents pass through ReadBytes and WriteBytes in
 * binary mode, so line ends are not translated. Fixture building and writing throw on failure,
 * whereas the readers return an empty vector that the caller has to check.
 */
#include "PixelToolsTestUtil.h"

#include "testkit/TestKit.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace ostrel_test {

// Old contents are removed first, so files from an earlier run cannot pass for fresh output. Two
// tests that share a name would delete each other's files.
std::string ScratchDir(const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(PELIDOR_TEST_TMP) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string Quote(const std::string& text)
{
    return testkit::Quote(text);
}

bool RunTool(const std::string& commandLine, const std::string& log)
{
    std::string output;
    const int status = testkit::RunTool(commandLine, &output);
    // The log is written before the status is judged, so a failed command leaves its output behind
    // too.
    if (!log.empty()) {
        WriteText(log, output);
    }
    return status == 0;
}

// A file that cannot be opened gives an empty vector, just like an empty file; DataTemplate treats
// both as missing.
std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps, because writing to a stream that failed to open also leaves it
    // failed.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

void WriteText(const std::string& path, const std::string& text)
{
    WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string DataTemplate(const std::string& name, const std::map<std::string, std::string>& values)
{
    const std::vector<std::uint8_t> bytes = ReadBytes(std::string(PELIDOR_TEST_DATA) + "/" + name);
    if (bytes.empty()) {
        throw std::runtime_error("missing test data " + name);
    }
    std::string text(bytes.begin(), bytes.end());
    // Keys are applied in sorted order, so a key that begins another one goes first and spoils it:
    // "@W" would replace the start of "@W2". Keys must not be empty.
    for (const auto& [key, value] : values) {
        // The search resumes behind the inserted value, so a value may contain its own key without
        // being replaced again.
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
            text.replace(at, key.size(), value);
        }
    }
    return text;
}

std::vector<std::uint8_t> Words(const std::vector<std::uint16_t>& values)
{
    std::vector<std::uint8_t> out;
    out.reserve(values.size() * 2);
    // The low byte goes first whatever the host's byte order: 0x1234 becomes 34 12.
    for (std::uint16_t v : values) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return out;
}

std::string MakeDicom(const std::string& dir, const std::string& dumpTemplate,
                      const std::map<std::string, std::string>& values, const std::string& outName,
                      const std::string& dump2dcmOptions)
{
    const std::string dump = dir + "/" + outName + ".dump";
    WriteText(dump, DataTemplate(dumpTemplate, values));
    const std::string out = dir + "/" + outName;
    // The dump and output paths are resolved after the cd, so dir must be absolute. The options
    // are left unquoted so that the shell can split them into several arguments.
    const std::string cmd = "cd " + Quote(dir) + " && dump2dcm " + dump2dcmOptions + " " + Quote(dump) + " " + Quote(out);
    if (!RunTool(cmd, dir + "/" + outName + ".log")) {
        throw std::runtime_error("dump2dcm failed for " + outName);
    }
    return out;
}

std::vector<std::uint8_t> ReadPGM(const std::string& path, int& width, int& height)
{
    int channels = 0;
    std::vector<std::uint8_t> pixels = ReadPNM(path, width, height, channels);
    return channels == 1 ? pixels : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> ReadPNM(const std::string& path, int& width, int& height, int& channels)
{
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    // Only the first 64 bytes are parsed as text, so the header must fit in them. A comment line
    // in the header makes the number parsing fail and gives an empty result.
    const std::string head(bytes.begin(), bytes.begin() + static_cast<long>(std::min<size_t>(bytes.size(), 64)));
    std::istringstream in(head);
    std::string magic;
    int maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    channels = magic == "P5" ? 1 : magic == "P6" ? 3 : 0;
    if (!in || channels == 0 || maxValue != 255 || width <= 0 || height <= 0) {
        return {};
    }
    // For "P5\n4 2\n255\n" the position after 255 is 10, so the pixels start at 11; 4 x 2 x 1
    // samples then need a file of at least 19 bytes. Extra bytes at the end are ignored.
    const size_t start = static_cast<size_t>(in.tellg()) + 1;  // one whitespace byte
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels);
    if (bytes.size() < start + size) {
        return {};
    }
    return {bytes.begin() + static_cast<long>(start), bytes.begin() + static_cast<long>(start + size)};
}

}  // namespace ostrel_test
