// The action history of the viewer (viewer object 5019).
#pragma once

#include "api/host/IVActionHistoryManager.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

// Keeps a linear list of actions and a position in it. Undo and redo move the position by one and
// do not call the action objects. Recording after an undo cuts off the tail: with entries 0 to 2
// and the position at 1, a new action replaces entry 2 and the position becomes 2.
class HALVEX_EXPORT CVActionHistoryManager : public IVActionHistoryManager {
public:
    class CVActionUnit {
    public:
        CVActionUnit(IVActionObject* object, const CString& description, int value, int keep)
            : m_object(object), m_description(description), m_value(value), m_keep(keep)
        {
        }
        // Releases the object only when keep is 0; copying is deleted so that one unit cannot
        // release it twice.
        virtual ~CVActionUnit();
        CVActionUnit(const CVActionUnit&) = delete;
        CVActionUnit& operator=(const CVActionUnit&) = delete;

        IVActionObject* GetObject() const { return m_object; }
        const CString& GetDescription() const { return m_description; }
        int GetValue() const { return m_value; }
        int GetKeep() const { return m_keep; }

    private:
        IVActionObject* m_object;
        CString m_description;
        int m_value;
        int m_keep;
    };

    CVActionHistoryManager() = default;
    ~CVActionHistoryManager() override;
    CVActionHistoryManager(const CVActionHistoryManager&) = delete;
    CVActionHistoryManager& operator=(const CVActionHistoryManager&) = delete;

    int AddAction(IVActionObject* object, const CString& description, int value, int keep) override;
    int Move(int step) override;
    int Undo() override { return Move(-1); }
    int Redo() override { return Move(1); }
    int Clear() override;

    int GetCurrentPosition() const { return m_current; }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const CVActionUnit* GetEntry(int index) const
    {
        return index >= 0 && index < GetCount() ? m_entries[static_cast<size_t>(index)].get() : nullptr;
    }

private:
    // first must not exceed the count, because the resize would then append null entries.
    void DropFrom(size_t first);

    // -1 until the first action is recorded; after that, 0 is the lowest position a move can
    // reach.
    int m_current = -1;
    std::vector<std::unique_ptr<CVActionUnit>> m_entries;
};
