// Maps handles to the layer's objects. A handle carries its slot and a generation, so a
// handle kept after its object died is recognised as stale instead of reaching freed memory.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace ui::detail {

template <typename T, unsigned Tag>
class HandleTable {
    static_assert(Tag > 0 && Tag < 16);
public:
    void* Add(std::unique_ptr<T> object)
    {
        std::lock_guard lock(m_mutex);
        std::uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(m_slots.size());
            m_slots.emplace_back();
        }
        Slot& slot = m_slots[index];
        slot.object = std::move(object);
        return Encode(index, slot.generation);
    }

    T* Find(const void* handle) const
    {
        std::lock_guard lock(m_mutex);
        const Slot* slot = Locate(handle);
        return slot ? slot->object.get() : nullptr;
    }

    // Removes the object and hands it back, so the caller destroys it outside the lock.
    std::unique_ptr<T> Remove(const void* handle)
    {
        std::lock_guard lock(m_mutex);
        Slot* slot = const_cast<Slot*>(Locate(handle));
        if (!slot) return nullptr;
        std::unique_ptr<T> object = std::move(slot->object);
        ++slot->generation;
        m_free.push_back(static_cast<std::uint32_t>(slot - m_slots.data()));
        return object;
    }

    template <typename F>
    void ForEach(F&& f) const
    {
        std::vector<std::pair<void*, T*>> items;
        {
            std::lock_guard lock(m_mutex);
            for (std::size_t i = 0; i < m_slots.size(); ++i)
                if (m_slots[i].object)
                    items.emplace_back(Encode(static_cast<std::uint32_t>(i), m_slots[i].generation),
                                       m_slots[i].object.get());
        }
        for (auto& [h, o] : items) f(h, o);
    }

private:
    struct Slot {
        std::unique_ptr<T> object;
        std::uint32_t generation = 1;
    };

    // Tag in the high bits keeps handles of different tables apart and never null.
    static void* Encode(std::uint32_t index, std::uint32_t generation)
    {
        const std::uintptr_t v = (static_cast<std::uintptr_t>(generation & 0xFFFFF) << 24) |
                                 (static_cast<std::uintptr_t>(index + 1) & 0xFFFFFF);
        return reinterpret_cast<void*>((v << 4) | Tag);
    }
    const Slot* Locate(const void* handle) const
    {
        if ((reinterpret_cast<std::uintptr_t>(handle) & 0xF) != Tag) return nullptr;
        const std::uintptr_t v = reinterpret_cast<std::uintptr_t>(handle) >> 4;
        const std::uint32_t index = static_cast<std::uint32_t>(v & 0xFFFFFF);
        const std::uint32_t generation = static_cast<std::uint32_t>((v >> 24) & 0xFFFFF);
        if (index == 0 || index > m_slots.size()) return nullptr;
        const Slot& slot = m_slots[index - 1];
        if (!slot.object || (slot.generation & 0xFFFFF) != generation) return nullptr;
        return &slot;
    }

    mutable std::mutex m_mutex;
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
};

}  // namespace ui::detail
