/*
 * Builds the inputs of the tests on disk and runs the command-line tools that make or check them.
 * A report starts as an XML template whose markers are replaced with escaped texts and fresh UIDs;
 * the result is written beside the target and handed to the converters through the shell helper.
 * Failure travels back as a value, an exit status or an empty path, so a caller has to check it.
 * The UID counter is the state that lasts between calls.
 */
#include "TorvelFixtures.h"

#include "testkit/TestKit.h"

#include <fstream>
#include <sstream>

namespace torveltest {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP) / name;
    // Removing the directory first keeps files of an earlier run from being taken for this run's
    // output.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& file, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the text is on disk when the
    // function returns.
    std::ofstream(file, std::ios::binary) << text;
}

std::string Shell(const std::string& command, int* status)
{
    std::string output;
    const int result = testkit::RunTool(command, &output);
    if (status != nullptr)
        *status = result;
    return output;
}

std::string Sha256(const fs::path& file)
{
    // sha256sum prints the digest as 64 hex digits before the file name; the cut keeps the digest
    // alone.
    return Shell("sha256sum " + testkit::Quote(file)).substr(0, 64);
}

namespace {

std::string FixtureXmlEscaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    return out;
}

void FixtureReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains the marker is not
    // replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

fs::path MakeReport(const fs::path& file, const ReportTexts& texts, bool bare)
{
    std::string xml = ReadText(fs::path(PELIDOR_TEST_DATA) / "report_template.xml");
    FixtureReplaceAll(xml, "@LAST@", FixtureXmlEscaped(texts.last));
    FixtureReplaceAll(xml, "@FIRST@", FixtureXmlEscaped(texts.first));
    FixtureReplaceAll(xml, "@ID@", FixtureXmlEscaped(texts.id));
    FixtureReplaceAll(xml, "@TEXT1@", FixtureXmlEscaped(texts.findings));
    FixtureReplaceAll(xml, "@TEXT2@", FixtureXmlEscaped(texts.impression));
    // Counts on across calls: the first report takes 1 to 3, the second 4 to 6, so no two reports
    // of one process share a UID.
    static int serial = 0;
    for (int i = 1; i <= 3; ++i)
        FixtureReplaceAll(xml, "@UID" + std::to_string(i) + "@", "1.2.826.0.1.3680043.9.7458." + std::to_string(++serial));
    const fs::path source = fs::path(file).replace_extension(".src.xml");
    std::ofstream(source, std::ios::binary) << xml;
    int status = 0;
    // A bare report takes two steps: for a.dcm, xml2dsr writes a.part10, then dcmconv turns that
    // into a.dcm.
    const fs::path made = bare ? fs::path(file).replace_extension(".part10") : file;
    Shell("xml2dsr " + testkit::Quote(source) + " " + testkit::Quote(made), &status);
    if (status == 0 && bare)
        Shell("dcmconv -F +ti " + testkit::Quote(made) + " " + testkit::Quote(file), &status);
    return status == 0 ? file : fs::path();
}

fs::path MakeList(const fs::path& file, const std::vector<std::string>& paths)
{
    std::ofstream list(file);
    list << "<?xml version='1.0' encoding='utf-8'?>\n<viewer>\n";
    int index = 0;
    for (const std::string& path : paths) {
        ++index;
        list << "<srinfo index='" << index << "'><report_dttm>2024010" << index
             << "</report_dttm><complete_stat>C</complete_stat><verify_stat>V</verify_stat><title_codes>T" << index
             << "</title_codes><file_path>" << path << "</file_path></srinfo>\n";
    }
    list << "</viewer>\n";
    return file;
}

} // namespace torveltest
