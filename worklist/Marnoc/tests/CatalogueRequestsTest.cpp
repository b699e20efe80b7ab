// The catalogue requests the study list builds at start: documents named for the medium
// folder, one manager per folder, and the patient search that answers the medium's tree.
#include "MediumFixture.h"

#include "Marnoc/WLCatalogueRequests.h"
#include "Marnoc/WLVtqManager.h"

using namespace marnoctest;

class CatalogueRequestsTest : public MediumTest {};

TEST_F(CatalogueRequestsTest, DocumentsNameTheMediumFolder)
{
    // The same path is used for the constructor and for the expected texts, so the test does not
    // depend on where the scratch folder lies.
    const std::string medium = Folder("medium");
    CWLCatalogueRequests catalogue(CString(medium.c_str()));
    catalogue.BuildFolderRequest();
    // This is an ASSERT because the next check dereferences the root; a null root ends the test
    // here instead of crashing it.
    ASSERT_TRUE(catalogue.GetComponentRoot());
    EXPECT_EQ(Utf8(catalogue.GetComponentRoot()->Getxml()),
              "<component><folder type=\"SEARCH_FILTER\" property=\"SYSTEM\" name=\"DICOM DIR(" + medium +
                  ")\"><request step=\"0\" object=\"PATIENT\" action=\"SEARCH\"><condition type=\"AND\"/>"
                  "</request></folder></component>");

    // The folder path arrives twice in the connection document: wrapped as DICOM DIR(path) in the
    // name and bare in the drive, which is the text the component opens.
    IXMLDOMNodePtr connection = catalogue.BuildConnectionDocument(catalogue.GetComponentRoot());
    EXPECT_EQ(Utf8(connection->Getxml()),
              "<category><component><id>VtqDcmDirectoryAL.VtqDcmDirectory.1</id><worklist><request "
              "object=\"CONNECTION\" action=\"CONNECTION\"><name>DICOM DIR(" + medium + ")</name><drive>" + medium +
                  "</drive><desc/></request></worklist></component></category>");

    IXMLDOMDocumentPtr search = catalogue.BuildPatientSearch();
    ASSERT_TRUE(search);
    EXPECT_EQ(Utf8(search->GetdocumentElement()->Getxml()),
              "<worklist><request step=\"0\" object=\"PATIENT\" action=\"SEARCH\"><condition type=\"AND\"/><sort/>"
              "<order/><step/><patient_id/><patient_name/><patient_birth_dttm/><patient_sex/></request></worklist>");
    // The text of the document element carries no XML declaration, so the declaration is looked
    // for in the text of the whole document.
    EXPECT_NE(Utf8(search->Getxml()).find("<?xml version"), std::string::npos);
}

TEST_F(CatalogueRequestsTest, PatientSearchAnswersTheMedium)
{
    CWLCatalogueRequests catalogue(CString(Folder("medium").c_str()));
    catalogue.BuildFolderRequest();
    // The connection root has to be set before CreateManagers; its single component gives the
    // single manager counted below.
    catalogue.SetConnectionRoot(catalogue.BuildConnectionDocument(catalogue.GetComponentRoot()));
    catalogue.CreateManagers();
    ASSERT_EQ(catalogue.GetManagerCount(), 1);
    IXMLDOMDocumentPtr response = IXMLDOMDocumentPtr::Create();
    // Nothing has called Connect before this line: RunRequest makes the connection itself, which
    // the IsConnected check below confirms. Success is 0, and failure is -1.
    EXPECT_EQ(catalogue.RunRequest(catalogue.BuildPatientSearch(), response), 0);
    EXPECT_EQ(catalogue.GetCurrentManager(), 0);
    EXPECT_TRUE(catalogue.GetManager(0)->IsConnected());
    EXPECT_EQ(XPathValue(response, "count(/worklist/response/patient)"), "2");
    // The predicate leaves out instances with an empty file_location, so an instance listed
    // without its file would bring the count below 9.
    EXPECT_EQ(XPathValue(response, "count(//instance[file_location!=''])"), "9");

    // A second run keeps the connection.
    IXMLDOMDocumentPtr again = IXMLDOMDocumentPtr::Create();
    EXPECT_EQ(catalogue.RunRequest(catalogue.BuildPatientSearch(), again), 0);
    EXPECT_EQ(XPathValue(again, "count(/worklist/response/patient)"), "2");
    catalogue.FreeManagers();
    EXPECT_EQ(catalogue.GetManagerCount(), 0);
}

TEST_F(CatalogueRequestsTest, NoManagerOrNoMediumGivesMinusOne)
{
    // Without a connection root there is no manager to ask, and RunRequest must answer -1 even
    // with null documents.
    CWLCatalogueRequests none(CString(Folder("medium").c_str()));
    none.CreateManagers();
    EXPECT_EQ(none.RunRequest(IXMLDOMDocumentPtr(), IXMLDOMDocumentPtr()), -1);

    CWLCatalogueRequests empty(CString(Folder("empty").c_str()));
    empty.BuildFolderRequest();
    empty.SetConnectionRoot(empty.BuildConnectionDocument(empty.GetComponentRoot()));
    empty.CreateManagers();
    // Here a manager does exist, but its folder cannot be connected, so -1 comes back for a
    // different reason than above.
    EXPECT_EQ(empty.RunRequest(empty.BuildPatientSearch(), IXMLDOMDocumentPtr()), -1);
    EXPECT_FALSE(empty.GetManager(0)->IsConnected());

    // A component request whose request lacks an attribute makes no patient search.
    CWLCatalogueRequests broken(CString(Folder("medium").c_str()));
    // BuildFolderRequest has not run on this object, and the search built without it is a null
    // document.
    EXPECT_FALSE(broken.BuildPatientSearch());
}
