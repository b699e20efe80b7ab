/*
 * Keeps the accelerator tables of the process and turns matching key-down messages into
 * WM_COMMAND. Registered tables and tables made at run time sit in one store under one mutex, and
 * an HACCEL is the address of the table itself. TranslateAcceleratorW therefore looks the handle
 * up in the store before it reads through it.
 */
#include "ui/Accelerator.h"

#include "ui/User.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace accelerator_tables {

using Table = std::vector<ACCEL>;

// The map owns the registered tables; the set holds bare pointers, which DestroyAcceleratorTable
// must delete.
struct Store {
    std::mutex mutex;
    std::map<UINT, std::unique_ptr<Table>> registered;
    std::set<Table*> created;
};

Store& Tables()
{
    static Store store;
    return store;
}

// Compares addresses without reading through t, so a handle already destroyed can be asked about.
// The caller holds the mutex.
bool Known(Store& s, const Table* t)
{
    if (s.created.count(const_cast<Table*>(t)) != 0)
        return true;
    for (const auto& [id, table] : s.registered)
        if (table.get() == t)
            return true;
    return false;
}

// The high bit of GetKeyState means held down; the low bit is the toggle state.
bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

} // namespace accelerator_tables

void AfxRegisterAccelerators(UINT id, const ACCEL* entries, int count)
{
    auto& s = accelerator_tables::Tables();
    std::lock_guard lock(s.mutex);
    auto table = std::make_unique<accelerator_tables::Table>();
    // Null entries or a count of 0 or less register an empty table, which still loads as a
    // non-null handle.
    if (entries != nullptr && count > 0)
        table->assign(entries, entries + count);
    auto& slot = s.registered[id];
    if (slot)
        *slot = std::move(*table);  // handles given out earlier stay valid
    else
        slot = std::move(table);
}

HACCEL LoadAcceleratorsW(HINSTANCE, LPCWSTR name)
{
    if (!IS_INTRESOURCE(name))
        return nullptr;
    auto& s = accelerator_tables::Tables();
    std::lock_guard lock(s.mutex);
    const auto it = s.registered.find(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
    return it == s.registered.end() ? nullptr : reinterpret_cast<HACCEL>(it->second.get());
}

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count)
{
    if (entries == nullptr || count <= 0)
        return nullptr;
    auto& s = accelerator_tables::Tables();
    std::lock_guard lock(s.mutex);
    auto* table = new accelerator_tables::Table(entries, entries + count);
    s.created.insert(table);
    return reinterpret_cast<HACCEL>(table);
}

BOOL DestroyAcceleratorTable(HACCEL handle)
{
    auto& s = accelerator_tables::Tables();
    std::lock_guard lock(s.mutex);
    auto* table = reinterpret_cast<accelerator_tables::Table*>(handle);
    // Registered, unknown and already destroyed handles are not in the set, so they stop here
    // before the delete.
    if (s.created.erase(table) == 0)
        return FALSE;
    delete table;
    return TRUE;
}

int TranslateAcceleratorW(HWND hwnd, HACCEL handle, MSG* msg)
{
    if (hwnd == nullptr || handle == nullptr || msg == nullptr ||
        (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return 0;
    WORD command = 0;
    {
        auto& s = accelerator_tables::Tables();
        std::lock_guard lock(s.mutex);
        const auto* table = reinterpret_cast<const accelerator_tables::Table*>(handle);
        if (!accelerator_tables::Known(s, table))
            return 0;
        const bool ctrl = accelerator_tables::Down(VK_CONTROL);
        const bool shift = accelerator_tables::Down(VK_SHIFT);
        const bool alt = accelerator_tables::Down(VK_MENU) || msg->message == WM_SYSKEYDOWN;
        for (const ACCEL& a : *table) {
            if (!(a.fVirt & FVIRTKEY) || a.key != static_cast<WORD>(msg->wParam))
                continue;
            // The modifiers must match exactly: an entry for S with FVIRTKEY | FCONTROL (0x09)
            // fires on Ctrl+S but not on Ctrl+Shift+S. The first match wins.
            if (ctrl == ((a.fVirt & FCONTROL) != 0) && shift == ((a.fVirt & FSHIFT) != 0) &&
                alt == ((a.fVirt & FALT) != 0)) {
                command = a.cmd;
                break;
            }
        }
    }
    // A matching entry whose command is 0 counts as no match, yet it has already ended the search.
    if (command == 0)
        return 0;
    // Sent after the lock is released, because the window's handler may call back into these
    // functions and std::mutex is not recursive.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return 1;
}
