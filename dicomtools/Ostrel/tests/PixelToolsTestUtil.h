// Helpers shared by the pixel-tools tests: scratch folders, files, fixtures made at test
// time with DCMTK's command-line programs, and reading their PGM output.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ostrel_test {

// A fresh scratch folder below the test program's scratch root.
std::string ScratchDir(const std::string& name);

// Runs a command line through the shell; true when it exits with 0. Its output goes to the
// log when one is named.
bool RunTool(const std::string& commandLine, const std::string& log = {});

std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);

// The text of a file below the tests' data folder with every key replaced by its value.
std::string DataTemplate(const std::string& name, const std::map<std::string, std::string>& values);

// 16-bit little-endian samples as bytes.
std::vector<std::uint8_t> Words(const std::vector<std::uint16_t>& values);

// Writes the dump (a data-folder template filled with values) into dir and runs dump2dcm
// there, so that "=file" references in the dump resolve inside dir. Returns the file path.
std::string MakeDicom(const std::string& dir, const std::string& dumpTemplate,
                      const std::map<std::string, std::string>& values,
                      const std::string& outName, const std::string& dump2dcmOptions = "");

// Reads a binary 8-bit PGM (P5); empty on any format error.
std::vector<std::uint8_t> ReadPGM(const std::string& path, int& width, int& height);
// Reads a binary 8-bit PGM (P5, channels 1) or PPM (P6, channels 3); empty on any format error.
std::vector<std::uint8_t> ReadPNM(const std::string& path, int& width, int& height, int& channels);

std::string Quote(const std::string& text);

}  // namespace ostrel_test
