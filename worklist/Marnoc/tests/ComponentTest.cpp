// The data-object manager and the DICOMDIR component: which component ids connect, the
// statuses of connection and disconnection, and the status written into every answer.
#include "MediumFixture.h"

#include "Marnoc/WLVtqDcmDir.h"
#include "Marnoc/WLVtqDirManager.h"
#include "Marnoc/WLVtqManager.h"

using namespace marnoctest;

namespace {

// A component element as the study list writes it into its connection document.
IXMLDOMDocumentPtr ComponentDocument(const std::string& id, const std::string& folder, bool withWorklist = true)
{
    // The id and the folder go into the text unescaped, so neither may contain characters such as
    // & or <.
    std::string text = "<category><component><id>" + id + "</id>";
    if (withWorklist)
        text += "<worklist><request object='CONNECTION' action='CONNECTION'><name>DICOM DIR(" + folder +
                ")</name><drive>" + folder + "</drive><desc/></request></worklist>";
    return Parse(text + "</component></category>");
}

IXMLDOMNodePtr Component(const IXMLDOMDocumentPtr& document)
{
    // The path takes the first component element at any depth, and gives a null node if there is
    // none.
    return document->selectSingleNode(L"//component");
}

std::string ComponentStatusOf(const IXMLDOMDocumentPtr& response)
{
    // The text "(none)" keeps a missing response element apart from a status the component wrote,
    // which makes a failed comparison easier to read.
    IXMLDOMElementPtr answer = response->selectSingleNode(L"worklist/response");
    return answer ? Utf8(answer->getAttribute(L"status")) : std::string("(none)");
}

} // namespace

class ComponentTest : public MediumTest {};

TEST_F(ComponentTest, DicomdirSourceConnectsAndDisconnects)
{
    const std::string medium = Folder("medium");
    IXMLDOMDocumentPtr document = ComponentDocument("VtqDcmDirectoryAL.VtqDcmDirectory.1", medium);
    // The text is taken before the manager is built, so the comparison after Connect covers both
    // the constructor and the connection.
    const CString before = document->Getxml();
    CWLVtqManager manager(Component(document));
    EXPECT_EQ(manager.GetKind(), CWLVtqManager::KindDicomDir);
    ASSERT_NE(manager.GetComponentObject(), nullptr);
    EXPECT_EQ(Utf8(manager.GetName()), "DICOM DIR(" + medium + ")");
    EXPECT_FALSE(manager.IsConnected());
    // Connect and Disconnect answer 1 when they succeed and 0 when they do not, unlike RunRequest
    // of the catalogue, where 0 is success.
    EXPECT_EQ(manager.Connect(L"reader"), 1);
    EXPECT_TRUE(manager.IsConnected());
    EXPECT_EQ(Utf8(manager.GetComponentObject()->GetDirManager()->GetDrive()), medium);
    // The request copy took the user id; the component document itself is unchanged.
    EXPECT_EQ(document->Getxml(), before);

    EXPECT_EQ(manager.Disconnect(), 1);
    EXPECT_FALSE(manager.IsConnected());
    // A disconnection keeps the drive: the next search reads the same DICOMDIR.
    EXPECT_EQ(Utf8(manager.GetComponentObject()->GetDirManager()->GetDrive()), medium);
    IXMLDOMDocumentPtr response = IXMLDOMDocumentPtr::Create();
    // The request goes straight to the component and past the manager, so it is answered although
    // IsConnected is false.
    manager.GetComponentObject()->ProcessRequest(
        Parse("<worklist><request object='PATIENT'><patient_id/></request></worklist>"), response);
    EXPECT_EQ(XPathValue(response, "count(//patient)"), "2");
}

TEST_F(ComponentTest, OtherSourcesNeverConnect)
{
    // The second id differs from the connecting one only in its letter case, which shows that ids
    // are compared case-sensitively.
    for (const char* id : {"VtqDcmQueryAL.VtqDcmQuery.1", "vtqdcmdirectoryal.vtqdcmdirectory.1", "Other.Source.1"}) {
        IXMLDOMDocumentPtr document = ComponentDocument(id, Folder("medium"));
        CWLVtqManager manager(Component(document));
        EXPECT_EQ(manager.GetComponentObject(), nullptr) << id;
        // The query id is recognised as a kind of its own but still gets no component object, so
        // it fails to connect just like the unknown ids.
        EXPECT_EQ(manager.GetKind(), std::string(id) == "VtqDcmQueryAL.VtqDcmQuery.1" ? CWLVtqManager::KindQuery
                                                                                        : CWLVtqManager::KindNone);
        EXPECT_EQ(manager.Connect(CString()), 0) << id;
        EXPECT_FALSE(manager.IsConnected());
        EXPECT_EQ(manager.Disconnect(), 0) << id;
    }
    // A component element without worklist, and none at all.
    IXMLDOMDocumentPtr bare = ComponentDocument("VtqDcmDirectoryAL.VtqDcmDirectory.1", Folder("medium"), false);
    // The id is the one that connects, so the 0 below comes from the absent worklist alone.
    CWLVtqManager withoutWorklist(Component(bare));
    EXPECT_EQ(withoutWorklist.Connect(CString()), 0);
    // The braces are needed: with parentheses this line would declare a function that takes a
    // function returning IXMLDOMNodePtr, and no manager would be built.
    CWLVtqManager withoutElement{IXMLDOMNodePtr()};
    EXPECT_EQ(withoutElement.GetKind(), CWLVtqManager::KindNone);
    EXPECT_EQ(withoutElement.Connect(CString()), 0);
}

TEST_F(ComponentTest, ConnectionStatusesOfTheComponent)
{
    CWLVtqDcmDir component;
    IXMLDOMDocumentPtr response = IXMLDOMDocumentPtr::Create();
    const std::string empty = Folder("empty");
    // A failed connection is reported twice, as E_FAIL to the caller and as the status FAIL in the
    // response document.
    EXPECT_EQ(component.HandleConnectionRequest(
                  Parse("<worklist><request object='CONNECTION' action='CONNECTION'><drive>" + empty +
                        "</drive></request></worklist>"),
                  response),
              E_FAIL);
    EXPECT_EQ(ComponentStatusOf(response), "FAIL");
    EXPECT_EQ(XPathValue(response, "string(/worklist/response/@component)"), "DICOMDIR");

    // The word connection in lower case does not reach the directory manager: the last
    // status is written again.
    EXPECT_TRUE(ConnectTo(component, Folder("medium")));
    // A fresh response document makes sure that the SUCCESS read below was written by this request
    // and was not left by an earlier one.
    response = IXMLDOMDocumentPtr::Create();
    EXPECT_EQ(component.HandleConnectionRequest(
                  Parse("<worklist><request object='connection'><drive>" + empty + "</drive></request></worklist>"),
                  response),
              S_OK);
    EXPECT_EQ(ComponentStatusOf(response), "SUCCESS");
    // Had the request reached the directory manager, the drive would now be the empty folder.
    EXPECT_EQ(Utf8(component.GetDirManager()->GetDrive()), Folder("medium"));

    // A connection without drive looks for /DICOMDIR.
    response = IXMLDOMDocumentPtr::Create();
    component.HandleConnectionRequest(Parse("<worklist><request object='CONNECTION'/></worklist>"), response);
    // The separator is added even to an empty drive, so the result is an absolute path: "" gives
    // "/DICOMDIR".
    EXPECT_EQ(Utf8(component.GetDirManager()->DicomdirPath()), "/DICOMDIR");
}

TEST_F(ComponentTest, DicomdirPathFollowsTheDriveText)
{
    CWLVtqDcmDir component;
    CWLVtqDirManager& manager = *component.GetDirManager();
    struct PathCase {
        const char* drive;
        const char* path;
    };
    // A separator is added only where the drive does not already end in one, so "/media/cd" and
    // "/media/cd/" give the same path. A relative drive such as "cd" stays relative.
    for (const PathCase& item : {PathCase{"/media/cd", "/media/cd/DICOMDIR"}, PathCase{"/media/cd/", "/media/cd/DICOMDIR"},
                                 PathCase{"cd", "cd/DICOMDIR"}}) {
        IXMLDOMDocumentPtr response = IXMLDOMDocumentPtr::Create();
        // Only the resulting path is checked. The drives need not exist, because the path follows
        // the drive text whether or not the connection succeeds.
        component.HandleConnectionRequest(Parse(std::string("<worklist><request object='CONNECTION'><drive>") +
                                                item.drive + "</drive></request></worklist>"),
                                          response);
        EXPECT_EQ(Utf8(manager.DicomdirPath()), item.path) << item.drive;
    }
}

TEST_F(ComponentTest, WriteStatusReusesTheResponseElement)
{
    CWLVtqDcmDir component;
    IXMLDOMDocumentPtr document = Parse("<worklist><response status='x'><patient/></response></worklist>");
    // The 7 is written as FAIL. The old status "x" is replaced in place, the component attribute
    // is added after it, and the patient child stays; the object name does not appear in the
    // result.
    component.WriteStatus(document, L"PATIENT", 7);
    EXPECT_EQ(Utf8(document->Getxml()),
              "<worklist><response status=\"FAIL\" component=\"DICOMDIR\"><patient/></response></worklist>");
    // The batch status replaces the FAIL that the line above left in the same element.
    component.WriteBatchStatus(document);
    EXPECT_EQ(ComponentStatusOf(document), "SUCCESS");
}

TEST_F(ComponentTest, FetchAndEventCountsAreReadLikeTheRunTime)
{
    CWLVtqDcmDir component;
    // One manager serves all the cases, so each reading must also reset what the case before it
    // set. The last case has no event_count and follows one that gave 3, and it must report none.
    CWLVtqDirManager& manager = *component.GetDirManager();
    struct OptionCase {
        const char* options;
        int fetch;
        bool eventGiven;
        int event;
        bool newSearch;
    };
    // Numbers are read as atoi would: leading blanks and a sign are accepted and reading stops at
    // the first other character, so " -7x" gives -7. Too large a number stops at 2147483647, and a
    // missing fetch count gives 65000. The event count is capped by the fetch count: 10 with a
    // fetch count of 5 becomes 5, while 3 with 12 stays 3. An empty event_count counts as not
    // given. A missing new_search means true, and its letter case is ignored.
    const OptionCase cases[] = {
        {"", 65000, false, 0, true},
        {"<fetch_count>5</fetch_count><event_count>10</event_count>", 5, true, 5, true},
        {"<fetch_count> -7x</fetch_count><event_count></event_count><new_search>TrUe</new_search>", -7, false, 0, true},
        {"<fetch_count>+12</fetch_count><event_count>3</event_count><new_search>no</new_search>", 12, true, 3, false},
        {"<fetch_count>99999999999</fetch_count>", 2147483647, false, 0, true},
    };
    for (const OptionCase& item : cases) {
        IXMLDOMDocumentPtr request =
            Parse(std::string("<worklist><request object='PATIENT'>") + item.options + "</request></worklist>");
        // The options are read from the request element itself and not from the document around
        // it.
        EXPECT_EQ(manager.ReadFetchOptions(request->selectSingleNode(L"worklist//request")), 1);
        EXPECT_EQ(manager.GetFetchCount(), item.fetch) << item.options;
        EXPECT_EQ(manager.IsEventCountGiven(), item.eventGiven) << item.options;
        // When no event count is given, the 0 in the table is only a filler, so the value is not
        // compared.
        if (item.eventGiven) {
            EXPECT_EQ(manager.GetEventCount(), item.event) << item.options;
        }
        EXPECT_EQ(manager.IsNewSearch(), item.newSearch) << item.options;
    }
}
