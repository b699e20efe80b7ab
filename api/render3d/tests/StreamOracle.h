// Decodes a parameter stream with Python's struct (data/stream_elements.py), independently of
// the agent that wrote it.
#pragma once

#include "base/MemFile.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Holds one line of the script's output: the tag, the length, then the numbers. An element without
// numbers leaves values empty.
struct StreamElement {
    unsigned short tag = 0;
    unsigned int length = 0;
    std::vector<double> values;
};

// The bytes go through a file with a fixed name, so a later call overwrites an earlier one's
// stream. If the script fails, the result is an empty vector, so callers must check the size
// before they index.
inline std::vector<StreamElement> ReadStreamWithStruct(const CMemFile& file)
{
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::filesystem::path path = std::filesystem::path(PELIDOR_TEST_TMP) / "param_stream.bin";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.Data().data()), static_cast<std::streamsize>(file.Data().size()));
    }
    std::string output;
    const std::filesystem::path script = std::filesystem::path(PELIDOR_TEST_DATA) / "stream_elements.py";
    std::vector<StreamElement> elements;
    if (testkit::RunPython(testkit::Quote(script) + " " + testkit::Quote(path), &output) != 0)
        return elements;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        StreamElement e;
        in >> e.tag >> e.length;
        // Extraction ends at the first token that is not a number, or at the end of the line.
        for (double v; in >> v;)
            e.values.push_back(v);
        elements.push_back(e);
    }
    return elements;
}
