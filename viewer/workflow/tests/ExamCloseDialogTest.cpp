// The exam-close dialog over a test configuration: it opens with the container's stored scope,
// next operation and save flag, stores what OK leaves into the container and writes
// Exam_close_option from the first value that differs (read back by xmllint), and only the
// dedicated Ctrl+Shift+Alt+End confirms.
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/config/tests/ConfigTestHost.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/UiThread.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"
#include "viewer/actions/VUIMapManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/workflow/VDlgExamClose.h"

#include <gtest/gtest.h>

#include <string>

namespace examclosedialogtest {

// Ties the settings and the toolbox manager to the lookups the dialog uses. The argument becomes
// the content of viewer_config, so a test decides which sections exist.
struct Host {
    configtest::Lookups lookups;
    configtest::Settings settings;
    CVToolboxDataManager toolbox;
    explicit Host(const std::string& general)
    {
        CVViewerMLSupport::LoadStringTable();
        lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        lookups.Set(corbant::kViewerToolboxDataManager, &toolbox);
        EXPECT_TRUE(settings.Load("<viewer_config>" + general + "</viewer_config>"));
    }
    CVTBContainerData& Container() { return *toolbox.GetTBContainerData(); }
    // Sets the container only and leaves the settings document alone. That lets a test give the
    // two different values and see which of them the dialog follows.
    void Store(int next, int mode, int save)
    {
        Container().SetExamCloseNextOP(next);
        Container().SetExamCloseMode(mode);
        Container().SetExamCloseSaveImageChanges(save);
    }
};

std::string Options(const char* next, const char* mode, const char* save)
{
    return std::string("<General><Exam_close_option><Next_operation>") + next + "</Next_operation><Close_mode>" + mode +
           "</Close_mode><Save_change_images>" + save + "</Save_change_images></Exam_close_option></General>";
}

CComboBox* NextList(CVDlgExamClose& dialog)
{
    return static_cast<CComboBox*>(dialog.GetDlgItem(CVDlgExamClose::kNextList));
}

// CheckRadioButton changes the button states but sends the dialog no command, so the click is sent
// separately with the id in the low word and BN_CLICKED in the high word. The range from
// kCloseExam to kClosePatient has to cover the three scope buttons, since the others in it are
// cleared.
void Click(CVDlgExamClose& dialog, UINT id)
{
    dialog.CheckRadioButton(CVDlgExamClose::kCloseExam, CVDlgExamClose::kClosePatient, static_cast<int>(id));
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

TEST(ExamCloseDialog, OpensWithTheStoredOptions)
{
    ASSERT_TRUE(MakeUiThread());
    // Modes 1 and 2 check the second and third button, while 7 and -1 fall back to the first. Next
    // operations 2 and -4 match no entry of the two-entry list and leave it without a selection,
    // -1. Any save value other than zero, even -3, checks the box.
    const struct {
        const char* name;
        int next, mode, save;
        UINT checked;
        int selected;
        UINT saveState;
    } cases[] = {
        {"next 2 is no entry, all exams, save", 2, 1, 1, CVDlgExamClose::kCloseAll, -1, BST_CHECKED},
        {"study list, patient", 1, 2, 0, CVDlgExamClose::kClosePatient, 1, BST_UNCHECKED},
        {"a scope outside 0-2 leaves the first", 0, 7, 0, CVDlgExamClose::kCloseExam, 0, BST_UNCHECKED},
        {"negative values", -4, -1, -3, CVDlgExamClose::kCloseExam, -1, BST_CHECKED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The document holds zeros throughout while the container gets the values of the case, so
        // the dialog passes only if it opens from the container.
        Host host(Options("0", "0", "0"));
        host.Store(c.next, c.mode, c.save);
        CVDlgExamClose dialog;
        ASSERT_TRUE(dialog.Create(CVDlgExamClose::kTemplateId, nullptr));
        for (const UINT id : {CVDlgExamClose::kCloseExam, CVDlgExamClose::kCloseAll, CVDlgExamClose::kClosePatient})
            EXPECT_EQ(dialog.IsDlgButtonChecked(id), id == c.checked ? static_cast<UINT>(BST_CHECKED) : 0u) << id;
        ASSERT_NE(NextList(dialog), nullptr);
        EXPECT_EQ(NextList(dialog)->GetCount(), 2);
        EXPECT_EQ(NextList(dialog)->GetCurSel(), c.selected);
        // Already answers from the list before OK is pressed, including -1 when no entry is
        // selected.
        EXPECT_EQ(dialog.GetNextOperation(), c.selected);
        EXPECT_FALSE(dialog.GetDlgItem(CVDlgExamClose::kSaveChanges)->IsWindowVisible()) << "the box is hidden";
        EXPECT_EQ(dialog.IsDlgButtonChecked(CVDlgExamClose::kSaveChanges), static_cast<UINT>(c.saveState));
        dialog.DestroyWindow();
    }
}

TEST(ExamCloseDialog, OkStoresTheContainerAndWritesFromTheFirstChange)
{
    ASSERT_TRUE(MakeUiThread());
    // Next operation, mode and save flag are compared in this order. In the second row the first
    // difference is the mode, 0 to 1; in the third it is the next operation, 1 to 0. Either way
    // the change counts as one store, not one for each element.
    const struct {
        const char* name;
        UINT radio;
        int entry;
        int stores;
        const char* next; // what xmllint reads back, "" for an element not written
        const char* mode;
        const char* save;
    } cases[] = {
        {"nothing changed writes nothing", CVDlgExamClose::kCloseExam, 1, 0, "1", "0", "0"},
        {"only the mode rewrites mode and save", CVDlgExamClose::kCloseAll, 1, 1, "1", "1", "0"},
        {"the next operation rewrites all three", CVDlgExamClose::kClosePatient, 0, 1, "0", "2", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Host host("<General><Exam_close_option><Next_operation>1</Next_operation><Close_mode>0</Close_mode>"
                  "<Save_change_images>0</Save_change_images></Exam_close_option></General>");
        // Container and document start with the same 1, 0, 0, so the first case has no difference
        // against either and must leave both counters at zero.
        host.Store(1, 0, 0);
        CVDlgExamClose dialog;
        ASSERT_TRUE(dialog.Create(CVDlgExamClose::kTemplateId, nullptr));
        Click(dialog, c.radio);
        // Selecting an entry by code sends no selection-change message, so OnOK has to read the
        // list itself to get the new value.
        NextList(dialog)->SetCurSel(c.entry);
        dialog.OnOK();
        EXPECT_EQ(host.settings.stores, c.stores);
        EXPECT_EQ(host.settings.saves, c.stores) << "each store is saved at once";
        // The mode is the distance of the button's id from kCloseExam, so kClosePatient gives 2.
        // Reordering the ids would change the stored numbers.
        EXPECT_EQ(host.Container().GetExamCloseMode(), static_cast<int>(c.radio - CVDlgExamClose::kCloseExam));
        EXPECT_EQ(host.Container().GetExamCloseNextOP(), c.entry);
        EXPECT_EQ(dialog.GetCloseOption(), static_cast<int>(c.radio - CVDlgExamClose::kCloseExam));
        const auto file = host.settings.Write("exam-close.xml");
        const std::string base = "string(/viewer_config/General/Exam_close_option/";
        EXPECT_EQ(configtest::XPath(file, base + "Next_operation)"), c.next);
        EXPECT_EQ(configtest::XPath(file, base + "Close_mode)"), c.mode);
        EXPECT_EQ(configtest::XPath(file, base + "Save_change_images)"), c.save);
        // OnOK is called directly on a modeless dialog, so the window is destroyed here only if it
        // still exists.
        if (dialog.GetSafeHwnd() != nullptr)
            dialog.DestroyWindow();
    }
}

TEST(ExamCloseDialog, WithoutTheSectionOnlyTheContainerChanges)
{
    ASSERT_TRUE(MakeUiThread());
    for (const char* general : {"<General/>", "<Other/>", "<General><Exam_close_option>abc</Exam_close_option></General>"}) {
        SCOPED_TRACE(general);
        Host host(general);
        // The expected result is worked out from the XML itself: only the third text contains the
        // section. Its content "abc" has no child elements, yet the section's presence is enough
        // for the call to return true.
        EXPECT_EQ(CVDlgExamClose::StoreCloseOptions(1, 1, 1), std::string(general).find("Exam_close") != std::string::npos);
    }
    Host host("<General/>");
    host.Store(0, 0, 0);
    CVDlgExamClose dialog;
    ASSERT_TRUE(dialog.Create(CVDlgExamClose::kTemplateId, nullptr));
    Click(dialog, CVDlgExamClose::kCloseAll);
    dialog.OnOK();
    // Nothing can be stored without the section, but the choice still reaches the container, so it
    // holds for the running program.
    EXPECT_EQ(host.settings.stores, 0);
    EXPECT_EQ(host.Container().GetExamCloseMode(), 1);
    if (dialog.GetSafeHwnd() != nullptr)
        dialog.DestroyWindow();
}

TEST(ExamCloseDialog, OnlyBoundDedicatedKeysEndItAndOnlyCtrlShiftAltEndConfirms)
{
    configtest::Lookups lookups;
    CVViewerMLSupport::LoadStringTable();
    CVUIMapManager keys;
    lookups.Set(corbant::kViewerUIMapManager, static_cast<IVUIMapManager*>(&keys));
    // The slot points at the local key map only while the dedicated keys are registered and is
    // cleared straight after, so no pointer to the map is left there once the test ends. The
    // lookup entry stays for the checks below.
    halvex::SetViewerObjectSlot(corbant::kViewerUIMapManager, static_cast<IVUIMapManager*>(&keys));
    RegisterDedicatedHotKeys();
    halvex::SetViewerObjectSlot(corbant::kViewerUIMapManager, nullptr);
    // Keys with Alt held carry the Alt-down flag of their message.
    constexpr UINT alt = 0x2000;
    // The first column is a sum of modifier key codes: VK_SHIFT 0x10, VK_CONTROL 0x11 and VK_MENU
    // 0x12 make 0x33. With that sum End confirms, with or without the Alt flag, the key 0x78 ends
    // the dialog without confirming, and an unbound Q does nothing. End with any other sum tried
    // is ignored.
    const struct {
        UINT sum, key, flags;
        bool ends, ok;
    } cases[] = {
        {0x33, VK_END, alt, true, true},    {0x33, VK_END, 0, true, true},     {0x33, 0x78, alt, true, false},
        {0x33, 'Q', alt, false, false},    {0x11, VK_END, 0, false, false},
        {0x22, VK_END, alt, false, false},  {0x00, VK_END, 0, false, false},
    };
    for (const auto& c : cases) {
        // Starts as true so that a false result proves the function wrote it, also for keys that
        // do not end the dialog.
        bool ok = true;
        EXPECT_EQ(CVDlgExamClose::IsDedicatedKey(c.sum, c.key, c.flags, ok), c.ends) << c.sum << " " << c.key;
        EXPECT_EQ(ok, c.ok) << c.sum << " " << c.key;
    }
}

} // namespace examclosedialogtest
