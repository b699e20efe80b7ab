// Command-update requests: before a menu or a bar shows a command, it asks the command's
// target, through the target's message map (ON_UPDATE_COMMAND_UI entries), whether the
// command is enabled, checked or has another text.
#pragma once

#include "base/CString.h"
#include "ui/CmdTarget.h"
#include "ui/UiExport.h"

// The notification code under which command-update entries sit in a message map.
constexpr int CN_UPDATE_COMMAND_UI = -1;

class CMenu;
class CWnd;

class PLATFORM_UI_EXPORT CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
    virtual void SetText(LPCWSTR text);
    // Routes the request to target; without a handler the command is disabled when
    // disableIfNoHandler is set. TRUE when a handler took it.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CWnd* m_pOther = nullptr;
    // What the handlers set, for the menus and bars that draw the command themselves.
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    CString m_strText;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};

// Handler forms: void fn(CCmdUI*).
#define ON_UPDATE_COMMAND_UI(id, fn)                                                            \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(id), \
     nullptr, UI_THUNK(self->fn(reinterpret_cast<CCmdUI*>(lParam)); return 1;)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, last, fn)                                                \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(last), \
     nullptr, UI_THUNK(self->fn(reinterpret_cast<CCmdUI*>(lParam)); return 1;)},
