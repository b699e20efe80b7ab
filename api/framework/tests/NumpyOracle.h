// Runs a numpy script of the test data folder on numbers the test writes, and reads back the
// numbers it prints: the system interpreter, where numpy is installed.
#pragma once

#include "testkit/TestKit.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<double> RunNumpyOracle(const std::string& script, const std::string& input)
{
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::filesystem::path inputPath =
        std::filesystem::path(PELIDOR_TEST_TMP) / (script + ".in");
    std::ofstream(inputPath) << input;
    const std::filesystem::path scriptPath = std::filesystem::path(PELIDOR_TEST_DATA) / script;
    std::string output;
    const int rc = testkit::RunTool("/usr/bin/python3 " + testkit::Quote(scriptPath) + " < " +
                                        testkit::Quote(inputPath),
                                    &output);
    std::vector<double> values;
    if (rc != 0)
        return values;
    std::istringstream in(output);
    std::string word;
    while (in >> word)
        values.push_back(word == "nan" ? std::numeric_limits<double>::quiet_NaN() : std::stod(word));
    return values;
}
