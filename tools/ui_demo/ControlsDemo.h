// The demo's second window: one of each themed control, drawn from themes made of the demo's
// bitmap library, for a person under X and for the screenshot test.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXComboBox4Font.h"
#include "Wendril/EXComboBoxTheme.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXEditTheme.h"
#include "Wendril/EXListBox.h"
#include "Wendril/EXListBoxTheme.h"
#include "Wendril/EXMaskEdit.h"
#include "Wendril/EXMultiSliderCtrl.h"
#include "Wendril/EXMultiSliderCtrlTheme.h"
#include "Wendril/EXProgressCtrl.h"
#include "Wendril/EXProgressCtrlTheme.h"
#include "Wendril/EXLineTracker.h"
#include "Wendril/EXRectTracker.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXScrollBar.h"
#include "Wendril/EXScrollBarTheme.h"
#include "Wendril/EXSimpleGrid.h"
#include "Wendril/EXStatic.h"
#include "Wendril/EXStaticTheme.h"
#include "Wendril/EXStatusBar.h"
#include "Wendril/EXStatusBarTheme.h"
#include "Wendril/EXTabCtrl.h"
#include "Wendril/EXTabCtrlTheme.h"
#include "OldSliderDemo.h"
#include "ui/Wnd.h"

// The panel the demo's line is tracked on; it prints the presses that reach it.
class CLinePanel : public CWnd {
protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CControlsDemo : public CWnd {
public:
    static constexpr COLORREF kBackground = RGB(32, 36, 52);
    // Places in client coordinates, for the screenshot test.
    static constexpr RECT kButton{10, 10, 110, 38};
    static constexpr RECT kCheck{10, 46, 140, 66};
    static constexpr RECT kRadio{10, 70, 140, 90};
    static constexpr RECT kGroup{150, 10, 330, 100};
    static constexpr RECT kLabel{400, 120, 550, 140};
    static constexpr RECT kEdit{10, 110, 200, 134};
    static constexpr RECT kNumber{210, 110, 300, 134};
    static constexpr RECT kList{10, 150, 200, 250};
    static constexpr RECT kCombo{210, 150, 370, 174};
    static constexpr RECT kFonts{210, 190, 370, 214};
    static constexpr RECT kSlider{10, 260, 380, 300};
    static constexpr RECT kProgress{10, 310, 220, 330};
    static constexpr RECT kTracked{420, 30, 520, 100};
    static constexpr RECT kTabs{390, 160, 552, 250};
    static constexpr RECT kScrollV{565, 10, 581, 190};
    static constexpr RECT kScrollH{590, 10, 750, 26};
    static constexpr RECT kLinePanel{590, 36, 750, 130}; // with a one-pixel border
    static constexpr POINT kLineStart{20, 20};           // in the panel's client area
    static constexpr POINT kLineEnd{120, 60};
    static constexpr RECT kGrid{565, 200, 750, 335};
    static constexpr COLORREF kPanelColor = RGB(70, 80, 110);
    // The older slider, range 0 to 100: start grip 10, end grip 90, selection grip 50.
    static constexpr RECT kOldSlider{230, 310, 550, 354};

    BOOL CreateDemo(int x, int y);
    CWnd& LinePanel() { return m_linePanel; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnDestroy();
    // Every notification of the themed bars, printed for the screen test.
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    // D switches the vertical bar between enabled and disabled.
    BOOL PreTranslateMessage(MSG* msg) override;
    // The older slider's drag and its end, printed with the grip's value.
    afx_msg LRESULT OnOldSliderMoved(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOldSliderDone(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    bool MakeThemes();
    void MakeControls();
    void MakeNewerControls();

    CEXResMngr m_mngr;
    CEXButtonTheme m_buttonTheme;
    CEXStaticTheme m_labelTheme;
    CEXStatusBarTheme m_barTheme;
    CEXEditTheme m_editTheme;
    CEXListBoxTheme m_listTheme;
    CEXComboBoxTheme m_comboTheme;
    CEXMultiSliderCtrlTheme m_sliderTheme;
    CEXProgressCtrlTheme m_progressTheme;
    CEXTabCtrlTheme m_tabTheme;
    CEXButton m_button, m_check, m_radio, m_group;
    CEXStatic m_label;
    CEXEdit m_edit;
    CEXMaskEdit m_number;
    CEXListBox m_list;
    CEXComboBox m_combo;
    CEXComboBox4Font m_fonts;
    CEXMultiSliderCtrl m_slider;
    CEXProgressCtrl m_progress;
    CEXRectTracker m_tracker;
    CEXTabCtrl m_tabs;
    CEXStatusBar m_bar;
    CEXScrollBarTheme m_scrollTheme;
    CEXScrollBar m_scrollV, m_scrollH;
    CLinePanel m_linePanel;
    CEXLineTracker m_line;
    CEXSimpleGrid m_grid;
    pandrel::CResourceManager m_oldThemes;
    pandrel::COMultiSlider m_oldSlider;
};
