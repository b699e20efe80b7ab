// Asks the user on which monitor the program is to be shown: a themed dialog with one radio
// button "Monitor %d" per monitor, the first checked, above a drawing of every monitor in the
// shape of its screen.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXStatic.h"
#include "Ylvane/YlvaneExport.h"

class CPaintDC;

#include <functional>
#include <memory>
#include <vector>

constexpr UINT IDD_XSELECT_MONITOR = 16005;
constexpr UINT IDC_XSELECT_MONITOR_PROMPT = 16000;
constexpr UINT IDC_XSELECT_MONITOR_FIRST = 16404;
constexpr UINT IDC_XSELECT_MONITOR_LAST = 16414;

class YLVANE_EXPORT CXSelectMonitor : public CEXDialog {
    DECLARE_DYNAMIC(CXSelectMonitor)
public:
    explicit CXSelectMonitor(CWnd* parent = nullptr);
    ~CXSelectMonitor() override;

    // IDOK when the user confirms; m_nSelMonitor then holds the 0-based monitor index.
    INT_PTR DoModal() override;

    int m_nSelMonitor = 0;
    int& m_nSelected = m_nSelMonitor; // the name earlier callers read

    int GetRadioCount() const { return static_cast<int>(m_radios.size()); }
    CEXButton* GetRadio(int index) const;
    // The drawn rectangle of monitor i in client coordinates; empty when it has none.
    CRect GetMonitorDrawRect(int index) const;

    // Tests answer in place of the user: the hook gets the monitor count, sets the index and
    // returns IDOK or IDCANCEL.
    using AnswerHook = std::function<INT_PTR(int count, int& selected)>;
    static void SetAnswerHook(AnswerHook hook);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnRadioChanged(UINT id);
    void OnPaint();
    void DrawDialog(CPaintDC* dc) override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnOK() override;

private:
    void Paint(CDC& dc);

    CEXButton m_btnOK;
    CEXStatic m_stPrompt;
    std::vector<std::unique_ptr<CEXButton>> m_radios;
    std::vector<CRect> m_drawn;
    // Always -1 (the monitor under the cursor): there is no setter.
    [[maybe_unused]] int m_nMonitorIndex = -1;
    float m_fRatio = 1.0f;
    bool m_ready = false;
};
