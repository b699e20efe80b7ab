/*
 * Builds a right-click menu, greys the items that do not fit the clicked spot and tracks it at the
 * cursor. A caller constructs it with a menu id, greys items and then calls Track. Load takes the
 * library's resource or, failing that, a built-in menu of the same shape, so the later steps work
 * alike on either.
 */
#include "colon/VColonPathMenu.h"

#include "colon/VUIColonMultiPath3D.h"

#include "Gorvane/GorvaneEntry.h"
#include "ui/PopupMenu.h"
#include "ui/User.h"

#include <initializer_list>
#include <utility>

namespace colonpathmenu {

constexpr UINT kSetStart = CVColonPathMenu::kSetStart;
constexpr UINT kSetEnd = CVColonPathMenu::kSetEnd;
constexpr UINT kCut1 = CVColonPathMenu::kCut1;
constexpr UINT kCut2 = CVColonPathMenu::kCut2;
constexpr UINT kLink = CVColonPathMenu::kLink;
constexpr UINT kSelect = CVUIColonMultiPath3D::kSelect;
constexpr UINT kDeselect = CVUIColonMultiPath3D::kDeselect;

// The built-in form of a menu: one popup of these items.
HMENU BuiltIn(std::initializer_list<std::pair<UINT, const wchar_t*>> items)
{
    HMENU popup = ::CreatePopupMenu();
    for (const auto& [id, text] : items)
        ::AppendMenuW(popup, MF_STRING, id, text);
    // The popup hangs in an otherwise empty bar because GetPopup takes submenu 0. Destroying the
    // bar destroys the popup with it.
    HMENU bar = ::CreateMenu();
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"");
    return bar;
}

HMENU Load(UINT id)
{
    if (id != CVColonPathMenu::kPointMenu && id != CVColonPathMenu::kLineMenu && id != CVColonPathMenu::kMarkMenu)
        return nullptr;
    if (HMENU loaded = ::LoadMenuW(GetLibraryModuleUI2(), MAKEINTRESOURCEW(id)))
        return loaded;
    if (id == CVColonPathMenu::kPointMenu)
        return BuiltIn({{kSetStart, L"Set start position"},
                        {kSetEnd, L"Set end position"},
                        {kCut1, L"Cut 1"},
                        {kCut2, L"Cut 2"},
                        {kLink, L"Link"}});
    if (id == CVColonPathMenu::kMarkMenu)
        return BuiltIn({{45100, L"Delete"}, {45101, L"Delete All"}});
    return BuiltIn({{kSelect, L"Select"}, {kDeselect, L"Deselect"}});
}

} // namespace colonpathmenu

CVColonPathMenu::CVColonPathMenu(UINT id)
{
    m_menu.Attach(colonpathmenu::Load(id));
}

CMenu* CVColonPathMenu::GetPopup() const
{
    return m_menu.GetSafeHmenu() != nullptr ? m_menu.GetSubMenu(0) : nullptr;
}

void CVColonPathMenu::Grey(UINT command)
{
    if (CMenu* popup = GetPopup())
        popup->EnableMenuItem(command, MF_BYCOMMAND | MF_GRAYED);
}

void CVColonPathMenu::GreyPointItems(int s, int n, int pathCount)
{
    using namespace colonpathmenu;
    // The start and the end are set elsewhere (the seed points).
    Grey(kSetStart);
    Grey(kSetEnd);
    // An inner point can be cut but not linked, an end the reverse, in step with the path's
    // CutPath, which refuses both ends. With n = 5, s = 2 keeps both cuts; s = 4 keeps only Link,
    // and that only when a second path exists.
    if (s != 0 && s != n - 1) {
        Grey(kLink);  // only an end links
        return;
    }
    Grey(kCut1);
    Grey(kCut2);
    if (pathCount <= 1)
        Grey(kLink);
}

void CVColonPathMenu::GreyLineItems(int groupId)
{
    Grey(groupId < 1 ? colonpathmenu::kDeselect : colonpathmenu::kSelect);
}

BOOL CVColonPathMenu::Track(CWnd* owner)
{
    CMenu* popup = GetPopup();
    if (popup == nullptr || owner == nullptr)
        return FALSE;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // Returns once the menu has closed, so a menu held in a local variable lives long enough. The
    // owner receives the choice as a command message.
    return popup->TrackPopupMenu(TPM_RIGHTBUTTON, cursor.x, cursor.y, owner);
}
