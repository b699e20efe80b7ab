// The right-click menus of the colon views: 2079 on a path's control point, 2080 on its line,
// with the items that do not apply there greyed, and 2073 on a lesion mark. The unit's window
// handles the commands.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "ui/Menu.h"

class GORVANE_EXPORT CVColonPathMenu {
public:
    static constexpr UINT kPointMenu = 2079;
    static constexpr UINT kLineMenu = 2080;
    // The lesion marks' menu: "Delete" 45100, "Delete All" 45101.
    static constexpr UINT kMarkMenu = 2073;
    // The commands of the point and line menus.
    static constexpr UINT kSetStart = 32782;
    static constexpr UINT kSetEnd = 32783;
    static constexpr UINT kCut1 = 32784;   // the part after the point stays
    static constexpr UINT kCut2 = 32785;   // the part before it
    static constexpr UINT kLink = 32786;

    // This library's menu resource of that id, or the built-in one; none for another id.
    explicit CVColonPathMenu(UINT id);
    CVColonPathMenu(const CVColonPathMenu&) = delete;
    CVColonPathMenu& operator=(const CVColonPathMenu&) = delete;

    // The menu's first popup; null when nothing was loaded.
    CMenu* GetPopup() const;
    // Control point s of a path of n points, on a unit holding pathCount paths.
    void GreyPointItems(int s, int n, int pathCount);
    void GreyLineItems(int groupId);
    // Tracked at the cursor with the right button; FALSE without a popup or owner.
    BOOL Track(CWnd* owner);

private:
    void Grey(UINT command);

    CMenu m_menu;
};
