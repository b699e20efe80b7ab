// The protocol-copy dialog against a loopback stand-in of the study list and the archive (a
// Python http.server behind a test module): the users and levels it lists, the institution
// filter, the protocols of a chosen user, the names of the copies (read by xmllint from the
// create requests the stand-in received), a failed copy among three; and the group chooser.
#include "Ylvane/XMsgBox.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "testkit/TestKit.h"
#include "ui/ComboBox.h"
#include "ui/CommonControls.h"
#include "ui/ListCtrl.h"
#include "ui/UiThread.h"
#include "ui/WinMessages.h"
#include "viewer/loading/tests/LoaderTestHost.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/HPManagerRecords.h"
#include "viewer/protocol/VDlgHPCopy.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPCopy.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/protocol/tests/ProtocolFiles.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hpcopydialogtest {

namespace fs = std::filesystem;
using protocoltest::Narrow;

// The study list's and the archive's answers: 1970 the users (or an answer without any), a
// search the protocols of the user it names, a get the stored text of that protocol (none for
// key 102), a create a new key; every create request kept as create-N.xml.
const char* StubScript()
{
    // The tests rest on details of this script. Level code 1 is sent twice, to show that the
    // dialog lists it once. User 10 alone has protocols. Creates are numbered as they arrive, so a
    // protocol that is never sent leaves no gap. The system picks a free port, and its number is
    // written under another name and then renamed, so whoever sees the file "port" finds it
    // complete.
    return R"PY(
import http.server, os, re, sys
from xml.sax.saxutils import escape
folder = sys.argv[1]
USERS = '''<response>
<user><uk>77</uk><id>me</id><un>Me</un><lc>1</lc><ic>A</ic></user>
<user><uk>10</uk><id>rad-ann</id><un>Ann</un><lc>1</lc><ic>A</ic></user>
<user><uk>11</uk><id>rad-bob</id><un>Bob</un><lc>2</lc><ic>B</ic></user>
<user><uk>12</uk><id>res-cid</id><un>Cid</un><lc>2</lc><ic>A</ic></user>
<user_level><level><level_code>1</level_code><level_name>Radiologist</level_name></level>
<level><level_code>2</level_code><level_name>Resident</level_name></level>
<level><level_code>1</level_code><level_name>Radiologist</level_name></level></user_level>
</response>'''
creates = [0]

def hangprot(key, name):
    return ('<hangprot><hangprot_key>%d</hangprot_key><monitor_count>1</monitor_count><station_key>x</station_key>'
            '<hangprot_name>%s</hangprot_name><modality_code>CR</modality_code><bodyparts>CHEST</bodyparts>'
            '<hangprot_desc>PA</hangprot_desc><user_type>SINGLE_USER</user_type></hangprot>' % (key, name))

class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def answer(self, text):
        data = text.encode('utf-8')
        self.send_response(200); self.send_header('Content-Length', str(len(data))); self.end_headers()
        self.wfile.write(data)
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', '0'))).decode('utf-8')
        if self.path == '/1970':
            bare = os.path.exists(os.path.join(folder, 'no-users'))
            return self.answer('<response/>' if bare else USERS)
        if self.path == '/1530':
            user = re.search(r'<user_key[^>]*>(\d+)<', body)
            listed = ''
            if user and user.group(1) == '10':
                listed = hangprot(101, 'Chest(2)') + hangprot(102, 'Chest(3)') + hangprot(103, 'Chest(4)')
            return self.answer('<worklist><response>%s</response></worklist>' % listed)
        if self.path == '/1523':
            key = re.search(r'<hangprot_key>(\d+)<', body).group(1)
            stored = open(os.path.join(folder, 'protocol.xml')).read()
            clob = '' if key == '102' else '<hangprot_xml_clob>%s</hangprot_xml_clob>' % escape(stored)
            return self.answer('<worklist><response><hangprot>%s</hangprot></response></worklist>' % clob)
        if self.path == '/1512':
            creates[0] += 1
            with open(os.path.join(folder, 'create-%d.xml' % creates[0]), 'w') as f:
                f.write(body)
            return self.answer('<worklist><response><hangprot><hangprot_key>%d</hangprot_key>'
                               '<update_dttm>20261230101010</update_dttm></hangprot></response></worklist>'
                               % (500 + creates[0]))
        self.answer('<response/>')

server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
with open(os.path.join(folder, 'port.tmp'), 'w') as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(folder, 'port.tmp'), os.path.join(folder, 'port'))
server.serve_forever()
)PY";
}

// The study-list module of the test: each request posted to the stand-in with curl, its answer
// handed back as the module would.
class StubModule : public IXCommonModule {
public:
    // Starts the server and waits until it has told its port. When it does not start, m_port stays
    // 0 and Running answers false; the constructor itself reports nothing.
    explicit StubModule(const fs::path& folder) : m_folder(folder)
    {
        // The temporary stream closes at the end of the statement, so the script is fully on disk
        // before python opens it.
        std::ofstream(folder / "stub.py") << StubScript();
        std::string pid;
        // The server runs on in the background while the shell ends. Its own output is discarded,
        // so the echoed process id is all that the call captures.
        testkit::RunTool("/usr/bin/python3 " + testkit::Quote(folder / "stub.py") + " " + testkit::Quote(folder) +
                             " > /dev/null 2>&1 & echo $!",
                         &pid);
        m_pid = std::atoi(pid.c_str());
        testkit::WaitUntil([&] { return fs::exists(folder / "port"); });
        std::ifstream(folder / "port") >> m_port;
    }
    ~StubModule() override
    {
        // The test for a positive id matters: kill with 0 would signal the whole process group,
        // the test program included.
        if (m_pid > 0)
            kill(m_pid, SIGTERM);
    }
    // A copy would stop the same server a second time from its own destructor, so copying is ruled
    // out.
    StubModule(const StubModule&) = delete;
    StubModule& operator=(const StubModule&) = delete;

    int Send(UINT id, IXCommonModule*, void* data) override
    {
        auto* record = static_cast<ModuleMessageRecord*>(data);
        IXMLDOMDocumentPtr answer = Post(id, Narrow(record->first->Getxml()));
        if (!answer)
            return 0;
        // The caller supplies the node that takes the answer; the document received here is
        // dropped on return. Without an answer that node is left alone and 0 is returned.
        CopyNodeInto(record->second, answer->GetdocumentElement(), TRUE);
        return 1;
    }
    int Request(UINT id, IXCommonModule*, void*, void* out) override
    {
        // The user list is the one request served this way: it has no input document, so an empty
        // body is posted, and the answer goes out as a whole document. Other ids are refused with
        // 0.
        if (id != CVDlgHPCopy::kUserRequest || out == nullptr)
            return 0;
        IXMLDOMDocumentPtr answer = Post(id, std::string());
        if (!answer)
            return 0;
        *static_cast<IXMLDOMDocumentPtr*>(out) = answer;
        return 1;
    }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    bool Running() const { return m_port > 0; }

private:
    // Sends one body to the path named by the id and parses what comes back. An empty handle
    // stands for both a failed transfer and an answer that is not XML.
    IXMLDOMDocumentPtr Post(UINT id, const std::string& body)
    {
        const fs::path sent = m_folder / "sent.xml";
        // The body travels in a file, so its quotes and angle brackets never meet the shell. The
        // stream is closed by the end of the statement, before curl reads the file. Since each
        // call overwrites the same file, requests must follow one another.
        std::ofstream(sent, std::ios::trunc) << body;
        std::string out;
        if (testkit::RunTool("curl -s --data-binary @" + testkit::Quote(sent) + " http://127.0.0.1:" +
                                 std::to_string(m_port) + "/" + std::to_string(id),
                             &out) != 0)
            return IXMLDOMDocumentPtr();
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        // Each byte becomes one wide character, which is right for ASCII, so the script's answers
        // should keep to that.
        if (!document->loadXML(CString(std::wstring(out.begin(), out.end()).c_str())))
            return IXMLDOMDocumentPtr();
        return document;
    }

    // The meeting place with the server: the script, its port, the posted body and the create
    // requests all lie here.
    fs::path m_folder;
    int m_pid = 0;
    int m_port = 0;
};

class Profile : public protocoltest::ProfileFake {
public:
    int IsInstitutionFilterEnabled() override { return filter; }
    // With 1 the dialog shows just the users of the current user's institution; with 0 it shows
    // those of the others too. Set it before the dialog is opened.
    int filter = 0;
};

// Runs the steps once the dialog shows, then closes it.
struct Session {
    CDialog* dialog = nullptr;
    std::function<void()> steps;
    INT_PTR endWith = IDCANCEL;
    bool done = false;
};

void ActOnDialog(Session& s)
{
    // While the window is missing or hidden the function posts itself again and returns, so that
    // the modal loop can go on and show the dialog.
    if (s.dialog->GetSafeHwnd() == nullptr || !::IsWindowVisible(s.dialog->GetSafeHwnd())) {
        RunOnUiThreadAfter(20, [&s] { ActOnDialog(s); });
        return;
    }
    s.steps();
    // A failed ASSERT in the steps leaves only their lambda, so control still arrives here and the
    // dialog gets closed.
    s.done = true;
    // The handle is looked at again because the steps may have closed the dialog themselves.
    if (s.dialog->GetSafeHwnd() != nullptr)
        s.dialog->EndDialog(static_cast<int>(s.endWith));
}

INT_PTR RunDialog(CDialog& dialog, std::function<void()> steps, INT_PTR endWith = IDCANCEL)
{
    Session session{&dialog, std::move(steps), endWith};
    MakeUiThread();
    // Has to be posted before DoModal, which does not return until the dialog ends; the steps then
    // run from inside its loop.
    RunOnUiThreadAfter(20, [&session] { ActOnDialog(session); });
    const INT_PTR result = dialog.DoModal();
    // If the dialog ended early, the expectations in the steps would never have run and the test
    // would pass unnoticed.
    EXPECT_TRUE(session.done);
    return result;
}

std::vector<std::string> Column(CDialog& dialog, UINT id, int column = 0)
{
    auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(static_cast<int>(id)));
    std::vector<std::string> rows;
    // A missing control gives no rows, the same as an empty list.
    for (int r = 0; list != nullptr && r < list->GetItemCount(); ++r)
        rows.push_back(Narrow(list->GetItemText(r, column)));
    return rows;
}

class HPCopyDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVViewerMLSupport::LoadStringTable();
        // Named after the running test, so that one test's port file and create requests are not
        // taken for another's.
        folder = protocoltest::Scratch("copy-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Must come before the server starts. A "port" file left from an earlier run would end the
        // wait at once with a dead port, and old create files or "no-users" would falsify the
        // checks.
        fs::remove_all(folder);
        fs::create_directories(folder);
        stub = std::make_unique<StubModule>(folder);
        // A fatal failure in SetUp keeps the test body from running, so no dialog is opened
        // without a server.
        ASSERT_TRUE(stub->Running());
        CVHP protocol;
        protocol.MakeDefaultHP(1);
        IXMLDOMNodePtr root = CreateXMLDocument(L"Hanging_Protocol", FALSE);
        protocol.WriteXML(root);
        // The server opens this file on each get request, so it only has to exist before the first
        // protocol is fetched.
        std::ofstream(folder / "protocol.xml") << Narrow(root->Getxml());
        info.texts[corbant::kSystemInfoProgramFolder] = CString(folder.wstring().c_str()) + L"/";
        host.Global(corbant::kGlobalSystemInfo, &info);
        host.Global(corbant::kGlobalInfoFromServer, &profile);
        host.Global(corbant::kGlobalStudyListModule, stub.get());
        host.Global(corbant::kGlobalMonitorManager, &monitors);
        host.Viewer(corbant::kViewerHPManager, &manager);
        // The current user's own Chest.
        auto own = std::make_unique<_HPRESPONSEINFO>();
        // This entry already holds the name Chest, which forces the copies of Ann's protocols to
        // take other names.
        own->HPKey = 1;
        own->Name = L"Chest";
        own->GroupKey = 3;
        own->UserType = L"SINGLE_USER";
        manager.AddHPResInfo(std::move(own));
    }
    void TearDown() override
    {
        // The hook of the copy test refers to a local vector of the test body, which is gone by
        // now, so it must not stay in place.
        CXMsgBox::SetAnswerHook(nullptr);
        manager.UnInitialize();
    }

    fs::path folder;
    std::unique_ptr<StubModule> stub;
    viewertesthost::ScopedHost host;
    LoaderTestSystemInfo info;
    viewertesthost::MonitorManagerFake monitors;
    Profile profile;
    CVHPManager manager;
};

// Levels once by code, users but the current one, the level and the institution filters; the
// filter holds for the search too.
TEST_F(HPCopyDialogTest, UsersAreListedByLevelAndInstitution)
{
    CVDlgHPCopy dialog;
    RunDialog(dialog, [&] {
        // Two distinct codes in the answer and one entry that the dialog has without any answer,
        // as the test without users shows, make 3.
        EXPECT_EQ(dialog.Levels().size(), 3U);
        auto* levels = static_cast<CComboBox*>(dialog.GetDlgItem(CVDlgHPCopy::kLevel));
        ASSERT_NE(levels, nullptr);
        EXPECT_EQ(levels->GetCount(), 3);
        // The template's depth of the level box is its list's: the box shows its face above the
        // users list, not over it.
        CRect box, users;
        levels->GetWindowRect(&box);
        dialog.GetDlgItem(CVDlgHPCopy::kUsers)->GetWindowRect(&users);
        EXPECT_LE(box.bottom, users.top);
        EXPECT_EQ(dialog.CurrentUserKey(), CString(L"77"));
        EXPECT_EQ(dialog.CurrentIC(), CString(L"A"));
        EXPECT_EQ(Column(dialog, CVDlgHPCopy::kUsers), (std::vector<std::string>{"rad-ann", "rad-bob", "res-cid"}));
        // Column 2 shows the level's name, looked up from the codes 1, 2 and 2.
        EXPECT_EQ(Column(dialog, CVDlgHPCopy::kUsers, 2),
                  (std::vector<std::string>{"Radiologist", "Resident", "Resident"}));
        // Entry 2 is Resident, which leaves Bob and Cid.
        levels->SetCurSel(2);
        // SetCurSel sends no notification, so the message that a user's choice would cause is sent
        // by hand.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CVDlgHPCopy::kLevel, CBN_SELCHANGE), 0);
        EXPECT_EQ(Column(dialog, CVDlgHPCopy::kUsers), (std::vector<std::string>{"rad-bob", "res-cid"}));
        dialog.SetDlgItemText(CVDlgHPCopy::kID, L"rad");
        dialog.SearchByID();
        // The ids rad-ann and rad-bob both match, but Ann is a Radiologist: the search works
        // within the chosen level.
        EXPECT_EQ(Column(dialog, CVDlgHPCopy::kUsers), (std::vector<std::string>{"rad-bob"}));
    });

    profile.filter = 1;
    // A new dialog, so that its users are loaded with the filter switched on. Bob belongs to
    // institution B and the current user to A, so Bob drops out.
    CVDlgHPCopy filtered;
    RunDialog(filtered, [&] {
        EXPECT_EQ(Column(filtered, CVDlgHPCopy::kUsers), (std::vector<std::string>{"rad-ann", "res-cid"}));
        filtered.SetDlgItemText(CVDlgHPCopy::kID, L"rad");
        filtered.SearchByID();
        EXPECT_EQ(Column(filtered, CVDlgHPCopy::kUsers), (std::vector<std::string>{"rad-ann"}))
            << "a user of another institution found by the search";
        // An empty search text lifts the search but not the institution filter: Ann and Cid
        // return, Bob does not.
        filtered.SetDlgItemText(CVDlgHPCopy::kID, L"");
        filtered.SearchByID();
        EXPECT_EQ(Column(filtered, CVDlgHPCopy::kUsers).size(), 2U);
    });
}

TEST_F(HPCopyDialogTest, AnAnswerWithoutUsersListsNothing)
{
    // The script looks for this file at each user request and then answers with an empty response,
    // so it has to be there before the dialog loads.
    std::ofstream(folder / "no-users") << "1";
    CVDlgHPCopy dialog;
    RunDialog(dialog, [&] {
        EXPECT_TRUE(dialog.Users().empty());
        EXPECT_TRUE(Column(dialog, CVDlgHPCopy::kUsers).empty());
        auto* levels = static_cast<CComboBox*>(dialog.GetDlgItem(CVDlgHPCopy::kLevel));
        // The entry that does not come from the answer is still there.
        EXPECT_EQ(levels->GetCount(), 1);
        // Row 0 does not exist here, and asking for its protocols must simply leave the list
        // empty.
        dialog.LoadUserProtocols(0);
        EXPECT_TRUE(dialog.Available().empty());
        dialog.CopySelectedProtocols();
    });
    // Nothing was selected, so the copy must not have sent a create request.
    EXPECT_FALSE(fs::exists(folder / "create-1.xml"));
}

// Three protocols of Ann, each listed as Chest; the second cannot be fetched: its message, two
// copies named Chest_Copy and Chest_Copy_Copy beside the user's own Chest, the final count.
TEST_F(HPCopyDialogTest, CopiesGetUniqueNamesAndAFailedOneIsReported)
{
    std::vector<std::string> messages;
    // The hook answers in place of a user, so the copying is not held up by a message box and the
    // texts can be compared afterwards.
    CXMsgBox::SetAnswerHook([&messages](const CString& text, int) {
        messages.push_back(Narrow(text));
        return 1;
    });
    CVDlgHPCopy dialog;
    RunDialog(dialog, [&] {
        auto* users = static_cast<CListCtrl*>(dialog.GetDlgItem(CVDlgHPCopy::kUsers));
        // Row 0 is Ann, whose key 10 is the one for which the script lists protocols.
        users->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Changing the row's state in code does not count as a click, so the notification that
        // loads her protocols is sent separately.
        NMHDR click{users->GetSafeHwnd(), CVDlgHPCopy::kUsers, NM_CLICK};
        dialog.SendMessage(WM_NOTIFY, CVDlgHPCopy::kUsers, reinterpret_cast<LPARAM>(&click));
        // The names arrive as Chest(2), Chest(3) and Chest(4); the list shows them without the
        // bracketed part, so the rows look alike and differ by key alone.
        EXPECT_EQ(Column(dialog, CVDlgHPCopy::kAvailable), (std::vector<std::string>{"Chest", "Chest", "Chest"}));
        dialog.ToggleSelectAll(CVDlgHPCopy::kAvailable);
        auto* available = static_cast<CListCtrl*>(dialog.GetDlgItem(CVDlgHPCopy::kAvailable));
        EXPECT_EQ(available->GetSelectedCount(), 3U);
        EXPECT_TRUE(available->GetCheck(1)) << "a selected row is checked";
        dialog.AddSelectedProtocols();
        // The rows are still selected, so this second call offers the same three again and must
        // add none.
        dialog.AddSelectedProtocols();
        EXPECT_EQ(dialog.Selected().size(), 3U) << "a protocol added twice";
        dialog.ToggleSelectAll(CVDlgHPCopy::kSelected);
        EXPECT_TRUE(dialog.GetDlgItem(CVDlgHPCopy::kCopy)->IsWindowEnabled());
        dialog.CopySelectedProtocols();
        CString status;
        dialog.GetDlgItemText(CVDlgHPCopy::kStatus, status);
        // The copy has finished when the call returns, so the status can be read at once. Keys 101
        // and 103 went through and 102 came without its stored text, hence 2 of 3.
        EXPECT_EQ(Narrow(status), "Copy finished. (2 / 3)");
        // The bar counts protocols dealt with, so it reaches the end although one of them failed.
        EXPECT_EQ(dialog.GetDlgItem(CVDlgHPCopy::kProgress)->SendMessage(PBM_GETPOS, 0, 0), 100);
        EXPECT_EQ(dialog.Selected().size(), 3U) << "the selection is kept after a copy";
    });
    EXPECT_EQ(messages, (std::vector<std::string>{"The hanging protocol could not be copied : Chest"}));
    struct Expected {
        const char* file;
        const char* name;
    };
    // Key 101 finds Chest taken and becomes Chest_Copy. Key 102 fails before a create is sent. Key
    // 103 finds Chest and Chest_Copy both taken and becomes Chest_Copy_Copy. It is the third
    // protocol but the second request, so it lies in create-2.xml.
    for (const Expected& e : {Expected{"create-1.xml", "Chest_Copy(-1)"}, Expected{"create-2.xml", "Chest_Copy_Copy(-1)"}}) {
        const fs::path file = folder / e.file;
        ASSERT_TRUE(fs::exists(file)) << e.file;
        EXPECT_EQ(protocoltest::XPathText(file, "//request[@action='CREATE']/hangprot/hangprot_name"), e.name);
        EXPECT_EQ(protocoltest::XPathText(file, "//hangprot/grop_key"), "3");
        EXPECT_EQ(protocoltest::XPathText(file, "//hangprot/user_type"), "SINGLE_USER");
        // Counts an element, not a text: the protocol must be nested in the request as XML nodes,
        // although the get answer delivered it as escaped text.
        EXPECT_EQ(protocoltest::XPathText(file, "count(//hangprot/hangprot_xml_clob/Hanging_Protocol)"), "1");
    }
    EXPECT_FALSE(fs::exists(folder / "create-3.xml"));
}

TEST(HPCopyGroupChooser, TheChosenGroupIsReportedAndAnUnknownOneTakesTheFirst)
{
    // Must precede the GetString calls below, which supply the expected texts.
    CVViewerMLSupport::LoadStringTable();
    viewertesthost::ScopedHost host;
    const CString site = CVViewerMLSupport::GetString(CVHPCopy::kSiteText);
    const CString user = CVViewerMLSupport::GetString(CVHPCopy::kUserText);
    struct Case {
        CString given;
        int pick;  // -1: the user changes nothing
        CString reported;
    };
    // An empty and an unknown group both fall back to the first entry, the site. The user group is
    // found at index 1. In the last case the site is given and the user then picks entry 1.
    const Case cases[] = {{CString(), -1, site}, {L"Elsewhere", -1, site}, {user, -1, user}, {site, 1, user}};
    for (const Case& c : cases) {
        CVHPCopy chooser;
        chooser.SetSelection(c.given);
        // Neither an index nor the -1 of an empty selection, so steps that never ran cannot pass
        // for a result.
        int shown = -2;
        const INT_PTR result = RunDialog(chooser, [&] {
            auto* groups = static_cast<CComboBox*>(chooser.GetDlgItem(CVHPCopy::kGroups));
            EXPECT_EQ(groups->GetCount(), 2);
            shown = groups->GetCurSel();
            if (c.pick >= 0) {
                groups->SetCurSel(c.pick);
                // Setting the selection in code is silent, so the chooser learns of the pick from
                // this message.
                chooser.SendMessage(WM_COMMAND, MAKEWPARAM(CVHPCopy::kGroups, CBN_SELCHANGE), 0);
            }
        }, IDOK);
        EXPECT_EQ(result, IDOK);
        // Taken before the pick, so the last case expects 0 here although it reports the user
        // group.
        EXPECT_EQ(shown, c.given == user ? 1 : 0) << Narrow(c.given);
        // Asked after the dialog has closed, so the chooser has to keep the selection itself and
        // cannot read it from the box.
        EXPECT_EQ(chooser.GetSelection(), c.reported) << Narrow(c.given);
    }
}

} // namespace hpcopydialogtest
