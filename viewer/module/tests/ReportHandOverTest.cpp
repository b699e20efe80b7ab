// The hand-over of reports and waveforms to their programs, with stand-in programs that write
// down the arguments they were started with: one argument whatever the path holds, copies
// named only by valid UIDs and kept in the temporary folder, the list file's entries.
#include "ModuleTestHost.h"

#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/StartedProcess.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace module_test {

namespace {

namespace fs = std::filesystem;

// Parses the text and returns its root element. The local document pointer ends here, so callers
// count on the element staying usable on its own.
IXMLDOMNodePtr HandOverElement(const std::wstring& text)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(text.c_str());
    return document->GetdocumentElement();
}

// Uid and path go into the markup unescaped. Quotes are fine inside element text, but a "<" or "&"
// in either would break the document.
std::wstring InstanceXml(const std::wstring& uid, const fs::path& file)
{
    return L"<instance><sop_instance_uid>" + uid + L"</sop_instance_uid><file_location>" + file.wstring() +
           L"</file_location><report_dttm>20240301101010</report_dttm><complete_stat>COMPLETE</complete_stat>"
           L"<verify_stat>UNVERIFIED</verify_stat><title_codes>11528-7</title_codes></instance>";
}

// Gives each test a folder of its own with a temporary folder, a disc folder and two small shell
// scripts in place of the report and waveform programs. The host's system information points the
// module at all of them.
class ReportHandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        g_host = &host;
        LookupAccess::Use(&HostLookup);
        // The blank and the semicolon in the folder name are deliberate test data: they end up in
        // every path handed over, so a command line split at blanks or read by a shell would show
        // in the recorded arguments. The process ID keeps parallel runs apart.
        root = fs::temp_directory_path() / ("pelidor-handover " + std::to_string(::getpid()) + ";x");
        fs::remove_all(root);
        fs::create_directories(root / "tmp");
        fs::create_directories(root / "disc");
        host.systemInfo.texts[corbant::kSystemInfoTempFolder] = CString((root / "tmp").wstring().c_str());
        for (const auto& [key, name] : {std::pair{corbant::kSystemInfoTorvelProgram, "reports"},
                                        std::pair{corbant::kSystemInfoKestrinProgram, "waveforms"}}) {
            const fs::path program = root / name;
            // The script writes the number of its arguments and then each one on its own line into
            // a file beside itself, such as reports.args. A single path gives "1", a line break,
            // the path and another line break.
            std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\n";
            // The script needs the execute right, which a newly written file does not have.
            fs::permissions(program, fs::perms::owner_all);
            host.systemInfo.texts[key] = CString(program.wstring().c_str());
        }
    }
    void TearDown() override
    {
        LookupAccess::Use(nullptr);
        g_host = nullptr;
        fs::remove_all(root);
    }
    fs::path Disc(const std::string& name, const std::string& bytes)
    {
        const fs::path file = root / "disc" / name;
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the path is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // The arguments the stand-in program wrote down, once it ran: the count, then each one.
    std::string ArgumentsOf(const char* program)
    {
        const fs::path args = root / (std::string(program) + ".args");
        std::string text;
        // The program runs as a process of its own, so its file may not exist yet or be half
        // written. "1" and a line break are two characters; asking for more than two and a final
        // line break keeps the bare count from passing as the full record.
        testkit::WaitUntil([&] {
            std::ifstream in(args);
            text.assign(std::istreambuf_iterator<char>(in), {});
            return text.size() > 2 && text.back() == '\n';
        });
        // Removed so that the next call waits for the next start instead of reading this one
        // again.
        fs::remove(args);
        return text;
    }
    std::unique_ptr<CVDataStudyInfo> Study(const std::wstring& series)
    {
        auto study = std::make_unique<CVDataStudyInfo>(
            HandOverElement(L"<study><study_instance_uid>1.7</study_instance_uid></study>"), 3);
        study->CreateSeries(HandOverElement(series), 0, 0, 0, 0);
        return study;
    }

    TestHost host;
    CXQuenrrAdarov module;
    fs::path root;
};

// The same instance is viewed twice with only the study's state changed. In state 3 the program
// gets the medium's own path, in state 0 a copy named after the instance UID. The count of 1 shows
// that the blanks and the semicolon in the file name did not split it.
TEST_F(ReportHandOverTest, TheWaveformViewerGetsTheFileAsItsOneArgument)
{
    const fs::path ecg = Disc("E 1;rm -rf x", "ECG");
    auto study = Study(L"<series><series_instance_uid>1.7.3</series_instance_uid><modality>ECG</modality>" +
                       InstanceXml(L"1.7.3.1", ecg) + L"</series>");
    // Looks among the general series first and falls back to the waveform series, so the test does
    // not depend on which of the two lists takes an ECG series.
    CVDataInstanceInfo* instance = study->GetSeriesInfo(0) != nullptr ? study->GetSeriesInfo(0)->GetInstanceInfo(0)
                                   : study->GetECGSeriesInfoByIndex(0)->GetInstanceInfo(0);
    ASSERT_NE(instance, nullptr);
    study->SetState(3);
    module.ViewECGFile(instance);
    EXPECT_EQ(ArgumentsOf("waveforms"), "1\n" + ecg.string() + "\n") << "the medium's own file";
    study->SetState(0);
    module.ViewECGFile(instance);
    const fs::path copy = root / "tmp" / "1.7.3.1.dcm";
    EXPECT_EQ(ArgumentsOf("waveforms"), "1\n" + copy.string() + "\n") << "a copy in the temporary folder";
    EXPECT_EQ(testkit::ReadFileBytes(copy), "ECG");
}

TEST_F(ReportHandOverTest, CopiesAreNamedByValidUIDsOnlyAndListedWhenTwoOrMore)
{
    const fs::path one = Disc("R1", "SR1");
    const fs::path two = Disc("R2", "SR2");
    // A UID that would lead out of the folder, one with quotes, and one whose file is missing.
    auto study = Study(L"<series><series_instance_uid>1.7.2</series_instance_uid><modality>SR</modality>" +
                       InstanceXml(L"../../x", one) + InstanceXml(L"1.2\"'3", two) +
                       InstanceXml(L"1.7.2.3", root / "disc" / "missing") + L"</series>");
    ASSERT_EQ(study->GetNumOfSRSeries(), 1);
    CString list;
    // Three reports go in and 2 comes back: the one whose file is missing drops out, while the two
    // with unusable UIDs are still copied, under other names.
    EXPECT_EQ(module.SetMultiSRParse(study.get(), 1, list), 2);
    ASSERT_FALSE(list.IsEmpty());
    const fs::path listed(list.GetString());
    EXPECT_EQ(listed.parent_path(), root / "tmp");
    EXPECT_EQ(listed.extension(), ".dat");
    std::string out;
    // Reads three facts in one go. The expected "2|1|UNVERIFIED" means two entries, index 1 on the
    // second, so the index attribute counts from 0 while XPath positions count from 1, and the
    // status taken over from the instance.
    ASSERT_EQ(testkit::RunTool("xmllint --xpath 'concat(count(/viewer/srinfo), \"|\", /viewer/srinfo[2]/@index, \"|\", "
                               "/viewer/srinfo[1]/verify_stat)' " + testkit::Quote(listed), &out), 0) << out;
    // The tool ends its output with a line break, which would spoil both the comparison and the
    // path read below.
    const auto trimmed = [](std::string text) {
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    };
    EXPECT_EQ(trimmed(out), "2|1|UNVERIFIED");
    for (const char* n : {"1", "2"}) {
        ASSERT_EQ(testkit::RunTool("xmllint --xpath 'string(/viewer/srinfo[" + std::string(n) + "]/file_path)' " +
                                       testkit::Quote(listed), &out), 0);
        out = trimmed(out);
        EXPECT_EQ(fs::path(out).parent_path(), root / "tmp") << out;
        EXPECT_EQ(out.find('"'), std::string::npos) << out;
        // The contents prove that the entries keep the order of the instances: the first path
        // leads to SR1 and the second to SR2.
        EXPECT_EQ(testkit::ReadFileBytes(out), n == std::string("1") ? "SR1" : "SR2");
    }
    EXPECT_FALSE(fs::exists(root / "x.dcm"));

    // With a list given, no instance is needed: the program is started with the list file as its
    // one argument.
    module.ViewSRFile(nullptr, list);
    EXPECT_EQ(ArgumentsOf("reports"), "1\n" + listed.string() + "\n");

    // One report alone: no list, the report's own copy shown.
    auto lone = Study(L"<series><series_instance_uid>1.7.4</series_instance_uid><modality>SR</modality>" +
                      InstanceXml(L"1.7.4.1", one) + L"</series>");
    // The list variable still holds the earlier path, so finding it empty afterwards shows that a
    // single report clears it. The report is then shown through its instance and an empty list.
    EXPECT_EQ(module.SetMultiSRParse(lone.get(), 1, list), 1);
    EXPECT_TRUE(list.IsEmpty());
    module.ViewSRFile(lone->GetSRSeriesInfoByIndex(0)->GetInstanceInfo(0), CString());
    EXPECT_EQ(ArgumentsOf("reports"), "1\n" + (root / "tmp" / "1.7.4.1.dcm").string() + "\n");

    // Without a temporary folder nothing is copied and nothing started.
    host.systemInfo.texts[corbant::kSystemInfoTempFolder] = CString();
    // The same study gave 2 before, so the 0 is due to the empty temporary folder setting alone.
    EXPECT_EQ(module.SetMultiSRParse(study.get(), 1, list), 0);
    EXPECT_TRUE(list.IsEmpty());
}

} // namespace

} // namespace module_test
