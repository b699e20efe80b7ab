// The modality list and the search-condition list run as their callers run them, filled by
// their edits and buttons: what each refuses with which text, what it keeps in the caller's
// list and in which order.
#include "Wendril/EXResMngr.h"
#include "api/dialogs/SearchCondition.h"
#include "api/dialogs/VDlgModalityConfig.h"
#include "api/dialogs/VDlgSearchConditionConfig.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/tests/FakeMonitors.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/ObjectIds.h"
#include "base/StringArray.h"
#include "ui/CommonControls.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace listdialogstest {

std::vector<CString>& Shown()
{
    static std::vector<CString> shown;
    return shown;
}

int Remember(LPCWSTR text, LPCWSTR, UINT, void*)
{
    Shown().push_back(text);
    return IDOK;
}

// Runs the dialog modally; the steps act on it once it is up, then it ends with the button.
INT_PTR RunWith(CDialog& dialog, const std::function<void(HWND)>& steps, int end)
{
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    MakeUiThread();
    SetMessageBoxHook(&Remember, nullptr);
    RunOnUiThreadAfter(50, [&] {
        steps(dialog.m_hWnd);
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(end, BN_CLICKED), 0);
    });
    const INT_PTR result = DOMODAL(&dialog);
    SetMessageBoxHook(nullptr, nullptr);
    corbant::SetWindowSystem(previous);
    return result;
}

void Type(HWND dialog, int id, LPCWSTR text)
{
    ::SetWindowTextW(::GetDlgItem(dialog, id), text);
}

void Click(HWND dialog, int id)
{
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void SelectRow(HWND dialog, int list, int row)
{
    auto* control = static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(dialog, list)));
    control->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

std::vector<CString> Names(const CStringArray& list)
{
    std::vector<CString> names;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        names.push_back(list.GetAt(i));
    return names;
}

} // namespace listdialogstest

TEST(ModalityList, AddsRefusesAndMovesInTheCallersList)
{
    using namespace listdialogstest;
    ScopedLookups lookups;
    CVAPIMLSupport::LoadStringTable();
    Shown().clear();
    CStringArray list;
    list.Add(L"CT");
    list.Add(L"MR");
    CVDlgModalityConfig dialog(&list, nullptr, 1);
    using D = CVDlgModalityConfig;
    const INT_PTR result = RunWith(dialog, [](HWND h) {
        for (LPCWSTR name : {L"3D", L"M R", L"", L"MR ", L"mr", L"  US  "}) {
            Type(h, D::kNameEdit, name);
            Click(h, D::kAddButton);
        }
        // Up on the first row and down on the last change nothing; up on the last moves it.
        SelectRow(h, D::kList, 0);
        Click(h, D::kUpButton);
        SelectRow(h, D::kList, 3);
        Click(h, D::kDownButton);
        Click(h, D::kUpButton);
    }, IDCANCEL);
    EXPECT_EQ(result, IDOK) << "Escape closes as Close does";
    EXPECT_EQ(Names(list), (std::vector<CString>{L"CT", L"MR", L"US", L"mr"}));
    const CString bad = CVAPIMLSupport::GetString(30), twice = CVAPIMLSupport::GetString(29);
    EXPECT_EQ(Shown(), (std::vector<CString>{bad, bad, bad, twice}));

    // Mode 1 keeps ten names; mode 0 takes more.
    for (int mode : {1, 0}) {
        Shown().clear();
        CStringArray ten;
        for (int i = 0; i < 10; ++i)
            ten.Add(CString(L"M") + static_cast<wchar_t>(L'A' + i));
        CVDlgModalityConfig full(&ten, nullptr, mode);
        RunWith(full, [](HWND h) {
            Type(h, D::kNameEdit, L"XA");
            Click(h, D::kAddButton);
        }, IDOK);
        EXPECT_EQ(ten.GetSize(), mode == 1 ? 10 : 11) << mode;
        EXPECT_EQ(Shown(), mode == 1 ? std::vector<CString>{CVAPIMLSupport::GetString(119)} : std::vector<CString>{});
    }
}

TEST(SearchConditions, PairsAreCleanedRefusedAndMoved)
{
    using namespace listdialogstest;
    ScopedLookups lookups;
    // The dialog sets itself up only with a resource manager; one without themes will do.
    CEXResMngr resources;
    MonitorManager monitors;
    monitors.monitors.emplace_back(100);
    lookups.SetGlobal(corbant::kGlobalMonitorManager, static_cast<IXMonitorManager*>(&monitors));
    for (int id : {1008, 1011, 1012})
        lookups.SetGlobal(id, &resources);
    CVAPIMLSupport::LoadStringTable();
    Shown().clear();
    CVDlgSearchConditionConfig::Conditions conditions;
    auto hidden = std::make_unique<SSearchCondition>();
    hidden->description = L"without a modality";
    conditions.push_back(std::move(hidden));
    CVDlgSearchConditionConfig dialog(&conditions, nullptr);
    using D = CVDlgSearchConditionConfig;
    RunWith(dialog, [](HWND h) {
        const std::pair<LPCWSTR, LPCWSTR> typed[] = {
            {L" c t ", L"  Chest "}, {L"CT", L"chest"}, {L"  ", L"Head"}, {L"mr", L""},
        };
        for (const auto& [modality, description] : typed) {
            Type(h, D::kModalityEdit, modality);
            Type(h, D::kDescriptionEdit, description);
            Click(h, D::kAddButton);
        }
        SelectRow(h, D::kList, 1);
        Click(h, D::kUpButton);
    }, IDOK);
    ASSERT_EQ(conditions.size(), 3u);
    EXPECT_EQ(conditions[0]->description, CString(L"without a modality")) << "kept, not shown";
    EXPECT_EQ(conditions[1]->modality, CString(L"MR"));
    EXPECT_EQ(conditions[2]->modality, CString(L"CT"));
    EXPECT_EQ(conditions[2]->description, CString(L"Chest"));
    EXPECT_EQ(conditions[2]->active, 1);
    EXPECT_EQ(Shown(), (std::vector<CString>{CVAPIMLSupport::GetString(123), CVAPIMLSupport::GetString(122)}));

    Shown().clear();
    CVDlgSearchConditionConfig::Conditions many;
    for (int i = 0; i < 10; ++i) {
        auto condition = std::make_unique<SSearchCondition>();
        condition->modality = L"CT";
        condition->description.Format(L"D%d", i);
        many.push_back(std::move(condition));
    }
    CVDlgSearchConditionConfig full(&many, nullptr);
    RunWith(full, [](HWND h) {
        Type(h, D::kModalityEdit, L"US");
        Click(h, D::kAddButton);
    }, IDCANCEL);
    EXPECT_EQ(many.size(), 10u);
    EXPECT_EQ(Shown(), std::vector<CString>{CVAPIMLSupport::GetString(121)});
}
