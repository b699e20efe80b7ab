// Media and requests that are damaged or hostile: file ids that climb out of the medium,
// missing and truncated files, folders without DICOMDIR, requests without their elements.
// Each gets a "FAIL", an empty field or an error to the caller, and no file outside the
// medium is read.
#include "MediumFixture.h"

#include "Marnoc/WLVtqDcmDir.h"
#include "Marnoc/WLVtqDirManager.h"

#include "Ambrel/DcmDir.h"
#include "Ambrel/DcmDirRecord.h"
#include "Ambrel/DcmApp.h"
#include "Marnoc/WLGlobalObject.h"

#include <filesystem>

using namespace marnoctest;

namespace {

const char* const kPatientSearch =
    "<worklist><request object='PATIENT'><condition/><patient_id/><patient_name/></request></worklist>";

std::string AnswerStatusOf(const IXMLDOMDocumentPtr& response)
{
    IXMLDOMElementPtr answer = response->selectSingleNode(L"worklist/response");
    return answer ? Utf8(answer->getAttribute(L"status")) : std::string("(none)");
}

} // namespace

class BadInputTest : public MediumTest {};

TEST_F(BadInputTest, FileIdsLeadingOutsideTheMediumGiveEmptyLocations)
{
    const std::string escape = Folder("escape");
    IXMLDOMDocumentPtr answer = Ask(escape, kPatientSearch);
    EXPECT_EQ(AnswerStatusOf(answer), "SUCCESS");
    EXPECT_EQ(XPathValue(answer, "count(//instance)"), "9");
    // "..", an absolute part and a link to a folder outside.
    EXPECT_EQ(XPathValue(answer, "count(//instance[file_location=''])"), "3");
    for (const std::string& location : XPath(answer, "//instance/file_location"))
        if (!location.empty()) {
            EXPECT_EQ(location.rfind(escape + "/DICOM/", 0), 0u) << location;
        }
    // Each refused record says which file ID of which DICOMDIR, and why; the others say nothing.
    const std::string dicomdir = " leads outside the medium (" + escape + "/DICOMDIR)";
    EXPECT_EQ(XPath(answer, "//instance/file_problem"),
              (std::vector<std::string>{"IMAGE01: its file ID ..\\OUT\\IMAGE01" + dicomdir,
                                        "I2: its file ID /tmp1\\P1\\S1\\I2" + dicomdir,
                                        "I1: its file ID LINKS\\P1\\S1\\I1" + dicomdir}));
    EXPECT_EQ(XPathValue(answer, "count(//instance[file_location=''][file_problem])"), "3");
}

// Records whose links cannot be walked: the search fails, and its answer names the DICOMDIR and
// the reason, which the study list shows instead of an empty list.
TEST_F(BadInputTest, DamagedRecordLinksFailTheSearchWithTheFileAndTheReason)
{
    const std::pair<const char*, const char*> cases[] = {
        {"cycle", "its records form a cycle"},
        {"nowhere", "a record's offset leads to no record"},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        CWLVtqDcmDir component;
        ASSERT_TRUE(ConnectTo(component, Folder(name)));
        IXMLDOMDocumentPtr response = IXMLDOMDocumentPtr::Create();
        EXPECT_EQ(component.ProcessRequest(Parse(kPatientSearch), response), E_FAIL);
        EXPECT_EQ(AnswerStatusOf(response), "FAIL");
        EXPECT_EQ(XPathValue(response, "string(/worklist/response/reason)"), Folder(name) + "/DICOMDIR: " + reason);
        EXPECT_EQ(XPathValue(response, "count(//patient)"), "0");
    }
}

TEST_F(BadInputTest, ReferencedFilesOutsideTheMediumAreNeverOpened)
{
    const std::string escape = Folder("escape");
    CWLVtqDcmDir component;
    ASSERT_TRUE(ConnectTo(component, escape));
    CDcmDir dir;
    CDcmApp& app = *static_cast<CDcmApp*>(GetWLGlobalObject(1000));
    ASSERT_EQ(dir.Open(CString((escape + "/DICOMDIR").c_str())), DCM_SUCCESS);
    ASSERT_EQ(dir.ReadFile(app), DCM_SUCCESS);
    // Walk to the first CT series: the records whose ids were damaged.
    CDcmDirRecord patient, study, series, image;
    char* type = nullptr;
    int last = 0;
    ASSERT_EQ(dir.GetRootRecord(&patient, &type, &last), DCM_SUCCESS);
    ASSERT_EQ(dir.GetSubRecord(&patient, &study, &type, &last), DCM_SUCCESS);
    ASSERT_EQ(dir.GetSubRecord(&study, &series, &type, &last), DCM_SUCCESS);
    ASSERT_EQ(dir.GetNextRecord(&series, &series, &type, &last), DCM_SUCCESS);
    ASSERT_EQ(dir.GetSubRecord(&series, &image, &type, &last), DCM_SUCCESS);
    CWLVtqDirManager& manager = *component.GetDirManager();
    for (int i = 0; i < 3; ++i) {
        // The files they name exist (a copy of an image) but lie outside.
        EXPECT_EQ(Utf8(manager.ReadValueFromReferencedFile(image, 0x00080018)), "") << i;
        EXPECT_EQ(Utf8(manager.FileLocation(image)), "") << i;
        if (i < 2) {
            ASSERT_EQ(dir.GetNextRecord(&image, &image, &type, &last), DCM_SUCCESS);
        }
    }
    ASSERT_TRUE(std::filesystem::exists(Folder("OUT") + "/IMAGE01"));
    // The records of the next series are sound: their files are read.
    ASSERT_EQ(dir.GetNextRecord(&series, &series, &type, &last), DCM_SUCCESS);
    ASSERT_EQ(dir.GetSubRecord(&series, &image, &type, &last), DCM_SUCCESS);
    EXPECT_EQ(Utf8(manager.ReadValueFromReferencedFile(image, 0x00080018)), "1.2.826.0.1.3680043.9.7001.3.1.2.1");
}

TEST_F(BadInputTest, MissingReferencedFileKeepsItsLocation)
{
    const std::string missing = Folder("missing");
    IXMLDOMDocumentPtr answer = Ask(missing, kPatientSearch);
    EXPECT_EQ(AnswerStatusOf(answer), "SUCCESS");
    EXPECT_EQ(XPathValue(answer, "count(//instance)"), "9");
    EXPECT_EQ(XPathValue(answer, "string(//series[series_no='2']/instance[2]/file_location)"),
              missing + "/DICOM/P1/S2/I2");
}

TEST_F(BadInputTest, EachLinkAmongAFoldersFilesIsResolved)
{
    const std::string linked = Folder("linked");
    IXMLDOMDocumentPtr answer = Ask(linked, kPatientSearch);
    EXPECT_EQ(AnswerStatusOf(answer), "SUCCESS");
    const std::string series = "//series[series_no='2']/instance";
    EXPECT_EQ(XPathValue(answer, "string(" + series + "[1]/file_location)"), linked + "/DICOM/P1/S2/I1");
    EXPECT_EQ(XPathValue(answer, "string(" + series + "[2]/file_location)"), "");
    EXPECT_EQ(XPathValue(answer, "string(" + series + "[3]/file_location)"), linked + "/DICOM/P1/S2/I3");
    EXPECT_EQ(XPathValue(answer, "string(//series[series_no='1']/instance[2]/file_location)"),
              linked + "/DICOM/P1/S1/I2");
    // The same files asked again in one answer: the folder's answer does not hide the link.
    IXMLDOMDocumentPtr again = Ask(linked, kPatientSearch);
    EXPECT_EQ(XPathValue(again, "count(//instance[file_location=''])"), "1");
}

TEST_F(BadInputTest, UnreadableDicomdirsFail)
{
    for (const char* name : {"truncated", "empty", "no-such-folder"}) {
        CWLVtqDcmDir component;
        EXPECT_FALSE(ConnectTo(component, Folder(name))) << name;
        for (const char* request : {kPatientSearch,
                                    "<worklist><request object='VIEWER'><patient><patient_id>PAT002</patient_id>"
                                    "</patient></request></worklist>",
                                    "<worklist><request object='VIEWER' action='FILE_INFO'/></worklist>"}) {
            IXMLDOMDocumentPtr response = IXMLDOMDocumentPtr::Create();
            EXPECT_EQ(component.ProcessRequest(Parse(request), response), E_FAIL) << name;
            EXPECT_EQ(AnswerStatusOf(response), "FAIL") << name;
            // The study list's search answers why, naming the DICOMDIR; the viewer's lists nothing.
            const bool search = request == kPatientSearch;
            EXPECT_EQ(XPathValue(response, "count(/worklist/response/*)"), search ? "1" : "0") << name;
            if (search) {
                const std::string reason = XPathValue(response, "string(/worklist/response/reason)");
                EXPECT_EQ(reason.rfind(Folder(name) + "/DICOMDIR: ", 0), 0u) << name << ": " << reason;
            }
        }
    }
}

TEST_F(BadInputTest, RequestsWithoutTheirElementsRaiseAndWriteNoStatus)
{
    CWLVtqDcmDir component;
    ASSERT_TRUE(ConnectTo(component, Folder("medium")));
    for (const char* request :
         {"<worklist><query object='PATIENT'/></worklist>",
          "<worklist><request object='VIEWER'><patient><name>x</name></patient></request></worklist>",
          "<worklist><request object='VIEWER' action='FILE_INFO'><patient/></request></worklist>",
          "<worklist><request object='VIEWER'><patient><patient_id>pat001</patient_id><study/></patient>"
          "</request></worklist>"}) {
        IXMLDOMDocumentPtr response = IXMLDOMDocumentPtr::Create();
        EXPECT_THROW(component.ProcessRequest(Parse(request), response), _com_error) << request;
        EXPECT_FALSE(response->selectSingleNode(L"//@status")) << request;
    }
    // A response document that already has its document element cannot take the answer.
    IXMLDOMDocumentPtr used = Parse("<answer/>");
    EXPECT_THROW(component.ProcessRequest(Parse(kPatientSearch), used), _com_error);
    // The component answers again after the errors.
    EXPECT_EQ(XPathValue(Ask(Folder("medium"), kPatientSearch), "count(//patient)"), "2");
}
