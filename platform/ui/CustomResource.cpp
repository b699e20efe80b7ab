/*
 * Keeps a process-wide, mutex-guarded table of byte blocks keyed by module, type name and id, and
 * answers the resource calls from it. Registering fills the table, FindResourceW hands out a
 * pointer to an entry as the handle, and the remaining calls read address and size straight from
 * that entry.
 */
#include "ui/CustomResource.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

struct HRSRC__ {
    // Filled at registration from the caller's module; lookups compare the module in the key
    // instead.
    HINSTANCE module;
    ResourceData item;
};

namespace custom_resource {

using Key = std::tuple<HINSTANCE, std::wstring, UINT>;

struct Table {
    std::mutex mutex;
    // Entries live as long as the process so that a found handle never dangles.
    std::map<Key, std::unique_ptr<HRSRC__>> entries;
};

Table& Resources()
{
    // Built on first use, so registration from another library's static initialiser finds it
    // ready.
    static Table table;
    return table;
}

// Type names as Windows keeps them: numeric ids as "#n", names as given.
std::wstring TypeKey(LPCWSTR type)
{
    // MAKEINTRESOURCEW(2) becomes "#2", so the id and the string "#2" reach the same entry.
    if (IS_INTRESOURCE(type))
        return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(type));
    return type;
}

} // namespace custom_resource

BOOL AfxRegisterCustomResources(HINSTANCE module, LPCWSTR type, const ResourceData* items, std::size_t count)
{
    if (module == nullptr || type == nullptr || (items == nullptr && count > 0))
        return FALSE;
    auto& table = custom_resource::Resources();
    std::lock_guard lock(table.mutex);
    const std::wstring key = custom_resource::TypeKey(type);
    for (std::size_t i = 0; i < count; ++i) {
        // Registering an id again overwrites the entry in place, so handles already handed out see
        // the new bytes.
        auto& entry = table.entries[{module, key, items[i].id}];
        if (!entry)
            entry = std::make_unique<HRSRC__>();
        *entry = HRSRC__{module, items[i]};
    }
    return TRUE;
}

// Blanks the bytes but keeps the entries; FindResourceW treats null data as absent, and an old
// handle yields null and size 0.
void AfxUnregisterCustomResources(HINSTANCE module)
{
    auto& table = custom_resource::Resources();
    std::lock_guard lock(table.mutex);
    for (auto& [key, entry] : table.entries)
        if (std::get<0>(key) == module)
            entry->item = ResourceData{entry->item.id, nullptr, 0};
}

HRSRC FindResourceW(HINSTANCE module, LPCWSTR name, LPCWSTR type)
{
    if (type == nullptr || !IS_INTRESOURCE(name))
        return nullptr;
    auto& table = custom_resource::Resources();
    std::lock_guard lock(table.mutex);
    const UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    const auto it = table.entries.find({module, custom_resource::TypeKey(type), id});
    if (it == table.entries.end() || it->second->item.data == nullptr)
        return nullptr;
    return it->second.get();
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource)
{
    // A loaded resource is its bytes; the handle only carries their address.
    return resource != nullptr ? reinterpret_cast<HGLOBAL>(const_cast<unsigned char*>(resource->item.data)) : nullptr;
}

DWORD SizeofResource(HINSTANCE, HRSRC resource)
{
    return resource != nullptr ? static_cast<DWORD>(resource->item.size) : 0;
}

LPVOID LockResource(HGLOBAL loaded)
{
    return reinterpret_cast<LPVOID>(loaded);
}
