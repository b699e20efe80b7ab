/*
 * Serves string lookups from JSON files, each module folder's table being read at its first
 * request and kept in memory. LoadStringW calls Find, which maps the module to its folder and has
 * Read fill a missing cache entry. Later changes to a file are not seen by the running process.
 */
#include "ui/StringTable.h"

#include "ui/detail/ResourceFolder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace stringtable_detail {

using Table = std::map<UINT, std::wstring>;

struct Cache {
    std::mutex mutex;
    std::map<QString, std::unique_ptr<Table>> tables;  // by module folder; never freed, so
                                                      // pointers handed out stay valid
};

Cache& TheCache()
{
    static Cache c;
    return c;
}

// A missing or malformed file gives an empty table, not null, so Find caches the failure too and
// doesn't try again. Keys that aren't decimal numbers and values that aren't strings are passed
// over.
std::unique_ptr<Table> Read(const QString& folder)
{
    auto table = std::make_unique<Table>();
    QFile file(folder + QLatin1String("/strings.json"));
    if (!file.open(QIODevice::ReadOnly)) return table;
    const QJsonObject all = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = all.begin(); it != all.end(); ++it) {
        bool ok = false;
        const uint id = it.key().toUInt(&ok);
        if (ok && it.value().isString()) (*table)[id] = it.value().toString().toStdWString();
    }
    return table;
}

const std::wstring* Find(HINSTANCE module, UINT id)
{
    const QString folder = ui::detail::ResourceModuleFolder(module);
    if (folder.isEmpty()) return nullptr;
    Cache& c = TheCache();
    // Also held while the file is read, so two threads can't load the same table twice. The
    // returned pointer may be used after unlocking, as a loaded table isn't changed.
    std::lock_guard lock(c.mutex);
    auto& table = c.tables[folder];
    if (!table) table = Read(folder);
    const auto it = table->find(id);
    return it == table->end() ? nullptr : &it->second;
}

} // namespace stringtable_detail

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int size)
{
    if (!buffer || size < 0) return 0;
    const std::wstring* text = stringtable_detail::Find(module, id);
    if (size == 0) {
        *reinterpret_cast<LPCWSTR*>(buffer) = text ? text->c_str() : nullptr;
        return text ? static_cast<int>(text->size()) : 0;
    }
    if (!text || text->empty()) {
        buffer[0] = 0;
        return 0;
    }
    // One place is kept for the terminator: 10 characters into a size of 5 copies 4 and ends the
    // text at buffer[4].
    const int n = std::min(static_cast<int>(text->size()), size - 1);
    std::wmemcpy(buffer, text->c_str(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}
