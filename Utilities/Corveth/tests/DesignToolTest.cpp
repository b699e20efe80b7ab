// The design band in an offscreen screen window: custom designs from the user's data folder,
// the design file of the settings found by name in any case, imports that ask before they
// overwrite, and speed and gain choices carried into the settings and the display information.
#include "Corveth/ZeltoECGDesignTool.h"
#include "Corveth/ZeltoECGScreen.h"

#include "ecg/VyxRECtrlOption.h"

#include "base/CodePage.h"
#include "testkit/TestKit.h"
#include "ui/FileDialog.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace designtooltest {

namespace fs = std::filesystem;

std::vector<std::string>& Boxes()
{
    static std::vector<std::string> boxes;
    return boxes;
}

int AnswerNo(LPCWSTR text, LPCWSTR, UINT, void*)
{
    Boxes().push_back(base::ToNarrow(text, CP_UTF8));
    return IDNO;
}

std::vector<CString>& Chosen()
{
    static std::vector<CString> chosen;
    return chosen;
}

int ChooseFiles(CFileDialog& dialog, void*)
{
    EXPECT_EQ(dialog.GetFilter(), CString(L"ECG Design (*.xml)|*.xml"));
    if (Chosen().empty())
        return IDCANCEL;
    dialog.SetPathNames(Chosen());
    return IDOK;
}

CString Wide(const fs::path& path) { return CString(base::ToWide(path.string(), CP_UTF8).c_str()); }

void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string Read(const fs::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DesignToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(PELIDOR_TEST_TMP) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        designs = root / "data" / "pelidor" / "ECGDesign";
        Boxes().clear();
        Chosen().clear();
        SetMessageBoxHook(AnswerNo, nullptr);
        SetFileDialogHook(ChooseFiles, nullptr);
    }
    void TearDown() override
    {
        if (screen.GetSafeHwnd())
            screen.DestroyWindow();
        if (frame.GetSafeHwnd())
            frame.DestroyWindow();
        SetMessageBoxHook(nullptr, nullptr);
        SetFileDialogHook(nullptr, nullptr);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
    }
    void Settings(int design, const std::string& path)
    {
        Write(root / "config" / "pelidor" / "EcgSetting.xml",
              "<TESSARIN_ECG_DISPLAY_SETTING><Design><ID>" + std::to_string(design) + "</ID><FilePath>" + path +
                  "</FilePath></Design></TESSARIN_ECG_DISPLAY_SETTING>");
    }
    void Open()
    {
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"Design", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 900,
                                   nullptr, nullptr));
        ASSERT_TRUE(screen.Create(&frame, 1));
        screen.MoveWindow(0, 0, 1200, 900, TRUE);
    }
    ZeltoECGDesignTool& Tool() { return screen.GetDesignTool(); }
    CString Text(CComboBox& list, int row)
    {
        CString text;
        list.GetLBText(row, text);
        return text;
    }
    void Click(CWnd& control)
    {
        Tool().SendMessage(WM_COMMAND, MAKEWPARAM(control.GetDlgCtrlID(), BN_CLICKED),
                           reinterpret_cast<LPARAM>(control.GetSafeHwnd()));
    }
    void Choose(CComboBox& list, int row)
    {
        list.SetCurSel(row);
        Tool().SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    }

    fs::path root, designs;
    CWnd frame;
    ZeltoECGScreen screen;
};

TEST_F(DesignToolTest, TheSettingsDesignFileIsFoundByItsNameInAnyCase)
{
    Write(designs / "wide.xml", "<x/>");
    Write(designs / "Other.xml", "<x/>");
    Write(designs / "notes.txt", "");
    Settings(-1, "C:\\X\\Wide.XML");
    Open();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Tool().GetDesignFolder(), Wide(designs));
    EXPECT_EQ(Tool().GetCustomBox().GetCheck(), BST_CHECKED);
    CComboBox& list = Tool().GetDesignList();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(Text(list, list.GetCurSel()), CString(L"wide"));
    EXPECT_EQ(screen.GetOption().nDesignID, -1);
    EXPECT_EQ(screen.GetOption().strDesignFilePath, CString(L"C:\\X\\Wide.XML"));
    // The other item: its file in the design folder becomes the design.
    const int other = list.GetCurSel() == 0 ? 1 : 0;
    Choose(list, other);
    EXPECT_EQ(screen.GetOption().strDesignFilePath, Wide(designs / "Other.xml"));
}

TEST_F(DesignToolTest, AMissingDesignFileGivesTheFirstOfTheFolder)
{
    Write(designs / "Only.xml", "<x/>");
    Settings(-1, (root / "gone.xml").string());
    Open();
    EXPECT_EQ(Tool().GetDesignList().GetCurSel(), 0);
    EXPECT_EQ(screen.GetOption().strDesignFilePath, Wide(designs / "Only.xml"));
}

TEST_F(DesignToolTest, StockDesignsAndSpeedsAndGains)
{
    Settings(7, "");
    Open();
    CComboBox& list = Tool().GetDesignList();
    EXPECT_EQ(list.GetCount(), 31);
    EXPECT_EQ(list.GetCurSel(), 7);
    EXPECT_EQ(Tool().GetLastStockDesign(), 7);
    EXPECT_EQ(Text(Tool().GetSpeedList(), 0), CString(L"12.5mm/sec"));
    EXPECT_EQ(Tool().GetSpeedList().GetCount(), 3);
    EXPECT_EQ(Text(Tool().GetLimbGainList(), 3), CString(L"20mm/mV"));
    EXPECT_EQ(Tool().GetChestGainList().GetCount(), 4);
    Choose(list, 12);
    EXPECT_EQ(screen.GetOption().nDesignID, 12);
    EXPECT_EQ(Tool().GetLastStockDesign(), 12);
    const __VYX_RE_DISPLAY_INFO before = screen.GetDisplayInfo();
    Choose(Tool().GetLimbGainList(), 3);
    EXPECT_EQ(screen.GetOption().nLimbGain, 3);
    EXPECT_EQ(screen.GetDisplayInfo().nLimbGain, 3);
    EXPECT_EQ(screen.GetDisplayInfo().nSpeed, before.nSpeed);
    EXPECT_EQ(screen.GetDisplayInfo().nChestGain, before.nChestGain);
    // Custom designs on with an empty folder: the message, and back to the last stock design.
    Tool().GetCustomBox().SetCheck(BST_CHECKED);
    Click(Tool().GetCustomBox());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "There is no ECG design file.");
    EXPECT_EQ(Tool().GetCustomBox().GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(screen.GetOption().nDesignID, 12);
    EXPECT_EQ(list.GetCurSel(), 12);
}

TEST_F(DesignToolTest, ImportsMakeTheFolderAndAskBeforeOverwriting)
{
    Settings(3, "");
    Open();
    EXPECT_FALSE(fs::exists(designs));
    // Cancelled: nothing changes.
    Click(Tool().GetImportButton());
    EXPECT_FALSE(fs::exists(designs));
    EXPECT_EQ(screen.GetOption().nDesignID, 3);

    Write(root / "in" / "First.xml", "<first/>");
    Write(root / "in" / "Second.xml", "<second/>");
    Chosen() = {Wide(root / "in" / "First.xml"), Wide(root / "in" / "Second.xml")};
    Click(Tool().GetImportButton());
    EXPECT_EQ(Read(designs / "First.xml"), "<first/>");
    EXPECT_EQ(Read(designs / "Second.xml"), "<second/>");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(screen.GetOption().nDesignID, -1);
    EXPECT_EQ(Tool().GetCustomBox().GetCheck(), BST_CHECKED);
    EXPECT_EQ(Tool().GetDesignList().GetCount(), 2);

    // The same name again: "Overwrite ?", answered No, keeps the old file; still custom designs.
    Write(root / "again" / "First.xml", "<changed/>");
    Chosen() = {Wide(root / "again" / "First.xml")};
    Click(Tool().GetImportButton());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Overwrite ?");
    EXPECT_EQ(Read(designs / "First.xml"), "<first/>");
    EXPECT_EQ(screen.GetOption().nDesignID, -1);
    EXPECT_EQ(Tool().GetDesignList().GetCount(), 2);
}

} // namespace designtooltest
