// The question before a reset, run modally offscreen: it shows the stored choice, the choice
// "Always confirm before resetting" is stored on OK only (read back by xmllint), a cancelled
// question stores nothing, and the box for the selected virtual monitor is never shown.
#include "api/config/tests/ConfigTestHost.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/WindowHelpers.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "viewer/options/VOptionProperties.h"
#include "viewer/options/VPropertyManager.h"
#include "viewer/workflow/VDlgResetConfirm.h"

#include <gtest/gtest.h>

#include <functional>

namespace dlgresetconfirmtest {

struct Host {
    Host()
    {
        EXPECT_TRUE(settings.Load("<root><viewer_config/></root>"));
        lookups.Set(corbant::kGlobalSettingManager, &settings);
        lookups.Set(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&properties));
        properties.AddProperties(L"OPTION", new CVOptionProperties);
        options = properties.GetProperties(L"OPTION");
        options->InitDefaultProperties();
    }
    // The manager hands its sets back only when asked to remove them all.
    ~Host() { properties.RemoveAllProperties(); }
    int Option(UINT id)
    {
        int value = -1;
        options->GetProperty(id, &value, nullptr);
        return value;
    }
    std::string Stored() { return configtest::XPath(settings.Write("reset_confirm.xml"), "string(//OPTION/Screen/@ResetConfirm)"); }

    configtest::Settings settings;
    configtest::Lookups lookups;
    CVPropertyManager properties;
    CVProperties* options = nullptr;
};

// What the opened dialog showed.
struct Seen {
    bool alwaysChecked = false;
    bool selectedShown = true;
    bool questionShown = false;
};

INT_PTR RunDialog(Seen& seen, const std::function<void(HWND)>& act, int end)
{
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    MakeUiThread();
    CVDlgResetConfirm dialog;
    RunOnUiThreadAfter(50, [&] {
        const HWND h = dialog.m_hWnd;
        seen.alwaysChecked = ::SendMessageW(::GetDlgItem(h, CVDlgResetConfirm::kAlwaysConfirm), BM_GETCHECK, 0, 0) ==
                             BST_CHECKED;
        seen.selectedShown = ::IsWindowVisible(::GetDlgItem(h, CVDlgResetConfirm::kSelectedMonitorOnly)) != FALSE;
        seen.questionShown = ::IsWindowVisible(h) != FALSE;
        if (act)
            act(h);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(end, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(h, end)));
    });
    const INT_PTR result = DOMODAL(&dialog);
    corbant::SetWindowSystem(previous);
    return result;
}

void ClickAlwaysConfirm(HWND dialog)
{
    ::SendMessageW(::GetDlgItem(dialog, CVDlgResetConfirm::kAlwaysConfirm), BM_CLICK, 0, 0);
}

} // namespace dlgresetconfirmtest

using dlgresetconfirmtest::Host;
using dlgresetconfirmtest::RunDialog;
using dlgresetconfirmtest::Seen;

TEST(DlgResetConfirm, OkAndCancelEndItAndTheSelectedMonitorBoxStaysHidden)
{
    Host host;
    for (const int end : {IDOK, IDCANCEL}) {
        Seen seen;
        EXPECT_EQ(RunDialog(seen, nullptr, end), end);
        EXPECT_TRUE(seen.questionShown);
        EXPECT_TRUE(seen.alwaysChecked) << "asking is the stored choice";
        EXPECT_FALSE(seen.selectedShown);
    }
    EXPECT_EQ(host.Option(CVDlgResetConfirm::kAlwaysConfirmOption), 1);
    EXPECT_EQ(host.settings.saves, 0) << "nothing clicked, nothing stored";
}

TEST(DlgResetConfirm, TheChoiceToStopAskingIsStoredOnOkOnlyAndACancelKeepsAsking)
{
    Host host;
    Seen seen;
    EXPECT_EQ(RunDialog(seen, dlgresetconfirmtest::ClickAlwaysConfirm, IDCANCEL), IDCANCEL);
    EXPECT_EQ(host.Option(CVDlgResetConfirm::kAlwaysConfirmOption), 1) << "Cancel kept the unchecked box";
    EXPECT_EQ(host.settings.saves, 0);
    // Unchecked and OK: stored, and the next question shows it unchecked.
    Seen second;
    EXPECT_EQ(RunDialog(second, dlgresetconfirmtest::ClickAlwaysConfirm, IDOK), IDOK);
    EXPECT_TRUE(second.alwaysChecked);
    EXPECT_EQ(host.Option(CVDlgResetConfirm::kAlwaysConfirmOption), 0);
    EXPECT_EQ(host.Stored(), "0");
    // Checked again and OK: asking again.
    Seen third;
    EXPECT_EQ(RunDialog(third, dlgresetconfirmtest::ClickAlwaysConfirm, IDOK), IDOK);
    EXPECT_FALSE(third.alwaysChecked);
    EXPECT_EQ(host.Option(CVDlgResetConfirm::kAlwaysConfirmOption), 1);
    EXPECT_EQ(host.Stored(), "1");
}
