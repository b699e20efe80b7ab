// The base of the item mappers: a file holding a list of data-map items (item id, flags,
// pattern and value) behind a lock. Mappers copy the item pointers under the lock and apply
// them after releasing it. The file is UTF-8 text, one item a line, fields joined by tabs.
#pragma once

#include "sorvel/Sorvel.h"
#include "sorvel/SorvelExport.h"

#include "base/CString.h"
#include "base/Object.h"

#include <memory>
#include <mutex>
#include <vector>

struct __VYX_DATAMAP_ITEM {
    unsigned nID = 0;
    DWORD dwFlags = 0;
    CString strPattern;
    CString strValue;
};

class SORVEL_EXPORT VyxDataMapper : public Sorvel, public CObject {
    DECLARE_DYNCREATE(VyxDataMapper)

public:
    explicit VyxDataMapper(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    ~VyxDataMapper() override;
    VyxDataMapper(const VyxDataMapper&) = delete;
    VyxDataMapper& operator=(const VyxDataMapper&) = delete;

    void AddItem(unsigned id, DWORD flags, LPCTSTR pattern, LPCTSTR value);
    void RemoveItemAll();
    int GetItemCount() const;
    // The items as they are now; they stay valid until the list is changed.
    std::vector<__VYX_DATAMAP_ITEM*> CopyItemList() const;

    void LockItems() const { m_lock.lock(); }
    void UnlockItems() const { m_lock.unlock(); }

protected:
    void OnFileClose() override;
    int OnFileNew() override;
    int OnFileOpen(LPCTSTR path) override;
    int OnFileSave(LPCTSTR path) override;

    // Only while the lock is held.
    std::vector<std::unique_ptr<__VYX_DATAMAP_ITEM>>& Items() { return m_items; }

private:
    void LogFailure(int code, LPCTSTR detail, LPCTSTR function, int line);

    std::vector<std::unique_ptr<__VYX_DATAMAP_ITEM>> m_items;
    mutable std::recursive_mutex m_lock;
};
