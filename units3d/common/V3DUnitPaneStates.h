// The tool-state group listed under a 3D unit's name ("MPR", "VR", "MIP"): every monitor holds a
// unit of each name, so each unit's view keeps a tool state of its own here. A view's own calls
// (its events, drawing and notices, under a V3DUnitStateScope) read and set its own state; a
// choice from outside them (the toolbox's buttons) goes to the view of the active pane only.
#pragma once

#include "api/framework/VStateVariables.h"

#include <functional>
#include <memory>
#include <vector>

class CV3DUnitStates;

class CV3DUnitPaneStates : public CVStateVariables {
public:
    // The view of the active pane that shows a unit of the group's name, null for none.
    using ActiveView = std::function<const void*(const CString& stateName)>;

    explicit CV3DUnitPaneStates(bool captureAsShown);
    ~CV3DUnitPaneStates() override;

    void SetActiveView(ActiveView active) { m_active = std::move(active); }
    // A view's own state, which starts at the pointer; taken back when the view goes.
    void Enrol(const void* view);
    void Withdraw(const void* view);
    // The view whose calls are running, null outside them; returns the one before.
    const void* SetAsking(const void* view);

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    IVParameter* Duplicate() override { return nullptr; }
    int EnableState(int, int) override { return 0; }

private:
    struct Entry {
        const void* view;
        std::unique_ptr<CV3DUnitStates> states;
    };
    CV3DUnitStates* StatesOf(const void* view) const;
    // The state the reader means: the asking view's, else the active pane's, else the first.
    CV3DUnitStates* Reading() const;

    bool m_captureAsShown;
    std::vector<Entry> m_entries;
    std::unique_ptr<CV3DUnitStates> m_unenrolled; // answers before any view enrols
    const void* m_asking = nullptr;
    ActiveView m_active;
};

// Makes a view's calls read and set its own tool state for the scope's life.
class V3DUnitStateScope {
public:
    V3DUnitStateScope(const CString& stateName, const void* view);
    ~V3DUnitStateScope();
    V3DUnitStateScope(const V3DUnitStateScope&) = delete;
    V3DUnitStateScope& operator=(const V3DUnitStateScope&) = delete;

private:
    CV3DUnitPaneStates* m_group;
    const void* m_before = nullptr;
};

namespace units3d {
// The group listed under the name, null when the manager lists none of this kind.
CV3DUnitPaneStates* PaneStatesOf(const CString& stateName);
} // namespace units3d
