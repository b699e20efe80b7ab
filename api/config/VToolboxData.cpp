/*
 * Holds a toolbox's tools as owned items whose list position is their order. Additions go through
 * a check for a tool already present, while assignment appends the other's items unchecked. The
 * list is changed under m_lock, which is not recursive, so a helper called with the lock held must
 * not take it again.
 */
#include "api/config/VToolboxData.h"

#include "api/config/VGUIControllerManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"

CVToolboxData::CVToolboxData() = default;

CVToolboxData::CVToolboxData(const CVToolboxData& other)
{
    *this = other;
}

CVToolboxData::~CVToolboxData()
{
    UnInitialize();
}

CVToolboxData& CVToolboxData::operator=(const CVToolboxData& other)
{
    // Without this test a self-assignment would append the toolbox's own items a second time.
    if (&other == this)
        return *this;
    // The items are copied under the source's lock, which is released before this toolbox's lock
    // is taken. Two toolboxes assigned to each other on different threads thus cannot deadlock.
    std::vector<_TOOLBOXITEM> copies;
    {
        const std::lock_guard<std::mutex> source(other.m_lock);
        for (const auto& item : other.m_items)
            copies.push_back(*item);
    }
    const std::lock_guard<std::mutex> guard(m_lock);
    m_caption = other.m_caption;
    m_colCount = other.m_colCount;
    for (const _TOOLBOXITEM& item : copies)
        m_items.push_back(std::make_unique<_TOOLBOXITEM>(item));
    return *this;
}

int CVToolboxData::operator==(const CVToolboxData& other) const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    // An empty toolbox equals nothing, not even itself. Items are compared by position, so the
    // same tools in another order differ.
    if (m_caption != other.m_caption || m_colCount != other.m_colCount || m_items.empty() ||
        m_items.size() != other.m_items.size())
        return 0;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->module != other.m_items[i]->module || m_items[i]->id != other.m_items[i]->id)
            return 0;
    return 1;
}

int CVToolboxData::SetColCount(int count)
{
    m_colCount = count;
    return 1;
}

int CVToolboxData::GetToolboxItemCount() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_items.size());
}

bool CVToolboxData::HoldsSameTool(const _TOOLBOXITEM& item) const
{
    // AddToolboxItem already holds m_lock here. Without a controller manager only an identical
    // module and id count as the same tool.
    auto* controllers = GetViewerObject<CVGUIControllerManager>(corbant::kViewerGUIControllerManager);
    for (const auto& held : m_items) {
        if (held->module == item.module && held->id == item.id)
            return true;
        if (controllers != nullptr && controllers->IsSameTools(held->module, held->id, item.module, item.id) != 0)
            return true;
    }
    return false;
}

int CVToolboxData::AddToolboxItem(const _TOOLBOXITEM& item, int position)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    if (HoldsSameTool(item))
        return 0;
    // Only id and module come from the caller's item. With three items held, position 1 inserts
    // with index 1, while -1 or 7 appends with index 3.
    auto added = std::make_unique<_TOOLBOXITEM>();
    added->id = item.id;
    added->module = item.module;
    const int count = static_cast<int>(m_items.size());
    if (position >= 0 && position < count) {
        added->index = position;
        m_items.insert(m_items.begin() + position, std::move(added));
    } else {
        added->index = count;
        m_items.push_back(std::move(added));
    }
    return 1;
}

_TOOLBOXITEM* CVToolboxData::GetToolboxItem(int position) const
{
    // The toolbox keeps ownership: the pointer ends with the item's deletion, UnInitialize or the
    // toolbox itself.
    const std::lock_guard<std::mutex> guard(m_lock);
    return position >= 0 && position < static_cast<int>(m_items.size()) ? m_items[static_cast<size_t>(position)].get()
                                                                        : nullptr;
}

int CVToolboxData::DeleteToolboxItem(int position)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    if (position >= 0 && position < static_cast<int>(m_items.size()))
        m_items.erase(m_items.begin() + position);
    return 1;
}

int CVToolboxData::UnInitialize()
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_items.clear();
    return 1;
}
