// A toolbox container of a viewer frame (control id 1005), one per physical monitor of the
// frame: its position, type and show state, and the change codes it follows.
#pragma once

#include "api/framework/IVObserver.h"
#include "viewer/module/VStripWnd.h"

class HALVEX_EXPORT CVToolboxContainer : public CVStripWnd, public IVObserver {
public:
    static constexpr int kDesignSize = 64;

    CVToolboxContainer() : CVStripWnd(kDesignSize, -1, RGB(70, 70, 92)) {}
    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    // A state change handed down by the frame (112 with the monitor toolbar's state).
    void UpdateState(int code, int value, int flag);
    void RefreshButtons() { ++m_refreshes; }
    void RelayButtons() { ++m_relays; }
    int Update(CVSubject* subject, std::uint64_t code) override;
    int GetRefreshCount() const { return m_refreshes; }
    int GetRelayCount() const { return m_relays; }
    int GetLastStateFlag() const { return m_stateFlag; }

private:
    int m_type = -1;
    int m_refreshes = 0;
    int m_relays = 0;
    int m_stateFlag = 0;
};
