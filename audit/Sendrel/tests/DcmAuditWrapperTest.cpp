// Every audit event call against the audit message schema and its row of participants and
// objects; message numbering; the syslog information that stays inside the message.
#include "SendrelTestSupport.h"

#include "Sendrel/DcmAuditWrapper.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;
using sendreltest::FilesIn;
using sendreltest::Scratch;
using sendreltest::Wide;
using sendreltest::XPath;

namespace {

// The path is built from the PELIDOR_TEST_DATA macro, which the build has to define as a string.
// xmllint validates the table test's messages against this schema.
const fs::path kSchema = fs::path(PELIDOR_TEST_DATA) / "audit-message.xsd";

// Fixed settings let the tests compare against literals: LOCAL_AE comes back as a participant,
// PELIDOR as the AuditSourceID and loghost as the Hostname. The wrapper is returned by value, so
// CDcmAuditWrapper has to stay copyable or movable.
CDcmAuditWrapper Configured(const fs::path& folder)
{
    CDcmAuditWrapper wrapper;
    wrapper.SetUserID(L"LOCAL_AE");
    // The URI comes back as the participant object of the AuditLogUsed row, so a change here needs
    // the same change in that row.
    wrapper.SetAuditSourceInfo(L"PELIDOR", LOGGER::AUDITSOURCE_END_USER_DISPLAY_DEVICE, L"file:///var/log/audit");
    wrapper.SetSavePath(Wide(folder));
    wrapper.SetSyslogInfo(L"loghost", 514);
    return wrapper;
}

// One row of the table test: a call on a configured wrapper and the parts its message must show.
struct EventCase {
    const char* name;
    // Must return 1, which the test takes as success. The rows are generic lambdas without
    // captures, so a row cannot depend on another row's state.
    std::function<int(CDcmAuditWrapper&)> call;
    const char* eventId;
    const char* action;
    // An attribute or role missing from the message leaves its field blank: "LOCAL_AE::110153" has
    // no requestor flag, "LOCAL_AE:true:" has no role.
    const char* participants; // UserID:requestor:role, in document order
    const char* objects;      // ParticipantObjectID in document order
};

// Flattens the participants into one line so that number, order and content are checked by a
// single comparison, for example "LOCAL_AE::110153 DEST::110152" for a transfer.
std::string Participants(const fs::path& file)
{
    std::string out;
    // std::stoi throws when xmllint prints no number, as for a file that is not well-formed XML,
    // so a broken message fails the test instead of counting as zero participants.
    const int count = std::stoi(XPath(file, "count(/AuditMessage/ActiveParticipant)"));
    // XPath positions start at 1, and so does the loop.
    for (int i = 1; i <= count; ++i) {
        const std::string at = "/AuditMessage/ActiveParticipant[" + std::to_string(i) + "]";
        // The XPath function string() gives an empty text for an absent node, so optional
        // attributes need no separate case.
        out += (i > 1 ? " " : "") + XPath(file, "string(" + at + "/@UserID)") + ":"
               + XPath(file, "string(" + at + "/@UserIsRequestor)") + ":" + XPath(file, "string(" + at + "/RoleIDCode/@code)");
    }
    return out;
}

// Joins the object IDs with spaces in document order; a message without objects gives an empty
// string.
std::string Objects(const fs::path& file)
{
    std::string out;
    const int count = std::stoi(XPath(file, "count(/AuditMessage/ParticipantObjectIdentification)"));
    for (int i = 1; i <= count; ++i)
        out += (i > 1 ? " " : "")
               + XPath(file, "string(/AuditMessage/ParticipantObjectIdentification[" + std::to_string(i)
                                 + "]/@ParticipantObjectID)");
    return out;
}

// Each row gets a fresh wrapper and its own folder, so neither numbering nor files carry over from
// one event to the next.
TEST(DcmAuditWrapper, EveryEventWritesOneValidMessageWithItsParts)
{
    using namespace LOGGER; // NOLINT: the rows read like the calls
    // The calls differ in argument order: BeginTransferringDICOMInstances takes the study before
    // the patient, DICOMInstanceAccessed the patient before the study. The message still lists
    // "1.2.3 PID" in the rows that pass both. DataImport is the one row that expects the other
    // party ahead of LOCAL_AE.
    const EventCase cases[] = {
        {"ApplicationActivity", [](auto& w) { return w.ApplicationActivity(OUTCOME_SUCCESS, EVENTTYPE_APPLICATION_START, AUDLOG_INFO, AUDLOG_LOCAL0); },
         "110100", "E", "LOCAL_AE:false:110150", ""},
        {"AuditLogUsed", [](auto& w) { return w.AuditLogUsed(OUTCOME_SUCCESS, AUDLOG_INFO, AUDLOG_LOCAL0); },
         "110101", "R", "LOCAL_AE:true:", "file:///var/log/audit"},
        {"BeginTransferringDICOMInstances", [](auto& w) { return w.BeginTransferringDICOMInstances(OUTCOME_SUCCESS, L"DEST", L"1.2.3", L"PID", AUDLOG_INFO, AUDLOG_LOCAL0); },
         "110102", "E", "LOCAL_AE::110153 DEST::110152", "1.2.3 PID"},
        {"DICOMInstanceAccessed", [](auto& w) { return w.DICOMInstanceAccessed(OUTCOME_SUCCESS, ACTION_READ, L"PID", L"1.2.3", AUDLOG_INFO, AUDLOG_LOCAL0); },
         "110103", "R", "LOCAL_AE::", "1.2.3 PID"},
        {"DICOMInstanceTransferred", [](auto& w) { return w.DICOMInstanceTransferred(OUTCOME_MINOR_FAILURE, ACTION_UPDATE, L"DEST", L"PID", L"1.2.3", AUDLOG_INFO, AUDLOG_LOCAL0); },
         "110104", "U", "LOCAL_AE::110153 DEST::110152", "1.2.3 PID"},
        {"DICOMStudyDeleted", [](auto& w) { return w.DICOMStudyDeleted(OUTCOME_SUCCESS, L"PID", L"1.2.3", AUDLOG_INFO, AUDLOG_LOCAL0); },
         "110105", "D", "LOCAL_AE::", "1.2.3 PID"},
        {"DataExport", [](auto& w) { return w.DataExport(OUTCOME_SUCCESS, L"DVD", L"1.2.3", L"PID", AUDLOG_INFO, AUDLOG_LOCAL0); },
         "110106", "R", "LOCAL_AE::110153 DVD::110154", "1.2.3 PID"},
        {"DataImport", [](auto& w) { return w.DataImport(OUTCOME_SUCCESS, L"DEST", L"PID", L"1.2.3", AUDLOG_INFO, AUDLOG_LOCAL0); },
         "110107", "C", "DEST::110152 LOCAL_AE::110155", "1.2.3 PID"},
        {"NetworkEntry", [](auto& w) { return w.NetworkEntry(OUTCOME_SUCCESS, EVENTTYPE_ATTACH, AUDLOG_INFO, AUDLOG_LOCAL0); },
         "110108", "E", "LOCAL_AE:false:", ""},
        {"OrderRecord", [](auto& w) { return w.OrderRecord(OUTCOME_SUCCESS, ACTION_CREATE, L"PID", AUDLOG_INFO, AUDLOG_LOCAL0); },
         "110109", "C", "LOCAL_AE:true:", "PID"},
        {"PatientRecord", [](auto& w) { return w.PatientRecord(OUTCOME_SUCCESS, ACTION_READ, L"PID", AUDLOG_INFO, AUDLOG_LOCAL0); },
         "110110", "R", "LOCAL_AE:true:", "PID"},
        {"ProcedureRecord", [](auto& w) { return w.ProcedureRecord(OUTCOME_SUCCESS, ACTION_UPDATE, L"PID", L"1.2.3", AUDLOG_INFO, AUDLOG_LOCAL0); },
         "110111", "U", "LOCAL_AE:true:", "1.2.3 PID"},
        {"SecurityAlert", [](auto& w) { return w.SecurityAlert(OUTCOME_SERIOUS_FAILURE, EVENTTYPE_NODE_AUTHENTICATION, L"INTRUDER", PARTICIPANTOBJECT_ROLE_SECURITY_RESOURCE, PARTICIPANTOBJECT_ID_URI, L"node7", L"certificate refused", AUDLOG_ALERT, AUDLOG_AUTH); },
         "110113", "E", "LOCAL_AE:true: INTRUDER:false:", "node7"},
        {"UserAuthentication", [](auto& w) { return w.UserAuthentication(OUTCOME_SUCCESS, EVENTTYPE_LOGIN, L"10.0.0.7", ACCESSPOINT_IP_ADDRESS, L"AUTHORITY", AUDLOG_INFO, AUDLOG_AUTH); },
         "110114", "E", "LOCAL_AE:true: AUTHORITY:false:", ""},
        {"Query", [](auto& w) { return w.Query(OUTCOME_SUCCESS, L"ARCHIVE", L"1.2.840.10008.5.1.4.1.2.2.1", L"(0010,0010)=Doe*", L"1.2.840.10008.1.2.1", AUDLOG_INFO, AUDLOG_LOCAL0); },
         "110112", "E", "LOCAL_AE:true: ARCHIVE:false:", "1.2.840.10008.5.1.4.1.2.2.1"},
    };
    for (const EventCase& c : cases) {
        // The assertions below are shared by the rows, so a failure needs the row's name to be
        // traced.
        SCOPED_TRACE(c.name);
        const fs::path folder = Scratch(std::string("event_") + c.name);
        CDcmAuditWrapper wrapper = Configured(folder);
        // A failed ASSERT leaves the whole test, so later rows do not run; the EXPECT checks below
        // let the loop go on.
        ASSERT_EQ(c.call(wrapper), 1);
        const auto files = FilesIn(folder);
        // Guards files[0] below, and shows that one call writes exactly one file.
        ASSERT_EQ(files.size(), 1u);
        std::string verdict;
        // xmllint exits with 0 only when the message is valid against the schema. The text
        // collected in verdict is shown on failure.
        EXPECT_EQ(testkit::RunTool("xmllint --noout --schema " + testkit::Quote(kSchema) + " " + testkit::Quote(files[0]),
                                   &verdict),
                  0)
            << verdict;
        const fs::path& file = files[0];
        EXPECT_EQ(XPath(file, "string(/AuditMessage/EventIdentification/EventID/@code)"), c.eventId);
        EXPECT_EQ(XPath(file, "string(/AuditMessage/EventIdentification/@EventActionCode)"), c.action);
        EXPECT_EQ(Participants(file), c.participants);
        EXPECT_EQ(Objects(file), c.objects);
        EXPECT_EQ(XPath(file, "string(/AuditMessage/AuditSourceIdentification/@AuditSourceID)"), "PELIDOR");
        // Selects the last child by position, not by name, so this also checks that the syslog
        // element closes the message.
        EXPECT_EQ(XPath(file, "string(/AuditMessage/*[last()]/@Hostname)"), "loghost");
    }
}

// Three messages go into one folder and are told apart by index: files[0] is the alert, files[1]
// the logout, files[2] the query. That holds because FilesIn sorts by path and the names sort in
// the order of the calls.
TEST(DcmAuditWrapper, DetailsOfTheAlertAuthenticationAndQueryMessages)
{
    const fs::path folder = Scratch("details");
    CDcmAuditWrapper wrapper = Configured(folder);
    wrapper.SecurityAlert(LOGGER::OUTCOME_SUCCESS, LOGGER::EVENTTYPE_SECURITY_CONFIGURATION, L"X",
                          LOGGER::PARTICIPANTOBJECT_ROLE_JOB, LOGGER::PARTICIPANTOBJECT_ID_NODE_ID, L"n", L"rule changed",
                          LOGGER::AUDLOG_WARNING, LOGGER::AUDLOG_AUTH);
    wrapper.UserAuthentication(LOGGER::OUTCOME_SUCCESS, LOGGER::EVENTTYPE_LOGOUT, L"ws1", LOGGER::ACCESSPOINT_MACHINE,
                               L"Y", LOGGER::AUDLOG_INFO, LOGGER::AUDLOG_AUTH);
    wrapper.Query(LOGGER::OUTCOME_SUCCESS, L"ARCHIVE", L"1.2.840.10008.5.1.4.1.2.2.1", L"Q", L"1.2.840.10008.1.2",
                  LOGGER::AUDLOG_INFO, LOGGER::AUDLOG_LOCAL0);
    const auto files = FilesIn(folder);
    ASSERT_EQ(files.size(), 3u);
    const std::string object = "/AuditMessage/ParticipantObjectIdentification";
    // The enumerators passed above must come out as the codes of the message:
    // PARTICIPANTOBJECT_ROLE_JOB as 20 and PARTICIPANTOBJECT_ID_NODE_ID as 110182.
    EXPECT_EQ(XPath(files[0], "string(" + object + "/@ParticipantObjectTypeCodeRole)"), "20");
    EXPECT_EQ(XPath(files[0], "string(" + object + "/ParticipantObjectIDTypeCode/@code)"), "110182");
    EXPECT_EQ(XPath(files[0], "string(" + object + "/ParticipantObjectDetail/@type)"), "Alert Description");
    // The detail value is written in Base64, so the check compares the encoded form of the
    // description passed to SecurityAlert.
    EXPECT_EQ(XPath(files[0], "string(" + object + "/ParticipantObjectDetail/@value)"), "cnVsZSBjaGFuZ2Vk");
    EXPECT_EQ(XPath(files[1], "string(/AuditMessage/ActiveParticipant[1]/@NetworkAccessPointID)"), "ws1");
    EXPECT_EQ(XPath(files[1], "string(/AuditMessage/ActiveParticipant[1]/@NetworkAccessPointTypeCode)"), "1");
    // Counts the attribute because string() could not tell an absent one from an empty one. The
    // access point belongs to the first participant, the user, and not to the authority.
    EXPECT_EQ(XPath(files[1], "count(/AuditMessage/ActiveParticipant[2]/@NetworkAccessPointID)"), "0");
    // The query text is Base64 too. One character of input gives two padding signs, which shows it
    // was encoded as a single byte and not as wide text.
    EXPECT_EQ(XPath(files[2], "string(" + object + "/ParticipantObjectQuery)"), "UQ==");
    EXPECT_EQ(XPath(files[2], "string(" + object + "/ParticipantObjectIDTypeCode/@code)"), "110181");
}

TEST(DcmAuditWrapper, MessagesAreNumberedFromEachSavePathAndAFailedSaveUsesItsNumber)
{
    const fs::path folder = Scratch("numbers");
    CDcmAuditWrapper wrapper = Configured(folder);
    // Three messages on one save path must be numbered 0, 1 and 2, so their names end in _0.xml,
    // _1.xml and _2.xml.
    for (int i = 0; i < 3; ++i)
        wrapper.NetworkEntry(LOGGER::OUTCOME_SUCCESS, LOGGER::EVENTTYPE_ATTACH, LOGGER::AUDLOG_INFO, LOGGER::AUDLOG_USER);
    auto files = FilesIn(folder);
    ASSERT_EQ(files.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(files[static_cast<size_t>(i)].filename().string().find("_" + std::to_string(i) + ".xml"),
                  std::string::npos);

    const fs::path again = Scratch("numbers_again");
    // Setting a save path restarts the count: this fourth message of the same wrapper is _0.xml,
    // not _3.xml.
    wrapper.SetSavePath(Wide(again));
    wrapper.NetworkEntry(LOGGER::OUTCOME_SUCCESS, LOGGER::EVENTTYPE_ATTACH, LOGGER::AUDLOG_INFO, LOGGER::AUDLOG_USER);
    ASSERT_EQ(FilesIn(again).size(), 1u);
    EXPECT_NE(FilesIn(again)[0].filename().string().find("_0.xml"), std::string::npos);

    // A save folder that cannot be made: the call raises, writes nothing, and its number is spent.
    const fs::path blocked = Scratch("numbers_blocked");
    // A regular file stands where a parent folder is needed, so "file/sub" cannot be created. The
    // temporary stream closes at the end of the statement, so the file is there before the next
    // call.
    std::ofstream(blocked / "file") << "x";
    // Setting the bad path must not throw; the error is expected only when a message is saved. The
    // count is back at 0, and the failed call below uses that number.
    wrapper.SetSavePath(Wide(blocked / "file" / "sub"));
    EXPECT_THROW(wrapper.NetworkEntry(LOGGER::OUTCOME_SUCCESS, LOGGER::EVENTTYPE_ATTACH, LOGGER::AUDLOG_INFO,
                                      LOGGER::AUDLOG_USER),
                 _com_error);
    // Clearing the obstacle lets the same path be created. SetSavePath is not called again,
    // because that would restart the count and hide the spent number: the next message has to be
    // _1.xml.
    fs::remove(blocked / "file");
    wrapper.NetworkEntry(LOGGER::OUTCOME_SUCCESS, LOGGER::EVENTTYPE_ATTACH, LOGGER::AUDLOG_INFO, LOGGER::AUDLOG_USER);
    const auto saved = FilesIn(blocked / "file" / "sub");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(saved[0].filename().string().find("_1.xml"), std::string::npos);
}

// A socket of the kind on 127.0.0.1 with a free port; -1 when none can be had.
int BoundSocket(int type, int& port)
{
    const int s = socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; any other value asks for exactly that one.
    // BoundPair uses both.
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (s < 0)
        return -1;
    // Fails when the port is taken, among other causes. The descriptor is closed here because the
    // caller only gets -1.
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(s);
        return -1;
    }
    socklen_t length = sizeof address;
    // After a bind to port 0 only the system knows the number, so it is read back and handed out
    // through port.
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // A listening socket becomes readable when a client connects, which is what the poll in the
    // syslog test watches for. UDP needs no such step.
    if (type == SOCK_STREAM)
        listen(s, 4);
    return s;
}

// A UDP and a TCP socket on one port number; the UDP port the system picks may be in use for
// TCP by another program (the other tests' servers and clients), so another is tried then.
bool BoundPair(int& udp, int& tcp, int& port)
{
    for (int attempt = 0; attempt < 64; ++attempt) {
        // Without this reset a retry would ask for the number that has just clashed.
        port = 0;
        udp = BoundSocket(SOCK_DGRAM, port);
        if (udp < 0)
            return false;
        // Port now holds the number the system gave the UDP socket, so TCP is asked for the same
        // one.
        tcp = BoundSocket(SOCK_STREAM, port);
        if (tcp >= 0)
            return true;
        // Frees the UDP socket before the next attempt, so failed attempts do not pile up
        // descriptors.
        close(udp);
    }
    return false;
}

// Sockets for both transports wait at the configured address, so a datagram or a connection made
// by the wrapper would be noticed. The address, severity and facility must appear only as
// attributes of the saved message.
TEST(DcmAuditWrapper, SyslogInformationStaysInsideTheMessage)
{
    int udp = -1;
    int tcp = -1;
    int port = 0;
    ASSERT_TRUE(BoundPair(udp, tcp, port)) << "no port free for both UDP and TCP";
    const fs::path folder = Scratch("syslog");
    CDcmAuditWrapper wrapper = Configured(folder);
    // Replaces loghost from Configured with the address the two sockets are bound to.
    wrapper.SetSyslogInfo(L"127.0.0.1", port);
    wrapper.ApplicationActivity(LOGGER::OUTCOME_SUCCESS, LOGGER::EVENTTYPE_APPLICATION_STOP, LOGGER::AUDLOG_NOTICE,
                                LOGGER::AUDLOG_DAEMON);
    const auto files = FilesIn(folder);
    ASSERT_EQ(files.size(), 1u);
    // AUDLOG_NOTICE and AUDLOG_DAEMON are written as their syslog numbers, 5 and 3.
    EXPECT_EQ(XPath(files[0], "string(/AuditMessage/SyslogInfo/@Severity)"), "5");
    EXPECT_EQ(XPath(files[0], "string(/AuditMessage/SyslogInfo/@Facility)"), "3");
    EXPECT_EQ(XPath(files[0], "string(/AuditMessage/SyslogInfo/@Hostname)"), "127.0.0.1");
    EXPECT_EQ(XPath(files[0], "string(/AuditMessage/SyslogInfo/@Port)"), std::to_string(port));
    pollfd watched[] = {{udp, POLLIN, 0}, {tcp, POLLIN, 0}};
    // poll returns 0 when 300 ms pass with neither socket readable; a datagram or a pending
    // connection would make it 1 or 2.
    EXPECT_EQ(poll(watched, 2, 300), 0);
    close(udp);
    close(tcp);
}

} // namespace
