// A toolbox container of a viewer frame (control id 1005), one per physical monitor of the
// frame: its position, type and show state, the change codes it follows, and the protocol
// choice the layout manager sets in it.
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
    virtual void UpdateState(int code, int value, int flag);
    void RefreshButtons() { ++m_refreshes; }
    void RelayButtons() { ++m_relays; }
    int Update(CVSubject* subject, std::uint64_t code) override;
    int GetRefreshCount() const { return m_refreshes; }
    int GetRelayCount() const { return m_relays; }
    int GetLastStateFlag() const { return m_stateFlag; }

    virtual bool IsWindow() { return GetSafeHwnd() != nullptr; }
    // 0 the default layout, 1 to 8 the protocol shortcuts.
    virtual void SelectComboItemByIndex(int /*index*/) {}
    virtual void SelectComboItemByData(int /*protocol*/, int /*step*/) {}
    virtual void SetToolboxPos(int position) { SetPosition(position); }
    virtual void SetToolboxType(int type) { SetType(type); }
    virtual void ShowToolbox(int show) { SetShowState(show); }

private:
    int m_type = -1;
    int m_refreshes = 0;
    int m_relays = 0;
    int m_stateFlag = 0;

public:
    // The layout box: "1 X 1" while a virtual monitor of the frame's monitor is maximised,
    // empty otherwise.
    virtual void SetSingleLayout(CString name) { m_singleLayout = name; }
    CString GetSingleLayout() const { return m_singleLayout; }

private:
    CString m_singleLayout;
};
