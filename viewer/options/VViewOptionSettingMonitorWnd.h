// One monitor's picture on the monitor settings page: its physical size and number, and a
// button that opens the monitor size dialog to correct them.
#pragma once

#include "Wendril/EXButton.h"
#include "base/CString.h"
#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

#include <functional>

class IXMonitor;
class IXMonitorManager;

class HALVEX_EXPORT CVViewOptionSettingMonitorWnd : public CWnd {
public:
    static constexpr UINT kButtonId = 1000;

    explicit CVViewOptionSettingMonitorWnd(int position);

    BOOL Create(CWnd* parent, UINT id);
    // The number and size as the monitor manager now gives them.
    void ReadMonitor();
    // The size line the picture draws.
    static CString SizeText(int widthMm, int heightMm);

    int GetPosition() const { return m_nPosition; }
    int GetDisplayNumber() const { return m_nDisplayNumber; }
    int GetWidthMm() const { return m_nWidthMm; }
    int GetHeightMm() const { return m_nHeightMm; }
    int IsShown() const { return m_nShown; }
    void SetShown(int shown) { m_nShown = shown; }
    CEXButton& GetButton() { return m_button; }
    // Called after the dialog changed this monitor's number or size.
    void SetChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }
    // The monitor entry at the centre of the positioned monitor's rectangle, null when none
    // holds it.
    static IXMonitor* MonitorAtCentre(IXMonitorManager* monitors, int position);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
    void RunSizeDialog();

    int m_nPosition;
    int m_nDisplayNumber = 0;
    int m_nWidthMm = 0;
    int m_nHeightMm = 0;
    int m_nShown = 0;
    CEXButton m_button;
    std::function<void()> m_changed;
};
