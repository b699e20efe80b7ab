// The report control's popup menu in the English general module: its commands and texts, and
// a command chosen from it posted to the window that tracked it.
#include "common/VyxLibRes.h"

#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/User.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Chooses the item whose text is the user's.
UINT ChooseByText(HMENU menu, UINT, int, int, HWND, void* user)
{
    const auto* wanted = static_cast<const std::wstring*>(user);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        if (*wanted == text)
            return GetMenuItemID(menu, i);
    }
    return 0;
}

class MenuCommandSink : public CWnd {
public:
    std::vector<UINT> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(VyxLibResMenu, ReportPopupHoldsItsCommandsInOrder)
{
    ASSERT_EQ(VyxLibRes::SetLanguage(Vyx_LANGUAGE_ENGLISH), 1);
    CMenu menu;
    ASSERT_EQ(VyxLibRes::LoadMenuW(1001, menu), 1);
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    const std::vector<std::pair<UINT, std::wstring>> expected = {
        {1002, L"Zoom In"},           {1003, L"Zoom Out"},         {1004, L"Fit to Window"},
        {1005, L"Magnifier"},         {1006, L"Horizontal Measure"}, {1007, L"Vertical Measure"},
        {1008, L"Smart Measure"},     {1009, L"Clear Measures"},   {1010, L"Print..."},
    };
    std::vector<std::pair<UINT, std::wstring>> items;
    for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
        if (popup->GetMenuState(i, MF_BYPOSITION) & MF_SEPARATOR)
            continue;
        CString text;
        popup->GetMenuString(i, text, MF_BYPOSITION);
        items.emplace_back(popup->GetMenuItemID(static_cast<int>(i)), std::wstring(text.GetString()));
    }
    EXPECT_EQ(items, expected);
}

TEST(VyxLibResMenu, ChosenItemReachesTheOwner)
{
    CMenu menu;
    ASSERT_EQ(VyxLibRes::LoadMenuW(1001, menu), 1);
    MenuCommandSink owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"Report", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    for (const wchar_t* text : {L"Print...", L"Magnifier"}) {
        std::wstring wanted = text;
        SetPopupMenuHook(&ChooseByText, &wanted);
        EXPECT_TRUE(menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTBUTTON, 100, 100, &owner));
        SetPopupMenuHook(nullptr, nullptr);
    }
    AfxPumpPendingMessages();
    EXPECT_EQ(owner.commands, (std::vector<UINT>{1010, 1005}));
    owner.DestroyWindow();
}

} // namespace
