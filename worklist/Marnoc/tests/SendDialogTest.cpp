// The send dialog against DCMTK's storescp on a free port: files made by pydicom arrive equal
// (checked by pydicom, compressed ones after dcmdjpeg), the network test, a refused transfer
// syntax, bad files in the list, a dead port, Stop and Escape while sending, and peer fields
// that name no usable server.
#include "MediumFixture.h"
#include "NetPeers.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmAssoc.h"
#include "MLSupport/VSWorklistMLSupport.h"
#include "Marnoc/WLDicomSender.h"
#include "Marnoc/WLGlobalObject.h"
#include "Marnoc/WLSendDlg.h"
#include "Ylvane/XMsgBox.h"
#include "base/StringList.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/CommonControls.h"
#include "ui/MessagePump.h"
#include "ui/User.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace send_dialog_test {

namespace fs = std::filesystem;

// Widens byte by byte, one char to one wchar_t, with no decoding. That is right for ASCII, so
// scratch paths, hosts and numbers passed through here must be ASCII.
CString Wide(const std::string& text) { return CString(std::wstring(text.begin(), text.end()).c_str()); }

// Stands in for the host program's lookup of shared objects: id 1000 gives the application object
// of the medium fixture, any other id gives null.
void* HostObjects(UINT id) { return id == 1000 ? marnoctest::MediumTest::DcmApp() : nullptr; }

// The proposed storage services: the CT class with the syntaxes given, and verification.
void DefineServiceList(std::vector<TRANSFER_SYNTAX> syntaxes)
{
    // Taken down from the outside in, the list before the service and the service before its
    // syntaxes, so that the same names can be made again below. The results are not checked,
    // because on a first call there may be nothing to delete.
    CDcmAssoc::DcmDeleteServiceList("Storage_SCU_Service_List");
    CDcmAssoc::DcmDeleteService("CTImageStorage");
    CDcmAssoc::DcmDeleteSyntaxList("SendTestSyntaxes");
    // The create call gets a bare pointer without a count, so this value marks the end of the
    // array. The vector was passed by value, so the caller's copy does not grow.
    syntaxes.push_back(INVALID_TRANSFER_SYNTAX);
    // A failed ASSERT leaves this function but not the test that called it, which goes on and
    // fails later at the sending.
    ASSERT_EQ(CDcmAssoc::DcmCreateSyntaxList("SendTestSyntaxes", syntaxes.data()), DCM_SUCCESS);
    // The UID is that of CT Image Storage, the class of the files sent. The service refers to its
    // syntaxes by the name of the list, which is why that list is made first.
    ASSERT_EQ(CDcmAssoc::DcmCreateServiceFromUID("CTImageStorage", "1.2.840.10008.5.1.4.1.1.2", "SendTestSyntaxes", 0,
                                                 0),
              DCM_SUCCESS);
    // The null pointer ends the array. Verification is in the list for the network test, which
    // needs no storage class.
    const char* services[] = {"VerificationSOPClass", "CTImageStorage", nullptr};
    ASSERT_EQ(CDcmAssoc::DcmCreateServiceList("Storage_SCU_Service_List", services), DCM_SUCCESS);
}

// Holds what a sending test needs, in the order the steps depend on: MakeStudy() writes files and
// fills paths, ListFiles() copies paths into the list the dialog reads, StartServer() sets port,
// and Open() puts that port into the dialog. Press() then starts the sending, WaitIdle() pumps
// until it is over, and Compare() and boxes show what arrived and what the user was told.
class SendDialogTest : public marnoctest::MediumTest {
protected:
    void SetUp() override
    {
        // The lookup and the string table have to be in place before a dialog is created, since
        // its captions are compared with that table.
        SetWLGlobalObjectFunction(HostObjects);
        CVSWorklistMLSupport::LoadStringTable();
        // Named after the running test, so tests do not find each other's files.
        folder = netpeers::scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
        source = folder + "/src";
        received = folder + "/in";
        // Made here because storescp expects its output directory to exist and ReceivedCount()
        // iterates over it even when nothing was sent. The source folder is left to the script.
        fs::create_directories(received);
        DefineServiceList({EXPLICIT_LITTLE_ENDIAN, IMPLICIT_LITTLE_ENDIAN});
        // Kept with their lines joined again: the error boxes break long texts at blanks.
        CXMsgBox::SetAnswerHook([this](const CString& text, int) {
            // An example: "one\ntwo" is stored as "one two", so a box can be compared with the
            // status line, which has no such breaks.
            CString joined = text;
            joined.Replace(L"\n", L" ");
            boxes.push_back(joined);
            // Answers the box at once with 1, the value of IDOK, so no test waits for a click.
            return 1;
        });
    }
    void TearDown() override
    {
        // The hook holds this fixture's address, so it must be gone before the fixture is
        // destroyed.
        CXMsgBox::SetAnswerHook({});
        CVSWorklistMLSupport::UnloadStringTable();
        SetWLGlobalObjectFunction(nullptr);
    }

    void MakeStudy(int count)
    {
        // Exit code 0 is required. If the script fails, the function returns here and paths stays
        // empty.
        ASSERT_EQ(testkit::RunPython(testkit::Quote(std::string(PELIDOR_TEST_DATA) + "/send_study.py") + " make " +
                                     testkit::Quote(source) + " " + std::to_string(count)),
                  0);
        for (const auto& entry : fs::directory_iterator(source))
            paths.push_back(entry.path().string());
        // directory_iterator gives no fixed order. Sorting makes paths[0], paths[1] and so on the
        // same files in each run, and as ListFiles() keeps the order, paths[2] is the third file
        // to be sent. The tests that name a file in a message rely on this.
        std::sort(paths.begin(), paths.end());
    }
    // Appends, so a second call in one test would list the files twice. It must follow
    // MakeStudy(), else the list stays empty.
    void ListFiles()
    {
        for (const std::string& path : paths)
            files.AddTail(Wide(path));
    }
    // storescp with the transfer-syntax option given ("+xa" all, "+xi" implicit only).
    void StartServer(const std::string& syntaxOption)
    {
        port = netpeers::freePort();
        server = std::make_unique<netpeers::Process>(
            std::vector<std::string>{"storescp", syntaxOption, "-aet", "STORESCP", "-od", received, std::to_string(port)},
            folder + "/storescp.log");
        // The process starts on its own time. Without this wait the first connection could come
        // before storescp listens and be refused.
        ASSERT_TRUE(netpeers::waitForPort(port));
    }
    // Returns what the script prints, for instance "equal 3\n", and leaves the exit code aside: a
    // mismatch then shows up in the failure message as the script's own words. A patient id is
    // given when the dialog was told to change it.
    std::string Compare(const std::string& patientId = "")
    {
        std::string output;
        testkit::RunPython(testkit::Quote(std::string(PELIDOR_TEST_DATA) + "/send_study.py") + " compare " +
                               testkit::Quote(source) + " " + testkit::Quote(received) +
                               (patientId.empty() ? "" : " " + patientId),
                           &output);
        return output;
    }

    // StartServer() must have run, or the port field gets 0. A test that wants other fields
    // overwrites them afterwards.
    void Open(CWLSendDlg& dialog, const std::string& host = "127.0.0.1")
    {
        ASSERT_TRUE(dialog.Create(CWLSendDlg::IDD, nullptr));
        // The dialog opens with defaults of its own, so title, host and port are replaced here to
        // reach the test server.
        dialog.SetDlgItemText(CWLSendDlg::kIdAeTitle, L"STORESCP");
        dialog.SetDlgItemText(CWLSendDlg::kIdHost, Wide(host));
        dialog.SetDlgItemText(CWLSendDlg::kIdPort, Wide(std::to_string(port)));
    }
    // Sends the click notification straight to the dialog, so the handler has finished when this
    // returns. It works for a disabled button too and does not change the state of a check box,
    // which is why the tests call CheckDlgButton first.
    static void Press(CWLSendDlg& dialog, int id)
    {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog.GetSafeHwnd(), id)));
    }
    // Pumps until the worker has ended (at most 60 s).
    // A dialog sending 120 files, once two of them have gone.
    std::unique_ptr<CWLSendDlg> SendingDialog()
    {
        // 120 files leave enough work that the sending is still under way when the test steps in
        // after the second.
        MakeStudy(120);
        ListFiles();
        StartServer("+xa");
        // On the heap, so that the test can destroy the dialog at the moment it chooses and look
        // at the files afterwards.
        auto dialog = std::make_unique<CWLSendDlg>(&files);
        Open(*dialog);
        Press(*dialog, IDOK);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // No sleep in this loop, so the dialog is handed over soon after the second file. After 60
        // seconds it is handed over in whatever state it is.
        while (dialog->GetFilesSent() < 2 && std::chrono::steady_clock::now() < end)
            AfxPumpPendingMessages();
        return dialog;
    }

    // Pumps until the worker has ended, for at most 60 seconds, and returns false if it is still
    // sending then. Callers assert the result, as the counts and texts are final only after it.
    static bool WaitIdle(CWLSendDlg& dialog)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (dialog.IsSending() && std::chrono::steady_clock::now() < end) {
            // The wait has to pump messages: a loop that just slept would keep the dialog, which
            // lives on this thread, from handling anything.
            AfxPumpPendingMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One more round for messages that were queued between the last pump and the end of the
        // sending.
        AfxPumpPendingMessages();
        return !dialog.IsSending();
    }
    static CString Caption(CWLSendDlg& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }
    // The position is a percentage of the files sent: 100 after a full run, 33 after one of three,
    // 0 when no connection came about.
    static int Progress(CWLSendDlg& dialog)
    {
        return static_cast<int>(::SendMessageW(::GetDlgItem(dialog.GetSafeHwnd(), CWLSendDlg::kIdProgress), PBM_GETPOS, 0, 0));
    }
    // Expected texts come from the string table the dialog uses, so most tests hold when the
    // wording changes.
    static CString Text(UINT id) { return CVSWorklistMLSupport::GetString(id); }
    // For texts with a single number in them, such as 1007 with the count of files sent.
    static CString Formatted(UINT id, int value)
    {
        CString text;
        text.Format(Text(id), value);
        return text;
    }
    // The same for texts with a single string in them. The argument's type picks the overload, so
    // a CString is passed through GetString().
    static CString Formatted(UINT id, LPCWSTR value)
    {
        CString text;
        text.Format(Text(id), value);
        return text;
    }
    // The failure's status line: its detail, then what arrived and what did not.
    static CString FailedText(const CString& detail, int sent, int total)
    {
        CString counts;
        // Three numbers go in: with 2 sent of 5 they are 2, 5 and 3, which reads "2 of 5 files
        // were sent, 3 were not."
        counts.Format(Text(1042), sent, total, total - sent);
        return Formatted(1005, detail.GetString()) + L" " + counts;
    }
    // The Transfer Syntax UID of a received file, as dcmdump reads it.
    static std::string SyntaxOf(const fs::path& file)
    {
        std::string output;
        // Element 0002,0010 is printed with its value in brackets. -Un keeps the UID as a number;
        // dcmdump would otherwise print its name without brackets.
        testkit::RunTool("dcmdump -q -Un +P 0002,0010 " + testkit::Quote(file), &output);
        const size_t open = output.find('['), close = output.find(']');
        // Without a pair of brackets the whole output is returned, so a comparison that fails
        // shows what dcmdump said.
        return open != std::string::npos && close > open ? output.substr(open + 1, close - open - 1) : output;
    }
    // Counts directory entries, whole or not, so a file cut off halfway would be counted as well.
    size_t ReceivedCount() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(received), fs::directory_iterator()));
    }

    std::string folder, source, received;
    std::vector<std::string> paths;
    // The dialog is given the address of this list, so the list must outlive it.
    CStringList files;
    int port = 0;
    // Resetting it ends the server, which is how a test gets a dead port.
    std::unique_ptr<netpeers::Process> server;
    // Texts of the message boxes in the order they came up. They pile up over a test, so tests
    // that loop clear them after each round.
    std::vector<CString> boxes;
};

TEST_F(SendDialogTest, OpensWithTheDefaultsAndTheFileCount)
{
    // No files, one and several: nothing to send disables the button, and one file has a text of
    // its own.
    struct Case {
        int count;
        CString status;
        BOOL sendEnabled;
    } cases[] = {{0, Text(1003), FALSE}, {1, Text(1002), TRUE}, {3, Formatted(1001, 3), TRUE}};
    for (const Case& c : cases) {
        CStringList list;
        // The path need not exist, because opening the dialog just counts the entries.
        for (int i = 0; i < c.count; ++i)
            list.AddTail(L"/nowhere.dcm");
        CWLSendDlg dialog(&list);
        ASSERT_TRUE(dialog.Create(CWLSendDlg::IDD, nullptr));
        EXPECT_EQ(Caption(dialog, CWLSendDlg::kIdStatus), c.status) << c.count;
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(dialog.GetSafeHwnd(), IDOK)), c.sendEnabled) << c.count;
        EXPECT_EQ(Caption(dialog, CWLSendDlg::kIdAeTitle), CString(L"KORRIN"));
        EXPECT_EQ(Caption(dialog, CWLSendDlg::kIdPort), CString(L"104"));
        EXPECT_EQ(Caption(dialog, IDOK), Text(1012));
        EXPECT_EQ(::SendMessageW(::GetDlgItem(dialog.GetSafeHwnd(), CWLSendDlg::kIdCompression), CB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(::SendMessageW(::GetDlgItem(dialog.GetSafeHwnd(), CWLSendDlg::kIdCompression), CB_GETCOUNT, 0, 0), 6);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.GetSafeHwnd(), CWLSendDlg::kIdNewId)));
        // The tick is set first, since the click that follows merely notifies the dialog, which
        // then reads the box and enables the field for the new id.
        dialog.CheckDlgButton(CWLSendDlg::kIdChangeId, BST_CHECKED);
        Press(dialog, CWLSendDlg::kIdChangeId);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog.GetSafeHwnd(), CWLSendDlg::kIdNewId)));
        dialog.DestroyWindow();
    }
}

TEST_F(SendDialogTest, SendsEveryFileAndTheyArriveEqual)
{
    MakeStudy(3);
    ListFiles();
    StartServer("+xa");
    CWLSendDlg dialog(&files);
    Open(dialog);
    Press(dialog, IDOK);
    ASSERT_TRUE(WaitIdle(dialog));
    EXPECT_EQ(dialog.GetFilesSent(), 3);
    EXPECT_EQ(dialog.GetStatusText(), Text(1013));
    EXPECT_EQ(Progress(dialog), 100);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Formatted(1007, 3));
    EXPECT_EQ(Caption(dialog, IDOK), Text(1012));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog.GetSafeHwnd(), IDCANCEL)));
    EXPECT_EQ(Compare(), "equal 3\n");
    // What arrives is as valid as what was sent: dciodvfy finds nothing the source lacks.
    for (const auto& entry : fs::directory_iterator(received)) {
        std::string sent, got;
        // grep -c prints 0 when nothing matches, so std::stoi below gets a number even for a file
        // without errors. The first source file serves as the measure for each one received.
        testkit::RunTool("dciodvfy " + testkit::Quote(paths.front()) + " 2>&1 | grep -c '^Error'", &sent);
        testkit::RunTool("dciodvfy " + testkit::Quote(entry.path()) + " 2>&1 | grep -c '^Error'", &got);
        EXPECT_LE(std::stoi(got), std::stoi(sent)) << entry.path();
    }
    dialog.DestroyWindow();
}

// The end box and Stop's box count the files in words that read right for one file.
TEST_F(SendDialogTest, TheCountOfFilesSentReadsRightForOne)
{
    MakeStudy(1);
    ListFiles();
    StartServer("+xa");
    CWLSendDlg dialog(&files);
    Open(dialog);
    Press(dialog, IDOK);
    ASSERT_TRUE(WaitIdle(dialog));
    EXPECT_EQ(dialog.GetFilesSent(), 1);
    // Comparing the whole vector checks two things at once: that exactly one box came up and what
    // it said.
    EXPECT_EQ(boxes, std::vector<CString>{Text(1034)});
    // The wording itself is pinned here, because a comparison with the string table alone would
    // pass for "1 files".
    EXPECT_EQ(Text(1034), CString(L"1 file was sent."));
    EXPECT_EQ(CWLSendDlg::SentText(1), Text(1034));
    EXPECT_EQ(CWLSendDlg::SentText(2), Formatted(1007, 2));
    EXPECT_EQ(Compare(), "equal 1\n");
    dialog.DestroyWindow();
}

TEST_F(SendDialogTest, ChangedPatientIdToAnImplicitOnlyServer)
{
    MakeStudy(2);
    ListFiles();
    // The server takes implicit VR only while the files are made in explicit VR, so they must be
    // converted on the way, and the new patient id has to survive that.
    StartServer("+xi");
    CWLSendDlg dialog(&files);
    Open(dialog);
    dialog.CheckDlgButton(CWLSendDlg::kIdChangeId, BST_CHECKED);
    dialog.SetDlgItemText(CWLSendDlg::kIdNewId, L"NEWPID");
    Press(dialog, IDOK);
    ASSERT_TRUE(WaitIdle(dialog));
    EXPECT_EQ(dialog.GetFilesSent(), 2);
    EXPECT_EQ(Compare("NEWPID"), "equal 2\n");
    for (const auto& entry : fs::directory_iterator(received))
        EXPECT_EQ(SyntaxOf(entry.path()), "1.2.840.10008.1.2");
    dialog.DestroyWindow();
}

// "DICOM JPEG Lossless compression" to a server that takes it, and to one that takes only
// uncompressed data.
TEST_F(SendDialogTest, JpegLosslessArrivesWithTheSourcePixelsOrIsRefusedByName)
{
    MakeStudy(2);
    ListFiles();
    StartServer("+xa");
    // One storescp serves both rounds. What differs is the list of syntaxes the dialog may
    // propose: without JPEG Lossless in it, no such syntax can be agreed on and the compression
    // chosen in the box must be refused.
    for (const bool accepted : {true, false}) {
        // Emptied and made again, so the second round's count of 0 is not spoiled by the first
        // round's files.
        fs::remove_all(received);
        fs::create_directories(received);
        if (accepted)
            DefineServiceList({static_cast<TRANSFER_SYNTAX>(123), EXPLICIT_LITTLE_ENDIAN});  // JPEG Lossless SV1
        else
            DefineServiceList({EXPLICIT_LITTLE_ENDIAN, IMPLICIT_LITTLE_ENDIAN});
        CWLSendDlg dialog(&files);
        Open(dialog);
        ::SendMessageW(::GetDlgItem(dialog.GetSafeHwnd(), CWLSendDlg::kIdCompression), CB_SETCURSEL, 3, 0);
        Press(dialog, IDOK);
        ASSERT_TRUE(WaitIdle(dialog));
        if (accepted) {
            EXPECT_EQ(dialog.GetFilesSent(), 2) << marnoctest::Utf8(dialog.GetStatusText());
            for (const auto& entry : fs::directory_iterator(received))
                EXPECT_EQ(SyntaxOf(entry.path()), "1.2.840.10008.1.2.4.70");
            EXPECT_EQ(Compare(), "equal 2\n");
            EXPECT_EQ(boxes, std::vector<CString>{Formatted(1007, 2)});
        } else {
            EXPECT_EQ(dialog.GetFilesSent(), 0);
            // The file, its syntax and what the server took for the class instead.
            CString refused;
            // The text names the compression asked for, the first file, at which the run ends, and
            // the syntax that was agreed on for the class.
            refused.Format(Text(1011), L"JPEG_LOSSLESS_HIER_14", Wide(paths[0]).GetString(), L"EXPLICIT_LITTLE_ENDIAN");
            EXPECT_EQ(dialog.GetStatusText(), FailedText(refused, 0, 2));
            EXPECT_EQ(ReceivedCount(), 0u);
        }
        boxes.clear();
        dialog.DestroyWindow();
    }
}

// A study of three syntaxes, one file deflated, with the dialog's defaults: each file arrives in
// its own syntax, at a storescp that parses what it takes and at one that writes the bytes as
// they came, and each stored file reads back (dcmdump) with the source's attributes and pixels.
TEST_F(SendDialogTest, DeflatedAndMixedSyntaxesArriveWholeAtAParsingAndAByteKeepingServer)
{
    MakeStudy(3);
    // Runs parallel to paths: the first file stays as it was made, the second is deflated with
    // dcmconv, the third compressed to JPEG Lossless with dcmcjpeg. The loop starts at 1 because
    // the first entry has no command.
    const std::vector<std::vector<std::string>> encoders = {{}, {"dcmconv", "+td"}, {"dcmcjpeg", "+e1"}};
    for (size_t i = 1; i < paths.size(); ++i) {
        std::vector<std::string> command = encoders[i];
        // Written beside the source and renamed over it, as the tool cannot well read and write
        // one file at once. The names in paths stay valid and the folder still holds three files
        // for the comparison.
        command.insert(command.end(), {paths[i], paths[i] + ".new"});
        ASSERT_EQ(netpeers::runProgram(command), 0) << command[0];
        fs::rename(paths[i] + ".new", paths[i]);
    }
    // Files are stored under other names than they were sent, so the syntaxes are compared as a
    // multiset, without regard to which file has which. The check that follows makes sure the
    // three really differ before anything is sent.
    std::multiset<std::string> sourceSyntaxes;
    for (const std::string& path : paths)
        sourceSyntaxes.insert(SyntaxOf(path));
    ASSERT_EQ(sourceSyntaxes,
              (std::multiset<std::string>{"1.2.840.10008.1.2.1", "1.2.840.10008.1.2.1.99", "1.2.840.10008.1.2.4.70"}));
    ListFiles();
    // Deflated explicit VR little endian (104) and JPEG Lossless SV1 (123) besides the plain ones.
    DefineServiceList({EXPLICIT_LITTLE_ENDIAN, IMPLICIT_LITTLE_ENDIAN, static_cast<TRANSFER_SYNTAX>(104),
                       static_cast<TRANSFER_SYNTAX>(123)});
    for (const bool keepsBytes : {false, true}) {
        SCOPED_TRACE(keepsBytes ? "bytes kept" : "parsed");
        fs::remove_all(received);
        fs::create_directories(received);
        port = netpeers::freePort();
        std::vector<std::string> arguments = {"storescp", "+xa", "-aet", "STORESCP", "-od", received};
        // With +B storescp writes the data set as it came in. Without it the data is parsed and
        // written anew, which could hide a wrongly encoded stream or trip over it.
        if (keepsBytes)
            arguments.push_back("+B");
        // The port is storescp's positional argument and goes after the options.
        arguments.push_back(std::to_string(port));
        server = std::make_unique<netpeers::Process>(arguments, folder + "/storescp.log");
        ASSERT_TRUE(netpeers::waitForPort(port));
        CWLSendDlg dialog(&files);
        Open(dialog);
        Press(dialog, IDOK);
        ASSERT_TRUE(WaitIdle(dialog));
        EXPECT_EQ(dialog.GetFilesSent(), 3) << marnoctest::Utf8(dialog.GetStatusText());
        EXPECT_EQ(boxes, std::vector<CString>{Formatted(1007, 3)});
        std::multiset<std::string> got;
        for (const auto& entry : fs::directory_iterator(received)) {
            got.insert(SyntaxOf(entry.path()));
            std::string dump;
            EXPECT_EQ(testkit::RunTool("dcmdump -q +E " + testkit::Quote(entry.path()) + " 2>&1", &dump), 0) << dump;
            // dcmdump may report errors in its log and still end with 0, so the output is searched
            // as well.
            EXPECT_EQ(dump.find("E: "), std::string::npos) << entry.path() << dump.substr(0, 2000);
        }
        EXPECT_EQ(got, sourceSyntaxes);
        EXPECT_EQ(Compare(), "equal 3\n");
        boxes.clear();
        dialog.DestroyWindow();
        // Ends this round's server before the next round starts one with other options.
        server.reset();
    }
}

// A site list of 150 storage services, more than one association holds: Send proposes the
// class the files are of and every file arrives; Network Test proposes verification alone.
TEST_F(SendDialogTest, ASiteListOfManyServicesSendsAndTests)
{
    MakeStudy(2);
    ListFiles();
    StartServer("+xa");
    CDcmAssoc::DcmDeleteServiceList("Storage_SCU_Service_List");
    std::vector<std::string> names = {"VerificationSOPClass", "CTImageStorage"};
    // Two names are there already and 3 to 150 adds 148, which makes 150. An association has room
    // for 128 presentation contexts, as their ids are the odd numbers from 1 to 255.
    for (int i = 3; i <= 150; ++i) {
        names.push_back("SITE_CLASS_" + std::to_string(i));
        // The name is cleared first, so that creating it does not meet an earlier entry of the
        // same name.
        CDcmAssoc::DcmDeleteService(names.back().c_str());
        ASSERT_EQ(CDcmAssoc::DcmCreateServiceFromUID(names.back().c_str(),
                                                     ("1.2.826.0.1.3680043.10.1437.77." + std::to_string(i)).c_str(),
                                                     "SendTestSyntaxes", 0, 0),
                  DCM_SUCCESS);
    }
    // The pointers are taken after names is complete. Growing that vector moves its strings, and
    // pointers taken earlier could dangle.
    std::vector<const char*> list;
    for (const std::string& name : names)
        list.push_back(name.c_str());
    list.push_back(nullptr);
    ASSERT_EQ(CDcmAssoc::DcmCreateServiceList("Storage_SCU_Service_List", list.data()), DCM_SUCCESS);
    CWLSendDlg dialog(&files);
    Open(dialog);
    Press(dialog, CWLSendDlg::kIdNetworkTest);
    // No WaitIdle() here: the network test runs inside the click, so its box is there when Press()
    // returns.
    EXPECT_EQ(boxes, std::vector<CString>{Text(1014)});
    boxes.clear();
    Press(dialog, IDOK);
    ASSERT_TRUE(WaitIdle(dialog));
    EXPECT_EQ(dialog.GetFilesSent(), 2) << marnoctest::Utf8(dialog.GetStatusText());
    EXPECT_EQ(boxes, std::vector<CString>{Formatted(1007, 2)});
    EXPECT_EQ(Compare(), "equal 2\n");
    dialog.DestroyWindow();
}

// An archive that runs out of room at the third of five files: the box counts what arrived and
// what did not, names the file, and says what the status means.
TEST_F(SendDialogTest, APartSentIsCountedAndTheStatusNamed)
{
    MakeStudy(5);
    ListFiles();
    port = netpeers::freePort();
    const std::string events = folder + "/peer";
    // The peer gets a list of statuses to answer the stores with, in order: 0 and 0 accept the
    // first two files, 0xA700 turns down the third.
    server = std::make_unique<netpeers::Process>(
        std::vector<std::string>{"/usr/bin/python3", std::string(PELIDOR_TEST_DATA) + "/store_status_peer.py",
                                 std::to_string(port), events, "0,0,0xA700"},
        folder + "/peer.log");
    ASSERT_TRUE(netpeers::waitForPort(port));
    CWLSendDlg dialog(&files);
    Open(dialog);
    Press(dialog, IDOK);
    ASSERT_TRUE(WaitIdle(dialog));
    EXPECT_EQ(dialog.GetFilesSent(), 2) << marnoctest::Utf8(dialog.GetStatusText());
    CString why;
    // The inner text gives the status as a number and in words, and the outer one puts the file's
    // name before it. The third file is paths[2], since the files go out in sorted order.
    why.Format(Text(1037), 0xA700, L"Refused: Out of Resources");
    CString refused;
    refused.Format(Text(1035), Wide(paths[2]).GetString(), why.GetString());
    EXPECT_EQ(dialog.GetStatusText(), FailedText(refused, 2, 5));
    EXPECT_NE(marnoctest::Utf8(dialog.GetStatusText()).find("2 of 5 files were sent, 3 were not."), std::string::npos);
    EXPECT_EQ(boxes, std::vector<CString>{dialog.GetStatusText()});
    dialog.DestroyWindow();
}

TEST_F(SendDialogTest, BadFileEndsTheRunAndKeepsTheEarlierOnes)
{
    MakeStudy(2);
    std::ofstream(folder + "/text.dcm") << "not a DICOM file";
    {
        // Half of a real file: it starts as a proper DICOM file and breaks off inside, unlike the
        // text file, which fails from its first bytes.
        std::ifstream in(paths[1], std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(folder + "/truncated.dcm", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    StartServer("+xa");
    for (const std::string& bad : {folder + "/missing.dcm", folder + "/text.dcm", folder + "/truncated.dcm"}) {
        fs::remove_all(received);
        fs::create_directories(received);
        CStringList list;
        // The bad file stands between two good ones. A count of 1 then shows both that the earlier
        // file is kept and that the later one is not tried.
        for (const std::string& path : {paths[0], bad, paths[1]})
            list.AddTail(Wide(path));
        CWLSendDlg dialog(&list);
        Open(dialog);
        Press(dialog, IDOK);
        ASSERT_TRUE(WaitIdle(dialog));
        EXPECT_EQ(dialog.GetFilesSent(), 1) << bad;
        CString notRead;
        notRead.Format(Text(1043), Wide(bad).GetString(), Text(1009).GetString());
        EXPECT_EQ(dialog.GetStatusText(), FailedText(notRead, 1, 3)) << bad;
        // One of three files is 33 percent, rounded down.
        EXPECT_EQ(Progress(dialog), 33) << bad;
        EXPECT_EQ(ReceivedCount(), 1u) << bad;
        // The box says it whole, as the status line shows only its start.
        EXPECT_EQ(boxes, std::vector<CString>{dialog.GetStatusText()}) << bad;
        boxes.clear();
        dialog.DestroyWindow();
    }
}

TEST_F(SendDialogTest, DeadPortAndNetworkTest)
{
    MakeStudy(1);
    ListFiles();
    StartServer("+xa");
    CWLSendDlg dialog(&files);
    Open(dialog);
    Press(dialog, CWLSendDlg::kIdNetworkTest);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Text(1014));

    // With the server gone nothing listens on the port, so the system refuses the connection at
    // once and the five seconds below are ample.
    server.reset();
    const auto start = std::chrono::steady_clock::now();
    Press(dialog, CWLSendDlg::kIdNetworkTest);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Each failure says what the network said: the port refused the connection.
    ASSERT_EQ(boxes.size(), 2u);
    const std::string test = marnoctest::Utf8(boxes[1]);
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means the
    // text starts with these words.
    EXPECT_EQ(test.rfind("The network test failed: ", 0), 0u) << test;
    EXPECT_NE(test.find("Connection refused"), std::string::npos) << test;

    Press(dialog, IDOK);
    ASSERT_TRUE(WaitIdle(dialog));
    const std::string status = marnoctest::Utf8(dialog.GetStatusText());
    EXPECT_EQ(status.rfind("Could not connect to the server: ", 0), 0u) << status;
    EXPECT_NE(status.find("127.0.0.1:" + std::to_string(port)), std::string::npos) << status;
    EXPECT_NE(status.find("Connection refused"), std::string::npos) << status;
    EXPECT_EQ(Progress(dialog), 0);
    EXPECT_EQ(Caption(dialog, IDOK), Text(1012));
    // Two boxes came from the two network tests, the third from the failed sending. They are not
    // cleared in between.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2], dialog.GetStatusText());
    dialog.DestroyWindow();
}

TEST_F(SendDialogTest, FieldsThatNameNoServerAreRefused)
{
    // The last column is the id of the text that explains the refusal, 0 if the fields are
    // accepted: 1031 for the title, 1032 for the host, 1033 for the port. The rows sit at the
    // limits: 65535 is accepted and 65536 refused, and the title of 17 characters is one over the
    // 16 that DICOM allows.
    struct Case {
        const wchar_t* title;
        const wchar_t* host;
        const wchar_t* port;
        UINT text;
    } cases[] = {
        {L"STORESCP", L"127.0.0.1", L"abc", 1033},  {L"STORESCP", L"127.0.0.1", L"0", 1033},
        {L"STORESCP", L"127.0.0.1", L"65536", 1033}, {L"STORESCP", L"127.0.0.1", L"-5", 1033},
        {L"STORESCP", L"127.0.0.1", L"", 1033},     {L"SEVENTEEN_LETTERS", L"127.0.0.1", L"104", 1031},
        {L"", L"127.0.0.1", L"104", 1031},          {L"A\\B", L"127.0.0.1", L"104", 1031},
        {L"A\tB", L"127.0.0.1", L"104", 1031},      {L"STORESCP", L"", L"104", 1032},
        {L"STORESCP", L"a host", L"104", 1032},     {L" STORESCP ", L"localhost", L"65535", 0},
    };
    for (const Case& c : cases) {
        WLSendPeer peer;
        EXPECT_EQ(CWLDicomSender::CheckPeer(c.title, c.host, c.port, peer), c.text) << marnoctest::Utf8(c.title) << marnoctest::Utf8(c.port);
    }
    WLSendPeer peer;
    ASSERT_EQ(CWLDicomSender::CheckPeer(L" STORESCP ", L"localhost", L"65535", peer), 0u);
    // The blanks around the title are dropped and not counted as a mistake, so the peer is called
    // by the bare name.
    EXPECT_EQ(peer.aeTitle, CString(L"STORESCP"));
    EXPECT_EQ(peer.port, 65535);

    // One file in the list, so that the refusal below comes from the port and not from an empty
    // list.
    files.AddTail(L"/nowhere.dcm");
    CWLSendDlg dialog(&files);
    Open(dialog);
    dialog.SetDlgItemText(CWLSendDlg::kIdPort, L"abc");
    Press(dialog, IDOK);
    Press(dialog, CWLSendDlg::kIdNetworkTest);
    // The fields are checked before a worker is started, so there is nothing to wait for and both
    // buttons give the same text.
    EXPECT_FALSE(dialog.IsSending());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], Text(1033));
    EXPECT_EQ(boxes[1], Text(1033));
    EXPECT_EQ(Caption(dialog, IDOK), Text(1012));
    dialog.DestroyWindow();
}

TEST_F(SendDialogTest, StopHaltsAndSendStartsAfresh)
{
    MakeStudy(120);
    ListFiles();
    StartServer("+xa");
    CWLSendDlg dialog(&files);
    Open(dialog);
    Press(dialog, IDOK);
    // While sending, the same button means Stop, and the button to close is disabled.
    EXPECT_EQ(Caption(dialog, IDOK), Text(1004));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.GetSafeHwnd(), IDCANCEL)));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (dialog.GetFilesSent() < 3 && std::chrono::steady_clock::now() < end)
        AfxPumpPendingMessages();
    // This second press is the Stop. It returns after the worker has ended, so the state can be
    // checked without pumping.
    Press(dialog, IDOK);
    EXPECT_FALSE(dialog.IsSending());
    // Read after the stop, as the number could still have grown while the worker finished its
    // file.
    const int sent = dialog.GetFilesSent();
    EXPECT_GE(sent, 3);
    EXPECT_LT(sent, 120);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Formatted(1007, sent));
    EXPECT_EQ(Caption(dialog, IDOK), Text(1012));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog.GetSafeHwnd(), IDCANCEL)));
    // Counter and folder must agree: no file counted that did not arrive, and none stored that was
    // not counted.
    EXPECT_EQ(ReceivedCount(), static_cast<size_t>(sent));

    Press(dialog, IDOK);
    ASSERT_TRUE(WaitIdle(dialog));
    // The new run begins at the first file and counts from 0, so the result is 120 and not 120
    // less those sent before the stop.
    EXPECT_EQ(dialog.GetFilesSent(), 120);
    EXPECT_EQ(Compare(), "equal 120\n");
    dialog.DestroyWindow();
}

TEST_F(SendDialogTest, EscapeWhileSendingEndsTheDialogWithWholeFiles)
{
    auto dialog = SendingDialog();
    // Escape reaches a dialog as IDCANCEL with no control handle. It comes through even though the
    // button with that id is disabled while sending.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(dialog->IsSending());
    // Taken before the dialog is destroyed, since the count is gone with it.
    const int sent = dialog->GetFilesSent();
    dialog.reset();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ReceivedCount(), static_cast<size_t>(sent));
    // An equal number of files does not show that the last one is complete, so each is read
    // through by dcmdump, which must end with 0.
    for (const auto& entry : fs::directory_iterator(received))
        EXPECT_EQ(testkit::RunTool("dcmdump -q " + testkit::Quote(entry.path()) + " >/dev/null"), 0) << entry.path();
}

// Escape pressed twice while sending: the second press is handled while the first waits for
// the worker, and the program must not end in the join of a thread already joined.
TEST_F(SendDialogTest, EscapeTwiceWhileSendingEndsTheDialogOnce)
{
    auto dialog = SendingDialog();
    // The posted press waits in the queue while the one below is sent directly. It is handled when
    // the first handler pumps messages during its wait, so the second press runs nested inside the
    // first.
    dialog->PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(dialog->IsSending());
    const int sent = dialog->GetFilesSent();
    dialog.reset();
    // Neither press may bring up the box that counts the files sent, which belongs to Stop and to
    // the end of a run.
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ReceivedCount(), static_cast<size_t>(sent));
}

} // namespace send_dialog_test
