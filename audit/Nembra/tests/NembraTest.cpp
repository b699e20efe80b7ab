// The audit-message objects: their elements, coded values, object protocol and files.
#include "Nembra/AuditInterfaces.h"

#include "base/ComPtr.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using testkit::Quote;
using testkit::RunTool;

namespace {

using namespace DCMAUDITLOGGERLib; // the test reads like the callers' code

// A cast literal has no BSTR length prefix, so this fits only calls that read up to the
// terminating null, and the result must not be freed.
BSTR B(const wchar_t* text) { return const_cast<BSTR>(text); }

// Keeps the low byte of each character, which is exact for ASCII only; the texts compared with it
// are ASCII.
std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// Attach takes over the reference that NembraCreateInstance returned. An extra reference here
// would keep the object alive and upset the DllCanUnloadNow check further down.
template <class T>
CComPtr<T> Make(const CLSID& clsid, const IID& iid)
{
    T* made = nullptr;
    EXPECT_EQ(NembraCreateInstance(clsid, iid, reinterpret_cast<void**>(&made)), S_OK);
    CComPtr<T> out;
    out.Attach(made);
    return out;
}

CComPtr<IAuditMessage> NewMessage() { return Make<IAuditMessage>(CLSID_AuditMessage, IID_IAuditMessage); }

// Shows the whole document, so a part is seen here only after Append, while FieldOf shows an
// element that may still stand alone.
std::string Xml(IAuditMessage* message)
{
    IXMLDOMDocumentPtr document;
    EXPECT_EQ(message->GetAuditMessageXML(&document), S_OK);
    return Narrow(document.Getxml());
}

std::string FieldXml(IXMLDOMNodePtr field) { return Narrow(field.Getxml()); }

// An object without an element gives an empty string, so the searches on it fail instead of
// crashing.
template <class T>
std::string FieldOf(const CComPtr<T>& object)
{
    IXMLDOMNodePtr field;
    EXPECT_EQ(object->GetAuditField(&field), S_OK);
    return field ? FieldXml(field) : std::string();
}

// Empties the folder first, so files left by an earlier run cannot be counted. Two uses in one run
// need different names.
fs::path Scratch(const std::string& name)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Builds one message from its parts up to the finished document. The searched texts span
// neighbouring attributes, so they check the order as well as the values.
TEST(NembraElements, AttributesAndChildrenInTheOrderTheyAreWritten)
{
    CComPtr<IAuditMessage> message = NewMessage();
    CComPtr<IAuditEvent> event;
    ASSERT_EQ(message->CreateAuditEvent(OUTCOME_MINOR_FAILURE, &event), S_OK);
    EXPECT_EQ(event->SetEventActionCode(ACTION_DELETE), S_OK);
    EXPECT_EQ(event->AddEventID(EVENTID_APPLICATION_ACTIVITY), S_OK);
    EXPECT_EQ(event->AddEventID(EVENTID_PATIENT_CARE_RESOURCE_ASSIGNMENT), S_OK);
    const std::string e = FieldOf(event);
    EXPECT_NE(e.find("EventOutcomeIndicator=\"4\" EventActionCode=\"D\""), std::string::npos) << e;
    // Two calls give two EventID children in call order. A missing first text fails as well,
    // because npos is the largest position.
    EXPECT_LT(e.find("code=\"110100\" codeSystemName=\"DCM\" displayName=\"Application Activity\""),
              e.find("code=\"IHE0003\" codeSystemName=\"IHE\" displayName=\"Patient Care Resource Assignment\""))
        << e;
    // 9 is no known action: the attribute stays, but an empty value replaces the "D".
    event->SetEventActionCode(static_cast<auditEventActionCode>(9));
    EXPECT_NE(FieldOf(event).find("EventActionCode=\"\""), std::string::npos);

    CComPtr<IActiveParticipant> participant;
    ASSERT_EQ(message->CreateActiveParticipant(B(L"ME"), &participant), S_OK);
    participant->SetUserName(B(L"first"));
    participant->SetAlternativeUserID(B(L"alt"));
    // The second name replaces the first in place, so UserName still stands before
    // AlternativeUserID in the text below.
    participant->SetUserName(B(L"second"));
    // Type code 4 is not written at all though the point's ID is, unlike the unknown action above,
    // which leaves an empty attribute.
    participant->SetNetworkPoint(B(L"host1"), static_cast<networkAccessPointTypeCode>(4));
    std::string p = FieldOf(participant);
    EXPECT_NE(p.find("UserID=\"ME\" UserName=\"second\" AlternativeUserID=\"alt\" NetworkAccessPointID=\"host1\""),
              std::string::npos)
        << p;
    EXPECT_EQ(p.find("NetworkAccessPointTypeCode"), std::string::npos);
    // 0 reads as false and a non-zero flag as true, 7 as well as 1.
    for (unsigned flag : {0u, 1u, 7u}) {
        participant->SetUserIsRequestor(flag);
        EXPECT_NE(FieldOf(participant).find(flag ? "UserIsRequestor=\"true\"" : "UserIsRequestor=\"false\""),
                  std::string::npos);
    }

    CComPtr<IAuditSource> source;
    ASSERT_EQ(message->CreateAuditSource(B(L"SRC"), &source), S_OK);
    // The child is added before the site ID, yet the site ID still lands in the start tag, where
    // XML keeps attributes.
    source->AddAuditSourceTypeCode(static_cast<auditSourceTypeCode>(4));
    source->SetAuditEnterpriseSiteID(B(L"SITE"));
    EXPECT_NE(FieldOf(source).find("AuditSourceID=\"SRC\" AuditEnterpriseSiteID=\"SITE\"><AuditSourceTypeCode code=\"4\"/>"),
              std::string::npos)
        << FieldOf(source);

    CComPtr<IParticipantObject> object;
    ASSERT_EQ(message->CreateParticipantObject(B(L"1.2.3"), &object), S_OK);
    CComPtr<IParticipantObjectDescription> description;
    ASSERT_EQ(object->CreateParticipantObjectDescription(&description), S_OK);
    CComPtr<ISOPClass> sopClass;
    ASSERT_EQ(description->CreateSOPClass(0, &sopClass), S_OK);
    EXPECT_EQ(object->Append(static_cast<IDispatch*>(sopClass.p())), S_FALSE); // only descriptions
    // Neither the refused Append nor CreateSOPClass has put the SOP class under the object.
    EXPECT_EQ(FieldOf(object).find("SOPClass"), std::string::npos);
    sopClass->AddInstance(B(L"9.8"));
    // The SOP class goes into the description and the description into the object; without both
    // calls the nested text searched below would be absent.
    EXPECT_EQ(description->Append(static_cast<IDispatch*>(sopClass.p())), S_OK);
    EXPECT_EQ(object->Append(static_cast<IDispatch*>(description.p())), S_OK);
    EXPECT_NE(FieldOf(object).find("<SOPClass NumberOfInstances=\"0\"><Instance UID=\"9.8\"/></SOPClass>"),
              std::string::npos)
        << FieldOf(object);

    // A description, an SOP class or a syslog object is no part of the message's root.
    CComPtr<ISyslogObject> syslog = Make<ISyslogObject>(CLSID_SyslogObject, IID_ISyslogObject);
    EXPECT_EQ(message->Append(static_cast<IDispatch*>(syslog.p())), S_FALSE);
    EXPECT_EQ(message->Append(static_cast<IDispatch*>(sopClass.p())), S_FALSE);
    EXPECT_EQ(message->Append(static_cast<IDispatch*>(event.p())), S_OK);
    EXPECT_EQ(message->Append(static_cast<IDispatch*>(participant.p())), S_OK);
    EXPECT_EQ(message->Append(static_cast<IDispatch*>(source.p())), S_OK);
    // The two names come out as the numbers 6 and 16, and the block follows the parts appended
    // before it.
    EXPECT_EQ(message->AddSyslogInfo(AUDLOG_INFO, AUDLOG_LOCAL0, B(L"loghost"), 514), S_OK);
    const std::string all = Xml(message);
    EXPECT_LT(all.find("<EventIdentification"), all.find("<ActiveParticipant"));
    EXPECT_LT(all.find("<AuditSourceIdentification"), all.find("<SyslogInfo Severity=\"6\" Facility=\"16\""));
    EXPECT_NE(all.find("Hostname=\"loghost\" Port=\"514\"/>"), std::string::npos) << all;
    // Asked twice, one root.
    const std::string again = Xml(message);
    EXPECT_EQ(again, all);
}

// Each row makes a fresh element under one shared message, sends its number through the Add method
// that its kind selects, and looks for the attributes in the result.
TEST(NembraElements, CodedValuesAsTheAuditSchemaHasThem)
{
    struct Case {
        const char* kind;
        long value;
        const char* expected;
    };
    // Numbers without a known name still produce an element: the number as code, DCM as system and
    // an empty display name, even for -5. For 10000003 the code is not the number but IHE0003.
    // Among the object rows 2 and 12 belong to RFC-3881, while the unlisted 7 falls to DCM.
    const Case cases[] = {
        {"event", 110100, "code=\"110100\" codeSystemName=\"DCM\" displayName=\"Application Activity\""},
        {"event", 10000003, "code=\"IHE0003\" codeSystemName=\"IHE\" displayName=\"Patient Care Resource Assignment\""},
        {"event", 110120, "code=\"110120\" codeSystemName=\"DCM\" displayName=\"\""},
        {"event", 110121, "code=\"110121\" codeSystemName=\"DCM\" displayName=\"\""},
        {"event", -5, "code=\"-5\" codeSystemName=\"DCM\" displayName=\"\""},
        {"type", 110136, "code=\"110136\" codeSystemName=\"DCM\" displayName=\"Security Roles Changed\""},
        {"role", 110160, "code=\"110160\" codeSystemName=\"DCM\" displayName=\"\""},
        {"role", 110153, "code=\"110153\" codeSystemName=\"DCM\" displayName=\"Source\""},
        {"object", 2, "code=\"2\" codeSystemName=\"RFC-3881\" displayName=\"Patient Number\""},
        {"object", 12, "code=\"12\" codeSystemName=\"RFC-3881\" displayName=\"URI\""},
        {"object", 110181, "code=\"110181\" codeSystemName=\"DCM\" displayName=\"SOP Class UID\""},
        {"object", 7, "code=\"7\" codeSystemName=\"DCM\" displayName=\"\""},
    };
    CComPtr<IAuditMessage> message = NewMessage();
    for (const Case& c : cases) {
        // Names the row in a failure message, since the rows share one expectation.
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.value));
        std::string xml;
        // Events and event types both need an audit event and differ only in the method called. A
        // kind other than event, type or role is handled as an object.
        if (std::string(c.kind) == "event" || std::string(c.kind) == "type") {
            CComPtr<IAuditEvent> event;
            message->CreateAuditEvent(OUTCOME_SUCCESS, &event);
            if (std::string(c.kind) == "event")
                event->AddEventID(static_cast<auditEventID>(c.value));
            else
                event->AddEventTypeCode(static_cast<auditEventTypeCode>(c.value));
            xml = FieldOf(event);
        } else if (std::string(c.kind) == "role") {
            CComPtr<IActiveParticipant> participant;
            message->CreateActiveParticipant(B(L"u"), &participant);
            participant->AddRoleIDCode(static_cast<auditActiveParticipantRoleIDCode>(c.value));
            xml = FieldOf(participant);
        } else {
            CComPtr<IParticipantObject> object;
            message->CreateParticipantObject(B(L"o"), &object);
            object->AddParticipantObjectIDTypeCode(static_cast<participantObjectIDTypeCode>(c.value));
            xml = FieldOf(object);
        }
        EXPECT_NE(xml.find(c.expected), std::string::npos) << xml;
    }
}

// "café" is four characters but five UTF-8 bytes, 63 61 66 C3 A9: the first three give Y2Fm and
// the last two w6k=. A single-byte encoding of the accent would end in 6Q== instead. The detail's
// type attribute stays plain text.
TEST(NembraElements, TypedBase64ValuesHoldTheTextsUtf8Bytes)
{
    CComPtr<IAuditMessage> message = NewMessage();
    CComPtr<IParticipantObject> object;
    message->CreateParticipantObject(B(L"o"), &object);
    object->AddParticipantObjectDetail(B(L"Alert Description"), B(L"caf\u00e9"));
    object->AddParticipantObjectQuery(B(L"(0010,0010)=A*"));
    const std::string xml = FieldOf(object);
    EXPECT_NE(xml.find("type=\"Alert Description\" value=\"Y2Fmw6k=\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<ParticipantObjectQuery>KDAwMTAsMDAxMCk9QSo=</ParticipantObjectQuery>"), std::string::npos) << xml;
}

// Uses an event on which Create was never called, so that it has no element, to follow an error
// from the failing call to the places where a caller can read it.
TEST(NembraObjects, FailuresCarryTheXmlErrorAndObjectsCountTheirReferences)
{
    CComPtr<IAuditEvent> event = Make<IAuditEvent>(CLSID_AuditEvent, IID_IAuditEvent);
    IXMLDOMNodePtr field;
    // Having no element is not an error here: the call succeeds and the field stays null.
    EXPECT_EQ(event->GetAuditField(&field), S_OK);
    EXPECT_FALSE(field);
    // Empties the stored error, so that the one read below can only come from AddEventID.
    TakeComErrorInfo(nullptr, nullptr);
    // There is no element to add to. The caller gets the general E_FAIL, and the cause, 80004003,
    // is kept in the error text.
    EXPECT_EQ(event->AddEventID(EVENTID_QUERY), E_FAIL);
    GUID source = GUID_NULL;
    CString description;
    ASSERT_TRUE(TakeComErrorInfo(&source, &description));
    EXPECT_EQ(source, CLSID_AuditEvent);
    EXPECT_EQ(Narrow(description), "xml_error(code:80004003, desc:Invalid pointer)\n");
    // The text is also kept apart from the COM error info, which has already been taken at this
    // point.
    EXPECT_EQ(Narrow(NembraLastXmlError()), Narrow(description));

    ISupportErrorInfo* support = nullptr;
    ASSERT_EQ(event->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IAuditEvent), S_OK);
    // Error info is promised for the object's own interface only, so another audit interface gets
    // S_FALSE.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ISOPClass), S_FALSE);
    // QueryInterface added a reference; without this Release the event would outlive the line that
    // lets it go, and the last unload check would fail.
    support->Release();
    void* none = nullptr;
    EXPECT_EQ(event->QueryInterface(IID_IAuditMessage, &none), E_NOINTERFACE);
    // A living object keeps the module loaded, and its last Release changes the answer. This
    // counts on no other audit object being alive, so tests have to release what they make.
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    event.Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);

    CComPtr<IAuditMessage> message = NewMessage();
    // The lookup ignores case: "SAVE" finds Save, whose ID is 7.
    LPOLESTR name = const_cast<LPOLESTR>(L"SAVE");
    DISPID id = 0;
    EXPECT_EQ(message->GetIDsOfNames(IID_IAuditMessage, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 7);
    void* factory = nullptr;
    EXPECT_EQ(DllGetClassObject(GUID_NULL, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(DllRegisterServer(), S_OK);
}

TEST(NembraFiles, SavedMessagesAreNewFilesNamedByTimeAndNumber)
{
    // Scratch makes only "saved", so Save has to create both "a" and "b" itself.
    const fs::path folder = Scratch("saved") / "a" / "b";
    CComPtr<IAuditMessage> message = NewMessage();
    ASSERT_EQ(message->Save(B(CString(folder.wstring().c_str()).GetString()), 7), S_OK);
    ASSERT_EQ(message->Save(B(CString(folder.wstring().c_str()).GetString()), 7), S_OK);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 2u); // the second save took the next number instead of overwriting
    for (const std::string& name : names) {
        // Fourteen digits of time, an underscore, one digit and ".xml" make 20 characters.
        // Starting from 7, the next number is 8, still one digit, so both names have this length.
        EXPECT_EQ(name.size(), std::string("20120529043248_7.xml").size()) << name;
        std::string verdict;
        // An outside parser confirms that the file is well-formed; the test needs xmllint on the
        // machine, and its output is shown on failure.
        EXPECT_EQ(RunTool("xmllint --noout " + Quote(folder / name), &verdict), 0) << verdict;
        std::ifstream in(folder / name);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Searching backwards from position 0 matches only at the very start, so not even a byte
        // order mark may precede the declaration.
        EXPECT_EQ(text.rfind("<?xml version='1.0' encoding='utf-8'?>", 0), 0u) << text;
        EXPECT_NE(text.find("<AuditMessage xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                            "xsi:noNamespaceSchemaLocation=\"http://localhost/xml/schema/7f0d86bd/healthcare-security-audit.xsd\"/>"),
                  std::string::npos)
            << text;
    }

    // A folder that cannot be made: E_FAIL with the error, and no file.
    const fs::path blocker = Scratch("blocked") / "file";
    // A plain file stands where a folder would be needed, so "sub" cannot be created below it.
    std::ofstream(blocker) << "x";
    TakeComErrorInfo(nullptr, nullptr);
    EXPECT_EQ(message->Save(B(CString((blocker / "sub").wstring().c_str()).GetString()), 0), E_FAIL);
    CString description;
    EXPECT_TRUE(TakeComErrorInfo(nullptr, &description));
    EXPECT_EQ(description.Find(L"xml_error(code:"), 0);
}

} // namespace
