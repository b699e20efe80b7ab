// The preset dialogs on the user-interface thread: the image-set grid presets with both
// sequences, and the display-set presets of a modality with their editing window. Messages are
// answered by the message box's hook and recorded by their text id.
#include "viewer/layout/tests/LayoutFixture.h"

#include "Ylvane/XMsgBox.h"
#include "ui/ComboBox.h"
#include "ui/UiThread.h"
#include "viewer/layout/VDSLayoutWnd.h"
#include "viewer/layout/VDlgDSLayout.h"
#include "viewer/layout/VDlgISConfig.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <functional>
#include <map>

namespace layoutpresetdialogstest {

using namespace layouttest;

template <typename Dialog>
struct Session {
    Dialog* dialog = nullptr;
    std::function<void(Dialog&)> steps;
    bool* ended = nullptr;  // set by steps that end the dialog themselves
    bool done = false;
};

template <typename Dialog>
void ActOn(Session<Dialog>& s)
{
    if (s.dialog->GetSafeHwnd() == nullptr || !::IsWindowVisible(s.dialog->GetSafeHwnd())) {
        RunOnUiThreadAfter(20, [&s] { ActOn(s); });
        return;
    }
    s.steps(*s.dialog);
    s.done = true;
    if (!*s.ended)
        s.dialog->EndDialog(IDCANCEL);
}

class LayoutPresetDialogs : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        CXMsgBox::SetAnswerHook([this](const CString& text, int) {
            for (UINT id : {1062u, 1064u, 1065u, 1082u, 1156u})
                if (text == CVViewerMLSupport::GetString(id))
                    messages.push_back(id);
            return answer;
        });
    }
    void TearDown() override
    {
        CXMsgBox::SetAnswerHook(nullptr);
        LayoutTest::TearDown();
    }
    template <typename Dialog>
    INT_PTR Run(Dialog& dialog, std::function<void(Dialog&)> steps)
    {
        ended = false;
        Session<Dialog> session{&dialog, std::move(steps), &ended};
        RunOnUiThreadAfter(20, [&session] { ActOn(session); });
        const INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(session.done);
        return result;
    }
    static void Choose(CWnd& dialog, UINT combo, const wchar_t* text)
    {
        auto* box = static_cast<CComboBox*>(dialog.GetDlgItem(static_cast<int>(combo)));
        ASSERT_NE(box, nullptr);
        box->SetCurSel(box->FindStringExact(-1, text));
    }
    static void SelectIn(CWnd& dialog, UINT list, int row)
    {
        auto* box = static_cast<CListBox*>(dialog.GetDlgItem(static_cast<int>(list)));
        box->SetCurSel(row);
    }
    std::vector<UINT> messages;
    int answer = IDOK;
    bool ended = false;
};

TEST_F(LayoutPresetDialogs, GridTextsReadSingleDigitsAndSequencesEndInBars)
{
    const struct {
        const wchar_t* name;
        const wchar_t* grid;
        bool plain;
    } cases[] = {
        {L"2 X 2", L"2 X 2", true},       {L"3 X 2(2 X 2)", L"3 X 0", false}, {L"10 X 12", L"1 X 2", false},
        {L"%%%%AutoLayout%%%%", L"0 X 0", false}, {L"", L"", false},           {L"Chest", L"0 X 0", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CStringA(CVDlgISConfig::GridText(c.name)).GetString(), std::string(CStringA(c.grid).GetString()))
            << CStringA(c.name).GetString();
        EXPECT_EQ(CVDlgISConfig::IsPlainGrid(c.name), c.plain) << CStringA(c.name).GetString();
    }
    for (const auto& [text, counts] : {std::pair{L"0 X -3", std::pair{1, 3}}, std::pair{L"9 X 9", std::pair{9, 9}},
                                       std::pair{L"", std::pair{1, 1}}, std::pair{L"99", std::pair{9, 9}}})
        EXPECT_EQ(CVDlgISConfig::GridCounts(text), counts) << CStringA(text).GetString();
    EXPECT_EQ(CVDlgISConfig::JoinSequence({L"2 X 2", L"3 X 3"}), CString(L"2 X 2|3 X 3|"));
    EXPECT_EQ(CVDlgISConfig::JoinSequence({}), CString());
}

// A user preset 3 X 2 with cells 2 X 2, a name clash, the sequence's additions, moves and
// removal, both kinds kept across a switch, and OK storing the user sequence.
TEST_F(LayoutPresetDialogs, UserPresetsAndBothSequencesInTheImageSetDialog)
{
    CVParamLayout& parameters = *layout->GetParamLayout();
    parameters.SetSelectedPresets(L"1 X 2|2 X 1|");
    CVDlgISConfig dialog(&parameters);
    const INT_PTR result = Run<CVDlgISConfig>(dialog, [&](CVDlgISConfig& d) {
        EXPECT_EQ(d.GetMode(), CVDlgISConfig::kBrowsing);
        const std::vector<CString> builtIn = d.ListTexts(CVDlgISConfig::kPresets);
        ASSERT_FALSE(builtIn.empty());
        EXPECT_EQ(builtIn.front(), CString(L"1 X 1(Default)"));
        EXPECT_EQ(d.ListTexts(CVDlgISConfig::kSequence), (std::vector<CString>{L"1 X 2(Default)", L"2 X 1(Default)"}));
        EXPECT_FALSE(d.GetDlgItem(CVDlgISConfig::kNew)->IsWindowEnabled()) << "no new built-in presets";
        SelectIn(d, CVDlgISConfig::kPresets, 0);
        d.OnAdd();
        d.OnAdd();
        EXPECT_EQ(d.SequenceNames(), (std::vector<CString>{L"1 X 2", L"2 X 1", L"1 X 1"})) << "added once";

        d.OnKind(CVDlgISConfig::kUser);
        EXPECT_TRUE(d.ListTexts(CVDlgISConfig::kPresets).empty());
        d.OnNew();
        Choose(d, CVDlgISConfig::kGrid, L"3 X 2");
        Choose(d, CVDlgISConfig::kCellGrid, L"2 X 2");
        d.OnSave();
        EXPECT_EQ(d.PresetNames(), std::vector<CString>{L"3 X 2(2 X 2)"});
        const int stored = parameters.FindUserISPreset(L"3 X 2(2 X 2)");
        ASSERT_GE(stored, 0);
        EXPECT_EQ(parameters.GetUserISPresetXY(stored), std::make_pair(3, 2));
        EXPECT_EQ(parameters.GetUserISPresetCellXY(stored), std::make_pair(2, 2));
        d.OnNew();
        Choose(d, CVDlgISConfig::kGrid, L"3 X 2");
        Choose(d, CVDlgISConfig::kCellGrid, L"2 X 2");
        d.OnSave();
        EXPECT_EQ(messages, std::vector<UINT>{1082u});
        EXPECT_EQ(d.PresetNames().size(), 1u) << "a clash stores nothing";
        d.OnNew();
        Choose(d, CVDlgISConfig::kGrid, L"2 X 2");
        Choose(d, CVDlgISConfig::kCellGrid, L"1 X 1");
        d.OnSave();
        SelectIn(d, CVDlgISConfig::kPresets, 0);
        d.OnAdd();
        SelectIn(d, CVDlgISConfig::kPresets, 1);
        d.OnAdd();
        SelectIn(d, CVDlgISConfig::kSequence, 0);
        d.OnMove(-1);
        d.OnMove(1);
        EXPECT_EQ(d.SequenceNames(), (std::vector<CString>{L"2 X 2(1 X 1)", L"3 X 2(2 X 2)"}));
        d.OnMove(1);
        EXPECT_EQ(d.SequenceNames(), (std::vector<CString>{L"2 X 2(1 X 1)", L"3 X 2(2 X 2)"})) << "at the bottom";

        d.OnKind(CVDlgISConfig::kBuiltIn);
        EXPECT_EQ(d.SequenceNames(), (std::vector<CString>{L"1 X 2", L"2 X 1", L"1 X 1"}));
        d.OnKind(CVDlgISConfig::kUser);
        EXPECT_EQ(d.SequenceNames(), (std::vector<CString>{L"2 X 2(1 X 1)", L"3 X 2(2 X 2)"}));

        // Deleting a preset takes it out of the user sequence too.
        SelectIn(d, CVDlgISConfig::kPresets, 0);
        d.OnPresetSelected();
        d.OnDelete();
        EXPECT_EQ(d.PresetNames(), std::vector<CString>{L"2 X 2(1 X 1)"});
        EXPECT_EQ(d.SequenceNames(), std::vector<CString>{L"2 X 2(1 X 1)"});
        EXPECT_LT(parameters.FindUserISPreset(L"3 X 2(2 X 2)"), 0);
        d.OnOK();
        ended = true;
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(parameters.GetSelectedUserPreset(0), CString(L"2 X 2(1 X 1)"));
    EXPECT_EQ(parameters.GetSelectedUserPreset(1), CString());
    EXPECT_EQ(parameters.GetSelectedPreset(2), CString(L"1 X 1"));
}

TEST_F(LayoutPresetDialogs, PercentOfTheFrameRoundsHalvesUpAndKeepsTheEdgesExact)
{
    const struct {
        LONG value, start, extent, percent;
    } cases[] = {
        {0, 0, 100, 0}, {100, 0, 100, 100}, {50, 0, 100, 50}, {1, 0, 200, 1},  // 0.5 rounds up
        {199, 0, 200, 100}, {1, 0, 300, 0}, {299, 0, 300, 100}, {150, 100, 100, 50}, {-5, 0, 100, 0}, {7, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVDlgDSLayout::ToPercent(c.value, c.start, c.extent), c.percent) << c.value << "/" << c.extent;
}

// A modality without user presets: OK ends as Cancel.
TEST_F(LayoutPresetDialogs, WithoutUserPresetsTheDisplaySetDialogEndsAsCancel)
{
    CVDlgDSLayout dialog(nullptr, layout->GetParamLayout());
    dialog.SetModality(L"CT");
    dialog.AddMonitor(RECT{0, 0, 100, 100});
    const INT_PTR result = Run<CVDlgDSLayout>(dialog, [&](CVDlgDSLayout& d) {
        EXPECT_TRUE(d.PresetTexts().empty());
        d.OnOK();
        ended = true;
    });
    EXPECT_EQ(result, IDCANCEL);
}

// New presets are refused for a missing unit (1062), a listed name in any case (1082) and a
// built-in name (1156); a drop of a unit another cell shows is refused (1082); an edit renamed
// and OK delete the old name and write the new one.
TEST_F(LayoutPresetDialogs, DisplaySetPresetsAreCheckedStoredAndRenamed)
{
    CVParamLayout& parameters = *layout->GetParamLayout();
    _DSPRESETINFO cardiac;
    cardiac.Name = L"Cardiac";
    cardiac.Cells = {RECT{0, 0, 50, 100}, RECT{50, 0, 100, 100}};
    cardiac.CellFUNames = {L"2D", L"MPR"};
    ASSERT_GE(parameters.SaveDSPreset(cardiac), parameters.GetBuiltInDSPresetCount());
    CVDlgDSLayout dialog(nullptr, &parameters);
    dialog.SetModality(L"CT");
    dialog.AddMonitor(RECT{0, 0, 100, 100});
    const INT_PTR result = Run<CVDlgDSLayout>(dialog, [&](CVDlgDSLayout& d) {
        EXPECT_EQ(d.PresetTexts(), std::vector<CString>{L"Cardiac"});
        ASSERT_EQ(d.Editor(0)->GetCellCount(), 2);
        EXPECT_EQ(*d.Editor(0)->GetCellName(1), CString(L"MPR"));
        d.GiveUnitName(L"MPR", nullptr);
        EXPECT_EQ(messages, std::vector<UINT>{1082u}) << "MPR is shown already";
        messages.clear();

        d.OnNew();
        EXPECT_EQ(d.GetEditMode(), CVDlgDSLayout::kCreating);
        EXPECT_EQ(d.PresetTexts(), (std::vector<CString>{L"Cardiac", L"New Layout"}));
        EXPECT_EQ(d.Editor(0)->GetCellCount(), 1);
        d.OnSave();
        // A drop outside every editing window gives nothing; one on the window names the cell
        // under the drop.
        const CPoint outside(-500, -500);
        d.GiveUnitName(L"VR", &outside);
        EXPECT_TRUE(d.Editor(0)->GetCell(0).Name.IsEmpty());
        CRect editor;
        d.Editor(0)->GetWindowRect(&editor);
        const CPoint centre = editor.CenterPoint();
        d.GiveUnitName(L"VR", &centre);
        EXPECT_EQ(*d.Editor(0)->GetCellName(0), CString(L"VR"));
        d.SetNameField(L"CARDIAC");
        d.OnSave();
        d.SetNameField(L"2 x 2");
        d.OnSave();
        EXPECT_EQ(messages, (std::vector<UINT>{1062u, 1082u, 1156u}));
        d.SetNameField(L"Chest");
        d.OnSave();
        EXPECT_EQ(d.GetEditMode(), CVDlgDSLayout::kBrowsing);
        EXPECT_EQ(d.PresetTexts(), (std::vector<CString>{L"Cardiac", L"Chest"}));
        ASSERT_EQ(d.WorkingPresets().size(), 2u);
        EXPECT_EQ(d.WorkingPresets()[1].Cells.size(), 1u);
        EXPECT_EQ(d.WorkingPresets()[1].Cells[0].right, 100);

        d.ChoosePreset(0);
        d.OnEdit();
        EXPECT_EQ(d.RemovedPresets().size(), 1u);
        d.SetNameField(L"Cardiac 2");
        d.OnSave();
        d.OnOK();
        ended = true;
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetChosenName(), CString(L"Cardiac 2"));
    EXPECT_TRUE(parameters.GetDSPresetByName(L"Cardiac").Name.IsEmpty()) << "the old name goes";
    const _DSPRESETINFO renamed = parameters.GetDSPresetByName(L"Cardiac 2");
    ASSERT_EQ(renamed.Cells.size(), 2u);
    EXPECT_EQ(renamed.Cells[0].right, 50);
    EXPECT_EQ(renamed.CellFUNames[1], CString(L"MPR"));
    EXPECT_FALSE(parameters.GetDSPresetByName(L"Chest").Name.IsEmpty());
}

} // namespace layoutpresetdialogstest
