/*
 * Keeps menus as data in one process-wide table and gives callers numeric handles to them. The
 * free functions lock the table, look the handle up and read or change its item list; a popup item
 * holds just the handle of another entry, so a menu tree is entries linked by handle. Loading
 * builds such a tree from JSON through the ordinary append function. CMenu owns one handle and
 * destroys it with itself, while the wrappers it gives out for popups only borrow theirs. The
 * mutex is not recursive, so code holding it must not call a function that locks it.
 */
#include "ui/Menu.h"

#include "ui/ResourceModule.h"
#include "ui/detail/ResourceFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace menu_detail {

struct Item {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::wstring text;
    // Set only for MF_POPUP items, whose id then stays 0. The popup belongs to this item's menu
    // and is destroyed along with it.
    HMENU popup = nullptr;
};

struct MenuObj {
    std::vector<Item> items;
};

struct Menus {
    std::mutex mutex;
    std::map<UINT_PTR, std::unique_ptr<MenuObj>> all;
    UINT_PTR next = 0;
};

Menus& TheMenus()
{
    static Menus m;
    return m;
}

HMENU New()
{
    Menus& m = TheMenus();
    std::lock_guard lock(m.mutex);
    // Handles are counter values, not addresses: the first is 1 << 4 = 16, the next 32. None is
    // null, and a destroyed menu's handle is not given out again, so a stale one is simply not
    // found.
    const UINT_PTR h = ++m.next << 4;
    m.all[h] = std::make_unique<MenuObj>();
    return reinterpret_cast<HMENU>(h);
}

// The caller must hold the table's mutex, and may use the pointer only while holding it, since
// another thread could erase the entry afterwards.
MenuObj* Find(HMENU menu)
{
    Menus& m = TheMenus();
    const auto it = m.all.find(reinterpret_cast<UINT_PTR>(menu));
    return it == m.all.end() ? nullptr : it->second.get();
}

// With MF_BYPOSITION the number is an index, otherwise a command id matched against the first item
// that is not a popup. A null object gives null, so the result of Find can be passed straight in.
// The pointer is good only under the lock and until the item list changes.
const Item* ItemOf(const MenuObj* obj, UINT item, UINT flags)
{
    if (!obj) return nullptr;
    if (flags & MF_BYPOSITION) return item < obj->items.size() ? &obj->items[item] : nullptr;
    for (const Item& i : obj->items)
        if (!(i.flags & MF_POPUP) && i.id == item) return &i;
    return nullptr;
}

void Destroy(HMENU menu)
{
    // Popup handles are collected under the lock and destroyed after it is released, because each
    // recursive call locks the same mutex again.
    std::vector<HMENU> popups;
    {
        Menus& m = TheMenus();
        std::lock_guard lock(m.mutex);
        const auto it = m.all.find(reinterpret_cast<UINT_PTR>(menu));
        if (it == m.all.end()) return;
        for (const Item& i : it->second->items)
            if (i.popup) popups.push_back(i.popup);
        m.all.erase(it);
    }
    for (HMENU p : popups) Destroy(p);
}

// Must run without the table's lock, as New and AppendMenuW both take it. An entry with "items" is
// built depth first, so the popup exists before its handle is appended to the parent. A separator
// wins over the other keys, and a missing id becomes 0.
HMENU FromJson(const QJsonArray& items)
{
    HMENU menu = New();
    for (const auto& v : items) {
        const QJsonObject o = v.toObject();
        const std::wstring text = o.value(QLatin1String("text")).toString().toStdWString();
        if (o.value(QLatin1String("separator")).toBool())
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else if (o.contains(QLatin1String("items")))
            AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(FromJson(o.value(QLatin1String("items")).toArray())),
                        text.c_str());
        else
            AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(o.value(QLatin1String("id")).toInt()), text.c_str());
    }
    return menu;
}

} // namespace menu_detail

HMENU CreateMenu() { return menu_detail::New(); }
HMENU CreatePopupMenu() { return menu_detail::New(); }

BOOL DestroyMenu(HMENU menu)
{
    if (!IsMenu(menu)) return FALSE;
    menu_detail::Destroy(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    std::lock_guard lock(menu_detail::TheMenus().mutex);
    return menu_detail::Find(menu) != nullptr;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text)
{
    std::lock_guard lock(menu_detail::TheMenus().mutex);
    menu_detail::MenuObj* obj = menu_detail::Find(menu);
    if (!obj) return FALSE;
    menu_detail::Item item;
    item.flags = flags;
    // The same argument is a popup handle or a command id depending on MF_POPUP. A popup handle is
    // stored without being looked up.
    if (flags & MF_POPUP) item.popup = reinterpret_cast<HMENU>(idOrPopup);
    else item.id = idOrPopup;
    if (text && !(flags & MF_SEPARATOR)) item.text = text;
    obj->items.push_back(item);
    return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text)
{
    std::lock_guard lock(menu_detail::TheMenus().mutex);
    menu_detail::MenuObj* obj = menu_detail::Find(menu);
    if (!obj) return FALSE;
    menu_detail::Item item;
    // MF_BYPOSITION only says how to read the position argument, so it is not kept as part of the
    // item's state.
    item.flags = flags & ~MF_BYPOSITION;
    if (flags & MF_POPUP) item.popup = reinterpret_cast<HMENU>(idOrPopup);
    else item.id = idOrPopup;
    if (text && !(flags & MF_SEPARATOR)) item.text = text;
    // The end is the starting choice, so a command id that matches nothing appends. By position,
    // 10 in a menu of three items is cut to 3, which is the end as well.
    size_t at = obj->items.size();
    if (flags & MF_BYPOSITION) {
        at = std::min<size_t>(position, obj->items.size());
    } else {
        for (size_t i = 0; i < obj->items.size(); ++i)
            if (!(obj->items[i].flags & (MF_POPUP | MF_SEPARATOR)) && obj->items[i].id == position) {
                at = i;
                break;
            }
    }
    obj->items.insert(obj->items.begin() + static_cast<std::ptrdiff_t>(at), item);
    return TRUE;
}

int GetMenuItemCount(HMENU menu)
{
    std::lock_guard lock(menu_detail::TheMenus().mutex);
    const menu_detail::MenuObj* obj = menu_detail::Find(menu);
    return obj ? static_cast<int>(obj->items.size()) : -1;
}

// Gives (UINT)-1 for a missing item and for a popup, which has no command id, but 0 for a
// separator.
UINT GetMenuItemID(HMENU menu, int position)
{
    std::lock_guard lock(menu_detail::TheMenus().mutex);
    const menu_detail::Item* item = position < 0 ? nullptr
                                                 : menu_detail::ItemOf(menu_detail::Find(menu), static_cast<UINT>(position), MF_BYPOSITION);
    if (!item) return static_cast<UINT>(-1);
    if (item->flags & MF_POPUP) return static_cast<UINT>(-1);
    return item->flags & MF_SEPARATOR ? 0 : static_cast<UINT>(item->id);
}

UINT GetMenuState(HMENU menu, UINT itemId, UINT flags)
{
    std::lock_guard lock(menu_detail::TheMenus().mutex);
    const menu_detail::Item* item = menu_detail::ItemOf(menu_detail::Find(menu), itemId, flags);
    // A plain enabled item has state 0, so a missing one is told apart by (UINT)-1. AppendMenuW
    // keeps its flags as given, hence the masking here.
    return item ? (item->flags & ~static_cast<UINT>(MF_BYPOSITION)) : static_cast<UINT>(-1);
}

int GetMenuStringW(HMENU menu, UINT itemId, LPWSTR buffer, int size, UINT flags)
{
    std::lock_guard lock(menu_detail::TheMenus().mutex);
    const menu_detail::Item* item = menu_detail::ItemOf(menu_detail::Find(menu), itemId, flags);
    if (!item) return 0;
    const int n = static_cast<int>(item->text.size());
    // Without a buffer the full length is returned, not counting the terminator, so callers can
    // measure first.
    if (!buffer || size <= 0) return n;
    // The size includes the terminator: "&File" into a buffer of 4 copies "&Fi", ends it with a
    // zero and returns 3.
    const int copied = std::min(n, size - 1);
    std::wmemcpy(buffer, item->text.c_str(), static_cast<size_t>(copied));
    buffer[copied] = 0;
    return copied;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    std::lock_guard lock(menu_detail::TheMenus().mutex);
    const menu_detail::Item* item = position < 0 ? nullptr
                                                 : menu_detail::ItemOf(menu_detail::Find(menu), static_cast<UINT>(position), MF_BYPOSITION);
    return item ? item->popup : nullptr;
}

HMENU LoadMenuW(HINSTANCE module, LPCWSTR name)
{
    // Only numeric resource ids are supported; a string name gives null.
    if (!IS_INTRESOURCE(name)) return nullptr;
    const QString folder = ui::detail::ResourceModuleFolder(module);
    if (folder.isEmpty()) return nullptr;
    QFile file(folder + QLatin1String("/menus.json"));
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    // The file is read and parsed on each call, so two loads of one id give separate menus with
    // handles of their own. Text that is not valid JSON gives an empty object and ends in null
    // below.
    const QJsonObject all = QJsonDocument::fromJson(file.readAll()).object();
    const QString key = QString::number(static_cast<uint>(reinterpret_cast<ULONG_PTR>(name)));
    if (!all.contains(key) || !all.value(key).isArray()) return nullptr;
    return menu_detail::FromJson(all.value(key).toArray());
}

DWORD CheckMenuItem(HMENU menu, UINT itemId, UINT flags)
{
    std::lock_guard lock(menu_detail::TheMenus().mutex);
    auto* item = const_cast<menu_detail::Item*>(menu_detail::ItemOf(menu_detail::Find(menu), itemId, flags));
    // Popups cannot carry a check mark and are refused like a missing item.
    if (!item || (item->flags & MF_POPUP)) return static_cast<DWORD>(-1);
    const DWORD previous = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

DWORD EnableMenuItem(HMENU menu, UINT itemId, UINT flags)
{
    constexpr UINT kStates = MF_GRAYED | MF_DISABLED;
    std::lock_guard lock(menu_detail::TheMenus().mutex);
    auto* item = const_cast<menu_detail::Item*>(menu_detail::ItemOf(menu_detail::Find(menu), itemId, flags));
    if (!item) return static_cast<DWORD>(-1);
    const DWORD previous = item->flags & kStates;
    // Only the two state bits are taken from flags: MF_BYPOSITION | MF_GRAYED is 0x401, of which
    // 0x1 is stored. The item's other bits stay as they were.
    item->flags = (item->flags & ~kStates) | (flags & kStates);
    return previous;
}

struct CMenu::Children {
    std::vector<std::unique_ptr<CMenu>> list;
};

CMenu::~CMenu()
{
    ForgetChildren();
    DestroyMenu();
}

// The handles are cleared before the wrappers are deleted, because a wrapper's destructor destroys
// whatever handle it still holds, and these popups are still in use by the parent menu.
void CMenu::ForgetChildren()
{
    if (m_children)
        for (auto& c : m_children->list) c->m_hMenu = nullptr;  // owned by this menu's handle
    delete m_children;
    m_children = nullptr;
}

BOOL CMenu::Attach(HMENU menu)
{
    // A wrapper that already holds a menu refuses another, so the first handle is not lost.
    if (!menu || m_hMenu) return FALSE;
    m_hMenu = menu;
    return TRUE;
}

// Hands the menu back to the caller, who must destroy it from then on. Pointers obtained from
// GetSubMenu become invalid here, as they do in DestroyMenu.
HMENU CMenu::Detach()
{
    ForgetChildren();
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::DestroyMenu()
{
    ForgetChildren();
    if (!m_hMenu) return FALSE;
    const BOOL done = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    return done;
}

BOOL CMenu::LoadMenu(UINT id)
{
    HMENU h = ::LoadMenuW(AfxFindResourceHandle(MAKEINTRESOURCEW(id), nullptr), MAKEINTRESOURCEW(id));
    // The application's own module is tried when the module found for the id yields no menu.
    if (!h) h = ::LoadMenuW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(id));
    return h ? Attach(h) : FALSE;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    // The first call measures, the second copies. A missing item measures 0, which leaves a buffer
    // of one zero and an empty text.
    const int n = ::GetMenuStringW(m_hMenu, item, nullptr, 0, flags);
    std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
    const int copied = ::GetMenuStringW(m_hMenu, item, buffer.data(), n + 1, flags);
    text = CString(buffer.c_str());
    return copied;
}

CMenu* CMenu::GetSubMenu(int position) const
{
    HMENU h = ::GetSubMenu(m_hMenu, position);
    if (!h) return nullptr;
    if (!m_children) m_children = new Children;
    // Wrappers are reused by handle, so repeated calls for the same popup return the same pointer.
    // The list holds them through unique_ptr, so its growth does not move them.
    for (auto& c : m_children->list)
        if (c->m_hMenu == h) return c.get();
    auto child = std::make_unique<CMenu>();
    child->m_hMenu = h;
    m_children->list.push_back(std::move(child));
    return m_children->list.back().get();
}
