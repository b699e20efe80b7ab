// The windowing-preset sheet over the viewer's preset object and a configuration file checked
// by xmllint: one tab per modality with the view's active, presets added, edited and deleted by
// the page and stored by OK, Cancel dropping what was not stored, Add disabled at 12 presets,
// and the selected preset applied to the view's parameter as a window, unless its width is no
// positive number.
#include "api/config/tests/ConfigTestHost.h"
#include "api/dialogs/VDlgWindowingPresetAdd.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParamWindowingPreset.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VPageWindowingPreset.h"
#include "api/render2d/VProSheetWindowingPresets.h"
#include "api/render2d/VView.h"
#include "base/PtrArray.h"
#include "ui/CommonControls.h"
#include "ui/UiThread.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace presetsheettest {

using configtest::XPath;

constexpr int kRelation = 7;

// The view's parameter: records the windows and filters set on it.
class ViewParameter : public CVParameter {
public:
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) == 10004 && extra != nullptr && value != nullptr) {
            const UINT sub = *static_cast<UINT*>(extra);
            const int* in = static_cast<int*>(value);
            calls.push_back({sub, in[0], sub == 10703 ? in[1] : 0});
            return 2;
        }
        return CVParameter::SetParam(id, value, extra);
    }
    struct Call {
        UINT sub;
        int first, second;
    };
    std::vector<Call> calls;
};

class View : public CVView {
public:
    View() { m_fuName = L"2D"; }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
};

class Relations : public IVRelationManager {
public:
    CVParameter* GetParamSet(int id, int) override { return id == kRelation ? &parameter : nullptr; }
    CVView* GetView(int id, int) override { return id == kRelation ? &view : nullptr; }
    ViewParameter parameter;
    View view;
};

struct Host {
    Host()
    {
        EXPECT_TRUE(settings.Load("<viewer_config><GUI_Option/></viewer_config>"));
        lookups.Set(corbant::kGlobalSettingManager, &settings);
        lookups.Set(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
        relations.parameter.AddComponent(new CVParamWindowingPreset());
        previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
        MakeUiThread();
    }
    ~Host() { corbant::SetWindowSystem(previous); }
    std::string Stored(const std::string& xpath)
    {
        return XPath(settings.Write("presets_sheet.xml"), xpath);
    }
    configtest::Settings settings;
    configtest::Lookups lookups;
    Relations relations;
    corbant::IWindowSystem* previous = nullptr;
};

// Fills the editor once it is up and presses its OK.
void AnswerEditor(const CString& title, const CString& level, const CString& width)
{
    RunOnUiThreadAfter(50, [=] {
        HWND editor = ::GetActiveWindow();
        ::SetWindowTextW(::GetDlgItem(editor, CVDlgWindowingPresetAdd::kTitleEdit), title);
        ::SetWindowTextW(::GetDlgItem(editor, CVDlgWindowingPresetAdd::kLevelEdit), level);
        ::SetWindowTextW(::GetDlgItem(editor, CVDlgWindowingPresetAdd::kWidthEdit), width);
        ::SendMessageW(editor, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
}

void Select(CListCtrl& list, std::initializer_list<int> rows)
{
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemState(i, 0, LVIS_SELECTED);
    for (int row : rows)
        list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

void Press(CWnd& sheet, int id)
{
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

} // namespace presetsheettest

TEST(PresetSheet, PagesEditTheStoredPresetsOfTheirModality)
{
    using namespace presetsheettest;
    Host host;
    auto sheet = std::make_unique<CVProSheetWindowingPresets>(L"Windowing Preset", L"CT", kRelation, 400, 40, nullptr, 0);
    ASSERT_EQ(sheet->GetModalities().size(), 11u);
    ASSERT_TRUE(sheet->Create(nullptr));
    EXPECT_EQ(sheet->GetActiveIndex(), 2) << "the view's modality CT stands third";
    auto* ct = sheet->GetPresetPage(2);
    ASSERT_NE(ct, nullptr);
    ASSERT_EQ(ct->GetList().GetItemCount(), 6);
    EXPECT_EQ(configtest::Narrow(ct->GetList().GetItemText(5, 0)), "Lung");

    // Brain and Pelvis deleted together: the presets between and after them stay.
    Select(ct->GetList(), {0, 2});
    ct->OnBtnPageWindowingPresetDelete();
    AnswerEditor(L"  Liver ", L"60", L"160");
    ct->OnBtnPageWindowingPresetAdd();
    Select(ct->GetList(), {0});
    AnswerEditor(L"Abdomen", L"55", L"260");
    ct->OnBtnPageWindowingPresetEdit();
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(host.Stored("count(//WindowingPresets/CT/Preset)"), "5");
    std::string titles;
    for (int i = 1; i <= 5; ++i)
        titles += host.Stored("string(//CT/Preset[" + std::to_string(i) + "]/@Title)") + " ";
    EXPECT_EQ(titles, "Abdomen Mediastinum Bone Lung Liver ");
    EXPECT_EQ(host.Stored("string(//CT/Preset[1]/@Level)"), "55");
    EXPECT_EQ(host.Stored("string(//CT/Preset[5]/@Width)"), "160");

    // Not stored before Cancel: the object reloads the stored five.
    Select(ct->GetList(), {0});
    ct->OnBtnPageWindowingPresetDelete();
    Press(*sheet, IDCANCEL);
    EXPECT_EQ(host.Stored("count(//WindowingPresets/CT/Preset)"), "5");
    CPtrArray copies;
    CString modality = L"CT";
    host.relations.parameter.GetParam(CVParamIDGen::GenID(CString(), 0, 10756, 0), &copies, &modality);
    EXPECT_EQ(copies.GetSize(), 5);
    for (INT_PTR i = 0; i < copies.GetSize(); ++i)
        delete static_cast<_WINDOWING_PRESET_INFO*>(copies.GetAt(i));
}

TEST(PresetSheet, TwelvePresetsDisableAdd)
{
    using namespace presetsheettest;
    Host host;
    CVProSheetWindowingPresets sheet(L"Windowing Preset", L"MR", kRelation, 400, 40, nullptr, 0);
    ASSERT_TRUE(sheet.Create(nullptr));
    auto* mr = sheet.GetPresetPage(1);
    ASSERT_NE(mr, nullptr);
    const HWND add = ::GetDlgItem(mr->m_hWnd, CVPageWindowingPreset::kAddButton);
    while (mr->GetList().GetItemCount() < 11) {
        CString title;
        title.Format(L"P%d", mr->GetList().GetItemCount());
        AnswerEditor(title, L"1", L"2");
        mr->OnBtnPageWindowingPresetAdd();
    }
    EXPECT_TRUE(::IsWindowEnabled(add));
    AnswerEditor(L"Last", L"1", L"2");
    mr->OnBtnPageWindowingPresetAdd();
    EXPECT_EQ(mr->GetList().GetItemCount(), 12);
    EXPECT_FALSE(::IsWindowEnabled(add));
    Select(mr->GetList(), {3});
    mr->OnBtnPageWindowingPresetDelete();
    EXPECT_TRUE(::IsWindowEnabled(add));
}

TEST(PresetSheet, TheSelectedPresetWindowsTheViewUnlessItsWidthIsNoPositiveNumber)
{
    using namespace presetsheettest;
    Host host;
    CVProSheetWindowingPresets sheet(L"Windowing Preset", L"CT", kRelation, 400, 40, nullptr, 0);
    ASSERT_TRUE(sheet.Create(nullptr));
    auto* ct = sheet.GetPresetPage(2);
    ASSERT_NE(ct, nullptr);
    CListCtrl& list = ct->GetList();
    Select(list, {5});
    ct->ApplyCurrentPreset();
    ASSERT_EQ(host.relations.parameter.calls.size(), 1u);
    EXPECT_EQ(host.relations.parameter.calls[0].sub, 10703u);
    EXPECT_EQ(host.relations.parameter.calls[0].first, 1500) << "width first";
    EXPECT_EQ(host.relations.parameter.calls[0].second, -750);

    const struct {
        const wchar_t *level, *width, *filter;
        size_t calls;
    } cases[] = {
        {L"40", L"abc", L"None", 0}, {L"40", L"0", L"None", 0},    {L"40", L"-5", L"None", 0},
        {L"x", L"80", L"None", 0},   {L"40", L"80", L"Sharpen", 3}, {L"40", L"80", L"Averaging", 3},
    };
    for (const auto& c : cases) {
        host.relations.parameter.calls.clear();
        list.SetItemText(5, 1, c.level);
        list.SetItemText(5, 2, c.width);
        list.SetItemText(5, 3, c.filter);
        ct->ApplyCurrentPreset();
        EXPECT_EQ(host.relations.parameter.calls.size(), c.calls) << c.level << "/" << c.width;
        if (c.calls == 3) {
            EXPECT_EQ(host.relations.parameter.calls[0].sub, 31025u);
            EXPECT_EQ(host.relations.parameter.calls[0].first, c.filter[0] == L'S' ? 5 : 1);
        }
    }
}
