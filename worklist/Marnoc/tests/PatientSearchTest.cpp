// The study list's own request, PATIENT with an empty condition and the four patient fields
// selected, answers the whole patient tree of a DICOMDIR written by dcmmkdir, as dcmdump
// lists its records, with file locations that hold the instances they name.
#include "MediumFixture.h"

#include "Marnoc/WLVtqDcmDir.h"

#include "testkit/TestKit.h"

#include <filesystem>
#include <functional>
#include <regex>

using namespace marnoctest;

namespace {

const char* const kStudyListRequest =
    "<?xml version='1.0' encoding='utf-8'?><worklist><request step='0' object='PATIENT' action='SEARCH'>"
    "<condition type='AND'/><sort/><order/><step/><patient_id/><patient_name/><patient_birth_dttm/><patient_sex/>"
    "</request></worklist>";

// The keys of the DICOMDIR's records, by level, in the order dcmdump lists them.
struct DumpedRecords {
    std::vector<std::string> patients, studies, series, instances;
};

DumpedRecords DumpDicomdir(const std::string& path)
{
    std::string listing;
    EXPECT_EQ(testkit::RunTool("dcmdump -q +L " + testkit::Quote(path), &listing), 0);
    static const std::regex line(R"(\((\w{4}),(\w{4})\) \w\w \[([^\]]*)\])");
    static const std::vector<std::string> kListed = {"IMAGE", "PRESENTATION", "SR DOCUMENT", "KEY OBJECT DOC",
                                                     "PRIVATE", "ENCAP DOC", "WAVEFORM"};
    DumpedRecords records;
    std::string type;
    for (auto it = std::sregex_iterator(listing.begin(), listing.end(), line); it != std::sregex_iterator(); ++it) {
        const std::string tag = (*it)[1].str() + "," + (*it)[2].str();
        const std::string value = (*it)[3].str();
        if (tag == "0004,1430")
            type = value;
        else if (type == "PATIENT" && tag == "0010,0020")
            records.patients.push_back(value);
        else if (type == "STUDY" && tag == "0020,000d")
            records.studies.push_back(value);
        else if (type == "SERIES" && tag == "0020,000e")
            records.series.push_back(value);
        else if (std::find(kListed.begin(), kListed.end(), type) != kListed.end() && tag == "0004,1511")
            records.instances.push_back(value);
    }
    return records;
}

} // namespace

class PatientSearchTest : public MediumTest {};

TEST_F(PatientSearchTest, StudyListRequestAnswersTheWholeTreeInDirectoryOrder)
{
    const std::string medium = Folder("medium");
    IXMLDOMDocumentPtr answer = Ask(medium, kStudyListRequest);
    EXPECT_EQ(XPathValue(answer, "string(/worklist/response/@status)"), "SUCCESS");
    EXPECT_EQ(XPathValue(answer, "string(/worklist/response/@component)"), "DICOMDIR");

    const DumpedRecords dumped = DumpDicomdir(medium + "/DICOMDIR");
    ASSERT_EQ(dumped.patients.size(), 2u);
    ASSERT_EQ(dumped.instances.size(), 9u);  // six CT images, the presentation state, two MR images
    EXPECT_EQ(XPath(answer, "/worklist/response/patient/patient_id"), dumped.patients);
    EXPECT_EQ(XPath(answer, "/worklist/response/patient/study/study_instance_uid"), dumped.studies);
    EXPECT_EQ(XPath(answer, "/worklist/response/patient/study/series/series_instance_uid"), dumped.series);
    EXPECT_EQ(XPath(answer, "/worklist/response/patient/study/series/instance/sop_instance_uid"), dumped.instances);

    EXPECT_EQ(XPath(answer, "/worklist/response/patient[1]/patient_name"), std::vector<std::string>{"DOE^JOHN"});
    EXPECT_EQ(XPath(answer, "/worklist/response/patient[2]/patient_name"), std::vector<std::string>{"ROE^JANE"});
    // dcmmkdir's patient records carry no sex or birth date: the fields are there, empty.
    EXPECT_EQ(XPath(answer, "/worklist/response/patient[2]/patient_sex"), std::vector<std::string>{""});
    EXPECT_EQ(XPath(answer, "/worklist/response/patient[2]/patient_birth_dttm"), std::vector<std::string>{""});
    EXPECT_EQ(XPathValue(answer, "string(/worklist/response/patient[1]/@component_id)"), "4");
    EXPECT_EQ(XPathValue(answer, "string(/worklist/response/patient[1]/step/@rid)"), "IDI_STS1_1|IDI_STS1_2");
    EXPECT_EQ(XPathValue(answer, "string((//instance/step/@rid)[1])"), "IDI_STS4_1|IDI_STS4_1");
    // The PATIENT answer joins date and time of an eight-digit study date.
    EXPECT_EQ(XPath(answer, "/worklist/response/patient[1]/study/study_dttm"), std::vector<std::string>{"20240301101010"});
    EXPECT_EQ(XPath(answer, "/worklist/response/patient[1]/study/access_no"), std::vector<std::string>{"ACC1"});
    EXPECT_EQ(XPath(answer, "(//instance/source_type)[1]"), std::vector<std::string>{"LOCAL_FOLDER"});

    const std::vector<std::string> uids = XPath(answer, "//instance/sop_instance_uid");
    const std::vector<std::string> locations = XPath(answer, "//instance/file_location");
    ASSERT_EQ(locations.size(), uids.size());
    for (size_t i = 0; i < locations.size(); ++i) {
        ASSERT_TRUE(std::filesystem::is_regular_file(locations[i])) << locations[i];
        EXPECT_EQ(locations[i].rfind(medium + "/DICOM/", 0), 0u) << locations[i];
        std::string dump;
        ASSERT_EQ(testkit::RunTool("dcmdump -q +P 0008,0018 " + testkit::Quote(locations[i]), &dump), 0);
        EXPECT_NE(dump.find("[" + uids[i] + "]"), std::string::npos) << locations[i];
    }
}

TEST_F(PatientSearchTest, DciodvfyFindsNoErrorInTheDicomdir)
{
    std::string report;
    testkit::RunTool("dciodvfy " + testkit::Quote(Folder("medium") + "/DICOMDIR"), &report);
    EXPECT_EQ(report.find("Error"), std::string::npos) << report;
}

// An answer after the connection takes the connection's read only while the DICOMDIR holds the
// same bytes: a file changed in between, even to the same length, is read anew, and one that
// is gone or cut short fails as it would for a fresh connection. A later answer keeps nothing
// of the first: it reads the file as it is then.
TEST_F(PatientSearchTest, AnswersAfterTheConnectionFollowTheDicomdirAsItIsThen)
{
    namespace fs = std::filesystem;
    const std::string twins = Folder("twins") + "/DICOMDIR";
    ASSERT_EQ(fs::file_size(twins), fs::file_size(Folder("medium") + "/DICOMDIR"));
    const auto replace = [&twins](const std::string& dicomdir) {
        fs::copy_file(twins, dicomdir, fs::copy_options::overwrite_existing);
    };
    const auto remove = [](const std::string& dicomdir) { fs::remove(dicomdir); };
    const auto cut = [](const std::string& dicomdir) { fs::resize_file(dicomdir, fs::file_size(dicomdir) / 2); };
    const auto folder = [](const std::string& dicomdir) {
        fs::remove(dicomdir);
        fs::create_directory(dicomdir);
    };
    const auto keep = [](const std::string&) {};
    struct Case {
        const char* name;
        std::function<void(const std::string&)> change;
        bool beforeFirstAnswer;  // else between the first and the second answer
        const char* status;
        bool sameAsFirst;  // the second answer repeats the first byte for byte
    };
    const Case cases[] = {
        {"unchanged", keep, true, "SUCCESS", false},
        {"same length, other bytes", replace, true, "SUCCESS", false},
        {"removed", remove, true, "FAIL", false},
        {"cut short", cut, true, "FAIL", false},
        {"a folder in its place", folder, true, "FAIL", false},
        {"unchanged after the first answer", keep, false, "SUCCESS", true},
        {"other bytes after the first answer", replace, false, "SUCCESS", false},
        {"removed after the first answer", remove, false, "FAIL", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string copy = ScratchPath("changing");
        fs::remove_all(copy);
        fs::copy(Folder("medium"), copy, fs::copy_options::recursive);
        const std::string dicomdir = copy + "/DICOMDIR";
        CWLVtqDcmDir component;
        ASSERT_TRUE(ConnectTo(component, copy));
        if (c.beforeFirstAnswer)
            c.change(dicomdir);
        IXMLDOMDocumentPtr answer = IXMLDOMDocumentPtr::Create();
        component.ProcessRequest(Parse(kStudyListRequest), answer);
        const std::string first = Utf8(answer->Getxml());
        if (!c.beforeFirstAnswer) {
            EXPECT_EQ(XPathValue(answer, "string(/worklist/response/@status)"), "SUCCESS");
            c.change(dicomdir);
            answer = IXMLDOMDocumentPtr::Create();
            component.ProcessRequest(Parse(kStudyListRequest), answer);
        }
        EXPECT_EQ(XPathValue(answer, "string(/worklist/response/@status)"), c.status);
        if (c.sameAsFirst)
            EXPECT_EQ(Utf8(answer->Getxml()), first);
        else if (!c.beforeFirstAnswer)
            EXPECT_NE(Utf8(answer->Getxml()), first);
        if (std::string(c.status) != "SUCCESS")
            continue;
        // A component connected now reads the file as it is, and dcmdump lists the same records.
        const IXMLDOMDocumentPtr fresh = Ask(copy, kStudyListRequest);
        EXPECT_EQ(Utf8(answer->Getxml()), Utf8(fresh->Getxml()));
        EXPECT_EQ(XPath(answer, "/worklist/response/patient/patient_id"), DumpDicomdir(dicomdir).patients);
    }
}
