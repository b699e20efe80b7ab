// Runs a numpy script of the test data folder on numbers the test writes, and reads back the
// numbers it prints: the system interpreter, where numpy is installed.
#pragma once

#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

inline int RunNumpyOracleText(const std::string& script, const std::string& input, std::string* output)
{
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::filesystem::path inputPath =
        std::filesystem::path(PELIDOR_TEST_TMP) / (script + ".in");
    std::ofstream(inputPath) << input;
    const std::filesystem::path scriptPath = std::filesystem::path(PELIDOR_TEST_DATA) / script;
    return testkit::RunPython(testkit::Quote(scriptPath) + " < " + testkit::Quote(inputPath),
                              output);
}

inline std::vector<double> NumpyOracleNumbers(const std::string& text)
{
    std::vector<double> values;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        values.push_back(word == "nan" ? std::numeric_limits<double>::quiet_NaN() : std::stod(word));
    return values;
}

inline std::vector<double> RunNumpyOracle(const std::string& script, const std::string& input)
{
    std::string output;
    if (RunNumpyOracleText(script, input, &output) != 0)
        return {};
    return NumpyOracleNumbers(output);
}

// One start for many cases, for a script that prints each case's numbers on a line of its own.
inline std::vector<std::vector<double>> RunNumpyOracleLines(const std::string& script, const std::string& input)
{
    std::string output;
    std::vector<std::vector<double>> lines;
    if (RunNumpyOracleText(script, input, &output) != 0)
        return lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(NumpyOracleNumbers(line));
    return lines;
}
