// The resize window: a sizable window the user moves and sizes over the screen to mark the
// rectangle of the resize mode; OK hands its rectangle to the layout manager.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "ui/DialogTemplate.h"
#include "ui/Rect.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVResizeModeDlg : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6541;
    enum : UINT { kOK = 7628, kCancel = 7630, kRestore = 7631 };

    explicit CVResizeModeDlg(CWnd* parent = nullptr);
    ~CVResizeModeDlg() override;

    // The rectangle the window starts on and Restore brings back (screen coordinates).
    void SetRect(int left, int top, int right, int bottom);
    CRect GetCurrentRect() const { return m_current; }
    // The rectangle OK reports: the window's, or 8 pixels inside it when maximised.
    CRect ReportedRect() const;
    void OnRestore();
    // Buttons centred one above the other, OK just above the middle.
    void LayoutButtons();
    int ButtonGap() const;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    void Report();
    void OnSized(WPARAM type, int width, int height);

    CDialogTemplate m_template;
    CEXButton m_ok, m_cancel, m_restore;
    CRect m_current{0, 0, 0, 0};
    CRect m_start{0, 0, 0, 0};
    CSize m_minimum{0, 0};
    int m_zoomPercent = 100;
    int m_nMaximized = 0;
    int m_nFirstSize = 1;
};
