// Reports made at test time with DCMTK's xml2dsr (and, bare, with dcmconv), and the outside
// tools the report manager's tests check against.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace torveltest {

std::filesystem::path Scratch(const std::string& name);
std::string ReadText(const std::filesystem::path& file);
void WriteText(const std::filesystem::path& file, const std::string& text);
// The output of a shell command line (standard error folded in); its status in *status.
std::string Shell(const std::string& command, int* status = nullptr);
std::string Sha256(const std::filesystem::path& file);

struct ReportTexts {
    std::string last = "DOE", first = "JOHN", id = "12345";
    std::string findings = "No acute finding.";
    std::string impression = "<script>alert(1)</script>";
};
// A Basic Text SR with the two text items; bare: the data set alone in implicit VR little
// endian. Empty when xml2dsr refused the fixture.
std::filesystem::path MakeReport(const std::filesystem::path& file, const ReportTexts& texts, bool bare = false);
// A report list naming the files, entries indexed from 1.
std::filesystem::path MakeList(const std::filesystem::path& file, const std::vector<std::string>& paths);

} // namespace torveltest
