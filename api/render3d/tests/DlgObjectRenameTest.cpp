// The rename dialog of the segmented objects run modally offscreen: the fields of objects marked
// invalid read "none" and cannot be edited, an empty name stays empty, and OK reads back only the
// fields that can be edited.
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/WindowHelpers.h"
#include "api/render3d/VDlgObjectRename.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Drives a modal dialog from inside its own message loop. A callback queued beforehand records the
// text and read-only state of the edits, types over them and sends the OK click that lets DOMODAL
// return. The vectors it fills are captured by reference, so they are checked only once the dialog
// has closed.
TEST(DlgObjectRename, InvalidObjectsReadNoneAndKeepTheirMarker)
{
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    ASSERT_TRUE(MakeUiThread());
    CVDlgObjectRename dialog;
    const std::vector<std::wstring> given = {L"Liver", L"!invalid!", L"", L"!invalid!", L"!invalid!", L"!invalid!"};
    for (int i = 0; i < CVDlgObjectRename::kFieldCount; ++i)
        dialog.m_names[i] = given[static_cast<size_t>(i)].c_str();
    std::vector<std::wstring> shown;
    std::vector<bool> readOnly;
    // Must be queued before DOMODAL, which blocks this function until the dialog ends; without the
    // OK click sent in here the test would hang.
    RunOnUiThreadAfter(50, [&] {
        for (int i = 0; i < CVDlgObjectRename::kFieldCount; ++i) {
            const HWND edit = ::GetDlgItem(dialog.m_hWnd, CVDlgObjectRename::kFirstEdit + i);
            wchar_t text[64] = L"";
            ::GetWindowTextW(edit, text, 64);
            shown.push_back(text);
            readOnly.push_back((::GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0);
            ::SetWindowTextW(edit, (L"Typed " + std::to_wstring(i + 1)).c_str());
        }
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(DOMODAL(&dialog), IDOK);
    corbant::SetWindowSystem(previous);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Liver", L"none", L"", L"none", L"none", L"none"}));
    EXPECT_EQ(readOnly, (std::vector<bool>{false, true, false, true, true, true}));
    // SetWindowTextW changes a read-only edit too, so fields 2, 4, 5 and 6 also held typed text
    // when OK came. Their markers survive because OK passes those fields over, not because the
    // typing was refused.
    const std::vector<std::wstring> expected = {L"Typed 1", L"!invalid!", L"Typed 3",
                                                L"!invalid!", L"!invalid!", L"!invalid!"};
    for (int i = 0; i < CVDlgObjectRename::kFieldCount; ++i)
        EXPECT_EQ(std::wstring(dialog.m_names[i].GetString()), expected[static_cast<size_t>(i)]) << i;
}
