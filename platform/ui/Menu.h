// Menus as data: a menu is a list of items (text and command id, separator, or a popup with its
// own menu). Resource modules keep menus in "menus.json": an object from the decimal menu id
// to its list of items, each {"text": "&File", "id": 100}, {"separator": true} or
// {"text": "&View", "items": [...]}.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

#include "base/CString.h"

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;

PLATFORM_UI_EXPORT HMENU CreateMenu();
PLATFORM_UI_EXPORT HMENU CreatePopupMenu();
PLATFORM_UI_EXPORT BOOL DestroyMenu(HMENU menu);
PLATFORM_UI_EXPORT BOOL IsMenu(HMENU menu);
PLATFORM_UI_EXPORT BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
// Inserts before the item at a position (MF_BYPOSITION; past the end appends); by command it
// inserts before the item with that id.
PLATFORM_UI_EXPORT BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
PLATFORM_UI_EXPORT int GetMenuItemCount(HMENU menu);
PLATFORM_UI_EXPORT UINT GetMenuItemID(HMENU menu, int position);
PLATFORM_UI_EXPORT UINT GetMenuState(HMENU menu, UINT item, UINT flags);
PLATFORM_UI_EXPORT int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int size, UINT flags);
PLATFORM_UI_EXPORT HMENU GetSubMenu(HMENU menu, int position);
// A new menu from the module's menu resource; null when it has none.
PLATFORM_UI_EXPORT HMENU LoadMenuW(HINSTANCE module, LPCWSTR name);
// Sets or clears the check mark (MF_CHECKED in flags); the previous state, or (DWORD)-1 when
// the item does not exist.
PLATFORM_UI_EXPORT DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// Sets the item's MF_GRAYED and MF_DISABLED from flags (MF_ENABLED clears both); a popup is
// reached by position. The previous of the two states, or (DWORD)-1 when the item does not exist.
PLATFORM_UI_EXPORT DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags);
#define AppendMenu AppendMenuW
#define GetMenuString GetMenuStringW
#define LoadMenu LoadMenuW

class CWnd;

class PLATFORM_UI_EXPORT CMenu {
public:
    CMenu() = default;
    virtual ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL DestroyMenu();
    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    BOOL LoadMenu(UINT id);
    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, LPCWSTR text = nullptr)
    {
        return ::AppendMenuW(m_hMenu, flags, idOrPopup, text);
    }
    UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    // The popup at a position, as a temporary object that lives as long as this one.
    CMenu* GetSubMenu(int position) const;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }

    HMENU m_hMenu = nullptr;

private:
    struct Children;
    mutable Children* m_children = nullptr;  // temporaries handed out by GetSubMenu
    void ForgetChildren();

public:
    UINT CheckMenuItem(UINT item, UINT flags) { return static_cast<UINT>(::CheckMenuItem(m_hMenu, item, flags)); }
    UINT EnableMenuItem(UINT item, UINT flags) { return static_cast<UINT>(::EnableMenuItem(m_hMenu, item, flags)); }
    // Shows the menu as a popup at the screen point with commands going to the window
    // (ui/PopupMenu.h).
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, LPCRECT rect = nullptr);
};
