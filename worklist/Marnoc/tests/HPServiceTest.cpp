// The medium's protocol store as the viewer's protocol service: which stored protocols a search
// lists with which fields, the vocabulary batch, and gets by key, single and in a batch. Answers
// are judged by xmllint.
#include "Marnoc/WLHPService.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "base/CodePage.h"
#include "testkit/TestKit.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hpservicetest {

std::filesystem::path Store()
{
    // The path is the same for each test, so whatever an earlier test stored is removed first;
    // otherwise its protocols would appear in this test's searches. For the same reason two of
    // these tests must not run at once on one scratch folder.
    const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / "hp-store";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void Keep(const std::filesystem::path& folder, const std::string& file, const std::string& fields)
{
    // The fields are inserted as markup, so the caller passes complete elements. The clob is the
    // same in each file and is stored as child elements, with a UID of -1 whatever the key is. The
    // stream is a temporary that closes at the end of the statement, so the file is complete
    // before the service reads it.
    std::ofstream(folder / file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?><hangprot>" << fields
                                 << "<hangprot_xml_clob><Hanging_Protocol UID=\"-1\"><Environment_Module_Attributes>"
                                    "<Screen_Layout>1</Screen_Layout></Environment_Module_Attributes></Hanging_Protocol>"
                                    "</hangprot_xml_clob></hangprot>";
}

// The service's answer to the request text, saved for xmllint; the result in status.
std::filesystem::path Answer(const CWLHPService& service, bool get, const wchar_t* request, int* status)
{
    // The record carries the request document in first and an empty document in second, which the
    // service fills with its answer.
    ModuleMessageRecord record;
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(TRUE);
    document->loadXML(request);
    record.first = document;
    record.second = CreateEmptyXMLDocument(TRUE);
    *status = get ? service.Get(&record) : service.Search(&record);
    // Each call overwrites the same file, so a test has to finish its queries on one answer before
    // it asks for the next.
    const std::filesystem::path file = std::filesystem::path(PELIDOR_TEST_TMP) / "hp-answer.xml";
    IXMLDOMDocumentPtr(record.second)->save(CString(file.wstring().c_str()));
    return file;
}

// Wrapping the expression in string() gives the text of the first match and makes a missing node
// an empty string. "<fail>" therefore means that xmllint itself failed, for instance on a file
// that is not well-formed. Counts pass through as text, so they are compared with "3" and not 3.
std::string XPath(const std::filesystem::path& file, const std::string& expression)
{
    std::string output;
    if (testkit::RunTool("xmllint --xpath " + testkit::Quote("string(" + expression + ")") + " " + testkit::Quote(file), &output) != 0)
        return "<fail>";
    // The tool ends its output with a newline, which would make each comparison with a plain text
    // fail.
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

class HPServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs before each test, so each one starts with exactly the files written below,
        // even after a test that writes or deletes.
        folder = Store();
        // This is the only stored protocol with a body part and with a filled level group.
        Keep(folder, "Chest(12).xml",
             "<user_type>SITE</user_type><hangprot_key>12</hangprot_key><grop_key>1</grop_key><modality_code>CT</modality_code>"
             "<bodyparts>CHEST</bodyparts><hangprot_name>Chest(12)</hangprot_name><update_dttm>T12</update_dttm>"
             "<monitor_count>1</monitor_count><priority>2</priority>");
        // The level group is present but empty, which a search must treat as no group at all. User
        // key 7 is also the user of the writing service in the last test.
        Keep(folder, "Mine(13).xml",
             "<user_type>SINGLE_USER</user_type><hangprot_key>13</hangprot_key><user_key>7</user_key><grop_key/>"
             "<modality_code>MR</modality_code><station_key>4</station_key><hangprot_name>Mine(13)</hangprot_name>"
             "<update_dttm>T13</update_dttm><monitor_count>2</monitor_count><priority>1</priority>");
        // Level group, body part, station, update time and priority are all absent here, so
        // searches and gets also meet a protocol with missing fields.
        Keep(folder, "Other(14).xml",
             "<user_type>SINGLE_USER</user_type><hangprot_key>14</hangprot_key><user_key>8</user_key>"
             "<modality_code>CT</modality_code><hangprot_name>Other(14)</hangprot_name><monitor_count>1</monitor_count>");
        // Neither of these two files may be listed, although both hold a key: the first is not
        // well-formed, and the second is well-formed but has another root element.
        std::ofstream(folder / "broken.xml") << "<hangprot><hangprot_key>15";
        std::ofstream(folder / "other-root.xml") << "<worklist><hangprot_key>16</hangprot_key></worklist>";
    }
    std::filesystem::path folder;
};

TEST_F(HPServiceTest, SearchListsTheStoredProtocolsThatMeetEveryCondition)
{
    const CWLHPService service(CString(folder.wstring().c_str()) + L"/");
    // Conditions select by value and must all hold: user key 7 with SINGLE_USER leaves only 13.
    // Letter case is ignored, so "ct" finds the CT protocols 12 and 14. The condition group_key is
    // compared with the stored grop_key. The keys column lists each key found, in order and
    // followed by a comma, so an empty text means that nothing was found.
    struct Case {
        const wchar_t* conditions;
        const char* keys;
    } cases[] = {
        {L"", "12,13,14,"},
        {L"<user_type type=\"MATCH_BOTH\">SITE</user_type>", "12,"},
        {L"<user_key type=\"MATCH_ALL\">7</user_key><user_type type=\"MATCH_BOTH\">SINGLE_USER</user_type>", "13,"},
        {L"<modality_code type=\"MATCH_BOTH\">ct</modality_code>", "12,14,"},
        {L"<monitor_count type=\"XQZ_MATCH_TYPE_MATCH_RIGHT\">2</monitor_count>", "13,"},
        {L"<station_key type=\"MATCH_ALL\">4</station_key>", "13,"},
        {L"<group_key type=\"MATCH_ALL\">1</group_key>", "12,"},
        {L"<bodyparts type=\"MATCH_BOTH\">KNEE</bodyparts>", ""},
    };
    for (const Case& c : cases) {
        const CString request = CString(L"<worklist><request object=\"HANGPROT\" action=\"SEARCH\" type=\"ALL\">"
                                        L"<condition type=\"AND\">") + c.conditions + L"</condition></request></worklist>";
        int status = 0;
        const std::filesystem::path file = Answer(service, false, request, &status);
        EXPECT_EQ(status, 1);
        // With --noout the tool only parses the answer, so 0 means that it is well-formed.
        EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(file)), 0);
        std::string keys;
        // Positions 4 and 5 lie beyond the three valid protocols, so an entry made from one of the
        // two unusable files would show up as an extra key, 15 or 16. A position without an entry
        // gives an empty text and is skipped.
        for (int i = 1; i <= 5; ++i) {
            const std::string key = XPath(file, "/worklist/response/hangprot[" + std::to_string(i) + "]/hangprot_key");
            if (!key.empty())
                keys += key + ",";
        }
        EXPECT_EQ(keys, c.keys) << base::ToNarrow(c.conditions, CP_UTF8);
        // A search that finds nothing, such as the one for KNEE, is still a success.
        EXPECT_EQ(XPath(file, "/worklist/response/@status"), "SUCCESS");
    }
    int status = 0;
    const std::filesystem::path file = Answer(service, false, L"<worklist><request object=\"HANGPROT\" action=\"SEARCH\">"
                                                              L"<condition type=\"AND\"/></request></worklist>", &status);
    // The listed fields in the answer's order, the level group under its answer name, no clob.
    std::string names;
    // Twelve positions are asked for although nine fields are expected. The name of a missing node
    // is empty and adds only its blank, so the expected text ends in four blanks: one after
    // "priority" and three for positions 10 to 12. A further field would take the place of one of
    // them.
    for (int i = 1; i <= 12; ++i)
        names += XPath(file, "name(/worklist/response/hangprot[2]/*[" + std::to_string(i) + "])") + " ";
    EXPECT_EQ(names, "user_type hangprot_key user_key modality_code station_key hangprot_name update_dttm "
                     "monitor_count priority    ")
        << "an empty level group is none";
    EXPECT_EQ(XPath(file, "/worklist/response/hangprot[1]/group_key"), "1");
    EXPECT_EQ(XPath(file, "count(//hangprot_xml_clob)"), "0");
}

TEST_F(HPServiceTest, GetsAnswerTheProtocolAsTextByKeyAndUnknownKeysFail)
{
    const CWLHPService service(CString(folder.wstring().c_str()) + L"/");
    int status = 0;
    // The key in the middle, "../12", must not be followed as a path or shortened to 12. It fails
    // alone: the requests on either side are answered, and each response keeps the position of its
    // request.
    std::filesystem::path file = Answer(service, true,
                                        L"<worklist><request_ex object=\"COMMON\" action=\"BATCH\">"
                                        L"<request object=\"HANGPROT\" action=\"GET\"><hangprot><hangprot_key>13</hangprot_key></hangprot></request>"
                                        L"<request object=\"HANGPROT\" action=\"GET\"><hangprot><hangprot_key>../12</hangprot_key></hangprot></request>"
                                        L"<request object=\"HANGPROT\" action=\"GET\"><hangprot><hangprot_key>12</hangprot_key></hangprot></request>"
                                        L"</request_ex></worklist>",
                                        &status);
    // The batch as a whole reports 1 even though one of its requests failed, so a caller has to
    // look at the status of each response.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(XPath(file, "count(/worklist/response_ex/response)"), "3");
    EXPECT_EQ(XPath(file, "/worklist/response_ex/response[1]/hangprot/hangprot_key"), "13");
    EXPECT_EQ(XPath(file, "/worklist/response_ex/response[2]/@status"), "FAILURE");
    EXPECT_EQ(XPath(file, "/worklist/response_ex/response[3]/hangprot/hangprot_key"), "12");
    // The clob's text is a protocol document of its own.
    const std::string clob = XPath(file, "/worklist/response_ex/response[3]/hangprot/hangprot_xml_clob");
    const std::filesystem::path protocol = std::filesystem::path(PELIDOR_TEST_TMP) / "hp-clob.xml";
    // string() resolves the escaped markup, so the file receives real tags. Had the answer carried
    // the protocol as child elements, only the text "1" would be written here and the next query
    // would give "<fail>".
    std::ofstream(protocol) << clob;
    EXPECT_EQ(XPath(protocol, "/Hanging_Protocol/Environment_Module_Attributes/Screen_Layout"), "1") << clob;

    file = Answer(service, true, L"<worklist><request object=\"HANGPROT\" action=\"GET\"><hangprot><hangprot_key>14"
                                 L"</hangprot_key></hangprot></request></worklist>", &status);
    // A single request is answered directly under worklist/response, without the response_ex level
    // that a batch has.
    EXPECT_EQ(XPath(file, "/worklist/response/hangprot/hangprot_key"), "14");
    EXPECT_EQ(XPath(file, "/worklist/response/@status"), "SUCCESS");
}

TEST_F(HPServiceTest, TheVocabularyBatchListsTheStoredModalitiesAndBodyParts)
{
    const CWLHPService service(CString(folder.wstring().c_str()) + L"/");
    int status = 0;
    // The batch asks only for MODALITY, yet the answer also carries the body parts.
    const std::filesystem::path file = Answer(service, false,
                                              L"<worklist><request_ex object=\"COMMON\" action=\"BATCH\">"
                                              L"<request object=\"MODALITY\" action=\"SEARCH\" type=\"ALL\"/></request_ex></worklist>",
                                              &status);
    EXPECT_EQ(status, 1);
    // Three protocols hold CT, MR and CT, so equal codes are listed once.
    EXPECT_EQ(XPath(file, "count(//response//modality)"), "2");
    EXPECT_EQ(XPath(file, "concat(//response//modality[1]/modality_code,',',//response//modality[2]/modality_code)"), "CT,MR");
    // No body part key is stored in the files; the answer supplies the 1 itself. CHEST comes from
    // protocol 12, the only one with a body part.
    EXPECT_EQ(XPath(file, "concat(//response//bodypart/bodypart_key,'=',//response//bodypart/bodypart_name)"), "1=CHEST");
}

TEST_F(HPServiceTest, RecordsWithoutDocumentsOrUnknownRequestsAreRefused)
{
    const CWLHPService service(CString(folder.wstring().c_str()) + L"/");
    // Both document pointers of this record are unset; the service has to check them, and the
    // record pointer itself, before it reads a request.
    ModuleMessageRecord empty;
    EXPECT_EQ(service.Search(&empty), 0);
    EXPECT_EQ(service.Get(&empty), 0);
    EXPECT_EQ(service.Search(nullptr), 0);
    // The variable starts at the opposite of the expected result, so the check cannot pass on its
    // initial value.
    int status = 1;
    Answer(service, false, L"<worklist><request object=\"STUDY\" action=\"SEARCH\"/></worklist>", &status);
    EXPECT_EQ(status, 0);
    // A store folder that does not exist lists nothing.
    const CWLHPService missing(CString((folder / "none").wstring().c_str()) + L"/");
    const std::filesystem::path file = Answer(missing, false, L"<worklist><request object=\"HANGPROT\" action=\"SEARCH\">"
                                                              L"<condition type=\"AND\"/></request></worklist>", &status);
    // An absent store folder is treated like an empty one and not as an error, so the result is
    // still 1.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(XPath(file, "count(//hangprot)"), "0");
}

// The writes: what each refuses with "FAILURE" and a text, and that a refused or a finished
// write leaves no partial file behind and the medium untouched.
TEST_F(HPServiceTest, WritesGoToTheUsersStoreOnlyAndRefuseWhatTheyCannotDo)
{
    // The user's folder is removed and deliberately not created again. Its absence later proves
    // that the refused writes did nothing, and the first accepted write has to create it.
    const std::filesystem::path own = folder.parent_path() / "hp-own";
    std::filesystem::remove_all(own);
    const CString medium = CString(folder.wstring().c_str()) + L"/";
    // This service has a store of its own for user 7, while the one below knows only the medium
    // and therefore has nowhere to write.
    const CWLHPService service(medium, CString(own.wstring().c_str()) + L"/", 7);
    const CWLHPService readOnly(medium);
    // Wraps the body in a request for the given action and passes it to the matching method; an
    // action other than CREATE and SET goes to Delete. As with Answer, one file is reused for the
    // answers of all the calls.
    const auto write = [](const CWLHPService& s, const wchar_t* action, const CString& body, int* status) {
        ModuleMessageRecord record;
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(TRUE);
        document->loadXML(CString(L"<worklist><request object=\"HANGPROT\" action=\"") + action + L"\"><hangprot>" + body +
                          L"</hangprot></request></worklist>");
        record.first = document;
        record.second = CreateEmptyXMLDocument(TRUE);
        // The CString makes the comparisons on the next line compare text; two wchar_t pointers
        // would compare addresses.
        const CString name = action;
        *status = name == L"CREATE" ? s.Create(&record) : name == L"SET" ? s.Set(&record) : s.Delete(&record);
        const std::filesystem::path file = std::filesystem::path(PELIDOR_TEST_TMP) / "hp-write.xml";
        IXMLDOMDocumentPtr(record.second)->save(CString(file.wstring().c_str()));
        return file;
    };
    // This is a protocol as it looks before it is saved: no key, -1 in the name, no user key, an
    // empty station and a clob without UID. The checks after CREATE show what the service makes of
    // each.
    const CString protocol = L"<user_type>SINGLE_USER</user_type><grop_key>3</grop_key><modality_code>CR</modality_code>"
                             L"<station_key/><hangprot_name>Knee(-1)</hangprot_name><monitor_count>1</monitor_count>"
                             L"<hangprot_xml_clob><Hanging_Protocol><Environment_Module_Attributes/></Hanging_Protocol></hangprot_xml_clob>";
    // The error column only labels failed checks; the service's own message just has to be
    // non-empty. Key 12 exists on the medium, so it can be neither set nor deleted, while 99
    // exists nowhere. The quotes in '12' are part of the key, so it does not match 12.
    struct Case {
        const CWLHPService* service;
        const wchar_t* action;
        CString body;
        const char* error;
    } refused[] = {
        {&readOnly, L"CREATE", protocol, "no store"},
        {&service, L"CREATE", L"<hangprot_name>Empty(-1)</hangprot_name><hangprot_xml_clob/>", "no protocol"},
        {&service, L"SET", L"<hangprot_key>12</hangprot_key>" + protocol, "read-only"},
        {&service, L"SET", L"<hangprot_key>99</hangprot_key>" + protocol, "no such key"},
        {&service, L"DELETE", L"<hangprot_key>12</hangprot_key>", "read-only"},
        {&service, L"DELETE", L"<hangprot_key>'12'</hangprot_key>", "no such key"},
    };
    for (const Case& c : refused) {
        int status = 1;
        const std::filesystem::path file = write(*c.service, c.action, c.body, &status);
        EXPECT_EQ(status, 0) << c.error;
        EXPECT_EQ(XPath(file, "/worklist/response/@status"), "FAILURE") << c.error;
        EXPECT_NE(XPath(file, "/worklist/response/error_msg"), "") << c.error;
    }
    // This must stay ahead of the CREATE below, which makes the folder.
    EXPECT_FALSE(std::filesystem::exists(own)) << "nothing written";

    int status = 0;
    std::filesystem::path file = write(service, L"CREATE", protocol, &status);
    EXPECT_EQ(status, 1);
    // The new key is one above the highest valid key: 14 + 1 = 15. The 15 and 16 in the two
    // unusable files do not count, or the result would be higher.
    EXPECT_EQ(XPath(file, "/worklist/response/hangprot/hangprot_key"), "15") << "above the medium's 12, 13 and 14";
    const std::filesystem::path stored = own / "15.xml";
    // The -1 in the name has become the new key, the user key comes from the service and not from
    // the request, and the empty station element is left out of the file.
    EXPECT_EQ(XPath(stored, "concat(/hangprot/hangprot_name,'|',/hangprot/user_key,'|',count(/hangprot/station_key))"), "Knee(15)|7|0");
    // The UID is set to the new key as well. In the store the protocol is kept as elements under
    // the clob, whereas a get answers it as text.
    EXPECT_EQ(XPath(stored, "/hangprot/hangprot_xml_clob/Hanging_Protocol/@UID"), "15");
    // Key 15 now lies in the user's own store, so the same SET that was refused for 12 is
    // accepted.
    file = write(service, L"SET", L"<hangprot_key>15</hangprot_key>" + protocol, &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(XPath(file, "/worklist/response/hangprot/update_dttm"), "");
    // The answer returns the very time that was stored, so a caller can keep it without getting
    // the protocol again.
    EXPECT_EQ(XPath(stored, "/hangprot/update_dttm"), XPath(file, "/worklist/response/hangprot/update_dttm"));
    std::vector<std::string> names;
    // The folder is listed after both a CREATE and a SET, so the single name also shows that SET
    // replaced the file instead of adding one.
    for (const auto& entry : std::filesystem::directory_iterator(own))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"15.xml"}) << "no partial file is left";
    write(service, L"DELETE", L"<hangprot_key>15</hangprot_key>", &status);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(std::filesystem::exists(stored));
}

} // namespace hpservicetest
