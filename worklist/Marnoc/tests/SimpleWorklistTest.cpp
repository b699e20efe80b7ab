// The study-list module entry: the monitor choice at Init, the messages it answers, and a
// Destroy that tolerates a second call.
#include "Marnoc/WLMediumFolder.h"
#include "Marnoc/WLSendDlg.h"
#include "Marnoc/XSimpleWorklist.h"
#include "Ylvane/XMsgBox.h"
#include "Ylvane/XSelectMonitor.h"
#include "Ylvane/YlvaneEntry.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Reports count monitors and keeps the positions passed to SetSelectedMonitor and
// ShowWorklistOnMonitor in separate lists, so a test can tell a monitor that was chosen from a
// study list that was shown. The other overrides do nothing or answer null or 0.
class Monitors : public IXMonitorManager {
public:
    IXMonitor* GetMonitorAtPoint(int, int) override { return nullptr; }
    IXMonitor* GetMonitor(int) override { return nullptr; }
    int GetMonitorIndexAtPoint(int, int, int) override { return 0; }
    int GetMonitorCount() override { return count; }
    void EnableViewerKeys(int) override {}
    void SetSelectedMonitor(int position) override { selected.push_back(position); }
    int ShowWorklistOnMonitor(int position, int command, int update) override
    {
        shown.push_back(position);
        return 1;
    }

    int count = 1;
    std::vector<int> selected;
    std::vector<int> shown;
};

// At namespace scope because Lookup is a plain function and can capture nothing. Both tests begin
// by assigning a fresh Monitors, which empties the two lists and sets count back to 1.
Monitors g_monitors;

// Any id but 1002 gets null, so the module has to run with the monitor manager as its sole host
// object.
void* Lookup(UINT id) { return id == 1002 ? &g_monitors : nullptr; }
void* LookupGUI(int id) { return Lookup(static_cast<UINT>(id)); }

ModuleMessageRecord Record(const wchar_t* xml)
{
    ModuleMessageRecord record;
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(xml);
    record.first = document;
    // Filled beforehand so that a test can see whether Send left the second node alone or emptied
    // it.
    record.second = CreateXMLDocument(L"previous", FALSE);
    return record;
}

TEST(SimpleWorklist, OneMonitorNoChoiceTwoMonitorsCancelGivesMonitorZero)
{
    const std::string medium = std::string(PELIDOR_TEST_TMP) + "/entry-medium/";
    std::filesystem::create_directories(medium);
    SetWLMediumFolder(CString(medium.c_str()));
    SetGlobalObjectInterfaceGUI(&LookupGUI);  // as the viewer module hands it on at its start
    // A folder without a DICOMDIR: the study list's box says so.
    CXMsgBox::SetAnswerHook([](const CString&, int) { return IDOK; });
    int asked = 0;
    // Writes 1 into selected and yet returns IDCANCEL: the cancel has to win, so position 0 is
    // expected below although 1 was written.
    CXSelectMonitor::SetAnswerHook([&](int count, int& selected) {
        ++asked;
        EXPECT_EQ(count, 2);
        selected = 1;
        return static_cast<INT_PTR>(IDCANCEL);
    });
    g_monitors = Monitors();
    CXSimpleWorklist single;
    EXPECT_EQ(single.Init(&Lookup), 1);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(g_monitors.selected.empty());
    EXPECT_EQ(g_monitors.shown, std::vector<int>{0});  // no burn.xml: the list is shown

    g_monitors = Monitors();
    g_monitors.count = 2;
    // The stream is a temporary, closed at the end of the statement, so the whole file is on disk
    // before Init looks for it.
    std::ofstream(medium + "burn.xml") << "<burn><ulk_directcd><property><worklist>0</worklist></property>"
                                          "</ulk_directcd></burn>";
    CXSimpleWorklist two;
    EXPECT_EQ(two.Init(&Lookup), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(g_monitors.selected, std::vector<int>{0});
    EXPECT_TRUE(g_monitors.shown.empty());  // worklist "0": the list stays hidden
    CXSelectMonitor::SetAnswerHook(nullptr);
    // The folder outlives the test and is not emptied at its start. A burn.xml left here would
    // hide the list in the first half of the next run.
    std::filesystem::remove(medium + "burn.xml");
    EXPECT_EQ(CXSimpleWorklist::GetGlobalObject(1002), &g_monitors);
}

TEST(SimpleWorklist, MessagesAndTheirAnswers)
{
    g_monitors = Monitors();
    CXSimpleWorklist module;
    module.Init(&Lookup);
    struct Case {
        UINT id;
        const wchar_t* xml;
        int expected;
        bool secondKept;
    };
    // For 1509 the pelidor_related text has to be exactly 1: "true" and " 1" with a leading blank
    // both give 0 and leave the second node as it was.
    const Case cases[] = {
        {1509, L"<q><pelidor_related>1</pelidor_related><study_instance_uid>1.2</study_instance_uid></q>", 1, false},
        {1509, L"<q><pelidor_related>true</pelidor_related></q>", 0, true},
        {1509, L"<q><pelidor_related> 1</pelidor_related></q>", 0, true},
        {1603, L"<q><instance><file_location></file_location></instance></q>", 1, true},
        {1708, L"<q><study_instance_uid>9.9</study_instance_uid></q>", 1, true},
        {1000, L"<q/>", -1, true},
        {1526, L"<q/>", -1, true},
        // The protocol store: a request it does not know is refused; a get is answered.
        {1530, L"<q/>", 0, true},
        {1523, L"<worklist><request object=\"HANGPROT\" action=\"GET\"><hangprot><hangprot_key>1</hangprot_key></hangprot></request></worklist>", 1, true},
    };
    std::vector<int> sendDialogs;
    CWLSendDlg::SetModalHook([&sendDialogs](CWLSendDlg& dialog) {
        sendDialogs.push_back(dialog.GetFileCount());
        return INT_PTR(IDCANCEL);
    });
    for (const Case& c : cases) {
        ModuleMessageRecord record = Record(c.xml);
        EXPECT_EQ(module.Send(c.id, nullptr, &record), c.expected) << c.id;
        // Tests the smart pointer, not the document's content: false in the table means that Send
        // left the node null.
        EXPECT_EQ(static_cast<bool>(record.second), c.secondKept) << c.id;
    }
    // Both nodes are null here; these five ids must answer 0 to a record without a request.
    ModuleMessageRecord empty;
    for (UINT id : {1509u, 1523u, 1530u, 1603u, 1708u})
        EXPECT_EQ(module.Send(id, nullptr, &empty), 0) << id;
    // The hook refers to the local sendDialogs, so it must not outlive this test.
    CWLSendDlg::SetModalHook({});
    // The empty location is not listed; the dialog opens with no file.
    EXPECT_EQ(sendDialogs, std::vector<int>{0});
    EXPECT_EQ(module.Request(1234, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(module.Destroy(), 1);
    EXPECT_EQ(module.Destroy(), 1);
}

} // namespace
