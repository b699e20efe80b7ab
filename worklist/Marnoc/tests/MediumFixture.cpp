/*
 * Prepares a DICOM file set and a registered DICOM application once per test suite, and gives the
 * tests helpers to question a component about a folder of that set. Code under test reaches the
 * application through the global object function installed here, so the function is set after the
 * application exists and cleared before it is deleted. Answers are saved to one scratch file and
 * read back with xmllint, which checks them independently of the XML classes that wrote them.
 */
#include "MediumFixture.h"

#include "Marnoc/WLGlobalObject.h"
#include "Marnoc/WLVtqDcmDir.h"

#include "Ambrel/DcmApp.h"
#include "base/CodePage.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <filesystem>
#include <fstream>
#include <regex>

namespace marnoctest {

namespace {

// Owned by the suite: created in SetUpTestSuite, deleted in TearDownTestSuite and null outside
// that time.
CDcmApp* g_app = nullptr;

void* TestGlobalObject(UINT id)
{
    return id == 1000 ? g_app : nullptr;
}

std::string SetFolder()
{
    return std::string(PELIDOR_TEST_TMP) + "/set";
}

} // namespace

std::string Utf8(const CString& text)
{
    return base::ToNarrow(text.str(), CP_UTF8);
}

std::string ScratchPath(const std::string& name)
{
    return std::string(PELIDOR_TEST_TMP) + "/" + name;
}

IXMLDOMDocumentPtr Parse(const std::string& text)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    // An EXPECT is used because gtest's ASSERT macros only work in functions returning void. A
    // text that does not parse is reported, and the document is still returned.
    EXPECT_TRUE(document->loadXML(CString(base::ToWide(text, CP_UTF8))) != VARIANT_FALSE) << text;
    return document;
}

void MediumTest::SetUpTestSuite()
{
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::string arguments =
        testkit::Quote(std::string(PELIDOR_TEST_DATA) + "/make_fileset.py") + " " + testkit::Quote(SetFolder());
    std::string output;
    // A failure here ends the set-up, since the tests have no medium to read without the file set;
    // the script's output becomes the failure message.
    ASSERT_EQ(testkit::RunPython(arguments, &output), 0) << output;
    // The library is initialised before the application object is created, and left only after
    // that object is deleted.
    ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
    g_app = new CDcmApp();
    // Start-up registers the local title before the study list reads the medium.
    ASSERT_EQ(g_app->Register(L"MARNOCTEST"), DCM_SUCCESS);
    SetWLGlobalObjectFunction(TestGlobalObject);
}

void MediumTest::TearDownTestSuite()
{
    SetWLGlobalObjectFunction(nullptr);
    // The pointer is null if set-up stopped before the application was created.
    if (g_app != nullptr)
        g_app->Release();
    delete g_app;
    g_app = nullptr;
    CDcmApp::DcmExit();
}

void* MediumTest::DcmApp() { return g_app; }

std::string MediumTest::Folder(const std::string& name)
{
    return SetFolder() + "/" + name;
}

bool MediumTest::ConnectTo(CWLVtqDcmDir& component, const std::string& folder)
{
    IXMLDOMDocumentPtr request = Parse("<worklist><request object='CONNECTION' action='CONNECTION'><name>DICOM DIR(" +
                                       folder + ")</name><drive>" + folder +
                                       "</drive><desc/><user_id/></request></worklist>");
    IXMLDOMDocumentPtr response = IXMLDOMDocumentPtr::Create();
    component.HandleConnectionRequest(request, response);
    IXMLDOMElementPtr answer = response->selectSingleNode(L"worklist/response");
    return answer && answer->getAttribute(L"status") == L"SUCCESS";
}

IXMLDOMDocumentPtr MediumTest::Ask(const std::string& folder, const std::string& request)
{
    // A new component for each question means that no connection or search state carries over
    // between calls.
    CWLVtqDcmDir component;
    // The result is ignored on purpose: the request is sent even after a failed connection, so a
    // test can examine that answer too.
    ConnectTo(component, folder);
    IXMLDOMDocumentPtr response = IXMLDOMDocumentPtr::Create();
    component.ProcessRequest(Parse(request), response);
    return response;
}

std::vector<std::string> MediumTest::XPath(const IXMLDOMDocumentPtr& document, const std::string& xpath)
{
    const std::string path = ScratchPath("answer.xml");
    document->save(CString(base::ToWide(path, CP_UTF8)));
    std::string output;
    const int status = testkit::RunTool("xmllint --xpath " + testkit::Quote(xpath) + " " + testkit::Quote(path), &output);
    std::vector<std::string> texts;
    // xmllint also reports a failure when the path selects nothing, so "no match" comes back as an
    // empty list.
    if (status != 0)
        return texts;
    // Each selected element on a line of its own: <name>text</name> or <name/>.
    static const std::regex element(R"(<([A-Za-z_]+)(?: [^>]*)?(?:/>|>([^<]*)</\1>))");
    // The second group is the element's text. It is unmatched for <name/> and then gives an empty
    // string, so empty elements keep their place in the list. Elements that contain other elements
    // do not match as a whole.
    for (auto it = std::sregex_iterator(output.begin(), output.end(), element); it != std::sregex_iterator(); ++it)
        texts.push_back((*it)[2].str());
    return texts;
}

std::string MediumTest::XPathValue(const IXMLDOMDocumentPtr& document, const std::string& xpath)
{
    const std::string path = ScratchPath("answer.xml");
    document->save(CString(base::ToWide(path, CP_UTF8)));
    std::string output;
    testkit::RunTool("xmllint --xpath " + testkit::Quote(xpath) + " " + testkit::Quote(path), &output);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

} // namespace marnoctest
