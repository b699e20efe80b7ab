// The mammography sequence dialog over the sequence manager, with real tool buttons: the rows a
// step gives (positions 4, 5 and 0 to 3), duplicate indexes, workflow tools replacing each other,
// the deletion and validation messages and what is stored.
#include "Ylvane/XMsgBox.h"
#include "testkit/ui/Pump.h"
#include "ui/ImageList.h"
#include "ui/ListCtrl.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "viewer/layout/VMammoHPSeqManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VDlgMammoHPSeqConfig.h"
#include "viewer/protocol/tests/ProtocolFiles.h"
#include "viewer/toolbox/VToolbox.h"
#include "viewer/toolbox/tests/screens/ToolboxHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mammoseqdialogtest {

using protocoltest::Narrow;

constexpr UINT kCC = 5002;
constexpr UINT kMLO = 5005;

struct Session {
    CVDlgMammoHPSeqConfig* dialog = nullptr;
    std::function<void()> steps;
    bool done = false;
};

void ActOnDialog(Session& s)
{
    if (s.dialog->GetSafeHwnd() == nullptr || !::IsWindowVisible(s.dialog->GetSafeHwnd())) {
        RunOnUiThreadAfter(20, [&s] { ActOnDialog(s); });
        return;
    }
    s.steps();
    s.done = true;
    s.dialog->EndDialog(IDCANCEL);
}

class MammoSeqDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVViewerMLSupport::LoadStringTable();
        for (UINT id : {kCC, kMLO, 6029u, 6523u}) {
            _BUTTON_INFO info;
            info.Group = id < 6000 ? L"Mammo" : L"Common";
            info.CommandID = id;
            info.Bitmap = host.strip.GetSafeHandle();
            info.ImageIndex = static_cast<int>(id % 50);
            info.Style = 0x50000C40;
            info.ImageMask = 1;
            info.moduleFileName = L"libHalvex.so";
            host.registry.AddBtnInfo(info);
        }
        CXMsgBox::SetAnswerHook([this](const CString& text, int) {
            messages.push_back(Narrow(text));
            return answer;
        });
    }
    void TearDown() override { CXMsgBox::SetAnswerHook(nullptr); }
    void AddSequence(const wchar_t* name)
    {
        _MAMMO_HPSEQ_LIST record;
        record.name = name;
        record.C.Add(kCC, host.module, 0, 0, 0);
        record.CP.Add(kMLO, host.module, 0, 0, 0);
        manager.SetSequence(manager.GetSequenceCount(), record);
    }
    void Run(std::function<void(CVDlgMammoHPSeqConfig&)> steps)
    {
        CVDlgMammoHPSeqConfig dialog(&manager);
        Session session{&dialog, [&] { steps(dialog); }};
        MakeUiThread();
        RunOnUiThreadAfter(20, [&session] { ActOnDialog(session); });
        dialog.DoModal();
        EXPECT_TRUE(session.done);
    }
    // A drop at the preview's right end, or over its button `over`.
    static void Drop(CVDlgMammoHPSeqConfig& dialog, UINT tool, HINSTANCE module, int over = -1)
    {
        CRect strip;
        dialog.Preview()->GetWindowRect(&strip);
        CPoint at(strip.right - 3, strip.CenterPoint().y);
        if (over >= 0)
            at = dialog.Preview()->GetButtonRect(over).CenterPoint();
        dialog.DropButton(at.x, at.y, module, tool);
    }
    static std::vector<UINT> Buttons(CVDlgMammoHPSeqConfig& dialog)
    {
        std::vector<UINT> tools;
        for (int i = 0; i < dialog.Preview()->GetButtonCount(); ++i) {
            HINSTANCE module = nullptr;
            UINT tool = 0;
            dialog.Preview()->GetButtonInfo(i, module, tool);
            tools.push_back(tool);
        }
        return tools;
    }
    std::string Text(UINT id) { return Narrow(CVViewerMLSupport::GetString(id)); }

    toolboxhost::Installed host;
    CVMammoHPSeqManager manager;
    std::vector<std::string> messages;
    int answer = IDOK;
};

// A step with both boxes checked gives six rows (4, 5, 0 to 3); a tool dropped twice carries
// duplicate indexes 0 and 1; the steps reach the manager on Save.
TEST_F(MammoSeqDialog, BothBoxesGiveTheCadRowAndTheFourQuadrantRows)
{
    AddSequence(L"Default");
    Run([&](CVDlgMammoHPSeqConfig& dialog) {
        EXPECT_EQ(dialog.GetMode(), CVDlgMammoHPSeqConfig::kViewing);
        dialog.OnNew();
        EXPECT_EQ(dialog.GetMode(), CVDlgMammoHPSeqConfig::kCreating);
        dialog.SetDlgItemText(CVDlgMammoHPSeqConfig::kName, L"Screening");
        Drop(dialog, kCC, host.module);
        Drop(dialog, kCC, host.module);
        ASSERT_EQ(Buttons(dialog), (std::vector<UINT>{kCC, kCC}));
        static_cast<CButton*>(dialog.CADBox(0))->SetCheck(BST_CHECKED);
        static_cast<CButton*>(dialog.QUDBox(0))->SetCheck(BST_CHECKED);
        const _MAMMO_HPSEQ_ITEMS steps = dialog.StepsFromPreview();
        EXPECT_EQ(steps.quadrantCodes, (std::vector<int>{4, 5, 0, 1, 2, 3, 4}));
        EXPECT_EQ(steps.cad, (std::vector<int>{0, 1, 0, 0, 0, 0, 0}));
        EXPECT_EQ(steps.dupIndex, (std::vector<unsigned int>{0, 0, 0, 0, 0, 0, 1}));
        // The other list, then Save.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CVDlgMammoHPSeqConfig::kWithPrior, BN_CLICKED), 0);
        EXPECT_TRUE(Buttons(dialog).empty());
        Drop(dialog, kMLO, host.module);
        dialog.OnSave();
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(dialog.GetMode(), CVDlgMammoHPSeqConfig::kViewing);
        // Back on the current-exam list: its step shows with both boxes.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CVDlgMammoHPSeqConfig::kCurrent, BN_CLICKED), 0);
        ASSERT_EQ(Buttons(dialog), (std::vector<UINT>{kCC, kCC}));
        EXPECT_EQ(static_cast<CButton*>(dialog.CADBox(0))->GetCheck(), BST_CHECKED);
        EXPECT_EQ(static_cast<CButton*>(dialog.QUDBox(1))->GetCheck(), BST_UNCHECKED);
    });
    ASSERT_EQ(manager.GetSequenceCount(), 2);
    EXPECT_EQ(Narrow(manager.GetSequenceName(1)), "Screening");
    EXPECT_EQ(manager.GetSequenceItems(1, 0).GetCount(), 7);
    EXPECT_EQ(manager.GetSequenceItems(1, 1).ids, (std::vector<unsigned int>{kMLO}));
}

// A second workflow tool replaces the first, the same one again changes nothing, and a
// mammography tool dropped beyond the last button goes before the workflow tool.
TEST_F(MammoSeqDialog, WorkflowToolsReplaceEachOtherAtTheEnd)
{
    AddSequence(L"Default");
    Run([&](CVDlgMammoHPSeqConfig& dialog) {
        EXPECT_TRUE(Buttons(dialog).empty()) << "no default sequence: nothing shown";
        dialog.SelectRow(0);
        dialog.OnEdit();
        EXPECT_EQ(Buttons(dialog), (std::vector<UINT>{kCC}));
        Drop(dialog, 6029, host.module);
        Drop(dialog, 6523, host.module);
        EXPECT_EQ(Buttons(dialog), (std::vector<UINT>{kCC, 6523}));
        Drop(dialog, 6523, host.module);
        EXPECT_EQ(Buttons(dialog), (std::vector<UINT>{kCC, 6523}));
        Drop(dialog, kMLO, host.module);
        EXPECT_EQ(Buttons(dialog), (std::vector<UINT>{kCC, kMLO, 6523}));
        Drop(dialog, kMLO, host.module, 0);
        EXPECT_EQ(Buttons(dialog), (std::vector<UINT>{kMLO, kCC, kMLO, 6523}));
        EXPECT_EQ(dialog.CADBox(3), nullptr) << "a workflow tool has no boxes";
        // The trash takes every row of the dragged tool.
        dialog.TrashStep(0);
        EXPECT_EQ(Buttons(dialog), (std::vector<UINT>{kCC, kMLO, 6523}));
        EXPECT_EQ(dialog.ShownSteps().ids, (std::vector<unsigned int>{kCC, 6523}));
        // Outside the preview nothing changes.
        dialog.DropButton(-500, -500, host.module, kCC);
        EXPECT_EQ(Buttons(dialog).size(), 3U);
    });
}

// A step dragged with the mouse: from the first move its picture (40 pixels, hot spot 20) stays
// at the pointer; a release on the trash takes the step and the picture, a release elsewhere
// or Escape only the picture, and Escape leaves the dialog open.
TEST_F(MammoSeqDialog, ADraggedStepsPictureFollowsThePointerUntilTheDragEnds)
{
    AddSequence(L"Default");
    Run([&](CVDlgMammoHPSeqConfig& dialog) {
        dialog.SelectRow(0);
        dialog.OnEdit();
        Drop(dialog, kMLO, host.module);
        Drop(dialog, kCC, host.module);
        ASSERT_EQ(Buttons(dialog), (std::vector<UINT>{kCC, kMLO, kCC}));
        CRect trash;
        dialog.GetDlgItem(CVDlgMammoHPSeqConfig::kTrash)->GetWindowRect(&trash);
        CRect name;
        dialog.GetDlgItem(CVDlgMammoHPSeqConfig::kName)->GetWindowRect(&name);
        const auto moveTo = [](CPoint at) {
            SetCursorPos(at.x, at.y);
            mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
        };
        const auto pictureAt = [](CPoint at) {
            return testkit::PumpUntil([at] {
                POINT place{};
                POINT hot{};
                int cx = 0;
                int cy = 0;
                const HIMAGELIST list = ImageList_GetDragImage(&place, &hot);
                return list != nullptr && ImageList_GetIconSize(list, &cx, &cy) && CPoint(place) == at &&
                       CPoint(hot) == CPoint(20, 20) && cx == 40 && cy == 40;
            });
        };
        const auto pictureGone = [] { return testkit::PumpUntil([] { return ImageList_GetDragImage(nullptr, nullptr) == nullptr; }); };
        const auto pressOn = [&](int button) {
            moveTo(dialog.Preview()->GetButtonRect(button).CenterPoint());
            mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
            testkit::PumpFor(std::chrono::milliseconds(0));
            EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr) << "no picture before the first move";
        };

        pressOn(1);
        const CPoint between(trash.left - 30, trash.CenterPoint().y);
        moveTo(between);
        EXPECT_TRUE(pictureAt(between));
        moveTo(trash.CenterPoint());
        EXPECT_TRUE(pictureAt(trash.CenterPoint()));
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        EXPECT_TRUE(pictureGone());
        EXPECT_EQ(Buttons(dialog), (std::vector<UINT>{kCC, kCC}));
        EXPECT_EQ(dialog.ShownSteps().ids, (std::vector<unsigned int>{kCC, kCC}));

        // Released outside the trash: the picture goes, the steps stay.
        pressOn(0);
        moveTo(name.CenterPoint());
        EXPECT_TRUE(pictureAt(name.CenterPoint()));
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        EXPECT_TRUE(pictureGone());
        EXPECT_EQ(Buttons(dialog).size(), 2U);

        // Escape gives the drag up: a release on the trash afterwards takes nothing. (Another
        // button than the last press's, which would make this press a double click.)
        pressOn(1);
        moveTo(trash.CenterPoint());
        EXPECT_TRUE(pictureAt(trash.CenterPoint()));
        keybd_event(VK_ESCAPE, 0, 0, 0);
        keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
        EXPECT_TRUE(pictureGone());
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        testkit::PumpFor(std::chrono::milliseconds(0));
        EXPECT_EQ(Buttons(dialog).size(), 2U);
        EXPECT_TRUE(::IsWindowVisible(dialog.GetSafeHwnd())) << "Escape during a drag keeps the dialog";

        // In view mode a drag shows nothing.
        dialog.SetMode(CVDlgMammoHPSeqConfig::kViewing);
        pressOn(0);
        moveTo(trash.CenterPoint());
        testkit::PumpFor(std::chrono::milliseconds(0));
        EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        testkit::PumpFor(std::chrono::milliseconds(0));
        EXPECT_EQ(Buttons(dialog).size(), 2U);
    });
}

// Made by its class name, the dialog has no parent and binds its controls when it opens.
TEST_F(MammoSeqDialog, CreatedByClassName)
{
    const CRuntimeClass* type = CRuntimeClass::FromName("CVDlgMammoHPSeqConfig");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->IsDerivedFrom(RUNTIME_CLASS(CEXDialog)));
    std::unique_ptr<CObject> made(type->CreateObject());
    auto* dialog = DYNAMIC_DOWNCAST(CVDlgMammoHPSeqConfig, made.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetParent(), nullptr);
    EXPECT_EQ(dialog->GetMode(), CVDlgMammoHPSeqConfig::kViewing);
}

// With one sequence left, Delete shows 1185 and keeps it; deleting the last of three selects
// the new last row, deleting the first the new first.
TEST_F(MammoSeqDialog, DeletingKeepsTheLastSequenceAndSelectsItsNeighbour)
{
    AddSequence(L"Only");
    Run([&](CVDlgMammoHPSeqConfig& dialog) {
        dialog.SelectRow(0);
        dialog.OnDelete();
    });
    EXPECT_EQ(messages, (std::vector<std::string>{Text(1185)}));
    EXPECT_EQ(manager.GetSequenceCount(), 1);

    messages.clear();
    AddSequence(L"Second");
    AddSequence(L"Third");
    Run([&](CVDlgMammoHPSeqConfig& dialog) {
        dialog.SelectRow(2);
        dialog.OnDelete();
        EXPECT_EQ(dialog.SelectedRow(), 1);
        dialog.SelectRow(0);
        dialog.OnDelete();
        EXPECT_EQ(dialog.SelectedRow(), 0);
        CString name;
        dialog.GetDlgItemText(CVDlgMammoHPSeqConfig::kName, name);
        EXPECT_EQ(Narrow(name), "Second");
    });
    EXPECT_EQ(messages, (std::vector<std::string>{Text(1065), Text(1065)}));
    ASSERT_EQ(manager.GetSequenceCount(), 1);
    EXPECT_EQ(Narrow(manager.GetSequenceName(0)), "Second");
}

// Save refuses an empty name (1062), a taken one (1082) and an empty list (1184 with the
// radio's caption); a refused save stores nothing.
TEST_F(MammoSeqDialog, SaveNamesWhatIsMissing)
{
    AddSequence(L"Default");
    Run([&](CVDlgMammoHPSeqConfig& dialog) {
        dialog.OnNew();
        dialog.OnSave();
        dialog.SetDlgItemText(CVDlgMammoHPSeqConfig::kName, L"Default");
        dialog.OnSave();
        dialog.SetDlgItemText(CVDlgMammoHPSeqConfig::kName, L"New one");
        Drop(dialog, kCC, host.module);
        dialog.OnSave();
        EXPECT_EQ(dialog.GetMode(), CVDlgMammoHPSeqConfig::kCreating);
    });
    EXPECT_EQ(messages, (std::vector<std::string>{Text(1062), Text(1082),
                                                  Text(1184) + "( Current exam with prior exams)"}));
    EXPECT_EQ(manager.GetSequenceCount(), 1);
}

// A step list naming a tool no module offers: the dialog opens and shows what it can.
TEST_F(MammoSeqDialog, StepsOfUnknownToolsOpenWithoutThem)
{
    _MAMMO_HPSEQ_LIST record;
    record.name = L"Odd";
    record.C.Add(9999, nullptr, 0, 1, 0);
    record.C.Add(kCC, host.module, 0, 0, 0);
    manager.SetSequence(0, record);
    Run([&](CVDlgMammoHPSeqConfig& dialog) {
        dialog.SelectRow(0);
        EXPECT_EQ(Buttons(dialog), (std::vector<UINT>{kCC}));
    });
}

} // namespace mammoseqdialogtest
